// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimSensor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// Answers command lines the way a sensor would. handleLine has reply carry out the command and
// build its answer, after which the faults may suppress or replace that answer. Measured values go
// through readingAt, which adds noise to the activator's position, derives coil amplitudes from it
// and, for some faulted coils, works the position back out of them. Writes change m_config or
// m_identity and so alter later answers, and m_calibrationMode decides what a bare carriage return
// gives. The order of commands therefore matters.
constexpr int TurnCounts = 16384;
constexpr int MaxCommandLength = 64;
constexpr int MaxSensorIdLength = 32;
/// The reply's first field is 16 bits wide.
constexpr int MaxReportedPosition = 32767;
/// A coil sum at or below this gives no position.
constexpr int MinPositionSignal = 100;

// Takes digits of either case and gives nullopt for empty text or any other character, so "1F"
// becomes 1 × 16 + 15 = 31. The callers pass two or four digits, well within an unsigned.
std::optional<unsigned> parseHex(QByteArrayView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        if (d < 0)
            return std::nullopt;
        value = value * 16 + unsigned(d);
    }
    return value;
}

QByteArray hex4(int value)
{
    // The cast keeps the low 16 bits as two's complement, so -300 becomes "FED4" and the field is
    // four digits wide for any input.
    return QByteArray::number(quint16(value), 16).toUpper().rightJustified(4, '0');
}

int wrapTurn(int angle)
{
    // The remainder of a negative number is negative or zero in C++, hence the second step: -100
    // gives 16284, and 16384 gives 0.
    return ((angle % TurnCounts) + TurnCounts) % TurnCounts;
}

} // namespace

SimSensor::SimSensor(const QByteArray &typeCode)
{
    if (!setType(typeCode))
        setType(QByteArrayLiteral("AAB"));
}

bool SimSensor::setType(const QByteArray &typeCode)
{
    const SimSensorType *type = SimSensorType::find(typeCode);
    if (!type)
        return false;
    m_type = *type;
    m_identity = type->identity;
    m_config = type->factoryConfig;
    m_activator.setTravel(type->travelLow, type->travelHigh, type->isRotary());
    m_activator.setReach(type->reachLow, type->reachHigh);
    // A rotary activator starts at 4096, a quarter turn; the others start at mid-travel, for
    // instance 0 on AAB and 800 on AAF.
    m_activator.setPosition(type->isRotary() ? TurnCounts / 4 : (type->travelLow + type->travelHigh) / 2);
    m_calibrationMode = false;
    m_switchClosed = (m_config.modeByte & 0x40) != 0;
    return true;
}

bool SimSensor::plugInAs(const QByteArray &typeCode, const QByteArray &sensorId)
{
    const QByteArray code = typeCode.isEmpty() ? m_type.typeCode : typeCode;
    const SimSensorType *type = SimSensorType::find(code);
    if (!type || (!sensorId.isEmpty() && !isValidSensorId(sensorId)))
        return false;
    const bool sameType = code == m_type.typeCode;
    // A given identification wins. Without one, the same type keeps its current one, even if
    // "Piggy/" changed it, and a new type brings the one in its catalogue row.
    const QByteArray id = !sensorId.isEmpty() ? sensorId
                        : sameType            ? m_identity.sensorId
                                              : type->identity.sensorId;
    if (!sameType || id != m_identity.sensorId) {
        // The same type with a new identification takes just the factory identity and
        // configuration; setType would also move the activator back to its starting position.
        if (sameType) {
            m_identity = m_type.identity;
            m_config = m_type.factoryConfig;
        } else {
            setType(code);
        }
        m_identity.sensorId = id;
    }
    m_calibrationMode = false;
    m_switchClosed = (m_config.modeByte & 0x40) != 0;
    return true;
}

bool SimSensor::isValidSensorId(QByteArrayView text)
{
    return !text.isEmpty() && text.size() <= MaxSensorIdLength
        && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; });
}

QByteArray SimSensor::handleLine(const QByteArray &command, qint64 nowMs)
{
    // The command runs before the faults are looked at, so a write takes effect even when its
    // answer is suppressed or replaced.
    QByteArray out = reply(command, nowMs);
    if (m_faults.silent)
        return {};
    if (m_faults.errorReply)
        return errorReply();
    if (out.isEmpty())
        return out;
    // Empty answers are not counted: with dropEveryNth at 3, the third, sixth and ninth replies
    // are lost, and accepted writes in between do not shift the pattern.
    ++m_replyCount;
    if (m_faults.dropEveryNth > 0 && m_replyCount % m_faults.dropEveryNth == 0)
        return {};
    return out;
}

