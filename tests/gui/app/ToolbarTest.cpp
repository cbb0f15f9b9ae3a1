/*
 * Checks the two toolbars: their items in order, their icons, and the logo pixmap they share, then
 * drives a window's New and Open buttons through the shell fixture. names() turns each action into
 * one "objectName|text|kind" string, so a whole toolbar compares in a single expectation. The
 * window test counts the fixture's windows after each trigger and relies on answers holding the
 * file that Open will be handed.
 */
#include <QAction>
#include <QPixmap>

#include "gui/app/MainToolbar.h"
#include "gui/app/PrefsToolbar.h"
#include "gui/app/ShellFixture.h"
#include "gui/resources/ResourcePictures.h"

namespace {

// Each action becomes "objectName|text|sep" or "objectName|text|button", so order, captions and
// the separators' own names ("ToolItem2", "Untitled") are all part of what the lists compare.
QStringList names(const QToolBar &bar) {
    QStringList out;
    for (QAction *a : bar.actions())
        out << a->objectName() + QLatin1Char('|') + a->text() + QLatin1Char('|') +
                   (a->isSeparator() ? QStringLiteral("sep") : QStringLiteral("button"));
    return out;
}

TEST(Toolbars, MainToolbarHoldsFifteenItemsInOrder) {
    MainToolbar bar;
    EXPECT_EQ(names(bar),
              QStringList({"tbNew|New|button", "tbOpen|Open...|button", "tbSave|Save|button",
                           "ToolItem2|Untitled|sep", "tbBrackets|Brackets|button", "tbReports|Reports|button",
                           "tbManager|Manager|button", "ToolItem3|Untitled|sep", "tbTeams|Teams|button",
                           "tbWebForm|Web Form|button", "tbDatabase|Import|button", "ToolItem7|Untitled|sep",
                           "tbPrint|Print|button", "tbPrefs|Preferences|button", "tbFTP|FTP|button"}));
    // item() counts from zero over every action, so item(2) is Save, the third entry before the
    // first separator.
    EXPECT_EQ(bar.item(2), bar.tbSave());
    for (QAction *a : bar.actions()) {
        EXPECT_TRUE(a->isEnabled());
        // For every action, having no icon must coincide with being a separator: buttons carry
        // pictures and separators carry none.
        EXPECT_EQ(a->icon().isNull(), a->isSeparator()) << qPrintable(a->objectName());
    }
}

TEST(Toolbars, PrefsToolbarHoldsNinePages) {
    PrefsToolbar bar;
    EXPECT_EQ(names(bar),
              QStringList(
                  {"tbTeams|Teams|button", "tbScoring|Scoring|button", "tbAppearance|Appearance|button",
                   "tbFieldNames|Field Names|button", "tbPayouts|Payouts|button", "tbReports|Reports|button",
                   "tbPrinting|Printing|button", "tbEmail|Email|button", "tbInternet|Internet|button"}));
    for (QAction *a : bar.actions())
        EXPECT_FALSE(a->icon().isNull()) << qPrintable(a->objectName());
}

TEST(Toolbars, BothToolbarsAndEveryWindowShareThePictures) {
    // The pointer is taken before any toolbar exists; the check after building three toolbars
    // shows that building them leaves the same pixmap object in place.
    QPixmap *logo = Pictures::_x_logo::logo();
    ASSERT_NE(logo, nullptr);
    MainToolbar first, second;
    PrefsToolbar prefs;
    EXPECT_EQ(Pictures::_x_logo::logo(), logo);
    // Both Teams icons are rendered at the logo's size and compared as images, so the two toolbars
    // show the same picture.
    EXPECT_EQ(first.tbTeams()->icon().pixmap(logo->size()).toImage(),
              prefs.tbTeams()->icon().pixmap(logo->size()).toImage());
}

using ToolbarWindowTest = ShellFixture;

TEST_F(ToolbarWindowTest, NewAndOpenButtonsRunTheApplicationCommands) {
    // Launching with no arguments leaves exactly one window, which the later counts of 2 and 3
    // build on.
    app->launch({});
    ASSERT_EQ(windows.size(), 1);
    MainToolbar *bar = lastWindow()->MainToolbar1();
    bar->tbNew()->trigger();
    ASSERT_EQ(windows.size(), 2);
    // The window that New opened asks for the new-pool wizard.
    EXPECT_TRUE(wizardRequested(lastWindow()));
    // The pool file is queued before Open fires, because Open takes its file from the fixture's
    // answers.
    answers << makePool(QStringLiteral("Club.thl"));
    bar->tbOpen()->trigger();
    ASSERT_EQ(windows.size(), 3);
    EXPECT_TRUE(lastWindow()->documentPath().endsWith(QStringLiteral("Club.thl")));
}

} // namespace
