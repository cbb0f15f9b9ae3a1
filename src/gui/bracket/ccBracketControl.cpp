#include "gui/bracket/ccBracketControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/bracket/BracketEditorModel.h"
#include "core/bracket/BracketExport.h"
#include "core/bracket/BracketTools.h"
#include "core/bracket/EntryCommands.h"
#include "core/bracket/EntryListModel.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Prompter.h"
#include "core/pool/EntryTargets.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/BracketCanvas.h"
#include "gui/bracket/BracketEntryFields.h"
#include "gui/bracket/BracketEntryList.h"
#include "gui/bracket/BracketHost.h"
#include "gui/bracket/BracketToolCommands.h"
#include "gui/bracket/CanvasClass.h"
#include "gui/bracket/ccBracketInfo.h"
#include "gui/controls/SmartSplitter.h"
#include "gui/platform/QtProgress.h"
#include "gui/platform/QtPrompter.h"

namespace {
constexpr int kDesignWidth = 967;
constexpr int kDesignHeight = 724;
// How far left the splitter may go, and how much room it leaves the canvas.
constexpr int kSplitterMin = 20;
constexpr int kCanvasMinWidth = 200;
// The canvas's width at the design size, with the splitter at home (140).
constexpr int kDesignCanvasWidth = 801;

bool defaultAskWithCheckBox(QWidget *parent, const QString &message, const QString &checkCaption,
                            bool &checked) {
    PromptRequest request;
    request.message = message;
    request.actionCaption = QStringLiteral("Yes");
    request.cancelCaption = QStringLiteral("No");
    request.checkCaption = checkCaption;
    request.checked = checked;
    const Prompter::Answer answer = QtPrompter(parent).askWithCheckBox(request);
    checked = answer.checked;
    return answer.button == Prompter::kAction;
}
} // namespace

// ---------------------------------------------------------------- construction

ccBracketControl::Hooks &ccBracketControl::hooks() {
    static Hooks h{&defaultAskWithCheckBox, [](QWidget *window) -> std::unique_ptr<Progress> {
                       return std::make_unique<QtProgress>(window, true);
                   }};
    return h;
}

ccBracketControl::ccBracketControl(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ccBracket"));
    resize(kDesignWidth, kDesignHeight);
    CreateControls();
    connectPieces();
}

ccBracketControl::~ccBracketControl() = default;

// The entry list's column, the scroll bars, the canvas with the entry's
// fields on it, and the splitter, in that order (later ones lie above).
void ccBracketControl::CreateControls() {
    list_ = new BracketEntryList(this);
    yScroller_ = new QScrollBar(Qt::Vertical, this);
    yScroller_->setObjectName(QStringLiteral("yScroller"));
    xScroller_ = new QScrollBar(Qt::Horizontal, this);
    xScroller_->setObjectName(QStringLiteral("xScroller"));
    for (QScrollBar *bar : {yScroller_, xScroller_}) {
        bar->setRange(0, 1);
        bar->setSingleStep(25);
        bar->setPageStep(100);
        bar->setTracking(false);
        bar->hide();
    }
    canvas_ = new BracketCanvas(this);
    canvas_->installEventFilter(this);
    fields_ = new BracketEntryFields(canvas_, this);
    canvas_->setInfoPanel(fields_->ccInfo());
    // The upload button sits centred under the scoreboard.
    fields_->centreUploadUnder(canvas_->cScoreboard()->geometry());
    for (QLineEdit *field : {fields_->efName(), fields_->efEmail()})
        field->installEventFilter(this);
    splitter_ = new SmartSplitter(this);
    splitter_->setObjectName(QStringLiteral("SplitterBracket"));
    // The limits are the page's own; the bar snaps to nothing in between.
    splitter_->model().MinLimit = kSplitterMin;
    splitter_->model().MaxLimit = splitterMax();
    layoutPanel();
}

// What each piece tells the page, and what the page makes of it.
void ccBracketControl::connectPieces() {
    connect(list_, &BracketEntryList::selectionChanged, this, &ccBracketControl::eLb_Change);
    connect(list_, &BracketEntryList::addRequested, this, [this] { AddEntryToPool(false); });
    connect(list_, &BracketEntryList::deleteRequested, this, [this] { Delete_Entry_Action(); });
    connect(yScroller_, &QScrollBar::valueChanged, this, &ccBracketControl::applyScroll);
    connect(xScroller_, &QScrollBar::valueChanged, this, &ccBracketControl::applyScroll);
    connect(canvas_, &BracketCanvas::slotClicked, this, &ccBracketControl::cTeam_MouseUp);
    connect(canvas_, &BracketCanvas::slotMenuRequested, this, &ccBracketControl::cTeam_Menu);
    connect(fields_, &BracketEntryFields::infoPanelToggled, canvas_, &BracketCanvas::infoPanelToggled);
    connect(fields_, &BracketEntryFields::downloadRequested, this, &ccBracketControl::bbUpdate_Action);
    connect(fields_, &BracketEntryFields::fieldFocused, this, &ccBracketControl::fieldGotFocus);
    connect(fields_, &BracketEntryFields::ziviRazClicked, this, [this](bool on) {
        // The rows show the new marker as the document reports each change.
        doc_->SetFlag(list_->selectedEntries(), PoolDocument::Flag::ZiviRaz, on);
    });
    connect(splitter_, &SmartSplitter::Open, this, &ccBracketControl::attachSplitterControls);
    connect(splitter_, &SmartSplitter::Moved, this, &ccBracketControl::splitterMoved);
    connect(splitter_, &SmartSplitter::MouseUpAt, this, [this] {
        ResizeWindow();
        // The pool keeps where the manager left the splitter.
        SavePrefs();
    });
}

