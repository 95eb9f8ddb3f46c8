// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRecords.h"

#include "ActionRecorder.h"
#include "NumberFormat.h"

CliRecords::CliRecords(std::function<void(const QString &)> tell)
    : m_tell(std::move(tell))
{
}

// Defined here and not in the header, where ActionRecorder is only declared: unique_ptr needs the
// complete type to delete it.
CliRecords::~CliRecords() = default;

void CliRecords::keep(SessionModel &model)
{
    // The first model creates the recorder; later ones are added to it, which is how several ports
    // come to share one store.
    if (m_recorder) {
        m_recorder->follow(model);
        return;
    }
    m_recorder = std::make_unique<ActionRecorder>(model);
    // The lambda may hold this because the recorder is both the sender and the context: the
    // connection ends with the recorder, which this object owns.
    QObject::connect(m_recorder.get(), &ActionRecorder::failed, m_recorder.get(),
                     [this](const QString &message) { m_tell(QStringLiteral("records: ") + message); });
}

// Does nothing if keep() was never called or the recorder has no store. Otherwise it waits up to
// Wait, or not at all when interrupted, and speaks only when kept records are still waiting for a
// server.
QCoro::Task<> CliRecords::close(bool interrupted)
{
    if (!m_recorder || !m_recorder->hasStore())
        co_return;
    // Interrupted, the user wants the command over: the server gets what
    // waits in the local copy with the next run.
    const ActionRecorder::Closing left = co_await m_recorder->close(interrupted ? std::chrono::milliseconds(0) : Wait);
    const RecordStore::Config &config = m_recorder->store().config();
    // Records that could not be kept were told as they failed.
    if (left.waiting == 0 || !left.allKept || !config.url.isValid() || !config.url.isServer())
        co_return;
    // The message is built in pieces around the count, so verb and pronoun have to agree at both
    // ends: "1 record waits ... delivers it", "3 records wait ... delivers them".
    QString text = left.waiting == 1
                       ? QStringLiteral("1 record waits")
                       : QStringLiteral("%1 records wait").arg(NumberFormat::formatGrouped(left.waiting, 0));
    text += QStringLiteral(" in %1 for the server %2").arg(config.localPath, config.url.displayText());
    if (!left.deliveryProblem.isEmpty())
        text += QStringLiteral(", which cannot be reached (%1)").arg(left.deliveryProblem);
    text += left.waiting == 1 ? QStringLiteral("; the next run that reaches it delivers it")
                              : QStringLiteral("; the next run that reaches it delivers them");
    m_tell(text);
}
