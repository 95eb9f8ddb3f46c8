// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpMenu.h"

#include "HandlerGuard.h"
#include "MainMenu.h"
#include "TFrmAbout.h"
#include "UserGuide.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

namespace HelpMenu {

// Each item runs its action through runGuarded, so prompts must stay alive as long as window, the
// context object that ends both connections when it is destroyed.
void connect(const MainMenu &menu, PromptService &prompts, QWidget &window)
{
    QObject::connect(menu.About1(), &QAction::triggered, &window, [&prompts, &window] {
        runGuarded(prompts, [&window] {
            auto *about = new TFrmAbout(&window);
            // open() returns at once and no pointer is kept, so the box has to delete itself.
            about->setAttribute(Qt::WA_DeleteOnClose);
            about->open();
        });
    });
    QObject::connect(menu.UserGuide1(), &QAction::triggered, &window, [&prompts] {
        runGuarded(prompts, UserGuide::open(prompts, QCoreApplication::applicationDirPath(), UserGuide::openOnDesktop));
    });
}

} // namespace HelpMenu
