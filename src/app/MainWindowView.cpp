// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowView.h"

#include "AutoSetupPage.h"
#include "ConfigReadout.h"
#include "ControlEffects.h"
#include "ManualSetupPage.h"
#include "TFrmMain.h"
#include "UpDown.h"
#include "VoltsEntry.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include <stdexcept>

namespace {

void showUpDown(UpDown *upDown, QLineEdit *entry, const ConfigReadout::UpDownValue &value)
{
    // The up-down takes the position first and writes it into the entry; the
    // entry then gets the value's own text, which is what the user sees.
    upDown->setPosition(value.position);
    entry->setText(value.text);
}

void showLimit(const ConfigReadout::LimitValue &value, UpDown *percent1, UpDown *percent2, QLineEdit *volts1,
               QLineEdit *volts2)
{
    percent1->setPosition(value.percent);
    percent2->setPosition(value.percent);
    volts1->setText(value.volts);
    volts2->setText(value.volts);
}

} // namespace

MainWindowView::MainWindowView(TFrmMain &window, QString startDirectory)
    : m_window(window)
    , m_startDirectory(std::move(startDirectory))
{
}

ManualSetupPage &MainWindowView::manualSetup() const
{
    return *static_cast<ManualSetupPage *>(m_window.page(QStringLiteral("TabSheet4")));
}

AutoSetupPage &MainWindowView::autoSetup() const
{
    return *static_cast<AutoSetupPage *>(m_window.page(QStringLiteral("TabAutoSet")));
}

void MainWindowView::setMenuEnabled(const char *name, bool enabled)
{
    if (QAction *item = m_window.menuItem(QString::fromLatin1(name)))
        item->setEnabled(enabled);
}

void MainWindowView::setMenuChecked(const char *name, bool checked)
{
    if (QAction *item = m_window.menuItem(QString::fromLatin1(name)))
        item->setChecked(checked);
}

void MainWindowView::setSensorPagesEnabled(bool enabled)
{
    setMenuEnabled("AllowChanges", enabled);
    for (const char *name : {"TabSheet6", "TabAutoSet", "TabHealth"}) {
        QWidget *page = m_window.page(QString::fromLatin1(name));
        page->setEnabled(enabled);
        m_window.pageControl().setTabEnabled(m_window.pageControl().indexOf(page), enabled);
    }
}

void MainWindowView::setRestoreEnabled(bool enabled)
{
    setMenuEnabled("RestoreSettings", enabled);
}

void MainWindowView::setStatusMessage(const QString &text)
{
    m_window.setStatusPanelText(1, text);
}

void MainWindowView::setCaption(const QString &caption)
{
    m_window.setWindowTitle(caption);
}

void MainWindowView::applyControlEffects(const ControlEffects &effects)
{
    QTabWidget &tabs = m_window.pageControl();
    if (effects.healthTabShown) {
        QWidget *health = m_window.page(QStringLiteral("TabHealth"));
        tabs.setTabVisible(tabs.indexOf(health), *effects.healthTabShown);
    }
    if (effects.Panel19Enabled) {
        if (auto *panel = m_window.page(QStringLiteral("TabHealth"))->findChild<QWidget *>(QStringLiteral("Panel19")))
            panel->setEnabled(*effects.Panel19Enabled);
    }
    if (effects.Panel20Enabled)
        autoSetup().Panel20()->setEnabled(*effects.Panel20Enabled);
    if (effects.Outputascount1Enabled)
        setMenuEnabled("Outputascount1", *effects.Outputascount1Enabled);
    if (effects.PWM250Hz1Enabled)
        setMenuEnabled("PWM250Hz1", *effects.PWM250Hz1Enabled);
    if (effects.PWM1kHz1Enabled)
        setMenuEnabled("PWM1kHz1", *effects.PWM1kHz1Enabled);
    if (effects.Vee1Disabled)
        setMenuEnabled("Vee1", false);
}

