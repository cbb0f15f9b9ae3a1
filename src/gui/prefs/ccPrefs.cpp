/*
 * Builds and runs a nine-page preferences panel: a toolbar whose triggered actions pick one page
 * of a stacked widget. The teams, scoring, e-mail and internet pages come from their own classes,
 * and the other five pages are built here. Most check boxes and text fields are registered by
 * setting name in boxes_ and fields_, so loadPlainSettings fills them from the pool's store and
 * SavePreferences writes them back without per-control code. Initialize records the host and
 * window, picks the page and window height, and loads every page; until then most controls stay
 * empty. check runs the OK steps through PrefsOk::run, while SavePreferences stages all values in
 * a separate FileClass, writes them in one pool change and reports what changed to the host.
 * Colours, the two fees and default payout percentages are stored through pool_.rememberSettings
 * as soon as they are chosen or typed.
 */
#include "gui/prefs/ccPrefs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/controls/AKRect.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/prefs/PayoutListModel.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/styles/XMLStyledText.h"
#include "gui/app/PrefsToolbar.h"
#include "gui/controls/AKWidgetAnimation.h"
#include "gui/controls/FontEditField.h"
#include "gui/controls/numberTextField.h"
#include "gui/mail/ccEmailSettings.h"
#include "gui/platform/StyledTextQt.h"
#include "gui/prefs/AppearancePreview.h"
#include "gui/prefs/PayoutLB.h"
#include "gui/prefs/PrefsHost.h"
#include "gui/prefs/ccHTTPSettings.h"
#include "gui/prefs/ccScoring.h"
#include "gui/resources/ResourcePictures.h"
#include "gui/store/TallyhouseGlobalsGui.h"
#include "gui/teams/ccTeamsPage.h"

namespace {

using PoolSettings::Page;

// Names shown in both slot popups. A popup's index is also the index into
// TallyhouseGlobals::button_image() and the number kept in the application preferences, which is
// why loadPlainSettings accepts only 0 to 9, one per entry here.
const char *const kPictureNames[] = {"Ice Blue",       "Ice Dark Blue",  "Platinum",   "Platinum Dark",
                                     "Blue Lite (sq)", "Blue Dark (sq)", "Light Lime", "Dark Lime",
                                     "Silver Red",     "Silver Dark Red"};
// A preset for the themes popup: the indexes it gives the blank-slot popup, the team-slot popup
// and the background-kind popup.
struct Theme {
    const char *name;
    int empty, withTeam, background;
};
// Row 0 is the prompt entry; its -1 indexes are never applied because the activated handler
// returns for index 0. Example: choosing "Court" (index 3) sets the blank popup to 8, the team
// popup to 2 and the background popup to 0, the Picture kind.
const Theme kThemes[] = {{"Select ...", -1, -1, -1},
                         {"MacOS X", 0, 1, 2},
                         {"Classic MacOS", 2, 3, 1},
                         {"Court", 8, 2, 0},
                         {"Default", 8, 2, 2}};
// not a setting key: application preferences
const char *const kPictureKeys[] = {"Bracket Bkgd Empty", "Bracket Bkgd With Text"};
// Defaults for the two keys above, in the same order. They are also used when a stored index falls
// outside 0 to 9.
const int kPictureDefaults[] = {8, 2};

// Per-page heights in stack order, read only through pageHeight. The window is sized to one of
// these plus kButtonBand.
const int kPageHeights[] = {355, 368, 360, 297, 297, 430, 400, 290, 290};
// Added to a page height to get the window height, and taken off the window height in GoToPanel
// when no page matches.
constexpr int kButtonBand = 80;

// A field or popup with its label after it.
QHBoxLayout *labelledRow(QWidget *control, QLabel *label) {
    auto *row = new QHBoxLayout;
    row->addWidget(control);
    row->addWidget(label);
    // The trailing stretch keeps the control and its label at the left instead of spreading them
    // across the column.
    row->addStretch();
    return row;
}

} // namespace

// Toolbar action object names in stack order. GoToPanel compares a triggered action's objectName
// against these, ignoring case, so the order must match the order in which the constructor adds
// the pages.
const QStringList &ccPrefs::pageNames() {
    static const QStringList names{
        QStringLiteral("tbTeams"),      QStringLiteral("tbScoring"), QStringLiteral("tbAppearance"),
        QStringLiteral("tbFieldNames"), QStringLiteral("tbPayouts"), QStringLiteral("tbReports"),
        QStringLiteral("tbPrinting"),   QStringLiteral("tbEmail"),   QStringLiteral("tbInternet")};
    return names;
}

// Clamps the page into 0 to 8 before indexing, so a stray index never reads past the nine heights;
// for example pageHeight(12) returns the height of page 8.
int ccPrefs::pageHeight(int page) {
    return kPageHeights[qBound(0, page, 8)];
}

// Creates the toolbar and the stack, then adds the nine pages in the order that pageNames and
// kPageHeights assume. The builders register controls in boxes_ and fields_ and set the member
// pointers that Initialize and the load methods later use.
ccPrefs::ccPrefs(PoolDocument &pool, Prompter &prompter, Keyring &keyring, QWidget *parent)
    : QWidget(parent), pool_(pool), prompter_(prompter), keyring_(keyring) {
    setObjectName(QStringLiteral("cclPrefs"));
    toolbar_ = new PrefsToolbar(this);
    toolbar_->setObjectName(QStringLiteral("PrefsToolbar1"));
    ppPrefs_ = new QStackedWidget(this);
    ppPrefs_->setObjectName(QStringLiteral("ppPrefs"));
    // The buttons do not stay pressed: the toolbar does not mark the page shown.
    connect(toolbar_, &QToolBar::actionTriggered, this,
            [this](QAction *button) { GoToPanel(button->objectName()); });

    teams_ = new ccTeamsPage(pool_, prompter_, this);
    scoring_ = new ccScoring(this);
    scoring_->setObjectName(QStringLiteral("ccScorePrefs"));
    email_ = new ccEmailSettings(this);
    email_->setObjectName(QStringLiteral("ccSettings"));
    internet_ = new ccHTTPSettings(this);
    internet_->setObjectName(QStringLiteral("ccHTTPSettings1"));
    // The teams page's first-four toggles are forwarded directly to the scoring page, so the
    // scoring page can react without a save.
    connect(teams_, &ccTeamsPage::firstFourStateChanged, scoring_, &ccScoring::FirstFourStateChange);

    ppPrefs_->addWidget(teams_);
    ppPrefs_->addWidget(scoring_);
    ppPrefs_->addWidget(buildAppearancePage());
    // The field-names page must be built before the reports page, because addBracketInfoBoxes
    // indexes fldInfo_ to connect the info boxes.
    ppPrefs_->addWidget(buildFieldNamesPage());
    ppPrefs_->addWidget(buildPayoutsPage());
    ppPrefs_->addWidget(buildReportsPage());
    ppPrefs_->addWidget(buildPrintingPage());
    // The e-mail and internet settings widgets are wrapped with a stretch below them, so they stay
    // at the top of their pages.
    auto *emailPage = new QWidget(this);
    auto *emailLayout = new QVBoxLayout(emailPage);
    emailLayout->addWidget(email_);
    emailLayout->addStretch();
    ppPrefs_->addWidget(emailPage);
    auto *internetPage = new QWidget(this);
    auto *internetLayout = new QVBoxLayout(internetPage);
    internetLayout->addWidget(internet_);
    internetLayout->addStretch();
    ppPrefs_->addWidget(internetPage);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar_);
    // Stretch factor 1 gives all spare height to the stack, not to the toolbar.
    layout->addWidget(ppPrefs_, 1);
}

