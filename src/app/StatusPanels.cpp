// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusPanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {
constexpr std::array<int, StatusPanels::Count> PanelWidths{130, 270, 40};
} // namespace

StatusPanels::StatusPanels(QMainWindow &window)
{
    auto *bar = new QStatusBar(&window);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // The panels have fixed widths; a status-bar sized font lets " COM12 8 None 1 19200"
    // and "Read Only Mode" fit them.
    QFont small = bar->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    bar->setFont(small);
    // The panels sit in one strip of their own, so the gaps between them stay narrow.
    auto *strip = new QWidget(bar);
    strip->setObjectName(QStringLiteral("StatusPanels"));
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < Count; ++i) {
        auto *panel = new QLabel(strip);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setIndent(2);
        const bool last = i == Count - 1;
        // The last panel reaches to the window's right edge, as status bars do.
        if (last)
            panel->setMinimumWidth(PanelWidths[i]);
        else
            panel->setFixedWidth(PanelWidths[i]);
        layout->addWidget(panel, last ? 1 : 0);
        m_panels[i] = panel;
    }
    m_recordsWaiting = new QLabel(strip);
    m_recordsWaiting->setObjectName(QStringLiteral("RecordsWaiting"));
    m_recordsWaiting->setFrameShape(QFrame::Panel);
    m_recordsWaiting->setFrameShadow(QFrame::Sunken);
    m_recordsWaiting->hide();
    layout->addWidget(m_recordsWaiting);
    bar->addWidget(strip, 1);
    window.setStatusBar(bar);
}

QString StatusPanels::text(int index) const
{
    return index >= 0 && index < Count ? m_panels[index]->text() : QString();
}

void StatusPanels::setText(int index, const QString &text)
{
    if (index < 0 || index >= Count)
        return;
    m_panels[index]->setText(text);
    // A long path does not fit the panel; pointing at it shows the whole.
    m_panels[index]->setToolTip(text);
}

void StatusPanels::showAccessMode(bool write)
{
    setText(2, write ? QStringLiteral("Write Mode") : QStringLiteral("Read Only Mode"));
}
