#include "gui/dialogs/wViewer.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

wViewer::wViewer(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wViewer"));
    setMinimumSize(400, 300);
    resize(640, 560);
    preview_ = new QTextBrowser(this);
    preview_->setObjectName(QStringLiteral("htmlPreview"));
    preview_->setOpenLinks(false);
    preview_->setOpenExternalLinks(false);
    auto *buttons = new QDialogButtonBox(this);
    done_ = buttons->addButton(QStringLiteral("Done"), QDialogButtonBox::AcceptRole);
    done_->setObjectName(QStringLiteral("bDone"));
    done_->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(preview_, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

void wViewer::loadHtml(const QString &html) {
    preview_->setHtml(html);
}
