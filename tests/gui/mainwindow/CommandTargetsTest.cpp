// A command takes its targets (the selected rows, the entry shown) when it
// starts, before its question or dialog, and acts on exactly those. One table
// of the bracket page's and the menus' commands, offscreen, against our web
// server: while each one's question, file dialog or sheet is open an
// automatic update stores results, after which the bracket page shows The
// Results; then the dialog is answered and the command must still act on
// what was chosen. A command without a question acts at once; its row has
// the update come after it. Afterwards the page shows the entry the list
// selects, and the list paints that selection. A target that an import
// replaced meanwhile is skipped with a word, never replaced by another entry.
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <optional>

#include "core/bracket/BracketTools.h"
#include "core/bracket/EntryListModel.h"
#include "core/exchange/EntryTabText.h"
#include "core/exchange/ImportControl.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolRecords.h"
#include "core/model/PoolSettings.h"
#include "core/pool/EntryTargets.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/ccBracketControl.h"
#include "gui/mainwindow/UpdatesBesideDialogs.h"
#include "gui/platform/FileDialogs.h"
#include "gui/print/PrintModule.h"
#include "support/PdfText.h"
#include "support/SamplePool.h"
#include "support/WhenShown.h"

namespace {

class CommandTargetsTest;

// Where the command waits for the manager: its question (by message), its
// file dialog (by object name), its sheet (by object name), or nowhere.
enum class Opening { Question, FileDialog, Sheet, None };

// What the page shows once the command is done.
enum class Shown {
    TheResults, // The Results, as every stored download shows it
    Nothing,    // a deletion leaves no entry shown
    Newest,     // the command shows what it made
    Listed,     // whatever the rebuilt list selects
};

struct CommandRow {
    const char *name;
    const char *command; // the menu item (nullptr: start says how the command starts)
    Opening opening;
    const char *openedBy;
    // Selects or shows the targets (and prepares what the command needs).
    void (*choose)(CommandTargetsTest &t);
    // A sheet's answer: fills it and accepts it.
    void (*answerSheet)(CommandTargetsTest &t, QWidget *sheet);
    // What happens while the question or dialog is open (nullptr: an
    // automatic update stores results).
    void (*meanwhile)(CommandTargetsTest &t);
    void (*check)(CommandTargetsTest &t);
    Shown after;
    void (*start)(CommandTargetsTest &t) = nullptr;
};

void PrintTo(const CommandRow &row, std::ostream *os) {
    *os << row.name;
}

class CommandTargetsTest : public UpdatesBesideDialogs, public ::testing::WithParamInterface<CommandRow> {
public:
    // The First Four's pool: Make First Four Correct has play-in games to correct.
    CommandTargetsTest() { teamList = QStringLiteral("Teams_2014_Men_FF"); }

    // The pool's entry names, or a list of names, as one readable line.
    static std::string line(const QStringList &list) { return list.join(QStringLiteral(", ")).toStdString(); }
    std::string names() const {
        QStringList all;
        for (const EntryClass &e : doc().entries())
            all << e.name;
        return line(all);
    }
    // Selects the rows of these entries as the manager does; the page shows the first.
    void select(const QStringList &entryNames) {
        QList<int> indexes;
        for (const QString &name : entryNames)
            indexes << indexOf(name);
        page().selectEntries(indexes);
        ASSERT_EQ(page().selectedEntries().size(), entryNames.size());
    }
    // The names of the entries whose flag is set.
    std::string flagged(bool EntryClass::*flag) const {
        QStringList set;
        for (const EntryClass &e : doc().entries())
            if (e.*flag)
                set << e.name;
        return line(set);
    }

