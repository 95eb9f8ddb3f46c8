// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsQuery.h"

#include "ActionRecord.h"
#include "RecordConnection.h"
#include "RecordRanges.h"
#include "RecordSchema.h"
#include "ShiftedSums.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

namespace {

// Answers the statistics view's questions with SQL aggregates over records and their measurements.
// A filter becomes a Where, a condition with its values in placeholder order, which each query
// puts into its text and binds by position. kinds() and measurements() split the work into row
// ranges and merge the partial results here, while the other queries run once on the store's
// connection. Measurement spreads come from plain sums first, and from a second pass only where
// those sums are too coarse. The public queries check hasTables() first and return an empty
// result, or the bins as given, without a schema.
const QString Joined =
    QStringLiteral("FROM action_record r JOIN record_measurement m ON m.record_seq = r.seq WHERE %1");

/// Each outcome counted from its stored text, so that an outcome this
/// program does not know yet is still one of the records.
const QString OutcomeCounts = QStringLiteral("sum(CASE WHEN r.outcome = 'pass' THEN 1 ELSE 0 END), "
                                             "sum(CASE WHEN r.outcome = 'fail' THEN 1 ELSE 0 END), "
                                             "sum(CASE WHEN r.outcome = 'aborted' THEN 1 ELSE 0 END), "
                                             "sum(CASE WHEN r.outcome = 'done' THEN 1 ELSE 0 END)");

// Binds by position from 0, so the values must stand in the order in which the question marks
// appear in the finished text, those in the SELECT list before those in the WHERE clause.
void bind(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
}

// max() and min() over the limits give NULL when no row of the group carries one; that must stay
// "no limit" instead of turning into 0.
std::optional<double> optionalDouble(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

/// A measurement's figures as one range of the records adds them up.
struct SumsRow {
    MeasurementStatistics figures;
    ShiftedSums sums;
    // The lowest place the measurement has within a record, used only to sort the result.
    int position = 0;

    /// Another range's figures of the same measurement.
    void add(const SumsRow &other)
    {
        // The sums may be added only because both sides were taken from the same reference, 0 in
        // sumsRows(). Sums of deviations from different references would not add up to anything
        // meaningful.
        MeasurementStatistics &f = figures;
        const MeasurementStatistics &o = other.figures;
        f.n += o.n;
        f.min = std::min(f.min, o.min);
        f.max = std::max(f.max, o.max);
        sums.n += other.sums.n;
        sums.sum += other.sums.sum;
        sums.sumOfSquares += other.sums.sumOfSquares;
        // The tightest limits of all ranges, as max() and min() in SQL.
        if (o.lower)
            f.lower = f.lower ? std::max(*f.lower, *o.lower) : *o.lower;
        if (o.upper)
            f.upper = f.upper ? std::min(*f.upper, *o.upper) : *o.upper;
        f.wholeNumbers = f.wholeNumbers && o.wholeNumbers;
        position = std::min(position, other.position);
    }
};

// The control character between the parts keeps different keys apart: without it, name "a" with
// unit "bc" and name "ab" with unit "c" would share one entry.
QString keyText(const MeasurementKey &key)
{
    return key.kind + QChar(0x1f) + key.name + QChar(0x1f) + key.unit;
}

// One row for each kind, name and unit within the condition. A measurement spread over several
// ranges comes back once from each of them, and the caller has to merge those rows with
// SumsRow::add().
QList<SumsRow> sumsRows(RecordConnection &connection, const QString &condition, const QVariantList &values)
{
    QSqlQuery query = connection.prepare(
        QStringLiteral("SELECT r.kind, m.name, m.unit, count(*), min(m.value), max(m.value), sum(m.value), "
                       "sum(m.value * m.value), max(m.lower_limit), min(m.upper_limit), "
                       "sum(CASE WHEN m.value = round(m.value) THEN 0 ELSE 1 END), min(m.position) %1 "
                       "GROUP BY r.kind, m.name, m.unit")
            .arg(Joined.arg(condition)));
    bind(query, values);
    connection.exec(query);
    QList<SumsRow> rows;
    while (query.next()) {
        SumsRow row;
        MeasurementStatistics &f = row.figures;
        f.key = MeasurementKey{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
        f.n = query.value(3).toLongLong();
        f.min = query.value(4).toDouble();
        f.max = query.value(5).toDouble();
        // Plain sums are deviations from the reference 0, so the same mean and variance formulas
        // serve both passes.
        row.sums = ShiftedSums{f.n, 0.0, query.value(6).toDouble(), query.value(7).toDouble()};
        f.lower = optionalDouble(query.value(8));
        f.upper = optionalDouble(query.value(9));
        // The column counts the values that differ from their rounded self, so a single 2.5 among
        // whole numbers makes this false.
        f.wholeNumbers = query.value(10).toLongLong() == 0;
        row.position = query.value(11).toInt();
        rows.append(row);
    }
    return rows;
}

/// The menus' order, then a newer program's kinds by name.
int kindOrder(const QString &kind)
{
    // An unknown kind gets the number one past the last known one. All unknown kinds therefore tie
    // here, and the caller must compare the names as well.
    const auto known = ActionRecord::kindFromName(kind);
    if (!known)
        return int(ActionRecord::RecordedKinds.size());
    return int(std::find(ActionRecord::RecordedKinds.begin(), ActionRecord::RecordedKinds.end(), *known)
               - ActionRecord::RecordedKinds.begin());
}

} // namespace

StatisticsQuery::StatisticsQuery(RecordConnection &connection)
    : m_connection(connection)
{
}

bool StatisticsQuery::hasTables()
{
    return RecordSchema::version(m_connection) > 0;
}

StatisticsQuery::Where StatisticsQuery::where(const StatisticsFilter &filter)
{
    Where w;
    // A condition that always holds keeps the WHERE clause valid for an empty filter, and lets
    // within() and the other callers append " AND ..." without checking whether anything came
    // before.
    QStringList conditions{QStringLiteral("1 = 1")};
    // Adds text and value together, which keeps the placeholders and the values in step.
    const auto add = [&w, &conditions](const char *condition, const QVariant &value) {
        conditions << QLatin1String(condition);
        w.values << value;
    };
    if (!filter.sensorId.isEmpty())
        add("r.sensor_id = ?", filter.sensorId);
    if (!filter.station.isEmpty())
        add("r.station = ?", filter.station);
    if (filter.sinceMs)
        add("r.recorded_at >= ?", *filter.sinceMs);
    if (filter.untilMs)
        add("r.recorded_at < ?", *filter.untilMs);
    if (!filter.kind.isEmpty())
        add("r.kind = ?", filter.kind);
    w.condition = conditions.join(QStringLiteral(" AND "));
    return w;
}

// Narrows a condition to one half-open range of row numbers, so adjoining ranges such as 1 to 100
// and 100 to 200 count row 100 once. The caller names the column that belongs to the table the
// ranges were made from: r.seq for records, m.rowid for measurements.
StatisticsQuery::Where StatisticsQuery::within(const Where &w, const RecordRanges::Range &range, const char *rowid)
{
    if (range.whole())
        return w;
    // A copy, because the same Where serves as the starting point for every range.
    Where part = w;
    part.condition += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(QLatin1String(rowid));
    part.values << range.from << range.to;
    return part;
}

// The key's kind replaces the filter's. The condition names columns of the measurement table, so
// it fits only queries built on Joined.
StatisticsQuery::Where StatisticsQuery::where(const StatisticsFilter &filter, const MeasurementKey &key)
{
    StatisticsFilter ofKind = filter;
    ofKind.kind = key.kind;
    Where w = where(ofKind);
    w.condition += QStringLiteral(" AND m.name = ? AND m.unit = ?");
    w.values << key.name << key.unit;
    return w;
}

QList<KindStatistics> StatisticsQuery::kinds(const StatisticsFilter &filter)
{
    if (!hasTables())
        return {};
    const Where w = where(filter);
    const QList<RecordRanges::Range> ranges = RecordRanges::of(m_connection, QStringLiteral("action_record"));
    // Runs for one range, on the connection it is handed and not on m_connection. It only reads w,
    // and leaves the measurements empty for the step after the merge.
    const std::function<QList<KindStatistics>(RecordConnection &, const RecordRanges::Range &)> count =
        [&w](RecordConnection &connection, const RecordRanges::Range &range) {
            const Where part = within(w, range, "r.seq");
            QSqlQuery query = connection.prepare(
                QStringLiteral("SELECT r.kind, count(*), %1 FROM action_record r WHERE %2 GROUP BY r.kind")
                    .arg(OutcomeCounts, part.condition));
            bind(query, part.values);
            connection.exec(query);
            QList<KindStatistics> kinds;
            while (query.next()) {
                kinds.append(KindStatistics{query.value(0).toString(), query.value(1).toLongLong(),
                                            query.value(2).toLongLong(), query.value(3).toLongLong(),
                                            query.value(4).toLongLong(), query.value(5).toLongLong(), {}});
            }
            return kinds;
        };
    QList<KindStatistics> kinds;
    // Maps a kind to its place in the list, so that a kind found in several ranges ends up as one
    // entry with its counts added.
    QHash<QString, qsizetype> index;
    for (const QList<KindStatistics> &part : RecordRanges::read(m_connection, ranges, count)) {
        for (const KindStatistics &k : part) {
            const auto at = index.constFind(k.kind);
            if (at == index.cend()) {
                index.insert(k.kind, kinds.size());
                kinds.append(k);
                continue;
            }
            KindStatistics &sum = kinds[*at];
            sum.records += k.records;
            sum.pass += k.pass;
            sum.fail += k.fail;
            sum.aborted += k.aborted;
            sum.done += k.done;
        }
    }
    std::sort(kinds.begin(), kinds.end(), [](const KindStatistics &a, const KindStatistics &b) {
        return std::pair(kindOrder(a.kind), a.kind) < std::pair(kindOrder(b.kind), b.kind);
    });
    // Sorting moved the entries, so the places noted during the merge no longer hold and are taken
    // again.
    index.clear();
    for (qsizetype i = 0; i < kinds.size(); ++i)
        index.insert(kinds[i].kind, i);
    for (MeasurementStatistics &m : measurements(w)) {
        // A measurement whose kind has no entry among the counts is left out; the others keep the
        // order measurements() gave them.
        if (const auto at = index.constFind(m.key.kind); at != index.cend())
            kinds[*at].measurements.append(std::move(m));
    }
    return kinds;
}

QList<MeasurementStatistics> StatisticsQuery::measurements(const Where &w)
{
    // The ranges are cut over the measurement table here, not over the records as in kinds(), so
    // the measurements of one record may fall into different ranges.
    const QList<RecordRanges::Range> ranges = RecordRanges::of(m_connection, QStringLiteral("record_measurement"));
    // One pass adds up the plain sums; a measurement whose values lie far
    // from zero beside their spread (1e9 ± 0.001) would lose its spread in
    // them, and only those are added up again, as deviations from the
    // first pass's mean. Sorting by the first position keeps "Sample 2"
    // before "Sample 10".
    const std::function<QList<SumsRow>(RecordConnection &, const RecordRanges::Range &)> sum =
        [&w](RecordConnection &connection, const RecordRanges::Range &range) {
            const Where part = within(w, range, "m.rowid");
            return sumsRows(connection, part.condition, part.values);
        };
    QList<SumsRow> rows;
    QHash<QString, qsizetype> index;
    for (const QList<SumsRow> &part : RecordRanges::read(m_connection, ranges, sum)) {
        for (const SumsRow &row : part) {
            const QString key = keyText(row.figures.key);
            const auto at = index.constFind(key);
            if (at == index.cend()) {
                index.insert(key, rows.size());
                rows.append(row);
            } else {
                rows[*at].add(row);
            }
        }
    }

    QList<MeasurementStatistics> result;
    result.reserve(rows.size());
    // Kinds are ordered by their text here, which does not affect kinds(): it hands each
    // measurement to its own kind, and only the order within a kind remains visible.
    std::sort(rows.begin(), rows.end(), [](const SumsRow &a, const SumsRow &b) {
        return std::tie(a.figures.key.kind, a.position, a.figures.key.name, a.figures.key.unit)
               < std::tie(b.figures.key.kind, b.position, b.figures.key.name, b.figures.key.unit);
    });
    for (SumsRow &row : rows) {
        MeasurementStatistics &f = row.figures;
        if (f.min == f.max) {
            // All the same: exactly so, whatever the sums' rounding says.
            f.mean = f.min;
            f.stddev = f.n >= 2 ? std::optional<double>(0.0) : std::nullopt;
        } else {
            // With the reference 0 this asks for a second pass once the mean is more than 100
            // times the standard deviation. A mean of 1000 with a spread of 1 gives 1e6 against a
            // limit of 1e4 and is read again; a mean of 50 gives 2500 and is not.
            if (row.sums.needsExactPass()) {
                // The first mean need not be exact: it only has to lie near the values, since
                // mean() adds the average remaining deviation back to it.
                ShiftedSums exact{0, row.sums.mean(), 0.0, 0.0};
                sumsFrom(w, f.key, exact.reference, exact.n, exact.sum, exact.sumOfSquares);
                row.sums = exact;
            }
            // Rounding in the sums can push the mean just past the smallest or largest value,
            // where no true mean can lie.
            f.mean = std::clamp(row.sums.mean(), f.min, f.max);
            if (const auto variance = row.sums.sampleVariance())
                f.stddev = std::sqrt(*variance);
        }
        result.append(std::move(f));
    }
    return result;
}

// Reads one measurement again over the whole filter, not range by range. The kind is added to the
// condition because w may cover several kinds; if w already names it, the repeated condition
// changes nothing.
void StatisticsQuery::sumsFrom(const Where &w, const MeasurementKey &key, double reference, qint64 &n, double &sum,
                               double &squares)
{
    Where of = w;
    of.condition += QStringLiteral(" AND r.kind = ? AND m.name = ? AND m.unit = ?");
    of.values << key.kind << key.name << key.unit;
    QSqlQuery query = m_connection.prepare(
        QStringLiteral("SELECT count(*), sum(m.value - ?), sum((m.value - ?) * (m.value - ?)) %1")
            .arg(Joined.arg(of.condition)));
    // The three question marks of the SELECT list come before those of the WHERE clause, so the
    // reference is bound three times ahead of the filter's values.
    bind(query, QVariantList{reference, reference, reference} + of.values);
    m_connection.exec(query);
    if (query.next()) {
        n = query.value(0).toLongLong();
        sum = query.value(1).toDouble();
        squares = query.value(2).toDouble();
    }
}

QStringList StatisticsQuery::stations(const StatisticsFilter &filter)
{
    if (!hasTables())
        return {};
    StatisticsFilter anyStation = filter;
    // With the station filter left in, the answer could only be that one station; the other
    // filters still apply.
    anyStation.station.clear();
    const Where w = where(anyStation);
    QSqlQuery query = m_connection.prepare(
        QStringLiteral("SELECT DISTINCT r.station FROM action_record r WHERE %1 ORDER BY r.station").arg(w.condition));
    bind(query, w.values);
    m_connection.exec(query);
    QStringList stations;
    while (query.next())
        stations << query.value(0).toString();
    return stations;
}

// Gives the newest values, at most limit of them, oldest first. Row number and position break ties
// between equal times, so the order stays the same from call to call.
QList<MeasurementPoint> StatisticsQuery::series(const StatisticsFilter &filter, const MeasurementKey &key, int limit)
{
    if (!hasTables() || limit <= 0)
        return {};
    const Where w = where(filter, key);
    QSqlQuery query = m_connection.prepare(
        QStringLiteral("SELECT r.recorded_at, r.station, m.value %1 "
                       "ORDER BY r.recorded_at DESC, r.seq DESC, m.position DESC LIMIT ?")
            .arg(Joined.arg(w.condition)));
    bind(query, w.values + QVariantList{limit});
    m_connection.exec(query);
    QList<MeasurementPoint> points;
    while (query.next())
        points.append(MeasurementPoint{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toDouble()});
    // The query has to sort newest first for LIMIT to keep the latest values. With ten values and
    // a limit of 3 it returns 10, 9, 8, which is turned into 8, 9, 10 here.
    std::reverse(points.begin(), points.end());
    return points;
}

Histogram StatisticsQuery::histogram(const StatisticsFilter &filter, const MeasurementKey &key, Histogram bins)
{
    // Without bins the clamp below would get an upper bound of -1, under its lower bound of 0.
    if (!hasTables() || bins.counts.isEmpty())
        return bins;
    const Where w = where(filter, key);
    // SQLite's CAST truncates, which is the floor for the values at or
    // above the first bin's start; PostgreSQL's would round.
    const QString bin = m_connection.isServer() ? QStringLiteral("CAST(floor((m.value - ?) / ?) AS BIGINT)")
                                                : QStringLiteral("CAST((m.value - ?) / ? AS INTEGER)");
    QSqlQuery query = m_connection.prepare(
        QStringLiteral("SELECT %1 AS bin, count(*) %2 GROUP BY bin").arg(bin, Joined.arg(w.condition)));
    bind(query, QVariantList{bins.start, bins.width} + w.values);
    m_connection.exec(query);
    while (query.next()) {
        // A value on the upper edge belongs to the last bin: with start 0, width 0.5 and ten bins,
        // 5.0 works out as bin 10 and is counted in bin 9. Two result rows may thus meet in one
        // bin, which is why counts are added and not assigned.
        const qint64 at = std::clamp<qint64>(query.value(0).toLongLong(), 0, bins.counts.size() - 1);
        bins.counts[at] += query.value(1).toLongLong();
    }
    return bins;
}

QList<DailyYield> StatisticsQuery::dailyYield(const StatisticsFilter &filter, const QString &kind)
{
    if (!hasTables())
        return {};
    StatisticsFilter ofKind = filter;
    ofKind.kind = kind;
    const Where w = where(ofKind);
    // Dividing the whole milliseconds by a day's length numbers the UTC days, and multiplying by
    // it again below gives the day's first millisecond. A day on which a station has no matching
    // record gets no row.
    QSqlQuery query = m_connection.prepare(
        QStringLiteral("SELECT r.recorded_at / %1 AS day, r.station, count(*), %2 FROM action_record r WHERE %3 "
                       "GROUP BY day, r.station ORDER BY day, r.station")
            .arg(QString::number(DailyYield::DayMs), OutcomeCounts, w.condition));
    bind(query, w.values);
    m_connection.exec(query);
    QList<DailyYield> days;
    while (query.next()) {
        // Columns 3 to 6 follow OutcomeCounts: pass, fail, aborted, done. Only pass and done are
        // taken, so a change to the order there must be carried over here and in kinds().
        days.append(DailyYield{query.value(0).toLongLong() * DailyYield::DayMs, query.value(1).toString(),
                               query.value(2).toLongLong(), query.value(3).toLongLong(), query.value(6).toLongLong()});
    }
    return days;
}
