// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsReader.h"

// Chooses which database the statistics are read from: the configured server with the station's
// own file to fall back on, else that file alone.
StatisticsReader::StatisticsReader(RecordsUrl url, QString fallbackPath)
    : m_url(std::move(url))
    , m_fallbackPath(std::move(fallbackPath))
{
}

StatisticsReader StatisticsReader::forStore(const RecordStore::Config &config)
{
    if (config.url.isValid() && config.url.isServer())
        return StatisticsReader(config.url, config.localPath);
    // Without a fallback path, answer() makes a single attempt.
    return StatisticsReader(RecordsUrl::sqlite(config.localPath));
}

QString StatisticsReader::fallbackNote(const QString &problem)
{
    return QStringLiteral("The server's records cannot be read (%1); these are the records kept on this station.")
        .arg(problem);
}
