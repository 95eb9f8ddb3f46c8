// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFrmStatistics.h"

#include "PictureMenu.h"
#include "StatisticsCharts.h"
#include "StatisticsPeriod.h"
#include "StatisticsQuery.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoroFuture>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Keeps six significant digits and drops trailing zeros: 12.3456789 gives "12.3457" and 1234567
// gives "1.23457e+06".
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// A missing value, such as a limit that is not set, shows as a dash so that nobody reads it as
// zero.
QString optionalNumber(const std::optional<double> &value)
{
    return value ? number(*value) : QStringLiteral("–");
}

// Writes one line of counts for the kind, and a second line only if figures of a measurement were
// read. The yield is a fraction shown as a percentage with one decimal: 0.98765 becomes "98.8%".
QString figuresText(const KindStatistics &kind, const std::optional<MeasurementFigures> &shown)
{
    const std::optional<double> yield = kind.yield();
    QString text = QStringLiteral("%1 records: %2 passed, %3 failed, %4 aborted, %5 done; yield %6")
                       .arg(kind.records)
                       .arg(kind.pass)
                       .arg(kind.fail)
                       .arg(kind.aborted)
                       .arg(kind.done)
                       .arg(yield ? QString::number(*yield * 100.0, 'f', 1) + u'%' : QStringLiteral("–"));
    if (shown) {
        const MeasurementStatistics &m = shown->figures;
        // The two single arg() calls fill %1 and %2, then the call with seven strings fills %3 to
        // %9 in order. A new figure needs its marker and its argument in matching places.
        text += QStringLiteral("\n%1: n %2, mean %3, s %4, min %5, max %6, limits %7 .. %8, Cpk %9")
                    .arg(StatisticsCharts::measurementTitle(m))
                    .arg(m.n)
                    .arg(number(m.mean), optionalNumber(m.stddev), number(m.min), number(m.max),
                         optionalNumber(m.lower), optionalNumber(m.upper), optionalNumber(m.cpk()));
    }
    return text;
}

} // namespace

