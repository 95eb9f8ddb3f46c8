// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordSource.h"
#include "RecordsUrl.h"

/// Reads one records database directly, for a program that keeps no
/// store; the answer still comes later, as from any source.
class QueryRecordSource : public RecordSource
{
    Q_OBJECT

public:
    explicit QueryRecordSource(RecordsUrl url, QObject *parent = nullptr);

protected:
    void startRead(quint64 ticket, const RecordFilter &filter) override;

private:
    void answer(quint64 ticket, const RecordFilter &filter);

    RecordsUrl m_url;
};
