/*
 * Carries out the bracket page's tool commands on the pool, and the results upload. Each tool
 * command reads the page's list through EntryRows. It captures its targets with EntryTargets::take
 * before any sheet, dialog or question opens, then looks them up again with find once it is
 * answered, so it acts on the indexes valid at that moment. Generate ZiviRazs is split into
 * AskZiviRazs and MakeZiviRazs, and export into ExportTargets, ChooseExportFile and ExportText, so
 * a caller can run the slow step apart. ResultsUploadCommand wraps a shared uploader and, through
 * uploading_, reacts only to uploads it started itself.
 */
#include "gui/bracket/BracketToolCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSet>

#include "core/bracket/BracketExport.h"
#include "core/bracket/BracketTools.h"
#include "core/bracket/FindBracket.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Keyring.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/bracket/wFind.h"
#include "gui/bracket/wZiviRaz.h"
#include "gui/controls/numberTextField.h"
#include "gui/platform/FileDialogs.h"

namespace BracketToolCommands {

// Walks the rows in row order, so the result follows the list and not the order of selectedRows. A
// row selected twice counts once, and selected rows past the end of rowEntries are ignored.
// Example: rowEntries {0, 5, 2} and selectedRows {2, 1} give {5, 2}. Row 0 (The Results) is
// included when selected.
QList<int> EntryRows::selectedEntries() const {
    QList<int> entries;
    // A set gives a constant-time membership test for each row.
    const QSet<int> selected(selectedRows.cbegin(), selectedRows.cend());
    for (int row = 0; row < rowEntries.size(); ++row)
        if (selected.contains(row))
            entries.append(rowEntries.at(row));
    return entries;
}

QuickPicks::Outcome GenerateZiviRazs(QWidget *window, PoolDocument &pool, Prompter &prompter,
                                     const EntryRows &rows, Progress *progress, QRandomGenerator *random) {
    // A cancelled sheet, or templates that are all gone, yields a default Outcome and makes
    // nothing.
    const std::optional<ZiviRazChoice> choice = AskZiviRazs(window, pool, prompter, rows);
    return choice ? MakeZiviRazs(pool, *choice, progress, random) : QuickPicks::Outcome{};
}

std::optional<ZiviRazChoice> AskZiviRazs(QWidget *window, const PoolDocument &pool, Prompter &prompter,
                                         const EntryRows &rows) {
    const QList<int> selected = rows.selectedEntries();
    const QList<int> chosen = QuickPicks::templatesFor(selected, int(pool.entries().size()));
    // The batch is made from these, found again once the sheet is answered.
    const EntryTargets templates = EntryTargets::take(pool, chosen);
    // The sheet is told how many templates the batch will copy.
    wZiviRaz sheet(prompter, int(chosen.size()), window);
    // With one entry selected and one template, the sheet is prefilled with that entry's name and
    // email and stays editable. With several selected, both fields show a placeholder and are
    // disabled. Any other case leaves the sheet's own defaults.
    if (selected.size() == 1 && chosen.size() == 1) {
        const EntryClass &shown = pool.entries().at(chosen.first());
        sheet.efName()->setText(shown.name);
        sheet.efEmail()->setText(shown.email);
        sheet.efNumber()->setFocus();
    } else if (selected.size() >= 2) {
        sheet.efName()->setText(QStringLiteral("[%1 Entries Selected...]").arg(selected.size()));
        sheet.efEmail()->setText(QStringLiteral(" ... "));
        sheet.efName()->setEnabled(false);
        sheet.efEmail()->setEnabled(false);
        sheet.efNumber()->setFocus();
    }
    // The pool's stored name format is preselected, and the sheet's current choice serves when
    // none is stored.
    sheet.cbFormat()->setCurrentText(
        PoolSettings::ziviRazNameFormat.get(pool.store(), sheet.cbFormat()->currentText()));
    if (sheet.exec() != QDialog::Accepted)
        return std::nullopt;

    ZiviRazChoice choice;
    // Templates deleted while the sheet was open are dropped here. If none is left, the command
    // ends as if cancelled.
    choice.templates = templates.find(pool, prompter).indexes;
    if (choice.templates.isEmpty())
        return std::nullopt;
    choice.options.name = sheet.efName()->text();
    choice.options.email = sheet.efEmail()->text();
    // A disabled name field means several entries were selected, and its text is only the
    // placeholder. If find has left exactly one template, its own name and email are used instead
    // of that placeholder.
    if (!sheet.efName()->isEnabled() && choice.templates.size() == 1) {
        // One of several templates is left: its copies are named as their template.
        const EntryClass &left = pool.entries().at(choice.templates.first());
        choice.options.name = left.name;
        choice.options.email = left.email;
    }
    choice.options.number = sheet.efNumber()->text();
    // The first radio button of the sheet sets randomizeAll.
    choice.options.randomizeAll = sheet.rbRandom(0)->isChecked();
    choice.options.format = sheet.cbFormat()->currentText();
    return choice;
}

QuickPicks::Outcome MakeZiviRazs(PoolDocument &pool, const ZiviRazChoice &choice, Progress *progress,
                                 QRandomGenerator *random) {
    // This securely seeded generator is used only when the caller passes no generator.
    QRandomGenerator seeded = QRandomGenerator::securelySeeded();
    return QuickPicks::GenerateZiviRazs(pool, choice.templates, choice.options, random ? *random : seeded,
                                        progress);
}

std::optional<QList<int>> FindBracket(QWidget *window, PoolDocument &pool, const EntryRows &rows) {
    wFind sheet(window);
    // The sheet lists every field name and checks the ones the pool has stored.
    sheet.setFields(FindBracket::fieldNames(pool.store()), FindBracket::storedFields(pool.store()));
    if (sheet.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString text = sheet.efFind()->text();
    const FindBracket::Fields fields = sheet.checkedFields();
    // The choice is kept with the pool's next save.
    pool.rememberSettings([&fields](FileClass &store) { FindBracket::storeFields(store, fields); });
    // Matches are found among all entries, then mapped back to the rows that list them now.
    return FindBracket::rowsToSelect(rows.rowEntries,
                                     FindBracket::matchingEntries(pool.entries(), text, fields));
}

bool ExportBrackets(QWidget *window, const PoolDocument &pool, Prompter &prompter, const EntryRows &rows,
                    Progress *progress) {
    // Targets are captured before the save dialog opens, so anything selected while it is open
    // changes nothing.
    const EntryTargets chosen = ExportTargets(pool, rows);
    const QString path = ChooseExportFile(window);
    if (path.isEmpty())
        return false;
    // find drops targets deleted while the dialog was open before the text is built.
    const QString text = ExportText(pool, chosen.find(pool, prompter).indexes, progress);
    return BracketExport::writeExport(text, path, prompter);
}

EntryTargets ExportTargets(const PoolDocument &pool, const EntryRows &rows) {
    return EntryTargets::take(
        pool, BracketExport::entriesToWrite(rows.rowEntries, rows.selectedRows, int(pool.entries().size())));
}

QString ChooseExportFile(QWidget *window) {
    FileDialogs::Request request;
    request.kind = FileDialogs::Request::Kind::Save;
    request.parent = window;
    request.title = QString::fromLatin1(BracketExport::kDialogTitle);
    request.folder = TallyhouseGlobals::DefaultFileDirectory();
    request.suggestedName = QString::fromLatin1(BracketExport::kSuggestedName);
    request.nameFilters = {QString::fromLatin1(TallyhouseGlobals::DIALOG_FILTER) +
                           QStringLiteral(" (*.thl)")};
    request.prompt = QString::fromLatin1(BracketExport::kDialogPrompt);
    request.objectName = QStringLiteral("ExportBracketsDialog");
    return FileDialogs::choose(request);
}

QString ExportText(const PoolDocument &pool, const QList<int> &entries, Progress *progress) {
    return BracketExport::exportText(pool.entries(), entries, progress);
}

std::optional<int> MakeFirstFourCorrect(PoolDocument &pool, Prompter &prompter, const EntryRows &rows) {
    QList<int> selected;
    // Rows start at 1: The Results' row is never a Selected Brackets target, and rows out of range
    // are skipped.
    for (int row : rows.selectedRows)
        if (row >= 1 && row < rows.rowEntries.size())
            selected.append(rows.rowEntries.at(row));
    const EntryTargets chosen = EntryTargets::take(pool, selected);
    PromptRequest question;
    question.message = QString::fromLatin1(BracketTools::kFirstFourMessage);
    question.explanation = QString::fromLatin1(BracketTools::kFirstFourExplanation);
    question.icon = PromptRequest::Icon::Note;
    question.actionCaption = QStringLiteral("All Brackets");
    question.cancelCaption = QStringLiteral("Cancel");
    // The Selected Brackets button is offered only when rows are selected.
    if (!rows.selectedRows.isEmpty())
        question.alternateCaption = QStringLiteral("Selected Brackets");
    const int answer = prompter.ask(question);
    QList<int> entries;
    if (answer == Prompter::kAction) {
        entries = BracketTools::allEntryIndexes(pool);
    } else if (answer == Prompter::kAlternate && !rows.selectedRows.isEmpty()) {
        entries = chosen.find(pool, prompter).indexes;
    } else {
        return std::nullopt;
    }
    // The count of corrected brackets goes both to the closing prompt and to the caller.
    const int count = BracketTools::MakeFirstFourCorrect(pool, entries);
    PromptRequest done;
    done.message = BracketTools::firstFourCountMessage(count);
    prompter.ask(done);
    return count;
}

} // namespace BracketToolCommands

// ---------------------------------------------------------------- results upload

ResultsUploadCommand::ResultsUploadCommand(PoolDocument &pool, ResultsUploader &uploader, Prompter &prompter,
                                           Keyring &keyring, QWidget *window)
    : pool_(pool), prompter_(prompter), keyring_(keyring), window_(window), uploader_(uploader) {
    // The default token dialog, with masked input. setAskToken replaces it.
    askToken_ = [this] {
        QInputDialog dialog(window_);
        dialog.setObjectName(QStringLiteral("ResultsUploadToken"));
        dialog.setWindowTitle(QStringLiteral("Upload Results"));
        dialog.setLabelText(QStringLiteral("Administrator token of the results server:"));
        dialog.setTextEchoMode(QLineEdit::Password);
        // A cancelled or blank dialog gives an empty token, which Upload_Results treats as no
        // token.
        return dialog.exec() == QDialog::Accepted ? dialog.textValue().trimmed() : QString();
    };
    showReply_ = [this](const ResultsUpload::Outcome &outcome) {
        // The server's words are shown as they came: the Prompter never
        // reads a message as markup.
        PromptRequest reply;
        reply.message = outcome.message;
        reply.explanation = outcome.explanation;
        reply.icon = outcome.ok ? PromptRequest::Icon::Note : PromptRequest::Icon::Caution;
        prompter_.ask(reply);
    };
    // The uploader belongs to the session and reports every upload it runs. Without the uploading_
    // check, this command would show and re-emit replies to uploads it did not start. The flag is
    // cleared before the reply is shown.
    connect(&uploader_, &ResultsUploader::finished, this, [this](const ResultsUpload::Outcome &outcome) {
        if (!uploading_)
            return;
        uploading_ = false;
        if (showReply_)
            showReply_(outcome);
        emit finished(outcome);
    });
}

bool ResultsUploadCommand::bUploadResults_Action() {
    const int answer =
        TallyhouseGlobals::MsgBoxTh(prompter_, QString::fromLatin1(ResultsUpload::kConfirmMessage), 4,
                                    QString::fromLatin1(ResultsUpload::kConfirmExplanation));
    return answer == 1 && Upload_Results();
}

bool ResultsUploadCommand::Upload_Results() {
    // Refuses while the uploader is busy with any upload, this command's or another's.
    if (uploader_.running())
        return false;
    const QString key = QString::fromLatin1(ResultsUpload::kTokenKey);
    QString token;
    // A stored token is used without asking. The token dialog opens only when the keyring has none
    // or cannot be read.
    if (!keyring_.read(key, token) || token.isEmpty()) {
        token = askToken_ ? askToken_() : QString();
        if (token.isEmpty())
            return false;
        keyring_.write(key, token); // when the keyring refuses, the token serves this upload only
    }
    // uploading_ is true only when start accepted the request, so a refused start leaves no
    // pending reply.
    uploading_ = uploader_.start(ResultsUpload::request(pool_, token));
    return uploading_;
}

bool ResultsUploadCommand::running() const {
    return uploader_.running();
}
