/*
 * Builds the web-entry import page: an email group with three radio choices, an import button, a
 * paste field and its own button, a database group holding an empty area, and a SmartSplitter bar
 * between them. Layout is done by hand: layoutPage places both groups and the bar from
 * splitterPos_, clamped between splitterMin and splitterMax, and writes those bounds back as the
 * splitter's limits. It runs on construction, resize, show, each splitter move and
 * setSplitterPosition. The buttons hand their work to ExchangeCommands: the folder and file roads
 * through bImportEmail_, the pasted road through bImportContents_.
 */
#include "gui/exchange/ccImportPage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "gui/controls/SmartSplitter.h"
#include "gui/exchange/ExchangeCommands.h"

namespace {
// All in pixels: the page margin, the splitter bar's width, and the narrowest either group may be.
constexpr int kMargin = 10;
constexpr int kBarWidth = 12;
constexpr int kGroupMinWidth = 300;
} // namespace

ccImportPage::ccImportPage(ExchangeCommands &commands, QWidget *parent)
    : QWidget(parent), commands_(commands) {
    setObjectName(QStringLiteral("ccImportPage"));

    groupEmails_ = new QGroupBox(QStringLiteral("Import from Emails"), this);
    groupEmails_->setObjectName(QStringLiteral("GroupBox1"));
    groupEmails_->setMinimumWidth(kGroupMinWidth);
    auto *grid = new QGridLayout(groupEmails_);
    auto *choose = new QLabel(QStringLiteral("Select one of the options below:"), groupEmails_);
    choose->setObjectName(QStringLiteral("StaticText1_8"));
    grid->addWidget(choose, 0, 0, 1, 2);
    const char *const captions[3] = {"Import Directory of Emails", "Import Single Email File",
                                     "Import Email Contents"};
    // The button ids 0 to 2 are the rbEmailImport_ indexes, so idClicked passes
    // rbEmailImport_Action an index it can compare with 2.
    auto *options = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        rbEmailImport_[i] = new QRadioButton(QLatin1String(captions[i]), groupEmails_);
        rbEmailImport_[i]->setObjectName(QStringLiteral("rbEmailImport_%1").arg(i));
        options->addButton(rbEmailImport_[i], i);
        grid->addWidget(rbEmailImport_[i], 1 + i, 0);
    }
    bImportEmail_ = new QPushButton(QStringLiteral("Import Emails..."), groupEmails_);
    bImportEmail_->setObjectName(QStringLiteral("bImportEmail"));
    grid->addWidget(bImportEmail_, 1, 1);
    auto *paste = new QLabel(QStringLiteral("Copy the SOURCE of Email and Paste it into the field below."),
                             groupEmails_);
    paste->setObjectName(QStringLiteral("StaticText1_7"));
    paste->setWordWrap(true);
    grid->addWidget(paste, 4, 0);
    bImportContents_ = new QPushButton(QStringLiteral("Import Email Contents"), groupEmails_);
    bImportContents_->setObjectName(QStringLiteral("bImportContents"));
    // Disabled until the paste field holds text.
    bImportContents_->setEnabled(false);
    grid->addWidget(bImportContents_, 4, 1);
    efWebEntryContents_ = new QPlainTextEdit(groupEmails_);
    efWebEntryContents_->setObjectName(QStringLiteral("efWebEntryContents"));
    grid->addWidget(efWebEntryContents_, 5, 0, 1, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(0, 1);
    // The page starts on the folder road, with bImportEmail_ enabled.
    rbEmailImport_[0]->setChecked(true);

    groupDatabase_ = new QGroupBox(QStringLiteral("Import from Online Database"), this);
    groupDatabase_->setObjectName(QStringLiteral("GroupBox2"));
    auto *database = new QVBoxLayout(groupDatabase_);
    databaseArea_ = new QWidget(groupDatabase_);
    databaseArea_->setObjectName(QStringLiteral("databaseArea"));
    database->addWidget(databaseArea_);

    splitter_ = new SmartSplitter(this);
    splitter_->setObjectName(QStringLiteral("Splitterdatabase"));
    // A first limit only; layoutPage overwrites MinLimit and MaxLimit each time it runs.
    splitter_->model().MinLimit = kGroupMinWidth + kMargin;
    connect(splitter_, &SmartSplitter::Open, this, [this] {
        // The email group resizes without moving and the database group moves and resizes, so
        // dragging the bar widens one group at the other's cost.
        splitter_->model().doNotAttachEmbeddedControls = true;
        splitter_->attach(groupEmails_);
        splitter_->attach(groupDatabase_);
        splitter_->setAttachedControlShouldMove(groupEmails_, false);
        splitter_->setAttachedControlShouldResize(groupEmails_, true);
        splitter_->setAttachedControlShouldMove(groupDatabase_, true);
        splitter_->setAttachedControlShouldResize(groupDatabase_, true);
        splitter_->setMinLimitOffset(0);
        splitter_->setMaxLimitOffset(0);
    });
    connect(splitter_, &SmartSplitter::Moved, this, [this] {
        // The raw position is kept and layoutPage clamps it when placing the groups.
        splitterPos_ = splitter_->position();
        layoutPage();
    });

    connect(options, &QButtonGroup::idClicked, this, &ccImportPage::rbEmailImport_Action);
    connect(efWebEntryContents_, &QPlainTextEdit::textChanged, this,
            &ccImportPage::efWebEntryContents_TextChange);
    connect(bImportEmail_, &QPushButton::clicked, this, &ccImportPage::bImportEmail_Action);
    connect(bImportContents_, &QPushButton::clicked, this, &ccImportPage::bImportContents_Action);
    layoutPage();
}

