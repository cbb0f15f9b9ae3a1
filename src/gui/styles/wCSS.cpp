/*
 * Builds the "Modify Web Styles" dialog around a StyleSheetEditorModel and keeps its two lists in
 * step with the model's engine. Control handlers call model_ to change the shown sheet, then
 * refill the lists from model_->engine(); row numbers in both lists are the engine's style and
 * property indexes. Apply and Save hand the model the document's setTemplateText to store the
 * sheets. The splitter's asked-for place is kept in splitterPos_, in lists-area coordinates, and
 * is turned into window coordinates through kAreaLeft when stored with the pool. filling_ mutes
 * the style list's selection handler while the list is rebuilt.
 */
#include "gui/styles/wCSS.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/model/PoolSettings.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/reports/ReportGlobals.h"
#include "core/resources/ResourceText.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/styles/CSSengine.h"
#include "core/styles/StyleSheetEditorModel.h"
#include "gui/controls/SmartSplitter.h"
#include "gui/controls/cButton.h"
#include "gui/dialogs/wViewer.h"
#include "gui/resources/ResourcePictures.h"
#include "gui/store/StoreWidgets.h"

namespace {

// The comment line's first text; showSelectedStyle replaces it only when a valid style is shown.
const QString kHint =
    QStringLiteral("To modify a property value, first select a style and then double-click on a Property's "
                   "Value cell.");
// The lists area's left edge in the window: the splitter's stored place is in
// window coordinates.
constexpr int kAreaLeft = 20;
// A window x used when the pool has no stored place: 195 - kAreaLeft 20 = 175 in the lists area,
// the same as splitterPos_'s initial value.
constexpr int kDefaultSplitter = 195;
// Fixed width of the bar; layoutLists also counts it in the room needed right of the style list.
constexpr int kSplitterWidth = 13;
// The lists' top in their area, under their buttons.
constexpr int kListsTop = 32;
constexpr int kListButtonWidth = 23;
// kListsTop - kListButtonHeight = 32 - 20 = 12 becomes the grid's row spacing, so the lists start
// 32 pixels below the top of the buttons.
constexpr int kListButtonHeight = 20;
// Between the property buttons and the colour picker's box.
constexpr int kColorBoxGap = 13;

// The default colour hook: QColorDialog returns an invalid colour when cancelled, which becomes
// nullopt.
std::optional<RgbColor> defaultChooseColor(QWidget *parent, RgbColor initial) {
    const QColor chosen = QColorDialog::getColor(QColor(initial.red, initial.green, initial.blue), parent,
                                                 QStringLiteral("Select a Color"));
    if (!chosen.isValid())
        return std::nullopt;
    return RgbColor{chosen.red(), chosen.green(), chosen.blue()};
}

// A null pixmap pointer skips that state's setter.
void setPictures(cButton *button, QPixmap *up, QPixmap *down, QPixmap *disabled) {
    if (up)
        button->setPicUp(*up);
    if (down)
        button->setPicDown(*down);
    if (disabled)
        button->setPicDisabled(*disabled);
}

} // namespace

// The middle of the window: the two lists under their buttons and the
// splitter between them, laid out in a grid whose first column is as wide as
// the splitter's place.
class wCSS::ListsArea : public QWidget {
public:
    // The owner is also the Qt parent, so the area is deleted with the dialog.
    explicit ListsArea(wCSS *owner) : QWidget(owner), owner_(owner) {}

protected:
    // Every resize of the area reruns layoutLists, so the clamp on the style list's width follows
    // the new width.
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        owner_->layoutLists();
    }

private:
    wCSS *owner_;
};

