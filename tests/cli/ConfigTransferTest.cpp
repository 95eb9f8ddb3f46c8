// SPDX-License-Identifier: GPL-3.0-or-later
#include "Await.h"
#include "CliSession.h"
#include "ConfigFields.h"
#include "ConfigTransfer.h"
#include "SimulatedPort.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString Linear = QStringLiteral("2004,0001,03E8,0000,0000,03D7,0029,0040,0000,0258,0190");

/// Linear with the four characters at 1-based position replaced.
QString with(int position, const char *digits, const QString &text = Linear)
{
    return QString(text).replace(position - 1, qsizetype(qstrlen(digits)), QString::fromLatin1(digits));
}

struct DifferenceRow {
    const char *label;
    QString stored;
    QStringList lines;
};

class ConfigTransferDifferences : public ::testing::TestWithParam<DifferenceRow>
{
};

TEST_P(ConfigTransferDifferences, ShowTheValuesOfTheDifferingFields)
{
    const DecodingContext linear{}; // a 60 mm sensor, Verro2Coil, ConfigOffset 0
    EXPECT_EQ(ConfigTransfer::lines(ConfigTransfer::differences(Linear, GetParam().stored, linear)),
              GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ConfigTransferDifferences,
    ::testing::Values(
        DifferenceRow{"Equal", Linear, {}},
        DifferenceRow{"LowerCaseDigitsAreTheSameValue", with(26, "03d7"), {}},
        DifferenceRow{"CalibrationFactorIsNotAConfigurationValue", with(1, "1B"), {}},
        DifferenceRow{"Range", with(11, "04B0"), {"Range: sensor 1000, file 1200"}},
        DifferenceRow{"TopLimitWithItsUnits", with(26, "03FF"),
                      {"TopOutputLimit: sensor 983 (4.04 V, 96 %), file 1023 (4.20 V, 100 %)"}},
        DifferenceRow{"DataFilterAlone", with(8, "02"), {"DataFilter: sensor 1, file 2"}},
        DifferenceRow{"ModeOption", with(6, "41"),
                      {"ModeFlags: sensor 00, file 41", "OutputKind: sensor analog, file PWM 250Hz",
                       "SwitchDefault: sensor open, file closed"}},
        DifferenceRow{"ModeBitNoOptionShows", with(6, "02"), {"ModeFlags: sensor 00, file 02"}},
        DifferenceRow{"SeveralFieldsInReplyOrder", with(51, "0191", with(11, "04B0")),
                      {"Range: sensor 1000, file 1200", "LowProximityLevel: sensor 400, file 401"}}),
    [](const auto &info) { return std::string(info.param.label); });

class ConfigTransferWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto port = std::make_unique<SimulatedPort>();
        m_port = port.get();
        m_port->setTiming(SimulatedPort::Timing::Instant);
        ASSERT_TRUE(m_port->sensor().setType("AAA"));
        m_session = std::make_unique<CliSession>(std::move(port), QStringLiteral("the simulated port"), 0);
        m_session->open();
        await(m_session->detect({}));
        m_port->clearReceivedLines();
    }

    QStringList received() const
    {
        QStringList lines;
        for (const SimulatedPort::LineRecord &r : m_port->receivedLines())
            lines << QString::fromLatin1(r.line);
        return lines;
    }

    SimulatedPort *m_port = nullptr;
    std::unique_ptr<CliSession> m_session;
};

TEST_F(ConfigTransferWrite, SendsOnlyTheDifferingFieldsWithTheWritePrimitives)
{
    const QString sensor = m_session->state().ConfigText;
    const QString stored = with(46, "0300", with(6, "20", sensor));
    ConfigTransfer transfer(m_session->session().parts(), m_session->writer());
    const QStringList sent = await(transfer.writeDifferences(sensor, stored, {}));
    EXPECT_EQ(sent, QStringList({"Cal#2001", "CalH0300"}));
    // Each primitive follows its write with the configuration request.
    EXPECT_EQ(received(), QStringList({"Cal#2001", "C", "CalH0300", "C"}));
    await(m_session->rereadConfiguration({}));
    EXPECT_TRUE(ConfigFields::differing(m_session->state().ConfigText, stored).isEmpty())
        << m_session->state().ConfigText.toStdString();
}

TEST_F(ConfigTransferWrite, WritesNothingWhenNothingDiffers)
{
    const QString sensor = m_session->state().ConfigText;
    ConfigTransfer transfer(m_session->session().parts(), m_session->writer());
    EXPECT_TRUE(await(transfer.writeDifferences(sensor, sensor, {})).isEmpty());
    EXPECT_TRUE(received().isEmpty());
}

TEST_F(ConfigTransferWrite, AWriteGoesOutAsTheFourDigitsStoredEvenBelowConfigOffset)
{
    // The stored digits are sent as they stand, whatever ConfigOffset the
    // installation shows counts with.
    m_session->session().model().setInstallation(8192, m_session->state().CalFac);
    const QString sensor = m_session->state().ConfigText;
    ConfigTransfer transfer(m_session->session().parts(), m_session->writer());
    EXPECT_EQ(await(transfer.writeDifferences(sensor, with(16, "FFF6", sensor), {})), QStringList({"CalSFFF6"}));
}

} // namespace
