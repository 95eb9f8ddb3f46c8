// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

/// A settings file written as raw text in a private directory, so each test
/// sees exactly the values it wrote and nothing of the machine's own.
class IniFile
{
public:
    explicit IniFile(const QByteArray &text = {}, const QString &name = QStringLiteral("VerroLink.ini"))
        : m_path(m_dir.filePath(name))
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write("[General]\n" + text);
    }

    const QString &path() const { return m_path; }
    std::unique_ptr<QSettings> open() const { return std::make_unique<QSettings>(m_path, QSettings::IniFormat); }
    QString readValue(const QString &key) const { return QSettings(m_path, QSettings::IniFormat).value(key).toString(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};
