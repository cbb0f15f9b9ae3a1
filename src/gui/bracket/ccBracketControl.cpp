#include "gui/bracket/ccBracketControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/bracket/BracketEditorModel.h"
#include "core/bracket/BracketTools.h"
#include "core/bracket/EntryCommands.h"
#include "core/bracket/EntryListModel.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/platform/BackgroundTask.h"
#include "core/platform/Keyring.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/BracketHost.h"
#include "gui/bracket/BracketToolCommands.h"
#include "gui/bracket/CanvasClass.h"
#include "gui/bracket/ccBracketInfo.h"
#include "gui/controls/CutTextDelegate.h"
#include "gui/controls/SmartSplitter.h"
#include "gui/platform/QtProgress.h"
#include "gui/platform/QtPrompter.h"
#include "gui/resources/ResourcePictures.h"

namespace {
// The canvas's left edge in the panel while the splitter stands at home.
constexpr int kCanvasLeft = 150;
constexpr int kDesignWidth = 967;
constexpr int kDesignHeight = 724;
// How far left the splitter may go, and how much room it leaves the canvas.
constexpr int kSplitterMin = 20;
constexpr int kCanvasMinWidth = 200;

const QString kHelpTag = QStringLiteral(
    "To clear a pick, hold down the Option (Mac) key or ALT (Win) key and click on the button to clear. "
    "On Linux, where the window manager may take Alt-click, Ctrl-click clears as well.");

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

// A control that lies on the canvas, placed by its panel coordinates.
void place(QWidget *w, int panelX, int y, int width, int height) {
    w->setGeometry(panelX - kCanvasLeft, y, width, height);
}

QFont sized(QFont font, int points, bool bold = false) {
    if (points > 0)
        font.setPointSize(points);
    font.setBold(bold);
    return font;
}
} // namespace

// ---------------------------------------------------------------- inner controls

// Draws the entry list's rows: The Results' name bold in dark red, a bogus
// entry's name in italics; a name too long for the column is elided and
// shows in full as the row's tooltip.
class EntryListDelegate : public CutTextDelegate {
public:
    using CutTextDelegate::CutTextDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        CutTextDelegate::initStyleOption(option, index);
        if (index.column() != EntryListModel::NameColumn)
            return;
        if (index.data(EntryListModel::IsResultsRole).toBool()) {
            option->font.setBold(true);
            option->palette.setColor(QPalette::Text, QColor(0xCC, 0x00, 0x00));
            option->palette.setColor(QPalette::HighlightedText, QColor(0xCC, 0x00, 0x00));
        }
        option->font.setItalic(index.data(EntryListModel::BogusRole).toBool());
        option->textElideMode = Qt::ElideRight;
    }
};

// The bracket canvas: paints the background picture at the scroll offset.
class ccBracketControl::Background : public QWidget {
public:
    explicit Background(ccBracketControl *panel) : QWidget(panel), panel_(panel) {}

protected:
    void paintEvent(QPaintEvent *) override {
        if (panel_->transparentPict_.isNull())
            return;
        QPainter p(this);
        p.drawImage(QPoint(-panel_->xScroller_->value(), -panel_->yScroller_->value()),
                    panel_->transparentPict_);
    }

private:
    ccBracketControl *panel_;
};

// The score box: "Score:" and "Best Poss:" with the two value texts.
class ccBracketControl::Scoreboard : public QWidget {
public:
    explicit Scoreboard(ccBracketControl *panel, QWidget *parent) : QWidget(parent), panel_(panel) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const int w = width(), h = height();
        p.setPen(QColor(255, 255, 255));
        p.drawLine(1, 1, w, 1);
        p.drawLine(1, h - 1, 1, 1);
        p.setPen(QColor(140, 140, 140));
        p.drawLine(w - 1, 2, w - 1, h);
        p.drawLine(1, h - 1, w, h - 1);
        p.fillRect(2, 2, w - 3, h - 3, QColor(239, 239, 239));
        p.setPen(Qt::black);
        QFont font = p.font();
        font.setBold(false);
        p.setFont(font);
        const auto rightAt70 = [&p](int baseline, const QString &text) {
            p.drawText(70 - p.fontMetrics().horizontalAdvance(text), baseline, text);
        };
        rightAt70(20, QStringLiteral("Score:"));
        font.setBold(true);
        p.setFont(font);
        p.drawText(80, 20, panel_->stScore_->text());
        font.setBold(false);
        font.setPointSize(qMax(8, font.pointSize() - 2));
        p.setFont(font);
        rightAt70(40, QStringLiteral("Best Poss:"));
        p.drawText(80, 40, panel_->stBest_->text());
    }

private:
    ccBracketControl *panel_;
};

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
}

ccBracketControl::~ccBracketControl() = default;