// ---------------------------------------------------------------- pages

QCheckBox *ccPrefs::addBox(QWidget *parent, const PoolSettings::Setting &setting) {
    // Registers the box under the setting's name, so loadPlainSettings and SavePreferences read
    // and write it as a boolean without code of its own. The caption and object name come from the
    // setting.
    auto *box = new QCheckBox(QString::fromUtf8(setting.caption), parent);
    box->setObjectName(QLatin1String(setting.control));
    boxes_.insert(setting.name(), box);
    return box;
}

QLineEdit *ccPrefs::addField(QWidget *page, const PoolSettings::Setting &setting, bool number) {
    // A number field is used for numeric settings. Either way the field is registered in fields_,
    // and it is the setting's type, not this flag, that decides how SavePreferences converts the
    // text.
    QLineEdit *field = number ? new numberTextField(page) : new QLineEdit(page);
    field->setObjectName(QLatin1String(setting.control));
    fields_.insert(setting.name(), field);
    return field;
}

QLabel *ccPrefs::addLabel(QWidget *parent, int index, const QString &text, Qt::Alignment align) {
    auto *label = new QLabel(text, parent);
    // Object names are numbered by the index the caller passes. buildPrintingPage later finds two
    // labels by these names, so those two indexes must not be reused on that page.
    label->setObjectName(QStringLiteral("StaticText1_%1").arg(index));
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// Lays out the button-graphics group, three boxes and the pick-colour rows. Of the three boxes,
// only the verify-brackets box also marks the appearance as changed.
QWidget *ccPrefs::buildAppearancePage() {
    auto *page = new QWidget(this);
    auto *group = buildButtonGraphicsGroup(page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(addBox(page, PoolSettings::displayHelpTags));
    layout->addWidget(addBox(page, PoolSettings::verifyBrackets));
    layout->addWidget(addBox(page, PoolSettings::guiBktCorrectAndIncorrect));
    // This lookup by name works only because addBox has already registered this setting just
    // above.
    connect(boxes_.value(PoolSettings::verifyBrackets.name()), &QCheckBox::toggled, this,
            [this] { AppearanceChanged = true; });
    addPickColourRows(page, layout);
    layout->addStretch();
    return page;
}

// "Custom Button Graphics": the slot pictures over their background, the
// themes and the background's kind and colour.
QGroupBox *ccPrefs::buildButtonGraphicsGroup(QWidget *page) {
    auto *group = new QGroupBox(QStringLiteral("Custom Button Graphics"), page);
    group->setObjectName(QStringLiteral("GroupBox3"));
    auto *groupGrid = new QGridLayout(group);
    addSlotPreviews(group, groupGrid);
    addThemesPopup(group, groupGrid);
    addBackgroundRow(group, groupGrid);
    // Column 4 is empty and takes the spare width, so columns 0 to 3 keep their natural sizes.
    groupGrid->setColumnStretch(4, 1);
    return group;
}

void ccPrefs::addSlotPreviews(QGroupBox *group, QGridLayout *groupGrid) {
    // The preview: the background chosen, with the two slot pictures on it,
    // each beside the popup that chooses it.
    cBack_ = new AppearancePreview(group);
    // The popups live inside the preview widget in its own grid, so each sits beside the slot
    // picture it chooses.
    auto *previewRows = new QGridLayout(cBack_);
    for (int i = 0; i < 2; ++i) {
        popup_[i] = new QComboBox(cBack_);
        popup_[i]->setObjectName(QStringLiteral("Popup%1").arg(i));
        for (const char *name : kPictureNames)
            popup_[i]->addItem(QLatin1String(name));
        // A popup change swaps the matching slot's picture only when the index lies within the
        // loaded button images. It marks the appearance as changed in every case, so
        // SavePreferences writes the choice.
        connect(popup_[i], &QComboBox::currentIndexChanged, this, [this, i](int n) {
            const QList<QImage> &pictures = TallyhouseGlobals::button_image();
            if (n >= 0 && n < pictures.size()) {
                SlotPreview *slot = i == 0 ? cBack_->emptySlot() : cBack_->teamSlot();
                slot->setPicture(pictures.at(n));
            }
            AppearanceChanged = true;
        });
        // The state labels go in column 0 of the group grid, rows 0 and 1, to the left of the
        // preview.
        groupGrid->addWidget(
            addLabel(group, 22 + i,
                     i == 0 ? QStringLiteral("Blank State") : QStringLiteral("With Team State"),
                     Qt::AlignRight),
            i, 0);
        previewRows->addWidget(i == 0 ? cBack_->emptySlot() : cBack_->teamSlot(), i, 0);
        previewRows->addWidget(popup_[i], i, 1);
    }
    // The preview spans rows 0 and 1 and columns 1 and 2, to the right of the two state labels.
    groupGrid->addWidget(cBack_, 0, 1, 2, 2);
}

void ccPrefs::addThemesPopup(QGroupBox *group, QGridLayout *groupGrid) {
    pmThemes_ = new QComboBox(group);
    pmThemes_->setObjectName(QStringLiteral("pmThemes"));
    for (const Theme &theme : kThemes)
        pmThemes_->addItem(QLatin1String(theme.name));
    // The themes popup uses a font one point smaller than its default. The guard keeps a size of 1
    // or less, or an unset size, from going to zero or below.
    QFont smaller = pmThemes_->font();
    if (smaller.pointSizeF() > 1)
        smaller.setPointSizeF(smaller.pointSizeF() - 1);
    pmThemes_->setFont(smaller);
    // A theme sets the two slot pictures and the kind of background at once;
    // it is not stored itself.
    connect(pmThemes_, &QComboBox::activated, this, [this](int index) {
        AppearanceChanged = true;
        // Index 0 is the prompt row: it still marks a change but applies nothing, which also keeps
        // the -1 indexes unused.
        if (index <= 0)
            return;
        const Theme &theme = kThemes[index];
        // Setting the three popups fires their own currentIndexChanged handlers whenever an index
        // differs, and those handlers update the preview and the colour button.
        popup_[0]->setCurrentIndex(theme.empty);
        popup_[1]->setCurrentIndex(theme.withTeam);
        puBackground_State_->setCurrentIndex(theme.background);
    });
    auto *themes = new QVBoxLayout;
    themes->addWidget(addLabel(group, 25, QStringLiteral("Themes"), Qt::AlignLeft));
    themes->addWidget(pmThemes_);
    themes->addStretch();
    // The themes column spans both slot rows in column 3.
    groupGrid->addLayout(themes, 0, 3, 2, 1);
}

void ccPrefs::addBackgroundRow(QGroupBox *group, QGridLayout *groupGrid) {
    auto *stBackColor = new QLabel(QStringLiteral("Background Color"), group);
    stBackColor->setObjectName(QStringLiteral("stBackColor"));
    stBackColor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The background colour is used with the "Color" background; each colour
    // is stored the moment it is chosen.
    bWin_back_color_ = addColorButton(group, "bWin_back_color", PoolSettings::backgroundAppearanceColor,
                                      nullptr, [this](const QColor &chosen) { cBack_->showColour(chosen); });
    // The text shows beside the swatch icon that addColorButton paints.
    bWin_back_color_->setText(QStringLiteral("Select ..."));
    puBackground_State_ = new QComboBox(group);
    puBackground_State_->setObjectName(QStringLiteral("puBackground_State"));
    puBackground_State_->addItems(
        {QStringLiteral("Picture"), QStringLiteral("Color"), QStringLiteral("Transparent")});
    // Changing the kind redraws the preview and enables the colour button only for index 1, Color.
    // It also marks the appearance as changed, so the kind is staged on save.
    connect(puBackground_State_, &QComboBox::currentIndexChanged, this, [this](int state) {
        showBackgroundPreview(state);
        bWin_back_color_->setEnabled(state == 1);
        AppearanceChanged = true;
    });
    groupGrid->addWidget(stBackColor, 2, 0);
    groupGrid->addWidget(bWin_back_color_, 2, 1);
    groupGrid->addWidget(puBackground_State_, 2, 2);
}

// The text colours of correct and of not counted picks.
void ccPrefs::addPickColourRows(QWidget *page, QVBoxLayout *layout) {
    // Each row ties a button to its setting and to a global copy. A chosen colour updates that
    // global at once and is also stored; label is the index used for the StaticText1_ name.
    const struct {
        const char *name;
        const PoolSettings::ColorKey &key;
        RgbColor *shared;
        int label;
        const char *text;
    } pickColours[] = {
        {"cCorPick", PoolSettings::correctPickColor, &TallyhouseGlobals::kCorrectPickColor, 1,
         "Text Color for \"Correct\" Pick"},
        {"cDontCntPick", PoolSettings::dontCountPickColor, &TallyhouseGlobals::kDontCountPickColor, 0,
         "Text Color for \"Don't Count Pick\""},
    };
    // Each row is a swatch button followed by its caption, pushed left by a stretch.
    for (const auto &c : pickColours) {
        auto *row = new QHBoxLayout;
        row->addWidget(addColorButton(page, c.name, c.key, c.shared));
        row->addWidget(addLabel(page, c.label, QString::fromUtf8(c.text), Qt::AlignLeft));
        row->addStretch();
        layout->addLayout(row);
    }
}

QWidget *ccPrefs::buildFieldNamesPage() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    // Paints a label's text pure red and, for a positive size, sets its point size; a size of 0
    // keeps the current font.
    const auto red = [](QLabel *label, qreal pointSize) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, QColor(0xFF, 0, 0));
        label->setPalette(colours);
        if (pointSize > 0) {
            QFont f = label->font();
            f.setPointSizeF(pointSize);
            label->setFont(f);
        }
        return label;
    };
    auto *heading = new QLabel(QStringLiteral("Modifiable Field Names for Brackets"), page);
    heading->setObjectName(QStringLiteral("sText0"));
    auto *legend = new QLabel(QStringLiteral("* Required Field"), page);
    legend->setObjectName(QStringLiteral("sText1"));
    QFont small = legend->font();
    // The legend is two points smaller, with the same guard against going to zero or below as the
    // themes popup.
    if (small.pointSizeF() > 2)
        small.setPointSizeF(small.pointSizeF() - 2);
    legend->setFont(small);
    red(legend, 0);
    grid->addWidget(heading, 0, 0);
    grid->addWidget(legend, 0, 1, 1, 2);
    // Seven entry-name rows. fldInfo_ index i matches entryFieldName(i) and
    // entryFieldMultLines(i), and rows 2 to 6 also drive the info boxes that addBracketInfoBoxes
    // creates.
    for (int i = 0; i < 7; ++i) {
        auto *field = new QLineEdit(page);
        field->setObjectName(QStringLiteral("fldInfo%1").arg(i));
        fldInfo_ << field;
        grid->addWidget(field, i + 1, 0);
        if (i < 2) {
            // The display name and the e-mail are required entry fields.
            auto *star = new QLabel(QStringLiteral("*"), page);
            star->setObjectName(QStringLiteral("sText%1").arg(i + 2));
            grid->addWidget(red(star, 14), i + 1, 1);
        }
        // The multi-line box is registered like any other, so its value is loaded and saved even
        // while hidden.
        QCheckBox *multi = addBox(page, PoolSettings::entryFieldMultLines(i));
        grid->addWidget(multi, i + 1, 2);
        // The name and the e-mail are always entered on one line: their boxes
        // keep the values they were loaded with and are never shown.
        if (i < 2)
            multi->hide();
    }
    // The e-mail field's name is fixed: it is written back as it was loaded.
    fldInfo_[1]->setEnabled(false);
    // Column 3 and row 8 are empty and take the spare space, so the rows stay packed at the top
    // left.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(8, 1);
    return page;
}