// Builds and connects the widgets but reads nothing; the first read waits for showEvent(). Until
// then the kind and measurement boxes are empty and currentKind() gives null.
TFrmStatistics::TFrmStatistics(StatisticsReader reader, QWidget *parent)
    : QDialog(parent)
    , m_reader(std::move(reader))
    , m_nowMs([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_kind(new QComboBox(this))
    , m_measurement(new QComboBox(this))
    , m_station(new QComboBox(this))
    , m_period(new QComboBox(this))
    , m_refresh(new QPushButton(QStringLiteral("&Refresh"), this))
    , m_close(new QPushButton(QStringLiteral("Close"), this))
    , m_figures(new QLabel(this))
    , m_status(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Statistics"));
    resize(1000, 700);
    m_kind->setObjectName(QStringLiteral("CbStatKind"));
    m_measurement->setObjectName(QStringLiteral("CbStatMeasurement"));
    m_station->setObjectName(QStringLiteral("CbStatStation"));
    m_period->setObjectName(QStringLiteral("CbStatPeriod"));
    m_refresh->setObjectName(QStringLiteral("BtnStatRefresh"));
    m_close->setObjectName(QStringLiteral("BtnStatClose"));
    m_figures->setObjectName(QStringLiteral("LblStatFigures"));
    m_status->setObjectName(QStringLiteral("LblStatStatus"));
    // Names of kinds, measurements and stations come from the records.
    m_figures->setTextFormat(Qt::PlainText);
    m_status->setTextFormat(Qt::PlainText);
    m_figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_histogram = newChartView(QStringLiteral("ChartHistogram"), QStringLiteral("histogram.png"));
    m_control = newChartView(QStringLiteral("ChartControl"), QStringLiteral("control-chart.png"));
    m_yield = newChartView(QStringLiteral("ChartYield"), QStringLiteral("yield.png"));

    // The period and station boxes get their items before any signal is connected. The first item
    // added to an empty box changes its current index, which would otherwise start a read from
    // inside the constructor.
    for (const StatisticsPeriod &period : StatisticsPeriod::choices())
        m_period->addItem(period.title, period.days);
    m_station->addItem(QStringLiteral("All stations"), QString());
    // Both boxes are still empty here and are refilled with each answer, so a minimum width keeps
    // them usable before their contents are known.
    m_kind->setMinimumContentsLength(22);
    m_measurement->setMinimumContentsLength(22);

    auto *choices = new QHBoxLayout;
    const auto addChoice = [this, choices](const QString &caption, QComboBox *box) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        choices->addWidget(label);
        choices->addWidget(box);
    };
    addChoice(QStringLiteral("&Action:"), m_kind);
    addChoice(QStringLiteral("&Measurement:"), m_measurement);
    addChoice(QStringLiteral("S&tation:"), m_station);
    addChoice(QStringLiteral("&Period:"), m_period);
    choices->addStretch(1);
    choices->addWidget(m_refresh);
    auto *charts = new QGridLayout;
    charts->addWidget(m_histogram, 0, 0);
    charts->addWidget(m_control, 0, 1);
    charts->addWidget(m_yield, 1, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_figures);
    layout->addLayout(charts, 1);
    layout->addLayout(buttons);
    // The choices first, then the charts in reading order, so that the
    // keyboard reaches each chart's picture menu.
    setTabOrder(m_kind, m_measurement);
    setTabOrder(m_measurement, m_station);
    setTabOrder(m_station, m_period);
    setTabOrder(m_period, m_refresh);
    setTabOrder(m_refresh, m_histogram);
    setTabOrder(m_histogram, m_control);
    setTabOrder(m_control, m_yield);
    setTabOrder(m_yield, m_close);

    // A new kind needs no new overview, since m_kinds already holds its counts and measurements.
    // The measurement box must be refilled first because readCharts() takes the measurement from
    // it; the refill is silent, so only one read starts.
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] {
        fillMeasurements();
        readCharts();
    });
    connect(m_measurement, &QComboBox::currentIndexChanged, this, &TFrmStatistics::readCharts);
    // Station and period are part of the filter behind the list of kinds itself, so a change here
    // reads the overview again and not just the charts.
    connect(m_station, &QComboBox::currentIndexChanged, this, &TFrmStatistics::refresh);
    connect(m_period, &QComboBox::currentIndexChanged, this, &TFrmStatistics::refresh);
    connect(m_refresh, &QPushButton::clicked, this, &TFrmStatistics::refresh);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmStatistics::~TFrmStatistics()
{
    // The boxes go after this object's members, and a box that empties as
    // it goes says its choice changed: nothing here may hear it by then.
    for (QComboBox *box : {m_kind, m_measurement, m_station, m_period})
        box->disconnect(this);
}

void TFrmStatistics::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Read once shown, so that whoever opens the view sets it up first.
    if (!m_started) {
        m_started = true;
        refresh();
    }
}

QChartView *TFrmStatistics::newChartView(const QString &name, const QString &pictureName)
{
    auto *view = new QChartView(this);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(360, 240);
    // Strong focus lets a chart be reached with Tab as well as by a click; the tab order set in
    // the constructor depends on it.
    view->setFocusPolicy(Qt::StrongFocus);
    // The saver is looked up when a picture is handed over, not when the menu is made: this runs
    // in the constructor, before setPictureSaver() can have been called. Without a saver the
    // picture is dropped.
    new PictureMenu(*view, [this, pictureName](const QImage &picture) {
        if (m_pictureSaver)
            m_pictureSaver(picture, pictureName);
    });
    return view;
}

// Turns the station and period boxes into the filter that both reads share. The period's index is
// used directly in choices(), so the box must keep the order in which the constructor filled it.
// The clock is asked on each call, so the start of the period moves along with the time.
StatisticsFilter TFrmStatistics::filter() const
{
    StatisticsFilter f;
    f.station = m_station->currentData().toString();
    const QList<StatisticsPeriod> periods = StatisticsPeriod::choices();
    const int at = m_period->currentIndex();
    if (at >= 0 && at < periods.size())
        f.sinceMs = periods[at].sinceMs(m_nowMs());
    return f;
}

