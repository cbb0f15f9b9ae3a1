/*
 * Runs the e-mail page: an entrant list on the left and the message form on the right, with a
 * splitter between them that the page clamps and places by hand. Each control's change handler
 * writes its setting into the pool through store. Initialize binds the pool, sender and keyring
 * first and then restores the controls, so restoring runs those same handlers. A send either puts
 * the body on the clipboard and opens a mailto link, or builds a plan and hands it to the mail
 * sender. The sender's connected, messageDone and finished signals then drive the status label,
 * the progress bar and the Send button.
 */
#include "gui/mail/ccEmailManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "core/mail/EmailSend.h"
#include "core/mail/EntrantRows.h"
#include "core/mail/MailSender.h"
#include "core/mail/Recipients.h"
#include "core/mail/SmtpAccount.h"
#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/controls/CutTextDelegate.h"
#include "gui/controls/PanelBuilder.h"
#include "gui/controls/SmartSplitter.h"
#include "gui/controls/numberTextField.h"
#include "gui/dialogs/wViewer.h"
#include "gui/mail/EntrantListModel.h"
#include "gui/mail/dSMTP_Server.h"
#include "gui/store/StoreWidgets.h"

namespace {

// Width of the splitter bar in pixels. The two panes fill the rest of the page, one on each side
// of the bar.
constexpr int kSplitterWidth = 12;
// Narrowest the entrant list may get. layoutPanel never places the bar left of this.
constexpr int kLeftMinimum = 100;
// Narrowest the message side may get. Together with the bar and the left minimum, this gives the
// page's minimum width of 100 + 12 + 560 = 672.
constexpr int kRightMinimum = 560;

// Puts text into a text area only when it differs, so that its change handler
// runs exactly when a manager's edit would have changed it.
void setPlainTextIfChanged(QPlainTextEdit *field, const QString &text) {
    // Comparing first means restoring an unchanged value emits no textChanged, so the connected
    // store call is not made.
    if (field->toPlainText() != text)
        field->setPlainText(text);
}

} // namespace

ccEmailManager::Hooks &ccEmailManager::hooks() {
    // A function-local static, so every page shares one set of hooks. When openUrl is empty,
    // QDesktopServices is used instead.
    static Hooks h;
    return h;
}

ccEmailManager::ccEmailManager(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cclEmailManager"));
    // 672 wide, so both panes' minimums fit beside the bar.
    setMinimumSize(kLeftMinimum + kSplitterWidth + kRightMinimum, 400);
    resize(kDesignWidth, kDesignHeight);
    CreateControls();
}

ccEmailManager::~ccEmailManager() = default;

// ---------------------------------------------------------------- building the page

void ccEmailManager::CreateControls() {
    // The panes and the splitter come first because the builders below add their controls to
    // leftPane_ and rightPane_.
    const PanelBuilder page(this);
    leftPane_ = page.make<QWidget>(QStringLiteral("leftPane"));
    rightPane_ = page.make<QWidget>(QStringLiteral("rightPane"));
    splitter_ = page.make<SmartSplitter>(QStringLiteral("SplitterEmail"));
    splitter_->setHandleType(1);
    CreateEntrantList();
    CreateMessageControls();
    LayOutMessage();

    ShowProgressBar(false);
    // Sets the button captions and enabled state for an empty selection before any handler is
    // connected.
    lb_entries_Change();
    layoutPanel();
    // Connecting last means the setChecked and setText calls made while building reach no handler.
    ConnectHandlers();
}