    // The rows the entry list shows highlighted on the screen: what was last
    // painted, read from the window's backing store.
    QList<int> paintedSelection() const {
        QTreeView *view = page().eLb();
        QWidget *viewport = view->viewport();
        const QPoint origin = viewport->mapTo(w.data(), QPoint(0, 0));
        const QImage shot =
            w->screen()
                ->grabWindow(w->winId(), origin.x(), origin.y(), viewport->width(), viewport->height())
                .toImage();
        const QColor base = viewport->palette().color(QPalette::Base);
        QList<int> rows;
        const EntryListModel *model = page().entryList();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QRect cell = view->visualRect(model->index(row, EntryListModel::NameColumn));
            if (!cell.isValid() || cell.bottom() >= shot.height())
                break;
            if (shot.pixelColor(viewport->width() - 3, cell.center().y()) != base)
                rows << row;
        }
        return rows;
    }
    QList<int> selectedRows() const {
        QList<int> rows;
        for (int index : page().selectedEntries())
            rows << page().entryList()->rowOf(index);
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // A file the dialog is answered with: its suggested name in the test's folder.
    QString answerFile(const FileDialogs::Request &request) {
        const QString path = QDir(files.path()).filePath(request.suggestedName);
        answered << path;
        return path;
    }
    QList<EntryClass> exported() const {
        EXPECT_EQ(answered.size(), 1);
        ScriptedPrompter quiet;
        const ThCrypt::ReadResult read = ThCrypt::DecryptFile(answered.value(0), quiet);
        EXPECT_EQ(read.status, ThCrypt::ReadResult::Status::Text);
        FileClass store(read.text, nullptr);
        QList<EntryClass> back;
        EXPECT_TRUE(PoolRecords::Get_TH_Array_Entry(store, QStringLiteral("Pool Entries"), back));
        return back;
    }
    // Overwrites the pool's entries with a tab-delimited file of other
    // entrants; the import reads it off the thread and replaces the entries
    // once the event loop runs.
    void startImportOverwriting() {
        QList<EntryClass> others = doc().entries();
        for (int i = 1; i < others.size(); ++i)
            others[i].name = QStringLiteral("Other %1").arg(i);
        const QString path = QDir(files.path()).filePath(QStringLiteral("Others.txt"));
        ASSERT_TRUE(EntryTabText::writeFile(
            path, EntryTabText::exportText(doc().store(), others, doc().teams(), ImportControl{})));
        const FileDialogs::ScopedAnswerer answerer([&path](const FileDialogs::Request &) { return path; });
        prompter.queueAnswer(Prompter::kAlternate); // Overwrite
        ASSERT_TRUE(MenuCommands::dispatch(QStringLiteral("FileImportfromTextFile")));
        ASSERT_EQ(indexOf(QStringLiteral("Other 1")), -1); // not yet: the file is read off the thread
    }

    // The server's results for the automatic update: the first round's (the
    // higher line of each game wins) and, as a pool with the First Four
    // needs them before those of its first round, the play-in games' (teams
    // 65 to 68 beat 18, 34, 38 and 42, whose first-round slots they take).
    void storeResultsWithPlayIns() const {
        storeResultsText(doc().resultsRequestName(), PoolFixtures::resultsText(67, [](int g) {
                             if (g <= 32)
                                 return 2 * g - 1;
                             return g >= 64 ? g + 1 : 0;
                         }));
    }

    using UpdatesBesideDialogs::prompter;
    QStringList answered; // the files the dialogs were answered with, in turn

protected:
    void SetUp() override {
        UpdatesBesideDialogs::SetUp();
        storeResultsWithPlayIns();
        SamplePool::addEntrantsWhoPickDifferently(doc(), 4); // "Entrant 0" to "Entrant 3"
        page().PopulateListbox();
        printHooks = PrintModule::hooks();
        PrintModule::ResetPageSetup();
        PrintModule::hooks().pageSetupDialog = [](QPrinter &printer, QWidget *) {
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        PrintModule::hooks().printDialog = [this](QPrinter &printer, QWidget *) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf());
            return true;
        };
        pageHooks = ccBracketControl::hooks();
        ccBracketControl::hooks().askWithCheckBox = [this](QWidget *, const QString &message,
                                                           const QString &checkCaption, bool &checked) {
            PromptRequest request;
            request.message = message;
            request.checkCaption = checkCaption;
            request.checked = checked;
            const Prompter::Answer answer = prompter.askWithCheckBox(request);
            checked = answer.checked;
            return answer.button == Prompter::kAction;
        };
    }
    void TearDown() override {
        ccBracketControl::hooks() = pageHooks;
        PrintModule::hooks() = printHooks;
        PrintModule::ResetPageSetup();
        UpdatesBesideDialogs::TearDown();
    }

public:
    QString pdf() const { return QDir(files.path()).filePath(QStringLiteral("Brackets.pdf")); }

