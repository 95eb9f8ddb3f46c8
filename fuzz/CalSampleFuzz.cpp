// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any bytes as one calibration packet, then as a whole run: the input
// is cut after each carriage return into packets, and a packet that is the
// byte 0xFF and its carriage return stands for a sample that did not arrive.
#include "CalDataPacket.h"
#include "FuzzCheck.h"
#include "OffsetCalibration.h"

#include <QByteArrayView>
#include <QHashFunctions>

#include <cmath>
#include <iterator>
#include <limits>

namespace {

void checkSample(const QString &packet)
{
    const QString text = CalDataPacket::calText(packet);
    FUZZ_CHECK(text.size() <= CalDataPacket::CalTextLength && packet.startsWith(text));
    if (const auto magnitude = CalDataPacket::magnitude(text))
        FUZZ_CHECK(*magnitude <= 9999);
}

void checkRun(const QList<QString> &pieces, double calFac)
{
    OffsetCalibration run(calFac, QStringLiteral("+0003"));
    int added = 0;
    for (const QString &piece : pieces) {
        if (piece == QStringLiteral("\xFF\r"))
            run.addMissingSample();
        else
            run.addSample(piece);
        added = qMin(added + 1, OffsetCalibration::SampleCount);
        FUZZ_CHECK(run.sampleCount() == added);
    }
    FUZZ_CHECK(run.plusCount() + run.otherCount() == run.sampleCount());
    FUZZ_CHECK(run.sum() <= quint32(9999 * run.sampleCount()));
    FUZZ_CHECK(run.average() == quint32(double(run.sum()) * 0.1 + 0.5));

    const QStringList report = run.report();
    FUZZ_CHECK(report.first() == QStringLiteral("Raw data"));
    if (!run.isComplete()) {
        FUZZ_CHECK(run.verdict() == OffsetCalibration::Verdict::Collecting);
        FUZZ_CHECK(report.size() == 1 + run.sampleCount());
        return;
    }
    const auto factor = run.CalibrationFactor();
    FUZZ_CHECK(factor.has_value() == run.isAccepted());
    FUZZ_CHECK(run.command().has_value() == run.isAccepted());
    if (!factor) {
        FUZZ_CHECK(report.size() == 13 && report.last() == QString::number(run.average()));
        return;
    }
    FUZZ_CHECK(!run.failed() && run.average() >= 1 && run.average() <= 12);
    FUZZ_CHECK(run.plusCount() == 10 || run.otherCount() == 10);
    FUZZ_CHECK(*factor >= 0 && *factor <= 255);
    FUZZ_CHECK(run.command()->size() == 10 && run.command()->startsWith(QStringLiteral("Piggy#")));
    FUZZ_CHECK(report.size() == 17 && report.last() == QStringLiteral("Calibration sequence successful"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = latin1Text(data, size);
    checkSample(text);

    QList<QString> pieces;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype cr = text.indexOf(u'\r', from);
        const qsizetype end = cr < 0 ? text.size() : cr + 1;
        pieces << text.mid(from, end - from);
        checkSample(pieces.last());
        from = end;
    }
    // One ordinary factor and one chosen by a hash of the input, from
    // ordinary values to ones no registry should hold.
    static const double calFacs[] = {1.5, 0.0, -0.05, -1.0, 7.9, 223.0, 1e300,
                                     std::numeric_limits<double>::infinity(), std::nan("")};
    checkRun(pieces, 1.0);
    checkRun(pieces, calFacs[qHash(QByteArrayView(data, qsizetype(size))) % std::size(calFacs)]);
    return 0;
}