QWidget *ccPrefs::buildPayoutsPage() {
    auto *page = new QWidget(this);
    // Both fees are plain text fields, not number fields; they are stored as the strings typed.
    efEntryFee_ = new QLineEdit(page);
    efEntryFee_->setObjectName(QStringLiteral("efEntryFee"));
    efZiviRazFee_ = new QLineEdit(page);
    efZiviRazFee_->setObjectName(QStringLiteral("efZiviRazFee"));
    // Places is a number field; its text drives the number of rows in the payout list.
    efPayoutPlaces_ = new numberTextField(page);
    efPayoutPlaces_->setObjectName(QStringLiteral("efPayoutPlaces"));
    lbPayoutPct_ = new PayoutLB(page);
    lbPayoutPct_->setToolTip(QStringLiteral("Double-click on a cell to get into edit mode"));
    stTotal_ = new QLabel(QStringLiteral("Total"), page);
    stTotal_->setObjectName(QStringLiteral("stTotal"));
    stTotal_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *fees = new QGridLayout;
    fees->addWidget(addLabel(page, 14, QStringLiteral("Pool Entry Fee"), Qt::AlignRight), 0, 0);
    fees->addWidget(efEntryFee_, 0, 1);
    fees->addWidget(addLabel(page, 15, QStringLiteral("ZiviRaz Fee"), Qt::AlignRight), 1, 0);
    fees->addWidget(efZiviRazFee_, 1, 1);
    fees->setRowStretch(2, 1);
    auto *placesRow = new QHBoxLayout;
    placesRow->addWidget(addLabel(page, 18, QStringLiteral("Payout to"), Qt::AlignRight));
    placesRow->addWidget(efPayoutPlaces_);
    placesRow->addWidget(addLabel(page, 19, QStringLiteral("places"), Qt::AlignLeft));
    placesRow->addStretch();
    auto *totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(stTotal_);
    totalRow->addWidget(addLabel(page, 21, QStringLiteral("%"), Qt::AlignLeft));
    auto *list = new QVBoxLayout;
    list->addLayout(placesRow);
    list->addWidget(lbPayoutPct_, 1);
    list->addLayout(totalRow);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(fees);
    layout->addLayout(list, 1);

    // The fees are stored as they are typed.
    connect(efEntryFee_, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires only on typing, not on setText, so loadPayouts filling the field does
        // not write the value back.
        pool_.rememberSettings([text](FileClass &s) { PoolSettings::entryFee.set(s, text); });
    });
    connect(efZiviRazFee_, &QLineEdit::textEdited, this, [this](const QString &text) {
        pool_.rememberSettings([text](FileClass &s) { PoolSettings::ziviRazEntryFee.set(s, text); });
    });
    // Unlike the fees, textChanged also fires when loadPayouts or check set the text, so the list
    // is rebuilt on those too. The handler ignores empty text.
    connect(efPayoutPlaces_, &QLineEdit::textChanged, this, &ccPrefs::efPayoutPlaces_TextChange);
    // Any edit of a list cell refreshes the total label.
    connect(lbPayoutPct_->list(), &QAbstractItemModel::dataChanged, this, &ccPrefs::updatePayoutTotal);
    return page;
}