void MainWindowView::enterReadOnlyMode()
{
    setMenuChecked("AllowChanges", false);
    m_window.ApplyAccessMode(false);
}

bool MainWindowView::outputAsCount() const
{
    const QAction *item = m_window.menuItem(QStringLiteral("Outputascount1"));
    return item && item->isChecked();
}

bool MainWindowView::autoSetupActive() const
{
    return m_window.activePage() == &autoSetup();
}

void MainWindowView::showReadout(const ConfigReadout &readout)
{
    ManualSetupPage &manual = manualSetup();
    AutoSetupPage &autoPage = autoSetup();

    manual.VeeGroup()->setEnabled(readout.veeGroupEnabled);
    manual.BtnSetOutputOffset()->setEnabled(readout.veeGroupEnabled);

    const OptionTicks &ticks = readout.ticks;
    setMenuChecked("AnalogNormal1", ticks.AnalogNormal1);
    setMenuChecked("PWM250Hz1", ticks.PWM250Hz1);
    setMenuChecked("PWM1kHz1", ticks.PWM1kHz1);
    setMenuChecked("Vee1", ticks.Vee1);
    setMenuChecked("Reverse1", ticks.Reverse1);
    setMenuChecked("StickyPosition1", ticks.StickyPosition1);
    setMenuChecked("Default11", ticks.Default11);
    setMenuChecked("Default01", ticks.Default01);
    setMenuChecked("StickySwitch1", ticks.StickySwitch1);
    setMenuChecked("ReverseSwitch1", ticks.ReverseSwitch1);

    manual.UDDataFilter()->setPosition(readout.dataFilter);
    manual.EDataFilter()->setText(QString::number(readout.dataFilter));

    showUpDown(manual.UDShift(), manual.EdShift(), readout.shift);
    showUpDown(manual.UDRange(), manual.EdRange(), readout.range);
    if (readout.outputOffset)
        showUpDown(manual.UDOutputOffset(), manual.EdOutputOffset(), *readout.outputOffset);

    showLimit(readout.top, manual.UdPwmTop(), autoPage.UdPwmTop2(), manual.EdTopOutputLimit(), autoPage.EdAnTop2());
    showLimit(readout.bottom, manual.UdPwmBot(), autoPage.UdPwmBot2(), manual.EdBottomOutputLimit(),
              autoPage.EdAnBot2());
    showUpDown(manual.UDActResponse(), manual.EdActivatorResponse(), readout.activatorResponse);
    showLimit(readout.dropout, manual.UdPwmDrop(), autoPage.UdPwmDrop2(), manual.EdDropoutLevel(),
              autoPage.EdAnDrop2());

    showUpDown(manual.UDHSwitchLevel(), manual.EdHighProximityLevel(), readout.highSwitch);
    showUpDown(manual.UDLSwitchLevel(), manual.EdLowProximityLevel(), readout.lowSwitch);

    const SwitchMarkers &markers = readout.markers;
    showMarker(autoPage.SwitchClosed(), markers.SwitchClosedPicture, markers.SwitchClosedHint);
    autoPage.BtnClosedSwitchPoint()->setText(markers.BtnClosedSwitchPointCaption);
    showMarker(autoPage.SwitchOpen(), markers.SwitchOpenPicture, markers.SwitchOpenHint);
    autoPage.BtnOpenSwitchPoint()->setText(markers.BtnOpenSwitchPointCaption);
}

QString MainWindowView::picturePath(const QString &fileName) const
{
    const QString inStartDirectory = QDir(m_startDirectory).filePath(fileName);
    if (QFileInfo::exists(inStartDirectory))
        return inStartDirectory;
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    return QFileInfo::exists(besideProgram) ? besideProgram : inStartDirectory;
}

void MainWindowView::showMarker(QLabel *marker, const QString &fileName, const QString &hint)
{
    const QString path = picturePath(fileName);
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reader.errorString())
                .toStdString());
    marker->setPixmap(QPixmap::fromImage(image));
    marker->setToolTip(hint);
}
