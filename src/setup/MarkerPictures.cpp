// SPDX-License-Identifier: GPL-3.0-or-later
#include "MarkerPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <stdexcept>

// Turns a bare file name into a decoded pixmap: load() takes the location from path(), reads the
// image there and throws if none results. Nothing is cached, so a later call looks at the disk
// again.
MarkerPictures::MarkerPictures(QString startDirectory)
    : m_startDirectory(std::move(startDirectory))
{
}

QString MarkerPictures::path(const QString &fileName) const
{
    const QString inStartDirectory = QDir(m_startDirectory).filePath(fileName);
    if (QFileInfo::exists(inStartDirectory))
        return inStartDirectory;
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    // With the file in neither place the start-up path is returned, so the message thrown by
    // load() names that location.
    return QFileInfo::exists(besideProgram) ? besideProgram : inStartDirectory;
}

QPixmap MarkerPictures::load(const QString &fileName) const
{
    const QString file = path(fileName);
    QImageReader reader(file);
    const QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(file), reader.errorString())
                .toStdString());
    return QPixmap::fromImage(image);
}
