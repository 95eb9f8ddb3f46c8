// SPDX-License-Identifier: GPL-3.0-or-later
// What a peer sent about itself, as the window shows it and a record keeps it.
#include "ActionRecord.h"
#include "IdentityReply.h"
#include "SafeText.h"
#include "SessionModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Feeds SessionModel text full of terminal control sequences and checks what comes out in the
// caption, the recorded sensor and the reported action. Text received from a sensor must come out
// with its control characters spelled out and its length capped, while commands the program sent
// pass unchanged. The first 14 characters hold three control characters, and the 1100 after them
// push the text past SafeText::RecordFieldLength, without which the size checks would not show a
// cut.
const QString Hostile = QStringLiteral("\x1b]0;owned\x07\x1b[2J") + QString(1100, u'#');

TEST(SessionModelText, TheCaptionShowsControlCharactersEscapedAndBounded)
{
    SessionModel model;
    QSignalSpy shown(&model, &SessionModel::captionChanged);
    model.setCaption(QStringLiteral("VerroLink - ") + Hostile);
    ASSERT_EQ(shown.size(), 1);
    const QString caption = shown.first().first().toString();
    EXPECT_EQ(caption, model.caption());
    EXPECT_TRUE(caption.startsWith(QStringLiteral("VerroLink - \\x1b]0;owned\\x07\\x1b[2J#"))) << caption.toStdString();
    // The cap applies to the escaped text with its prefix, so an escape character uses up four
    // places of it, not one.
    EXPECT_EQ(caption.size(), SafeText::RecordFieldLength);
}

TEST(SessionModelText, ARecordKeepsTheSensorsFieldsEscapedAndBounded)
{
    SessionModel model;
    IdentityReply reply;
    reply.identity.SensorId = Hostile;
    reply.identity.TypeCode = QStringLiteral("AA\x1b");
    reply.identity.Firmware = QStringLiteral("2410");
    model.applyIdentity(reply);
    const RecordedSensor sensor = model.recordedSensor();
    EXPECT_EQ(sensor.SensorId.size(), SafeText::RecordFieldLength);
    EXPECT_TRUE(sensor.SensorId.startsWith(QStringLiteral("\\x1b]0;owned"))) << sensor.SensorId.toStdString();
    EXPECT_EQ(sensor.TypeCode, QStringLiteral("AA\\x1b"));
    EXPECT_EQ(sensor.Firmware, QStringLiteral("2410"));

    QSignalSpy reported(&model, &SessionModel::actionReported);
    ActionRecord record = ActionRecord::now(ActionRecord::Kind::Identification, sensor, ActionRecord::Outcome::Pass, {});
    record.details.insert(QLatin1String(ActionRecord::ConfigTextKey), Hostile);
    // The line feed is a control character too, so its survival shows that command text is not
    // escaped.
    record.details.insert(QLatin1String(ActionRecord::CommandsKey), QStringLiteral("CalR04B0\nC"));
    model.reportAction(record);
    ASSERT_EQ(reported.size(), 1);
    const auto kept = reported.first().first().value<ActionRecord>();
    EXPECT_EQ(kept.details.value(QLatin1String(ActionRecord::ConfigTextKey)), SafeText::bounded(Hostile));
    EXPECT_EQ(kept.details.value(QLatin1String(ActionRecord::CommandsKey)), QStringLiteral("CalR04B0\nC"))
        << "what this program sent stays as it was";
}

} // namespace