// ---------------------------------------------------------------- controls

QTreeView *ccBracketControl::eLb() const {
    return list_->eLb();
}
EntryListModel *ccBracketControl::entryList() const {
    return list_->entryList();
}
QCheckBox *ccBracketControl::cbShowMains() const {
    return list_->cbShowMains();
}
QCheckBox *ccBracketControl::cbShowQPs() const {
    return list_->cbShowQPs();
}
QToolButton *ccBracketControl::bbSortBrackets() const {
    return list_->bbSortBrackets();
}
QToolButton *ccBracketControl::bAddEntry() const {
    return list_->bAddEntry();
}
QToolButton *ccBracketControl::bDeleteEntry() const {
    return list_->bDeleteEntry();
}
QWidget *ccBracketControl::cBackground() const {
    return canvas_;
}
QWidget *ccBracketControl::cScoreboard() const {
    return canvas_->cScoreboard();
}
QLabel *ccBracketControl::stScore() const {
    return canvas_->stScore();
}
QLabel *ccBracketControl::stBest() const {
    return canvas_->stBest();
}
QLabel *ccBracketControl::stGameLabel(int i) const {
    return canvas_->stGameLabel(i);
}
QLabel *ccBracketControl::stRegion(int i) const {
    return canvas_->stRegion(i);
}
CanvasClass *ccBracketControl::bTeam(int slot) const {
    return canvas_->bTeam(slot);
}
const QImage &ccBracketControl::TransparentPict() const {
    return canvas_->TransparentPict();
}
QLineEdit *ccBracketControl::efName() const {
    return fields_->efName();
}
QLineEdit *ccBracketControl::efEmail() const {
    return fields_->efEmail();
}
QLineEdit *ccBracketControl::efTiebreaker() const {
    return fields_->efTiebreaker();
}
QCheckBox *ccBracketControl::cbZiviRaz() const {
    return fields_->cbZiviRaz();
}
ccBracketInfo *ccBracketControl::ccInfo() const {
    return fields_->ccInfo();
}
QLabel *ccBracketControl::stTiebreaker() const {
    return fields_->stTiebreaker();
}
QLabel *ccBracketControl::stPaid() const {
    return fields_->stPaid();
}
QLabel *ccBracketControl::stFld(int i) const {
    return fields_->stFld(i);
}
QLabel *ccBracketControl::socket_status() const {
    return fields_->socket_status();
}
QProgressBar *ccBracketControl::socket_pb() const {
    return fields_->socket_pb();
}
QPushButton *ccBracketControl::bbMoreInfo() const {
    return fields_->bbMoreInfo();
}
QPushButton *ccBracketControl::bbUpdate() const {
    return fields_->bbUpdate();
}
QPushButton *ccBracketControl::bUploadResults() const {
    return fields_->bUploadResults();
}

// ---------------------------------------------------------------- splitter and scrolling

// Dragging the bar widens the column of the entry list and moves the canvas's
// left edge; everything else beside them follows through layoutPanel.
void ccBracketControl::attachSplitterControls() {
    splitter_->model().doNotAttachEmbeddedControls = true;
    splitter_->attach(list_);
    splitter_->attach(canvas_);
    splitter_->setAttachedControlShouldMove(list_, false);
    splitter_->setAttachedControlShouldResize(list_, true);
    splitter_->setAttachedControlShouldMove(canvas_, true);
    splitter_->setAttachedControlShouldResize(canvas_, true);
    for (QWidget *control : {static_cast<QWidget *>(list_), static_cast<QWidget *>(canvas_)})
        splitter_->setAttachedControlMinSizeVisible(control, 0);
    splitter_->setMinLimitOffset(0);
    splitter_->setMaxLimitOffset(0);
}

void ccBracketControl::splitterMoved() {
    splitterPos_ = splitter_->position();
    layoutPanel();
}

