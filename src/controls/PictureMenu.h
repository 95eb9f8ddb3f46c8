// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;

/// The context menu of a painted control: "Copy Picture" puts what the
/// control shows on the clipboard, "Save Picture..." hands it to whoever
/// saves pictures. Belongs to its control and goes with it.
class PictureMenu : public QObject
{
    Q_OBJECT

public:
    using Saver = std::function<void(const QImage &picture)>;

    PictureMenu(QWidget &control, Saver save);

    /// What the control shows, at its size.
    static QImage picture(QWidget &control);

    QMenu *menu() const { return m_menu; }
    QAction *copyAction() const { return m_copy; }
    QAction *saveAction() const { return m_save; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_control;
    Saver m_saveHandler;
    QMenu *m_menu = nullptr;
    QAction *m_copy = nullptr;
    QAction *m_save = nullptr;
};