void ccBracketControl::CreateControls() {
    const QFont base = font();
    const QFont small = sized(base, qMax(8, base.pointSize() - 2));

    // The column beside the bracket: sort button, entry list, add and remove
    // buttons and the two filters, laid out top to bottom (see layoutPanel).
    leftColumn_ = new QWidget(this);
    leftColumn_->setObjectName(QStringLiteral("leftColumn"));
    cbShowQPs_ = new QCheckBox(QStringLiteral("ZiviRazs"), leftColumn_);
    cbShowQPs_->setObjectName(QStringLiteral("cbShowQPs"));
    cbShowQPs_->setFont(small);
    cbShowQPs_->setChecked(true);
    cbShowMains_ = new QCheckBox(QStringLiteral("Main Picks"), leftColumn_);
    cbShowMains_->setObjectName(QStringLiteral("cbShowMains"));
    cbShowMains_->setFont(small);
    cbShowMains_->setChecked(true);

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

    cBackground_ = new Background(this);
    cBackground_->setObjectName(QStringLiteral("cBackground"));
    cBackground_->setFocusPolicy(Qt::NoFocus);
    cBackground_->installEventFilter(this);

    efName_ = new QLineEdit(cBackground_);
    efName_->setObjectName(QStringLiteral("efName"));
    place(efName_, 483, 10, 150, 22);
    efEmail_ = new QLineEdit(cBackground_);
    efEmail_->setObjectName(QStringLiteral("efEmail"));
    place(efEmail_, 483, 39, 150, 22);
    for (QLineEdit *field : {efName_, efEmail_}) {
        field->setFont(sized(base, 12));
        field->installEventFilter(this);
    }
    stFld2_ = new QLabel(QStringLiteral("E-mail"), cBackground_);
    stFld2_->setObjectName(QStringLiteral("stFld2"));
    place(stFld2_, 381, 42, 97, 16);
    stFld1_ = new QLabel(QStringLiteral("Display Name"), cBackground_);
    stFld1_->setObjectName(QStringLiteral("stFld1"));
    place(stFld1_, 373, 13, 105, 16);
    for (QLabel *label : {stFld1_, stFld2_}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The field names are the pool's own text: never markup.
        label->setTextFormat(Qt::PlainText);
    }

    // not a setting key: the label's text
    stTiebreaker_ = new QLabel(QStringLiteral("Tiebreaker"), cBackground_);
    stTiebreaker_->setObjectName(QStringLiteral("stTiebreaker"));
    stTiebreaker_->setAlignment(Qt::AlignCenter);
    place(stTiebreaker_, 512, 411, 81, 16);
    stTiebreaker_->hide();

    // The game labels, created in the order 2, 0, 1.
    gameLabels_ = {nullptr, nullptr, nullptr};
    const struct {
        int index;
        const char *text;
        int left, top, width, height;
        bool bold;
        int points;
    } games[] = {{2, "Champion", 510, 345, 89, 20, true, 0},
                 {0, "Final Game", 509, 270, 89, 20, true, 0},
                 {1, "vs.", 542, 304, 25, 16, false, 12}};
    for (const auto &g : games) {
        auto *label = new QLabel(QLatin1String(g.text), cBackground_);
        label->setObjectName(QStringLiteral("stGameLabel%1").arg(g.index));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(sized(base, g.points, g.bold));
        place(label, g.left, g.top, g.width, g.height);
        gameLabels_[g.index] = label;
    }
    const int regionLefts[4] = {356, 356, 665, 665};
    const int regionTops[4] = {192, 539, 192, 538};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QStringLiteral("Region1"), cBackground_);
        label->setObjectName(QStringLiteral("stRegion%1").arg(i));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(sized(small, 0, true));
        place(label, regionLefts[i], regionTops[i], 81, 20);
        regionLabels_.append(label);
    }

    efTiebreaker_ = new QLineEdit(cBackground_);
    efTiebreaker_->setObjectName(QStringLiteral("efTiebreaker"));
    efTiebreaker_->setFont(QFont(QStringLiteral("Arial"), 10));
    place(efTiebreaker_, 531, 430, 45, 18);
    efTiebreaker_->hide();

    socketStatus_ = new QLabel(QStringLiteral("Status"), cBackground_);
    socketStatus_->setObjectName(QStringLiteral("socket_status"));
    socketStatus_->setTextFormat(Qt::PlainText);
    socketStatus_->setWordWrap(true);
    socketStatus_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    socketStatus_->setStyleSheet(QStringLiteral("color: #0000FF"));
    socketStatus_->setFont(small);
    // Left of the Results button, in the space above the inner rounds that no
    // layout puts a slot in (bracket x 335 to 490, y 8 to 62).
    place(socketStatus_, 485, 8, 155, 54);
    socketPb_ = new QProgressBar(cBackground_);
    socketPb_->setObjectName(QStringLiteral("socket_pb"));
    socketPb_->setRange(0, 10);
    socketPb_->setTextVisible(false);
    place(socketPb_, 645, 43, 80, 12);
    socketPb_->hide();

    bbMoreInfo_ = new QPushButton(QStringLiteral("More Info..."), cBackground_);
    bbMoreInfo_->setObjectName(QStringLiteral("bbMoreInfo"));
    place(bbMoreInfo_, 483, 68, 75, 22);
    bbUpdate_ = new QPushButton(QStringLiteral("Results"), cBackground_);
    bbUpdate_->setObjectName(QStringLiteral("bbUpdate"));
    place(bbUpdate_, 645, 10, 80, 22);
    cbZiviRaz_ = new QCheckBox(QStringLiteral("ZiviRaz"), cBackground_);
    cbZiviRaz_->setObjectName(QStringLiteral("cbZiviRaz"));
    cbZiviRaz_->setFont(sized(small, 10));
    place(cbZiviRaz_, 568, 70, 65, 16);
    // The paid flag of the entry shown, under the ZiviRaz box (Mark as Paid sets it).
    stPaid_ = new QLabel(QStringLiteral("Paid"), cBackground_);
    stPaid_->setObjectName(QStringLiteral("stPaid"));
    stPaid_->setTextFormat(Qt::PlainText);
    stPaid_->setFont(sized(small, 0, true));
    stPaid_->setStyleSheet(QStringLiteral("color: #007A00"));
    place(stPaid_, 568, 86, 65, 12);
    stPaid_->hide();
    bUploadResults_ = new QPushButton(QStringLiteral("Upload Results"), cBackground_);
    bUploadResults_->setObjectName(QStringLiteral("bUploadResults"));
    place(bUploadResults_, 646, 68, 91, 22);
    bUploadResults_->hide();
    for (QPushButton *button : {bbMoreInfo_, bbUpdate_, bUploadResults_}) {
        button->setFont(small);
        button->setFocusPolicy(Qt::NoFocus);
    }

    ccInfo_ = new ccBracketInfo(cBackground_);
    place(ccInfo_, 381, 99, 344, 270);
    ccInfo_->hide();

    cScoreboard_ = new Scoreboard(this, cBackground_);
    cScoreboard_->setObjectName(QStringLiteral("cScoreboard"));
    // Directly under "More Info...", with the upload button centred below it.
    place(cScoreboard_, 483 + 7, 68 + 30, 130, 50);
    bUploadResults_->move(cScoreboard_->x() + (cScoreboard_->width() - bUploadResults_->width()) / 2,
                          cScoreboard_->y() + cScoreboard_->height() + 5);
    stBest_ = new QLabel(QStringLiteral("00"), cScoreboard_);
    stBest_->setObjectName(QStringLiteral("stBest"));
    stBest_->setTextFormat(Qt::PlainText);
    stBest_->hide();
    stScore_ = new QLabel(QStringLiteral("00"), cScoreboard_);
    stScore_->setObjectName(QStringLiteral("stScore"));
    stScore_->setTextFormat(Qt::PlainText);
    stScore_->hide();

    splitter_ = new SmartSplitter(this);
    splitter_->setObjectName(QStringLiteral("SplitterBracket"));
    // The limits are the page's own; the bar snaps to nothing in between.
    splitter_->model().MinLimit = kSplitterMin;
    splitter_->model().MaxLimit = splitterMax();

    eLb_ = new QTreeView(leftColumn_);
    eLb_->setObjectName(QStringLiteral("eLb"));
    eLb_->setHeaderHidden(true);
    eLb_->setRootIsDecorated(false);
    eLb_->setItemsExpandable(false);
    // Every row has one height: the view then lays out thousands of rows at once.
    eLb_->setUniformRowHeights(true);
    eLb_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    eLb_->setSelectionBehavior(QAbstractItemView::SelectRows);
    eLb_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    eLb_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    eLb_->setTextElideMode(Qt::ElideRight);
    eLb_->setFont(QFont(QStringLiteral("Arial"), 11));
    eLb_->setItemDelegate(new EntryListDelegate(eLb_));
    eLb_->header()->setStretchLastSection(true);
    eLb_->viewport()->installEventFilter(this);

    bbSortBrackets_ = new QToolButton(leftColumn_);
    bbSortBrackets_->setObjectName(QStringLiteral("bbSortBrackets"));
    bbSortBrackets_->setText(QStringLiteral("Brackets"));
    bbSortBrackets_->setFont(QFont(QStringLiteral("Arial"), 10));
    bbSortBrackets_->setFocusPolicy(Qt::NoFocus);
    bbSortBrackets_->setPopupMode(QToolButton::InstantPopup);
    auto *sortMenu = new QMenu(bbSortBrackets_);
    sortMenu->setObjectName(QStringLiteral("bbSortBracketsMenu"));
    const QStringList sortItems{QStringLiteral("Sort by... "), QStringLiteral("   Display Name"),
                                QStringLiteral("   Type (Main | ZiviRazs)"),
                                QStringLiteral("   Pool ID (Created order)")};
    for (int i = 0; i < sortItems.size(); ++i) {
        QAction *action = sortMenu->addAction(sortItems.at(i));
        connect(action, &QAction::triggered, this, [this, i] { bbSortBrackets_Action(i); });
    }
    bbSortBrackets_->setMenu(sortMenu);

    bAddEntry_ = new QToolButton(leftColumn_);
    bAddEntry_->setObjectName(QStringLiteral("bAddEntry"));
    bAddEntry_->setToolTip(QStringLiteral("Add Blank Bracket"));
    bDeleteEntry_ = new QToolButton(leftColumn_);
    bDeleteEntry_->setObjectName(QStringLiteral("bDeleteEntry"));
    bDeleteEntry_->setToolTip(QStringLiteral("Remove Bracket"));
    bDeleteEntry_->setEnabled(false);
    const auto icon = [](QPixmap *up, QPixmap *disabled, const QString &fallback) {
        QIcon result;
        if (up && !up->isNull())
            result.addPixmap(*up, QIcon::Normal);
        if (disabled && !disabled->isNull())
            result.addPixmap(*disabled, QIcon::Disabled);
        return result.isNull() ? QIcon::fromTheme(fallback) : result;
    };
    bAddEntry_->setIcon(icon(Pictures::_x_PicAdd::PicAdd(), Pictures::_x_PicAddDisabled::PicAddDisabled(),
                             QStringLiteral("list-add")));
    bDeleteEntry_->setIcon(icon(Pictures::_x_PicRemove::PicRemove(),
                                Pictures::_x_PicRemoveDisabled::PicRemoveDisabled(),
                                QStringLiteral("list-remove")));
    if (bAddEntry_->icon().isNull())
        bAddEntry_->setText(QStringLiteral("+"));
    if (bDeleteEntry_->icon().isNull())
        bDeleteEntry_->setText(QStringLiteral("-"));

    // The column keeps the design's gaps; the list takes what height is left.
    bbSortBrackets_->setMinimumHeight(20);
    bbSortBrackets_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (QToolButton *button : {bAddEntry_, bDeleteEntry_})
        button->setMinimumSize(23, 20);
    for (QCheckBox *box : {cbShowMains_, cbShowQPs_})
        box->setMinimumHeight(20);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(bAddEntry_);
    buttons->addWidget(bDeleteEntry_);
    buttons->addStretch(1);
    auto *column = new QVBoxLayout(leftColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bbSortBrackets_);
    column->addWidget(eLb_, 1);
    column->addSpacing(5);
    column->addLayout(buttons);
    column->addSpacing(12);
    column->addWidget(cbShowMains_);
    column->addSpacing(1);
    column->addWidget(cbShowQPs_);

    layoutPanel();

    connect(cbShowQPs_, &QCheckBox::toggled, this,
            [this] { cbShow_Action(cbShowQPs_, PoolSettings::showZiviRazsInListbox.name()); });
    connect(cbShowMains_, &QCheckBox::toggled, this,
            [this] { cbShow_Action(cbShowMains_, PoolSettings::showMainsInListbox.name()); });
    connect(yScroller_, &QScrollBar::valueChanged, this, [this] { applyScroll(yScroller_, lastY_, false); });
    connect(xScroller_, &QScrollBar::valueChanged, this, [this] { applyScroll(xScroller_, lastX_, true); });
    connect(efName_, &QLineEdit::textChanged, this, &ccBracketControl::efName_TextChange);
    connect(efEmail_, &QLineEdit::textChanged, this, &ccBracketControl::efEmail_TextChange);
    connect(efTiebreaker_, &QLineEdit::textChanged, this, &ccBracketControl::efTiebreaker_TextChange);
    connect(cbZiviRaz_, &QCheckBox::toggled, this, &ccBracketControl::cbZiviRaz_Action);
    connect(bbMoreInfo_, &QPushButton::clicked, this, &ccBracketControl::bbMoreInfo_Action);
    connect(bbUpdate_, &QPushButton::clicked, this, &ccBracketControl::bbUpdate_Action);
    connect(bUploadResults_, &QPushButton::clicked, this, &ccBracketControl::bUploadResults_Action);
    connect(bAddEntry_, &QToolButton::clicked, this, [this] { AddEntryToPool(false); });
    connect(bDeleteEntry_, &QToolButton::clicked, this, [this] { Delete_Entry_Action(); });
    connect(splitter_, &SmartSplitter::Open, this, &ccBracketControl::attachSplitterControls);
    connect(splitter_, &SmartSplitter::Moved, this, &ccBracketControl::splitterMoved);
    connect(splitter_, &SmartSplitter::MouseUpAt, this, [this] {
        ResizeWindow();
        // The pool keeps where the manager left the splitter.
        SavePrefs();
    });
}