void ccBracketControl::layoutPanel() {
    const int w = width(), h = height();
    const int p = splitterPos_;
    const int dw = w - kDesignWidth, dh = h - kDesignHeight, dp = p - 140;
    yScroller_->setGeometry(952 + dw, 0, 16, 710 + dh);
    xScroller_->setGeometry(150 + dp, 710 + dh, 801 + dw - dp, 16);
    canvas_->setGeometry(150 + dp, 0, 801 + dw - dp, 710 + dh);
    splitter_->setGeometry(p, 0, 12, 716 + dh);
    // From the sort button's top at 10 to the filters' bottom 14 above the panel's.
    list_->setGeometry(14, 10, qMax(0, 126 + dp), qMax(0, 700 + dh));
    // A wider list narrows the canvas as a narrower page does.
    ResizeWindow();
}

int ccBracketControl::defaultSplitterPosition() const {
    // The list spans from 14 to the splitter: the marker column, a long name
    // and the vertical scroll bar, with the frame around them.
    const QTreeView *view = list_->eLb();
    const QFontMetrics metrics(view->font());
    const int name = metrics.horizontalAdvance(QStringLiteral("Christopher Abernathy-12"));
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    return qMax(140, 14 + 12 + name + scrollBar + 2 * view->frameWidth() + 8);
}

int ccBracketControl::splitterMax() const {
    return qMax(kSplitterMin, width() - kCanvasMinWidth);
}

void ccBracketControl::setSplitterPosition(int position) {
    splitterPos_ = qBound(kSplitterMin, position, splitterMax());
    layoutPanel();
}

void ccBracketControl::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    splitter_->model().MaxLimit = splitterMax();
    layoutPanel();
}

void ccBracketControl::wheelEvent(QWheelEvent *event) {
    if (!scrollByWheel(event))
        QWidget::wheelEvent(event);
}

