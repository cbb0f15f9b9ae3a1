/*
 * Exercises the bracket tool sheets and commands of the pool program with GoogleTest: the
 * quick-pick generation sheet, Find, the compare sheet, export, the First Four correction and the
 * results upload. Each test starts from a fixture pool with three added entries and a list order
 * kept in `rows`, which the commands use to turn list rows into entry indices. Modal sheets are
 * driven from `whenShown` callbacks, which run once the named window appears, while `exec` or the
 * command is still waiting. The test then checks the command's result and the pool's entries and
 * stored settings. `ScriptedPrompter` stands in for message boxes, recording each prompt and
 * handing back queued answers.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "core/bracket/BracketExport.h"
#include "core/bracket/ToolsFixtures.h"
#include "core/model/PoolRecords.h"
#include "core/platform/Keyring.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"
#include "core/webdb/MakerServer.h"
#include "gui/bracket/BracketToolCommands.h"
#include "gui/bracket/ccBracketInfo.h"
#include "gui/bracket/wCompareSelect.h"
#include "gui/bracket/wFind.h"
#include "gui/bracket/wZiviRaz.h"
#include "gui/controls/ThListbox.h"
#include "gui/controls/numberTextField.h"
#include "gui/platform/FileDialogs.h"
#include "support/LayoutChecks.h"
#include "support/LocalSockets.h"
#include "support/PhpServer.h"
#include "support/ScriptedPrompter.h"
#include "support/WhenShown.h"

using namespace ToolsFixtures;
using BracketToolCommands::EntryRows;

namespace {

// Looks up a descendant widget by object name and type. If none is found it records a non-fatal
// failure naming the object and returns null, so later checks in the same callback still run.
template <typename T> T *child(QWidget *w, const char *name) {
    T *found = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Shared fixture: a pool, the prompter it reports through, the list's row order and selection, and
// a seeded random source.
class BracketToolsGuiTest : public ::testing::Test {
protected:
    // Joanne, ANNA and Bob get entry indices 1, 2 and 3, after the results entry at index 0.
    void SetUp() override {
        doc = pool(prompter, QStringLiteral("Teams_2014_Men"));
        addEntry(*doc, QStringLiteral("Joanne"), QStringLiteral("jo@example.org"));
        addEntry(*doc, QStringLiteral("ANNA"), QStringLiteral("anna@example.org"));
        addEntry(*doc, QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
        // Entry i scores 10*i: Joanne 10, ANNA 20, Bob 30. The compare test's expected order rests
        // on these numbers.
        for (int i = 1; i <= 3; ++i)
            PoolFixtures::setScore(*doc, i, 10 * i);
        // The list shows the entries in the order The Results, Bob, Joanne, ANNA.
        rows.rowEntries = {0, 3, 1, 2};
    }

    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
    // Row-to-entry map and selected rows; commands read selections through it, so row 1 means
    // entry 3 (Bob).
    EntryRows rows;
    // A fixed seed makes the generated picks repeat from run to run.
    QRandomGenerator random{7};
};

TEST_F(BracketToolsGuiTest, TheQuickPickSheetChecksTheFormatAndTheNumberField) {
    wZiviRaz sheet(prompter, 1);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Generate ZiviRazs"));
    EXPECT_EQ(sheet.cbFormat()->currentText(), QStringLiteral(" (QPnn)"));
    EXPECT_EQ(sheet.efNumber()->text(), QStringLiteral("1"));
    EXPECT_TRUE(sheet.rbRandom(0)->isChecked());

    bool drove = false;
    // The callback runs inside `exec` below, after the sheet is shown, so every click here happens
    // while the dialog is modal.
    whenShown(QStringLiteral("wZiviRaz"), [&](QWidget *) {
        sheet.efNumber()->clear();
        // Letters are dropped as they are typed while digits and the point are kept: "a1x2.5"
        // leaves "12.5".
        QTest::keyClicks(sheet.efNumber(), QStringLiteral("a1x2.5"));
        EXPECT_EQ(sheet.efNumber()->text(), QStringLiteral("12.5"));

        sheet.cbFormat()->setCurrentText(QStringLiteral(" (QP)"));
        QTest::mouseClick(sheet.bCreate(), Qt::LeftButton);
        // A format without "nn" is refused with a message, and the sheet stays open for another
        // try.
        EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Format must contain 'nn' within the text."));
        EXPECT_TRUE(sheet.isVisible());

        sheet.cbFormat()->setCurrentText(QStringLiteral("#NN"));
        sheet.efNumber()->setText(QStringLiteral("10001"));
        // Cleared so that the next check sees only the message from this click.
        prompter.clear();
        QTest::mouseClick(sheet.bCreate(), Qt::LeftButton);
        // 10001 is refused with a message that names 10000, and the sheet again stays open.
        EXPECT_TRUE(prompter.lastMessage().contains(QStringLiteral("10000")))
            << prompter.lastMessage().toStdString();
        EXPECT_TRUE(sheet.isVisible());

        sheet.efNumber()->setText(QStringLiteral("3"));
        // Set before the accepting click, which closes the sheet and lets `exec` return.
        drove = true;
        QTest::mouseClick(sheet.bCreate(), Qt::LeftButton);
    });
    // Neither refused Create ended the sheet; the third did.
    EXPECT_EQ(sheet.exec(), QDialog::Accepted);
    // Proves the callback ran, so the checks inside it were made.
    EXPECT_TRUE(drove);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(BracketToolsGuiTest, GenerateWithSeveralSelectedUsesEachTemplateAndCancelKeepsThePool) {
    // Rows 1 and 3 map to entries 3 (Bob) and 2 (ANNA) through `rowEntries`.
    rows.selectedRows = {1, 3}; // Bob, then ANNA
    whenShown(QStringLiteral("wZiviRaz"), [](QWidget *w) {
        auto *name = child<QLineEdit>(w, "efName");
        // With more than one row selected, the name and e-mail fields are disabled and the name
        // shows a count instead of a name.
        EXPECT_EQ(name->text(), QStringLiteral("[2 Entries Selected...]"));
        EXPECT_FALSE(name->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(w, "efEmail")->isEnabled());
        child<QLineEdit>(w, "efNumber")->setText(QStringLiteral("2"));
        // Two picks per selected entry with the "-nn" format: 2 templates x 2 = 4 new entries.
        child<QComboBox>(w, "cbFormat")->setCurrentIndex(1); // "-nn"
        QTest::mouseClick(child<QPushButton>(w, "bCreate"), Qt::LeftButton);
    });
    const QuickPicks::Outcome out =
        BracketToolCommands::GenerateZiviRazs(nullptr, *doc, prompter, rows, nullptr, &random);
    // New entries are appended after the four existing ones, so the first one lands at index 4.
    // They are grouped by template in selection order: Bob-1, Bob-2, ANNA-1, ANNA-2, which puts
    // ANNA-2 at index 7.
    EXPECT_EQ(out.made, 4);
    EXPECT_EQ(out.firstNew, 4);
    EXPECT_EQ(doc->entries().at(4).name, QStringLiteral("Bob-1"));
    EXPECT_EQ(doc->entries().at(7).name, QStringLiteral("ANNA-2"));
    // Each generated entry takes its template's e-mail.
    EXPECT_EQ(doc->entries().at(7).email, QStringLiteral("anna@example.org"));
    // The chosen format is stored in the pool and offered again on the next run.
    EXPECT_EQ(doc->store().GetString(QStringLiteral("ZiviRaz Name Format"), QString()),
              QStringLiteral("-nn"));

    // One selected: its name and e-mail are offered; Cancel after editing the format stores nothing.
    rows.selectedRows = {2};
    // Row 2 is Joanne (entry 1), so her name and e-mail fill the fields, and the combo opens on
    // the stored "-nn".
    whenShown(QStringLiteral("wZiviRaz"), [](QWidget *w) {
        EXPECT_EQ(child<QLineEdit>(w, "efName")->text(), QStringLiteral("Joanne"));
        EXPECT_EQ(child<QLineEdit>(w, "efEmail")->text(), QStringLiteral("jo@example.org"));
        EXPECT_EQ(child<QComboBox>(w, "cbFormat")->currentText(), QStringLiteral("-nn"));
        child<QComboBox>(w, "cbFormat")->setCurrentText(QStringLiteral("~nn"));
        QTest::mouseClick(child<QPushButton>(w, "bCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(BracketToolCommands::GenerateZiviRazs(nullptr, *doc, prompter, rows, nullptr, &random).made, 0);
    // Still the eight entries from the first run.
    EXPECT_EQ(doc->entries().size(), 8);
    EXPECT_EQ(doc->store().GetString(QStringLiteral("ZiviRaz Name Format"), QString()),
              QStringLiteral("-nn"));
}

// Stores display names for the first two entry fields, which become the labels of the Find
// checkboxes.
TEST_F(BracketToolsGuiTest, FindSelectsTheMatchingRowsAndRemembersTheBoxes) {
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Entry Field Name 0"), QStringLiteral("Name"));
    });
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Entry Field Name 1"), QStringLiteral("E-mail"));
    });
    whenShown(QStringLiteral("wFind"), [](QWidget *w) {
        EXPECT_EQ(child<QCheckBox>(w, "cbInfo0")->text(), QStringLiteral("Name"));
        // By default the first two boxes are checked and the third is not.
        EXPECT_TRUE(child<QCheckBox>(w, "cbInfo0")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(w, "cbInfo1")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(w, "cbInfo2")->isChecked());
        child<QCheckBox>(w, "cbInfo1")->setChecked(false);
        // With E-mail unchecked, only names are searched, and "ann" matches "Joanne" and "ANNA"
        // regardless of case.
        QTest::keyClicks(child<QLineEdit>(w, "efFind"), QStringLiteral("ann"));
        QTest::mouseClick(child<QPushButton>(w, "bFind"), Qt::LeftButton);
    });
    const auto found = BracketToolCommands::FindBracket(nullptr, *doc, rows);
    ASSERT_TRUE(found.has_value());
    // The result is list rows, not entry indices: Joanne is row 2 and ANNA is row 3.
    EXPECT_EQ(*found, (QList<int>{2, 3})); // Joanne and ANNA, in their rows
    // The default passed here is true, so a false result shows that the unchecked state was stored
    // by Find.
    EXPECT_FALSE(doc->store().GetBoolean(QStringLiteral("Find CB Value 1"), true));

    // Cancel leaves the boxes as they were stored.
    whenShown(QStringLiteral("wFind"), [](QWidget *w) {
        // The box opens in the state stored by the previous Find.
        EXPECT_FALSE(child<QCheckBox>(w, "cbInfo1")->isChecked());
        child<QCheckBox>(w, "cbInfo1")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(w, "bCancel"), Qt::LeftButton);
    });
    // Cancel yields no result, and the box change made before it is not stored.
    EXPECT_FALSE(BracketToolCommands::FindBracket(nullptr, *doc, rows).has_value());
    EXPECT_FALSE(doc->store().GetBoolean(QStringLiteral("Find CB Value 1"), true));
}

TEST_F(BracketToolsGuiTest, SheetsAreLaidOutSoNoTextIsClippedUnderALargerFont) {
    // Each sheet is built and checked at the normal font size and at 1.8 times that size.
    for (const qreal factor : {1.0, 1.8}) {
        // The enlarged font applies only while this object lives, which is one pass of the loop.
        const LargerApplicationFont font(factor);
        wZiviRaz quickPicks(prompter, 1);
        wFind find;
        find.setFields({QStringLiteral("Display Name"), QStringLiteral("E-mail"),
                        QStringLiteral("A rather long field name"), QStringLiteral("Info 2"),
                        QStringLiteral("Info 3"), QStringLiteral("Info 4"), QStringLiteral("Info 5")},
                       FindBracket::kDefaultFields);
        // The compare sheet is built from the fixture pool, so its list has content to lay out.
        wCompareSelect compare(*doc);
        struct Sheet {
            QDialog *dialog;
            // The size each sheet is designed at. The checks below use it as a lower bound.
            QSize design;
        };
        for (const Sheet &sheet : {Sheet{&quickPicks, QSize(326, 247)}, Sheet{&find, QSize(348, 197)},
                                   Sheet{&compare, QSize(200, 64)}}) {
            sheet.dialog->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.dialog));
            const std::string name = sheet.dialog->objectName().toStdString();
            // `clippedControls` lists each control whose text does not fit; it must be empty at
            // both font sizes.
            EXPECT_TRUE(clippedControls(sheet.dialog).isEmpty())
                << name << " x" << factor << ": "
                << clippedControls(sheet.dialog).join(QStringLiteral("; ")).toStdString();
            // The design size is the least the sheet takes.
            EXPECT_GE(sheet.dialog->minimumWidth(), sheet.design.width()) << name;
            EXPECT_GE(sheet.dialog->minimumHeight(), sheet.design.height()) << name;
            EXPECT_GE(sheet.dialog->width(), sheet.design.width()) << name;
            // Cancel and the action sit in a button box, in the sheet's bottom right.
            auto *cancel = sheet.dialog->findChild<QPushButton *>(QStringLiteral("bCancel"));
            ASSERT_NE(cancel, nullptr) << name;
            // Cancel must be a child of a `QDialogButtonBox`, not placed freely on the sheet.
            EXPECT_NE(qobject_cast<QDialogButtonBox *>(cancel->parentWidget()), nullptr) << name;
            sheet.dialog->hide();
        }
        // The info panel on the bracket canvas: labels and fields side by side, as wide as needed.
        ccBracketInfo info;
        // The longest label text, so the field column must clear this label.
        info.stInfo(2)->setText(QStringLiteral("Favourite tournament memory"));
        info.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
        // Called with no pool attached. The label texts set above must survive, and the rows are
        // fitted to them.
        info.UpdateAttributes(); // no pool yet: keeps the texts, fits the rows
        EXPECT_TRUE(clippedControls(&info).isEmpty())
            << clippedControls(&info).join(QStringLiteral("; ")).toStdString();
        EXPECT_GE(info.width(), 344);
        // The first field starts at or beyond the right edge of the widest label, so labels and
        // fields do not overlap.
        EXPECT_GT(info.info(0)->x(), info.stInfo(0)->x() + info.stInfo(2)->width() - 1);

        // The find boxes keep their two columns: fields 0-3 left, 4-6 right, in order.
        EXPECT_LT(find.cbInfo(0)->x(), find.cbInfo(4)->x());
        // Boxes 0 and 3 share a column, and box 4 heads a second column to the right on box 0's
        // row.
        EXPECT_EQ(find.cbInfo(0)->x(), find.cbInfo(3)->x());
        EXPECT_LT(find.cbInfo(0)->y(), find.cbInfo(1)->y());
        EXPECT_EQ(find.cbInfo(0)->y(), find.cbInfo(4)->y());
    }
}

TEST_F(BracketToolsGuiTest, CompareSheetListsEveryEntryBestFirstAndCountsTheChoice) {
    // Marks ANNA (entry 2). This makes the scores stale, so they are set again below.
    PoolFixtures::editEntry(*doc, 2, [&](EntryClass &e) { e.ziviRaz = true; });
    // The flag made the scores stale: they are worked out again, then given.
    for (int i = 1; i <= 3; ++i)
        PoolFixtures::setScore(*doc, i, 10 * i);
    // The results entry scores 15, which places it between ANNA and Joanne.
    PoolFixtures::setScore(*doc, 0, 15);
    wCompareSelect sheet(*doc);
    sheet.show();
    ThListbox *list = sheet.lbEntries();
    ASSERT_EQ(list->ListCount(), 4);
    const QStringList names{list->Cell(0, 2), list->Cell(1, 2), list->Cell(2, 2), list->Cell(3, 2)};
    // Rows are sorted by score, highest first: Bob 30, ANNA 20, The Results 15, Joanne 10.
    EXPECT_EQ(names, (QStringList{"Bob", "ANNA", "The Results", "Joanne"})); // 30, 20, 15, 10
    // Column 1 marks the flagged entry, ANNA, in row 1.
    EXPECT_EQ(list->Cell(1, 1), QStringLiteral("*"));
    EXPECT_TRUE(list->isColumnHidden(0));
    // Compare starts disabled because nothing is selected.
    EXPECT_FALSE(sheet.bCompare()->isEnabled());

    list->topLevelItem(2)->setSelected(true);
    list->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(sheet.bCompare()->isEnabled());
    EXPECT_EQ(sheet.stSelected()->text(), QStringLiteral("2 of 4 selected"));
    // Rows 0 and 2 give entries 3 (Bob) and 0 (results), in row order rather than the order they
    // were clicked.
    EXPECT_EQ(sheet.selectedEntries(), (QList<int>{3, 0})); // in the list's order
    list->clearSelection();
    EXPECT_FALSE(sheet.bCompare()->isEnabled());
    // Clearing the selection disables Compare and empties the count label.
    EXPECT_TRUE(sheet.stSelected()->text().isEmpty());

    // Row 3 is Joanne, entry 1.
    list->topLevelItem(3)->setSelected(true);
    // Hidden so that `exec` shows the sheet again, at which point the callback clicks Compare.
    sheet.hide();
    whenShown(QStringLiteral("wCompareSelect"),
              [&sheet](QWidget *) { QTest::mouseClick(sheet.bCompare(), Qt::LeftButton); });
    EXPECT_EQ(sheet.exec(), QDialog::Accepted);
    EXPECT_EQ(sheet.selectedEntries(), QList<int>{1});
}

// Cancel, Escape and the window's close all leave the sheet without a choice.
TEST_F(BracketToolsGuiTest, CompareSheetLeftWithoutCompareIsRejected) {
    // Each way of leaving is run on a fresh sheet.
    const std::function<void(wCompareSelect &)> leaves[] = {
        [](wCompareSelect &sheet) { QTest::mouseClick(sheet.bCancel(), Qt::LeftButton); },
        [](wCompareSelect &sheet) { QTest::keyClick(&sheet, Qt::Key_Escape); },
        [](wCompareSelect &sheet) { sheet.close(); },
    };
    for (const auto &leave : leaves) {
        wCompareSelect sheet(*doc);
        // A row is selected first, so each rejection comes from how the sheet was left and not
        // from an empty selection.
        sheet.lbEntries()->setListIndex(0);
        whenShown(QStringLiteral("wCompareSelect"), [&](QWidget *) { leave(sheet); });
        EXPECT_EQ(sheet.exec(), QDialog::Rejected);
        EXPECT_FALSE(sheet.isVisible());
    }
}

// The file dialog is replaced by a function that records each request and returns `answer`. An
// empty answer acts as a cancelled dialog.
TEST_F(BracketToolsGuiTest, ExportWritesTheSelectedRowsToTheChosenFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picked"));
    rows.selectedRows = {0, 1, 3};
    QList<FileDialogs::Request> asked;
    QString answer;
    const FileDialogs::ScopedAnswerer dialogs([&](const FileDialogs::Request &request) {
        asked << request;
        return answer;
    });
    // With no file chosen, the export reports failure after asking exactly once.
    EXPECT_FALSE(BracketToolCommands::ExportBrackets(nullptr, *doc, prompter, rows, nullptr));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().kind, FileDialogs::Request::Kind::Save);
    EXPECT_EQ(asked.first().objectName, QStringLiteral("ExportBracketsDialog"));
    // The request is a Save with a fixed object name and suggested file name.
    EXPECT_EQ(asked.first().suggestedName, QString::fromLatin1(BracketExport::kSuggestedName));
    answer = path;
    ASSERT_TRUE(BracketToolCommands::ExportBrackets(nullptr, *doc, prompter, rows, nullptr));
    // The written file is encrypted, and it decrypts back to text that a `FileClass` store can
    // parse.
    const ThCrypt::ReadResult read = ThCrypt::DecryptFile(path, prompter);
    ASSERT_EQ(read.status, ThCrypt::ReadResult::Status::Text);
    FileClass store(read.text, nullptr);
    QList<EntryClass> back;
    ASSERT_TRUE(PoolRecords::Get_TH_Array_Entry(store, QStringLiteral("Pool Entries"), back));
    // Rows 0, 1 and 3 map to entries 0, 3 and 2, and they are written in that row order.
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back.at(0).name, QStringLiteral("The Results"));
    EXPECT_EQ(back.at(1).name, QStringLiteral("Bob"));
    EXPECT_EQ(back.at(2).name, QStringLiteral("ANNA"));
}

TEST_F(BracketToolsGuiTest, FirstFourCorrectionOffersSelectedBracketsOnlyWithASelection) {
    // A pool from the First Four template. The results entry (0) picks 65 in game 64, while
    // entries A and B pick 18 there.
    auto ff = pool(prompter, QStringLiteral("Teams_2014_Men_FF"));
    ff->SetPick(0, 64, 65);
    for (const char *name : {"A", "B"})
        ff->SetPick(addEntry(*ff, QString::fromLatin1(name)), 64, 18);
    // Rows map directly to entries 0 to 2, and nothing is selected at first.
    EntryRows ffRows{{0, 1, 2}, {}};

    prompter.queueAnswer(Prompter::kCancel);
    EXPECT_FALSE(BracketToolCommands::MakeFirstFourCorrect(*ff, prompter, ffRows).has_value());
    ASSERT_EQ(prompter.shown().size(), 1);
    // With no selection, the prompt offers only "All Brackets". The queued Cancel then makes the
    // command return no count.
    EXPECT_TRUE(prompter.shown().at(0).alternateCaption.isEmpty());
    EXPECT_EQ(prompter.shown().at(0).actionCaption, QStringLiteral("All Brackets"));

    prompter.clear();
    ffRows.selectedRows = {2};
    // With row 2 (B) selected, a "Selected Brackets" choice appears, and the queued answer picks
    // it.
    prompter.queueAnswer(Prompter::kAlternate);
    EXPECT_EQ(BracketToolCommands::MakeFirstFourCorrect(*ff, prompter, ffRows), 1);
    EXPECT_EQ(prompter.shown().at(0).alternateCaption, QStringLiteral("Selected Brackets"));
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Number of Brackets updated: 1"));
    // Only B was updated: A keeps 18, and B's game-64 pick becomes -65.
    EXPECT_EQ(ff->entries().at(1).picksArray.at(64), 18);
    EXPECT_EQ(ff->entries().at(2).picksArray.at(64), -65);
}

// Upload tests share one local PHP server for the whole suite, started with the admin token under
// `TH_ADMIN_TOKEN`.
class ResultsUploadGuiTest : public BracketToolsGuiTest {
protected:
    static void SetUpTestSuite() {
        server =
            std::make_unique<PhpServer>(QMap<QString, QString>{{QStringLiteral("TH_ADMIN_TOKEN"), kToken}});
    }
    static void TearDownTestSuite() { server.reset(); }
    // Clears the server address so that no later test reaches a server set here.
    void TearDown() override { MakerServer::setBaseUrl(QString()); }

    // Waits for the reply the upload shows through the prompter and returns
    // its message and explanation (the prompter shows both as plain text).
    QString replyShown() {
        // Waits up to 20 s for a prompt beyond those already shown. On timeout it records a
        // failure and returns an empty string.
        const qsizetype before = prompter.shown().size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return prompter.shown().size() > before; }, 20000));
        if (prompter.shown().size() <= before)
            return QString();
        const PromptRequest &reply = prompter.shown().last();
        return reply.explanation.isEmpty() ? reply.message
                                           : reply.message + QStringLiteral("\n\n") + reply.explanation;
    }

    static inline const QString kToken = QStringLiteral("gui-admin-token-0123456789abcdef01");
    static inline std::unique_ptr<PhpServer> server;
    // An in-memory keyring, so stored tokens last only for this test.
    MemoryKeyring keyring;
    // One uploader for the test, which every command here shares.
    ResultsUploader uploader;
};

TEST_F(ResultsUploadGuiTest, ConfirmedUploadAsksForTheTokenOnceAndShowsTheReplyAsPlainText) {
    ASSERT_TRUE(server->isRunning()) << server->error().toStdString();
    ASSERT_TRUE(MakerServer::setBaseUrl(server->baseUrl()));
    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Results DB Name"), QStringLiteral("Gui_<b>Test</b>"));
    });
    ResultsUploadCommand command(*doc, uploader, prompter, keyring, nullptr);
    int asked = 0;
    // Counts how often the command has to ask for the token, and answers with the server's token.
    command.setAskToken([&] {
        ++asked;
        return kToken;
    });

    // Answer 0 declines the confirmation, so nothing uploads and no token is asked for.
    prompter.queueAnswer(0); // No
    EXPECT_FALSE(command.bUploadResults_Action());
    EXPECT_EQ(prompter.lastMessage(), QStringLiteral("Are you sure you want to upload THE RESULTS bracket?"));
    EXPECT_EQ(asked, 0);

    // The server refuses the name; the refusal is a failure, shown as it came.
    prompter.queueAnswer(1);
    // Answer 1 confirms. The upload starts, and a second call is refused while it is running.
    ASSERT_TRUE(command.bUploadResults_Action());
    EXPECT_FALSE(command.Upload_Results()); // one at a time
    const QString refusal = replyShown();
    // A name containing markup is refused by the server. The failure message comes first, followed
    // by the server's explanation mentioning the results name.
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("The results could not be uploaded.")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("results name"))) << refusal.toStdString();
    QString stored;
    // The token asked for is saved in the keyring under `kTokenKey`.
    ASSERT_TRUE(keyring.read(QString::fromLatin1(ResultsUpload::kTokenKey), stored));
    EXPECT_EQ(stored, kToken);

    doc->rememberSettings([&](FileClass &store) {
        store.SetString(QStringLiteral("Results DB Name"), QStringLiteral("Gui_Test"));
    });
    QSignalSpy spy(&command, &ResultsUploadCommand::finished);
    // This upload goes without a confirmation prompt. The token comes from the keyring, so `asked`
    // stays at 1.
    ASSERT_TRUE(command.Upload_Results());
    const QString reply = replyShown();
    EXPECT_EQ(reply, QStringLiteral("Results for Gui_Test were saved."));
    EXPECT_EQ(asked, 1); // the keyring kept the token
    ASSERT_EQ(spy.size(), 1);
    // The token must not appear in any of the pool store's keys.
    EXPECT_FALSE(doc->store().Keys().join(u' ').contains(kToken)); // never in the pool
}

TEST_F(ResultsUploadGuiTest, NoTokenNoUploadAndADownServerIsShownAsAFailure) {
    ResultsUploadCommand command(*doc, uploader, prompter, keyring, nullptr);
    command.setAskToken([] { return QString(); });
    // An empty token stops the upload before it starts.
    EXPECT_FALSE(command.Upload_Results());

    keyring.write(QString::fromLatin1(ResultsUpload::kTokenKey), kToken);
    ASSERT_TRUE(
        MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LocalSockets::freePort())));
    ASSERT_TRUE(command.Upload_Results());
    const QString text = replyShown();
    // The connection failure is shown as the failure message, a blank line and an explanation,
    // which together run past 40 characters.
    EXPECT_TRUE(text.startsWith(QStringLiteral("The results could not be uploaded.\n\n")))
        << text.toStdString();
    EXPECT_GT(text.size(), 40);
}

// The session has one uploader: a second command waits for the first
// command's upload, and only the command that started it shows its reply.
TEST_F(ResultsUploadGuiTest, CommandsOnTheSessionsUploaderUploadOneAtATimeAndShowTheirOwnReply) {
    keyring.write(QString::fromLatin1(ResultsUpload::kTokenKey), kToken);
    ASSERT_TRUE(
        MakerServer::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LocalSockets::freePort())));
    ResultsUploadCommand first(*doc, uploader, prompter, keyring, nullptr);
    ResultsUploadCommand second(*doc, uploader, prompter, keyring, nullptr);
    QSignalSpy firstDone(&first, &ResultsUploadCommand::finished);
    QSignalSpy secondDone(&second, &ResultsUploadCommand::finished);
    const qsizetype shown = prompter.shown().size();
    ASSERT_TRUE(first.Upload_Results());
    // While the first upload runs, the second command is refused, yet `running()` reports the
    // shared uploader as busy.
    EXPECT_FALSE(second.Upload_Results());
    EXPECT_TRUE(second.running());
    ASSERT_TRUE(firstDone.wait(20000));
    EXPECT_TRUE(secondDone.isEmpty());
    // The first command's end shows one reply and does not signal `second`.
    EXPECT_EQ(prompter.shown().size(), shown + 1);

    ASSERT_TRUE(second.Upload_Results());
    ASSERT_TRUE(secondDone.wait(20000));
    // The second upload shows its own reply and leaves the first command's signal count at 1.
    EXPECT_EQ(firstDone.size(), 1);
    EXPECT_EQ(prompter.shown().size(), shown + 2);
}

} // namespace