// The entrant list, on the left of the splitter.
void ccEmailManager::CreateEntrantList() {
    const PanelBuilder b(leftPane_);
    StaticText6_ = b.label(QStringLiteral("StaticText6"), QStringLiteral("Display"));
    pmDisplay_ = b.make<QComboBox>(QStringLiteral("pmDisplay"));
    pmDisplay_->addItems({QStringLiteral("All"), QStringLiteral("Paid"), QStringLiteral("Unpaid")});
    pmDisplay_->setMinimumWidth(100);
    // Parented to the page, so the model lives exactly as long as the page.
    model_ = new EntrantListModel(this);
    lb_entries_ = b.make<QTreeView>(QStringLiteral("lb_entries"));
    lb_entries_->setModel(model_);
    lb_entries_->setItemDelegate(new CutTextDelegate(lb_entries_));
    lb_entries_->setRootIsDecorated(false);
    lb_entries_->setUniformRowHeights(true);
    lb_entries_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lb_entries_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lb_entries_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lb_entries_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lb_entries_->setDragEnabled(false);
    lb_entries_->header()->setSectionsMovable(false);
    // Columns are fixed width; applyColumnWidths sets them from percentages of the viewport.
    lb_entries_->header()->setSectionResizeMode(QHeaderView::Fixed);
    lb_entries_->header()->setStretchLastSection(false);
    // The filter lets eventFilter recompute column widths when the list itself resizes, not only
    // when the page does.
    lb_entries_->installEventFilter(this);
    // not a setting key: the box's caption
    cbShowEmailAddresses_ =
        b.checkBox(QStringLiteral("cbShowEmailAddresses"), QStringLiteral("Show Email Addresses"));

    auto *left = new QVBoxLayout(leftPane_);
    left->setContentsMargins(13, 12, 1, 12);
    // The list gets stretch 1, so it takes all height the display row and the checkbox leave.
    PanelBuilder::add(left, {PanelBuilder::row({StaticText6_, pmDisplay_, PanelBuilder::Item::stretch()}),
                             {lb_entries_, 1},
                             cbShowEmailAddresses_});
}

// The message and its recipients, on the right of the splitter.
void ccEmailManager::CreateMessageControls() {
    const PanelBuilder b(rightPane_);
    bSend_ = b.button(QStringLiteral("bSend"), QStringLiteral("Send Email"));
    ProgressBar1_ = b.make<QProgressBar>(QStringLiteral("ProgressBar1"));
    ProgressBar1_->setRange(0, 0); // indeterminate until a send knows its size
    ProgressBar1_->setFixedWidth(120);
    ProgressBar1_->setTextVisible(false);
    bdisconnect_ =
        b.button(QStringLiteral("bdisconnect"), QStringLiteral("X"), QStringLiteral("Disconnect..."));
    bdisconnect_->setFixedSize(22, 20);
    Content_ = b.make<QLabel>(QStringLiteral("Content"));
    Content_->setStyleSheet(QStringLiteral("color: #004080"));
    Content_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    st_text_ = b.make<QLabel>(QStringLiteral("st_text"));
    st_text_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    bEmails_ = b.button(QStringLiteral("bEmails"), QStringLiteral("All Emails >>"));
    cbAppend_ = b.checkBox(QStringLiteral("cbAppend"), QStringLiteral("Append"));
    bPaid_ = b.button(QStringLiteral("bPaid"), QStringLiteral("Paid"));
    const QStringList captions{QStringLiteral("To..."), QStringLiteral("Subject"), QStringLiteral("Attach"),
                               QStringLiteral("Message"), QStringLiteral("Mark Selected...")};
    // The labels are named stEmail_0 to stEmail_4 in caption order. LayOutMessage picks them by
    // index: 0 is "To...", 1 Subject, 2 Attach, 3 Message and 4 "Mark Selected...".
    for (int i = 0; i < captions.size(); ++i)
        stEmail_ << b.label(QStringLiteral("stEmail_%1").arg(i), captions.at(i));
    cbSend_bcc_ = b.checkBox(QStringLiteral("cbSend_bcc"), QStringLiteral("Bcc"));
    // On by default. Initialize replaces this with the pool's value.
    cbSend_bcc_->setChecked(true);
    mailToFld_ = b.make<QPlainTextEdit>(QStringLiteral("mailToFld"));
    mailToFld_->setTabChangesFocus(true);
    mailToFld_->setMinimumHeight(79);
    // Equal minimum and maximum fix the recipients field at 79 pixels high.
    mailToFld_->setMaximumHeight(79);
    // Lets eventFilter swallow line-break keys before the field sees them.
    mailToFld_->installEventFilter(this);
    subjectFld_ = b.lineEdit(QStringLiteral("subjectFld"));
    pmAttach_ = b.make<QComboBox>(QStringLiteral("pmAttach"));
    pmAttach_->addItems(
        {QStringLiteral("None"), QStringLiteral("Overall Standings"), QStringLiteral("Brackets (picks)")});
    pmAttach_->setCurrentIndex(-1); // nothing chosen until the pool's choice is restored
    pmAttach_->setFixedWidth(200);
    cbHTML_ = b.checkBox(QStringLiteral("cbHTML"), QStringLiteral("Send as HTML"));
    cbHTML_->setChecked(true);
    // Hidden, yet still read by sendThroughSmtp and switched by cbUse_Email_App_Action.
    cbHTML_->hide();
    st_top_ = b.label(QStringLiteral("st_top"), QStringLiteral("Send top:"));
    st_top_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ef_top_ = b.make<numberTextField>(QStringLiteral("ef_top"));
    // Default count. Initialize keeps it when the pool has no stored value.
    ef_top_->setText(QStringLiteral("25"));
    ef_top_->setFixedWidth(40);
    // Shown only while the standings attachment is chosen; see pmAttach_Change.
    st_top_->hide();
    ef_top_->hide();
    messageFld_ = b.make<QPlainTextEdit>(QStringLiteral("messageFld"));
    cbUse_Email_App_ =
        b.checkBox(QStringLiteral("cbUse_Email_App"), QStringLiteral("Use Default Email Application"),
                   QStringLiteral("Use this if you are unable to send from this application."));
    efEmailDelimiter_ = b.lineEdit(QStringLiteral("efEmailDelimiter"));
    // The delimiter is a single character.
    efEmailDelimiter_->setMaxLength(1);
    efEmailDelimiter_->setFixedWidth(24);
    stEmailDelimiter_ = b.label(QStringLiteral("stEmailDelimiter"), QStringLiteral("Email Delimiter"));
    // Shown only in mail-application mode; see cbUse_Email_App_Action.
    efEmailDelimiter_->hide();
    stEmailDelimiter_->hide();
    bPrefs_ = b.button(QStringLiteral("bPrefs"), QStringLiteral("Settings..."));
    bHelp_ = b.button(QStringLiteral("bHelp"), QStringLiteral("Help..."));
}

