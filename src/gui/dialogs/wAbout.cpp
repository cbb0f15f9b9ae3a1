#include "gui/dialogs/wAbout.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#include "core/webdb/MakerServer.h"
#include "gui/controls/StaticText_URL.h"
#include "gui/controls/cRectangle.h"
#include "gui/platform/DesktopLinks.h"
#include "gui/platform/QtPrompter.h"

namespace {
QLabel *label(QWidget *parent, const char *name, const QString &text, const QString &family, int pixels,
              bool bold, QRgb color, Qt::Alignment alignment, const QRect &bounds) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(color));
    l->setPalette(p);
    l->setAlignment(alignment);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setGeometry(bounds);
    return l;
}
} // namespace

QString wAbout::webSite() {
    QString site = MakerServer::baseUrl();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

wAbout::wAbout(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint) {
    setObjectName(QStringLiteral("wAbout"));
    setWindowTitle(QString());
    setFixedSize(475, 300);

    panel_ = new cRectangle(this);
    panel_->setObjectName(QStringLiteral("cRectangle1"));
    panel_->setFocusPolicy(Qt::NoFocus);
    panel_->BackgroundColor = QColor(0xFF, 0xFF, 0xFF);
    panel_->BorderColor = QColor(0, 0, 0);
    panel_->arc = 10;
    panel_->setGeometry(20, 29, 435, 100);

    const QString name = QStringLiteral("Tallyhouse 2014");
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    // The grey copy two pixels right and down, under the navy name: its shadow.
    shadow_ = label(this, "stAppName_1", name, QStringLiteral("Times"), 48, true, 0x999999, centred,
                    QRect(21, 34, 435, 60));
    name_ = label(this, "stAppName_0", name, QStringLiteral("Times"), 48, true, 0x000080, centred,
                  QRect(19, 32, 435, 60));
    copyright_ = label(this, "stCopyright",
                       QStringLiteral("Copyright \u00A9 2005-2014 Tallyhouse. All rights reserved."),
                       QStringLiteral("Arial"), 11, false, 0x000000, centred, QRect(20, 90, 435, 21));
    version_ = label(this, "stVersion", QStringLiteral("Version: ") + QCoreApplication::applicationVersion(),
                     QStringLiteral("Arial"), 11, false, 0x000000, centred, QRect(20, 106, 435, 20));
    label(this, "StaticText1_0", QStringLiteral("Web site:"), QStringLiteral("Arial"), 12, false, 0x000000,
          Qt::AlignRight | Qt::AlignVCenter, QRect(97, 206, 72, 20));

    web_ = new StaticText_URL(webSite(), this);
    web_->setObjectName(QStringLiteral("stWeb"));
    QFont link = web_->font();
    link.setPixelSize(12);
    web_->setFont(link);
    web_->setGeometry(174, 206, 200, 20);
    web_->setCursor(Qt::PointingHandCursor);
    web_->installEventFilter(this);

    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("bClose"));
    close_->setAutoDefault(false);
    close_->setGeometry(375, 260, 80, 20);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

bool wAbout::eventFilter(QObject *watched, QEvent *event) {
    // A click on the link opens the site once, and says so when no browser
    // could be started.
    if (watched == web_ && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            QtPrompter prompter(this);
            DesktopLinks::open(QUrl(web_->text(), QUrl::StrictMode), prompter);
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void wAbout::ShowAbout(QWidget *parent) {
    wAbout box(parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    box.close();
}
