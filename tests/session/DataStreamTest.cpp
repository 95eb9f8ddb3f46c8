// SPDX-License-Identifier: GPL-3.0-or-later
#include "Await.h"
#include "BusyIndicator.h"
#include "ConnectionCheck.h"
#include "DataStream.h"
#include "FakePort.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "Session.h"
#include "SessionModel.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <memory>

namespace {

// The value the model holds before each test. It differs from every value in the lines below, so a
// refused line that changed the model would be noticed.
constexpr qint32 Previous = 7;

/// The stream read as the graph run reads it: one exchange on DataPkt that
/// asks the stream whether its reply counts, answered with bytes fed to the
/// link as if they had arrived. Every error report is kept.
class DataStreamTest : public ::testing::Test
{
protected:
    DataStreamTest()
    {
        auto port = std::make_unique<FakePort>(QSet<int>{1}, QSet<int>{});
        port->setPortNumber(1);
        // The port is numbered and opened before the link takes it over, so the link has an open
        // port from the start.
        port->open();
        link.setPort(std::move(port));
        // Lines that do not count make the exchange run to its time-out, so a short one keeps
        // those cases quick.
        link.setReplyTimeout(std::chrono::milliseconds(30));
        // Reports go through prompts, and an immediate Ok keeps a report from holding up the
        // exchange that caused it.
        prompts.setResponder([](const PromptService::Prompt &) { return PromptService::Answer::Ok; });
        model.setDataValue(Previous);
    }

    /// One data request answered with text; a reply that counts is read.
    ExchangeResult deliver(const QByteArray &text)
    {
        ExchangeRequest request;
        request.receiver = Receiver::DataPkt;
        std::optional<DataLine> read;
        // The callback keeps what it parsed in a local variable. Holding that by reference is fine
        // because the exchange is awaited before deliver returns. An empty result tells the link
        // that the line does not count.
        request.accept = [this, &read](const QByteArray &line) {
            read = stream.read(QString::fromLatin1(line));
            return read.has_value();
        };
        // The bytes are fed from the event loop, which runs once the exchange is being awaited.
        // Fed directly here, they would arrive before the request had begun.
        QTimer::singleShot(0, &link, [this, text] { link.feed(text); });
        ExchangeResult result = await(link.exchange(request));
        // A reply arrives only if accept returned true, so read holds a value whenever it is
        // dereferenced. After a time-out the model keeps its old value.
        if (result.arrived())
            model.setDataValue(read->DataValue);
        return result;
    }

    // The texts of all prompts since the test began, in order. A new run does not clear them.
    QStringList reports() const
    {
        QStringList texts;
        for (const PromptService::Prompt &p : prompts.history())
            texts << p.text;
        return texts;
    }
    qint32 dataValue() const { return model.state().DataValue; }

    SensorLink link;
    SessionModel model;
    SilentPrompts prompts;
    NoBusyIndicator busy;
    ConnectionCheck check;
    LinkOwner owner;
    Session session{link, prompts, busy, owner, model, check};
    DataStream stream{session};
};

// One line as it comes from the port, and what must follow from it: the value left in the model
// and the report, if there is one.
struct PacketCase {
    const char *label;
    const char *packet;
    bool counted;
    qint32 dataValue;
    const char *report; ///< nullptr: nothing reported
};

class DataPktHandler : public DataStreamTest, public ::testing::WithParamInterface<PacketCase> {};

TEST_P(DataPktHandler, ReadsTheLineOrLetsTheRequestWaitToItsTimeOut)
{
    const PacketCase &c = GetParam();
    // Reports are limited per run, so the run has to be started before the line is read.
    stream.beginRun();

    const ExchangeResult result = deliver(c.packet);
    EXPECT_EQ(result.arrived(), c.counted);
    // A line that does not count is kept as refused, and the request runs on to its time-out.
    EXPECT_EQ(result.timedOut(), !c.counted);
    EXPECT_EQ(result.refused.isEmpty(), c.counted);
    EXPECT_EQ(dataValue(), c.dataValue);
    // Comparing the whole list also catches a second report, or one for a line that counted.
    EXPECT_EQ(reports(), c.report ? QStringList{QString::fromLatin1(c.report)} : QStringList{});
}

// A leading line feed is dropped, but other stray bytes stay part of the field and appear in the
// report. The carriage return and the plus sign of the second field do not: "+12x4" is reported as
// '12x4'. A bad second field refuses the line even when the first is good.
INSTANTIATE_TEST_SUITE_P(
    Lines, DataPktHandler,
    ::testing::Values(
        PacketCase{"Positive", "123,+0456\r", true, 123, nullptr},
        PacketCase{"Negative", "-40,+0012\r", true, -40, nullptr},
        PacketCase{"LeadingLineFeedTrimmed", "\n133,+0512\r", true, 133, nullptr},
        PacketCase{"NoComma", "123\r", false, Previous, "'123' is not a valid integer value"},
        PacketCase{"BadSecondField", "123,+12x4\r", false, Previous, "'12x4' is not a valid integer value"},
        PacketCase{"StrayBytesBeforeTheValue", "\n\x7f~#123,+0456\r", false, Previous,
                   "'\x7f~#123' is not a valid integer value"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(DataStreamTest, ABadLineIsReportedOncePerRun)
{
    stream.beginRun();
    for (int i = 0; i < 3; ++i)
        deliver("12x,+0001\r");
    deliver("5,+0001\r");
    // This text has not been reported before, and a good line has come in between. It must still
    // stay silent, so the limit is one report per run and not one per distinct text.
    deliver("13x,+0001\r");
    EXPECT_EQ(reports(), QStringList{QStringLiteral("'12x' is not a valid integer value")});
    EXPECT_EQ(dataValue(), 5);

    // A new run allows one report again. The list below then holds both, since the prompt history
    // goes on.
    stream.beginRun();
    deliver("14x,+0001\r");
    EXPECT_EQ(reports(), QStringList({QStringLiteral("'12x' is not a valid integer value"),
                                      QStringLiteral("'14x' is not a valid integer value")}));
}

} // namespace