void ccEmailManager::LayOutMessage() {
    using Item = PanelBuilder::Item;
    // Column 0 holds the list-driven buttons, column 1 the captions and column 2 the fields.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->addWidget(bEmails_, 0, 0);
    grid->addWidget(cbAppend_, 1, 0);
    grid->addWidget(stEmail_[4], 3, 0);
    grid->addWidget(bPaid_, 4, 0);
    grid->addWidget(stEmail_[0], 0, 1);
    grid->addWidget(cbSend_bcc_, 1, 1);
    // The recipients field spans rows 0 to 3, beside the Append, Bcc and "Mark Selected..."
    // controls.
    grid->addWidget(mailToFld_, 0, 2, 4, 1);
    grid->addWidget(stEmail_[1], 4, 1);
    grid->addWidget(subjectFld_, 4, 2);
    grid->addWidget(stEmail_[2], 5, 1);
    grid->addLayout(PanelBuilder::row({pmAttach_, cbHTML_, Item::stretch(), st_top_, ef_top_}), 5, 2);
    grid->addWidget(stEmail_[3], 6, 1, Qt::AlignTop);
    grid->addWidget(messageFld_, 6, 2);
    grid->addLayout(PanelBuilder::row({cbUse_Email_App_, efEmailDelimiter_, stEmailDelimiter_,
                                       Item::stretch(), bPrefs_, bHelp_}),
                    7, 2);
    // The message row and the field column take all spare space.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(2, 1);
    auto *right = new QVBoxLayout(rightPane_);
    right->setContentsMargins(1, 12, 20, 12);
    PanelBuilder::add(
        right,
        {PanelBuilder::row({bSend_, ProgressBar1_, bdisconnect_, {Content_, 1}, st_text_}), {grid, 1}});
}

