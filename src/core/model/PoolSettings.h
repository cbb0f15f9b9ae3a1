#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

#include "core/store/RgbColor.h"

class FileClass;

// Every setting of a pool, in one table: its key, its value type, its
// default, the page of the preferences that shows it ("no page" for the
// settings that other windows keep) and what a change of it makes stale. Each
// setting is a typed constant below, read and written through it; a key's text
// and its default are written only in the table. The table drives the defaults
// of a new pool ("DefaultPreferences.txt" holds the same values for every
// setting of a page), the preferences' loading and saving of the plain check
// boxes and fields, the checks, and what PoolDocument::changeSettings makes
// stale.
//
// Keys of the pool's records rather than settings ("Pool Entries", "Pool
// Teams", "Reports", "Region Names", the style sheets) are kept by the code of
// those records and are not in the table.
namespace PoolSettings {

enum class Type { Boolean, Integer, Double, String, DoubleArray, IntegerArray, Bounds, Folder, Color };

// Pages of the preferences, in page order; None for a setting that no page shows.
enum class Page {
    Teams,
    Scoring,
    Appearance,
    FieldNames,
    Payouts,
    Reports,
    Printing,
    Email,
    Internet,
    Window,
    None
};

// What a change of a setting makes out of date: nothing, the report tables,
// or the scores (and with them everything derived from them).
enum class Stale { Nothing, Reports, Scores };

struct Setting {
    const char *key;
    Type type;
    const char *defaultValue; // "True"/"False", a number, a text, numbers joined by "," or a colour "RRGGBB"
    Page page;
    // The control that shows it on its page ("" when a panel of its own does)
    // and that control's caption ("" when it has none).
    const char *control;
    const char *caption;
    Stale stale;

    QString name() const { return QLatin1String(key); }
};

// A setting read and written as a T: bool, qint32, double, QString, a colour
// or a list of doubles or whole numbers. get() gives the table's default when the pool
// lacks the key.
template <typename T> struct Key : Setting {
    T get(const FileClass &store) const;
    // For a key whose default is known only at run time (the row's default is
    // then empty, and its comment names the value): whenAbsent while the pool
    // lacks the key.
    T get(const FileClass &store, const T &whenAbsent) const;
    void set(FileClass &store, const T &value) const;
    // True when the pool holds the key (a list: its count).
    bool present(const FileClass &store) const;
    // Reads into values; for a list its elements stand for the absent ones,
    // and false comes with the reason when the stored count cannot be trusted
    // (values then untouched).
    bool read(const FileClass &store, T &values, QString *problem = nullptr) const;
};

extern template struct Key<bool>;
extern template struct Key<qint32>;
extern template struct Key<double>;
extern template struct Key<QString>;
extern template struct Key<QList<double>>;
extern template struct Key<QList<qint32>>;
extern template struct Key<RgbColor>;

using BoolKey = Key<bool>;
using IntKey = Key<qint32>;
using DoubleKey = Key<double>;
using TextKey = Key<QString>;
using NumbersKey = Key<QList<double>>;
using WholesKey = Key<QList<qint32>>;
using ColorKey = Key<RgbColor>;

// A folder, kept as its absolute path; absent for none.
struct FolderKey : Setting {
    // The stored folder when its path resolves (absolute, in a folder that
    // exists), else the default file folder.
    QString get(const FileClass &store) const;
    // The stored folder when its path resolves, else none (empty).
    QString stored(const FileClass &store) const;
    // An empty path removes the key.
    void set(FileClass &store, const QString &path) const;
};

// A window's bounds, kept as left, top, width and height; absent until the
// window stores them.
struct BoundsKey : Setting {
    bool present(const FileClass &store) const;
    // Applies the stored bounds to bounds when they lie on the screen area
    // available; whether they were applied.
    bool get(const FileClass &store, QRect &bounds, const QRect &available) const;
    // No bounds removes the key.
    void set(FileClass &store, const std::optional<QRect> &bounds) const;
};

// A numbered family of keys: prefix + index in decimal + suffix ("Entry Field
// Name 3", "Editfield Report (12)"), index first to last (last < 0: no upper
// bound). whenAbsent is what a reader gets while the pool lacks the key of an
// index; it can differ from what a new pool is seeded with, which the rows of
// a family with a page hold one per index.
struct Family {
    const char *prefix;
    const char *suffix;
    int first;
    int last;
    Type type;
    const char *whenAbsent;
    Stale stale;

