/*
 * Turns a PromptRequest into a modal question and maps the user's choice back to kAction, kCancel
 * or kAlternate. ask shows a QMessageBox. A request for the sheet, or one with a check-box
 * caption, goes instead to askWithCheckBox, which fills in a dPromptUserSheet and also reports the
 * box's state. askSecret asks for one line of password-echoed text. Each dialog lives on the stack
 * and runs through exec, so every call blocks until it is answered. window_ is a QPointer, so a
 * window destroyed meanwhile reads as null and the dialogs become application-modal.
 */
#include "gui/platform/QtPrompter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "gui/platform/dPromptUserSheet.h"

QtPrompter::QtPrompter(QWidget *window) : window_(window) {}

Prompter::Answer QtPrompter::askWithCheckBox(const PromptRequest &request) {
    // The sheet takes the parent's top-level window itself, so window_ may be any widget inside
    // it; a null window_ gives an application-modal sheet.
    dPromptUserSheet sheet(window_.data());
    sheet.setWindowTitle(request.title);
    QString message = request.message;
    if (!request.explanation.isEmpty())
        message += QStringLiteral("\n\n") + request.explanation;
    sheet.stMessage()->setText(message);
    // An empty caption hides its button, so a request with only an action caption shows a single
    // button.
    const auto setUp = [](QPushButton *button, const QString &caption) {
        button->setText(caption);
        button->setVisible(!caption.isEmpty());
    };
    setUp(sheet.bAction(), request.actionCaption);
    setUp(sheet.bCancel(), request.cancelCaption);
    setUp(sheet.bAlternate(), request.alternateCaption);
    // Cancel is made the default only when it is asked for and actually shown.
    if (request.cancelIsDefault && !request.cancelCaption.isEmpty())
        sheet.bCancel()->setDefault(true);
    // Without a check caption the box stays hidden, as the sheet's constructor left it.
    if (!request.checkCaption.isEmpty()) {
        sheet.cbDontShowAgain()->setText(request.checkCaption);
        sheet.cbDontShowAgain()->setChecked(request.checked);
        sheet.cbDontShowAgain()->show();
    }
    Answer answer;
    // Any outcome but the two positive ones, kCancel or kNone alike, is answered as Cancel.
    switch (sheet.ShowModalWithin()) {
    case dPromptUserSheet::kAction:
        answer.button = kAction;
        break;
    case dPromptUserSheet::kAlternate:
        answer.button = kAlternate;
        break;
    default:
        answer.button = kCancel;
        break;
    }
    // A hidden box cannot have changed, so the request's own checked value comes back unchanged in
    // that case.
    answer.checked = request.checkCaption.isEmpty() ? request.checked : sheet.cbDontShowAgain()->isChecked();
    return answer;
}

int QtPrompter::ask(const PromptRequest &request) {
    // Only the button part of the sheet's answer is returned here; the check box state is dropped.
    if (request.sheet || !request.checkCaption.isEmpty())
        return askWithCheckBox(request).button;
    // window() gives the top-level window, so the box is modal over the whole window rather than
    // over a child widget.
    QMessageBox box(window_ ? window_->window() : nullptr);
    box.setObjectName(QStringLiteral("MsgBoxTh"));
    box.setWindowTitle(request.title);
    // Messages carry outside text (entrants' names, a server's reply): shown
    // as written, never read as markup, as the prompt sheet shows them.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    // The informative label is found by the object name Qt gives it and, when present, is also set
    // to plain text.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    switch (request.icon) {
    case PromptRequest::Icon::Note:
        box.setIcon(QMessageBox::Information);
        break;
    case PromptRequest::Icon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case PromptRequest::Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case PromptRequest::Icon::Caution:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptRequest::Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }

    const bool hasAlternate = !request.alternateCaption.isEmpty();
    // The action button is always added, even when its caption is empty.
    QPushButton *action = box.addButton(request.actionCaption, QMessageBox::AcceptRole);
    action->setObjectName(QStringLiteral("bAction"));
    QPushButton *cancel = nullptr;
    if (!request.cancelCaption.isEmpty()) {
        // With an alternate "Cancel" beside it, this is the negative answer.
        cancel = box.addButton(request.cancelCaption,
                               hasAlternate ? QMessageBox::DestructiveRole : QMessageBox::RejectRole);
        cancel->setObjectName(QStringLiteral("bCancel"));
    }
    QPushButton *alternate = nullptr;
    if (hasAlternate) {
        // The alternate takes RejectRole, while Cancel above takes DestructiveRole whenever an
        // alternate exists.
        alternate = box.addButton(request.alternateCaption, QMessageBox::RejectRole);
        alternate->setObjectName(QStringLiteral("bAlternate"));
    }
    box.setDefaultButton(request.cancelIsDefault && cancel ? cancel : action);
    box.setWindowModality(window_ ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();

    // A null clicked button, or any button other than these two, answers kCancel.
    const QAbstractButton *clicked = box.clickedButton();
    if (clicked && clicked == action)
        return kAction;
    if (clicked && clicked == alternate)
        return kAlternate;
    return kCancel;
}

// Returns false and leaves secret untouched unless the dialog is accepted.
bool QtPrompter::askSecret(const PromptRequest &request, QString &secret) {
    QInputDialog dialog(window_ ? window_->window() : nullptr);
    dialog.setObjectName(QStringLiteral("askSecret"));
    dialog.setWindowTitle(request.title);
    QString label = request.message;
    if (!request.explanation.isEmpty())
        label += QStringLiteral("\n\n") + request.explanation;
    dialog.setLabelText(label);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Password);
    // OK's caption is set even when it is empty; Cancel keeps Qt's own caption unless one is
    // given.
    dialog.setOkButtonText(request.actionCaption);
    if (!request.cancelCaption.isEmpty())
        dialog.setCancelButtonText(request.cancelCaption);
    dialog.setWindowModality(window_ ? Qt::WindowModal : Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    secret = dialog.textValue();
    return true;
}
