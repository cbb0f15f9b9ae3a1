/*
 * Turns numeric message-box codes into PromptRequests and gives Prompter its default check-box and
 * secret answers.
 */
#include "core/platform/Prompter.h"

PromptRequest PromptRequest::fromCode(const QString &message, int code, const QString &explanation) {
    PromptRequest r;
    r.message = message;
    r.explanation = explanation;

    // For example, 35 splits into icon part 32 (question) and button set 3 (Save, Don't Save,
    // Cancel); codes below 16 have no icon part.
    const int iconPart = code < 16 ? 0 : (code / 16) * 16;
    const int buttonSet = code - iconPart;

    const QString ok = QStringLiteral("OK");
    const QString cancel = QStringLiteral("Cancel");
    const QString yes = QStringLiteral("Yes");
    const QString no = QStringLiteral("No");
    const QString save = QStringLiteral("Save");
    const QString dontSave = QStringLiteral("Don't Save");
    const QString lostChanges = QStringLiteral("If you don't save, your changes will be lost. ");

    // Set 5 is set 3 without Cancel; set 1 keeps the default OK caption beside Cancel.
    switch (buttonSet) {
    case 1:
        r.cancelCaption = cancel;
        break;
    case 2:
        r.actionCaption = yes;
        r.cancelCaption = no;
        r.alternateCaption = cancel;
        break;
    case 3:
    case 5:
        r.actionCaption = save;
        r.cancelCaption = dontSave;
        if (buttonSet == 3)
            r.alternateCaption = cancel;
        // Only an empty explanation is replaced by the warning about lost changes.
        if (r.explanation.isEmpty())
            r.explanation = lostChanges;
        break;
    case 4:
        r.actionCaption = yes;
        r.cancelCaption = no;
        break;
    case 6:
        r.actionCaption = QStringLiteral("Fix");
        r.cancelCaption = QStringLiteral("Ignore");
        break;
    default: // 0 and any set nobody passes: OK alone
        r.actionCaption = ok;
        break;
    }

    // Any other icon part, such as 80, shows the note icon.
    switch (iconPart) {
    case 16:
        r.icon = Icon::Stop;
        break;
    case 32:
        r.icon = Icon::Question;
        break;
    case 48:
        r.icon = Icon::Caution;
        break;
    case 64:
        r.icon = Icon::None;
        break;
    default:
        r.icon = Icon::Note;
        break;
    }
    return r;
}

// Pairs ask()'s button with checked unchanged, since no box shown here can change it.
Prompter::Answer Prompter::askWithCheckBox(const PromptRequest &request) {
    return {ask(request), request.checked};
}

// Leaves secret untouched and answers as if cancelled.
bool Prompter::askSecret(const PromptRequest &, QString &) {
    return false;
}
