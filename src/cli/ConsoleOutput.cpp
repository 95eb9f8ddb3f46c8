// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleOutput.h"

#include "CliError.h"

#include <QFileDevice>
#include <QTextStream>

namespace ConsoleOutput {

// Turns a failed write on a text stream into a CliError, with the file's own error text where
// there is one.
void flush(QTextStream &out)
{
    out.flush();
    if (out.status() != QTextStream::WriteFailed)
        return;
    // A stream over a string has no device, so file is null and the general wording is used.
    const auto *file = qobject_cast<const QFileDevice *>(out.device());
    const QString reason = file && file->error() != QFileDevice::NoError ? file->errorString()
                                                                          : QStringLiteral("the write did not complete");
    throw CliError(QStringLiteral("cannot write the output: %1").arg(reason));
}

} // namespace ConsoleOutput