// Value cells edited in place (each keystroke reaches the sheet at once) and
// the colour swatch behind every colour value.
class wCSS::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(wCSS *owner) : QStyledItemDelegate(owner), owner_(owner) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        // Only the Value column gets an editor; for the Property column nullptr means nothing
        // opens, although LayOutLists' rows are all flagged editable.
        if (index.column() != 1)
            return nullptr;
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            const int row = index.row();
            // textEdited fires for typing only, not for setText, so each keystroke sends the row
            // fixed when the editor opened and the whole text to valueEdited.
            connect(line, &QLineEdit::textEdited, owner_,
                    [owner = owner_, row](const QString &text) { owner->valueEdited(row, text); });
        }
        return editor;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        const QString text = index.data().toString();
        // Only values for which ValueType returns 1 are converted with HtmlHexToColor and painted
        // over their own colour; the rest are drawn normally.
        if (CSSengine::ValueType(text) != 1) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const RgbColor c = CSSengine::HtmlHexToColor(text);
        const QColor swatch(c.red, c.green, c.blue);
        painter->fillRect(option.rect, swatch);
        // The text stays readable on a dark swatch.
        QStyleOptionViewItem shown = option;
        // qGray weighs red, green and blue as 11, 16 and 5 over 32: blue (0,0,255) gives 39, so
        // white text; yellow (255,255,0) gives 215, so black text.
        shown.palette.setColor(QPalette::Text, qGray(swatch.rgb()) < 128 ? Qt::white : Qt::black);
        QStyledItemDelegate::paint(painter, shown, index);
    }

private:
    wCSS *owner_;
};

// One shared instance for all wCSS windows, created on first call; replacing chooseColor changes
// the picker every later click uses.
wCSS::Hooks &wCSS::hooks() {
    static Hooks h{&defaultChooseColor};
    return h;
}