// Finds the chosen kind by its name in m_kinds, or gives null when the box is empty. The pointer
// leads into m_kinds and dangles once takeOverview() replaces that list, so it must not be kept
// across a co_await.
const KindStatistics *TFrmStatistics::currentKind() const
{
    const QString name = m_kind->currentData().toString();
    for (const KindStatistics &kind : m_kinds) {
        if (kind.kind == name)
            return &kind;
    }
    return nullptr;
}

void TFrmStatistics::refresh()
{
    readOverview();
}

// Runs at once up to the co_await and continues when the answer is in. Each call takes a new
// ticket, so of several quick changes only the last one counts: if tickets 2 and 3 are both under
// way, the answer to 2 is dropped whichever comes first.
QCoro::Task<> TFrmStatistics::readOverview()
{
    const quint64 ticket = ++m_overviewTicket;
    // An answer for the charts of the choice before is no longer wanted.
    ++m_chartsTicket;
    m_status->setText(QStringLiteral("Reading the records..."));
    const StatisticsFilter f = filter();
    QPointer<TFrmStatistics> self(this);
    // Named, not a temporary of the co_await: the compiler's coroutines have
    // been seen to destroy such temporaries twice.
    StatisticsReader::Ask<Overview> ask = [f](StatisticsQuery &query) {
        return Overview{query.kinds(f), query.stations(f)};
    };
    const QFuture<StatisticsResult<Overview>> future = m_reader.read<Overview>(std::move(ask));
    const StatisticsResult<Overview> result = co_await future;
    // The view may have been deleted during the wait. self has to be tested first, because reading
    // m_overviewTicket already needs a living object.
    if (!self || ticket != m_overviewTicket)
        co_return;
    // After a failure the boxes and charts keep what they showed; only the status line changes.
    if (!result.ok()) {
        showFailure(result.error);
        co_return;
    }
    m_status->setText(result.note);
    takeOverview(result.value);
}

// Replaces the kinds and refills both boxes while keeping the user's choice by name, as positions
// may differ in the new answer. The names are taken when the answer arrives, so a kind picked
// during the read is kept too.
void TFrmStatistics::takeOverview(const Overview &overview)
{
    m_kinds = overview.kinds;
    const QString kind = m_kind->currentData().toString();
    const QString station = m_station->currentData().toString();
    {
        // Clearing and filling would signal changed choices. For the station box that would call
        // refresh(), whose answer leads back here, so the reads would never end.
        const QSignalBlocker blockKinds(m_kind);
        const QSignalBlocker blockStations(m_station);
        m_kind->clear();
        for (const KindStatistics &k : m_kinds)
            m_kind->addItem(k.title(), k.kind);
        // findData() gives -1 for a kind that is gone, and the first kind is chosen instead. With
        // no kinds at all the box stays without a choice.
        m_kind->setCurrentIndex(std::max(0, m_kind->findData(kind)));
        m_station->clear();
        m_station->addItem(QStringLiteral("All stations"), QString());
        for (const QString &s : overview.stations)
            m_station->addItem(s.isEmpty() ? QStringLiteral("(no station)") : s, s);
        // A station without records in this period stays chosen: its charts are empty.
        if (m_station->findData(station) < 0)
            m_station->addItem(station, station);
        m_station->setCurrentIndex(m_station->findData(station));
    }
    fillMeasurements();
    // Comes after the caller has set the reader's note, and so replaces it.
    if (m_kinds.isEmpty())
        m_status->setText(QStringLiteral("No records in this period."));
    readCharts();
}