    QString name(int index) const;
    // The index of a stored key of the family (letter case ignored), or -1.
    int indexOf(const QString &storedKey) const;
};

template <typename T> struct FamilyKey : Family {
    T get(const FileClass &store, int index) const;
    // whenAbsent in place of the family's own (a default known only at run time).
    T get(const FileClass &store, int index, const T &whenAbsent) const;
    void set(FileClass &store, int index, const T &value) const;
};

extern template struct FamilyKey<bool>;
extern template struct FamilyKey<QString>;

// A text setting as one reader reads it: the row's key, with that reader's own
// default while the pool lacks the key (the row's default is the one the
// preferences show). Once the preferences write the key, every reader reads
// the same value.
struct TextReading {
    const TextKey &key;
    const char *whenAbsent;

    QString get(const FileClass &store) const;
};

// Teams
extern const TextKey firstFourNextTeamIndexes;
extern const BoolKey displayFirstFourOnTop;
extern const BoolKey updateTheResults;
// Scoring
extern const NumbersKey scoringBasic;
extern const NumbersKey scoringSeedXWeights;
extern const NumbersKey scoringEveryUpset;
extern const NumbersKey scoringUpsetSeedDifferential;
extern const BoolKey usingBasicScoring;
extern const BoolKey usingSeedXRound;
extern const BoolKey usingUpsetPoints;
extern const BoolKey usingUpsetSeeds;
extern const IntKey tiebreaker;
extern const BoolKey tiebreakerFirstPlace;
// Appearance
extern const BoolKey displayHelpTags;
extern const BoolKey guiBktCorrectAndIncorrect;
extern const BoolKey verifyBrackets;
extern const IntKey backgroundAppearanceState;
// The colours, stored the moment the manager picks one (no page default).
extern const ColorKey backgroundAppearanceColor;
extern const ColorKey correctPickColor;   // default: TallyhouseGlobals::kCorrectPickColor
extern const ColorKey dontCountPickColor; // default: TallyhouseGlobals::kDontCountPickColor
// Field names: "Entry Field Name 0" to 6 and "Entry Field Mult Lines 0" to 6.
// The rows (entryFieldName(i), entryFieldMultLines(i)) hold what a new pool is
// seeded with and what the preferences show; the families give what every
// other reader gets from a pool that lacks the key: the empty name, and a
// field on one line.
constexpr int kEntryFields = 7;
const TextKey &entryFieldName(int index);
const BoolKey &entryFieldMultLines(int index);
extern const FamilyKey<QString> entryFieldNames;
extern const FamilyKey<bool> entryFieldsMultLines;
// Payouts
extern const TextKey entryFee;
extern const TextKey ziviRazEntryFee;
extern const NumbersKey payoutPercentages;
extern const IntKey payoutPlaces;
// Reports
// "Web Pool Title": the row's default is what the preferences show while the
// pool lacks the key; the report pages and the printed brackets read it with
// defaults of their own (webPoolTitleOnReportPages, webPoolTitleOnBrackets).
extern const TextKey webPoolTitle;
extern const TextReading webPoolTitleOnReportPages;
extern const TextReading webPoolTitleOnBrackets;
extern const BoolKey webDisplayPoolTitle;
extern const BoolKey webDisplayTeamRecords;
extern const BoolKey webBktCorrectAndIncorrect;
extern const BoolKey showMovementOnStandings;
extern const BoolKey includeKeyOnReports;
extern const BoolKey includeUpsetsInTotalScore;
extern const BoolKey includeUpsetsInRoundScores;
extern const BoolKey showEliminatedOnStandings;
extern const BoolKey dontAskForPossibleOutcomes;
extern const BoolKey useHorizontalBrackets;
extern const BoolKey includeDontCountsInPct;
extern const BoolKey includeBogusEntries;
extern const BoolKey showCreatedFilesInFinder;
extern const BoolKey createXmlFiles;
extern const IntKey webTableRowsCount;
// Read it through webReportsExtension(store), which refuses what no page may use.
extern const TextKey webReportsExtensionKey;
extern const TextKey scoringNumberFormat;
extern const BoolKey useJavascriptBrackets;
extern const BoolKey includeEmailLinkOnBrackets;
// "Include Info0 on Brackets" to "Include Info4 on Brackets".
constexpr int kBracketInfoFields = 5;
const BoolKey &includeInfoOnBrackets(int index);
extern const FamilyKey<bool> includeInfoOnBracketsFamily;
extern const BoolKey webDisplayDate;
extern const BoolKey webDisplayTime;
extern const BoolKey finalFourCompactFormat;
extern const BoolKey bracketLinkOpensInNewWindow;
extern const TextKey bracketLinkWindowPopupDimensions;
// Printing
extern const BoolKey showEmailOnBracket;
extern const DoubleKey printHeaderMargin;
extern const DoubleKey printFooterMargin;
extern const BoolKey displayReportTitle;
extern const BoolKey displayReportDate;
extern const BoolKey displayPageNumbers;
extern const TextKey reportsHeaderStyledText;
extern const TextKey reportsFooterStyledText;
// Internet
extern const TextKey httpProxyAddress;
extern const IntKey httpProxyPort;
// The preferences window itself
extern const IntKey prefsPanelIndex;
extern const IntKey prefsWindowHeight;
// Kept by other windows (no page)
extern const IntKey proxyConnectionType; // absent until the manager chooses
extern const BoolKey lockEntries;
extern const BoolKey showMainsInListbox;
extern const BoolKey showZiviRazsInListbox;
extern const IntKey listboxSortIndex;
extern const IntKey pagePanelValue;
extern const BoundsKey bracketWindow;
extern const BoolKey promptUserBaseline;
extern const BoolKey promptForBaselines;
extern const TextKey movementBaseline;
extern const TextKey reportUpImageUrl;
extern const TextKey reportDownImageUrl;
extern const IntKey baselinesWindowPanelIndex;
extern const BoundsKey baselinesWindow;
extern const WholesKey reportsCompareIdArray;
extern const FolderKey webSiteFolder;
extern const IntKey splitterDatabasePosition;
extern const IntKey splitterBracketPosition; // default: the splitter's place now
extern const IntKey ssReportsHorz;           // -1: the splitter stays where it is
extern const IntKey ssReportsVert;
extern const IntKey lastSelectedReport;
extern const TextKey lastFilter;
extern const BoolKey subReportsOnOnePage;
// "Editfield Report (n)": the content of the custom report at index n.
extern const FamilyKey<QString> editfieldReport;
// Kept by opening and saving
extern const IntKey nextId; // the last entry ID handed out; -1 for none yet
extern const TextKey applicationName;
extern const TextKey applicationVersion; // default: the running program's version
extern const BoolKey fileCreatedDateHasBeenSet;
extern const BoolKey playinGame;    // read when converting an earlier edition's pool
extern const IntKey playinNextSeed; // read when converting an earlier edition's pool
// Stored with the team list
extern const TextKey poolTeamsFileYear;
extern const TextKey webEntryFormSharedUrl;
extern const TextKey resultsDbName;
extern const TextKey theResultsUrl;
// The web entry form
extern const TextKey webEntryEmail; // default: "SMTP Email Address"
extern const TextKey webEntryTitle;
extern const TextKey webEntryRedirectUrl;   // default: the maker's server's root address
extern const TextKey webEntryRules;         // default: WebEntryForm::kRulesText
extern const TextKey webEntryRulesNoSubmit; // default: WebEntryForm::kRulesNoSubmit
extern const TextKey webEntryTieText;       // default: the field's text now
extern const TextKey webEntryMailServer;
extern const TextKey webEntryAspScriptUrl;
extern const TextKey webEntryPhpActionUrl;
extern const IntKey webEntryScriptTypeIndex;
extern const IntKey webEntryMethod;
extern const IntKey webEntryDatabaseOption;
extern const BoolKey webEntryFormTemplateHorizontal;
extern const BoolKey webEntryConfirmEmail;  // default: the box's state now
extern const BoolKey webEntryValidateEmail; // default: the box's state now
extern const BoolKey webEntryShowSubmitButton1;
extern const BoolKey webEntryShowSubmitButton2;
extern const BoolKey webEntryShowFavoritesButton;
extern const BoolKey webEntryFillToTheResults;
// 63; read with 48 when the manager turns the limit on.
extern const IntKey webEntryLimitGamesNumber;
// "WebEntry Include Field n" and "WebEntry Required Field n", n = 2 to 6;
// read with the box's state now as the default.
extern const FamilyKey<bool> webEntryIncludeField;
extern const FamilyKey<bool> webEntryRequiredField;
// "Find CB Value n", n = 0 to 6: the fields Find searches; read with the
// sheet's first state (name and e-mail) as the default.
extern const FamilyKey<bool> findCbValue;
// The online database account
extern const TextKey dbPoolMgrKey;
extern const TextKey dbPoolMgrId;
extern const TextKey dbPoolFileId;

// The FTP account (its password is kept in the keyring, never here)
extern const TextKey ftpServerName;
extern const TextKey ftpServerPort; // the port as typed
extern const TextKey ftpServerPath;
extern const TextKey ftpLoginUserName;
extern const BoolKey ftpAnonymous;
extern const BoolKey ftpSecure;
// The automatic update
extern const IntKey autoUpdateType;      // 0 upload to the FTP server, 1 save to a folder
extern const TextKey ftpStartAutoScript; // default: the sheet's start time now
extern const TextKey ftpIntervalScript;  // default: the sheet's interval now
extern const TextKey ftpStopAutoScript;  // default: the sheet's stop time now
extern const BoolKey dontAskForFtpWarning;
// The SMTP account (its password is kept in the keyring, never here)
extern const TextKey smtpEmailName;
extern const TextKey smtpEmailAddress;
extern const TextKey smtpServer;
extern const IntKey smtpPort;
extern const BoolKey smtpUseSsl;
extern const BoolKey smtpAuthentication;
extern const TextKey smtpUsername;
// The e-mail page
extern const IntKey splitterEmailPosition; // default: the splitter's place now
extern const IntKey manageDisplay;
extern const BoolKey manageUseEmailApp;
extern const BoolKey manageUseHtml;
extern const IntKey emailAttachmentState;
extern const TextKey manageEmailBody;
extern const BoolKey manageBcc;
extern const BoolKey manageAppend;
extern const BoolKey showEmailAddresses;
extern const TextKey manageEmailAddresses;    // default: the entrants' addresses listed now
extern const TextKey manageEmailStandingsTop; // default: the field's text now
extern const TextKey manageEmailSubject;
extern const TextKey emailDelimiterCharacter;
// The tips window
extern const IntKey tipsSelection;
extern const BoolKey showTipsAtStartup;
extern const BoundsKey tipsWindow;
// The online database account (the pool manager's password is not kept)
extern const TextKey dbServerPath;
extern const BoolKey dbStoreFilesOnMyServer;
extern const BoolKey dbImportNew;
extern const IntKey dbLastRowImported;
// Other windows
extern const BoolKey messageDontShowWebWizard;
extern const IntKey splitterCssPosition;
extern const BoolKey cssUseColorPicker;
extern const BoundsKey cssStylesWindow;
extern const BoundsKey templateEditWindow;
extern const BoundsKey importTeamsWindow;
extern const BoundsKey htmlViewerWindow;
extern const TextKey ziviRazNameFormat; // default: the quick picks sheet's format now
extern const FolderKey importWebEntryFolder;
extern const FolderKey saveReportAsFolder;
// The entries chosen for the comparison report, as indexes into the entry list.
extern const WholesKey reportsCompareIndexArray;
// The page setup of report printing as last accepted (PageSetupText); empty
// for the platform's defaults.
extern const TextKey printerSettingsKey;

// Every row of the table, in the order of the table. A row missing here would
// make nothing stale and get no default: the table's test compares this list
// and families() with the rows written in PoolSettings.cpp.
const QList<Setting> &all();
// Every numbered family.
const QList<const Family *> &families();
// The setting under key (letter case ignored); nullptr when none.
const Setting *find(const QString &key);
// The setting that a stored key belongs to: the key itself, or for a list
// its count key ("K NElements") and its elements ("K(i)"); nullptr when none.
const Setting *owner(const QString &storedKey);
// What a change of the stored key makes stale: its row's, else its family's;
// nothing for a key the table does not hold.
Stale staleness(const QString &storedKey);
// The default of a setting as a typed value.
bool defaultBoolean(const Setting &setting);
double defaultDouble(const Setting &setting);
RgbColor defaultColor(const Setting &setting);
QList<double> defaultDoubles(const Setting &setting);
QString defaultText(const Setting &setting);

// Writes the default of one setting, or of every setting of a page that the
// store lacks.
void writeDefault(FileClass &store, const Setting &setting);
void writeMissingDefaults(FileClass &store);
// Copies one setting from `from` into `to` by its type (arrays whole).
void copySetting(const FileClass &from, FileClass &to, const Setting &setting);

// The text conversions of the preferences' fields: the value of the text's
// leading decimal number (0 when it has none), and that value made whole.
double leadingNumber(const QString &text);
qint32 leadingWhole(const QString &text);
// A number in its shortest decimal form (0.5, 5, 2.25).
QString numberText(double value);

// "BracketLink Window Popup Dimensions": the text split at its first comma
// into width and height texts, and joined back.
QPair<QString, QString> splitDimensions(const QString &stored);
QString joinDimensions(const QString &width, const QString &height);

// "Web Reports Extension" as the site may use it: ".htm" or ".html" (letter
// case kept); anything else read from a file gives ".htm".
QString webReportsExtension(const QString &stored);
// The extension the pool's site uses now, read from its store at each use, so
// every page name and every link follows a change at once.
QString webReportsExtension(const FileClass &store);

// The page setup of report printing kept with the pool (printerSettingsKey).
QString printerSettings(const FileClass &store);

} // namespace PoolSettings