QWidget *ccPrefs::buildReportsPage() {
    auto *page = new QWidget(this);
    auto *top = new QHBoxLayout;
    top->addWidget(addLabel(page, 9, QStringLiteral("Web Pool Title:"), Qt::AlignRight));
    // The title field stretches to take the row's spare width between its label and its box.
    top->addWidget(addField(page, PoolSettings::webPoolTitle, false), 1);
    top->addWidget(addBox(page, PoolSettings::webDisplayPoolTitle));

    auto *group = new QGroupBox(QStringLiteral("Reports Web Output"), page);
    group->setObjectName(QStringLiteral("GroupBox2"));
    QVBoxLayout *left = buildReportsOutputColumn(group);
    QVBoxLayout *right = buildReportsBracketColumn(group);
    // The two columns stand close: the page holds many rows.
    left->setSpacing(2);
    right->setSpacing(2);
    auto *columns = new QHBoxLayout(group);
    // Tight margins inside the group and on the page leave room for the many rows.
    columns->setContentsMargins(6, 4, 6, 4);
    columns->addLayout(left);
    columns->addLayout(right);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 0);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

QVBoxLayout *ccPrefs::buildReportsOutputColumn(QGroupBox *group) {
    auto *left = new QVBoxLayout;
    // These boxes appear top to bottom in this order, and each is registered in boxes_ by addBox.
    for (const PoolSettings::Setting *setting :
         {&PoolSettings::finalFourCompactFormat, &PoolSettings::showEliminatedOnStandings,
          &PoolSettings::showMovementOnStandings, &PoolSettings::includeKeyOnReports,
          &PoolSettings::includeUpsetsInTotalScore, &PoolSettings::includeUpsetsInRoundScores})
        left->addWidget(addBox(group, *setting));
    cBoxScoreFormat_ = new QComboBox(group);
    cBoxScoreFormat_->setObjectName(QStringLiteral("cBoxScoreFormat"));
    // The box is editable, so a format outside the four listed can be typed; SavePreferences
    // stores currentText exactly as it stands.
    cBoxScoreFormat_->setEditable(true);
    cBoxScoreFormat_->addItems(
        {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000")});
    left->addLayout(labelledRow(
        cBoxScoreFormat_, addLabel(group, 20, QStringLiteral("Scoring Format on Standings"), Qt::AlignLeft)));
    for (const PoolSettings::Setting *setting :
         {&PoolSettings::webDisplayDate, &PoolSettings::webDisplayTime, &PoolSettings::webDisplayTeamRecords,
          &PoolSettings::dontAskForPossibleOutcomes, &PoolSettings::includeDontCountsInPct,
          &PoolSettings::includeBogusEntries})
        left->addWidget(addBox(group, *setting));
    QLineEdit *rows = addField(group, PoolSettings::webTableRowsCount, true);
    // Wide enough for seven digits plus a 12-pixel margin.
    rows->setMaximumWidth(rows->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    left->addLayout(labelledRow(
        rows, addLabel(group, 17, QStringLiteral("Rows Per Page for Web Reports"), Qt::AlignLeft)));
    left->addStretch();
    return left;
}

QVBoxLayout *ccPrefs::buildReportsBracketColumn(QGroupBox *group) {
    auto *right = new QVBoxLayout;
    addBracketWindowRows(group, right);
    right->addWidget(addBox(group, PoolSettings::webBktCorrectAndIncorrect));
    // This box must be registered before addBracketInfoBoxes runs, because that method looks it up
    // in boxes_ to connect its toggle.
    right->addWidget(addBox(group, PoolSettings::useJavascriptBrackets));
    addBracketInfoBoxes(group, right);
    right->addWidget(addBox(group, PoolSettings::useHorizontalBrackets));
    auto *regions =
        addLabel(group, 48, QStringLiteral(" (2 regions on the left, 2 on the right)"), Qt::AlignLeft);
    // Indented 20 pixels so the note sits under the horizontal-brackets box it explains.
    regions->setContentsMargins(20, 0, 0, 0);
    right->addWidget(regions);
    right->addWidget(addBox(group, PoolSettings::showCreatedFilesInFinder));
    right->addWidget(addBox(group, PoolSettings::createXmlFiles));
    cBoxWebReportExtension_ = new QComboBox(group);
    cBoxWebReportExtension_->setObjectName(QStringLiteral("cBoxWebReportExtension"));
    // Index 0 is .htm and index 1 is .html. loadPlainSettings relies on this order when it turns a
    // stored extension into an index.
    cBoxWebReportExtension_->addItems({QStringLiteral(".htm"), QStringLiteral(".html")});
    // not a setting key: the label's text
    QLabel *extension = addLabel(group, 29, QStringLiteral("Web Reports Extension"), Qt::AlignLeft);
    right->addLayout(labelledRow(cBoxWebReportExtension_, extension));
    right->addStretch();
    return right;
}

void ccPrefs::addBracketWindowRows(QGroupBox *group, QVBoxLayout *column) {
    QCheckBox *links = addBox(group, PoolSettings::bracketLinkOpensInNewWindow);
    column->addWidget(links);
    auto *dims = new QHBoxLayout;
    auto *dimsLabel = new QLabel(QStringLiteral("Dimensions (W x H):"), group);
    dimsLabel->setObjectName(QStringLiteral("stBktWinPopupText0"));
    auto *times = new QLabel(QStringLiteral("X"), group);
    times->setObjectName(QStringLiteral("stBktWinPopupText1"));
    efBktWinPopupWidth_ = new numberTextField(group);
    efBktWinPopupWidth_->setObjectName(QStringLiteral("efBktWinPopupWidth"));
    efBktWinPopupHeight_ = new numberTextField(group);
    efBktWinPopupHeight_->setObjectName(QStringLiteral("efBktWinPopupHeight"));
    // Room for six digits plus 12 pixels; the width is shared by both size fields.
    const int sizeWidth = efBktWinPopupWidth_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12;
    dims->addSpacing(20);
    dims->addWidget(dimsLabel);
    for (QWidget *w : {static_cast<QWidget *>(efBktWinPopupWidth_), static_cast<QWidget *>(times),
                       static_cast<QWidget *>(efBktWinPopupHeight_)})
        dims->addWidget(w);
    efBktWinPopupWidth_->setMaximumWidth(sizeWidth);
    efBktWinPopupHeight_->setMaximumWidth(sizeWidth);
    dims->addStretch();
    column->addLayout(dims);
    // The size of the new window matters only while links open one.
    const QList<QWidget *> popupSize{dimsLabel, efBktWinPopupWidth_, times, efBktWinPopupHeight_};
    // The size widgets start disabled. The toggle handler below and loadPlainSettings keep them in
    // step with the links box.
    for (QWidget *w : popupSize)
        w->setEnabled(false);
    // The handler captures a copy of the widget list, so it does not depend on the local list that
    // goes out of scope.
    connect(links, &QCheckBox::toggled, this, [popupSize](bool on) {
        for (QWidget *w : popupSize)
            w->setEnabled(on);
    });
}

void ccPrefs::addBracketInfoBoxes(QGroupBox *group, QVBoxLayout *column) {
    auto *bracketOptions = new QGridLayout;
    bracketOptions->setContentsMargins(20, 0, 0, 0);
    bracketOptions->addWidget(addBox(group, PoolSettings::includeEmailLinkOnBrackets), 0, 0, 1, 2);
    // Five info boxes in two columns: i / 2 gives the row after the e-mail link row, and i % 2
    // gives the column. For example, i = 3 lands at row 2, column 1.
    for (int i = 0; i < 5; ++i) {
        QCheckBox *box = addBox(group, PoolSettings::includeInfoOnBrackets(i));
        box->setToolTip(
            QStringLiteral("NOTE: Fields will be stripped of all carriage returns, tabs and line breaks"));
        cbIncludeInfo_ << box;
        bracketOptions->addWidget(box, 1 + i / 2, i % 2);
    }
    column->addLayout(bracketOptions);
    // The bracket's extras come only with the scripted brackets; the info
    // boxes carry the names of the info fields.
    connect(boxes_.value(PoolSettings::useJavascriptBrackets.name()), &QCheckBox::toggled, this,
            [this](bool on) {
                boxes_.value(PoolSettings::includeEmailLinkOnBrackets.name())->setEnabled(on);
                for (QCheckBox *box : cbIncludeInfo_)
                    box->setEnabled(on);
            });
    // Entry fields 2 to 6 name info boxes 0 to 4. Each change to a field's text relabels its box
    // at once, including when loadPlainSettings sets the field text.
    for (int i = 2; i < 7; ++i)
        connect(fldInfo_[i], &QLineEdit::textChanged, cbIncludeInfo_[i - 2], &QCheckBox::setText);
}

QWidget *ccPrefs::buildPrintingPage() {
    auto *page = new QWidget(this);
    auto *margins = new QGridLayout;
    margins->addWidget(addLabel(page, 32, QStringLiteral("Header Margin"), Qt::AlignRight), 0, 0);
    margins->addWidget(addField(page, PoolSettings::printHeaderMargin, true), 0, 1);
    margins->addWidget(addLabel(page, 33, QStringLiteral("From top of printed page"), Qt::AlignLeft), 0, 2);
    margins->addWidget(addLabel(page, 13, QStringLiteral("Footer Margin"), Qt::AlignRight), 1, 0);
    margins->addWidget(addField(page, PoolSettings::printFooterMargin, true), 1, 1);
    margins->addWidget(addLabel(page, 31, QStringLiteral("From bottom of printed page"), Qt::AlignLeft), 1,
                       2);
    margins->setRowStretch(2, 1);
    // Both fields were just registered by addField, so fields_ finds them. The width allows for
    // text like 00000.00 plus 12 pixels.
    for (const PoolSettings::Setting *setting :
         {&PoolSettings::printHeaderMargin, &PoolSettings::printFooterMargin}) {
        QLineEdit *field = fields_.value(setting->name());
        field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 12);
    }
    // The smaller font is derived from the panel's font, not the page's.
    QFont small = font();
    if (small.pointSizeF() > 2)
        small.setPointSizeF(small.pointSizeF() - 2);
    // Finds the two hint labels by the object names addLabel gave them; 33 and 31 are the "From
    // top" and "From bottom" labels added above.
    for (int index : {33, 31})
        page->findChild<QLabel *>(QStringLiteral("StaticText1_%1").arg(index))->setFont(small);

    auto *boxes = new QGridLayout;
    QCheckBox *title = addBox(page, PoolSettings::displayReportTitle);
    title->setToolTip(QStringLiteral("This will display the title of the report when you are printing"));
    QCheckBox *date = addBox(page, PoolSettings::displayReportDate);
    date->setToolTip(QStringLiteral("This will display today's date on the report when you are printing"));
    date->setFont(small);
    boxes->addWidget(title, 0, 0, 1, 2);
    boxes->addWidget(date, 1, 1);
    // Column 0 is a 20-pixel indent, so the date box, placed only in column 1, sits under the
    // title box.
    boxes->setColumnMinimumWidth(0, 20);
    boxes->addWidget(addBox(page, PoolSettings::displayPageNumbers), 2, 0, 1, 2);
    boxes->addWidget(addBox(page, PoolSettings::showEmailOnBracket), 3, 0, 1, 2);
    // The date goes under the title: without a title it has nothing to go under.
    connect(title, &QCheckBox::toggled, date, &QCheckBox::setEnabled);

    efHeaderST_ = new FontEditField(page);
    efHeaderST_->setObjectName(QStringLiteral("efHeaderST"));
    efHeaderST_->setToolTip(QStringLiteral(
        "This shows up on the selected reports printed page. Each report can have a different header."));
    efHeaderST_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    efHeaderST_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header field is fixed at the height of its minimum size hint, with both scroll bars off.
    efHeaderST_->setFixedHeight(efHeaderST_->minimumSizeHint().height());
    efFooterST_ = new FontEditField(page);
    efFooterST_->setObjectName(QStringLiteral("efFooterST"));
    efFooterST_->setToolTip(QStringLiteral(
        "This shows up on the selected reports printed page. Each report can have a different footer."));
    efFooterST_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The footer field keeps at least 60 pixels and scrolls vertically when its text runs longer.
    efFooterST_->setMinimumHeight(60);
    QFont note = small;
    // The notes use a fixed 9-point size whatever the panel font is.
    note.setPointSizeF(9);
    // Makes a centred note label in the fixed note font under the given index.
    const auto notes = [&](int index, const char *text) {
        QLabel *label = addLabel(page, index, QString::fromUtf8(text), Qt::AlignHCenter);
        label->setFont(note);
        return label;
    };

    auto *upper = new QHBoxLayout;
    upper->addLayout(margins);
    upper->addStretch();
    upper->addLayout(boxes);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(upper);
    layout->addWidget(addLabel(page, 34, QStringLiteral("Print Header"), Qt::AlignHCenter));
    layout->addWidget(efHeaderST_);
    layout->addWidget(notes(7, "Header should only be one line. Alignment is centered on printed page."));
    layout->addWidget(addLabel(page, 35, QStringLiteral("Print Footer"), Qt::AlignHCenter));
    // Stretch 1 lets the footer field take the page's extra height.
    layout->addWidget(efFooterST_, 1);
    layout->addWidget(notes(36,
                            "Footer is left-aligned on printed page. Paste in text or select Edit -> Show "
                            "Fonts to format."));
    return page;
}

// A replaceable colour picker shared by every colour button. By default it calls
// QColorDialog::getColor, which returns an invalid colour on cancel. Assigning to the returned
// reference changes the picker for every later click.
std::function<QColor(const QColor &current, QWidget *parent)> &ccPrefs::colorChooser() {
    static std::function<QColor(const QColor &, QWidget *)> chooser =
        [](const QColor &current, QWidget *parent) { return QColorDialog::getColor(current, parent); };
    return chooser;
}

void ccPrefs::paintSwatch(QPushButton *button, const QColor &color) {
    // A 16 by 16 pixel square filled with the colour serves as the button's icon.
    QPixmap swatch(16, 16);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
}

void ccPrefs::showBackgroundPreview(int state) {
    switch (state) {
    // Picture kind: shows the background tile, or an empty image when no tile is available.
    case 0: {
        const QPixmap *tile = Pictures::_x_background::background();
        cBack_->showPicture(tile ? tile->toImage() : QImage());
        break;
    }
    case 1:
        // Plain white: the stored colour shows once it is chosen again.
        cBack_->showColour(Qt::white);
        break;
    case 2:
        cBack_->showTransparent();
        break;
    default:
        break;
    }
}

// current reads the global copy when one is given, or else the stored setting. It is called both
// when the swatch is painted and on each click, so the dialog opens on the latest value.
QPushButton *ccPrefs::addColorButton(QWidget *page, const char *name, const PoolSettings::ColorKey &key,
                                     RgbColor *shared, std::function<void(const QColor &)> chosenColour) {
    auto *button = new QPushButton(page);
    button->setObjectName(QLatin1String(name));
    const PoolSettings::ColorKey *storeKey = &key;
    const auto current = [this, storeKey, shared] { return shared ? *shared : storeKey->get(pool_.store()); };
    const auto toQColor = [](const RgbColor &c) { return QColor(c.red, c.green, c.blue); };
    paintSwatch(button, toQColor(current()));
    connect(button, &QPushButton::clicked, this, [=, this] {
        const QColor chosen = colorChooser()(toQColor(current()), this);
        // A cancelled dialog leaves the global, the store and the swatch untouched.
        if (!chosen.isValid())
            return;
        // Keeps only the low 24 bits, dropping alpha; for example, opaque red 0xFFFF0000 becomes
        // 0xFF0000.
        const RgbColor color = RgbColor::fromRgb(chosen.rgb() & 0xFFFFFF);
        if (shared)
            *shared = color;
        if (chosenColour)
            chosenColour(chosen);
        // Stored at once through rememberSettings rather than staged for SavePreferences, so the
        // colour stays even if the panel is left without OK.
        pool_.rememberSettings([storeKey, color](FileClass &s) { storeKey->set(s, color); });
        paintSwatch(button, chosen);
    });
    return button;
}

// ---------------------------------------------------------------- loading

void ccPrefs::Initialize(PrefsHost *host, QWidget *window) {
    // The host and window are recorded first, because the page choice, the height and
    // SavePreferences all use them later.
    host_ = host;
    cw_ = window;
    // Takes the entry the host had selected, or -1 without a host. SavePreferences hands it back
    // unless saving the teams clears it.
    userSelectedEntry = host_ ? host_->prefsTakeSelectedEntry() : -1;
    const FileClass &fc = pool_.store();
    // The stored page index is clamped to the nine pages before it is shown.
    setCurrentPage(qBound(0, PoolSettings::prefsPanelIndex.get(fc), 8));
    if (cw_) {
        // The stored height defaults to page 0's height plus the band and is clamped to 200..2000;
        // for example, a stored 5000 gives a height of 2000.
        const int height =
            qBound(200, PoolSettings::prefsWindowHeight.get(fc, pageHeight(0) + kButtonBand), 2000);
        cw_->resize(cw_->width(), height);
    }
    // Loading must follow the builders, because it reaches controls through boxes_, fields_ and
    // the member pointers.
    loadPlainSettings();
    email_->Initialize(pool_, keyring_);
    internet_->Initialize(pool_);
    scoring_->Initialize(pool_);
    loadPayouts();
    // Raises the minimum size to at least 720 by 450, never lowering a larger minimum already set.
    setMinimumSize(qMax(minimumWidth(), 720), qMax(minimumHeight(), 450));
    // OK writes the appearance and payout blocks after every opening.
    AppearanceChanged = true;
    PayoutsChanged = true;
}

void ccPrefs::loadPlainSettings() {
    const FileClass &fc = pool_.store();
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
        const PoolSettings::Setting *s = PoolSettings::find(it.key());
        const bool value = fc.GetBoolean(it.key(), PoolSettings::defaultBoolean(*s));
        // dontAskForPossibleOutcomes is shown inverted: its box is checked when the stored value
        // is false, and SavePreferences inverts it back.
        it.value()->setChecked(it.key() == PoolSettings::dontAskForPossibleOutcomes.name() ? !value : value);
    }
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        const PoolSettings::Setting *s = PoolSettings::find(it.key());
        QString text = fc.GetString(it.key(), PoolSettings::defaultText(*s));
        // Numeric fields show the number leadingNumber reads from the stored text, rendered by
        // numberText, so anything after that number is dropped from the display.
        if (s->type != PoolSettings::Type::String)
            text = PoolSettings::numberText(PoolSettings::leadingNumber(text));
        it.value()->setText(text);
    }
    // The enabling that follows a box also when loading left it unchanged.
    const bool links = boxes_.value(PoolSettings::bracketLinkOpensInNewWindow.name())->isChecked();
    for (const char *name : {"stBktWinPopupText0", "stBktWinPopupText1"})
        findChild<QLabel *>(QLatin1String(name))->setEnabled(links);
    efBktWinPopupWidth_->setEnabled(links);
    efBktWinPopupHeight_->setEnabled(links);
    boxes_.value(PoolSettings::displayReportDate.name())
        ->setEnabled(boxes_.value(PoolSettings::displayReportTitle.name())->isChecked());
    const bool javascript = boxes_.value(PoolSettings::useJavascriptBrackets.name())->isChecked();
    boxes_.value(PoolSettings::includeEmailLinkOnBrackets.name())->setEnabled(javascript);
    for (QCheckBox *box : cbIncludeInfo_)
        box->setEnabled(javascript);
    // Setting the names fires textChanged, which relabels info boxes 0 to 4 through the
    // connections made in addBracketInfoBoxes.
    for (int i = 0; i < PoolSettings::kEntryFields; ++i)
        fldInfo_[i]->setText(PoolSettings::entryFieldName(i).get(fc));
    for (int i = 0; i < 2; ++i) {
        // The picture indexes come from the application preferences, not from the pool.
        const int n =
            TallyhouseGlobals::SystemPrefs().GetInteger(QLatin1String(kPictureKeys[i]), kPictureDefaults[i]);
        // An out-of-range index falls back to that slot's default; for example, a stored 12 for
        // the blank slot gives 8.
        popup_[i]->setCurrentIndex(n >= 0 && n <= 9 ? n : kPictureDefaults[i]);
    }
    const int state = PoolSettings::backgroundAppearanceState.get(fc);
    // An unknown background kind falls back to 2, Transparent.
    puBackground_State_->setCurrentIndex(state >= 0 && state <= 2 ? state : 2);
    bWin_back_color_->setEnabled(puBackground_State_->currentIndex() == 1);
    // The preview shows what the popups hold even where a selection did not change.
    cBack_->emptySlot()->setPicture(TallyhouseGlobals::bkt_pic1());
    cBack_->teamSlot()->setPicture(TallyhouseGlobals::bkt_pic2());
    showBackgroundPreview(puBackground_State_->currentIndex());
    const QString extension = PoolSettings::webReportsExtensionKey.get(fc);
    // A case-insensitive match on .html gives index 1, and anything else gives 0 (.htm); the
    // comparison's bool converts to the index.
    cBoxWebReportExtension_->setCurrentIndex(extension.compare(QLatin1String(".html"), Qt::CaseInsensitive) ==
                                             0);
    // On the editable box this sets the edit text, so a stored format not in the list still shows.
    cBoxScoreFormat_->setCurrentText(PoolSettings::scoringNumberFormat.get(fc));
    const QPair<QString, QString> dims =
        PoolSettings::splitDimensions(PoolSettings::bracketLinkWindowPopupDimensions.get(fc));
    efBktWinPopupWidth_->setText(dims.first);
    efBktWinPopupHeight_->setText(dims.second);
    // Header and footer are stored as XML styled text and rebuilt into the rich text fields.
    StyledTextQt::setStyledText(
        efHeaderST_, XMLStyledText::LoadStyleFromString(PoolSettings::reportsHeaderStyledText.get(fc)));
    StyledTextQt::setStyledText(
        efFooterST_, XMLStyledText::LoadStyleFromString(PoolSettings::reportsFooterStyledText.get(fc)));
}

