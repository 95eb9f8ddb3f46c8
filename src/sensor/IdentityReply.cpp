// SPDX-License-Identifier: GPL-3.0-or-later
#include "IdentityReply.h"

#include "ReplyText.h"
#include "SensorState.h"
#include "SensorTypeName.h"

using namespace ReplyText;

namespace {

const QString applicationCaption = QStringLiteral("VerroLink");

// "1.23 ABC" gives Version "1.23" and SensorId "ABC". Firmware and Coils are not written here, so
// they keep what the previous identity held.
void readShortFormat(const QString &trimmed, IdentityReply &reply)
{
    SensorIdentity &id = reply.identity;
    id.Version = positions(trimmed, 1, 4);
    id.SensorId = positionsFrom(trimmed, 6);
    reply.model = SensorModel::Verro2Coil;

    ControlEffects own;
    own.healthTabShown = true;
    own.Panel19Enabled = true;
    own.Panel20Enabled = true;
    own.Outputascount1Enabled = false;
    reply.caption = applicationCaption + QStringLiteral(" - 25mm Verro sensor");

    // The short format carries no type code: the last one known decides.
    const SensorTypeInfo type = SensorTypeName(id.TypeCode);
    id.TypeName = type.TypeName;
    reply.typeFlags = type.flags;
    // The type's effects come second and so override the ones set above wherever both give a
    // value.
    reply.controls = own.then(type.controls);
}

// "2410 1.05 02ABC 77" splits into Firmware "2410", Version "1.05", Coils "02", TypeCode "ABC" and
// SensorId "77". The characters at positions 5, 10 and 16 are not examined.
void readLongFormat(const QString &trimmed, IdentityReply &reply)
{
    SensorIdentity &id = reply.identity;
    id.Firmware = positions(trimmed, 1, 4);
    id.Version = positions(trimmed, 6, 9);
    id.Coils = positions(trimmed, 11, 12);
    id.TypeCode = positions(trimmed, 13, 15);
    id.SensorId = positionsFrom(trimmed, 17);

    // Coils that are not a decimal number count as 2 for choosing the model, but the caption still
    // shows the text as received.
    const qint32 coils = parseDecimal(id.Coils).value_or(2);
    ControlEffects own;
    // With another count, such as 6, the model stays empty and the PWM items are left to the
    // type's effects.
    if (coils == 2 || coils == 4 || coils == 8) {
        if (coils == 2)
            reply.model = id.Firmware == u"2410" ? SensorModel::NVerro2Coil : SensorModel::Verro2Coil;
        else
            reply.model = coils == 4 ? SensorModel::Verro4Coil : SensorModel::Verro8Coil;
        own.PWM250Hz1Enabled = coils != 8;
        own.PWM1kHz1Enabled = coils != 8;
    }

    const SensorTypeInfo type = SensorTypeName(id.TypeCode);
    id.TypeName = type.TypeName;
    reply.typeFlags = type.flags;
    reply.controls = own.then(type.controls);
    reply.caption = applicationCaption + QStringLiteral(" - ") + id.Coils + QStringLiteral("-Coil ") + id.TypeName
                    + QStringLiteral(" - ") + id.Coils + id.TypeCode;
}

} // namespace

IdentityReply parseIdentityReply(const QString &text, const SensorIdentity &previous)
{
    IdentityReply reply;
    reply.identity = previous;
    reply.caption = applicationCaption;

    // Compared before trimming, carriage returns included; without this exit the text would be
    // read as a long-format identity and overwrite the known one. The type flags, model and status
    // text stay empty.
    if (text == u"\rWhat?\r") {
        reply.errorReply = true;
        return reply;
    }

    const QString trimmed = trimControls(text);
    if (trimmed.size() >= 2 && trimmed[1] == u'.')
        readShortFormat(trimmed, reply);
    else
        readLongFormat(trimmed, reply);

    const SensorIdentity &id = reply.identity;
    reply.statusText = QStringLiteral("Firmware: ") + id.Firmware + QStringLiteral("  Version: ") + id.Version
                       + QStringLiteral("  ID: ") + id.SensorId;
    return reply;
}

void applyIdentityReply(const IdentityReply &reply, SensorState &state)
{
    if (reply.errorReply)
        return;
    // The identity can be replaced whole because parseIdentityReply starts from the previous one,
    // so fields that a short reply lacks survive.
    state.Identity = reply.identity;
    if (reply.typeFlags)
        state.Type = *reply.typeFlags;
    installSensorModel(state.CurrentSensor, reply.model);
}