QByteArray SimSensor::reply(const QByteArray &command, qint64 nowMs)
{
    if (command.isEmpty())
        return (m_calibrationMode ? calibrationPacket() : dataLine(nowMs)) + '\r';

    // Any command ends the calibration readings; "Qwong#1910" starts them.
    m_calibrationMode = false;
    if (command.size() > MaxCommandLength)
        return errorReply();
    if (command == "V")
        return identityLine() + '\r';
    if (command == "C")
        return configLine() + '\r';
    if (command == "D")
        return liveReadingLine(nowMs) + '\r';
    if (command == "P") {
        switchClosedAt(nowMs);
        return switchReadingLine(nowMs) + '\r';
    }
    if (command == "Qwong#1910") {
        m_config.systemOffset = 0x20;
        m_config.systemSuffix = "04";
        m_calibrationMode = true;
        return {};
    }
    if (command.startsWith("Cal"))
        return applyCal(command) ? QByteArray() : errorReply();
    if (command.startsWith("Piggy"))
        return applyPiggy(command) ? QByteArray() : errorReply();
    return errorReply();
}

bool SimSensor::applyCal(const QByteArray &command)
{
    // The form is "Cal", one letter and four hex digits. Each false return comes before a write,
    // so a malformed command changes nothing. "Cal#1001" sets mode byte 0x10 and data filter 0x01.
    if (command.size() != 8)
        return false;
    const auto value = parseHex(QByteArrayView(command).sliced(4));
    if (!value)
        return false;
    const char letter = command.at(3);
    if (letter == '#') {
        m_config.modeByte = quint8(*value >> 8);
        m_config.dataFilter = quint8(*value & 0xFF);
        return true;
    }
    const auto param = SimConfig::paramForLetter(letter);
    if (!param)
        return false;
    m_config.setParam(*param, quint16(*value));
    return true;
}

bool SimSensor::applyPiggy(const QByteArray &command)
{
    if (command.startsWith("Piggy/")) {
        const QByteArray text = command.mid(6);
        if (!isValidSensorId(text))
            return false;
        m_identity.sensorId = text;
        return true;
    }
    if (command.startsWith("Piggy#") && command.size() == 10) {
        const auto factor = parseHex(QByteArrayView(command).sliced(6, 2));
        // The second pair is parsed just to validate it, since it is stored as upper-case text:
        // "Piggy#2004" gives factor 32 and suffix "04".
        const auto suffix = parseHex(QByteArrayView(command).sliced(8, 2));
        if (!factor || !suffix)
            return false;
        m_config.systemOffset = quint8(*factor);
        m_config.systemSuffix = command.mid(8, 2).toUpper();
        return true;
    }
    return false;
}

SimSensor::Reading SimSensor::readingAt(qint64 nowMs) const
{
    Reading reading;
    int p = m_activator.positionAt(nowMs) + m_noise.offsetAt(nowMs);
    // An angle wraps round, a proximity reading stops at 0, and a linear position is held where
    // the 16-bit field keeps its sign.
    if (m_type.isRotary())
        p = wrapTurn(p);
    else if (m_type.kind == SimSensorType::Kind::Proximity)
        p = std::max(p, 0);
    else
        p = std::clamp(p, -MaxReportedPosition, MaxReportedPosition);
    reading.position = p;
    reading.coils = healthyCoils(p);
    if (m_coilFault != CoilFault::None)
        breakCoil(reading.coils);

    // The sensor works its position out of the coils it reads, so a broken
    // coil shows in "P" and the data line as well as in "D".
    if (m_type.kind == SimSensorType::Kind::Proximity) {
        reading.position = reading.coils.a;
    } else if (m_coilFault != CoilFault::None && m_type.isTwoCoil() && !m_type.isRotary()) {
        // Only a faulted linear two-coil sensor is worked back from its coils; a healthy one keeps
        // p free of rounding loss. If the remaining signal is too small, p stands.
        if (const auto fromCoils = positionFromCoils(reading.coils))
            reading.position = *fromCoils;
    }
    return reading;
}

int SimSensor::signalSum() const
{
    switch (m_activator.presence()) {
    case SimActivator::Presence::Present:
        return ActivatorSignal;
    case SimActivator::Presence::Weak:
        return WeakActivatorSignal;
    case SimActivator::Presence::Absent:
        break;
    }
    return NoActivatorSignal;
}

