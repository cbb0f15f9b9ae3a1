#pragma once

#include <QList>
#include <QString>

class FileClass;

// Every setting of a pool that the preferences edit: its key, its value type,
// the default the preferences show when the pool lacks the key, and the page
// of the preferences it belongs to. The table drives the defaults of a new
// pool ("DefaultPreferences.txt" holds the same values), the preferences'
// loading and saving of the plain check boxes and fields, and the checks.
namespace PoolSettings {

enum class Type { Boolean, Integer, Double, String, DoubleArray };

// Pages of the preferences, in page order.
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
    Window
};

struct Setting {
    const char *key;
    Type type;
    const char *defaultValue; // "True"/"False", a number, a text, or numbers joined by ","
    Page page;
    // The control that shows it on its page ("" when a panel of its own does)
    // and that control's caption ("" when it has none).
    const char *control;
    const char *caption;
};

const QList<Setting> &all();
// The setting under key (letter case ignored); nullptr when none.
const Setting *find(const QString &key);
// The default of a setting as a typed value.
bool defaultBoolean(const Setting &setting);
double defaultDouble(const Setting &setting);
QList<double> defaultDoubles(const Setting &setting);
QString defaultText(const Setting &setting);

// Writes the default of one setting, or of every setting the store lacks.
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

// "Printer Settings": the page setup of report printing as last accepted,
// kept with the pool; empty for the platform's defaults.
inline const QString kPrinterSettings = QStringLiteral("Printer Settings");
QString printerSettings(const FileClass &store);

} // namespace PoolSettings