bool ccBracketControl::eventFilter(QObject *watched, QEvent *event) {
    // The canvas, its slots and the entry's fields take no wheel of their own:
    // it scrolls the bracket.
    if (event->type() == QEvent::Wheel && scrollByWheel(static_cast<QWheelEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool ccBracketControl::scrollByWheel(QWheelEvent *event) {
    // The wheel scrolls the bracket when it does not fit; over the canvas and
    // its slots as much as over the panel.
    const QPoint steps = event->angleDelta() / 120;
    const QPoint pixels = event->pixelDelta();
    const auto scroll = [](QScrollBar *bar, int notches, int pixelDelta) {
        if (bar->maximum() <= bar->minimum() || (notches == 0 && pixelDelta == 0))
            return false;
        bar->setValue(bar->value() - (pixelDelta != 0 ? pixelDelta : notches * 3 * bar->singleStep()));
        return true;
    };
    const bool horizontal = event->modifiers().testFlag(Qt::ShiftModifier) && steps.x() == 0;
    bool used = false;
    if (horizontal)
        used = scroll(xScroller_, steps.y(), pixels.y());
    else
        used = scroll(yScroller_, steps.y(), pixels.y()) | scroll(xScroller_, steps.x(), pixels.x());
    if (used)
        event->accept();
    return used;
}

void ccBracketControl::ResizeWindow() {
    // The bracket needs the canvas's design width: a page narrower than its
    // design, or a splitter right of its home, hides the right of the bracket
    // unless it can be scrolled.
    if (canvas_->width() < kDesignCanvasWidth) {
        xScroller_->setMaximum(qMax(0, 850 - canvas_->width()));
        xScroller_->setPageStep(qMax(1, canvas_->width() - 5));
        xScroller_->show();
    } else {
        xScroller_->hide();
        xScroller_->setMaximum(0);
    }
    if (height() < kDesignHeight) {
        yScroller_->setMaximum(qMax(0, 726 - height()));
        yScroller_->setPageStep(qMax(1, height() - 5));
        yScroller_->show();
    } else {
        yScroller_->hide();
        yScroller_->setMaximum(0);
    }
}

void ccBracketControl::applyScroll() {
    // The canvas moves by the change; the panel repaints.
    canvas_->scrollTo(xScroller_->value(), yScroller_->value());
    update();
}

void ccBracketControl::fieldGotFocus(QWidget *field) {
    // The field's place in the panel, as laid out.
    const QRect at = field->geometry().translated(canvas_->pos());
    if (canvas_->height() < at.y() + at.height())
        yScroller_->setValue(yScroller_->pageStep());
    else if (at.y() < canvas_->y())
        yScroller_->setValue(-yScroller_->pageStep());
    if (canvas_->width() < at.x() + at.width())
        xScroller_->setValue(xScroller_->pageStep());
    else if (at.x() < canvas_->x())
        xScroller_->setValue(-xScroller_->pageStep());
}

// ---------------------------------------------------------------- set-up

ccBracketControl *ccBracketControl::attachTo(BracketHost &host) {
    QWidget *page = host.bracketPage();
    auto *panel = new ccBracketControl(page);
    panel->host_ = &host;
    panel->Initialize(host.document(), host.commandWindow());
    // The page holds the panel in a layout: the panel always fills it.
    QLayout *fill = page->layout();
    if (!fill) {
        fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    fill->addWidget(panel);
    panel->show();
    // The help tags follow the window's Help Tags item.
    QAction *helpTags = HelpHelpTags();
    panel->ToggleHelpTags(PoolSettings::displayHelpTags.get(host.document().store()));
    connect(helpTags, &QAction::toggled, panel, &ccBracketControl::ToggleHelpTags);
    panel->selectEntries({0});
    return panel;
}

void ccBracketControl::setResultsUploader(ResultsUploader &uploader) {
    fields_->setResultsUploader(uploader);
}

void ccBracketControl::Initialize(PoolDocument &doc, QWidget *window) {
    doc_ = &doc;
    model_ = std::make_unique<BracketEditorModel>(doc);
    list_->Initialize(doc);
    canvas_->Initialize(doc, *model_);
    for (int n = 1; n < canvas_->slotCount(); ++n)
        canvas_->bTeam(n)->installEventFilter(this);
    fields_->Initialize(doc, *model_);
    DrawTeamNames();
    const FileClass &fc = doc.store();
    BracketsLockBrackets()->setChecked(PoolSettings::lockEntries.get(fc));
    BracketsShowIncorrects()->setChecked(PoolSettings::guiBktCorrectAndIncorrect.get(fc));
    PopulateListbox();
    ResetEntry();
    AddMenuHandlers(window ? window : this->window());
}

// ---------------------------------------------------------------- rebuild and layout

void ccBracketControl::DrawTeamNames() {
    const bool wasVisible = isVisible();
    hide();
    // Slots are placed at fixed positions: the canvas starts unscrolled.
    xScroller_->setValue(0);
    yScroller_->setValue(0);
    // A pool that has not stored the splitter's place opens with a readable list.
    const int stored = PoolSettings::splitterBracketPosition.get(
        doc_->store(), splitterPlaced_ ? splitterPos_ : defaultSplitterPosition());
    splitterPlaced_ = true;
    setSplitterPosition(140);
    const QString refused = model_->DrawTeamNames();
    fields_->placeTiebreaker(canvas_->layOut());
    canvas_->CreateTransparentPict(QSize(xScroller_->width() + 834, yScroller_->height() + 710));
    setSplitterPosition(stored);
    if (wasVisible)
        show();
    if (!refused.isEmpty())
        TallyhouseGlobals::MsgBoxTh(doc_->prompter(), refused,
                                    BracketEditorModel::kFirstFourRefusedExplanation);
}

void ccBracketControl::DrawTeamBackgrounds() {
    canvas_->DrawTeamBackgrounds();
}

void ccBracketControl::ToggleHelpTags(bool on) {
    canvas_->ToggleHelpTags(on);
}

bool ccBracketControl::IsControlWithinInfoArea(const QWidget *control) const {
    return canvas_->IsControlWithinInfoArea(control);
}

int ccBracketControl::currentIndex() const {
    return model_ ? model_->currentIndex() : -1;
}

const QList<qint32> &ccBracketControl::kGameIndexMap() const {
    return model_->kGameIndexMap();
}

// ---------------------------------------------------------------- entry list

QList<int> ccBracketControl::selectedEntries() const {
    return list_->selectedEntries();
}

void ccBracketControl::selectEntries(const QList<int> &indexes) {
    list_->selectEntries(indexes);
}

void ccBracketControl::PopulateListbox() {
    list_->PopulateListbox();
}

void ccBracketControl::eLb_Change() {
    if (!model_)
        return;
    const int row = list_->firstSelectedRow();
    const int target = row < 0 ? -1 : list_->entryList()->entryAt(row);
    const int shown = model_->currentIndex();
    if (target == shown)
        return;
    // The entry left and the entry chosen, taken before the completeness question.
    const EntryTargets left = EntryTargets::take(*doc_, {shown});
    const EntryTargets chosen = EntryTargets::take(*doc_, {target});
    const bool goOn = Verify_Bracket();
    if (model_->currentIndex() != shown) {
        // Other work showed an entry while the question was open (a download
        // shows The Results): the entry the answer chose is shown, where it
        // is now, and the list selects it.
        showEntryQuietly((goOn ? chosen : left).find(*doc_).indexes.value(0, -1));
        return;
    }
    if (!goOn) {
        // The manager completes the entry still shown: the list follows it.
        list_->selectRowsQuietly({list_->rowOfEntry(shown)});
        return;
    }
    showSelectedRow(row, target);
    fields_->clearStatus();
    MenuCommands::requestUpdate();
}

void ccBracketControl::showEntryQuietly(int index) {
    const int row = index < 0 ? -1 : list_->rowOfEntry(index);
    list_->selectRowsQuietly(row < 0 ? QList<int>() : QList<int>{row});
    showSelectedRow(row, row < 0 ? -1 : index);
    MenuCommands::requestUpdate();
}

void ccBracketControl::showSelectedRow(int row, int index) {
    // The Results' row shows The Results with its Results button; no row shows nothing.
    doc_->setShowsKey(row == 0);
    if (row < 0)
        ResetEntry();
    else
        GotoEntry(index);
    list_->bDeleteEntry()->setEnabled(row > 0);
    fields_->bbUpdate()->setVisible(row == 0);
}

bool ccBracketControl::Verify_Bracket() {
    if (!PoolSettings::verifyBrackets.get(doc_->store()))
        return true;
    const int shown = model_->currentIndex();
    const int row = list_->firstSelectedRow();
    const int target = row < 0 ? 0 : list_->entryList()->entryAt(row);
    const EntryClass *entry = model_->shownEntry();
    if (shown <= 0 || !entry || target == shown)
        return true;
    if (BracketEditorModel::isComplete(*entry, model_->topology()))
        return true;
    bool dontCheck = false;
    const bool complete = hooks().askWithCheckBox(
        window(), QStringLiteral("This Bracket is not complete. Would you like to complete it?"),
        QStringLiteral("Don't check brackets anymore"), dontCheck);
    doc_->rememberSettings(
        [dontCheck](FileClass &store) { PoolSettings::verifyBrackets.set(store, !dontCheck); });
    return !complete;
}

// ---------------------------------------------------------------- the entry shown

bool ccBracketControl::bracketsLocked() const {
    return BracketsLockBrackets()->isChecked();
}

void ccBracketControl::GotoEntry(int index) {
    if (index < 0 || index >= doc_->entries().size()) {
        ResetEntry();
        return;
    }
    model_->setEntryIsLoading(true);
    canvas_->setEnabled(doc_->showsKey() || !bracketsLocked());
    fields_->showEntry(doc_->entries().at(index), index);
    model_->GotoEntry(index, PoolSettings::guiBktCorrectAndIncorrect.get(doc_->store()));
}

void ccBracketControl::ResetEntry() {
    model_->setEntryIsLoading(true);
    fields_->reset();
    model_->ResetEntry();
    canvas_->setEnabled(false);
}

void ccBracketControl::reloadShownEntry() {
    const QList<int> rows = list_->selectedRows();
    list_->setSelectedRows({});
    list_->setSelectedRows(rows);
}

void ccBracketControl::ShowTheResults() {
    // The Results, afresh, whatever entry was shown: the downloaded results
    // are what the manager looks at next, and the list shows its row selected.
    showEntryQuietly(0);
}

void ccBracketControl::ShowStoredPicks() {
    const int shown = model_->currentIndex();
    if (shown >= 0 && doc_->entry(shown))
        model_->GotoEntry(shown, PoolSettings::guiBktCorrectAndIncorrect.get(doc_->store()));
}

// ---------------------------------------------------------------- slots

void ccBracketControl::cTeam_MouseUp(int slot, bool clear) {
    model_->click(slot, clear);
}

void ccBracketControl::cTeam_Menu(int slot, const QPoint &globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("slotMenu"));
    if (!cTeam_ConstructContextualMenu(slot, menu))
        return;
    // The item acts on the entry the menu was opened over, whatever the page
    // shows once it is chosen.
    const EntryTargets over = EntryTargets::take(*doc_, {model_->currentIndex()});
    if (QAction *chosen = menu.exec(globalPos))
        cTeam_ContextualMenuAction(over, slot, chosen->text());
}

bool ccBracketControl::cTeam_ConstructContextualMenu(int slot, QMenu &menu) {
    const BracketEditorModel::MenuState state = model_->contextMenu(slot, bracketsLocked());
    if (!state.offered)
        return false;
    QAction *clear = menu.addAction(QStringLiteral("Clear Pick"));
    QAction *dontCount = menu.addAction(QStringLiteral("Don't Count Pick"));
    clear->setEnabled(state.clearEnabled);
    dontCount->setEnabled(state.dontCountEnabled);
    dontCount->setCheckable(true);
    dontCount->setChecked(state.dontCountChecked);
    return true;
}

bool ccBracketControl::cTeam_ContextualMenuAction(int slot, const QString &itemText) {
    return cTeam_ContextualMenuAction(EntryTargets::take(*doc_, {model_->currentIndex()}), slot, itemText);
}

bool ccBracketControl::cTeam_ContextualMenuAction(const EntryTargets &over, int slot,
                                                  const QString &itemText) {
    const QList<int> found = over.find(*doc_, doc_->prompter()).indexes;
    if (found.isEmpty())
        return true;
    if (itemText.compare(QStringLiteral("Clear Pick"), Qt::CaseInsensitive) == 0)
        model_->clearPick(found.first(), slot);
    else if (itemText.compare(QStringLiteral("Don't Count Pick"), Qt::CaseInsensitive) == 0)
        model_->toggleDontCount(found.first(), slot);
    return true;
}

// ---------------------------------------------------------------- the results buttons

void ccBracketControl::bbUpdate_Action() {
    // The window holds the download; the page only asks for it.
    if (host_)
        host_->Download_Results_Action(true);
}

// ---------------------------------------------------------------- entry commands

void ccBracketControl::GoToPanel(int page) {
    if (host_)
        host_->GoToPanel(page);
}

void ccBracketControl::SavePrefs() {
    const int position = splitterPos_;
    doc_->rememberSettings(
        [position](FileClass &store) { PoolSettings::splitterBracketPosition.set(store, position); });
}

void ccBracketControl::AddEntryToPool(bool ziviRaz) {
    GoToPanel(0);
    ResetEntry();
    showNewEntry(EntryCommands::NewEntry(*doc_, ziviRaz));
    fields_->efName()->setFocus();
    fields_->efName()->selectAll();
}

void ccBracketControl::Delete_Entry_Action() {
    GoToPanel(0);
    // The entries selected now are deleted, whatever the list selects once
    // the question is answered (a download shows The Results meanwhile).
    QList<int> selected = list_->selectedEntries();
    selected.removeAll(0);
    const EntryTargets chosen = EntryTargets::take(*doc_, selected);
    const int answer = TallyhouseGlobals::MsgBoxTh(
        doc_->prompter(), QStringLiteral("Are you sure you want to delete the selected entries?"), 52,
        QStringLiteral("This action can not be undone."));
    const QList<int> indexes = answer == 1 ? chosen.find(*doc_, doc_->prompter()).indexes : QList<int>();
    if (indexes.isEmpty()) {
        // As ever, the command counts as a change of the pool even when declined.
        doc_->markModified();
        return;
    }
    // No entry is shown from here on: nothing typed or clicked reaches one.
    showSelectedRow(-1, -1);
    list_->clearSelectionQuietly();
    EntryCommands::DeleteEntries(*doc_, indexes);
    PopulateListbox();
}

void ccBracketControl::Duplicate_Entry() {
    GoToPanel(0);
    const int index = EntryCommands::DuplicateEntry(*doc_, model_->currentIndex(), fields_->efName()->text());
    if (index < 0)
        return;
    showNewEntry(index);
    fields_->efName()->setFocus();
    fields_->efName()->deselect();
}

void ccBracketControl::ClearPicks(const EntryTargets &chosen) {
    const QList<int> found = chosen.find(*doc_, doc_->prompter()).indexes;
    if (found.isEmpty())
        return;
    if (found.first() != model_->currentIndex()) {
        // Another entry is shown now (a download showed The Results): the
        // chosen one is cleared where it stands, and the page goes on
        // showing what it shows.
        EntryCommands::ClearPicks(*doc_, found.first());
        return;
    }
    fields_->clearTiebreakerQuietly();
    model_->ClearPicks();
    DrawTeamBackgrounds();
}

// ---------------------------------------------------------------- menus

void ccBracketControl::AddMenuHandlers(QWidget *window) {
    const auto bind = [this, window](const char *name, std::function<bool()> handler) {
        MenuCommands::addHandler(window, this, QLatin1String(name), std::move(handler));
    };
    bind("BracketsNewEntry", [this] { return BracketsNewEntry_Action(); });
    bind("BracketsDeleteEntry", [this] { return BracketsDeleteEntry_Action(); });
    bind("EditDuplicateEntry", [this] { return EditDuplicateEntry_Action(); });
    bind("EditClearAll", [this] { return EditClearAll_Action(); });
    bind("BracketsEnterResults", [this] { return BracketsEnterResults_Action(); });
    bind("BracketsMarkAsPaid", [this] { return BracketsMarkAsPaid_Action(); });
    bind("BracketsMarkasBogus", [this] { return BracketsMarkasBogus_Action(); });
    bind("BracketsLockBrackets", [this] { return BracketsLockBrackets_Action(); });
    bind("BracketsShowIncorrects", [this] { return BracketsShowIncorrects_Action(); });
    const struct {
        const char *name;
        int lastGame;
    } favourites[] = {{"PickFavoritesAll", -1},
                      {"PickFavoritesRndOf32", 32},
                      {"PickFavoritesSweet16", 48},
                      {"PickFavoritesGreat8", 56},
                      {"PickFavoritesFinalFour", 60}};
    for (const auto &f : favourites) {
        const int lastGame = f.lastGame;
        bind(f.name, [this, lastGame] { return PickTheFavorites(lastGame); });
    }
    bind("BracketsRemoveDuplicates", [this] { return RemoveDuplicates(false); });
    bind("BracketsRemoveDuplicatesbyEmail", [this] { return RemoveDuplicates(true); });
    addToolHandlers(window);
    MenuCommands::addEnabler(window, this, [this] { Event_EnableMenuItems(); });
}

// The bracket tools the page answers: quick picks, most picked, First Four,
// find and export.
void ccBracketControl::addToolHandlers(QWidget *window) {
    const auto bind = [this, window](const char *name, std::function<bool()> handler) {
        MenuCommands::addHandler(window, this, QLatin1String(name), std::move(handler));
    };
    bind("BracketsGenerateZiviRazs", [this] {
        GoToPanel(0);
        const std::optional<BracketToolCommands::ZiviRazChoice> choice =
            BracketToolCommands::AskZiviRazs(this->window(), *doc_, doc_->prompter(), entryRows());
        if (!choice)
            return true;
        // The progress window lets events through: the session waits while the batch is made.
        const QuickPicks::Outcome made = runLongTask([this, &choice] {
            const std::unique_ptr<Progress> progress = hooks().progressFor(this->window());
            return BracketToolCommands::MakeZiviRazs(*doc_, *choice, progress.get());
        });
        if (made.made > 0) {
            // The new brackets are quick picks: the list shows them whatever the filter said.
            if (!list_->cbShowQPs()->isChecked())
                list_->cbShowQPs()->setChecked(true);
            PopulateListbox();
            selectEntries({made.firstNew});
        }
        return true;
    });
    bind("BracketsCreateFromMostPicked", [this] {
        GoToPanel(0);
        showNewEntry(BracketTools::MakeEntryFromMostPicked(*doc_, false));
        return true;
    });
    bind("BracketsMakeFirstFourCorrect", [this] {
        if (BracketToolCommands::MakeFirstFourCorrect(*doc_, doc_->prompter(), entryRows()))
            redrawShownEntry();
        return true;
    });
    bind("BracketsFindBracket", [this] {
        GoToPanel(0);
        const BracketToolCommands::EntryRows listed = entryRows();
        const std::optional<QList<int>> rows =
            BracketToolCommands::FindBracket(this->window(), *doc_, listed);
        if (!rows)
            return true;
        // The rows are those listed when the sheet opened: the list selects
        // their entries where it shows them now.
        QList<int> found;
        for (int row : *rows)
            found.append(listed.rowEntries.value(row, -1));
        list_->selectEntries(found);
        return true;
    });
    bind("FileExportSelectedBrackets", [this] {
        // The brackets selected now are written, whatever the list selects
        // once the file is chosen (a download shows The Results meanwhile).
        const EntryTargets chosen = BracketToolCommands::ExportTargets(*doc_, entryRows());
        const QString path = BracketToolCommands::ChooseExportFile(this->window());
        if (path.isEmpty())
            return true;
        const QList<int> entries = chosen.find(*doc_, doc_->prompter()).indexes;
        const QString text = runLongTask([this, &entries] {
            QtProgress progress(this->window());
            return BracketToolCommands::ExportText(*doc_, entries, &progress);
        });
        // The manager's own file, outside the pool: a failure is shown with the session free.
        BracketExport::writeExport(text, path, doc_->prompter());
        return true;
    });
}

void ccBracketControl::Event_EnableMenuItems() {
    for (QAction *item :
         {BracketsNewEntry(), BracketsEnterResults(), BracketsLockBrackets(), BracketsShowIncorrects()})
        item->setEnabled(true);
    const int row = list_->firstSelectedRow();
    const bool any = row >= 0;
    const bool entry = row > 0;
    BracketsDeleteEntry()->setEnabled(entry);
    EditDuplicateEntry()->setEnabled(any);
    FileSaveEntries()->setEnabled(any);
    FileExportSelectedBrackets()->setEnabled(any);
    BracketsMarkAsPaid()->setEnabled(entry);
    BracketsMarkasBogus()->setEnabled(entry);
    EditClearAll()->setEnabled(any);
    for (QAction *item : {BracketsPickFavorites(), PickFavoritesAll(), PickFavoritesRndOf32(),
                          PickFavoritesSweet16(), PickFavoritesGreat8(), PickFavoritesFinalFour()})
        if (item)
            item->setEnabled(any && item->isEnabled());
    if (entry) {
        const EntryClass *shown = doc_->entry(list_->entryList()->entryAt(row));
        const bool bogus = shown && shown->bogus;
        BracketsMarkasBogus()->setText(bogus ? QStringLiteral("Mark as Not Bogus")
                                             : QStringLiteral("Mark as Bogus"));
    }
}

bool ccBracketControl::BracketsNewEntry_Action() {
    AddEntryToPool(false);
    return true;
}

bool ccBracketControl::BracketsDeleteEntry_Action() {
    Delete_Entry_Action();
    return true;
}

bool ccBracketControl::EditDuplicateEntry_Action() {
    if (fields_->efName()->text().isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(doc_->prompter(), QStringLiteral(" The NAME field can not be blank"),
                                    QString());
        return true;
    }
    Duplicate_Entry();
    return true;
}

bool ccBracketControl::EditClearAll_Action() {
    GoToPanel(0);
    if (bracketsLocked()) {
        QApplication::beep();
        return true;
    }
    // The entry shown now is cleared, whatever is shown once the question is answered.
    const EntryTargets shown =
        EntryTargets::take(*doc_, list_->firstSelectedRow() < 0 ? QList<int>() : QList<int>{currentIndex()});
    PromptRequest request;
    request.message = QStringLiteral("Are you sure you want to clear ALL the picks?");
    request.icon = PromptRequest::Icon::Caution;
    request.sheet = true;
    request.actionCaption = QStringLiteral("Yes");
    request.cancelCaption = QStringLiteral("No");
    if (doc_->prompter().ask(request) == Prompter::kAction)
        ClearPicks(shown);
    return true;
}

bool ccBracketControl::BracketsEnterResults_Action() {
    GoToPanel(0);
    list_->setSelectedRows({0});
    return true;
}

bool ccBracketControl::BracketsMarkAsPaid_Action() {
    GoToPanel(0);
    QList<int> indexes = list_->selectedEntries();
    indexes.removeAll(0);
    EntryCommands::MarkPaid(*doc_, indexes);
    return true;
}

bool ccBracketControl::BracketsMarkasBogus_Action() {
    GoToPanel(0);
    QList<int> indexes = list_->selectedEntries();
    indexes.removeAll(0);
    if (indexes.isEmpty())
        return true;
    // The rows turn italic as the document reports each change.
    EntryCommands::MarkBogus(*doc_, indexes);
    return true;
}

bool ccBracketControl::BracketsLockBrackets_Action() {
    GoToPanel(0);
    const bool locked = !PoolSettings::lockEntries.get(doc_->store());
    BracketsLockBrackets()->setChecked(locked);
    doc_->changeSettings([locked](FileClass &store) { PoolSettings::lockEntries.set(store, locked); });
    reloadShownEntry();
    return true;
}

bool ccBracketControl::BracketsShowIncorrects_Action() {
    GoToPanel(0);
    const bool show = !PoolSettings::guiBktCorrectAndIncorrect.get(doc_->store());
    BracketsShowIncorrects()->setChecked(show);
    doc_->changeSettings(
        [show](FileClass &store) { PoolSettings::guiBktCorrectAndIncorrect.set(store, show); });
    reloadShownEntry();
    return true;
}

// ---------------------------------------------------------------- bracket tools

BracketToolCommands::EntryRows ccBracketControl::entryRows() const {
    return list_->entryRows();
}

void ccBracketControl::redrawShownEntry() {
    const int shown = model_->currentIndex();
    if (shown >= 0)
        GotoEntry(shown);
}

void ccBracketControl::showNewEntry(int index) {
    if (index < 0 || index >= doc_->entries().size())
        return;
    // The document's new entry is already appended to the list, unsorted.
    list_->showCaption();
    canvas_->setEnabled(true);
    list_->setSelectedRows({list_->rowOfEntry(index)});
}

bool ccBracketControl::PickTheFavorites(int lastGame) {
    GoToPanel(0);
    if (!BracketTools::PickTheFavorites(*doc_, model_->currentIndex(), lastGame, bracketsLocked())) {
        QApplication::beep();
        return true;
    }
    redrawShownEntry();
    return true;
}

bool ccBracketControl::RemoveDuplicates(bool byEmail) {
    GoToPanel(0);
    PromptRequest request;
    request.message =
        byEmail
            ? QStringLiteral("Are you sure you want to delete all duplicate brackets based ONLY on emails?")
            : QStringLiteral("Are you sure you want to delete all duplicate brackets?");
    request.icon = PromptRequest::Icon::Caution;
    request.sheet = true;
    request.actionCaption = QStringLiteral("Yes");
    request.cancelCaption = QStringLiteral("No");
    if (doc_->prompter().ask(request) == Prompter::kAction) {
        // The entries move: the editor lets go of the one it showed first.
        doc_->setShowsKey(false);
        ResetEntry();
        list_->clearSelectionQuietly();
        const int removed = BracketTools::RemoveDuplicateEntries(*doc_, byEmail);
        PopulateListbox();
        TallyhouseGlobals::MsgBoxTh(doc_->prompter(), BracketTools::duplicatesRemovedMessage(removed),
                                    QString());
    } else {
        // As ever, the command counts as a change of the pool even when declined.
        doc_->markModified();
    }
    return true;
}
