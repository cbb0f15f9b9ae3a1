/*
 * Builds the three small dialogs the FTP page shows. The first is a progress sheet that does not
 * block, fed by Update and Transfer and reset by Hide. The second is an error window that deletes
 * itself. The third is a window-modal prompt for one name, read back through name() after exec().
 */
#include "gui/ftp/FtpSheets.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/platform/FtpModule.h"

ProgressWin::ProgressWin(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProgressWin"));
    setWindowTitle(QStringLiteral("Progress"));
    setMinimumSize(253, 123);
    TaskField = new QLabel(this);
    TaskField->setObjectName(QStringLiteral("TaskField"));
    QFont bold = TaskField->font();
    bold.setBold(true);
    TaskField->setFont(bold);
    ProgressField = new QLabel(this);
    ProgressField->setObjectName(QStringLiteral("ProgressField"));
    TransferBar = new QProgressBar(this);
    TransferBar->setObjectName(QStringLiteral("TransferBar"));
    // A range of 0 to 0 makes the bar show busy motion instead of a fraction until Transfer knows
    // a total.
    TransferBar->setRange(0, 0);
    TransferBar->setTextVisible(false);
    TransferDetails = new QLabel(this);
    TransferDetails->setObjectName(QStringLiteral("TransferDetails"));
    AbortButton = new QPushButton(QStringLiteral("Abort"), this);
    AbortButton->setObjectName(QStringLiteral("AbortButton"));
    // Not an auto-default button, so pressing Enter in the sheet does not abort the transfer.
    AbortButton->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TaskField);
    layout->addWidget(ProgressField);
    layout->addWidget(TransferBar);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(TransferDetails, 1);
    bottom->addWidget(AbortButton);
    layout->addLayout(bottom);
    connect(AbortButton, &QPushButton::clicked, this, [this] {
        // The button stays disabled after one press, so only one abort request goes out; Hide
        // enables it again for the next operation.
        AbortButton->setEnabled(false);
        emit abortRequested();
    });
}

void ProgressWin::Update(const QString &task, const QString &progress) {
    TaskField->setText(task);
    ProgressField->setText(progress);
    if (!isVisible())
        show();
}

// With total below done, the bar goes back to busy motion and only the bytes so far are shown; 0
// of 0 also ends in busy motion, through a 0 to 0 range. Otherwise a total of 3e9 with 1.5e9 done
// is divided by 1024 into a range of 2929687 and a value of 1464843. A total of 2e9 or less is
// used in bytes as it is.
void ProgressWin::Transfer(double done, double total) {
    if (total < done) {
        TransferBar->setRange(0, 0);
        TransferBar->setValue(0);
        TransferDetails->setText(FtpModule::FormatBytes(done) + QStringLiteral(" transferred"));
    } else {
        // The bar counts in KB so that large files fit its range.
        const double scale = total > 2e9 ? 1024.0 : 1.0;
        TransferBar->setRange(0, int(total / scale));
        TransferBar->setValue(int(done / scale));
        TransferDetails->setText(FtpModule::FormatBytes(done) + QStringLiteral(" of ") +
                                 FtpModule::FormatBytes(total));
    }
    if (!isVisible())
        show();
}

// Clearing the fields and the bar here means the next Update or Transfer starts from an empty
// sheet.
void ProgressWin::Hide() {
    hide();
    AbortButton->setEnabled(true);
    TaskField->clear();
    ProgressField->clear();
    TransferBar->setRange(0, 0);
    TransferBar->setValue(0);
    TransferDetails->clear();
}

ErrorWin::ErrorWin(QWidget *parent, const QString &title, const QString &message) : QDialog(parent) {
    setObjectName(QStringLiteral("ErrorWin"));
    setWindowTitle(QStringLiteral("Error"));
    // Together with the OK and reject connections below, this means every way of closing the
    // window also frees it, so callers create it with new and never keep a pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(303, 105);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("IconCanvas"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    auto *titleField = new QLabel(title, this);
    titleField->setObjectName(QStringLiteral("TitleField"));
    QFont bold = titleField->font();
    bold.setBold(true);
    titleField->setFont(bold);
    // Plain text format keeps the title and the message from being read as rich text markup,
    // whatever characters they hold.
    titleField->setTextFormat(Qt::PlainText);
    auto *messageField = new QLabel(message, this);
    messageField->setObjectName(QStringLiteral("MessageField"));
    messageField->setTextFormat(Qt::PlainText);
    messageField->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(titleField, 0, 1);
    grid->addWidget(messageField, 1, 1);
    grid->addWidget(buttons, 2, 0, 1, 2);
}

wPromptForName::wPromptForName(QWidget *parent, const QString &caption, const QString &proposed)
    : QDialog(parent) {
    setObjectName(QStringLiteral("wPromptForName"));
    setWindowTitle(QStringLiteral("Save"));
    // Window-modal blocks only the parent window while exec() runs, not the rest of the
    // application.
    setWindowModality(Qt::WindowModal);
    setMinimumSize(200, 113);
    auto *label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("stCaption"));
    efName = new QLineEdit(proposed, this);
    efName->setObjectName(QStringLiteral("efName"));
    // Selecting the proposed text lets the first keystroke replace it.
    efName->selectAll();
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("bCancel"));
    QPushButton *action = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    action->setObjectName(QStringLiteral("bAction"));
    // Save as the default button makes Enter accept the dialog.
    action->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(efName);
    layout->addWidget(buttons);
}

// The text is returned as typed, without trimming, so an empty string can reach the caller.
QString wPromptForName::name() const {
    return efName->text();
}
