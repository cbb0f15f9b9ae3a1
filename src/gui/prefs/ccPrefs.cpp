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
#include "core/mainwindow/PoolDocument.h"
#include "core/model/PoolSettings.h"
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

const QString kPanelIndex = QStringLiteral("Prefs Panel Index");
const QString kWindowHeight = QStringLiteral("Prefs Window Height");
const QString kDontAsk = QStringLiteral("Dont Ask for Possible Outcomes");
const QString kPayoutPercentages = QStringLiteral("Payout Percentages");
const QString kPayoutPlaces = QStringLiteral("Payout Places");
const QString kPopupDimensions = QStringLiteral("BracketLink Window Popup Dimensions");
const QString kJavascript = QStringLiteral("Use Javascript Brackets");
const QString kBackgroundState = QStringLiteral("Background Appearance State");
const QString kEntryFee = QStringLiteral("Entry Fee");
const QString kZiviRazFee = QStringLiteral("ZiviRaz Entry Fee");
const QString kHeaderXml = QStringLiteral("Reports Header Styled Text");
const QString kFooterXml = QStringLiteral("Reports Footer Styled Text");
const char *const kPictureNames[] = {"Ice Blue",       "Ice Dark Blue",  "Platinum",   "Platinum Dark",
                                     "Blue Lite (sq)", "Blue Dark (sq)", "Light Lime", "Dark Lime",
                                     "Silver Red",     "Silver Dark Red"};
struct Theme {
    const char *name;
    int empty, withTeam, background;
};
const Theme kThemes[] = {{"Select ...", -1, -1, -1},
                         {"MacOS X", 0, 1, 2},
                         {"Classic MacOS", 2, 3, 1},
                         {"Court", 8, 2, 0},
                         {"Default", 8, 2, 2}};
const char *const kPictureKeys[] = {"Bracket Bkgd Empty", "Bracket Bkgd With Text"};
const int kPictureDefaults[] = {8, 2};

const int kPageHeights[] = {355, 368, 360, 297, 297, 430, 400, 290, 290};
constexpr int kButtonBand = 80;

QString settingKey(const PoolSettings::Setting &s) {
    return QLatin1String(s.key);
}

} // namespace

const QStringList &ccPrefs::pageNames() {
    static const QStringList names{
        QStringLiteral("tbTeams"),      QStringLiteral("tbScoring"), QStringLiteral("tbAppearance"),
        QStringLiteral("tbFieldNames"), QStringLiteral("tbPayouts"), QStringLiteral("tbReports"),
        QStringLiteral("tbPrinting"),   QStringLiteral("tbEmail"),   QStringLiteral("tbInternet")};
    return names;
}

int ccPrefs::pageHeight(int page) {
    return kPageHeights[qBound(0, page, 8)];
}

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
    connect(teams_, &ccTeamsPage::firstFourStateChanged, scoring_, &ccScoring::FirstFourStateChange);

    ppPrefs_->addWidget(teams_);
    ppPrefs_->addWidget(scoring_);
    ppPrefs_->addWidget(buildAppearancePage());
    ppPrefs_->addWidget(buildFieldNamesPage());
    ppPrefs_->addWidget(buildPayoutsPage());
    ppPrefs_->addWidget(buildReportsPage());
    ppPrefs_->addWidget(buildPrintingPage());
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
    layout->addWidget(ppPrefs_, 1);
}

// ---------------------------------------------------------------- pages

void ccPrefs::addBoxes(QWidget *page, int pageIndex, QGridLayout *grid, int columns) {
    int n = 0;
    for (const PoolSettings::Setting &s : PoolSettings::all()) {
        if (int(s.page) != pageIndex || s.type != PoolSettings::Type::Boolean || !*s.caption)
            continue;
        if (QLatin1String(s.control).startsWith(QLatin1String("cbMultiline")) ||
            QLatin1String(s.control).startsWith(QLatin1String("cbIncludeInfo")))
            continue;
        auto *box = new QCheckBox(QString::fromUtf8(s.caption), page);
        box->setObjectName(QLatin1String(s.control));
        boxes_.insert(settingKey(s), box);
        grid->addWidget(box, n / columns, n % columns);
        ++n;
    }
}

QLineEdit *ccPrefs::addField(QWidget *page, const char *key, bool number) {
    const PoolSettings::Setting *s = PoolSettings::find(QLatin1String(key));
    QLineEdit *field = number ? new numberTextField(page) : new QLineEdit(page);
    field->setObjectName(QLatin1String(s->control));
    fields_.insert(QLatin1String(key), field);
    return field;
}