    // The page asks whether to complete a bracket left incomplete.
    void verifyBrackets() {
        doc().changeSettings([](FileClass &fc) { PoolSettings::verifyBrackets.set(fc, true); });
    }

private:
    PrintModule::Hooks printHooks;
    ccBracketControl::Hooks pageHooks;
};

using T = CommandTargetsTest;

std::string rowsText(const QList<int> &rows) {
    QStringList text;
    for (int row : rows)
        text << QString::number(row);
    return "{" + text.join(QStringLiteral(", ")).toStdString() + "}";
}

const CommandRow kRows[] = {
    {"ExportSelectedBrackets", "FileExportSelectedBrackets", Opening::FileDialog, "ExportBracketsDialog",
     [](T &t) {
         t.select({"Entrant 0", "Entrant 1", "Entrant 2"});
     },
     nullptr, nullptr,
     [](T &t) {
         QStringList back;
         for (const EntryClass &e : t.exported())
             back << e.name;
         EXPECT_EQ(T::line(back), "The Results, Entrant 0, Entrant 1, Entrant 2");
     },
     Shown::TheResults},
    {"ClearPicks", "EditClearAll", Opening::Question, "Are you sure you want to clear ALL the picks?",
     [](T &t) { t.select({"Entrant 1"}); }, nullptr, nullptr,
     [](T &t) {
         EXPECT_EQ(T::picksMade(t.entry("Entrant 1"), 1, 67), 0);
         EXPECT_EQ(T::picksMade(t.entry("Entrant 2"), 1, 32), 32);
         // The Results keeps what the update stored.
         EXPECT_EQ(T::picksMade(t.doc().entries().at(0), 1, 32), 32);
         EXPECT_EQ(t.doc().teamsLeft(), 32);
     },
     Shown::TheResults},
    {"DeleteBracket", "BracketsDeleteEntry", Opening::Question,
     "Are you sure you want to delete the selected entries?",
     [](T &t) {
         t.select({"Entrant 0", "Entrant 2"});
     },
     nullptr, nullptr, [](T &t) { EXPECT_EQ(t.names(), "The Results, New Entry, Entrant 1, Entrant 3"); },
     Shown::Nothing},
    {"QuickPicksTemplate", "BracketsGenerateZiviRazs", Opening::Sheet, "wZiviRaz",
     [](T &t) { t.select({"Entrant 2"}); },
     [](T &, QWidget *sheet) {
         sheet->findChild<QLineEdit *>(QStringLiteral("efNumber"))->setText(QStringLiteral("1"));
         sheet->findChild<QRadioButton *>(QStringLiteral("rbRandom1"))->setChecked(true); // blanks only
         QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("bCreate")), Qt::LeftButton);
     },
     nullptr,
     [](T &t) {
         ASSERT_EQ(t.doc().entries().size(), 7);
         const EntryClass &made = t.doc().entries().last();
         const EntryClass &model = t.entry("Entrant 2");
         EXPECT_TRUE(made.ziviRaz);
         EXPECT_TRUE(made.name.startsWith(QStringLiteral("Entrant 2"))) << made.name.toStdString();
         // The template's picks stand (those of games 1-8, which no play-in game feeds).
         EXPECT_EQ(made.picksArray.mid(1, 8), model.picksArray.mid(1, 8));
     },
     Shown::Newest},
    {"SaveEntries", "FileSaveEntries", Opening::FileDialog, "dSaveBracket",
     [](T &t) {
         t.select({"Entrant 0", "Entrant 3"});
     },
     nullptr, nullptr,
     [](T &t) {
         ASSERT_EQ(t.answered.size(), 2);
         for (int k = 0; k < 2; ++k) {
             const EntryClass &e =
                 t.entry(k == 0 ? QStringLiteral("Entrant 0") : QStringLiteral("Entrant 3"));
             EXPECT_EQ(QFileInfo(t.answered.at(k)).completeBaseName(), QStringLiteral("bracket%1").arg(e.ID));
             QFile page(t.answered.at(k));
             ASSERT_TRUE(page.open(QIODevice::ReadOnly));
             EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(e.name)) << e.name.toStdString();
         }
     },
     Shown::TheResults},
    {"MarkAsPaid", "BracketsMarkAsPaid", Opening::None, "",
     [](T &t) {
         t.select({"Entrant 1", "Entrant 3"});
     },
     nullptr, nullptr, [](T &t) { EXPECT_EQ(t.flagged(&EntryClass::paid), "Entrant 1, Entrant 3"); },
     Shown::TheResults},
    {"MarkAsBogus", "BracketsMarkasBogus", Opening::None, "",
     [](T &t) {
         t.select({"Entrant 0", "Entrant 2"});
     },
     nullptr, nullptr, [](T &t) { EXPECT_EQ(t.flagged(&EntryClass::bogus), "Entrant 0, Entrant 2"); },
     Shown::TheResults},
    {"MakeFirstFourCorrect", "BracketsMakeFirstFourCorrect", Opening::Question,
     BracketTools::kFirstFourMessage,
     [](T &t) {
         // Both picked team 18 to win play-in game 64, which team 65 won; only
         // Entrant 1 is chosen.
         for (const char *name : {"Entrant 1", "Entrant 3"})
             t.doc().SetPick(t.indexOf(QLatin1String(name)), 64, 18);
         t.select({"Entrant 1"});
         t.prompter.queueAnswer(Prompter::kAlternate); // Selected Brackets
     },
     nullptr, nullptr,
     [](T &t) {
         EXPECT_EQ(t.entry("Entrant 1").picksArray.at(64), -65);
         EXPECT_EQ(t.entry("Entrant 3").picksArray.at(64), 18);
         EXPECT_EQ(t.prompter.lastMessage().toStdString(),
                   BracketTools::firstFourCountMessage(1).toStdString());
     },
     Shown::TheResults},
    {"PickFavorites", "PickFavoritesAll", Opening::None, "", [](T &t) { t.select({"Entrant 3"}); }, nullptr,
     nullptr,
     [](T &t) {
         EXPECT_EQ(T::picksMade(t.entry("Entrant 3"), 1, 63), 63);
         EXPECT_EQ(T::picksMade(t.entry("Entrant 2"), 33, 63), 0);
     },
     Shown::TheResults},
    {"PrintSelectedBrackets", "FilePrint", Opening::Sheet, "dPrint",
     [](T &t) {
         t.select({"Entrant 1", "Entrant 2"});
     },
     [](T &, QWidget *sheet) {
         // "Selected Entries" is chosen, as the list has a selection.
         QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("bOK")), Qt::LeftButton);
     },
     nullptr,
     [](T &t) {
         const QList<PdfText::Page> pages = PdfText::read(t.pdf());
         ASSERT_EQ(pages.size(), 2);
         EXPECT_TRUE(PdfText::find(pages.at(0), QStringLiteral("Entrant 1")).has_value());
         EXPECT_TRUE(PdfText::find(pages.at(1), QStringLiteral("Entrant 2")).has_value());
     },
     Shown::TheResults},
    // Leaving an incomplete bracket for another asks first; the answer
    // decides which of the two is shown, and the list selects it.
    {"GoOnFromAnIncompleteBracket", nullptr, Opening::Question,
     "This Bracket is not complete. Would you like to complete it?",
     [](T &t) {
         t.select({"Entrant 1"});
         t.verifyBrackets();
         t.prompter.queueAnswer(Prompter::kCancel); // No: go on
     },
     nullptr, nullptr, [](T &t) { EXPECT_EQ(t.page().currentIndex(), t.indexOf("Entrant 3")); },
     Shown::Listed, [](T &t) { t.page().selectEntries({t.indexOf("Entrant 3")}); }},
    {"StayOnAnIncompleteBracket", nullptr, Opening::Question,
     "This Bracket is not complete. Would you like to complete it?",
     [](T &t) {
         t.select({"Entrant 1"});
         t.verifyBrackets();
         t.prompter.queueAnswer(Prompter::kAction); // Yes: complete it
     },
     nullptr, nullptr, [](T &t) { EXPECT_EQ(t.page().currentIndex(), t.indexOf("Entrant 1")); },
     Shown::Listed, [](T &t) { t.page().selectEntries({t.indexOf("Entrant 3")}); }},
    // The chosen entries are gone when the question is answered: an import
    // started just before overwrote the pool's entries meanwhile.
    {"DeleteBracketWhoseEntriesAnImportReplaced", "BracketsDeleteEntry", Opening::Question,
     "Are you sure you want to delete the selected entries?",
     [](T &t) {
         t.select({"Entrant 0", "Entrant 2"});
         t.startImportOverwriting();
     },
     nullptr,
     [](T &t) {
         ASSERT_TRUE(QTest::qWaitFor([&t] { return t.indexOf(QStringLiteral("Other 1")) >= 0; }, 60000));
     },
     [](T &t) {
         EXPECT_EQ(t.names(), "The Results, Other 1, Other 2, Other 3, Other 4, Other 5");
         bool told = false;
         for (const PromptRequest &shown : t.prompter.shown())
             told |= shown.message == EntryTargets::skippedMessage(2);
         EXPECT_TRUE(told) << t.prompter.lastMessage().toStdString();
     },
     Shown::Listed},
};

} // namespace