void ccPrefs::loadPayouts() {
    const FileClass &fc = pool_.store();
    efEntryFee_->setText(PoolSettings::entryFee.get(fc));
    efZiviRazFee_->setText(PoolSettings::ziviRazEntryFee.get(fc));
    QList<double> percentages;
    PoolSettings::payoutPercentages.read(fc, percentages);
    // An empty stored list is replaced by the defaults, which are remembered at once so later
    // reads find them.
    if (percentages.isEmpty()) {
        percentages = PoolSettings::defaultDoubles(PoolSettings::payoutPercentages);
        pool_.rememberSettings(
            [percentages](FileClass &s) { PoolSettings::payoutPercentages.set(s, percentages); });
    }
    // Places shows the list length, capped at PayoutListModel::kMostRows. Setting it fires
    // efPayoutPlaces_TextChange, which calls changePayouts before setPercentages runs just below.
    efPayoutPlaces_->setText(
        QString::number(qMin(percentages.size(), qsizetype(PayoutListModel::kMostRows))));
    lbPayoutPct_->list()->setPercentages(percentages);
    // The total is recomputed once the percentages are in place.
    updatePayoutTotal();
}

void ccPrefs::efPayoutPlaces_TextChange(const QString &text) {
    // Empty text is skipped, so clearing the field to type a new number leaves the list as it is;
    // any other text marks the payouts as changed and resizes the list through changePayouts.
    if (text.isEmpty())
        return;
    PayoutsChanged = true;
    lbPayoutPct_->changePayouts(text);
    updatePayoutTotal();
}

