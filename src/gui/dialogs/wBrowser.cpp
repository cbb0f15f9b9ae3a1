#include "gui/dialogs/wBrowser.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

#include "core/app/DocumentationSite.h"
#include "gui/app/Menu.h"
#include "gui/app/MenuCommands.h"
#include "gui/platform/HtmlViewer.h"

wBrowser::wBrowser(QWidget *parent) : WindowMenuWindow(parent) {
    setObjectName(QStringLiteral("wBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Browser"));
    setMenuBar(Menu::instance()->createMenuBar(this));

    auto *central = new QWidget(this);
    CreateNavigationButtons(central);
    CreateAddressAndViewer(central);
    LayOutControls(central);
    setCentralWidget(central);
    resize(900, 640);
    setMinimumSize(64, 64);

    ConnectHandlers();
}

// Back, Forward and Home: the theme's icons, or arrows and a house.
void wBrowser::CreateNavigationButtons(QWidget *central) {
    const auto navButton = [central](const char *name, const QString &tip, const QString &icon,
                                     Qt::ArrowType arrow) {
        auto *b = new QToolButton(central);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(28, 24);
        const QIcon themed = QIcon::fromTheme(icon);
        if (!themed.isNull())
            b->setIcon(themed);
        else if (arrow != Qt::NoArrow)
            b->setArrowType(arrow);
        else
            b->setText(QStringLiteral("\u2302"));
        return b;
    };
    bBack_ = navButton("bBack", QStringLiteral("Back"), QStringLiteral("go-previous"), Qt::LeftArrow);
    bForward_ = navButton("bForward", QStringLiteral("Forward"), QStringLiteral("go-next"), Qt::RightArrow);
    bHome_ = navButton("bHome", QStringLiteral("Documentation Home"), QStringLiteral("go-home"), Qt::NoArrow);
    // Nothing to go back or forward to until the first page is followed.
    bBack_->setEnabled(false);
    bForward_->setEnabled(false);
}

void wBrowser::CreateAddressAndViewer(QWidget *central) {
    efUrl_ = new QLineEdit(central);
    efUrl_->setObjectName(QStringLiteral("efUrl"));
    efUrl_->setMinimumWidth(200);
    bGo_ = new QPushButton(QStringLiteral("Go"), central);
    bGo_->setObjectName(QStringLiteral("bGo"));
    QFont small = efUrl_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    efUrl_->setFont(small);
    bGo_->setFont(small);
    hViewer_ = new HtmlViewer(central);
    hViewer_->setObjectName(QStringLiteral("hViewer"));
}

void wBrowser::LayOutControls(QWidget *central) {
    auto *top = new QHBoxLayout;
    top->setSpacing(3);
    top->addWidget(bBack_);
    top->addWidget(bForward_);
    top->addWidget(bHome_);
    top->addSpacing(70);
    top->addWidget(efUrl_, 1);
    top->addSpacing(12);
    top->addWidget(bGo_);
    // Keeps the buttons at the left while the address field is hidden.
    top->addStretch(0);
    // A column of its own for each row: with the address field hidden the
    // buttons' row is only as wide as its buttons, and the page under it must
    // not be held to that width (as one column of a grid would be).
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 12, 20, 20);
    layout->addLayout(top);
    layout->addWidget(hViewer_, 1);
}

void wBrowser::ConnectHandlers() {
    hViewer_->setRequestFilter(
        [](const QUrl &url) { return DocumentationSite::isOnSite(url) || DocumentationSite::isInert(url); });
    hViewer_->setCancelLoad([this](const HtmlViewer::Navigation &n) {
        return hViewer_CancelLoad(n.url, n.mainFrame, n.historyOrRedirect);
    });

    connect(bGo_, &QPushButton::clicked, this, [this] { load(efUrl_->text()); });
    connect(efUrl_, &QLineEdit::returnPressed, this, [this] {
        if (!efUrl_->text().isEmpty())
            load(efUrl_->text());
    });
    connect(bBack_, &QToolButton::clicked, this, [this] {
        if (urlHistory_.entries().isEmpty())
            return;
        load(urlHistory_.Back());
        followHistory();
    });
    connect(bForward_, &QToolButton::clicked, this, [this] {
        if (urlHistory_.entries().isEmpty())
            return;
        load(urlHistory_.Fwd());
        followHistory();
    });
    connect(bHome_, &QToolButton::clicked, this, [this] { load(homepage); });

    for (const char *item : {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
        const QString name = QLatin1String(item);
        MenuCommands::addHandler(this, this, name, [this, name] { return hViewer_->editCommand(name); });
    }
}

wBrowser::~wBrowser() = default;

wBrowser *wBrowser::OpenDocumentation() {
    auto *browser = new wBrowser;
    browser->efUrl_->setText(DocumentationSite::startPage());
    browser->homepage = DocumentationSite::startPage();
    browser->setWindowTitle(QStringLiteral("Documentation Browser"));
    browser->bGo_->hide();
    browser->efUrl_->hide();
    browser->show();
    browser->bGo_->click();
    return browser;
}

void wBrowser::load(const QString &address) {
    hViewer_->LoadURL(QUrl(address.trimmed(), QUrl::StrictMode));
}

void wBrowser::followHistory() {
    bBack_->setEnabled(urlHistory_.validBack());
    bForward_->setEnabled(urlHistory_.validFwd());
}

bool wBrowser::hViewer_CancelLoad(const QUrl &url, bool mainFrame, bool historyOrRedirect) {
    // A frame may hold an empty or generated document; a page is always one
    // of the server's.
    if (!DocumentationSite::isOnSite(url))
        return mainFrame || !DocumentationSite::isInert(url);
    // Frames and redirects of a followed page are no address of their own.
    if (mainFrame && !historyOrRedirect) {
        urlHistory_.Add(url.toString());
        followHistory();
    }
    return false;
}
