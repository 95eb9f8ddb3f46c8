// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QString>

/// The switch-point marker pictures ("closed.jpg", "open.jpg"), files of the
/// installation looked up in the start-up directory and, when it has none,
/// beside the program.
class MarkerPictures
{
public:
    explicit MarkerPictures(QString startDirectory);

    /// Where the picture is looked for: the start-up directory unless only
    /// the program's directory has it.
    QString path(const QString &fileName) const;
    /// The picture; throws std::runtime_error with the file error when it
    /// cannot be read.
    QPixmap load(const QString &fileName) const;

private:
    QString m_startDirectory;
};
