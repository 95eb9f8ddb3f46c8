// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class RadioGroup;
class TEightCoilDisplay;
class TLinearDisplay;
class Tpgraph;
struct Session;

/// The "Graph Display" page (TabSheet6): the run buttons, the switch state,
/// the bar display and, while the page is shown, the strip chart with its
/// scale labels (linear sensors) or the dial (rotary sensors).
///
/// The run-time controls are children of the page. Their getters give
/// nullptr while a control does not exist, so every caller can tell; they
/// are freed with the page at the latest.
class GraphPage : public QWidget
{
    Q_OBJECT

public:
    explicit GraphPage(Session &session, QWidget *parent = nullptr);

    QPushButton *BtnStartGraph() const { return m_btnStartGraph; }
    QPushButton *BtnStopGraph() const { return m_btnStopGraph; }
    QPushButton *BtnResetGraph() const { return m_btnResetGraph; }
    QPushButton *BtnCapture() const { return m_btnCapture; }
    QFrame *Panel3() const { return m_panel3; }
    RadioGroup *RgSwitchStatus() const { return m_rgSwitchStatus; }
    TLinearDisplay *LinearDisplay1() const { return m_linearDisplay1; }

    Tpgraph *PositionGraph() const;
    QLabel *TopScaleLabel() const;
    QLabel *BottomScaleLabel() const;
    QLabel *ZeroLabel() const;
    TEightCoilDisplay *RotaryDial() const;

    /// Creates the strip chart with its settings and the three labels.
    void createLinearControls();
    /// Creates the dial, square at its width; the caller sets it up.
    TEightCoilDisplay &createRotaryDial();
    /// Frees every run-time control that exists.
    void freeRunControls();
    bool hasRunControls() const;

    /// Saves a picture of the chart, the dial or the bar display; name is
    /// the file name to suggest.
    using PictureSaver = std::function<void(const QImage &picture, const QString &name)>;
    /// The painted controls' "Save Picture..." asks here.
    void setPictureSaver(PictureSaver saver) { m_pictureSaver = std::move(saver); }

signals:
    /// The page became the shown page (not the window coming back from
    /// being minimised).
    void pageShown();
    /// Another page took this one's place. The window being minimised or
    /// closed does not count: the page is not hidden itself then.
    void pageHidden();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    /// The context menu with "Copy Picture" and "Save Picture..." on a
    /// painted control.
    void addPictureMenu(QWidget &control, const QString &name);

    Session &m_session;
    PictureSaver m_pictureSaver;

    QPushButton *m_btnStartGraph = nullptr;
    QPushButton *m_btnStopGraph = nullptr;
    QPushButton *m_btnResetGraph = nullptr;
    QPushButton *m_btnCapture = nullptr;
    QFrame *m_panel3 = nullptr;
    RadioGroup *m_rgSwitchStatus = nullptr;
    TLinearDisplay *m_linearDisplay1 = nullptr;

    QPointer<Tpgraph> m_positionGraph;
    QPointer<QLabel> m_topScaleLabel;
    QPointer<QLabel> m_bottomScaleLabel;
    QPointer<QLabel> m_zeroLabel;
    QPointer<TEightCoilDisplay> m_rotaryDial;
};