void ccEmailManager::ConnectHandlers() {
    connect(lb_entries_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ccEmailManager::lb_entries_Change);
    connect(model_, &QAbstractItemModel::modelReset, this, &ccEmailManager::lb_entries_Change);
    connect(bEmails_, &QPushButton::clicked, this, &ccEmailManager::bEmails_Action);
    connect(bPaid_, &QPushButton::clicked, this, &ccEmailManager::bPaid_Action);
    connect(mailToFld_, &QPlainTextEdit::textChanged, this, &ccEmailManager::mailToFld_TextChange);
    // Subject, recipients and the show-addresses box are stored with modifies true. The other
    // settings are stored with modifies false.
    connect(subjectFld_, &QLineEdit::textChanged, this,
            [this](const QString &text) { store(PoolSettings::manageEmailSubject, text, true); });
    connect(messageFld_, &QPlainTextEdit::textChanged, this,
            [this] { store(PoolSettings::manageEmailBody, messageFld_->toPlainText(), false); });
    connect(cbAppend_, &QCheckBox::toggled, this,
            [this](bool on) { store(PoolSettings::manageAppend, on, false); });
    connect(cbSend_bcc_, &QCheckBox::toggled, this,
            [this](bool on) { store(PoolSettings::manageBcc, on, false); });
    connect(cbHTML_, &QCheckBox::toggled, this,
            [this](bool on) { store(PoolSettings::manageUseHtml, on, false); });
    connect(ef_top_, &QLineEdit::textChanged, this,
            [this](const QString &text) { store(PoolSettings::manageEmailStandingsTop, text, false); });
    connect(efEmailDelimiter_, &QLineEdit::textChanged, this,
            [this](const QString &text) { store(PoolSettings::emailDelimiterCharacter, text, false); });
    connect(cbShowEmailAddresses_, &QCheckBox::toggled, this, &ccEmailManager::cbShowEmailAddresses_Action);
    connect(cbUse_Email_App_, &QCheckBox::toggled, this, &ccEmailManager::cbUse_Email_App_Action);
    // The lambda drops the index argument, since DisplayChanged reads the combo box itself.
    connect(pmDisplay_, &QComboBox::currentIndexChanged, this, [this] { DisplayChanged(); });
    connect(pmAttach_, &QComboBox::currentIndexChanged, this, &ccEmailManager::pmAttach_Change);
    connect(bPrefs_, &QPushButton::clicked, this, [this] { PrefsButtonAction(); });
    connect(bHelp_, &QPushButton::clicked, this, &ccEmailManager::bHelp_Action);
    connect(bSend_, &QPushButton::clicked, this, &ccEmailManager::bSend_Action);
    connect(bdisconnect_, &QPushButton::clicked, this, &ccEmailManager::bdisconnect_Action);
    // The panes are attached only once the splitter reports Open.
    connect(splitter_, &SmartSplitter::Open, this, &ccEmailManager::attachSplitterControls);
    connect(splitter_, &SmartSplitter::Moved, this, [this] {
        // The raw position is recorded first, and layoutPanel then clamps it to the limits.
        splitterPos_ = splitter_->position();
        layoutPanel();
    });
    // The position is written to the pool only when the mouse is released, not at every move.
    connect(splitter_, &SmartSplitter::MouseUpAt, this, [this] { SaveReportPrefs(); });
}

// Dragging the bar resizes the entrant list and moves the message side.
void ccEmailManager::attachSplitterControls() {
    // Only the two panes are attached by hand.
    splitter_->model().doNotAttachEmbeddedControls = true;
    splitter_->attach(leftPane_);
    splitter_->attach(rightPane_);
    // The list pane stays at x 0 and only changes width. The message pane moves with the bar and
    // also resizes.
    splitter_->setAttachedControlShouldMove(leftPane_, false);
    splitter_->setAttachedControlShouldResize(leftPane_, true);
    splitter_->setAttachedControlShouldMove(rightPane_, true);
    splitter_->setAttachedControlShouldResize(rightPane_, true);
    // With zero offsets, the bar's limits are exactly the MinLimit and MaxLimit that layoutPanel
    // sets.
    splitter_->setMinLimitOffset(0);
    splitter_->setMaxLimitOffset(0);
}

void ccEmailManager::layoutPanel() {
    // At the design width of 968, the limit is 968 - 12 - 560 = 396, so the bar stays within
    // 100..396. On a page narrower than 672, qMax keeps the upper bound at 100, so qBound still
    // gets ordered bounds.
    const int maxPosition = qMax(kLeftMinimum, width() - kSplitterWidth - kRightMinimum);
    splitter_->model().MinLimit = kLeftMinimum;
    splitter_->model().MaxLimit = maxPosition;
    splitterPos_ = qBound(kLeftMinimum, splitterPos_, maxPosition);
    // At position 239 the list is 239 wide, the bar covers 239..251, and the message pane starts
    // at 251 with 968 - 239 - 12 = 717 pixels.
    leftPane_->setGeometry(0, 0, splitterPos_, height());
    splitter_->setGeometry(splitterPos_, 0, kSplitterWidth, height());
    rightPane_->setGeometry(splitterPos_ + kSplitterWidth, 0, width() - splitterPos_ - kSplitterWidth,
                            height());
    // The list width may have changed, so the column widths are recomputed from it.
    applyColumnWidths();
}

void ccEmailManager::setSplitterPosition(int position) {
    splitterPos_ = position;
    layoutPanel();
}

void ccEmailManager::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutPanel();
}