QWidget *ccPrefs::buildAppearancePage() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout;
    addBoxes(page, int(Page::Appearance), grid, 1);
    connect(boxes_.value(QStringLiteral("Verify Brackets")), &QCheckBox::toggled, this,
            [this] { AppearanceChanged = true; });
    auto *form = new QFormLayout;
    // The preview: the background chosen, with the two slot pictures on it,
    // each beside the popup that chooses it.
    cBack_ = new AppearancePreview(page);
    auto *previewRows = new QGridLayout(cBack_);
    for (int i = 0; i < 2; ++i) {
        popup_[i] = new QComboBox(cBack_);
        popup_[i]->setObjectName(QStringLiteral("Popup%1").arg(i));
        for (const char *name : kPictureNames)
            popup_[i]->addItem(QLatin1String(name));
        connect(popup_[i], &QComboBox::currentIndexChanged, this, [this, i](int n) {
            const QList<QImage> &pictures = TallyhouseGlobals::button_image();
            if (n >= 0 && n < pictures.size()) {
                SlotPreview *slot = i == 0 ? cBack_->emptySlot() : cBack_->teamSlot();
                slot->setPicture(pictures.at(n));
            }
            AppearanceChanged = true;
        });
        auto *label =
            new QLabel(i == 0 ? QStringLiteral("Blank State") : QStringLiteral("With Team State"), cBack_);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        previewRows->addWidget(label, i, 0);
        previewRows->addWidget(i == 0 ? cBack_->emptySlot() : cBack_->teamSlot(), i, 1);
        previewRows->addWidget(popup_[i], i, 2);
    }
    form->addRow(cBack_);
    puBackground_State_ = new QComboBox(page);
    puBackground_State_->setObjectName(QStringLiteral("puBackground_State"));
    puBackground_State_->addItems(
        {QStringLiteral("Picture"), QStringLiteral("Color"), QStringLiteral("Transparent")});
    connect(puBackground_State_, &QComboBox::currentIndexChanged, this, [this](int state) {
        showBackgroundPreview(state);
        AppearanceChanged = true;
    });
    form->addRow(QStringLiteral("Background"), puBackground_State_);
    pmThemes_ = new QComboBox(page);
    pmThemes_->setObjectName(QStringLiteral("pmThemes"));
    for (const Theme &theme : kThemes)
        pmThemes_->addItem(QLatin1String(theme.name));
    // A theme sets the two slot pictures and the kind of background at once;
    // it is not stored itself.
    connect(pmThemes_, &QComboBox::activated, this, [this](int index) {
        AppearanceChanged = true;
        if (index <= 0)
            return;
        const Theme &theme = kThemes[index];
        popup_[0]->setCurrentIndex(theme.empty);
        popup_[1]->setCurrentIndex(theme.withTeam);
        puBackground_State_->setCurrentIndex(theme.background);
    });
    form->addRow(QStringLiteral("Themes"), pmThemes_);
    // The background colour is used with the "Color" background; each colour
    // is stored the moment it is chosen.
    bWin_back_color_ = addColorButton(page, "bWin_back_color", "Background Appearance Color", nullptr,
                                      [this](const QColor &chosen) { cBack_->showColour(chosen); });
    bWin_back_color_->setText(QStringLiteral("Select ..."));
    connect(puBackground_State_, &QComboBox::currentIndexChanged, this,
            [this](int state) { bWin_back_color_->setEnabled(state == 1); });
    form->addRow(QStringLiteral("Background Color"), bWin_back_color_);
    form->addRow(QStringLiteral("Correct Pick Color"), addColorButton(page, "cCorPick", "kCorrectPickColor",
                                                                      &TallyhouseGlobals::kCorrectPickColor));
    form->addRow(
        QStringLiteral("Don't Count Pick Color"),
        addColorButton(page, "cDontCntPick", "kDontCountPickColor", &TallyhouseGlobals::kDontCountPickColor));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

QWidget *ccPrefs::buildFieldNamesPage() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    for (int i = 0; i < 7; ++i) {
        auto *field = new QLineEdit(page);
        field->setObjectName(QStringLiteral("fldInfo%1").arg(i));
        fldInfo_ << field;
        const QString multiKey = QStringLiteral("Entry Field Mult Lines %1").arg(i);
        auto *multi = new QCheckBox(QStringLiteral("Multiple Lines"), page);
        multi->setObjectName(QStringLiteral("cbMultiline%1").arg(i));
        boxes_.insert(multiKey, multi);
        grid->addWidget(new QLabel(QStringLiteral("Field %1").arg(i + 1), page), i, 0);
        grid->addWidget(field, i, 1);
        grid->addWidget(multi, i, 2);
    }
    grid->setRowStretch(7, 1);
    return page;
}