ccImportPage::~ccImportPage() = default;

QRadioButton *ccImportPage::rbEmailImport(int index) const {
    // Indexes outside 0 to 2 give null.
    return index >= 0 && index < 3 ? rbEmailImport_[index] : nullptr;
}

// A group is never narrower than what its controls need side by side.
int ccImportPage::groupWidth(const QGroupBox *group) const {
    return qMax(kGroupMinWidth, group->minimumSizeHint().width());
}

QSize ccImportPage::minimumSizeHint() const {
    // The height is a fixed 300; e.g. two groups of 300 give 300 + 300 + 12 + 20 = 632 wide.
    return {groupWidth(groupEmails_) + groupWidth(groupDatabase_) + kBarWidth + 2 * kMargin, 300};
}

int ccImportPage::splitterMin() const {
    return groupWidth(groupEmails_) + kMargin;
}

int ccImportPage::splitterMax() const {
    // qMax keeps the maximum at or above the minimum on a narrow page; e.g. 500 wide with 300-wide
    // groups gives 500 - 300 - 12 - 10 = 178, raised to 310.
    return qMax(splitterMin(), width() - groupWidth(groupDatabase_) - kBarWidth - kMargin);
}

// The place asked for is kept while the page is narrower than it needs (a
// page not yet shown has no width of its own); the layout bounds what is drawn.
void ccImportPage::setSplitterPosition(int position) {
    splitterPos_ = qMax(splitterMin(), position);
    layoutPage();
}

void ccImportPage::layoutPage() {
    const int w = width(), h = height();
    // E.g. a position of 1000 on a page 800 wide with 300-wide groups: min 310, max 478, so the
    // email group spans 10 to 478, the bar sits at 478 and the database group is 300 wide from
    // 490.
    const int p = qBound(splitterMin(), splitterPos_, splitterMax());
    groupEmails_->setGeometry(kMargin, kMargin, p - kMargin, h - 2 * kMargin);
    splitter_->setGeometry(p, kMargin, kBarWidth, h - 2 * kMargin);
    // qMax keeps the database group's width from going negative when the page is narrower than its
    // parts.
    groupDatabase_->setGeometry(p + kBarWidth, kMargin, qMax(0, w - p - kBarWidth - kMargin),
                                h - 2 * kMargin);
    splitter_->model().MinLimit = splitterMin();
    splitter_->model().MaxLimit = splitterMax();
}

void ccImportPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutPage();
}

// The groups' needs are known once their styles are applied, when first shown.
void ccImportPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    layoutPage();
}

void ccImportPage::rbEmailImport_Action(int index) {
    // The pasted road has its own button, so the import-emails button is off while it is chosen.
    bImportEmail_->setEnabled(index != 2);
}

void ccImportPage::efWebEntryContents_TextChange() {
    // Typing or pasting chooses the pasted road.
    rbEmailImport_[2]->setChecked(true);
    rbEmailImport_Action(2);
    // Clearing the field disables the contents button again.
    bImportContents_->setEnabled(!efWebEntryContents_->toPlainText().isEmpty());
}

void ccImportPage::bImportEmail_Action() {
    // With the pasted road chosen neither command runs, and the button is disabled then anyway.
    if (rbEmailImport_[0]->isChecked())
        commands_.importEmailFolder();
    else if (rbEmailImport_[1]->isChecked())
        commands_.importEmailFile();
}

void ccImportPage::bImportContents_Action() {
    commands_.importPastedText(efWebEntryContents_->toPlainText());
}