void ccEmailManager::applyColumnWidths() {
    // "0%,70%,30%,0%", or "0%,35%,20%,45%" with the addresses shown.
    const bool addresses = cbShowEmailAddresses_->isChecked();
    const int percent[4] = {0, addresses ? 35 : 70, addresses ? 20 : 30, addresses ? 45 : 0};
    // Widths are percentages of the viewport, with integer division. With addresses shown, a
    // 300-pixel viewport gives 105, 60 and 135; column 0 is always hidden.
    const int width = lb_entries_->viewport()->width();
    for (int c = 0; c < 4; ++c) {
        // Hiding is decided per column on every call, so toggling the checkbox shows or hides the
        // address column.
        lb_entries_->setColumnHidden(c, percent[c] == 0);
        if (percent[c] > 0)
            lb_entries_->setColumnWidth(c, width * percent[c] / 100);
    }
}

bool ccEmailManager::eventFilter(QObject *watched, QEvent *event) {
    // This falls through to the base handler, so the resize still reaches the list.
    if (watched == lb_entries_ && event->type() == QEvent::Resize)
        applyColumnWidths();
    if (watched == mailToFld_ && event->type() == QEvent::KeyPress) {
        // The recipients never get a line break from the keyboard.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Any of these keys or typed texts is refused.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->text() == QLatin1String("\n") || key->text() == QLatin1String("\r") ||
            key->text() == QString(QChar(3))) {
            QApplication::beep();
            // Returning true consumes the key, so the text field never inserts it.
            return true;
        }
    }
    // Other events and watched objects get normal handling.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the pool

template <typename T>
void ccEmailManager::store(const PoolSettings::Key<T> &setting, const T &value, bool modifies) {
    // Before Initialize there is no pool, so changes to the controls are not stored anywhere.
    if (!pool_)
        return;
    // modifies chooses PoolDocument::updateSettings; otherwise rememberSettings is used. Both
    // receive a lambda that writes the one key into the settings.
    if (modifies)
        pool_->updateSettings([&](FileClass &settings) { setting.set(settings, value); });
    else
        pool_->rememberSettings([&](FileClass &settings) { setting.set(settings, value); });
}

void ccEmailManager::markModified() {
    if (pool_)
        pool_->markModified();
}

void ccEmailManager::Initialize(PoolDocument &pool, MailSender &sender, Keyring &keyring) {
    pool_ = &pool;
    sender_ = &sender;
    keyring_ = &keyring;
    // The finished signal's Outcome is unpacked by the lambda into the three values finished
    // takes.
    connect(sender_, &MailSender::connected, this, &ccEmailManager::connected);
    connect(sender_, &MailSender::messageDone, this, &ccEmailManager::messageDone);
    connect(sender_, &MailSender::finished, this, [this](const MailSender::Outcome &outcome) {
        finished(outcome.status, outcome.failures, outcome.result.cancelled);
    });
    // The pointers are set before restoring, so the handlers fired by the setters below do store.
    const FileClass &fc = pool.store();
    setSplitterPosition(PoolSettings::splitterEmailPosition.get(fc, splitterPos_));
    // DisplayChanged runs only if this index differs from the combo box's current one.
    pmDisplay_->setCurrentIndex(PoolSettings::manageDisplay.get(fc));
    cbUse_Email_App_->setChecked(PoolSettings::manageUseEmailApp.get(fc));
    // Changing the index fires pmAttach_Change, which also marks the pool modified.
    pmAttach_->setCurrentIndex(PoolSettings::emailAttachmentState.get(fc));
    setPlainTextIfChanged(messageFld_, PoolSettings::manageEmailBody.get(fc));
    cbSend_bcc_->setChecked(PoolSettings::manageBcc.get(fc));
    cbAppend_->setChecked(PoolSettings::manageAppend.get(fc));
    cbShowEmailAddresses_->setChecked(PoolSettings::showEmailAddresses.get(fc));
    // Computed from the rows the list holds at this point, and from all of them, since nothing is
    // selected yet. It is the fallback when the pool has no stored recipients.
    const QString listed = pmTransfer_Email_Addresses(true);
    // When the text differs, mailToFld_TextChange runs: it updates the address count and stores
    // the text back.
    setPlainTextIfChanged(mailToFld_, PoolSettings::manageEmailAddresses.get(fc, listed));
    // Falls back to the field's current text, which is 25 unless changed.
    ef_top_->setText(PoolSettings::manageEmailStandingsTop.get(fc, ef_top_->text()));
    subjectFld_->setText(PoolSettings::manageEmailSubject.get(fc));
    initialized_ = true;
}