wCSS::wCSS(PoolDocument &doc, QWidget *parent) : QDialog(parent), doc_(doc) {
    setObjectName(QStringLiteral("wCSS"));
    setWindowTitle(QStringLiteral("Modify Web Styles"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(500, 200);
    setMaximumSize(32000, 32000);
    resize(505, 480);
    setModal(true);
    // The controls come first: cbColor_ and the popups must exist before the settings and the
    // model fill them.
    CreateControls();

    cbColor_->setChecked(PoolSettings::cssUseColorPicker.get(doc_.store()));
    model_ = std::make_unique<StyleSheetEditorModel>(
        doc_.store(), Resources::_x_cssthemes::cssthemes(),
        StyleSheetEditorModel::Sources{
            [this](const QString &name) { return ReportGlobals::GetTemplate(name, doc_.store()); },
            &ReportGlobals::ConvertTemplate});
    puThemes_->addItem(QStringLiteral("Select ..."));
    for (const cssTheme &theme : model_->themes())
        puThemes_->addItem(theme.displayName());
    // The separator is itself a combo item: with 3 themes, 0 is "Select ...", 1 to 3 the themes, 4
    // the separator and 5 the convert entry, which puThemes_Change reaches as themes + 2.
    puThemes_->insertSeparator(puThemes_->count());
    puThemes_->addItem(QStringLiteral("Convert From 2013 Files"));
    puThemes_->setCurrentIndex(0);

    // The stored place is in window coordinates; setSplitterPosition subtracts kAreaLeft.
    setSplitterPosition(PoolSettings::splitterCssPosition.get(doc_.store(), kDefaultSplitter));
    puStyles_->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the first sheet is loaded by calling the handler
    // directly.
    puStyles_Change(0);

    // activated fires only on user choice, so the handlers' own setCurrentIndex(0) calls do not
    // re-enter them.
    connect(puThemes_, &QComboBox::activated, this, &wCSS::puThemes_Change);
    connect(puStyles_, &QComboBox::activated, this, &wCSS::puStyles_Change);
}

wCSS::~wCSS() = default;

void wCSS::CreateControls() {
    auto *layout = new QVBoxLayout(this);
    // The left margin is kAreaLeft so the lists area starts at window x 20, the offset between
    // splitterPos_ and splitterPosition.
    layout->setContentsMargins(kAreaLeft, 14, 20, 14);
    layout->addLayout(CreateTopRow());
    lists_ = new ListsArea(this);
    lists_->setObjectName(QStringLiteral("listsArea"));
    lists_->setMinimumSize(300, 120);
    // lists_ must exist first: the buttons, lists and splitter are its children, and LayOutLists
    // then places all of them in its grid.
    CreateListButtons();
    CreateLists();
    CreateSplitter();
    LayOutLists();
    layout->addWidget(lists_, 1);
    CreateComment();
    layout->addWidget(stComment_);
    layout->addLayout(CreateButtonRow());
    ConnectHandlers();
}

// "Styles for:" and "Quick Themes:", above the lists.
QHBoxLayout *wCSS::CreateTopRow() {
    auto *top = new QHBoxLayout;
    auto *stylesFor = new QLabel(QStringLiteral("Styles for:"), this);
    stylesFor->setObjectName(QStringLiteral("StaticText1"));
    stylesFor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    puStyles_ = new QComboBox(this);
    puStyles_->setObjectName(QStringLiteral("puStyles"));
    // Index 0 and 1 are the sheet numbers passed to model_->showSheet.
    puStyles_->addItems({QStringLiteral("Main Report"), QStringLiteral("Bracket")});
    puStyles_->setMinimumWidth(114);
    auto *quickThemes = new QLabel(QStringLiteral("Quick Themes:"), this);
    quickThemes->setObjectName(QStringLiteral("StaticText2"));
    quickThemes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    puThemes_ = new QComboBox(this);
    puThemes_->setObjectName(QStringLiteral("puThemes"));
    puThemes_->setMinimumWidth(160);
    top->addWidget(stylesFor);
    top->addWidget(puStyles_);
    top->addStretch(1);
    top->addWidget(quickThemes);
    top->addWidget(puThemes_);
    return top;
}

// The add and remove buttons over each list, and the colour picker's box.
void wCSS::CreateListButtons() {
    const auto pictureButton = [this](const char *name, const char *helpTag) {
        auto *b = new cButton(lists_);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(QLatin1String(helpTag));
        b->setFixedSize(kListButtonWidth, kListButtonHeight);
        return b;
    };
    bAddStyle_ = pictureButton("bAddStyle", "Add Style");
    bDeleteStyle_ = pictureButton("bDeleteStyle", "Remove Style");
    bAddProp_ = pictureButton("bAddProp", "Add Property");
    bDeleteProp_ = pictureButton("bDeleteProp", "Remove Property");
    // Both add buttons share one picture set and both remove buttons another.
    for (cButton *add : {bAddStyle_, bAddProp_})
        setPictures(add, Pictures::_x_PicAdd::PicAdd(), Pictures::_x_PicAddPressed::PicAddPressed(),
                    Pictures::_x_PicAddDisabled::PicAddDisabled());
    for (cButton *remove : {bDeleteStyle_, bDeleteProp_})
        setPictures(remove, Pictures::_x_PicRemove::PicRemove(),
                    Pictures::_x_PicRemovePressed::PicRemovePressed(),
                    Pictures::_x_PicRemoveDisabled::PicRemoveDisabled());
    cbColor_ = new QCheckBox(QStringLiteral("Use Color Picker"), lists_);
    cbColor_->setObjectName(QStringLiteral("cbColor"));
    cbColor_->setMinimumWidth(123);
}

// The style names and the selected style's declarations.
void wCSS::CreateLists() {
    const QFont listFont(QStringLiteral("Arial"), 12);
    lbStyleNames_ = new QTreeWidget(lists_);
    lbStyleNames_->setObjectName(QStringLiteral("lbStyleNames"));
    lbStyleNames_->setColumnCount(1);
    lbStyleNames_->setHeaderLabels({QStringLiteral("Styles")});
    lbProperties_ = new QTreeWidget(lists_);
    lbProperties_->setObjectName(QStringLiteral("lbProperties"));
    lbProperties_->setColumnCount(2);
    lbProperties_->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    // The delegate's parent is the dialog, not the view.
    lbProperties_->setItemDelegate(new CellDelegate(this));
    // Editing opens on double-click or the edit key, leaving a single click to
    // lbProperties_CellClick for the colour picker.
    lbProperties_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    for (QTreeWidget *list : {lbStyleNames_, lbProperties_}) {
        list->setFont(listFont);
        list->setRootIsDecorated(false);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Sorting stays off so a row's index keeps matching the engine's style or property index
        // that selectedStyle and selectedProperty return.
        list->setSortingEnabled(false);
        list->header()->setSectionsClickable(false);
        list->header()->setSortIndicatorShown(false);
    }
}

// The bar between the lists. It moves alone; the lists' layout follows it.
void wCSS::CreateSplitter() {
    splitterCSS_ = new SmartSplitter(lists_);
    splitterCSS_->setObjectName(QStringLiteral("splitterCSS"));
    // Taller than wide from the start: the bar takes its direction from its first shape.
    splitterCSS_->setFixedWidth(kSplitterWidth);
    splitterCSS_->resize(kSplitterWidth, 350);
    // The same 60 as the lower bound layoutLists clamps the style list's width to.
    splitterCSS_->model().MinLimit = 60;
    // Each Open drops embedded controls and zeroes both limit offsets again, as the set-up below
    // does.
    connect(splitterCSS_, &SmartSplitter::Open, this, [this] {
        splitterCSS_->model().doNotAttachEmbeddedControls = true;
        splitterCSS_->setHandleType(1);
        splitterCSS_->setMinLimitOffset(0);
        splitterCSS_->setMaxLimitOffset(0);
    });
    // A drag moves the place asked for; the bar's own moves within its limits do not.
    connect(splitterCSS_, &SmartSplitter::Moved, this, [this] {
        if (splitterCSS_->model().pressed())
            splitterPos_ = splitterCSS_->position();
        layoutLists();
    });
    // Set up at once: whatever lies beside the bar when it is set up is
    // attached to it, but it moves alone, and the lists' layout follows it.
    splitterCSS_->model().initializeSmartSplitter();
    splitterCSS_->unAttachAllControls();
    splitterCSS_->setMinLimitOffset(0);
    splitterCSS_->setMaxLimitOffset(0);
}

// Each list under its buttons, the bar between them: the style list is as
// wide as the bar's place, the property list takes the rest.
void wCSS::LayOutLists() {
    // Column 0 holds the style buttons and list, column 1 the bar across both rows, column 2 the
    // property buttons and list. Column 2 takes all spare width, since layoutLists fixes column
    // 0's list width.
    auto *grid = new QGridLayout(lists_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(kListsTop - kListButtonHeight);
    auto *styleButtons = new QHBoxLayout;
    styleButtons->setSpacing(0);
    styleButtons->addWidget(bAddStyle_);
    styleButtons->addWidget(bDeleteStyle_);
    styleButtons->addStretch(1);
    propertyButtons_ = new QHBoxLayout;
    propertyButtons_->setSpacing(0);
    propertyButtons_->addWidget(bAddProp_);
    propertyButtons_->addWidget(bDeleteProp_);
    // Fixed kColorBoxGap pixels between the remove button and the colour picker's box.
    propertyButtons_->addSpacing(kColorBoxGap);
    propertyButtons_->addWidget(cbColor_);
    propertyButtons_->addStretch(1);
    grid->addLayout(styleButtons, 0, 0);
    grid->addWidget(splitterCSS_, 0, 1, 2, 1);
    grid->addLayout(propertyButtons_, 0, 2);
    grid->addWidget(lbStyleNames_, 1, 0);
    grid->addWidget(lbProperties_, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
}

// The hint line under the lists: the selected style's comment, or what a command said.
void wCSS::CreateComment() {
    stComment_ = new QLabel(kHint, this);
    stComment_->setObjectName(QStringLiteral("stComment"));
    stComment_->setWordWrap(true);
    stComment_->setMinimumHeight(31);
    stComment_->setAutoFillBackground(true);
    // The label only shows text; it takes no selection or clicks.
    stComment_->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette commentColors = stComment_->palette();
    commentColors.setColor(QPalette::WindowText, QColor(76, 76, 76));
    stComment_->setPalette(commentColors);
}

// Preview and Reset on the left, Apply, Cancel and Save on the right.
QHBoxLayout *wCSS::CreateButtonRow() {
    auto *bottom = new QHBoxLayout;
    const auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(70, 18);
        // With auto-default off on every button here, Enter triggers only bSave_, the default,
        // whatever has focus.
        b->setAutoDefault(false);
        return b;
    };
    bPreview_ = button("bPreview", "Preview...");
    bReset_ = button("bReset", "Reset...");
    bApply_ = button("bApply", "Apply");
    bCancel_ = button("bCancel", "Cancel");
    bSave_ = button("bSave", "Save");
    bSave_->setDefault(true);
    bottom->addWidget(bPreview_);
    bottom->addWidget(bReset_);
    bottom->addStretch(1);
    bottom->addWidget(bApply_);
    bottom->addWidget(bCancel_);
    bottom->addWidget(bSave_);
    return bottom;
}

void wCSS::ConnectHandlers() {
    connect(lbStyleNames_, &QTreeWidget::itemSelectionChanged, this, &wCSS::lbStyleNames_Change);
    // A property selection change only re-enables the buttons; the cell click opens the colour
    // picker.
    connect(lbProperties_, &QTreeWidget::itemSelectionChanged, this, &wCSS::updateButtons);
    connect(lbProperties_, &QTreeWidget::itemClicked, this, &wCSS::lbProperties_CellClick);
    connect(bAddStyle_, &cButton::Action, this, &wCSS::bAddStyle_Action);
    connect(bDeleteStyle_, &cButton::Action, this, &wCSS::bDeleteStyle_Action);
    connect(bAddProp_, &cButton::Action, this, &wCSS::bAddProp_Action);
    connect(bDeleteProp_, &cButton::Action, this, &wCSS::bDeleteProp_Action);
    connect(bApply_, &QPushButton::clicked, this, &wCSS::bApply_Action);
    connect(bSave_, &QPushButton::clicked, this, &wCSS::bSave_Action);
    connect(bCancel_, &QPushButton::clicked, this, &wCSS::bCancel_Action);
    connect(bReset_, &QPushButton::clicked, this, &wCSS::bReset_Action);
    connect(bPreview_, &QPushButton::clicked, this, &wCSS::bPreview_Action);
}

// ---------------------------------------------------------------- layout

// The bar's place, kept within the area while the window is too narrow for
// it, decides the style list's width; the layout places the rest at once. A
// place that leaves too little room for the property buttons and the colour
// picker's box beside the bar is shown as far right as they allow.
void wCSS::layoutLists() {
    const int w = lists_->width();
    // Room needed right of the style list: at least 150, or the bar plus the property button row's
    // minimum. If that row needs 182 (two 23-pixel buttons, the 13 gap, the box's 123), the bound
    // is 195.
    const int rightMinimum = qMax(150, kSplitterWidth + propertyButtons_->minimumSize().width());
    // With rightMinimum 195: w = 400 keeps splitterPos_ 175; w = 300 caps it at 105; w = 200 gives
    // the floor 60. splitterPos_ itself is unchanged, so widening again brings back 175.
    const int p = qBound(60, splitterPos_, qMax(60, w - rightMinimum));
    // The bar's own drag limit uses only the fixed 150, apart from the rightMinimum clamp above.
    splitterCSS_->model().MaxLimit = qMax(60, w - 150);
    // A fixed width makes grid column 0 exactly p wide, so the bar sits at p.
    lbStyleNames_->setFixedWidth(p);
    // The bar may have moved itself (a drag, a resize): the layout puts it
    // back beside the style list even when the list's width is unchanged.
    lists_->layout()->invalidate();
    lists_->layout()->activate();
}

void wCSS::setSplitterPosition(int windowX) {
    // Not clamped: the asked-for place is kept even when the area is too narrow to show it, e.g.
    // window x 195 becomes 175.
    splitterPos_ = windowX - kAreaLeft;
    layoutLists();
}

int wCSS::splitterPosition() const {
    // Returns the asked-for place, not the clamped width, so closing a narrow window still stores
    // the place the user chose.
    return splitterPos_ + kAreaLeft;
}

void wCSS::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // After the base handling, the bar is told to behave for the new size.
    splitterCSS_->behave();
}

// ---------------------------------------------------------------- lists

int wCSS::selectedStyle() const {
    const QList<QTreeWidgetItem *> items = lbStyleNames_->selectedItems();
    // -1 when nothing is selected; otherwise the row, which equals the engine's style index
    // because the list is filled in styleNames order.
    return items.isEmpty() ? -1 : lbStyleNames_->indexOfTopLevelItem(items.first());
}

int wCSS::selectedProperty() const {
    const QList<QTreeWidgetItem *> items = lbProperties_->selectedItems();
    return items.isEmpty() ? -1 : lbProperties_->indexOfTopLevelItem(items.first());
}

void wCSS::updateButtons() {
    const int style = selectedStyle();
    // A block style takes no new properties, so Add Property stays off for it.
    const bool isBlock = style >= 0 && model_->engine().styles.at(style).isBlock;
    bDeleteStyle_->setEnabled(style >= 0);
    bAddProp_->setEnabled(style >= 0 && !isBlock);
    bDeleteProp_->setEnabled(style >= 0 && selectedProperty() >= 0);
    // Apply is on only while the model reports edits not yet applied.
    bApply_->setEnabled(model_->hasUnappliedEdits());
    // Each picture button is asked to repaint with its new enabled state.
    for (cButton *b : {bAddStyle_, bDeleteStyle_, bAddProp_, bDeleteProp_})
        b->update();
}

void wCSS::reloadStyleList() {
    // filling_ keeps clear and addTopLevelItem's selection signals from rebuilding the property
    // list at each step; showSelectedStyle runs once at the end.
    filling_ = true;
    lbStyleNames_->clear();
    for (const QString &name : model_->engine().styleNames())
        lbStyleNames_->addTopLevelItem(new QTreeWidgetItem(QStringList{name}));
    // After a reload no style is selected, so the property list ends empty and the comment keeps
    // its text.
    lbStyleNames_->clearSelection();
    filling_ = false;
    showSelectedStyle();
}

void wCSS::showSelectedStyle() {
    const int style = selectedStyle();
    lbProperties_->clear();
    // With no valid style the list stays empty and stComment_ keeps whatever it showed, such as a
    // command's message.
    if (model_->engine().validStyle(style)) {
        for (const auto &row : model_->engine().styleProperties(style)) {
            auto *item = new QTreeWidgetItem(QStringList{row.first, row.second});
            // Both columns are flagged editable; the delegate limits editing to the value column.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            lbProperties_->addTopLevelItem(item);
        }
        stComment_->setText(model_->engine().styleComment(style));
    }
    updateButtons();
}

void wCSS::selectStyleRow(int row) {
    QTreeWidgetItem *item = lbStyleNames_->topLevelItem(row);
    // topLevelItem returns nullptr for -1 or a row past the end, which clears the selection.
    if (!item) {
        lbStyleNames_->clearSelection();
        showSelectedStyle();
        return;
    }
    lbStyleNames_->setCurrentItem(item);
    item->setSelected(true);
    // Called even when the row was already selected: no selection change fires then, yet the
    // property rows must be rebuilt after an add or delete.
    showSelectedStyle();
}

void wCSS::lbStyleNames_Change() {
    if (!filling_)
        showSelectedStyle();
}

void wCSS::valueEdited(int row, const QString &text) {
    // The model gets the text on every keystroke; the cell itself takes it when the editor
    // commits.
    model_->changeValue(selectedStyle(), row, text);
    updateButtons();
}

void wCSS::lbProperties_CellClick(QTreeWidgetItem *item, int column) {
    // The picker opens only for a click on a value cell with "Use Color Picker" checked, and only
    // for colour-typed values.
    if (!item || column != 1 || !cbColor_->isChecked())
        return;
    const QString text = item->text(1);
    if (CSSengine::ValueType(text) != 1)
        return;
    // Through hooks(), so a replaced chooseColor gets the cell's current colour as its preset.
    const std::optional<RgbColor> chosen = hooks().chooseColor(this, CSSengine::HtmlHexToColor(text));
    if (!chosen)
        return;
    const QString value =
        model_->pickColor(selectedStyle(), lbProperties_->indexOfTopLevelItem(item), *chosen);
    // An empty result from pickColor leaves the cell as it was.
    if (!value.isEmpty())
        item->setText(1, value);
    updateButtons();
}

// ---------------------------------------------------------------- popups

void wCSS::puStyles_Change(int row) {
    // activated gives a valid row; -1 is ignored.
    if (row < 0)
        return;
    LoadStylesForPopup(row);
    // A new sheet resets the theme popup to "Select ...".
    puThemes_->setCurrentIndex(0);
}

void wCSS::LoadStylesForPopup(int row) {
    // Switches the model's shown sheet before the style list is refilled from its engine.
    model_->showSheet(row);
    reloadStyleList();
}

void wCSS::puThemes_Change(int row) {
    const int themes = int(model_->themes().size());
    // Row 0, "Select ...", does nothing; the separator row, themes + 1, matches neither branch
    // below and only updates the buttons.
    if (row <= 0)
        return;
    if (row == themes + 2) {
        // Set before the reload, which keeps the comment because no style is selected afterwards.
        stComment_->setText(model_->convertFrom2013());
        reloadStyleList();
        puThemes_->setCurrentIndex(0);
    } else if (row >= 1 && row <= themes) {
        // Taken before the reload, which clears the selection, so the same row can be selected
        // again.
        const int style = selectedStyle();
        const QString message = model_->applyTheme(row - 1);
        // Only the exact applied message counts as success; otherwise the list and popup are left
        // as they were and only the message is shown.
        if (message == StyleSheetEditorModel::kThemeAppliedMessage) {
            reloadStyleList();
            puThemes_->setCurrentIndex(0);
            selectStyleRow(style);
        }
        // Set last: selectStyleRow has just put the style's comment there, and the theme's message
        // replaces it.
        stComment_->setText(message);
    }
    updateButtons();
}

// ---------------------------------------------------------------- commands

bool wCSS::askName(const QString &title, const QString &namePlaceholder, QString &name,
                   const QString *valuePlaceholder, QString *value) {
    // A stack dialog run with exec, window-modal to this one.
    QDialog prompt(this);
    prompt.setObjectName(QStringLiteral("wEditReport"));
    prompt.setWindowTitle(title);
    prompt.setMinimumSize(300, valuePlaceholder ? 189 : 125);
    prompt.setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(&prompt);
    auto *form = new QFormLayout;
    auto *efName = new QLineEdit(namePlaceholder, &prompt);
    efName->setObjectName(QStringLiteral("efName"));
    // The placeholder comes preselected so typing replaces it; accepting untouched fields returns
    // the placeholder text itself.
    efName->selectAll();
    form->addRow(QStringLiteral("Property Name:"), efName);
    QLineEdit *efWebName = nullptr;
    if (valuePlaceholder) {
        efWebName = new QLineEdit(*valuePlaceholder, &prompt);
        efWebName->setObjectName(QStringLiteral("efWebName"));
        form->addRow(QStringLiteral("Property Value:"), efWebName);
    }
    layout->addLayout(form);
    layout->addStretch(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &prompt);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bCancel"));
    connect(buttons, &QDialogButtonBox::accepted, &prompt, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &prompt, &QDialog::reject);
    layout->addWidget(buttons);
    efName->setFocus();
    if (prompt.exec() != QDialog::Accepted)
        return false;
    name = efName->text();
    // The value is written only when both a value field was built and an out pointer given.
    if (value && efWebName)
        *value = efWebName->text();
    return true;
}

void wCSS::bAddStyle_Action() {
    QString name;
    if (!askName(QStringLiteral("Add Style"), QStringLiteral("[Style Name]"), name, nullptr, nullptr))
        return;
    model_->addStyle(name);
    // The reload leaves no style selected.
    reloadStyleList();
}

void wCSS::bDeleteStyle_Action() {
    const int style = selectedStyle();
    if (style < 0)
        return;
    model_->deleteStyle(style);
    reloadStyleList();
}

void wCSS::bAddProp_Action() {
    const int style = selectedStyle();
    if (style < 0)
        return;
    QString name;
    QString value;
    const QString valuePlaceholder = QStringLiteral("[Prop Value]");
    if (!askName(QStringLiteral("Add Property"), QStringLiteral("[Prop Name]"), name, &valuePlaceholder,
                 &value))
        return;
    model_->addProperty(style, name, value);
    // Reselects the same row so its property list shows the new property.
    selectStyleRow(style);
}

void wCSS::bDeleteProp_Action() {
    const int style = selectedStyle();
    const int property = selectedProperty();
    if (style < 0 || property < 0)
        return;
    model_->deleteProperty(style, property);
    selectStyleRow(style);
}

void wCSS::bApply_Action() {
    // The model calls the document's setTemplateText through this bound setter; Apply stays
    // enabled only if edits remain unapplied.
    model_->apply(std::bind_front(&PoolDocument::setTemplateText, &doc_));
    updateButtons();
}

void wCSS::bSave_Action() {
    model_->apply(std::bind_front(&PoolDocument::setTemplateText, &doc_));
    // accept runs done, which stores the window settings.
    accept();
}

void wCSS::bCancel_Action() {
    // reject also runs done, so settings are stored although the sheets are not.
    reject();
}

void wCSS::bReset_Action() {
    PromptRequest request;
    request.message =
        QStringLiteral("Are you sure you want to reset all the styles to their default values?");
    request.icon = PromptRequest::Icon::Caution;
    request.actionCaption = QStringLiteral("Yes");
    request.cancelCaption = QStringLiteral("Cancel");
    // Anything but the action answer leaves the sheet untouched.
    if (doc_.prompter().ask(request) != Prompter::kAction)
        return;
    // Only the sheet shown in "Styles for:" is reset.
    model_->resetShownSheet();
    reloadStyleList();
}

void wCSS::bPreview_Action() {
    // The sample page in the preview window, from a private temporary folder;
    // the window's bounds are kept with the pool.
    wViewer::Open(this, doc_, model_->previewPage());
}

// ---------------------------------------------------------------- opening and closing

void wCSS::done(int result) {
    // closed_ makes the settings stored once even if done runs more than once; QDialog::done runs
    // each time.
    if (!closed_) {
        closed_ = true;
        doc_.rememberSettings([this](FileClass &store) {
            PoolSettings::splitterCssPosition.set(store, splitterPosition());
            PoolSettings::cssUseColorPicker.set(store, cbColor_->isChecked());
        });
    }
    QDialog::done(result);
}

void wCSS::ModifyStylesAction(PoolDocument &doc, QWidget *parent) {
    // On the stack: exec blocks until the dialog closes, so its geometry is still readable
    // afterwards.
    wCSS window(doc, parent);
    StoreWidgets::GetWindow(doc.store(), PoolSettings::cssStylesWindow, &window);
    window.exec();
    // Stored after exec returns, whether the dialog was saved or cancelled.
    doc.rememberSettings(
        [&window](FileClass &store) { PoolSettings::cssStylesWindow.set(store, window.geometry()); });
}
