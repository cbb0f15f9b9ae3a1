/*
 * Drives two style editors offscreen. wCSS edits the Main Report and Bracket sheets through a
 * style list and a property list split by a draggable bar, with values typed into the second
 * column or picked through a colour hook, plus Apply, Save, Cancel, the close box, Reset, themes
 * and a preview. The fixture shows a window on a saved document and restores its hooks afterwards;
 * helpers find rows by text, type values through the tree's line editor and read stored sheets
 * back through CSSengine. Edits stay in the window until Apply or Save, and the tests check that
 * each writes only the sheet in use. wTemplateEdit keeps each template's edits across switches
 * until Save or Cancel, and closes when its document is destroyed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>

#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "core/styles/StyleSheetEditorModel.h"
#include "core/styles/TemplateEditorModel.h"
#include "gui/controls/SmartSplitter.h"
#include "gui/controls/cButton.h"
#include "gui/styles/wCSS.h"
#include "gui/styles/wTemplateEdit.h"
#include "support/LayoutChecks.h"
#include "support/ScriptedPrompter.h"
#include "support/ViewerPage.h"
#include "support/WhenShown.h"

namespace {

// Store keys of the two sheets; a test checks a key is absent to show that sheet was never
// written.
const QString kMain = QStringLiteral("MasterStyles.css");
const QString kBracket = QStringLiteral("BracketStyles.css");

// Runs f on the next modal dialog once it shows.
void onNextDialog(std::function<void(QDialog *)> f) {
    // Queued so the search runs once the click that follows has entered the dialog's own event
    // loop; that click returns only after f closes the dialog, so f must accept or reject it.
    // qWaitFor gives up after its default five seconds, and the ASSERT then leaves only this
    // lambda.
    QTimer::singleShot(0, [f] {
        QDialog *dialog = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            return dialog != nullptr;
        });
        ASSERT_TRUE(shown);
        f(dialog);
    });
}

void clickButton(cButton *button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
}

class wCSSTest : public ::testing::Test {
protected:
    // The document is marked saved first so isSaved later tells whether an action wrote to it; the
    // hooks are copied before any window exists, so a test may replace them and TearDown can put
    // them back.
    void SetUp() override {
        doc.SetSaved(true);
        savedHooks = wCSS::hooks();
        window = std::make_unique<wCSS>(doc);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        wCSS::hooks() = savedHooks;
    }

    // Returns the first top-level row whose first column equals the text, or -1.
    int row(QTreeWidget *list, const QString &text) const {
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->text(0) == text)
                return r;
        return -1;
    }
    void selectStyle(const QString &selector) {
        const int r = row(window->lbStyleNames(), selector);
        // A failed ASSERT here leaves only this helper; the test goes on with whatever was current
        // before.
        ASSERT_GE(r, 0) << qPrintable(selector);
        window->lbStyleNames()->setCurrentItem(window->lbStyleNames()->topLevelItem(r));
    }
    QTreeWidgetItem *property(const QString &name) const {
        const int r = row(window->lbProperties(), name);
        return r < 0 ? nullptr : window->lbProperties()->topLevelItem(r);
    }
    // Types a new value into a value cell, as the manager does after a double click.
    void typeValue(const QString &name, const QString &value) {
        QTreeWidgetItem *item = property(name);
        ASSERT_NE(item, nullptr) << qPrintable(name);
        // Opens the delegate's line editor on column 1; it is found among the tree's children,
        // cleared by select-all and Backspace, and committed with Return.
        window->lbProperties()->editItem(item, 1);
        auto *editor = window->lbProperties()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, value);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void chooseSheet(int sheet) {
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand to run the window's switch.
        window->puStyles()->setCurrentIndex(sheet);
        emit window->puStyles()->activated(sheet);
    }
    QString stored(const QString &key, const QString &selector, const QString &name) const {
        // Parses the text stored under key and returns the value paired by index with the property
        // in the named style; an absent key, style or property gives an empty string.
        CSSengine engine;
        engine.LoadStylesFromText(doc.store().GetString(key, QString()));
        for (const StyleClass &s : engine.styles)
            if (s.name == selector)
                for (int j = 0; j < s.properties.size(); ++j)
                    if (s.properties.at(j) == name)
                        return s.values.at(j);
        return QString();
    }

    // Every control of the window is whole and takes a click at its centre,
    // and the splitter lies between the lists, which meet it.
    void expectEveryControlInReach() {
        // Posted events, pending layout requests among them, are delivered first so the geometries
        // read below are current.
        QApplication::sendPostedEvents();
        // The picture buttons over the lists are controls of our own: named with the rest.
        QList<QWidget *> controls = LayoutChecks::inputControls(window.get(), window.get());
        for (cButton *b :
             {window->bAddStyle(), window->bDeleteStyle(), window->bAddProp(), window->bDeleteProp()})
            controls << b;
        // Fourteen: the inputs LayoutChecks finds plus the four picture buttons.
        EXPECT_EQ(controls.size(), 14);
        const QStringList unclickable = LayoutChecks::unclickable(window.get(), controls);
        EXPECT_TRUE(unclickable.isEmpty()) << qPrintable(unclickable.join(QStringLiteral("; ")));
        const QStringList misfits = LayoutChecks::misfits(window.get(), window.get());
        EXPECT_TRUE(misfits.isEmpty()) << qPrintable(misfits.join(QStringLiteral("; ")));
        const QWidget *bar = window->splitterCSS();
        // Right edge plus one equals the next left edge: list, bar and property list touch with no
        // gap.
        EXPECT_EQ(window->lbStyleNames()->geometry().right() + 1, bar->x());
        EXPECT_EQ(bar->geometry().right() + 1, window->lbProperties()->x());
        // Controls sit under different parents, so each rectangle is mapped into window
        // coordinates before testing overlap.
        const auto inWindow = [this](const QWidget *w) {
            return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        };
        for (QWidget *control : controls)
            EXPECT_FALSE(inWindow(control).intersects(inWindow(bar))) << qPrintable(control->objectName());
    }

    // Declared before doc, which is built with it and destroyed first.
    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
    std::unique_ptr<wCSS> window;
    wCSS::Hooks savedHooks;
};

TEST_F(wCSSTest, FirstOpening) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Modify Web Styles"));
    EXPECT_EQ(window->puStyles()->currentText(), QStringLiteral("Main Report"));
    EXPECT_EQ(window->puThemes()->currentText(), QStringLiteral("Select ..."));
    EXPECT_EQ(window->puThemes()->itemText(window->puThemes()->count() - 1),
              QStringLiteral("Convert From 2013 Files"));
    EXPECT_TRUE(window->lbStyleNames()->selectedItems().isEmpty());
    EXPECT_GT(window->lbStyleNames()->topLevelItemCount(), 5);
    // With no style selected only Add Style is enabled among the list buttons, and Apply waits for
    // a change.
    EXPECT_TRUE(window->cbColor()->isChecked());
    EXPECT_FALSE(window->bApply()->isEnabled());
    EXPECT_FALSE(window->bDeleteStyle()->isEnabled());
    EXPECT_FALSE(window->bAddProp()->isEnabled());
    EXPECT_FALSE(window->bDeleteProp()->isEnabled());
    EXPECT_TRUE(window->bAddStyle()->isEnabled());
    // The bar starts 195 pixels into the window when no position is stored.
    EXPECT_EQ(window->splitterPosition(), 195);
    EXPECT_TRUE(window->stComment()->text().startsWith(QStringLiteral("To modify a property value")));
    // Selecting a style replaces the instructions with that style's description.
    selectStyle(QStringLiteral(".title"));
    EXPECT_EQ(window->stComment()->text(), QStringLiteral("Pool title line"));
    EXPECT_TRUE(window->bDeleteStyle()->isEnabled());
    EXPECT_TRUE(window->bAddProp()->isEnabled());
}

TEST_F(wCSSTest, AnEditedValueSurvivesASwitchAndApplyStoresOnlyItsSheet) {
    selectStyle(QStringLiteral(".title"));
    // The edit lives in the window: after switching to Bracket and back the value is still there,
    // yet the document is still saved.
    typeValue(QStringLiteral("color"), QStringLiteral("#123456"));
    EXPECT_TRUE(window->bApply()->isEnabled());
    chooseSheet(StyleSheetEditorModel::Bracket);
    EXPECT_GE(row(window->lbStyleNames(), QStringLiteral("TH")), 0);
    chooseSheet(StyleSheetEditorModel::MainReport);
    selectStyle(QStringLiteral(".title"));
    ASSERT_NE(property(QStringLiteral("color")), nullptr);
    EXPECT_EQ(property(QStringLiteral("color"))->text(1), QStringLiteral("#123456"));
    EXPECT_TRUE(doc.isSaved());

    // Apply writes the Main Report sheet only, marks the document unsaved, disables itself and
    // leaves the window open.
    QTest::mouseClick(window->bApply(), Qt::LeftButton);
    EXPECT_FALSE(window->bApply()->isEnabled());
    EXPECT_FALSE(doc.isSaved());
    EXPECT_EQ(stored(kMain, ".title", "color"), QStringLiteral("#123456"));
    EXPECT_FALSE(doc.store().HasKey(kBracket));
    EXPECT_TRUE(window->isVisible());
    // Cancel keeps what was applied.
    QTest::mouseClick(window->bCancel(), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored(kMain, ".title", "color"), QStringLiteral("#123456"));
}

TEST_F(wCSSTest, TheColourPickerChangesOnlyTheColour) {
    QList<RgbColor> asked;
    // Stands in for the colour dialog: it records the colour offered and always returns pure red.
    wCSS::hooks().chooseColor = [&](QWidget *, RgbColor initial) {
        asked << initial;
        return std::optional<RgbColor>(RgbColor{255, 0, 0});
    };
    chooseSheet(StyleSheetEditorModel::Bracket);
    selectStyle(QStringLiteral(".team"));
    QTreeWidget *list = window->lbProperties();
    QTreeWidgetItem *border = property(QStringLiteral("border-bottom"));
    ASSERT_NE(border, nullptr);
    // The property column never opens the picker.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(border).topLeft() + QPoint(5, 5));
    EXPECT_TRUE(asked.isEmpty());
    const QRect value = list->visualRect(list->model()->index(list->indexOfTopLevelItem(border), 1));
    // A click in the value cell calls the hook once, offering 7F 7F 7F, and the returned red
    // replaces only the colour part, leaving 1px solid.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, value.center());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(), (RgbColor{0x7f, 0x7f, 0x7f}));
    EXPECT_EQ(border->text(1), QStringLiteral("1px solid #FF0000"));
    EXPECT_TRUE(window->bApply()->isEnabled());
    // Unchecked: an ordinary click.
    window->cbColor()->setChecked(false);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, value.center());
    EXPECT_EQ(asked.size(), 1);
    // Save writes only the Bracket sheet, along with the unchecked picker setting.
    QTest::mouseClick(window->bSave(), Qt::LeftButton);
    EXPECT_EQ(stored(kBracket, ".team", "border-bottom"), QStringLiteral("1px solid #FF0000"));
    EXPECT_FALSE(doc.store().HasKey(kMain));
    EXPECT_FALSE(doc.store().GetBoolean(QStringLiteral("CSS Use Color Picker"), true));
}

TEST_F(wCSSTest, StylesAndPropertiesAreAddedAndRemoved) {
    // The Add Style prompt offers [Style Name] selected, with no second field; accepting appends
    // that name as the last row, selects nothing and enables Apply.
    onNextDialog([](QDialog *prompt) {
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Add Style"));
        auto *name = prompt->findChild<QLineEdit *>(QStringLiteral("efName"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->selectedText(), QStringLiteral("[Style Name]"));
        EXPECT_EQ(prompt->findChild<QLineEdit *>(QStringLiteral("efWebName")), nullptr);
        prompt->accept();
    });
    clickButton(window->bAddStyle());
    QTreeWidget *styles = window->lbStyleNames();
    // The new row's index equals the count before it was added, the count checked after Delete
    // Style below.
    const int last = styles->topLevelItemCount() - 1;
    EXPECT_EQ(styles->topLevelItem(last)->text(0), QStringLiteral("[Style Name]"));
    EXPECT_TRUE(styles->selectedItems().isEmpty());
    EXPECT_TRUE(window->bApply()->isEnabled());

    styles->setCurrentItem(styles->topLevelItem(last));
    // Add Property has a second field, efWebName, whose text becomes the new property's value.
    onNextDialog([](QDialog *prompt) {
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Add Property"));
        prompt->findChild<QLineEdit *>(QStringLiteral("efName"))->setText(QStringLiteral("margin"));
        prompt->findChild<QLineEdit *>(QStringLiteral("efWebName"))->setText(QStringLiteral("0 auto"));
        prompt->accept();
    });
    clickButton(window->bAddProp());
    ASSERT_NE(property(QStringLiteral("margin")), nullptr);
    EXPECT_EQ(property(QStringLiteral("margin"))->text(1), QStringLiteral("0 auto"));
    // Cancel in the prompt adds nothing.
    onNextDialog([](QDialog *prompt) { prompt->reject(); });
    clickButton(window->bAddProp());
    EXPECT_EQ(window->lbProperties()->topLevelItemCount(), 1);

    window->lbProperties()->setCurrentItem(property(QStringLiteral("margin")));
    EXPECT_TRUE(window->bDeleteProp()->isEnabled());
    clickButton(window->bDeleteProp());
    EXPECT_EQ(window->lbProperties()->topLevelItemCount(), 0);
    EXPECT_FALSE(window->bDeleteProp()->isEnabled());
    // The new style is still current, so Delete Style removes it and leaves nothing selected.
    clickButton(window->bDeleteStyle());
    EXPECT_EQ(styles->topLevelItemCount(), last);
    EXPECT_TRUE(styles->selectedItems().isEmpty());
    EXPECT_FALSE(window->bDeleteStyle()->isEnabled());
}

TEST_F(wCSSTest, TheCloseBoxStoresNoSheetButTheWindowSettings) {
    // Dragging the splitter widens the style list and moves the property list and its buttons.
    SmartSplitter *bar = window->splitterCSS();
    const int listWidth = window->lbStyleNames()->width();
    const int propertiesLeft = window->lbProperties()->x();
    const int colourLeft = window->cbColor()->x();
    const QPoint grip(bar->width() / 2, bar->height() / 2);
    // Mouse events go straight to the bar, with global positions mapped from its own, so the drag
    // needs no real cursor.
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), QPointF(bar->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    send(QEvent::MouseMove, grip + QPoint(30, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grip + QPoint(30, 0), Qt::NoButton);
    // A 30-pixel drag moves the bar from 195 to 225 and shifts the property list and the colour
    // box with it.
    EXPECT_EQ(window->splitterPosition(), 225);
    EXPECT_EQ(window->lbStyleNames()->width(), listWidth + 30);
    EXPECT_EQ(window->lbProperties()->x(), propertiesLeft + 30);
    EXPECT_EQ(window->cbColor()->x(), colourLeft + 30);

    selectStyle(QStringLiteral(".title"));
    typeValue(QStringLiteral("color"), QStringLiteral("#000001"));
    window->cbColor()->setChecked(false);
    // Closing by the close box drops the typed colour but stores the splitter place and the picker
    // setting, and the document stays saved.
    window->close();
    EXPECT_FALSE(doc.store().HasKey(kMain));
    EXPECT_TRUE(doc.isSaved());
    EXPECT_EQ(doc.store().GetInteger(QStringLiteral("Splitter CSS position"), 0), 225);
    // The next opening puts it back there.
    wCSS again(doc);
    again.show();
    EXPECT_EQ(again.splitterPosition(), 225);
    EXPECT_FALSE(doc.store().GetBoolean(QStringLiteral("CSS Use Color Picker"), true));
}

TEST_F(wCSSTest, ResetThemesAndPreview) {
    // Reset, confirmed, reloads the shown sheet's default.
    chooseSheet(StyleSheetEditorModel::Bracket);
    // Delete Style with no selection does nothing, so TH is still there to select and delete.
    clickButton(window->bDeleteStyle()); // nothing selected: nothing happens
    selectStyle(QStringLiteral("TH"));
    clickButton(window->bDeleteStyle());
    EXPECT_LT(row(window->lbStyleNames(), QStringLiteral("TH")), 0);
    // Cancel on the reset question keeps TH deleted; Action reloads the Bracket defaults, TH among
    // them.
    prompter.queueAnswer(Prompter::kCancel);
    QTest::mouseClick(window->bReset(), Qt::LeftButton);
    EXPECT_LT(row(window->lbStyleNames(), QStringLiteral("TH")), 0);
    prompter.queueAnswer(Prompter::kAction);
    QTest::mouseClick(window->bReset(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastMessage(),
              QStringLiteral("Are you sure you want to reset all the styles to their default values?"));
    EXPECT_GE(row(window->lbStyleNames(), QStringLiteral("TH")), 0);

    // A theme recolours both sheets and keeps the selected style row.
    selectStyle(QStringLiteral("TH"));
    const int thRow = row(window->lbStyleNames(), QStringLiteral("TH"));
    QComboBox *themes = window->puThemes();
    // Index 1 is the first theme, index 0 being the Select ... prompt; after applying, the box
    // returns to index 0.
    themes->setCurrentIndex(1);
    emit themes->activated(1);
    EXPECT_EQ(themes->currentIndex(), 0);
    EXPECT_EQ(window->stComment()->text(), StyleSheetEditorModel::kThemeAppliedMessage);
    EXPECT_EQ(window->lbStyleNames()->currentItem(), window->lbStyleNames()->topLevelItem(thRow));
    // TH's color value must be the third colour of that first theme.
    const QString headingText = window->model().themes().first().colors.at(2);
    EXPECT_EQ(property(QStringLiteral("color"))->text(1), headingText);

    // The preview shows the sample page from a private temporary file, removed afterwards.
    QString shownFrom;
    QString shownText;
    // Runs on the viewer once it appears: waits for the page, records the file and its text,
    // checks its folder is closed to group and others, and presses Done.
    whenShown(QStringLiteral("wViewer"), [&](QWidget *w) {
        auto *viewer = static_cast<wViewer *>(w);
        EXPECT_TRUE(ViewerPage::waitForPage(*viewer));
        shownFrom = viewer->htmlPreview()->url().toLocalFile();
        shownText = ViewerPage::text(*viewer);
        EXPECT_TRUE(QFileInfo::exists(shownFrom));
        EXPECT_EQ(QFileInfo(QFileInfo(shownFrom).path()).permissions() &
                      (QFile::ReadOther | QFile::ReadGroup),
                  QFile::Permissions());
        QTest::mouseClick(viewer->bDone(), Qt::LeftButton);
    });
    QTest::mouseClick(window->bPreview(), Qt::LeftButton);
    EXPECT_TRUE(shownFrom.endsWith(QStringLiteral("/Tallyhouse Temp.htm")));
    EXPECT_TRUE(shownText.contains(QStringLiteral("Round of 64")));
    // The temporary page is gone once the viewer closes; the viewer's bounds were stored, but no
    // sheet was.
    EXPECT_FALSE(QFileInfo::exists(shownFrom));
    EXPECT_TRUE(doc.store().HasKey(QStringLiteral("HTML Viewer Window")));
    EXPECT_FALSE(doc.store().HasKey(kMain));
}

TEST_F(wCSSTest, EveryControlTakesAClickAtItsCentreWhereverTheSplitterIs) {
    // Each case resizes the window and, for a non-zero splitter, drags the bar there by the
    // difference from its current place: from 195, a target of 600 moves the grip 405 pixels
    // right.
    const struct {
        QSize size;
        int splitter; // in the window; 0 keeps it where it is
    } cases[] = {
        {{505, 480}, 0},   // as it opens
        {{900, 600}, 600}, // wide, the style list widened
        {{500, 480}, 350}, // the narrowest window, the bar as far right as it goes
        {{500, 480}, 40},  // the bar as far left as it goes
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2, splitter at %3")
                         .arg(c.size.width())
                         .arg(c.size.height())
                         .arg(c.splitter)
                         .toStdString());
        window->resize(c.size);
        if (c.splitter) {
            SmartSplitter *bar = window->splitterCSS();
            const QPoint grip(bar->width() / 2, bar->height() / 2);
            const QPoint to = grip + QPoint(c.splitter - window->splitterPosition(), 0);
            for (const auto &[type, at, buttons] :
                 {std::tuple{QEvent::MouseButtonPress, grip, Qt::MouseButtons(Qt::LeftButton)},
                  std::tuple{QEvent::MouseMove, to, Qt::MouseButtons(Qt::LeftButton)},
                  std::tuple{QEvent::MouseButtonRelease, to, Qt::MouseButtons(Qt::NoButton)}}) {
                QMouseEvent e(type, QPointF(at), QPointF(bar->mapToGlobal(at)), Qt::LeftButton, buttons,
                              Qt::NoModifier);
                QApplication::sendEvent(bar, &e);
            }
        }
        // Waits until the window has taken the new size before the layout is checked.
        QTRY_COMPARE(window->size(), c.size);
        expectEveryControlInReach();
    }
}

TEST_F(wCSSTest, APlaceKeptTooFarRightLeavesRoomForThePropertyButtons) {
    // The stored place of 450 is set before a window is built, and this new window replaces the
    // fixture's; at 500 wide its layout must still leave every control reachable.
    doc.rememberSettings([](FileClass &store) { PoolSettings::splitterCssPosition.set(store, 450); });
    window = std::make_unique<wCSS>(doc);
    window->resize(500, 480);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    expectEveryControlInReach();
    // The place asked for is kept for a wider window.
    EXPECT_EQ(window->splitterPosition(), 450);
}

TEST(wCSSOpenerTest, ModifyStylesActionKeepsTheWindowBounds) {
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    // ModifyStylesAction opens the window modally, so it is found as the active modal widget;
    // rejecting it still stores the window bounds.
    onNextDialog([](QDialog *window) {
        EXPECT_EQ(window->objectName(), QStringLiteral("wCSS"));
        window->reject();
    });
    wCSS::ModifyStylesAction(doc, nullptr);
    EXPECT_TRUE(doc.store().HasKey(QStringLiteral("CSS Styles Window")));
}

// openFor returns a bare pointer to an editor that deletes itself on closing, so the tests hold it
// in QPointer and wait for it to turn null.
class wTemplateEditTest : public ::testing::Test {
protected:
    wTemplateEdit *open() {
        auto *editor = wTemplateEdit::openFor(doc);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
        return editor;
    }
    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
};

TEST_F(wTemplateEditTest, EditsEveryTemplateAndSavesAllTen) {
    doc.setTemplateText(QStringLiteral("ReportTemplate.htm"), QStringLiteral("<html>stored</html>"));
    doc.SetSaved(true);
    QPointer<wTemplateEdit> editor = open();
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Template Editor"));
    // The menu holds 12 rows and opens on Master Styles, whose built-in text shows since nothing
    // is stored under its key.
    EXPECT_EQ(editor->pmTemplate()->count(), 12);
    EXPECT_EQ(editor->pmTemplate()->currentText(), QStringLiteral("Master Styles (CSS)"));
    EXPECT_EQ(editor->efContents()->toPlainText(), Resources::_x_MasterStyles1::MasterStyles1());

    // Row 3 shows the text stored under ReportTemplate.htm.
    editor->pmTemplate()->setCurrentIndex(3);
    EXPECT_EQ(editor->efContents()->toPlainText(), QStringLiteral("<html>stored</html>"));
    editor->efContents()->selectAll();
    QTest::keyClicks(editor->efContents(), QStringLiteral("<html>edited</html>"));
    editor->pmTemplate()->setCurrentIndex(0);
    editor->efContents()->setPlainText(QStringLiteral("body { }"));
    // Edits are held per template: row 3 still has its typed text after a trip to row 0.
    editor->pmTemplate()->setCurrentIndex(3);
    EXPECT_EQ(editor->efContents()->toPlainText(), QStringLiteral("<html>edited</html>"));
    // Revert goes back to the stored text, and Default on row 1 loads the built-in bracket styles;
    // neither touches the document.
    QTest::mouseClick(editor->bRevert(), Qt::LeftButton);
    EXPECT_EQ(editor->efContents()->toPlainText(), QStringLiteral("<html>stored</html>"));
    editor->pmTemplate()->setCurrentIndex(1);
    editor->efContents()->setPlainText(QStringLiteral("x"));
    QTest::mouseClick(editor->bDefault(), Qt::LeftButton);
    EXPECT_EQ(editor->efContents()->toPlainText(), Resources::_x_BracketStyles1::BracketStyles1());
    EXPECT_TRUE(doc.isSaved());

    // Save closes the editor, marks the document unsaved and writes a key for every non-separator
    // row, including rows never opened; row 3, reverted, keeps its stored text.
    QTest::mouseClick(editor->bSave(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
    EXPECT_FALSE(doc.isSaved());
    EXPECT_EQ(doc.store().GetString(QStringLiteral("MasterStyles.css"), {}), QStringLiteral("body { }"));
    EXPECT_EQ(doc.store().GetString(QStringLiteral("ReportTemplate.htm"), {}),
              QStringLiteral("<html>stored</html>"));
    for (const TemplateEditorModel::Row &row : TemplateEditorModel::rows())
        EXPECT_TRUE(row.isSeparator() || doc.store().HasKey(row.key)) << qPrintable(row.key);
    EXPECT_TRUE(doc.store().HasKey(QStringLiteral("wTemplateEdit Window")));
}

TEST_F(wTemplateEditTest, CancelDropsTheEditsAndAGonePoolClosesTheEditor) {
    doc.SetSaved(true);
    QPointer<wTemplateEdit> editor = open();
    editor->efContents()->setPlainText(QStringLiteral("dropped"));
    // Cancel closes without writing any template; the document stays saved and only the window
    // bounds are stored.
    QTest::mouseClick(editor->bCancel(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
    EXPECT_FALSE(doc.store().HasKey(QStringLiteral("MasterStyles.css")));
    EXPECT_TRUE(doc.isSaved());
    EXPECT_TRUE(doc.store().HasKey(QStringLiteral("wTemplateEdit Window")));

    doc.rememberSettings([](FileClass &store) {
        store.SetBoolean(QStringLiteral("Web Entry Form Template Horizontal"), true);
    });
    // The web-entry opener picks the row from the horizontal setting and its flag: false with the
    // setting on gives Horizontal, true gives No Submit.
    editor = wTemplateEdit::openForWebEntryForm(doc, false);
    EXPECT_EQ(editor->pmTemplate()->currentText(), QStringLiteral("Web Entry Form (Horizontal)"));
    editor->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
    editor = wTemplateEdit::openForWebEntryForm(doc, true);
    EXPECT_EQ(editor->pmTemplate()->currentText(), QStringLiteral("Web Entry Form (No Submit)"));

    // The pool goes away first: the editor closes without touching it.
    {
        ScriptedPrompter other;
        auto gone = std::make_unique<PoolDocument>(other);
        QPointer<wTemplateEdit> orphan = wTemplateEdit::openFor(*gone);
        // Destroying the document closes the editor opened on it.
        gone.reset();
        EXPECT_TRUE(QTest::qWaitFor([&] { return orphan.isNull(); }));
    }
    editor->close();
}

} // namespace
