#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>

#include "core/model/PoolSettings.h"
#include "core/prefs/PrefsOk.h"

class AppearancePreview;
class FontEditField;
class Keyring;
class PayoutLB;
class PoolDocument;
class PrefsHost;
class Prompter;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
struct RgbColor;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;
class PrefsToolbar;
class ccEmailSettings;
class ccHTTPSettings;
class ccScoring;
class ccTeamsPage;
class numberTextField;

// The nine pages of the pool's settings (Teams, Scoring, Appearance, Field
// Names, Payouts, Reports, Printing, Email, Internet) with the toolbar that
// switches them. Initialize loads every setting; OK checks them in order
// (PrefsOk) and SavePreferences writes and applies them in one change of the
// pool; the page shown and the window's height are kept per pool.
class ccPrefs : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccPrefs)

public:
    // The toolbar buttons' names, in page order.
    static const QStringList &pageNames();
    // The height each page needs (the window adds 80 for its buttons).
    static int pageHeight(int page);

    // Asks for a colour, starting from current (a colour dialog by default);
    // an invalid colour when the choice was cancelled. Tests answer instead.
    static std::function<QColor(const QColor &current, QWidget *parent)> &colorChooser();

    ccPrefs(PoolDocument &pool, Prompter &prompter, Keyring &keyring, QWidget *parent = nullptr);

    // Binds the panel to the pool and its window and loads the settings.
    void Initialize(PrefsHost *host, QWidget *window);
    // Shows the page of a toolbar button (letter case ignored) and animates the
    // window to its height.
    void GoToPanel(const QString &name);
    // Runs OK's checks; Stop::None when SavePreferences may run.
    PrefsOk::Outcome check();
    // Writes every setting, applies them, marks the pool modified and rescores.
    void SavePreferences();
    // Stores the page shown and the window's height (the window closes).
    void ppPrefs_Close();

    int currentPage() const;
    void setCurrentPage(int page);

    bool teamsDidChange() const;

    ccTeamsPage *teamsPage() const { return teams_; }
    ccScoring *scoringPanel() const { return scoring_; }
    ccEmailSettings *emailPanel() const { return email_; }
    ccHTTPSettings *internetPanel() const { return internet_; }
    PayoutLB *payoutList() const { return lbPayoutPct_; }
    PrefsToolbar *toolbar() const { return toolbar_; }

private:
    bool AppearanceChanged = false;
    bool PayoutsChanged = false;
    QWidget *buildAppearancePage();
    QGroupBox *buildButtonGraphicsGroup(QWidget *page);
    void addSlotPreviews(QGroupBox *group, QGridLayout *groupGrid);
    void addThemesPopup(QGroupBox *group, QGridLayout *groupGrid);
    void addBackgroundRow(QGroupBox *group, QGridLayout *groupGrid);
    void addPickColourRows(QWidget *page, QVBoxLayout *layout);
    QWidget *buildFieldNamesPage();
    QWidget *buildPayoutsPage();
    QWidget *buildReportsPage();
    QVBoxLayout *buildReportsOutputColumn(QGroupBox *group);
    QVBoxLayout *buildReportsBracketColumn(QGroupBox *group);
    void addBracketWindowRows(QGroupBox *group, QVBoxLayout *column);
    void addBracketInfoBoxes(QGroupBox *group, QVBoxLayout *column);
    QWidget *buildPrintingPage();
    // The check box and the field of a plain setting, named and captioned from
    // the table of settings; a label of the pages' shared label array.
    QCheckBox *addBox(QWidget *parent, const PoolSettings::Setting &setting);
    QLineEdit *addField(QWidget *page, const PoolSettings::Setting &setting, bool number);
    QLabel *addLabel(QWidget *parent, int index, const QString &text, Qt::Alignment align);
    void loadPlainSettings();
    void loadPayouts();
    void efPayoutPlaces_TextChange(const QString &text);
    void updatePayoutTotal();
    void ResizeWindow(int pageHeight);
    // A colour button: asks for a colour and stores it at once under key.
    QPushButton *addColorButton(QWidget *page, const char *name, const PoolSettings::ColorKey &key,
                                RgbColor *shared, std::function<void(const QColor &)> chosen = {});
    void showBackgroundPreview(int state);
    static void paintSwatch(QPushButton *button, const QColor &color);

    PoolDocument &pool_;
    Prompter &prompter_;
    Keyring &keyring_;
    PrefsHost *host_ = nullptr;
    QWidget *cw_ = nullptr;
    int userSelectedEntry = -1;

    PrefsToolbar *toolbar_ = nullptr;
    QStackedWidget *ppPrefs_ = nullptr;
    ccTeamsPage *teams_ = nullptr;
    ccScoring *scoring_ = nullptr;
    ccEmailSettings *email_ = nullptr;
    ccHTTPSettings *internet_ = nullptr;

    QHash<QString, QCheckBox *> boxes_;  // by key
    QHash<QString, QLineEdit *> fields_; // by key
    QList<QLineEdit *> fldInfo_;
    QList<QCheckBox *> cbIncludeInfo_;
    QComboBox *popup_[2] = {};
    AppearancePreview *cBack_ = nullptr;
    QComboBox *puBackground_State_ = nullptr;
    QComboBox *cBoxWebReportExtension_ = nullptr;
    QComboBox *cBoxScoreFormat_ = nullptr;
    numberTextField *efBktWinPopupWidth_ = nullptr;
    numberTextField *efBktWinPopupHeight_ = nullptr;
    numberTextField *efPayoutPlaces_ = nullptr;
    QLineEdit *efEntryFee_ = nullptr;
    QLineEdit *efZiviRazFee_ = nullptr;
    PayoutLB *lbPayoutPct_ = nullptr;
    QLabel *stTotal_ = nullptr;
    QComboBox *pmThemes_ = nullptr;
    QPushButton *bWin_back_color_ = nullptr;
    FontEditField *efHeaderST_ = nullptr;
    FontEditField *efFooterST_ = nullptr;
};