void ccEmailManager::DisplayChanged() {
    if (!pool_)
        return;
    // Which entrants the list shows is remembered: showing them changes nothing.
    store(PoolSettings::manageDisplay, qint32(pmDisplay_->currentIndex()), false);
    // Replacing the rows resets the model, and the modelReset connection then reruns
    // lb_entries_Change.
    model_->setRows(EntrantRows::build(pool_->entries(), pmDisplay_->currentIndex()));
}

void ccEmailManager::SaveReportPrefs() {
    store(PoolSettings::splitterEmailPosition, qint32(splitterPos_), false);
}

// ---------------------------------------------------------------- entrants and recipients

QList<int> ccEmailManager::selectedEntries() const {
    QList<int> out;
    if (!pool_)
        return out;
    // selectedRows comes in selection order, so row numbers are sorted to give top-to-bottom
    // output.
    const QModelIndexList rows = lb_entries_->selectionModel()->selectedRows();
    QList<int> rowNumbers;
    for (const QModelIndex &index : rows)
        rowNumbers << index.row();
    std::sort(rowNumbers.begin(), rowNumbers.end());
    const QHash<qint32, int> byId = EntrantRows::indexById(pool_->entries());
    for (int row : std::as_const(rowNumbers)) {
        // Each row's id is looked up among the pool's current entries. An id that is not found
        // gives -1, and only positive indexes are kept.
        const int index = byId.value(model_->rows().at(row).id, -1);
        if (index > 0)
            out << index;
    }
    return out;
}

void ccEmailManager::lb_entries_Change() {
    // With no selection, Paid is disabled and bEmails offers every listed address.
    QModelIndexList rows = lb_entries_->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        bPaid_->setEnabled(false);
        bEmails_->setText(QStringLiteral("All emails >>"));
        return;
    }
    bPaid_->setEnabled(true);
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    // The caption follows the topmost selected row only. If that row is paid, the button offers
    // "Not Paid", whatever the other selected rows are.
    bPaid_->setText(model_->rows().at(rows.first().row()).paid ? QStringLiteral("Not Paid")
                                                               : QStringLiteral("Paid"));
    bEmails_->setText(QStringLiteral("Selected >>"));
}

QString ccEmailManager::pmTransfer_Email_Addresses(bool atOnly) const {
    QList<int> rowNumbers;
    for (const QModelIndex &index : lb_entries_->selectionModel()->selectedRows())
        rowNumbers << index.row();
    // No selection means every row in the list.
    if (rowNumbers.isEmpty()) {
        for (int row = 0; row < model_->rowCount(); ++row)
            rowNumbers << row;
    }
    // Sorting keeps the addresses in list order rather than in the order they were clicked.
    std::sort(rowNumbers.begin(), rowNumbers.end());
    QStringList addresses;
    for (int row : std::as_const(rowNumbers))
        addresses << model_->rows().at(row).email;
    // Without a pool the delimiter is a comma.
    return Recipients::recipientText(addresses, atOnly,
                                     pool_ ? Recipients::delimiter(pool_->store()) : QStringLiteral(","));
}

void ccEmailManager::bEmails_Action() {
    QString prefix;
    // Append adds to non-empty recipients only. With "a@x" and a comma delimiter, the prefix is
    // "a@x,". An empty field gets no leading delimiter.
    if (cbAppend_->isChecked() && !mailToFld_->toPlainText().isEmpty())
        prefix = mailToFld_->toPlainText() + Recipients::delimiter(pool_->store());
    // setPlainText fires mailToFld_TextChange, which counts and stores the new recipients.
    mailToFld_->setPlainText(prefix + pmTransfer_Email_Addresses(true));
}

void ccEmailManager::bPaid_Action() {
    if (!pool_)
        return;
    // The direction comes from the button's caption. "Paid", in any case, marks the rows paid;
    // "Not Paid" marks them unpaid.
    const bool toPaid = bPaid_->text().compare(QLatin1String("Paid"), Qt::CaseInsensitive) == 0;
    const QHash<qint32, int> byId = EntrantRows::indexById(pool_->entries());
    QList<int> indexes;
    for (const QModelIndex &selected : lb_entries_->selectionModel()->selectedRows()) {
        const int row = selected.row();
        // Same id-to-index lookup as selectedEntries.
        const int index = byId.value(model_->rows().at(row).id, -1);
        // A row whose entry has gone since the list was filled changes nothing.
        if (index > 0) {
            indexes << index;
            model_->setPaid(row, toPaid);
        }
        // Called once per selected row, whether or not its entry was found.
        BackgroundTask::yield();
    }
    // Marks the pool modified and the reports stale, even when no row was left.
    pool_->SetFlag(indexes, PoolDocument::Flag::Paid, toPaid);
    // The caption flips, so the next press undoes this one.
    bPaid_->setText(toPaid ? QStringLiteral("Not Paid") : QStringLiteral("Paid"));
}