void ccPrefs::updatePayoutTotal() {
    // Shows the sum of column 1 of the payout list, formatted by numberText.
    stTotal_->setText(PoolSettings::numberText(lbPayoutPct_->SumColumn(1)));
}

// ---------------------------------------------------------------- pages and the window

int ccPrefs::currentPage() const {
    return ppPrefs_->currentIndex();
}

void ccPrefs::setCurrentPage(int page) {
    page = qBound(0, page, 8);
    // Only the page shown counts for the window's smallest size, so each page
    // gets its own height.
    for (int i = 0; i < ppPrefs_->count(); ++i) {
        // For example, with page 2 shown, every other page gets Ignored and cannot enlarge the
        // stack.
        const QSizePolicy::Policy policy = i == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        ppPrefs_->widget(i)->setSizePolicy(policy, policy);
    }
    ppPrefs_->setCurrentIndex(page);
    // Asks the layout to recompute now that the size policies have changed.
    ppPrefs_->updateGeometry();
}

void ccPrefs::GoToPanel(const QString &name) {
    // If no name matches, the height stays the window height minus the band, so ResizeWindow keeps
    // the current size. Without a window it is 0, but ResizeWindow then returns early.
    int height = cw_ ? cw_->height() - kButtonBand : 0;
    for (int i = 0; i < pageNames().size(); ++i) {
        if (name.compare(pageNames().at(i), Qt::CaseInsensitive) == 0) {
            setCurrentPage(i);
            height = pageHeight(i);
            break;
        }
    }
    ResizeWindow(height);
}

