// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdentityReply.h"
#include "SensorState.h"
#include "Verro2Coil.h"
#include "Verro4Coil.h"

#include <gtest/gtest.h>

namespace {

// Checks how a sensor's identity reply is parsed and then applied to the sensor state.
// parseIdentityReply takes the reply and the previous identity and returns fields, model, caption,
// status and control effects; applyIdentityReply puts such a result into a SensorState. Two tables
// cover the parsing alone, and the sequence tests feed several replies through one state to show
// what is replaced and what survives. The previous identity matters because a short reply leaves
// some fields unsaid.
struct ParseCase {
    const char *label;
    QString text;
    SensorIdentity previous;
    SensorIdentity expected;
    std::optional<SensorModel> model;
    QString caption;
    QString status;
};

// Takes the fields in the order of SensorIdentity's members, which is also their order in a long
// reply, with the type name derived from the type code last.
SensorIdentity identity(const char *firmware, const char *version, const char *coils, const char *typeCode,
                        const char *sensorId, const char *typeName)
{
    return {QString::fromLatin1(firmware), QString::fromLatin1(version), QString::fromLatin1(coils),
            QString::fromLatin1(typeCode), QString::fromLatin1(sensorId), QString::fromLatin1(typeName)};
}

// Carries the replies that are not the error reply. That one has neither a status text nor a model
// and is tested separately below.
class IdentityParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(IdentityParse, ReadsFieldsModelCaptionAndStatus)
{
    const ParseCase &c = GetParam();
    const IdentityReply reply = parseIdentityReply(c.text, c.previous);
    EXPECT_FALSE(reply.errorReply);
    EXPECT_EQ(reply.identity, c.expected);
    EXPECT_EQ(reply.model, c.model);
    EXPECT_EQ(reply.caption, c.caption);
    // Comparing with a filled optional makes a missing status text fail as well, without a
    // dereference.
    EXPECT_EQ(reply.statusText, std::optional<QString>(c.status));
}

// An identity with nothing in it, as before the first identification.
const SensorIdentity none;
// Its values differ from those of the replies it is paired with, so a field that was wrongly kept
// or wrongly replaced shows up.
const SensorIdentity earlierProximity = identity("2400", "0100", "02", "AAF", "OLD", "Proximity Sensor");

// Long replies are cut by position: four characters of firmware, four of version, two of coil
// count, three of type code, then the ID, with one separator character between groups that may be
// a comma or a space. So "What?" gives the firmware "What", and its question mark falls on a
// separator. Two coils give NVerro2Coil with firmware 2410 and Verro2Coil otherwise, while four
// and eight ignore the firmware. The short format replaces only version and ID, and its caption is
// fixed, even after a proximity sensor.
INSTANTIATE_TEST_SUITE_P(
    Replies, IdentityParse,
    ::testing::Values(
        ParseCase{"LongFormatExample", QStringLiteral("\r\n2410,0204,02AAB,123456\r"), none,
                  identity("2410", "0204", "02", "AAB", "123456", "25mm Verro sensor"), SensorModel::NVerro2Coil,
                  QStringLiteral("VerroLink - 02-Coil 25mm Verro sensor - 02AAB"),
                  QStringLiteral("Firmware: 2410  Version: 0204  ID: 123456")},
        ParseCase{"TwoCoilsOtherFirmware", QStringLiteral("2400 0204 02AAA 77"), none,
                  identity("2400", "0204", "02", "AAA", "77", "60mm Verro sensor"), SensorModel::Verro2Coil,
                  QStringLiteral("VerroLink - 02-Coil 60mm Verro sensor - 02AAA"),
                  QStringLiteral("Firmware: 2400  Version: 0204  ID: 77")},
        ParseCase{"Firmware2410WithFourCoils", QStringLiteral("2410,0300,04AAC,9"), none,
                  identity("2410", "0300", "04", "AAC", "9", "50mm Verro sensor"), SensorModel::Verro4Coil,
                  QStringLiteral("VerroLink - 04-Coil 50mm Verro sensor - 04AAC"),
                  QStringLiteral("Firmware: 2410  Version: 0300  ID: 9")},
        ParseCase{"Firmware2410WithEightCoils", QStringLiteral("2410,0300,08AAD,9"), none,
                  identity("2410", "0300", "08", "AAD", "9", "Rotary sensor"), SensorModel::Verro8Coil,
                  QStringLiteral("VerroLink - 08-Coil Rotary sensor - 08AAD"),
                  QStringLiteral("Firmware: 2410  Version: 0300  ID: 9")},
        ParseCase{"CoilsNotDecimalCountAsTwo", QStringLiteral("2410,0300,xyAAA,9"), none,
                  identity("2410", "0300", "xy", "AAA", "9", "60mm Verro sensor"), SensorModel::NVerro2Coil,
                  QStringLiteral("VerroLink - xy-Coil 60mm Verro sensor - xyAAA"),
                  QStringLiteral("Firmware: 2410  Version: 0300  ID: 9")},
        ParseCase{"OtherCoilCountKeepsTheModel", QStringLiteral("2400,0300,06AAA,9"), none,
                  identity("2400", "0300", "06", "AAA", "9", "60mm Verro sensor"), std::nullopt,
                  QStringLiteral("VerroLink - 06-Coil 60mm Verro sensor - 06AAA"),
                  QStringLiteral("Firmware: 2400  Version: 0300  ID: 9")},
        ParseCase{"UnknownTypeCode", QStringLiteral("2400,0300,02XYZ,9"), none,
                  identity("2400", "0300", "02", "XYZ", "9", ""), SensorModel::Verro2Coil,
                  QStringLiteral("VerroLink - 02-Coil  - 02XYZ"),
                  QStringLiteral("Firmware: 2400  Version: 0300  ID: 9")},
        ParseCase{"InnerSpacesOfTheIdStay", QStringLiteral("2410,0204,02AAB,AB CD  \r"), none,
                  identity("2410", "0204", "02", "AAB", "AB CD", "25mm Verro sensor"), SensorModel::NVerro2Coil,
                  QStringLiteral("VerroLink - 02-Coil 25mm Verro sensor - 02AAB"),
                  QStringLiteral("Firmware: 2410  Version: 0204  ID: AB CD")},
        // A short reply gives each field the characters that exist; the
        // empty coil count reads as two.
        ParseCase{"TruncatedLongFormat", QStringLiteral("2410,02"), earlierProximity,
                  identity("2410", "02", "", "", "", ""), SensorModel::NVerro2Coil,
                  QStringLiteral("VerroLink - -Coil  - "), QStringLiteral("Firmware: 2410  Version: 02  ID: ")},
        ParseCase{"BlankReply", QStringLiteral(" \r\n"), earlierProximity, identity("", "", "", "", "", ""),
                  SensorModel::Verro2Coil, QStringLiteral("VerroLink - -Coil  - "),
                  QStringLiteral("Firmware:   Version:   ID: ")},
        // Only the exact error reply is one; anything around it is a reply.
        ParseCase{"ErrorTextWithLineFeed", QStringLiteral("\rWhat?\r\n"), none,
                  identity("What", "", "", "", "", ""), SensorModel::Verro2Coil,
                  QStringLiteral("VerroLink - -Coil  - "), QStringLiteral("Firmware: What  Version:   ID: ")},
        ParseCase{"ShortFormatKeepsFirmwareAndType", QStringLiteral("1.23 ABC\r"), earlierProximity,
                  identity("2400", "1.23", "02", "AAF", "ABC", "Proximity Sensor"), SensorModel::Verro2Coil,
                  QStringLiteral("VerroLink - 25mm Verro sensor"),
                  QStringLiteral("Firmware: 2400  Version: 1.23  ID: ABC")},
        ParseCase{"ShortFormatFirstIdentification", QStringLiteral("1.23 ABC"), none,
                  identity("", "1.23", "", "", "ABC", ""), SensorModel::Verro2Coil,
                  QStringLiteral("VerroLink - 25mm Verro sensor"),
                  QStringLiteral("Firmware:   Version: 1.23  ID: ABC")},
        ParseCase{"ShortFormatWithoutId", QStringLiteral("1.2"), none, identity("", "1.2", "", "", "", ""),
                  SensorModel::Verro2Coil, QStringLiteral("VerroLink - 25mm Verro sensor"),
                  QStringLiteral("Firmware:   Version: 1.2  ID: ")}),
    [](const ::testing::TestParamInfo<ParseCase> &info) { return std::string(info.param.label); });

// Covers both halves: the parsed result must carry no model, type flags, status or control
// effects, and applying it must leave a filled state untouched.
TEST(IdentityParse, ErrorReplyChangesNothingButTheCaption)
{
    const IdentityReply reply = parseIdentityReply(QStringLiteral("\rWhat?\r"), earlierProximity);
    EXPECT_TRUE(reply.errorReply);
    EXPECT_EQ(reply.identity, earlierProximity);
    EXPECT_EQ(reply.caption, QStringLiteral("VerroLink"));
    EXPECT_FALSE(reply.statusText.has_value());
    EXPECT_FALSE(reply.model.has_value());
    EXPECT_FALSE(reply.typeFlags.has_value());
    EXPECT_EQ(reply.controls, ControlEffects{});

    SensorState state;
    state.Identity = earlierProximity;
    state.Type.IsProximity = true;
    // A four-coil model differs from the two-coil fallback, so a replacement would not go
    // unnoticed.
    state.CurrentSensor = makeSensor(SensorModel::Verro4Coil);
    // Kept only to compare addresses: the state must still hold the same object, not an equal new
    // one.
    const Sensor *before = state.CurrentSensor.get();
    applyIdentityReply(reply, state);
    EXPECT_EQ(state.Identity, earlierProximity);
    EXPECT_TRUE(state.Type.IsProximity);
    EXPECT_EQ(state.CurrentSensor.get(), before);
}

// One reply with the control effects expected from it. The previous identity is part of the case
// because a short reply takes its type code from there.
struct ControlCase {
    const char *label;
    QString text;
    SensorIdentity previous;
    ControlEffects expected;
};

// The arguments follow the member order of ControlEffects. An optional without a value leaves its
// control as it is, while true and false set it; the last one is a plain bool and can only ask for
// disabling.
ControlEffects effects(std::optional<bool> health, std::optional<bool> panel19, std::optional<bool> panel20,
                       std::optional<bool> outputAsCount, std::optional<bool> pwm250, std::optional<bool> pwm1k,
                       bool veeDisabled)
{
    return {health, panel19, panel20, outputAsCount, pwm250, pwm1k, veeDisabled};
}

class IdentityControls : public ::testing::TestWithParam<ControlCase>
{
};

// Two sources write to the same effects: first the reply's format and coil count, then the table
// of type codes. Where both set a control the type code wins, so swapping the two steps would
// break the rotary rows.
TEST_P(IdentityControls, FormatEffectsComeFirstThenTheTypeTable)
{
    const ControlCase &c = GetParam();
    EXPECT_EQ(parseIdentityReply(c.text, c.previous).controls, c.expected);
}

// Stands for a control the reply does not touch, which differs from false.
constexpr std::optional<bool> keep = std::nullopt;
// Its type code AAD is rotary. A short reply keeps that code, so the rotary effects apply although
// the reply names no type.
const SensorIdentity earlierRotary = identity("2400", "0100", "02", "AAD", "OLD", "Rotary sensor");

// With 02AAD the two coils alone would set both PWM controls to true, as in the first row, but the
// rotary type turns both to false; AAG leaves the second one true. A coil count of 06 sets
// neither, hence the two kept values.
INSTANTIATE_TEST_SUITE_P(
    Replies, IdentityControls,
    ::testing::Values(
        ControlCase{"TwoCoilsLinear", QStringLiteral("2400,0300,02AAA,9"), none,
                    effects(false, keep, true, false, true, true, false)},
        ControlCase{"EightCoilsDisablePwm", QStringLiteral("2400,0300,08AAA,9"), none,
                    effects(false, keep, true, false, false, false, false)},
        ControlCase{"OtherCountLeavesPwm", QStringLiteral("2400,0300,06AAB,9"), none,
                    effects(true, true, true, false, keep, keep, false)},
        ControlCase{"RotaryOverridesPwm", QStringLiteral("2400,0300,02AAD,9"), none,
                    effects(false, keep, true, true, false, false, true)},
        ControlCase{"RotaryWithFastPwm", QStringLiteral("2400,0300,04AAG,9"), none,
                    effects(false, keep, true, true, false, true, true)},
        ControlCase{"ShortFormatAlone", QStringLiteral("1.23 ABC"), none,
                    effects(true, true, true, false, keep, keep, false)},
        // The type table runs after the short format's own effects and
        // hides the Health Check tab again for a rotary type.
        ControlCase{"ShortFormatAfterRotary", QStringLiteral("1.23 ABC"), earlierRotary,
                    effects(false, true, true, true, false, false, true)}),
    [](const ::testing::TestParamInfo<ControlCase> &info) { return std::string(info.param.label); });

// Runs one reply through parsing and applying, as an identification does. The identity already in
// the state is used for parsing before it is overwritten. Without a state argument the reply is a
// first identification.
SensorState identified(const char *reply, SensorState state = {})
{
    applyIdentityReply(parseIdentityReply(QString::fromLatin1(reply), state.Identity), state);
    return state;
}

// The type flags must be replaced as a whole by each reply. If they were only ever added to, the
// linear sensor would still count as proximity.
TEST(IdentitySequence, ProximityThenLinearClearsIsProximity)
{
    SensorState state = identified("2400,0300,02AAF,9");
    EXPECT_TRUE(state.Type.IsProximity);
    // The state is moved in and returned, so the second reply meets what the first one left
    // behind.
    state = identified("2400,0300,02AAB,9", std::move(state));
    EXPECT_FALSE(state.Type.IsProximity);
    EXPECT_EQ(state.Type.NominalSystemOffset, 128);
}

// Going back to a linear type clears both rotary flags in the state, but the reply has no means of
// undoing the disabled vee control. False in Vee1Disabled means no effect, not enable.
TEST(IdentitySequence, RotaryThenLinearClearsRotaryFlagsButNeverEnablesVee)
{
    SensorState state = identified("2400,0300,02AAE,9");
    EXPECT_TRUE(state.Type.IsRotary);
    EXPECT_TRUE(state.Type.RotaryReversed);

    // Parsed here rather than through identified, because the control effects are in the reply and
    // not in the state.
    const IdentityReply linear = parseIdentityReply(QStringLiteral("2400,0300,02AAA,9"), state.Identity);
    applyIdentityReply(linear, state);
    EXPECT_FALSE(state.Type.IsRotary);
    EXPECT_FALSE(state.Type.RotaryReversed);
    // No effect can enable Vee1: it stays as the rotary type left it.
    EXPECT_FALSE(linear.controls.Vee1Disabled);
}

// Six coils select no model, so the parsed reply leaves it open. On a fresh state the applying
// step then has to install a two-coil sensor.
TEST(IdentitySequence, UnknownCoilCountAtFirstIdentificationInstallsTheFallback)
{
    const SensorState state = identified("2400,0300,06AAA,9");
    EXPECT_NE(dynamic_cast<const Verro2Coil *>(state.CurrentSensor.get()), nullptr);
}

// The same reply as in the test above must not fall back once a model is in use.
TEST(IdentitySequence, UnknownCoilCountLaterKeepsTheModelInUse)
{
    SensorState state = identified("2400,0300,04AAA,9");
    const Sensor *before = state.CurrentSensor.get();
    // Makes sure the sensor in use is not of the fallback's kind, and ends the test if the first
    // reply did not install it.
    ASSERT_NE(dynamic_cast<const Verro4Coil *>(before), nullptr);
    state = identified("2400,0300,06AAA,9", std::move(state));
    // The address is unchanged although the state was moved in and out, so the sensor was neither
    // replaced nor created anew.
    EXPECT_EQ(state.CurrentSensor.get(), before);
}

} // namespace
