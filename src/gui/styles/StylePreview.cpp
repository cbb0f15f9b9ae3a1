/*
 * Builds a preview dialog with a text browser above a Done button that accepts the dialog, and
 * loads a local HTML file into that browser when asked.
 */
#include "gui/styles/StylePreview.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

StylePreview::StylePreview(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wViewer"));
    setWindowTitle(QStringLiteral("Preview"));
    setMinimumSize(540, 480);
    auto *layout = new QVBoxLayout(this);
    htmlPreview_ = new QTextBrowser(this);
    htmlPreview_->setObjectName(QStringLiteral("htmlPreview"));
    // With both link options off, a click on a link only emits anchorClicked; the browser neither
    // follows it nor hands it to the system.
    htmlPreview_->setOpenLinks(false);
    htmlPreview_->setOpenExternalLinks(false);
    layout->addWidget(htmlPreview_, 1);
    auto *buttons = new QDialogButtonBox(this);
    bDone_ = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    bDone_->setObjectName(QStringLiteral("bDone"));
    bDone_->setDefault(true);
    layout->addWidget(buttons);
    connect(bDone_, &QPushButton::clicked, this, &QDialog::accept);
}

bool StylePreview::loadPage(const QString &path) {
    // A missing or unreadable file leaves the shown page as it was.
    if (!QFileInfo(path).isReadable())
        return false;
    // As a local file URL, the source lets relative images and links in the page resolve against
    // the file's folder.
    htmlPreview_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    return true;
}