void ccPrefs::ResizeWindow(int height) {
    if (!cw_)
        return;
    const QRect g = cw_->geometry();
    // Animates to the new height while keeping the position and width; the band is added back to
    // the page height.
    AKWidgetAnimation::Animate(cw_, Rect{g.left(), g.top(), g.width(), height + kButtonBand}, 0.15, 0);
}

void ccPrefs::ppPrefs_Close() {
    const int page = currentPage();
    // Remembers the shown page and the window's whole height, band included, so Initialize reopens
    // the same page at the same size. Without a window it stores the page's height plus the band.
    const int height = cw_ ? cw_->height() : pageHeight(page) + kButtonBand;
    pool_.rememberSettings([page, height](FileClass &s) {
        PoolSettings::prefsPanelIndex.set(s, page);
        PoolSettings::prefsWindowHeight.set(s, height);
    });
}

bool ccPrefs::teamsDidChange() const {
    // Forwards the teams page's own change flag, which SavePreferences uses to decide whether to
    // save the teams.
    return teams_->teamsDidChange();
}

// ---------------------------------------------------------------- OK

PrefsOk::Outcome ccPrefs::check() {
    // Collects the steps PrefsOk::run performs: the places text, the popup-size check, and the
    // e-mail and internet saves, each reaching its controls through the captured this.
    PrefsOk::Steps steps;
    steps.placesText = efPayoutPlaces_->text();
    steps.checkValues = [this] {
        return PrefsOk::checkPopupDimensions(efBktWinPopupWidth_->text(), efBktWinPopupHeight_->text());
    };
    steps.saveEmail = [this](QString &reason) { return email_->SaveValues(reason); };
    steps.saveInternet = [this](QString &message, QString &explanation) {
        return internet_->SaveSettings(message, explanation);
    };
    const PrefsOk::Outcome outcome = PrefsOk::run(steps, prompter_);
    // A places stop puts back the text the outcome carries; any other outcome with a page index
    // shows that page.
    if (outcome.stop == PrefsOk::Stop::Places)
        efPayoutPlaces_->setText(outcome.placesText);
    else if (outcome.page >= 0)
        setCurrentPage(outcome.page);
    return outcome;
}

