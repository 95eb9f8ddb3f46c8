// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureMenu.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

// Gives a widget a two-entry context menu that works on an image of that widget. The constructor
// builds the menu and installs this object as the widget's event filter, so a context-menu event
// there opens the menu. Either action takes its picture when it is triggered, so the image shows
// the control as it is then, not as it was when the menu opened.
PictureMenu::PictureMenu(QWidget &control, Saver save)
    : QObject(&control)
    , m_control(control)
    , m_saveHandler(std::move(save))
{
    m_menu = new QMenu(&control);
    m_menu->setObjectName(control.objectName() + QStringLiteral("PictureMenu"));
    m_copy = m_menu->addAction(QStringLiteral("Copy Picture"));
    m_copy->setObjectName(QStringLiteral("CopyPicture"));
    m_save = m_menu->addAction(QStringLiteral("Save Picture..."));
    m_save->setObjectName(QStringLiteral("SavePicture"));
    connect(m_copy, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setImage(picture(m_control)); });
    connect(m_save, &QAction::triggered, this, [this] {
        if (m_saveHandler)
            m_saveHandler(picture(m_control));
    });
    control.installEventFilter(this);
}

QImage PictureMenu::picture(QWidget &control)
{
    QImage image = control.grab().toImage();
    // One pixel a pixel of the control, whatever the screen's scale.
    image.setDevicePixelRatio(1.0);
    // On a screen scaled by 2, a 100 x 80 control is grabbed as 200 x 160 pixels and reduced to
    // 100 x 80 here; at scale 1 the pixels stay untouched.
    if (image.size() != control.size())
        image = image.scaled(control.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

bool PictureMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_control && event->type() == QEvent::ContextMenu) {
        // Opened beside the pointer, not awaited: the window goes on.
        m_menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        // Returning true ends the event, so the control's own context-menu handling does not run.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