void ccEmailManager::mailToFld_TextChange() {
    // The old status message is cleared whenever the recipients change.
    Content_->clear();
    const QString text = mailToFld_->toPlainText();
    const QString delimiter = pool_ ? Recipients::delimiter(pool_->store()) : QStringLiteral(",");
    // The count uses the pool's delimiter, or a comma without a pool.
    st_text_->setText(QString::number(Recipients::fieldCount(text, delimiter)) +
                      QStringLiteral(" addresses"));
    // Each edit of the recipients is stored as a modification of the pool.
    store(PoolSettings::manageEmailAddresses, text, true);
}

void ccEmailManager::cbShowEmailAddresses_Action(bool checked) {
    // Column widths follow the checkbox at once.
    applyColumnWidths();
    store(PoolSettings::showEmailAddresses, checked, true);
}

void ccEmailManager::cbUse_Email_App_Action(bool checked) {
    // The mail application gets no HTML. The checkbox is unchecked and locked, which also fires
    // its store handler.
    if (checked) {
        cbHTML_->setChecked(false);
        cbHTML_->setEnabled(false);
        Content_->setText(QStringLiteral("Message will be copied to clipboard"));
        // The delimiter field shows the pool's stored character. Setting the text also stores it
        // through the field's textChanged handler.
        efEmailDelimiter_->setText(pool_ ? PoolSettings::emailDelimiterCharacter.get(pool_->store())
                                         : QStringLiteral(","));
        efEmailDelimiter_->show();
        stEmailDelimiter_->show();
    } else {
        // Leaving this mode re-enables HTML, with the pool's stored choice or checked without a
        // pool.
        cbHTML_->setChecked(pool_ ? PoolSettings::manageUseHtml.get(pool_->store()) : true);
        cbHTML_->setEnabled(true);
        Content_->clear();
        efEmailDelimiter_->hide();
        stEmailDelimiter_->hide();
        // The hidden delimiter field is reset to a comma. This too goes through its store handler.
        efEmailDelimiter_->setText(QStringLiteral(","));
    }
    store(PoolSettings::manageUseEmailApp, checked, false);
}

void ccEmailManager::pmAttach_Change(int index) {
    // Only the standings attachment uses the "Send top" count.
    const bool standings = index == EmailSend::AttachStandings;
    st_top_->setVisible(standings);
    ef_top_->setVisible(standings);
    store(PoolSettings::emailAttachmentState, qint32(index), false);
    // Marked modified even when the stored index is unchanged.
    markModified();
}

// ---------------------------------------------------------------- settings and help

bool ccEmailManager::PrefsButtonAction() {
    // Returns false without a pool or when the dialog is cancelled; only acceptance marks the pool
    // modified.
    if (!pool_)
        return false;
    dSMTP_Server dialog(*pool_, *keyring_, this);
    // Window-modal, so only this window is blocked while the dialog is open.
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    markModified();
    return true;
}

void ccEmailManager::bHelp_Action() {
    if (!pool_)
        return;
    // The help page in the preview window, which keeps its bounds with the pool.
    wViewer::Open(this, *pool_, Resources::_x_EmailHelp::EmailHelp());
}

void ccEmailManager::ShowProgressBar(bool visible) {
    // The bar and the disconnect button always appear and disappear together.
    ProgressBar1_->setVisible(visible);
    bdisconnect_->setVisible(visible);
}

// ---------------------------------------------------------------- sending

bool ccEmailManager::isSending() const {
    // False before Initialize, since sender_ is still null.
    return sender_ && sender_->isSending();
}

void ccEmailManager::bSend_Action() {
    // A second press while a send runs does nothing.
    if (!pool_ || isSending())
        return;
    // Without an account, the press opens the SMTP settings instead of sending.
    if (!EmailSend::accountDefined(pool_->store())) {
        PrefsButtonAction();
        return;
    }
    // Recipients that are only whitespace count as none.
    if (mailToFld_->toPlainText().trimmed().isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(pool_->prompter(), QString::fromLatin1(EmailSend::kNoRecipient),
                                    QString());
        return;
    }
    if (cbUse_Email_App_->isChecked())
        sendThroughMailApplication();
    else
        sendThroughSmtp();
}

