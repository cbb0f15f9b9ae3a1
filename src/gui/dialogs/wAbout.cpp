#include "gui/dialogs/wAbout.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/webdb/MakerServer.h"
#include "gui/controls/StaticText_URL.h"
#include "gui/controls/cRectangle.h"
#include "gui/platform/DesignMinimum.h"
#include "gui/platform/DesktopLinks.h"
#include "gui/platform/QtPrompter.h"

namespace {
// Makes a label with the given object name, font family, pixel size, weight, colour and alignment.
// Qt::PlainText shows a "<" in the text as itself, never as markup.
QLabel *label(QWidget *parent, const char *name, const QString &text, const QString &family, int pixels,
              bool bold, QRgb color, Qt::Alignment alignment) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    QFont font(family);
    // Pixel sizes keep the design's sizes in screen pixels whatever the screen's dots per inch.
    font.setPixelSize(pixels);
    font.setBold(bold);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(color));
    l->setPalette(p);
    l->setAlignment(alignment);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}
} // namespace

// Drops every trailing slash from MakerServer's base URL: a base ending in two slashes loses both,
// and one ending in none is returned as it is.
QString wAbout::webSite() {
    QString site = MakerServer::baseUrl();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

// CustomizeWindowHint with only the title and minimize hints asks for a title bar without a close
// button, so Close is left as the way out.
wAbout::wAbout(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint) {
    setObjectName(QStringLiteral("wAbout"));
    setWindowTitle(QString());

    // The white box with the name, the copyright notice and the version.
    panel_ = new cRectangle(this);
    panel_->setObjectName(QStringLiteral("cRectangle1"));
    panel_->setFocusPolicy(Qt::NoFocus);
    panel_->setLook(10, QColor(0xFF, 0xFF, 0xFF), QColor(0, 0, 0));
    panel_->setMinimumSize(435, 100);

    const QString name = QStringLiteral("Tallyhouse 2014");
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    // The grey copy two pixels right and down, under the navy name: its shadow.
    shadow_ = label(panel_, "stAppName_1", name, QStringLiteral("Times"), 48, true, 0x999999, centred);
    // Created after the shadow, so among the panel's children it is painted above it; eventFilter
    // also stacks the shadow under it.
    name_ = label(panel_, "stAppName_0", name, QStringLiteral("Times"), 48, true, 0x000080, centred);
    name_->setMinimumHeight(60);
    // Its moves and resizes reach eventFilter, which keeps the shadow two pixels off it.
    name_->installEventFilter(this);
    copyright_ = label(panel_, "stCopyright",
                       QStringLiteral("Copyright \u00A9 2005-2014 Tallyhouse. All rights reserved."),
                       QStringLiteral("Arial"), 11, false, 0x000000, centred);
    version_ =
        label(panel_, "stVersion", QStringLiteral("Version: ") + QCoreApplication::applicationVersion(),
              QStringLiteral("Arial"), 11, false, 0x000000, centred);
    // The shadow is left out of this layout: only eventFilter places it.
    auto *inPanel = new QVBoxLayout(panel_);
    inPanel->setContentsMargins(4, 3, 6, 4);
    inPanel->setSpacing(0);
    inPanel->addWidget(name_);
    inPanel->addWidget(copyright_);
    inPanel->addWidget(version_);

    // "Web site:" and the link, centred under the box.
    auto *webCaption = label(this, "StaticText1_0", QStringLiteral("Web site:"), QStringLiteral("Arial"), 12,
                             false, 0x000000, Qt::AlignRight | Qt::AlignVCenter);
    // The text shown is also the address eventFilter opens on a click.
    web_ = new StaticText_URL(webSite(), this);
    web_->setObjectName(QStringLiteral("stWeb"));
    QFont link = web_->font();
    link.setPixelSize(12);
    web_->setFont(link);
    web_->setCursor(Qt::PointingHandCursor);
    web_->installEventFilter(this);
    auto *webRow = new QHBoxLayout;
    webRow->addStretch(1);
    webRow->addWidget(webCaption);
    webRow->addWidget(web_);
    webRow->addStretch(1);

    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("bClose"));
    close_->setAutoDefault(false);
    auto *buttons = new QDialogButtonBox(this);
    // Close is no default button: Return does not dismiss the box.
    buttons->addButton(close_, QDialogButtonBox::RejectRole);
    // Close accepts rather than rejects, because reject() is overridden to do nothing.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 29, 20, 20);
    layout->addWidget(panel_);
    layout->addStretch(1);
    layout->addLayout(webRow);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(475, 300);
    keepDesignMinimum(this, QSize(475, 300));
}

bool wAbout::eventFilter(QObject *watched, QEvent *event) {
    // The shadow follows the name wherever the layout puts it, two pixels off.
    if (watched == name_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        shadow_->setGeometry(name_->geometry().translated(2, 2));
        shadow_->stackUnder(name_);
    }
    // A click on the link opens the site once, and says so when no browser
    // could be started.
    if (watched == web_ && event->type() == QEvent::MouseButtonRelease) {
        // Only the left button opens the site, but the return below consumes the release of any
        // button, so the label itself never sees it.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            QtPrompter prompter(this);
            // StrictMode makes an address with invalid characters an invalid QUrl instead of a
            // corrected one.
            DesktopLinks::open(QUrl(web_->text(), QUrl::StrictMode), prompter);
        }
        return true;
    }
    // Every other event of the watched labels goes on as usual.
    return QDialog::eventFilter(watched, event);
}

void wAbout::ShowAbout(QWidget *parent) {
    // On the stack: the box lives only until this call returns.
    wAbout box(parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    box.close();
}
