// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DailyYield.h"
#include "KindStatistics.h"
#include "MeasurementFigures.h"
#include "StatisticsReader.h"

#include <QCoroTask>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class PictureMenu;

/// The line's statistics: for the chosen kind, measurement, station and
/// period a histogram of the measurement with its limits, an individuals
/// control chart and the yield per day and station. The figures are read
/// on a thread of the pool; a newer choice overrides an answer not yet in.
class TFrmStatistics : public QDialog
{
    Q_OBJECT

public:
    /// Hands a chart's picture to whoever saves pictures, with a file name to suggest.
    using PictureSaver = std::function<void(const QImage &picture, const QString &name)>;

    explicit TFrmStatistics(StatisticsReader reader, QWidget *parent = nullptr);
    ~TFrmStatistics() override;

    void setPictureSaver(PictureSaver saver) { m_pictureSaver = std::move(saver); }
    /// The clock the periods count back from (tests set their own).
    void setClock(std::function<qint64()> nowMs) { m_nowMs = std::move(nowMs); }

    /// Reads the kinds and stations of the period again, then the charts.
    void refresh();

    QComboBox *kindBox() const { return m_kind; }
    QComboBox *measurementBox() const { return m_measurement; }
    QComboBox *stationBox() const { return m_station; }
    QComboBox *periodBox() const { return m_period; }
    QChartView *histogramView() const { return m_histogram; }
    QChartView *controlView() const { return m_control; }
    QChartView *yieldView() const { return m_yield; }
    QLabel *figuresLabel() const { return m_figures; }
    QLabel *statusLabel() const { return m_status; }
    const QList<KindStatistics> &kinds() const { return m_kinds; }
    const std::optional<MeasurementFigures> &shown() const { return m_shown; }

protected:
    void showEvent(QShowEvent *event) override;

signals:
    /// The charts show the figures of the current choice.
    void chartsShown();

private:
    struct Overview {
        QList<KindStatistics> kinds;
        QStringList stations;
    };
    struct Charts {
        QList<DailyYield> daily;
        std::optional<MeasurementFigures> figures;
    };

    StatisticsFilter filter() const;
    const KindStatistics *currentKind() const;
    QCoro::Task<> readOverview();
    QCoro::Task<> readCharts();
    void takeOverview(const Overview &overview);
    void fillMeasurements();
    void showCharts(const Charts &charts);
    void showFailure(const QString &message);
    void setChart(QChartView *view, QChart *chart);
    QChartView *newChartView(const QString &name, const QString &pictureName);

    StatisticsReader m_reader;
    PictureSaver m_pictureSaver;
    std::function<qint64()> m_nowMs;
    QList<KindStatistics> m_kinds;
    std::optional<MeasurementFigures> m_shown;
    bool m_started = false;
    quint64 m_overviewTicket = 0;
    quint64 m_chartsTicket = 0;

    QComboBox *m_kind = nullptr;
    QComboBox *m_measurement = nullptr;
    QComboBox *m_station = nullptr;
    QComboBox *m_period = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_close = nullptr;
    QLabel *m_figures = nullptr;
    QLabel *m_status = nullptr;
    QChartView *m_histogram = nullptr;
    QChartView *m_control = nullptr;
    QChartView *m_yield = nullptr;
};