QWidget *ccPrefs::buildPayoutsPage() {
    auto *page = new QWidget(this);
    efEntryFee_ = new QLineEdit(page);
    efEntryFee_->setObjectName(QStringLiteral("efEntryFee"));
    efZiviRazFee_ = new QLineEdit(page);
    efZiviRazFee_->setObjectName(QStringLiteral("efZiviRazFee"));
    efPayoutPlaces_ = new numberTextField(page);
    efPayoutPlaces_->setObjectName(QStringLiteral("efPayoutPlaces"));
    lbPayoutPct_ = new PayoutLB(page);
    stTotal_ = new QLabel(page);
    stTotal_->setObjectName(QStringLiteral("stTotal"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Entry Fee"), efEntryFee_);
    form->addRow(QStringLiteral("Second Chance Entry Fee"), efZiviRazFee_);
    form->addRow(QStringLiteral("Payout Places"), efPayoutPlaces_);
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(form);
    auto *list = new QVBoxLayout;
    list->addWidget(lbPayoutPct_, 1);
    list->addWidget(stTotal_);
    layout->addLayout(list, 1);

    // The fees are stored as they are typed.
    connect(efEntryFee_, &QLineEdit::textEdited, this, [this](const QString &text) {
        pool_.rememberSettings([text](FileClass &s) { s.SetString(kEntryFee, text); });
    });
    connect(efZiviRazFee_, &QLineEdit::textEdited, this, [this](const QString &text) {
        pool_.rememberSettings([text](FileClass &s) { s.SetString(kZiviRazFee, text); });
    });
    connect(efPayoutPlaces_, &QLineEdit::textChanged, this, &ccPrefs::efPayoutPlaces_TextChange);
    connect(lbPayoutPct_->list(), &QAbstractItemModel::dataChanged, this, &ccPrefs::updatePayoutTotal);
    return page;
}

QWidget *ccPrefs::buildReportsPage() {
    auto *page = new QWidget(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Pool Title"), addField(page, "Web Pool Title", false));
    auto *boxes = new QGridLayout;
    addBoxes(page, int(Page::Reports), boxes, 2);
    auto *bracketBox = new QGroupBox(QStringLiteral("Javascript Brackets"), page);
    auto *bracketGrid = new QGridLayout(bracketBox);
    for (int i = 0; i < 5; ++i) {
        const PoolSettings::Setting *s =
            PoolSettings::find(QStringLiteral("Include Info%1 on Brackets").arg(i));
        auto *box = new QCheckBox(QString::fromUtf8(s->caption), bracketBox);
        box->setObjectName(QLatin1String(s->control));
        boxes_.insert(settingKey(*s), box);
        cbIncludeInfo_ << box;
        bracketGrid->addWidget(box, i / 3, i % 3);
    }
    connect(boxes_.value(kJavascript), &QCheckBox::toggled, this, [this](bool on) {
        boxes_.value(QStringLiteral("Include Email Link on Brackets"))->setEnabled(on);
        for (QCheckBox *box : cbIncludeInfo_)
            box->setEnabled(on);
    });
    for (int i = 2; i < 7; ++i)
        connect(fldInfo_[i], &QLineEdit::textChanged, cbIncludeInfo_[i - 2], &QCheckBox::setText);

    form->addRow(QStringLiteral("Web Table Rows"), addField(page, "Web Table Rows Count", true));
    cBoxWebReportExtension_ = new QComboBox(page);
    cBoxWebReportExtension_->setObjectName(QStringLiteral("cBoxWebReportExtension"));
    cBoxWebReportExtension_->addItems({QStringLiteral(".htm"), QStringLiteral(".html")});
    form->addRow(QStringLiteral("Web Reports Extension"), cBoxWebReportExtension_);
    cBoxScoreFormat_ = new QComboBox(page);
    cBoxScoreFormat_->setObjectName(QStringLiteral("cBoxScoreFormat"));
    cBoxScoreFormat_->addItems(
        {QStringLiteral("0"), QStringLiteral("0.0"), QStringLiteral("0.00"), QStringLiteral("0.000")});
    form->addRow(QStringLiteral("Score Format"), cBoxScoreFormat_);
    efBktWinPopupWidth_ = new numberTextField(page);
    efBktWinPopupWidth_->setObjectName(QStringLiteral("efBktWinPopupWidth"));
    efBktWinPopupHeight_ = new numberTextField(page);
    efBktWinPopupHeight_->setObjectName(QStringLiteral("efBktWinPopupHeight"));
    auto *dims = new QHBoxLayout;
    dims->addWidget(efBktWinPopupWidth_);
    dims->addWidget(new QLabel(QStringLiteral("x"), page));
    dims->addWidget(efBktWinPopupHeight_);
    form->addRow(QStringLiteral("Bracket Window Size"), dims);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(boxes);
    layout->addWidget(bracketBox);
    layout->addStretch();
    return page;
}

QWidget *ccPrefs::buildPrintingPage() {
    auto *page = new QWidget(this);
    auto *boxes = new QGridLayout;
    addBoxes(page, int(Page::Printing), boxes, 1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Header Margin (inches)"), addField(page, "Print Header Margin", true));
    form->addRow(QStringLiteral("Footer Margin (inches)"), addField(page, "Print Footer Margin", true));
    efHeaderST_ = new FontEditField(page);
    efHeaderST_->setObjectName(QStringLiteral("efHeaderST"));
    efFooterST_ = new FontEditField(page);
    efFooterST_->setObjectName(QStringLiteral("efFooterST"));
    for (FontEditField *f : {efHeaderST_, efFooterST_})
        f->setMaximumHeight(60);
    form->addRow(QStringLiteral("Header"), efHeaderST_);
    form->addRow(QStringLiteral("Footer"), efFooterST_);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(boxes);
    layout->addLayout(form);
    layout->addStretch();
    return page;
}

std::function<QColor(const QColor &current, QWidget *parent)> &ccPrefs::colorChooser() {
    static std::function<QColor(const QColor &, QWidget *)> chooser =
        [](const QColor &current, QWidget *parent) { return QColorDialog::getColor(current, parent); };
    return chooser;
}

void ccPrefs::paintSwatch(QPushButton *button, const QColor &color) {
    QPixmap swatch(16, 16);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
}

void ccPrefs::showBackgroundPreview(int state) {
    switch (state) {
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

QPushButton *ccPrefs::addColorButton(QWidget *page, const char *name, const char *key, RgbColor *shared,
                                     std::function<void(const QColor &)> chosenColour) {
    auto *button = new QPushButton(page);
    button->setObjectName(QLatin1String(name));
    const QString storeKey = QLatin1String(key);
    const auto current = [this, storeKey, shared] {
        return shared ? *shared : pool_.store().GetColor(storeKey, RgbColor::fromRgb(0xE9E9E9));
    };
    const auto toQColor = [](const RgbColor &c) { return QColor(c.red, c.green, c.blue); };
    paintSwatch(button, toQColor(current()));
    connect(button, &QPushButton::clicked, this, [=, this] {
        const QColor chosen = colorChooser()(toQColor(current()), this);
        if (!chosen.isValid())
            return;
        const RgbColor color = RgbColor::fromRgb(chosen.rgb() & 0xFFFFFF);
        if (shared)
            *shared = color;
        if (chosenColour)
            chosenColour(chosen);
        pool_.rememberSettings([storeKey, color](FileClass &s) { s.SetColor(storeKey, color); });
        paintSwatch(button, chosen);
    });
    return button;
}

// ---------------------------------------------------------------- loading

void ccPrefs::Initialize(PrefsHost *host, QWidget *window) {
    host_ = host;
    cw_ = window;
    userSelectedEntry = host_ ? host_->prefsTakeSelectedEntry() : -1;
    const FileClass &fc = pool_.store();
    setCurrentPage(qBound(0, fc.GetInteger(kPanelIndex, 0), 8));
    if (cw_) {
        const int height = qBound(200, fc.GetInteger(kWindowHeight, pageHeight(0) + kButtonBand), 2000);
        cw_->resize(cw_->width(), height);
    }
    loadPlainSettings();
    email_->Initialize(pool_, keyring_);
    internet_->Initialize(pool_);
    scoring_->Initialize(pool_);
    loadPayouts();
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
        it.value()->setChecked(it.key() == kDontAsk ? !value : value);
    }
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        const PoolSettings::Setting *s = PoolSettings::find(it.key());
        QString text = fc.GetString(it.key(), PoolSettings::defaultText(*s));
        if (s->type != PoolSettings::Type::String)
            text = PoolSettings::numberText(PoolSettings::leadingNumber(text));
        it.value()->setText(text);
    }
    const bool javascript = boxes_.value(kJavascript)->isChecked();
    boxes_.value(QStringLiteral("Include Email Link on Brackets"))->setEnabled(javascript);
    for (QCheckBox *box : cbIncludeInfo_)
        box->setEnabled(javascript);
    for (int i = 0; i < 7; ++i) {
        const QString key = QStringLiteral("Entry Field Name %1").arg(i);
        fldInfo_[i]->setText(fc.GetString(key, PoolSettings::defaultText(*PoolSettings::find(key))));
    }
    for (int i = 0; i < 2; ++i) {
        const int n =
            TallyhouseGlobals::SystemPrefs().GetInteger(QLatin1String(kPictureKeys[i]), kPictureDefaults[i]);
        popup_[i]->setCurrentIndex(n >= 0 && n <= 9 ? n : kPictureDefaults[i]);
    }
    const int state = fc.GetInteger(kBackgroundState, 2);
    puBackground_State_->setCurrentIndex(state >= 0 && state <= 2 ? state : 2);
    bWin_back_color_->setEnabled(puBackground_State_->currentIndex() == 1);
    // The preview shows what the popups hold even where a selection did not change.
    cBack_->emptySlot()->setPicture(TallyhouseGlobals::bkt_pic1());
    cBack_->teamSlot()->setPicture(TallyhouseGlobals::bkt_pic2());
    showBackgroundPreview(puBackground_State_->currentIndex());
    const QString extension = fc.GetString(QStringLiteral("Web Reports Extension"), QStringLiteral(".htm"));
    cBoxWebReportExtension_->setCurrentIndex(extension.compare(QLatin1String(".html"), Qt::CaseInsensitive) ==
                                             0);
    const int format = cBoxScoreFormat_->findText(
        fc.GetString(QStringLiteral("Scoring Number Format"), QStringLiteral("0")));
    cBoxScoreFormat_->setCurrentIndex(qMax(0, format));
    const QPair<QString, QString> dims =
        PoolSettings::splitDimensions(fc.GetString(kPopupDimensions, QStringLiteral("1000,750")));
    efBktWinPopupWidth_->setText(dims.first);
    efBktWinPopupHeight_->setText(dims.second);
    StyledTextQt::setStyledText(efHeaderST_,
                                XMLStyledText::LoadStyleFromString(fc.GetString(
                                    kHeaderXml, PoolSettings::defaultText(*PoolSettings::find(kHeaderXml)))));
    StyledTextQt::setStyledText(efFooterST_,
                                XMLStyledText::LoadStyleFromString(fc.GetString(
                                    kFooterXml, PoolSettings::defaultText(*PoolSettings::find(kFooterXml)))));
}

void ccPrefs::loadPayouts() {
    const FileClass &fc = pool_.store();
    efEntryFee_->setText(fc.GetString(kEntryFee, QStringLiteral("$10")));
    efZiviRazFee_->setText(fc.GetString(kZiviRazFee, QStringLiteral("$1")));
    QList<double> percentages;
    fc.GetArrayDouble(kPayoutPercentages, percentages);
    if (percentages.isEmpty()) {
        percentages = PoolSettings::defaultDoubles(*PoolSettings::find(kPayoutPercentages));
        pool_.rememberSettings(
            [percentages](FileClass &s) { s.SetArrayDouble(kPayoutPercentages, percentages); });
    }
    efPayoutPlaces_->setText(
        QString::number(qMin(percentages.size(), qsizetype(PayoutListModel::kMostRows))));
    lbPayoutPct_->list()->setPercentages(percentages);
    updatePayoutTotal();
}

void ccPrefs::efPayoutPlaces_TextChange(const QString &text) {
    if (text.isEmpty())
        return;
    PayoutsChanged = true;
    lbPayoutPct_->changePayouts(text);
    updatePayoutTotal();
}

void ccPrefs::updatePayoutTotal() {
    stTotal_->setText(QStringLiteral("Total: %1%").arg(PoolSettings::numberText(lbPayoutPct_->SumColumn(1))));
}

// ---------------------------------------------------------------- pages and the window

int ccPrefs::currentPage() const {
    return ppPrefs_->currentIndex();
}

void ccPrefs::setCurrentPage(int page) {
    ppPrefs_->setCurrentIndex(qBound(0, page, 8));
}

void ccPrefs::GoToPanel(const QString &name) {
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
    AKWidgetAnimation::Animate(cw_, Rect{g.left(), g.top(), g.width(), height + kButtonBand}, 0.15, 0);
}

void ccPrefs::ppPrefs_Close() {
    const int page = currentPage();
    const int height = cw_ ? cw_->height() : pageHeight(page) + kButtonBand;
    pool_.rememberSettings([page, height](FileClass &s) {
        s.SetInteger(kPanelIndex, page);
        s.SetInteger(kWindowHeight, height);
    });
}

bool ccPrefs::teamsDidChange() const {
    return teams_->teamsDidChange();
}

// ---------------------------------------------------------------- OK

PrefsOk::Outcome ccPrefs::check() {
    PrefsOk::Steps steps;
    steps.placesText = efPayoutPlaces_->text();
    steps.entryCount = qint32(qMax<qsizetype>(0, pool_.entries().size() - 1));
    steps.storedPlaces = pool_.store().GetInteger(kPayoutPlaces, 5);
    steps.checkValues = [this] {
        return PrefsOk::checkPopupDimensions(efBktWinPopupWidth_->text(), efBktWinPopupHeight_->text());
    };
    steps.saveEmail = [this](QString &reason) { return email_->SaveValues(reason); };
    steps.saveInternet = [this](QString &message, QString &explanation) {
        return internet_->SaveSettings(message, explanation);
    };
    const PrefsOk::Outcome outcome = PrefsOk::run(steps, prompter_);
    if (outcome.stop == PrefsOk::Stop::Places)
        efPayoutPlaces_->setText(outcome.placesText);
    else if (outcome.page >= 0)
        setCurrentPage(outcome.page);
    return outcome;
}

void ccPrefs::SavePreferences() {
    // Every value converted first, then written in one change of the pool.
    FileClass staged;
    scoring_->ApplyScoringChanges();
    if (AppearanceChanged)
        staged.SetInteger(kBackgroundState, puBackground_State_->currentIndex());
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        staged.SetBoolean(it.key(),
                          it.key() == kDontAsk ? !it.value()->isChecked() : it.value()->isChecked());
    for (int i = 0; i < 7; ++i)
        staged.SetString(QStringLiteral("Entry Field Name %1").arg(i), fldInfo_[i]->text());
    const QList<double> percentages = lbPayoutPct_->list()->percentages();
    if (PayoutsChanged) {
        staged.SetInteger(kPayoutPlaces, PoolSettings::leadingWhole(efPayoutPlaces_->text()));
    }
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        const PoolSettings::Setting *s = PoolSettings::find(it.key());
        const QString text = it.value()->text();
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
    staged.SetString(QStringLiteral("Web Reports Extension"), cBoxWebReportExtension_->currentText());
    staged.SetString(QStringLiteral("Scoring Number Format"), cBoxScoreFormat_->currentText());
    staged.SetString(kPopupDimensions, PoolSettings::joinDimensions(efBktWinPopupWidth_->text().trimmed(),
                                                                    efBktWinPopupHeight_->text().trimmed()));
    const QString arial = QStringLiteral("Arial");
    staged.SetString(kHeaderXml,
                     XMLStyledText::ToString(StyledTextQt::styledText(efHeaderST_->document()), arial));
    staged.SetString(kFooterXml,
                     XMLStyledText::ToString(StyledTextQt::styledText(efFooterST_->document()), arial));

    if (AppearanceChanged)
        for (int i = 0; i < 2; ++i)
            TallyhouseGlobals::SystemPrefs().SetInteger(QLatin1String(kPictureKeys[i]),
                                                        popup_[i]->currentIndex());

    const bool payouts = PayoutsChanged;
    pool_.changeSettings([&staged, &percentages, payouts](FileClass &store) {
        for (const QString &key : staged.Keys())
            store.SetString(key, staged.GetString(key, QString()));
        if (payouts)
            store.SetArrayDouble(kPayoutPercentages, percentages);
    });
    PrefsApplied applied;
    applied.appearanceChanged = AppearanceChanged;
    applied.selectEntry = userSelectedEntry;
    if (teamsDidChange()) {
        applied.teamsChanged = true;
        if (teams_->SavePreferences())
            applied.selectEntry = -1;
    }
    applied.updateResults = teams_->updateResults();
    pool_.rescore();
    if (host_)
        host_->prefsApplied(applied);
}
