// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigWriter.h"
#include "RowName.h"

#include "Await.h"
#include "BusyIndicator.h"
#include "ConnectionCheck.h"
#include "LinkError.h"
#include "LinkOwner.h"
#include "PromptService.h"
#include "SensorLink.h"
#include "SensorReader.h"
#include "SensorState.h"
#include "SerialPort.h"
#include "Session.h"
#include "SessionModel.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QList>

#include <memory>

namespace {

/// One put on the port: what went out, when, and whether the watchdog
/// timer was running at that moment.
struct Put {
    QByteArray bytes;
    qint64 ms = 0;
    bool checkTimerActive = false;
};

/// A port that records every put with its time; nothing ever answers.
class RecordingPort : public SerialPort
{
public:
    // The clock is held by reference, so put times and the times a test takes with now() lie on
    // one scale and can be subtracted.
    explicit RecordingPort(const QElapsedTimer &clock) : m_clock(clock) {}

    void setCheckTimer(const QTimer *timer) { m_checkTimer = timer; }

    void setPortNumber(int n) override { m_portNumber = n; }
    int portNumber() const override { return m_portNumber; }
    void open() override { m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }

    // A single character goes through putString as well, so it is recorded as a put of its own and
    // fails on a closed port in the same way.
    void putChar(char c) override { putString(QByteArrayView(&c, 1)); }
    void putString(QByteArrayView text) override
    {
        // The throw comes before the append, so the list holds only what an open port took. The
        // closed-port test relies on this when it expects no puts at all.
        if (!m_open)
            throw LinkError(QStringLiteral("Port not open"));
        // Time and timer state are sampled at the moment of the put, because the watchdog may be
        // stopped or started again before the test looks. Without a timer set, the flag is false.
        m_puts.append({text.toByteArray(), m_clock.elapsed(), m_checkTimer && m_checkTimer->isActive()});
    }
    // The buffer is reported with the same free space however much has been put, so nothing here
    // ever looks full to a sender.
    quint16 outBuffFree() const override { return BufferSize; }
    void flushInBuffer() override {}
    void flushOutBuffer() override {}
    bool isPortAvailable(int n) const override { return n == m_portNumber; }

    const QList<Put> &puts() const { return m_puts; }
    // Joins the puts in order, so a test can compare the bytes on the wire without caring how they
    // were split into puts.
    QByteArray sent() const
    {
        QByteArray all;
        for (const Put &p : m_puts)
            all += p.bytes;
        return all;
    }
    /// The put that carried this text, or nullptr.
    const Put *find(const QByteArray &bytes) const
    {
        // The whole put has to match, not its beginning: looking for "C" does not stop at
        // "CalA0100". The first match wins, and the pointer is good only until the next put is
        // appended.
        for (const Put &p : m_puts) {
            if (p.bytes == bytes)
                return &p;
        }
        return nullptr;
    }

private:
    const QElapsedTimer &m_clock;
    const QTimer *m_checkTimer = nullptr;
    int m_portNumber = 1;
    // The port starts open, so a test can write straight away; the closed-port test closes it
    // explicitly.
    bool m_open = true;
    QList<Put> m_puts;
};

/// Records the re-reads the writes ask for: true for configuration only.
class RecordingReader : public SensorReader
{
public:
    QCoro::Task<bool> reread(bool skipIdentify, StopToken) override
    {
        // The request is noted before the possible throw, so a test can see that a re-read was
        // asked for even when it failed.
        rereads.append(skipIdentify);
        if (rereadThrows)
            throw LinkError(QStringLiteral("Port not open"));
        // The co_return makes this a coroutine, so the LinkError above is kept in the task and
        // comes out where the task is awaited.
        co_return true;
    }

    bool rereadThrows = false;
    QList<bool> rereads;
};

// A plain object and not a googletest fixture: each test makes its own on the stack, so TEST and
// TEST_P bodies can share it without a common base class.
class ConfigWriterFixture
{
public:
    ConfigWriterFixture()
    {
        // The clock has to run before the first put, since the elapsed time of a timer that was
        // never started means nothing.
        m_clock.start();
        auto port = std::make_unique<RecordingPort>(m_clock);
        port->setCheckTimer(&check.timer());
        // The raw pointer is taken before the port is moved into the link. The link owns the port
        // from then on, and the pointer serves only to look at what was recorded.
        m_port = port.get();
        link.setPort(std::move(port));
        // The recording port never answers: the configuration request that
        // follows every write waits out this instead of the sensor's time.
        link.setReplyTimeout(std::chrono::milliseconds(30));
        // Every prompt is answered with Ok at once, so a write that shows a message does not wait
        // for a user. What was shown can still be read from the history.
        prompts.setResponder([](const PromptService::Prompt &) { return PromptService::Answer::Ok; });
    }