// Dragging the bar widens the column of the entry list and moves the canvas's
// left edge; everything else beside them follows through layoutPanel.
void ccBracketControl::attachSplitterControls() {
    splitter_->model().doNotAttachEmbeddedControls = true;
    splitter_->attach(leftColumn_);
    splitter_->attach(cBackground_);
    splitter_->setAttachedControlShouldMove(leftColumn_, false);
    splitter_->setAttachedControlShouldResize(leftColumn_, true);
    splitter_->setAttachedControlShouldMove(cBackground_, true);
    splitter_->setAttachedControlShouldResize(cBackground_, true);
    for (QWidget *control : {leftColumn_, cBackground_})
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
    cBackground_->setGeometry(150 + dp, 0, 801 + dw - dp, 710 + dh);
    splitter_->setGeometry(p, 0, 12, 716 + dh);
    // From the sort button's top at 10 to the filters' bottom 14 above the panel's.
    leftColumn_->setGeometry(14, 10, qMax(0, 126 + dp), qMax(0, 700 + dh));
}

int ccBracketControl::defaultSplitterPosition() const {
    // The list spans from 14 to the splitter: the marker column, a long name
    // and the vertical scroll bar, with the frame around them.
    const QFontMetrics metrics(eLb_->font());
    const int name = metrics.horizontalAdvance(QStringLiteral("Christopher Abernathy-12"));
    const int scrollBar = eLb_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, eLb_);
    return qMax(140, 14 + 12 + name + scrollBar + 2 * eLb_->frameWidth() + 8);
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
    ResizeWindow();
}

