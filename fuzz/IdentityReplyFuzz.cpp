// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds any bytes as an identity reply, over a first and a later
// identification, and applies the result as the reply handler does.
#include "FuzzCheck.h"
#include "IdentityReply.h"
#include "SensorModel.h"
#include "SensorState.h"

namespace {

void check(const QString &text, const SensorIdentity &previous)
{
    const IdentityReply reply = parseIdentityReply(text, previous);
    FUZZ_CHECK(reply.caption.startsWith(QStringLiteral("VerroLink")));
    FUZZ_CHECK(reply.errorReply == (text == QStringLiteral("\rWhat?\r")));
    if (reply.errorReply) {
        FUZZ_CHECK(reply.identity == previous);
        FUZZ_CHECK(!reply.statusText && !reply.typeFlags && !reply.model);
        return;
    }
    FUZZ_CHECK(reply.statusText && reply.statusText->startsWith(QStringLiteral("Firmware: ")));
    FUZZ_CHECK(reply.typeFlags.has_value());
    FUZZ_CHECK(reply.identity.Firmware.size() <= 4 && reply.identity.Version.size() <= 4);
    FUZZ_CHECK(reply.identity.Coils.size() <= 2 && reply.identity.TypeCode.size() <= 3);

    SensorState state;
    applyIdentityReply(reply, state);
    FUZZ_CHECK(state.CurrentSensor != nullptr);
    FUZZ_CHECK(state.Identity == reply.identity);
    // The model in use answers its constants.
    (void)state.sensor().VoltsPerCount();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const SensorIdentity earlier{QStringLiteral("2410"), QStringLiteral("0204"), QStringLiteral("02"),
                                 QStringLiteral("AAE"), QStringLiteral("123456"), QStringLiteral("Rotary sensor")};
    for (const QString &text : {latin1Text(data, size), utf8Text(data, size)}) {
        check(text, SensorIdentity{});
        check(text, earlier);
    }
    return 0;
}