TEST_P(CommandTargetsTest, ActsOnWhatWasChosenWhenItStarted) {
    const CommandRow &row = GetParam();
    ASSERT_TRUE(w->isVisible());
    row.choose(*this);
    if (HasFatalFailure())
        return;
    const QString openedBy = QString::fromUtf8(row.openedBy);
    bool opened = false;
    bool done = false;
    const auto meanwhile = [&] {
        opened = true;
        if (row.meanwhile) {
            row.meanwhile(*this);
            done = true;
        } else {
            done = runFallsDue();
        }
    };
    std::optional<FileDialogs::ScopedAnswerer> answerer;
    switch (row.opening) {
    case Opening::Question:
        prompter.whileShown = [&](const PromptRequest &request) {
            if (!opened && request.message == openedBy)
                meanwhile();
        };
        break;
    case Opening::FileDialog:
        answerer.emplace([&](const FileDialogs::Request &request) {
            if (request.objectName != openedBy)
                return QString();
            if (!opened)
                meanwhile();
            return answerFile(request);
        });
        break;
    case Opening::Sheet:
        whenShown(openedBy, [&](QWidget *sheet) {
            meanwhile();
            row.answerSheet(*this, sheet);
        });
        break;
    case Opening::None:
        break;
    }
    if (row.command)
        ASSERT_TRUE(MenuCommands::dispatch(QLatin1String(row.command)));
    else
        row.start(*this);
    prompter.whileShown = {};
    if (row.opening == Opening::None)
        meanwhile(); // nothing was open: the update comes after the command
    EXPECT_TRUE(opened);
    EXPECT_TRUE(done);
    row.check(*this);

    // What the page shows afterwards, and the list selects and paints.
    const int shown = page().currentIndex();
    switch (row.after) {
    case Shown::TheResults:
        EXPECT_EQ(shown, 0);
        break;
    case Shown::Nothing:
        EXPECT_EQ(shown, -1);
        break;
    case Shown::Newest:
        EXPECT_EQ(shown, doc().entries().size() - 1);
        break;
    case Shown::Listed:
        break;
    }
    EXPECT_EQ(page().selectedEntries(), shown < 0 ? QList<int>() : QList<int>{shown});
    const QList<int> rows = selectedRows();
    EXPECT_TRUE(QTest::qWaitFor([&] { return paintedSelection() == rows; }, 5000))
        << "the list paints rows " << rowsText(paintedSelection()) << " highlighted, selected are "
        << rowsText(rows);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTargetsTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<CommandRow> &info) {
                             return std::string(info.param.name);
                         });