SimSensor::Coils SimSensor::healthyCoils(int p) const
{
    Coils coils;
    const int signal = signalSum();
    const int total = signal + coils.baseline;
    if (m_type.kind == SimSensorType::Kind::Proximity) {
        // The reading is the near coil; with the activator there the far
        // coil only makes up what the near one does not see.
        coils.a = m_activator.presence() == SimActivator::Presence::Present ? std::min(p, 0xFFFF)
                                                                             : std::clamp(p, 0, total);
        coils.b = std::max(total - coils.a, 0);
        return coils;
    }
    if (!m_type.isTwoCoil()) {
        coils.a = total / 2;
        coils.b = total - coils.a;
        return coils;
    }
    // Chosen so that the coil difference, corrected by the calibration
    // factor in force, gives the position back.
    const double diff = double(p) * signal / 8192.0 - (int(m_config.systemOffset) - m_type.nominalSystemOffset);
    // For p = 4096 with the activator in place and the nominal factor, total is 1300 and diff is
    // 500, giving A = 900 and B = 400; (900 - 400) / 1000 × 8192 is 4096 again.
    coils.a = std::clamp(int(std::lround((total + diff) / 2.0)), 0, 0xFFFF);
    coils.b = std::clamp(total - coils.a, 0, 0xFFFF);
    return coils;
}

void SimSensor::breakCoil(Coils &coils) const
{
    switch (m_coilFault) {
    case CoilFault::Open:
        coils.b = 0;
        coils.baseline = OpenCoilBaseline;
        break;
    case CoilFault::Saturated:
        coils.a = SaturatedCoil;
        break;
    case CoilFault::None:
        break;
    }
}

std::optional<int> SimSensor::positionFromCoils(const Coils &coils) const
{
    const int sum = coils.a + coils.b - coils.baseline;
    if (sum <= MinPositionSignal)
        return std::nullopt;
    // Single precision, as the readers of the reply work it out.
    const int d = (coils.a - coils.b) + (int(m_config.systemOffset) - m_type.nominalSystemOffset);
    // An open coil B turns amplitudes of 900 and 400 into a difference of 900 over a sum of 750,
    // which at the nominal factor gives 9830 instead of 4096.
    const float q = float(d) / float(sum);
    const float scaled = q * 8192.0f;
    return std::clamp(int(scaled), -MaxReportedPosition, MaxReportedPosition);
}

// At 22 degrees, 22 / 0.355 rounds to 62 and the code is 472. A warmer sensor gives a smaller
// code, which stops at 0.
int SimSensor::temperatureCode() const
{
    // The inverse of the health page's (534 - code) × 0.355 degrees.
    return std::clamp(534 - int(std::lround(m_temperatureC / 0.355)), 0, 0xFFFF);
}

int SimSensor::serialOutputAt(qint64 nowMs) const
{
    // Rotary types must leave here: their rangeScaleDivisor is 0 and would be divided by below.
    if (m_type.isRotary())
        return outputCountAt(nowMs);
    const int p = positionAt(nowMs);
    if (m_type.kind == SimSensorType::Kind::Proximity)
        return p;
    const bool reverse = (m_config.modeByte & 0x04) != 0;
    const double scale = 2.0 * m_config.param(SimConfig::Range)
                         / (m_type.rangeScaleDivisor * m_type.positionSpan);
    const int value = int(std::lround((p + m_config.signedParam(SimConfig::Shift)) * scale));
    return reverse ? -value : value;
}

int SimSensor::outputCountAt(qint64 nowMs) const
{
    const int top = m_config.param(SimConfig::TopOutputLimit);
    const int bottom = m_config.param(SimConfig::BottomOutputLimit);
    if (!m_activator.isPresent())
        return m_config.param(SimConfig::DropoutLevel);

    const int p = positionAt(nowMs);
    double fraction = 0.0;
    if (m_type.isRotary()) {
        // Shift is the angle at which the output starts. With the factory Range of 4096, half a
        // turn beyond it gives 8192 × 4096 / 65536 / 1024 = 0.5.
        const int along = wrapTurn(p - m_config.param(SimConfig::Shift));
        fraction = double(along) * m_config.param(SimConfig::Range) / (4.0 * TurnCounts) / 1024.0;
    } else if (m_config.modeByte & 0x10) {
        // Vee: lowest at the offset, rising towards both ends of the travel.
        fraction = std::abs(p - m_config.signedParam(SimConfig::OutputOffset)) / (m_type.positionSpan / 2.0);
    } else if (m_type.kind == SimSensorType::Kind::Proximity) {
        fraction = double(p - m_type.travelLow) / (m_type.travelHigh - m_type.travelLow);
    } else {
        fraction = (p + m_type.positionSpan / 2.0) / m_type.positionSpan;
    }
    // Positions beyond the ends hold the limit. Clamping before the reversal keeps both directions
    // between BottomOutputLimit and TopOutputLimit.
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (m_config.modeByte & 0x04)
        fraction = 1.0 - fraction;
    return int(std::lround(bottom + fraction * (top - bottom)));
}

