// SPDX-License-Identifier: GPL-3.0-or-later
#include "SessionModel.h"

#include "ConfigReply.h"
#include "IdentityReply.h"
#include "SafeText.h"

// Holds the sensor's state and the session's settings, and announces changes by signals. Values
// are stored before the signal goes out, so a slot that reads back through state() or readout()
// finds the new ones. A configuration comes in two steps: setConfigText stores the raw text
// silently, then readConfigText decodes it. Readouts, history lines and action records are passed
// on as signals and not kept here.
SessionModel::SessionModel(QObject *parent)
    : QObject(parent)
{
}

void SessionModel::applyIdentity(const IdentityReply &reply)
{
    // An error reply changes nothing and emits nothing, so the identity held before it stays.
    if (reply.errorReply)
        return;
    applyIdentityReply(reply, m_state);
    // Effects add up over the replies, and whether the two live polls are available is read from
    // the sum; the signal carries this reply's share only.
    m_effects = m_effects.then(reply.controls);
    emit identityChanged(reply.controls);
}

void SessionModel::setConfigText(const QString &text)
{
    m_state.ConfigText = text;
}

void SessionModel::setConfig(const SensorConfig &config)
{
    m_state.Config = config;
    emit configurationChanged();
}

void SessionModel::readConfigText()
{
    // The type and ConfigOffset must be set before this, as the decoding uses both; setting them
    // later does not decode the text again. The model step comes before the signal because
    // readout() asks the current sensor for its volts per count.
    m_state.Config = ConfigReply::read(m_state.ConfigText, m_state.Config, m_state.Type, m_state.ConfigOffset);
    installSensorModel(m_state.CurrentSensor, std::nullopt);
    emit configurationChanged();
}

void SessionModel::installModel(SensorModel model)
{
    m_state.CurrentSensor = makeSensor(model);
}

void SessionModel::takeRestorePoint()
{
    // Replies stored later leave the restore point as it was until this is called again.
    m_state.RestoreText = m_state.ConfigText;
}

void SessionModel::setSensorId(const QString &id)
{
    m_state.Identity.SensorId = id;
    emit sensorIdChanged(id);
}

void SessionModel::setType(const SensorTypeFlags &type)
{
    m_state.Type = type;
    emit typeChanged(type);
}

void SessionModel::setCalText(const QString &text)
{
    m_state.CalText = text;
}

void SessionModel::setInstallation(qint32 configOffset, double calFac)
{
    m_state.ConfigOffset = configOffset;
    m_state.CalFac = calFac;
}

void SessionModel::showReadout(const ConfigReadout &readout)
{
    emit readoutChanged(readout);
}

ConfigReadout SessionModel::readout() const
{
    return makeConfigReadout(m_state.Config, m_state.Type, m_outputAsCount, m_state.sensor().VoltsPerCount());
}

void SessionModel::setSensorPagesEnabled(bool enabled)
{
    m_sensorPagesEnabled = enabled;
    emit sensorPagesEnabledChanged(enabled);
}

void SessionModel::setRestoreEnabled(bool enabled)
{
    // Announced but not stored, so a listener connected later cannot ask for it.
    emit restoreEnabledChanged(enabled);
}

void SessionModel::setCaption(const QString &caption)
{
    // The caption is made of what the sensor said about itself: a peer
    // that sends escape codes or a page of text must not reach the title bar.
    m_caption = SafeText::bounded(caption);
    emit captionChanged(m_caption);
}

void SessionModel::setStatusMessage(const QString &text)
{
    m_statusMessage = text;
    emit statusMessageChanged(text);
}

void SessionModel::setWriteMode(bool write)
{
    m_writeMode = write;
    emit writeModeChanged(write);
}

void SessionModel::setActivePage(Page page)
{
    // Setting the page that is already active emits nothing, unlike setWriteMode, which announces
    // even an unchanged value.
    if (page == m_activePage)
        return;
    m_activePage = page;
    emit activePageChanged(page);
}

void SessionModel::setLiveReading(const LiveReading &reading)
{
    m_state.Live = reading;
    emit liveReadingChanged(reading);
}

void SessionModel::setDataValue(qint32 value)
{
    m_state.DataValue = value;
    emit dataValueChanged(value);
}

void SessionModel::setSwitchReading(qint32 reading, qint32 oriented)
{
    // Both values are in place before the one signal. The mirroring is the caller's: for a
    // reversed rotary sensor a reading of 4000 comes with 16384 - 4000 = 12384.
    m_state.SwitchReading = reading;
    m_state.OrientedSwitchReading = oriented;
    emit switchReadingChanged(reading, oriented);
}

void SessionModel::takeGraphReading(const GraphReading &reading)
{
    emit graphReadingTaken(reading);
}

void SessionModel::appendHistory(const QString &line, const QByteArray &reply)
{
    emit historyAppended(line, reply);
}

void SessionModel::clearHistory()
{
    emit historyCleared();
}

void SessionModel::appendTerminalReply(const QString &reply, const QByteArray &received)
{
    emit terminalReplyAppended(reply, received);
}

void SessionModel::clearProductionReport()
{
    emit productionReportCleared();
}

void SessionModel::logLine(const QString &text)
{
    emit lineLogged(text);
}

RecordedSensor SessionModel::recordedSensor() const
{
    const SensorIdentity &identity = m_state.Identity;
    // Every field is what the sensor sent: a record keeps it safe to show
    // and of a bounded length.
    return RecordedSensor{SafeText::bounded(identity.SensorId), SafeText::bounded(identity.TypeCode),
                          SafeText::bounded(identity.Firmware), SafeText::bounded(identity.Version),
                          SafeText::bounded(identity.TypeName)};
}

void SessionModel::reportAction(const ActionRecord &record)
{
    ActionRecord kept = record;
    if (!m_recordedPort.isEmpty())
        kept.details.insert(QLatin1String(ActionRecord::PortKey), m_recordedPort);
    // The configuration reply is kept as the sensor sent it, within the
    // bound of every field that came from the sensor.
    const QLatin1String configKey(ActionRecord::ConfigTextKey);
    const auto configText = kept.details.constFind(configKey);
    // A record without a configuration reply gains no entry for one; otherwise the bounded text
    // takes the place of the original in the copy, and the caller's record stays as it was.
    if (configText != kept.details.cend())
        kept.details.insert(configKey, SafeText::bounded(*configText));
    emit actionReported(kept);
}