void ccEmailManager::sendThroughMailApplication() {
    const int attachment = pmAttach_->currentIndex();
    // Attachments cannot go through the mail application, so those sends are refused with a
    // message.
    if (attachment == EmailSend::AttachStandings || attachment == EmailSend::AttachBrackets) {
        TallyhouseGlobals::MsgBoxTh(pool_->prompter(),
                                    QString::fromLatin1(EmailSend::kNoAttachmentsInMailApp), QString());
        return;
    }
    // The link carries no body, so the body goes to the clipboard to be pasted.
    QGuiApplication::clipboard()->setText(messageFld_->toPlainText());
    const QByteArray link = Recipients::mailtoLink(
        PoolSettings::smtpEmailAddress.get(pool_->store()), mailToFld_->toPlainText(), subjectFld_->text(),
        cbSend_bcc_->isChecked(), Recipients::delimiter(pool_->store()));
    // The link is already encoded; StrictMode parses it as given.
    const QUrl url = QUrl::fromEncoded(link, QUrl::StrictMode);
    // The hook's return value is not used.
    if (hooks().openUrl)
        hooks().openUrl(url);
    else
        QDesktopServices::openUrl(url);
}

void ccEmailManager::sendThroughSmtp() {
    // Runs before the plan and the account are built.
    SmtpConnection::movePasswordToKeyring(*pool_, *keyring_);
    EmailSend::Draft draft;
    draft.to = mailToFld_->toPlainText();
    draft.subject = subjectFld_->text();
    draft.body = messageFld_->toPlainText();
    draft.html = cbHTML_->isChecked();
    draft.bcc = cbSend_bcc_->isChecked();
    draft.attachment = pmAttach_->currentIndex();
    // The plan takes the report pages from the attachment provider, which may be null.
    EmailSend::Plan plan = EmailSend::plan(draft, pool_->store(), pool_->entries(), pages_);
    if (!plan.error.isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(pool_->prompter(), plan.error, QString());
        return;
    }
    QString unreadable;
    Smtp::Account account = SmtpConnection::fromPool(pool_->store(), *keyring_, &unreadable);
    // A password this session does not have is asked for before connecting.
    const bool asked = !account.username.isEmpty() && account.password.isEmpty();
    if (!SmtpConnection::askForMissingPassword(account, unreadable, pool_->prompter())) {
        Content_->setText(SmtpConnection::kNoPasswordMessage);
        return;
    }
    // The count is taken before the plan is moved into the sender.
    const int count = int(plan.messages.size());
    // If the sender refuses, the page keeps its current state.
    if (!sender_->send(std::move(plan), account, asked ? keyring_ : nullptr))
        return;
    Content_->clear();
    // One message leaves the bar indeterminate, at 0..0. With 3 messages the range is 0..3, and
    // messageDone moves it to 1, 2 and then 3.
    ProgressBar1_->setRange(0, count > 1 ? count : 0);
    ProgressBar1_->setValue(0);
    ShowProgressBar(true);
    bSend_->setEnabled(false);
}

void ccEmailManager::connected() {
    Content_->setText(QString::fromLatin1(EmailSend::kReadyToSend));
}

void ccEmailManager::messageDone(int index, int count) {
    // index is zero-based, so the bar shows the number of messages done.
    if (count > 1)
        ProgressBar1_->setValue(index + 1);
}

void ccEmailManager::finished(const QString &status, const QString &failures, bool cancelled) {
    // Ends the state that sendThroughSmtp set up: Send is enabled again and the bar is hidden.
    ShowProgressBar(false);
    bSend_->setEnabled(true);
    Content_->setText(status);
    // Failures are reported in a message box unless the user cancelled. A cancelled send shows
    // only the status text.
    if (!failures.isEmpty() && !cancelled && pool_)
        TallyhouseGlobals::MsgBoxTh(pool_->prompter(), QStringLiteral("Error: ") + failures, QString());
}

void ccEmailManager::bdisconnect_Action() {
    // Send stays disabled until the sender's finished signal arrives.
    ShowProgressBar(false);
    // What is not sent yet is dropped; the outcome still arrives as finished.
    if (sender_)
        sender_->cancel();
}
