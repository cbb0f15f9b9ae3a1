#include "gui/platform/QtPrompter.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

QtPrompter::QtPrompter(QWidget *window) : window_(window) {}

int QtPrompter::ask(const PromptRequest &request) {
    QMessageBox box(window_ ? window_->window() : nullptr);
    box.setObjectName(QStringLiteral("MsgBoxTh"));
    box.setWindowTitle(request.title);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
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
        alternate = box.addButton(request.alternateCaption, QMessageBox::RejectRole);
        alternate->setObjectName(QStringLiteral("bAlternate"));
    }
    box.setDefaultButton(action);
    box.setWindowModality(window_ ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();

    const QAbstractButton *clicked = box.clickedButton();
    if (clicked && clicked == action)
        return kAction;
    if (clicked && clicked == alternate)
        return kAlternate;
    return kCancel;
}