bool SimSensor::switchClosedAt(qint64 nowMs)
{
    // The switch follows the rules by which the switch state is read on the
    // graph page, so what the sensor does and what is shown agree.
    const bool reverseSwitch = (m_config.modeByte & 0x20) != 0;
    std::optional<bool> closed;
    if (m_type.isRotary()) {
        const bool mirrored = m_type.typeCode == "AAE";
        // Measuring AAE angles backwards turns its factory levels 12288 and 4096 into 4096 and
        // 12288, the values of the other rotary types.
        auto oriented = [&](int v) { return mirrored ? TurnCounts - v : v; };
        const int p = oriented(positionAt(nowMs));
        const int d1 = wrapTurn(p - oriented(m_config.param(SimConfig::HighProximityLevel)));
        const int d2 = wrapTurn(p - oriented(m_config.param(SimConfig::LowProximityLevel)));
        if (d1 < 8192)
            closed = true;
        if (d2 > 8192)
            closed = false;
        if (closed && reverseSwitch != mirrored)
            closed = !*closed;
    } else {
        const int p = positionAt(nowMs);
        const int hi = m_config.signedParam(SimConfig::HighProximityLevel);
        const int lo = m_config.signedParam(SimConfig::LowProximityLevel);
        if (hi >= 0 && lo < 0) {
            if (p > hi)
                closed = !reverseSwitch;
            else if (p < lo)
                closed = reverseSwitch;
        } else {
            if (p < lo)
                closed = !reverseSwitch;
            else if (p > hi)
                closed = reverseSwitch;
        }
    }
    // When no comparison decided, the stored state stands, so the result depends on earlier calls
    // and the method cannot be const.
    if (closed)
        m_switchClosed = *closed;
    return m_switchClosed;
}

QByteArray SimSensor::identityLine() const
{
    return m_shortIdentity ? m_identity.shortLine() : m_identity.longLine();
}

QByteArray SimSensor::liveReadingLine(qint64 nowMs) const
{
    // Position and coils come from one reading, so the fields agree. A factory AAB at position 0,
    // with no noise or fault, the activator present and 22 degrees, gives
    // "0000,028A,028A,012C,01D8".
    const Reading reading = readingAt(nowMs);
    const Coils &coils = reading.coils;
    return hex4(reading.position) + ',' + hex4(coils.a) + ',' + hex4(coils.b) + ','
           + hex4(coils.baseline) + ',' + hex4(temperatureCode());
}

QByteArray SimSensor::switchReadingLine(qint64 nowMs) const
{
    return hex4(positionAt(nowMs));
}

QByteArray SimSensor::dataLine(qint64 nowMs) const
{
    // This rescales to 1024ths: 8192 of AAB's 16384 counts give 512. Multiplying first keeps the
    // integer division from losing the fraction.
    const int output1024 = outputCountAt(nowMs) * 1024 / m_type.outputCountSpan;
    return QByteArray::number(serialOutputAt(nowMs)) + ",+"
           + QByteArray::number(std::clamp(output1024, 0, 9999)).rightJustified(4, '0');
}

QByteArray SimSensor::calibrationPacket() const
{
    // The jig's error moves one count per step of the factor away from 32.
    const int error = m_calibrationError + (int(m_config.systemOffset) - 0x20);
    // The sign is added separately, so the magnitude keeps its four digits. With the default error
    // of 5, factor 30 gives "+0003" and factor 27 gives "-0000", since zero takes the minus.
    const QByteArray magnitude = QByteArray::number(std::min(std::abs(error), 9999)).rightJustified(4, '0');
    return (error > 0 ? QByteArray("+") : QByteArray("-")) + magnitude;
}
