// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramSettings.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs with a QApplication, offscreen unless a display is
// asked for, so link waits, timers and widgets behave as in the application.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The records of what the tests do to their sensors stay with the test
    // program's run, never in the user's own records.
    QTemporaryDir records;
    if (qEnvironmentVariableIsEmpty("VERROLINK_RECORDS"))
        qputenv("VERROLINK_RECORDS", "sqlite:" + records.filePath(QStringLiteral("records.sqlite")).toLocal8Bit());
    // So do the settings, the programs they start among them: test programs
    // run side by side, and an option one test ticks must not reach the
    // window another test has just opened.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    QApplication app(argc, argv);
    useProgramSettings();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
