// SPDX-License-Identifier: GPL-3.0-or-later
// The painted controls' context menu: a copy on the clipboard, a PNG file.
#include "GraphWindowFixture.h"

#include "AnsweringDialogs.h"
#include "PictureMenu.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>

namespace {

// One row for each painted control under test. The type code opens a graph page, the control name
// finds the widget on it, and suggested is the file name the save dialog has to start from.
struct PictureCase {
    const char *label;
    const char *typeCode;
    const char *control;
    const char *suggested;
};

// GoogleTest prints a failing parameter through this operator. It has to stand in the same
// namespace as PictureCase to be found; without it the struct would be printed as raw bytes.
std::ostream &operator<<(std::ostream &os, const PictureCase &c)
{
    return os << c.label;
}

// GraphWindow already brings in the test base class, so the parameter comes through
// WithParamInterface; TestWithParam would add a second one.
class PictureMenus : public GraphWindow, public ::testing::WithParamInterface<PictureCase>
{
protected:
    // Opens the page before looking for the control, so each test calls this first. It returns a
    // reference, which rules out ASSERT_ macros; a missing control is thrown instead, and
    // GoogleTest reports that as a failed test.
    QWidget &shownControl()
    {
        openGraph(GetParam().typeCode);
        QWidget *found = control(GetParam().control);
        if (!found)
            throw std::logic_error("no such control");
        return *found;
    }
    static QMenu &menuOf(QWidget &control)
    {
        // Looking among direct children keeps a menu that belongs to a nested widget from being
        // taken for the control's own.
        auto *menu = control.findChild<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
        if (!menu)
            throw std::logic_error("no picture menu");
        return *menu;
    }
    // Items are found by object name, so the tests that trigger them don't depend on the captions.
    static QAction &action(QMenu &menu, const char *name)
    {
        auto *found = menu.findChild<QAction *>(QString::fromLatin1(name));
        if (!found)
            throw std::logic_error(std::string("no item ") + name);
        return *found;
    }
};

TEST_P(PictureMenus, TheContextMenuOffersCopyAndSave)
{
    QWidget &shown = shownControl();
    QMenu &menu = menuOf(shown);
    QStringList captions;
    for (QAction *item : menu.actions())
        captions << item->text();
    // The whole list is compared, so order counts and an extra item fails. A separator would fail
    // too, as it adds an empty text.
    EXPECT_EQ(captions, QStringList({"Copy Picture", "Save Picture..."}));

    // Opened beside the pointer, the window going on meanwhile.
    const QPoint inside = shown.rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, shown.mapToGlobal(inside));
    // sendEvent() returns only when the event has been handled, so the menu can be checked at
    // once. A menu that waited for a choice here would hold up the test.
    QCoreApplication::sendEvent(&shown, &event);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST_P(PictureMenus, CopyPicturePutsAnImageOfTheControlsSizeOnTheClipboard)
{
    QWidget &shown = shownControl();
    // The clipboard outlives a single test. Without clearing it, a picture left by an earlier case
    // could pass the null check below.
    QGuiApplication::clipboard()->clear();
    action(menuOf(shown), "CopyPicture").trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), shown.size());
    // QImage equality also compares the pixel format, and the clipboard may hand back another one
    // than was put in, so both sides are brought to RGB32. The expected picture is painted anew
    // here, so the control must look as it did when copied.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), PictureMenu::picture(shown).convertToFormat(QImage::Format_RGB32));
}

TEST_P(PictureMenus, SavePictureWritesAPngWhereTheUserChooses)
{
    QWidget &shown = shownControl();
    QTemporaryDir dir;
    auto dialogs = std::make_unique<AnsweringDialogs>();
    // The reference is taken before ownership moves to the window. The object itself stays where
    // it is, so the test can still set the answer and read what was asked.
    AnsweringDialogs &asked = *dialogs;
    asked.answer = dir.filePath(QStringLiteral("picture.png"));
    window().setFileDialogs(std::move(dialogs));

    action(menuOf(shown), "SavePicture").trigger();
    settle();

    // Exactly one dialog must have been asked for; the checks on entry 0 depend on it.
    ASSERT_EQ(asked.asked.size(), 1);
    EXPECT_EQ(asked.asked[0].title, QStringLiteral("Save Picture"));
    EXPECT_EQ(asked.asked[0].filters, QStringList{"PNG image (*.png)"});
    EXPECT_EQ(asked.asked[0].defaultSuffix, QStringLiteral("png"));
    // The slash in front makes the whole file name count: a start ending in "/barchart.png" would
    // not pass for "chart.png".
    EXPECT_TRUE(asked.asked[0].start.endsWith(QLatin1Char('/') + QString::fromLatin1(GetParam().suggested)));
    QImage saved;
    // Naming the format makes the load fail for a file that is called .png but holds something
    // else.
    ASSERT_TRUE(saved.load(*asked.answer, "PNG"));
    EXPECT_EQ(saved.size(), shown.size());
    EXPECT_TRUE(titledPrompts().isEmpty());
}

// The three tests run once for each row, nine in all. The labels end the test names, so they must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Controls, PictureMenus,
    ::testing::Values(PictureCase{"StripChart", "AAA", "PositionGraph", "chart.png"},
                      PictureCase{"BarDisplay", "AAA", "LinearDisplay1", "bar.png"},
                      PictureCase{"Dial", "AAD", "RotaryDial", "dial.png"}),
    [](const auto &info) { return std::string(info.param.label); });

TEST_F(GraphWindow, APictureThatCannotBeSavedIsSaidSo)
{
    openGraph("AAA");
    auto dialogs = std::make_unique<AnsweringDialogs>();
    // The folder does not exist, so the file cannot be created and the save has to fail.
    dialogs->answer = QStringLiteral("/nonexistent-folder/picture.png");
    window().setFileDialogs(std::move(dialogs));
    auto *menu = graph().PositionGraph()->findChild<QMenu *>();
    ASSERT_NE(menu, nullptr);
    menu->findChild<QAction *>(QStringLiteral("SavePicture"))->trigger();
    settle();
    const QStringList prompts = titledPrompts();
    ASSERT_EQ(prompts.size(), 1);
    // Only the start is compared, up to the opening bracket; the reason that follows is left open.
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("File Error: The picture could not be saved to "
                                                     "/nonexistent-folder/picture.png (")))
        << prompts[0].toStdString();
}

} // namespace