void ccPrefs::SavePreferences() {
    // Every value converted first, then written in one change of the pool.
    FileClass staged;
    // The scoring page applies its own changes first; they are not part of the staged FileClass.
    scoring_->ApplyScoringChanges();
    if (AppearanceChanged)
        PoolSettings::backgroundAppearanceState.set(staged, puBackground_State_->currentIndex());
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        staged.SetBoolean(it.key(), it.key() == PoolSettings::dontAskForPossibleOutcomes.name()
                                        ? !it.value()->isChecked()
                                        : it.value()->isChecked());
    // All seven entry names are staged, including the disabled e-mail name, which keeps its loaded
    // text.
    for (int i = 0; i < 7; ++i)
        PoolSettings::entryFieldName(i).set(staged, fldInfo_[i]->text());
    const QList<double> percentages = lbPayoutPct_->list()->percentages();
    if (PayoutsChanged) {
        // leadingWhole takes the whole number read from the places text.
        PoolSettings::payoutPlaces.set(staged, PoolSettings::leadingWhole(efPayoutPlaces_->text()));
    }
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        const PoolSettings::Setting *s = PoolSettings::find(it.key());
        const QString text = it.value()->text();
        // Conversion follows the setting's type: Integer settings store leadingWhole, Double
        // settings store leadingNumber, and any other type stores the raw text.
        switch (s->type) {
        case PoolSettings::Type::Integer:
            staged.SetInteger(it.key(), PoolSettings::leadingWhole(text));
            break;
        case PoolSettings::Type::Double:
            staged.SetDouble(it.key(), PoolSettings::leadingNumber(text));
            break;
        default:
            staged.SetString(it.key(), text);
        }
    }
    // Stores the chosen extension text, .htm or .html, as listed in the box.
    PoolSettings::webReportsExtensionKey.set(staged, cBoxWebReportExtension_->currentText());
    PoolSettings::scoringNumberFormat.set(staged, cBoxScoreFormat_->currentText());
    // Width and height are trimmed and then joined back into one stored value.
    PoolSettings::bracketLinkWindowPopupDimensions.set(
        staged, PoolSettings::joinDimensions(efBktWinPopupWidth_->text().trimmed(),
                                             efBktWinPopupHeight_->text().trimmed()));
    // Both styled texts are converted to XML strings with Arial passed to XMLStyledText::ToString.
    const QString arial = QStringLiteral("Arial");
    PoolSettings::reportsHeaderStyledText.set(
        staged, XMLStyledText::ToString(StyledTextQt::styledText(efHeaderST_->document()), arial));
    PoolSettings::reportsFooterStyledText.set(
        staged, XMLStyledText::ToString(StyledTextQt::styledText(efFooterST_->document()), arial));

    // The picture choices go to the application preferences, not the pool, and only while the
    // appearance is marked changed.
    if (AppearanceChanged)
        for (int i = 0; i < 2; ++i)
            TallyhouseGlobals::SystemPrefs().SetInteger(QLatin1String(kPictureKeys[i]),
                                                        popup_[i]->currentIndex());

    const bool payouts = PayoutsChanged;
    // One pool change copies every staged key by its string form. The percentages are written only
    // when payouts are marked changed.
    pool_.changeSettings([&staged, &percentages, payouts](FileClass &store) {
        for (const QString &key : staged.Keys())
            store.SetString(key, staged.GetString(key, QString()));
        if (payouts)
            PoolSettings::payoutPercentages.set(store, percentages);
    });
    PrefsApplied applied;
    applied.appearanceChanged = AppearanceChanged;
    applied.selectEntry = userSelectedEntry;
    // When the teams are saved successfully, the entry to reselect is cleared to -1.
    if (teamsDidChange()) {
        applied.teamsChanged = true;
        if (teams_->SavePreferences())
            applied.selectEntry = -1;
    }
    // The results flag comes from the teams page, whether or not the teams changed.
    applied.updateResults = teams_->updateResults();
    if (host_)
        host_->prefsApplied(applied);
}