void ccBracketControl::wheelEvent(QWheelEvent *event) {
    if (!scrollByWheel(event))
        QWidget::wheelEvent(event);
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
    if (width() < kDesignWidth) {
        xScroller_->setMaximum(qMax(0, 850 - cBackground_->width()));
        xScroller_->setPageStep(qMax(1, cBackground_->width() - 5));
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

void ccBracketControl::applyScroll(QScrollBar *bar, int &last, bool horizontal) {
    const int d = last - bar->value();
    if (d == 0)
        return;
    // Moves the canvas's children; the picture follows at the next paint.
    cBackground_->scroll(horizontal ? d : 0, horizontal ? 0 : d);
    last = bar->value();
    update();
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

void ccBracketControl::Initialize(PoolDocument &doc, QWidget *window) {
    doc_ = &doc;
    model_ = std::make_unique<BracketEditorModel>(doc);
    entryList_ = new EntryListModel(doc, this);
    eLb_->setModel(entryList_);
    eLb_->setColumnWidth(EntryListModel::MarkerColumn, 12);
    eLb_->setColumnHidden(EntryListModel::IndexColumn, true);
    connect(eLb_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ccBracketControl::eLb_Change);
    connect(model_.get(), &BracketEditorModel::slotChanged, this, [this](int n) {
        if (CanvasClass *slot = slots_.value(n)) {
            // A slot under the shown info panel stays hidden.
            const bool covered = !ccInfo_->isHidden() && IsControlWithinInfoArea(slot);
            slot->setVisible(model_->slot(n).visible && !covered);
            slot->update();
        }
    });
    connect(model_.get(), &BracketEditorModel::scoreChanged, this, &ccBracketControl::updateScoreboard);
    connect(&doc, &PoolDocument::downloadFinished, this, [this](bool accepted) {
        if (accepted)
            ShowTheResults();
    });
    // The paid flag shows as soon as Mark as Paid changes it.
    connect(&doc, &PoolDocument::entryChanged, this, [this](int index) {
        if (index == model_->currentIndex())
            showPaidState();
    });
    connect(&doc, &PoolDocument::socketStatusChanged, this, [this](const QString &status, bool busy) {
        socketStatus_->setText(status);
        // A long server name may not fit the label: the whole text is its tooltip.
        socketStatus_->setToolTip(status);
        socketPb_->setVisible(busy);
    });
    const FileClass &fc = doc.store();
    stFld1_->setText(PoolSettings::entryFieldNames.get(fc, 0));
    stFld2_->setText(PoolSettings::entryFieldNames.get(fc, 1));
    if (QPixmap *download = Pictures::_x_download::download(); download && !download->isNull())
        bbUpdate_->setIcon(QIcon(*download));
    socketPb_->setRange(0, 0);
    CreateBracketControls();
    DrawTeamNames();
    bUploadResults_->setVisible(PoolSettings::updateTheResults.get(fc));
    const bool tiebreaker = doc.tiebreaker() == 1 || doc.tiebreaker() == 2;
    efTiebreaker_->setVisible(tiebreaker);
    stTiebreaker_->setVisible(tiebreaker);
    BracketsLockBrackets()->setChecked(PoolSettings::lockEntries.get(fc));
    BracketsShowIncorrects()->setChecked(PoolSettings::guiBktCorrectAndIncorrect.get(fc));
    ccInfo_->Initialize(*model_);
    {
        const QSignalBlocker mains(cbShowMains_), qps(cbShowQPs_);
        cbShowMains_->setChecked(PoolSettings::showMainsInListbox.get(fc));
        cbShowQPs_->setChecked(PoolSettings::showZiviRazsInListbox.get(fc));
    }
    PopulateListbox();
    ResetEntry();
    AddMenuHandlers(window ? window : this->window());
}

void ccBracketControl::CreateBracketControls() {
    slots_.clear();
    slots_.append(nullptr);
    for (int n = 1; n < BracketEditorModel::kSlotCount; ++n) {
        auto *slot = new CanvasClass(n, *model_, cBackground_);
        slot->setVisible(true);
        slot->installEventFilter(this);
        connect(slot, &CanvasClass::clicked, this, &ccBracketControl::cTeam_MouseUp);
        connect(slot, &CanvasClass::contextMenuRequested, this, [this](int number, const QPoint &at) {
            QMenu menu(this);
            if (!cTeam_ConstructContextualMenu(number, menu))
                return;
            if (QAction *chosen = menu.exec(at))
                cTeam_ContextualMenuAction(number, chosen->text());
        });
        slots_.append(slot);
    }
    ToggleHelpTags(helpTags_);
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
    fitNamesToSlots();
    PositionBracketButtons();
    for (int i = 0; i < 4; ++i)
        regionLabels_.at(i)->setText(doc_->regionNames().value(i));
    CreateTransparentPict();
    setSplitterPosition(stored);
    if (wasVisible)
        show();
    if (!refused.isEmpty())
        TallyhouseGlobals::MsgBoxTh(doc_->prompter(), refused,
                                    BracketEditorModel::kFirstFourRefusedExplanation);
}

// The slots show the field's names at one size, the largest at which the
// longest of them fits a slot whole.
void ccBracketControl::fitNamesToSlots() {
    if (slots_.size() < 2)
        return;
    QStringList names;
    for (const TeamClass &team : doc_->teams())
        names << team.name;
    const qreal points = CanvasClass::fittingNamePoints(names, slots_.at(1)->textRoom());
    for (CanvasClass *slot : std::as_const(slots_))
        if (slot)
            slot->setNamePoints(points);
}

void ccBracketControl::PositionBracketButtons() {
    const bool ff = model_->usingFirstFour();
    const bool onTop = PoolSettings::displayFirstFourOnTop.get(doc_->store());
    layout_ = BracketLayout::choose(ff, onTop);
    const int half = BracketLayout::halfOffset(ff, onTop);
    const QList<QPoint> at = BracketLayout::slotPositions(layout_, half, onTop);
    for (int n = 1; n < slots_.size(); ++n) {
        slots_.at(n)->move(at.at(n));
        slots_.at(n)->setVisible(model_->slot(n).visible);
        BackgroundTask::yield();
    }
    const BracketLayout::LabelTops tops = BracketLayout::labelTops(layout_, half);
    gameLabels_.at(0)->move(gameLabels_.at(0)->x(), tops.finalGame);
    gameLabels_.at(1)->move(gameLabels_.at(1)->x(), tops.vs);
    gameLabels_.at(2)->move(gameLabels_.at(2)->x(), tops.champion);
    stTiebreaker_->move(stTiebreaker_->x(), tops.tiebreaker);
    efTiebreaker_->move(efTiebreaker_->x(), tops.tiebreakerField);
    for (int i = 0; i < 4; ++i)
        regionLabels_.at(i)->move(regionLabels_.at(i)->x(), i % 2 == 0 ? tops.regionUpper : tops.regionLower);
}

void ccBracketControl::CreateTransparentPict() {
    QImage picture(xScroller_->width() + 834, yScroller_->height() + 710,
                   QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        TallyhouseGlobals::MsgBoxTh(
            doc_->prompter(), QStringLiteral("Paint Bracket Picture Error: Not enough memory to continue"),
            QString());
        return;
    }
    // White shows what lies beneath: the picture starts transparent.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    QFont font(QStringLiteral("System"));
    font.setPointSize(10);
    p.setFont(font);
    p.setPen(Qt::black);
    const bool ff = model_->usingFirstFour();
    const bool onTop = ff && PoolSettings::displayFirstFourOnTop.get(doc_->store());
    const int half = onTop ? 320 : 350;
    if (onTop) {
        QFont italic = font;
        italic.setItalic(true);
        p.setFont(italic);
        const QString caption = QStringLiteral("---- First Four ----");
        const int width = p.fontMetrics().horizontalAdvance(caption);
        const int baseline = layout_.posTop.at(8) - 5;
        const double left =
            layout_.posLeft.at(8) + (layout_.posLeft.at(2) + 95 - layout_.posLeft.at(8)) / 2.0;
        const double right =
            layout_.posRight.at(2) + (layout_.posRight.at(8) + 95 - layout_.posRight.at(2)) / 2.0;
        p.drawText(qRound(left - width / 2.0), baseline, caption);
        p.drawText(qRound(right - width / 2.0), baseline, caption);
        p.setFont(font);
    }
    // The seed numbers beside the first-round slots of each region.
    const auto seeds16 = [&](int x, int y) {
        const double halfWidth = p.fontMetrics().horizontalAdvance(QStringLiteral("16")) / 2.0;
        int baseline = y + 13;
        for (int team = 1; team <= 16; team += 2) {
            for (int k = 0; k < 2; ++k) {
                const qint32 seed = doc_->teams().value(team + k).seed;
                const QString text = QString::number(seed);
                const int w = p.fontMetrics().horizontalAdvance(text);
                p.drawText(qRound(x + halfWidth - w / 2.0), baseline + k * layout_.spaceBracket.at(1), text);
            }
            baseline += layout_.spaceBracket.at(1) + layout_.spaceGroup.at(1);
        }
    };
    seeds16(2, layout_.posTop.at(1));
    seeds16(2, layout_.posTop.at(1) + half);
    seeds16(788, layout_.posTop.at(1));
    seeds16(788, layout_.posTop.at(1) + half);
    p.end();
    transparentPict_ = picture;
    cBackground_->update();
}

void ccBracketControl::DrawTeamBackgrounds() {
    for (int n = 1; n < slots_.size(); ++n)
        slots_.at(n)->update();
}

bool ccBracketControl::IsControlWithinInfoArea(const QWidget *control) const {
    return control && BracketLayout::cornerWithin(control->geometry(), ccInfo_->geometry());
}

int ccBracketControl::currentIndex() const {
    return model_ ? model_->currentIndex() : -1;
}

const QList<qint32> &ccBracketControl::kGameIndexMap() const {
    return model_->kGameIndexMap();
}

// ---------------------------------------------------------------- entry list

QList<int> ccBracketControl::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex &index : eLb_->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ccBracketControl::firstSelectedRow() const {
    int first = -1;
    for (const QItemSelectionRange &range : eLb_->selectionModel()->selection())
        if (first < 0 || range.top() < first)
            first = range.top();
    return first;
}

int ccBracketControl::rowOfEntry(int index) const {
    return entryList_->rowOf(index);
}

QList<int> ccBracketControl::selectedEntries() const {
    QList<int> indexes;
    for (int row : selectedRows())
        indexes.append(entryList_->entryAt(row));
    return indexes;
}

void ccBracketControl::clearSelectionQuietly() {
    const QSignalBlocker block(eLb_->selectionModel());
    eLb_->selectionModel()->clearSelection();
}

void ccBracketControl::selectRowsQuietly(const QList<int> &rows) {
    const QSignalBlocker block(eLb_->selectionModel());
    QItemSelection selection;
    const int last = EntryListModel::ColumnCount - 1;
    for (int row : rows)
        if (row >= 0 && row < entryList_->rowCount())
            selection.select(entryList_->index(row, 0), entryList_->index(row, last));
    eLb_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty() && rows.first() >= 0 && rows.first() < entryList_->rowCount()) {
        const QModelIndex current = entryList_->index(rows.first(), EntryListModel::NameColumn);
        eLb_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        eLb_->scrollTo(current);
    }
}

void ccBracketControl::setSelectedRows(const QList<int> &rows) {
    selectRowsQuietly(rows);
    eLb_->viewport()->update();
    eLb_Change();
}

void ccBracketControl::selectEntries(const QList<int> &indexes) {
    QList<int> rows;
    for (int index : indexes)
        if (const int row = rowOfEntry(index); row >= 0)
            rows.append(row);
    setSelectedRows(rows);
}

void ccBracketControl::PopulateListbox() {
    const int remembered = firstSelectedRow();
    clearSelectionQuietly();
    entryList_->rebuild(cbShowMains_->isChecked(), cbShowQPs_->isChecked(),
                        PoolSettings::listboxSortIndex.get(doc_->store()));
    bbSortBrackets_->setText(entryList_->caption());
    setSelectedRows(remembered >= 0 && remembered < entryList_->rowCount() ? QList<int>{remembered}
                                                                           : QList<int>{});
}

void ccBracketControl::Sort_Listbox() {
    const QList<int> selected = selectedEntries();
    clearSelectionQuietly();
    entryList_->sortByMode(PoolSettings::listboxSortIndex.get(doc_->store()));
    QList<int> rows;
    for (int index : selected)
        rows.append(rowOfEntry(index));
    selectRowsQuietly(rows);
}

void ccBracketControl::bbSortBrackets_Action(int item) {
    if (item < 1 || item > 3)
        return;
    // How the list is sorted is kept with the pool, but is no change of it.
    doc_->rememberSettings([item](FileClass &store) { PoolSettings::listboxSortIndex.set(store, item - 1); });
    Sort_Listbox();
}

void ccBracketControl::cbShow_Action(QCheckBox *box, const QString &key) {
    if (!doc_)
        return;
    PopulateListbox();
    const bool checked = box->isChecked();
    // Which entries the list shows is kept with the pool, but is no change of it.
    doc_->rememberSettings([&key, checked](FileClass &store) { store.SetBoolean(key, checked); });
}

void ccBracketControl::eLb_Change() {
    if (!model_)
        return;
    const int row = firstSelectedRow();
    const int target = row < 0 ? -1 : entryList_->entryAt(row);
    if (target == model_->currentIndex())
        return;
    if (!Verify_Bracket()) {
        // The manager completes the entry still shown: the list follows it.
        selectRowsQuietly({rowOfEntry(model_->currentIndex())});
        return;
    }
    if (row < 0) {
        doc_->setShowsKey(false);
        ResetEntry();
        bDeleteEntry_->setEnabled(false);
        bbUpdate_->hide();
    } else if (row == 0) {
        doc_->setShowsKey(true);
        GotoEntry(0);
        bDeleteEntry_->setEnabled(false);
        bbUpdate_->show();
    } else {
        doc_->setShowsKey(false);
        GotoEntry(target);
        bDeleteEntry_->setEnabled(true);
        bbUpdate_->hide();
    }
    socketStatus_->clear();
    socketStatus_->setToolTip(QString());
    MenuCommands::requestUpdate();
}

bool ccBracketControl::Verify_Bracket() {
    if (!PoolSettings::verifyBrackets.get(doc_->store()))
        return true;
    const int shown = model_->currentIndex();
    const int row = firstSelectedRow();
    const int target = row < 0 ? 0 : entryList_->entryAt(row);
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
    cBackground_->setEnabled(doc_->showsKey() || !bracketsLocked());
    const EntryClass &entry = doc_->entries().at(index);
    efName_->setText(entry.name);
    efEmail_->setText(entry.email);
    ccInfo_->SetInfoFields(&entry, true);
    cbZiviRaz_->setChecked(entry.ziviRaz);
    efTiebreaker_->setText(entry.tie);
    stPaid_->setVisible(index > 0 && entry.paid);
    model_->GotoEntry(index, PoolSettings::guiBktCorrectAndIncorrect.get(doc_->store()));
}

void ccBracketControl::ResetEntry() {
    model_->setEntryIsLoading(true);
    efTiebreaker_->clear();
    efName_->clear();
    efEmail_->clear();
    ccInfo_->ResetInfoFields();
    stPaid_->hide();
    model_->ResetEntry();
    cBackground_->setEnabled(false);
}

void ccBracketControl::reloadShownEntry() {
    const QList<int> rows = selectedRows();
    setSelectedRows({});
    setSelectedRows(rows);
}

void ccBracketControl::showPaidState() {
    const int shown = model_->currentIndex();
    const EntryClass *entry = doc_->entry(shown);
    stPaid_->setVisible(shown > 0 && entry && entry->paid);
}

void ccBracketControl::ShowTheResults() {
    // The Results, afresh, whatever entry was shown: the downloaded results
    // are what the manager looks at next.
    selectRowsQuietly({rowOfEntry(0)});
    doc_->setShowsKey(true);
    GotoEntry(0);
    bDeleteEntry_->setEnabled(false);
    bbUpdate_->show();
    MenuCommands::requestUpdate();
}

void ccBracketControl::updateScoreboard() {
    stScore_->setText(model_->scoreText());
    stBest_->setText(model_->bestText());
    cScoreboard_->update();
}

// ---------------------------------------------------------------- slots

void ccBracketControl::cTeam_MouseUp(int slot, bool clear) {
    model_->click(slot, clear);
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
    if (itemText.compare(QStringLiteral("Clear Pick"), Qt::CaseInsensitive) == 0)
        model_->clearPick(slot);
    else if (itemText.compare(QStringLiteral("Don't Count Pick"), Qt::CaseInsensitive) == 0)
        model_->toggleDontCount(slot);
    return true;
}

void ccBracketControl::ToggleHelpTags(bool on) {
    helpTags_ = on;
    for (CanvasClass *slot : std::as_const(slots_))
        if (slot)
            slot->setToolTip(on ? kHelpTag : QString());
}

// ---------------------------------------------------------------- entry fields

int ccBracketControl::editedEntry() const {
    // Fields filled from an entry, or with no entry shown, write nowhere.
    if (!model_ || model_->entryIsLoading() || !model_->shownEntry())
        return -1;
    return model_->currentIndex();
}

void ccBracketControl::efName_TextChange() {
    const int index = editedEntry();
    if (index < 0)
        return;
    // The row shows the new name as the document reports the change.
    doc_->SetEntryName(index, efName_->text());
}

void ccBracketControl::efEmail_TextChange() {
    const int index = editedEntry();
    if (index >= 0)
        doc_->SetEntryEmail(index, efEmail_->text());
}

void ccBracketControl::efTiebreaker_TextChange() {
    const int index = editedEntry();
    if (index >= 0)
        doc_->SetEntryTie(index, efTiebreaker_->text());
}

void ccBracketControl::cbZiviRaz_Action() {
    if (!model_ || model_->entryIsLoading())
        return;
    // The rows show the new marker as the document reports each change.
    doc_->SetFlag(selectedEntries(), PoolDocument::Flag::ZiviRaz, cbZiviRaz_->isChecked());
}

bool ccBracketControl::eventFilter(QObject *watched, QEvent *event) {
    // Controls are still being made: nothing to watch yet.
    if (!eLb_)
        return QWidget::eventFilter(watched, event);
    // The canvas and its slots take no wheel of their own: it scrolls the bracket.
    if (event->type() == QEvent::Wheel && watched != eLb_->viewport() &&
        scrollByWheel(static_cast<QWheelEvent *>(event)))
        return true;
    if (event->type() == QEvent::FocusIn && (watched == efName_ || watched == efEmail_))
        fieldGotFocus(static_cast<QWidget *>(watched));
    if (watched == eLb_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->modifiers().testFlags(Qt::ShiftModifier | Qt::ControlModifier))
            eLb_->setColumnHidden(EntryListModel::IndexColumn,
                                  !eLb_->isColumnHidden(EntryListModel::IndexColumn));
    }
    return QWidget::eventFilter(watched, event);
}

void ccBracketControl::fieldGotFocus(QWidget *field) {
    // The field's place in the panel, as laid out.
    const QRect at = field->geometry().translated(cBackground_->pos());
    if (cBackground_->height() < at.y() + at.height())
        yScroller_->setValue(yScroller_->pageStep());
    else if (at.y() < cBackground_->y())
        yScroller_->setValue(-yScroller_->pageStep());
    if (cBackground_->width() < at.x() + at.width())
        xScroller_->setValue(xScroller_->pageStep());
    else if (at.x() < cBackground_->x())
        xScroller_->setValue(-xScroller_->pageStep());
}

void ccBracketControl::bbMoreInfo_Action() {
    const bool show = bbMoreInfo_->text().compare(QStringLiteral("More Info..."), Qt::CaseInsensitive) == 0;
    ccInfo_->setVisible(show);
    bbMoreInfo_->setText(show ? QStringLiteral("Hide Fields") : QStringLiteral("More Info..."));
    for (int n = 1; n < slots_.size(); ++n) {
        if (IsControlWithinInfoArea(slots_.at(n)))
            slots_.at(n)->setVisible(!show && model_->slot(n).visible);
        BackgroundTask::yield();
    }
    for (QLabel *label : gameLabels_ + regionLabels_)
        if (!show || IsControlWithinInfoArea(label))
            label->setVisible(!show);
    cScoreboard_->setVisible(!show);
}

void ccBracketControl::bbUpdate_Action() {
    if (host_)
        host_->Download_Results_Action(true);
    else
        doc_->Download_Results_Action(true);
}

void ccBracketControl::bUploadResults_Action() {
    // The upload asks its own question and shows the server's reply.
    if (!upload_) {
        upload_ = new ResultsUploadCommand(*doc_, doc_->prompter(), Keyrings::applicationKeyring(), window());
        upload_->setParent(this);
    }
    upload_->bUploadResults_Action();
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
    efName_->setFocus();
    efName_->selectAll();
}

void ccBracketControl::Delete_Entry_Action() {
    GoToPanel(0);
    const int answer = TallyhouseGlobals::MsgBoxTh(
        doc_->prompter(), QStringLiteral("Are you sure you want to delete the selected entries?"), 52,
        QStringLiteral("This action can not be undone."));
    if (answer == 1) {
        QList<int> indexes = selectedEntries();
        indexes.removeAll(0);
        // No entry is shown from here on: nothing typed or clicked reaches one.
        doc_->setShowsKey(false);
        ResetEntry();
        bDeleteEntry_->setEnabled(false);
        bbUpdate_->hide();
        clearSelectionQuietly();
        EntryCommands::DeleteEntries(*doc_, indexes);
        PopulateListbox();
    } else {
        // As ever, the command counts as a change of the pool even when declined.
        doc_->markModified();
    }
}

void ccBracketControl::Duplicate_Entry() {
    GoToPanel(0);
    const int index = EntryCommands::DuplicateEntry(*doc_, model_->currentIndex(), efName_->text());
    if (index < 0)
        return;
    showNewEntry(index);
    efName_->setFocus();
    efName_->deselect();
}

void ccBracketControl::ClearPicks() {
    if (firstSelectedRow() < 0)
        return;
    {
        const QSignalBlocker block(efTiebreaker_);
        efTiebreaker_->clear();
    }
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
    bind("BracketsGenerateZiviRazs", [this] {
        GoToPanel(0);
        const std::unique_ptr<Progress> progress = hooks().progressFor(this->window());
        const QuickPicks::Outcome made = BracketToolCommands::GenerateZiviRazs(
            this->window(), *doc_, doc_->prompter(), entryRows(), progress.get());
        if (made.made > 0) {
            // The new brackets are quick picks: the list shows them whatever the filter said.
            if (!cbShowQPs_->isChecked())
                cbShowQPs_->setChecked(true);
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
        if (const std::optional<QList<int>> rows =
                BracketToolCommands::FindBracket(this->window(), *doc_, entryRows()))
            setSelectedRows(*rows);
        return true;
    });
    bind("FileExportSelectedBrackets", [this] {
        QtProgress progress(this->window());
        BracketToolCommands::ExportBrackets(this->window(), *doc_, doc_->prompter(), entryRows(), &progress);
        return true;
    });
    MenuCommands::addEnabler(window, this, [this] { Event_EnableMenuItems(); });
}

void ccBracketControl::Event_EnableMenuItems() {
    for (QAction *item :
         {BracketsNewEntry(), BracketsEnterResults(), BracketsLockBrackets(), BracketsShowIncorrects()})
        item->setEnabled(true);
    const int row = firstSelectedRow();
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
        const EntryClass *shown = doc_->entry(entryList_->entryAt(row));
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
    if (efName_->text().isEmpty()) {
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
    PromptRequest request;
    request.message = QStringLiteral("Are you sure you want to clear ALL the picks?");
    request.icon = PromptRequest::Icon::Caution;
    request.sheet = true;
    request.actionCaption = QStringLiteral("Yes");
    request.cancelCaption = QStringLiteral("No");
    if (doc_->prompter().ask(request) == Prompter::kAction)
        ClearPicks();
    return true;
}

bool ccBracketControl::BracketsEnterResults_Action() {
    GoToPanel(0);
    setSelectedRows({0});
    return true;
}

bool ccBracketControl::BracketsMarkAsPaid_Action() {
    GoToPanel(0);
    QList<int> indexes = selectedEntries();
    indexes.removeAll(0);
    EntryCommands::MarkPaid(*doc_, indexes);
    return true;
}

bool ccBracketControl::BracketsMarkasBogus_Action() {
    GoToPanel(0);
    QList<int> indexes = selectedEntries();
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
    BracketToolCommands::EntryRows rows;
    rows.rowEntries.reserve(entryList_->rowCount());
    for (int row = 0; row < entryList_->rowCount(); ++row)
        rows.rowEntries.append(entryList_->entryAt(row));
    rows.selectedRows = selectedRows();
    return rows;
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
    bbSortBrackets_->setText(entryList_->caption());
    cBackground_->setEnabled(true);
    setSelectedRows({entryList_->rowOf(index)});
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
        clearSelectionQuietly();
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