    ConfigWriter writer()
    {
        // The page is set when the writer is made, so a test must set autoSetupActive before it
        // calls writer(). The returned temporary lives to the end of the full expression, which
        // covers the await around it.
        model.setActivePage(autoSetupActive ? Page::AutoSetup : Page::ManualSetup);
        return ConfigWriter(session, reader);
    }

    RecordingPort &port() { return *m_port; }
    qint64 now() const { return m_clock.elapsed(); }

    SensorLink link;
    SessionModel model;
    const SensorState &state = model.state();
    SilentPrompts prompts;
    NoBusyIndicator busy;
    ConnectionCheck check;
    LinkOwner owner;
    // The session is built from the objects declared above it. Members are initialised in
    // declaration order, so it must stay below them.
    Session session{link, prompts, busy, owner, model, check};
    RecordingReader reader;
    bool autoSetupActive = false;
    // A short name for the reader's own list, not a copy, so it shows re-reads made after the
    // fixture was built. It has to follow reader.
    QList<bool> &rereads = reader.rereads;

private:
    QElapsedTimer m_clock;
    RecordingPort *m_port = nullptr;
};

// One value and the command it must become: the prefix followed by four upper-case hexadecimal
// digits.
struct ParameterCase {
    const char *prefix;
    qint32 value;
    const char *command;
};

class WriteParameterTest : public ::testing::TestWithParam<ParameterCase> {};

// The bytes sent must be the command, a carriage return, then "C" and another carriage return. The
// configuration request comes from the write itself, which is why the reader must have been asked
// for nothing.
TEST_P(WriteParameterTest, SendsTheLow16BitsAsFourHexDigitsThenTheConfigurationRequest)
{
    const ParameterCase &c = GetParam();
    ConfigWriterFixture f;
    await(f.writer().writeParameter(QString::fromLatin1(c.prefix), c.value, {}));
    EXPECT_EQ(f.port().sent(), QByteArray(c.command) + "\rC\r");
    EXPECT_EQ(f.model.commandText(), QString::fromLatin1(c.command));
    EXPECT_TRUE(f.rereads.isEmpty());
}

// Negative values appear in two's complement: -10 is 65536 - 10 = 65526, or FFF6. Values over 16
// bits lose their upper part: 70000 - 65536 = 4464, or 1170. Small values are padded with zeros,
// so 90 becomes 005A.
INSTANTIATE_TEST_SUITE_P(Values, WriteParameterTest,
                         ::testing::Values(ParameterCase{"CalS", -10, "CalSFFF6"},
                                           ParameterCase{"CalS", 90, "CalS005A"},
                                           ParameterCase{"CalR", 16384, "CalR4000"},
                                           ParameterCase{"CalT", 70000, "CalT1170"},
                                           ParameterCase{"CalT", 1023, "CalT03FF"},
                                           ParameterCase{"CalT", 609, "CalT0261"},
                                           ParameterCase{"CalD", 1024, "CalD0400"},
                                           ParameterCase{"CalH", 0x3000, "CalH3000"},
                                           ParameterCase{"CalO", -1, "CalOFFFF"}),
                         [](const auto &info) { return rowName(info.param.command); });

TEST(WriteParameter, WaitsAtLeast100msBeforeAndBetweenAndAfter)
{
    ConfigWriterFixture f;
    // Taken before the write begins, so the first difference below measures the wait ahead of the
    // command.
    const qint64 start = f.now();
    await(f.writer().writeParameter(QStringLiteral("CalA"), 256, {}));
    const qint64 end = f.now();

    const Put *command = f.port().find("CalA0100");
    const Put *request = f.port().find("C");
    // Both pointers are used below, so a missing put has to end the test here.
    ASSERT_NE(command, nullptr);
    ASSERT_NE(request, nullptr);
    EXPECT_GE(command->ms - start, 100);
    EXPECT_GE(request->ms - command->ms, 100);
    // The reply time-out is only 30 ms, so waiting for the unanswered request cannot account for
    // these 100 ms. A wait after the request is needed as well.
    EXPECT_GE(end - request->ms, 100);
}

// WriteParameter takes no prefix. It appends the digits to the command text already in the model,
// so the caller must set that text first. Here "CalL" and -2 give "CalLFFFE", and the model keeps
// the completed command.
TEST(WriteParameter, ExtendsTheCommandTextTheCallerComposed)
{
    ConfigWriterFixture f;
    f.model.setCommandText(QStringLiteral("CalL"));
    await(f.writer().WriteParameter(-2, {}));
    EXPECT_EQ(f.port().sent(), QByteArray("CalLFFFE\rC\r"));
    EXPECT_EQ(f.model.commandText(), QStringLiteral("CalLFFFE"));
}

// The page decides what happens to the watchdog after a parameter write: it runs again on other
// pages and stays stopped on the auto setup page.
struct CheckTimerCase {
    bool autoSetupActive;
    bool activeAfterParameter;
};

class WriteCheckTimerTest : public ::testing::TestWithParam<CheckTimerCase> {};

TEST_P(WriteCheckTimerTest, ParameterWriteStopsTheWatchdogAndSparesTheAutoSetupPoll)
{
    ConfigWriterFixture f;
    f.autoSetupActive = GetParam().autoSetupActive;
    // The watchdog is started first, so a false flag on a put can only mean that the write stopped
    // it.
    f.check.start();
    await(f.writer().writeParameter(QStringLiteral("CalR"), 200, {}));
    // Four puts are the command, its carriage return, the "C" and its carriage return. The exact
    // count also keeps the loop below from passing on an empty list.
    ASSERT_EQ(f.port().puts().size(), 4);
    for (const Put &p : f.port().puts())
        EXPECT_FALSE(p.checkTimerActive) << p.bytes.constData();
    EXPECT_EQ(f.check.isActive(), GetParam().activeAfterParameter);
}

// Unlike a parameter write, a mode byte write ends with the watchdog running on either page. It is
// still stopped while the four puts go out, so the check cannot fall between command and request.
TEST_P(WriteCheckTimerTest, ModeByteWriteAlwaysRestartsTheWatchdog)
{
    ConfigWriterFixture f;
    f.autoSetupActive = GetParam().autoSetupActive;
    f.check.start();
    await(f.writer().WriteModeByte({}));
    ASSERT_EQ(f.port().puts().size(), 4);
    for (const Put &p : f.port().puts())
        EXPECT_FALSE(p.checkTimerActive) << p.bytes.constData();
    EXPECT_TRUE(f.check.isActive());
}

// Both test bodies of the suite run with both pages, and the names in the output come from the
// page flag.
INSTANTIATE_TEST_SUITE_P(Pages, WriteCheckTimerTest,
                         ::testing::Values(CheckTimerCase{false, true}, CheckTimerCase{true, false}),
                         [](const auto &info) {
                             return std::string(info.param.autoSetupActive ? "AutoSetup" : "OtherPage");
                         });

// The command carries two bytes as hexadecimal pairs, the mode byte first and the filter second:
// 0x53 with filter 2 gives "Cal#5302".
struct ModeByteCase {
    quint8 modeByte;
    quint16 dataFilter;
    const char *command;
};

class WriteModeByteTest : public ::testing::TestWithParam<ModeByteCase> {};

TEST_P(WriteModeByteTest, ComposesTheModeBitsAndFilterAndLeavesCommandTextAlone)
{
    ConfigWriterFixture f;
    // The configuration is copied, changed in the two fields under test and set back as a whole,
    // so the writer has to take both from the model.
    SensorConfig config = f.state.Config;
    config.Mode.setByte(GetParam().modeByte);
    config.DataFilter = GetParam().dataFilter;
    f.model.setConfig(config);
    // A recognisable text is put in first. If the mode byte write composed its command in the
    // model, as a parameter write does, the "0" would be gone afterwards.
    f.model.setCommandText(QStringLiteral("0"));
    await(f.writer().WriteModeByte({}));
    EXPECT_EQ(f.port().sent(), QByteArray(GetParam().command) + "\rC\r");
    EXPECT_EQ(f.model.commandText(), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Bits, WriteModeByteTest,
                         ::testing::Values(
                             // PWM, 1 kHz, Vee output and default closed, filter 2.
                             ModeByteCase{0x53, 2, "Cal#5302"}, ModeByteCase{0x00, 0, "Cal#0000"},
                             ModeByteCase{0x03, 1, "Cal#0301"}, ModeByteCase{0xFF, 3, "Cal#FF03"}),
                         [](const auto &info) { return rowName(info.param.command); });

TEST(WriteModeByte, RequestsTheConfigurationAtLeast100msAfterTheCommand)
{
    ConfigWriterFixture f;
    await(f.writer().WriteModeByte({}));
    const qint64 end = f.now();
    // Indexes 0 and 2 are the command and the request, with a carriage return after each, so the
    // positions below hold only if there are exactly four puts.
    ASSERT_EQ(f.port().puts().size(), 4);
    const Put &command = f.port().puts().at(0);
    const Put &request = f.port().puts().at(2);
    EXPECT_EQ(request.bytes, QByteArray("C"));
    EXPECT_GE(request.ms - command.ms, 100);
    EXPECT_GE(end - request.ms, 100);
}

// Fields "0A02", "00C8", "0010", "0000", "03E8", "0032", "0100", "0050",
// "0200", "0180" at their fixed places in a configuration reply.
const QString ExampleConfigText =
    QStringLiteral("2000,0A02,00C8,0010,0000,03E8,0032,0100,0050,0200,0180");

// The text has eleven fields, and the first, "2000", is not written. The other ten become ten
// commands in the order of the text. No "C" request goes out in between; one re-read at the end
// takes its place.
TEST(WriteConfigText, SendsTheTenFieldsAsTheyStand100msApartThenRereadsTheConfigurationOnly)
{
    ConfigWriterFixture f;
    f.model.setInstallation(100, f.state.CalFac); // must not touch the copied fields
    f.check.start();
    const qint64 start = f.now();
    EXPECT_TRUE(await(f.writer().WriteConfigText(ExampleConfigText, {})));

    // The field 0A02 goes out unchanged behind "Cal#", so mode byte and filter are not taken apart
    // and put together again on this path.
    const QList<QByteArray> expected{"Cal#0A02", "CalR00C8", "CalS0010", "CalO0000", "CalT03E8",
                                     "CalB0032", "CalA0100", "CalD0050", "CalH0200", "CalL0180"};
    QByteArray wire;
    for (const QByteArray &command : expected)
        wire += command + '\r';
    EXPECT_EQ(f.port().sent(), wire);

    const QList<Put> &puts = f.port().puts();
    // Ten commands with a carriage return after each make twenty puts.
    ASSERT_EQ(puts.size(), 20);
    EXPECT_TRUE(puts.first().checkTimerActive) << "the watchdog timer is not touched";
    // Even indexes are the commands, so a step of two compares each command with the one before
    // it.
    for (int i = 2; i < puts.size(); i += 2)
        EXPECT_GE(puts.at(i).ms - puts.at(i - 2).ms, 100) << puts.at(i).bytes.constData();
    // The nine gaps between ten commands account for only 900 ms. A total of 1000 ms therefore
    // needs a tenth wait outside those gaps.
    EXPECT_GE(f.now() - start, 1000);

    // Each command replaces the one before it in the model, so the last field's command remains.
    EXPECT_EQ(f.model.commandText(), QStringLiteral("CalL0180"));
    // One entry shows a single re-read for the whole text, not one per field, and true means that
    // identification is skipped.
    EXPECT_EQ(f.rereads, QList<bool>{true});
    EXPECT_TRUE(f.prompts.history().isEmpty());
}

struct UnwritableCase {
    const char *label;
    QString text;
};

class UnwritableConfigTextTest : public ::testing::TestWithParam<UnwritableCase> {};

// The text is judged as a whole before anything is sent. A fault in the third or the last field
// must not leave the sensor with the fields before it already written.
TEST_P(UnwritableConfigTextTest, SendsNothingRereadsNothingAndSaysSo)
{
    ConfigWriterFixture f;
    EXPECT_FALSE(await(f.writer().WriteConfigText(GetParam().text, {})));
    EXPECT_TRUE(f.port().puts().isEmpty());
    EXPECT_TRUE(f.rereads.isEmpty());
    // The exact count proves that one message is shown per refused text, and it makes first()
    // below valid.
    ASSERT_EQ(f.prompts.history().size(), 1);
    EXPECT_EQ(f.prompts.history().first().title, QStringLiteral("Error"));
    EXPECT_EQ(f.prompts.history().first().text, ConfigWriter::unwritableTextMessage());
}

// The full text is 54 characters: eleven fields of four and ten commas. Cutting it to 53 leaves
// "018" as the last field. The other two long texts have the right length and commas, so only the
// check of the digits can refuse them.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnwritableConfigTextTest,
    ::testing::Values(
        UnwritableCase{"Empty", QString()}, UnwritableCase{"ThreeFields", QStringLiteral("2000,0A02,00C8")},
        UnwritableCase{"OneCharacterShort", ExampleConfigText.left(53)},
        UnwritableCase{"NotHexadecimal", QStringLiteral("2000,0A02,00G8,0010,0000,03E8,0032,0100,0050,0200,0180")},
        UnwritableCase{"BlankInAField", QStringLiteral("2000,0A02,00C8,0010,0000,03E8,0032,0100,0050,0200,01 0")}),
    [](const auto &info) { return std::string(info.param.label); });

// The reader notes the request and then throws. The list therefore shows that the write got as far
// as the re-read, and the error must reach the caller instead of becoming a false result.
TEST(WriteConfigText, AFailedRereadEndsTheWriteWithItsError)
{
    ConfigWriterFixture f;
    f.reader.rereadThrows = true;
    EXPECT_THROW(await(f.writer().WriteConfigText(ExampleConfigText, {})), LinkError);
    EXPECT_EQ(f.rereads, QList<bool>{true});
}

TEST(ConfigWriterPortFailure, AClosedPortEndsTheWriteWithItsError)
{
    ConfigWriterFixture f;
    // The link's port is the same object as f.port(), so closing it here makes the next put throw.
    f.link.port().close();
    EXPECT_THROW(await(f.writer().writeParameter(QStringLiteral("CalR"), 1, {})), LinkError);
    EXPECT_THROW(await(f.writer().WriteModeByte({})), LinkError);
    EXPECT_THROW(await(f.writer().WriteConfigText(ExampleConfigText, {})), LinkError);
    EXPECT_TRUE(f.port().puts().isEmpty());
    // WriteConfigText fails at its first put, before the point where it would ask for a re-read.
    EXPECT_TRUE(f.rereads.isEmpty());
}

// Each parameter is a complete write with its own "C" request, so the request for the first goes
// out before the command for the second. -255 is 65536 - 255 = 65281, or FF01.
TEST(WriteParameters, WritesEachInOrder)
{
    ConfigWriterFixture f;
    await(f.writer().writeParameters({{QStringLiteral("CalR"), 4096}, {QStringLiteral("CalO"), -255}}, {}));
    EXPECT_EQ(f.port().sent(), QByteArray("CalR1000\rC\rCalOFF01\rC\r"));
}

// The plan's five writes each carry their "C" request, and a single re-read follows them all. The
// recorded false means that it includes identification, unlike the re-read after WriteConfigText.
TEST(RewriteRotaryOutput, WritesThePlanThenRereadsWithIdentity)
{
    ConfigWriterFixture f;
    await(f.writer().RewriteRotaryOutput({{QStringLiteral("CalR"), 8192},
                                          {QStringLiteral("CalS"), 16384},
                                          {QStringLiteral("CalT"), 1024},
                                          {QStringLiteral("CalB"), 0},
                                          {QStringLiteral("CalO"), 0}},
                                         {}));
    EXPECT_EQ(f.port().sent(), QByteArray("CalR2000\rC\rCalS4000\rC\rCalT0400\rC\rCalB0000\rC\rCalO0000\rC\r"));
    EXPECT_EQ(f.rereads, QList<bool>{false});
}

// With nothing written there is nothing to read back, so an empty plan must skip the final re-read
// too.
TEST(RewriteRotaryOutput, AnEmptyPlanSendsNothingAndDoesNotReread)
{
    ConfigWriterFixture f;
    await(f.writer().RewriteRotaryOutput({}, {}));
    EXPECT_TRUE(f.port().puts().isEmpty());
    EXPECT_TRUE(f.rereads.isEmpty());
}

} // namespace