// Refills the box from the current kind without signalling, so the caller must start readCharts()
// itself. The choice is kept by title, so a measurement with the same title stays chosen across
// kinds; otherwise the first one is taken. Each item's data is its index in kind->measurements.
void TFrmStatistics::fillMeasurements()
{
    const KindStatistics *kind = currentKind();
    const QString previous = m_measurement->currentText();
    const QSignalBlocker block(m_measurement);
    m_measurement->clear();
    if (kind) {
        for (qsizetype i = 0; i < kind->measurements.size(); ++i)
            m_measurement->addItem(StatisticsCharts::measurementTitle(kind->measurements[i]), int(i));
        m_measurement->setCurrentIndex(std::max(0, m_measurement->findText(previous)));
    }
    // An identification measures nothing: there is nothing to choose.
    m_measurement->setEnabled(m_measurement->count() > 0);
}

QCoro::Task<> TFrmStatistics::readCharts()
{
    // The ticket is taken even if there is no kind to read, so that an earlier answer still on its
    // way cannot fill the emptied charts.
    const quint64 ticket = ++m_chartsTicket;
    const KindStatistics *kind = currentKind();
    if (!kind) {
        showCharts(Charts{});
        co_return;
    }
    const QString kindName = kind->kind;
    std::optional<MeasurementStatistics> measurement;
    // An empty box has no valid data, and toInt() would turn that into 0, the index of the first
    // measurement; -1 keeps the two apart.
    const int at = m_measurement->currentData().isValid() ? m_measurement->currentData().toInt() : -1;
    if (at >= 0 && at < kind->measurements.size())
        measurement = kind->measurements[at];
    const StatisticsFilter f = filter();
    QPointer<TFrmStatistics> self(this);
    // Name and measurement are copies, because m_kinds may be replaced while the query runs on its
    // thread. The daily yield is read in any case, the figures only with a measurement.
    StatisticsReader::Ask<Charts> ask = [f, kindName, measurement](StatisticsQuery &query) {
        Charts charts;
        charts.daily = query.dailyYield(f, kindName);
        if (measurement)
            charts.figures = MeasurementFigures::read(query, f, *measurement);
        return charts;
    };
    const QFuture<StatisticsResult<Charts>> future = m_reader.read<Charts>(std::move(ask));
    const StatisticsResult<Charts> result = co_await future;
    if (!self || ticket != m_chartsTicket)
        co_return;
    if (!result.ok()) {
        showFailure(result.error);
        co_return;
    }
    showCharts(result.value);
}

// Shows one answer as a whole, with chartsShown() emitted last so that listeners find the label
// and all three charts up to date. An empty Charts clears the view.
void TFrmStatistics::showCharts(const Charts &charts)
{
    m_shown = charts.figures;
    const KindStatistics *kind = currentKind();
    m_figures->setText(kind ? figuresText(*kind, m_shown) : QString());
    if (m_shown) {
        setChart(m_histogram, StatisticsCharts::histogram(*m_shown));
        setChart(m_control, StatisticsCharts::controlChart(*m_shown));
    } else {
        auto *none = new QChart;
        none->setTitle(kind ? QStringLiteral("No measurements") : QStringLiteral("No records"));
        setChart(m_histogram, none);
        // Each view needs a chart of its own, since setChart() later deletes the one its view
        // held.
        auto *noneToo = new QChart;
        noneToo->setTitle(none->title());
        setChart(m_control, noneToo);
    }
    setChart(m_yield, StatisticsCharts::yieldChart(charts.daily, kind ? kind->title() : QString()));
    emit chartsShown();
}

void TFrmStatistics::showFailure(const QString &message)
{
    m_status->setText(QStringLiteral("The statistics cannot be read: %1").arg(message));
}

void TFrmStatistics::setChart(QChartView *view, QChart *chart)
{
    // Must be fetched before the swap, as chart() returns the new one afterwards. The view takes
    // ownership of the chart passed in, which must not be the one already shown, or it would be
    // deleted here.
    QChart *old = view->chart();
    view->setChart(chart);
    // The view lets go of the chart it showed without deleting it.
    delete old;
}
