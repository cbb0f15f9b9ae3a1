#include "core/model/PoolSettings.h"

#include <QPair>

#include "core/store/FileClass.h"
#include "core/store/Globals.h"

namespace PoolSettings {

namespace {

using T = Type;
using P = Page;

#define TH_HEADER_XML                                                                                        \
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion><SectionText Font=\"Arial\" Size=\"18\" "     \
    "Color=\"000080\" Bold=\"true\" Italic=\"false\" Underline=\"false\"><![CDATA[Report "                   \
    "Title]]></SectionText></StyledQuestion>"
#define TH_FOOTER_XML                                                                                        \
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion><SectionText Font=\"Arial\" Size=\"10\" "     \
    "Color=\"000000\" Bold=\"false\" Italic=\"false\" Underline=\"false\"><![CDATA[Report "                  \
    "Footer]]></SectionText></StyledQuestion>"

const Setting kSettings[] = {
    // Teams
    {"First Four Next Team Indexes", T::String, "6,22,34,50", P::Teams, "", ""},
    {"Display First Four on Top", T::Boolean, "True", P::Teams, "cbDisplayFirstFour", ""},
    {"Update The Results", T::Boolean, "False", P::Teams, "cbUpdateScores", ""},
    // Scoring
    {"Scoring: Basic", T::DoubleArray, "0,5,10,20,30,40,50", P::Scoring, "", ""},
    {"Scoring: Seed X Weights", T::DoubleArray, "0,0,0,0,0,0,0", P::Scoring, "", ""},
    {"Scoring: Every Upset", T::DoubleArray, "0,0,0,0,0,0,0", P::Scoring, "", ""},
    {"Scoring: Upset Seed Differential", T::DoubleArray, "0,0,0,0,0,0,0", P::Scoring, "", ""},
    {"Using Basic Scoring", T::Boolean, "True", P::Scoring, "", ""},
    {"Using Seed X Round", T::Boolean, "False", P::Scoring, "", ""},
    {"Using Upset Points", T::Boolean, "False", P::Scoring, "", ""},
    {"Using Upset Seeds", T::Boolean, "False", P::Scoring, "", ""},
    {"Tiebreaker", T::Integer, "0", P::Scoring, "", ""},
    {"Tiebreaker First Place", T::Boolean, "False", P::Scoring, "", ""},
    // Appearance
    {"Display Help Tags", T::Boolean, "True", P::Appearance, "cbHelpTags", "Display Help Tags"},
    {"GUI Bkt Correct & Incorrect", T::Boolean, "False", P::Appearance, "cbGUIvisuals",
     "Show Incorrect on Brackets (strikethru)"},
    {"Verify Brackets", T::Boolean, "True", P::Appearance, "cbVerifyBrackets",
     "Verify Brackets are complete"},
    {"Background Appearance State", T::Integer, "2", P::Appearance, "puBackground_State", ""},
    // Field Names
    {"Entry Field Name 0", T::String, "Display Name", P::FieldNames, "fldInfo0", ""},
    {"Entry Field Name 1", T::String, "Email", P::FieldNames, "fldInfo1", ""},
    {"Entry Field Name 2", T::String, "First Name", P::FieldNames, "fldInfo2", ""},
    {"Entry Field Name 3", T::String, "Last Name", P::FieldNames, "fldInfo3", ""},
    {"Entry Field Name 4", T::String, "Phone", P::FieldNames, "fldInfo4", ""},
    {"Entry Field Name 5", T::String, "Address", P::FieldNames, "fldInfo5", ""},
    {"Entry Field Name 6", T::String, "Smack", P::FieldNames, "fldInfo6", ""},
    {"Entry Field Mult Lines 0", T::Boolean, "False", P::FieldNames, "cbMultiline0",
     "Field has multiple lines"},
    {"Entry Field Mult Lines 1", T::Boolean, "False", P::FieldNames, "cbMultiline1",
     "Field has multiple lines"},
    {"Entry Field Mult Lines 2", T::Boolean, "False", P::FieldNames, "cbMultiline2",
     "Field has multiple lines"},
    {"Entry Field Mult Lines 3", T::Boolean, "False", P::FieldNames, "cbMultiline3",
     "Field has multiple lines"},
    {"Entry Field Mult Lines 4", T::Boolean, "False", P::FieldNames, "cbMultiline4",
     "Field has multiple lines"},
    {"Entry Field Mult Lines 5", T::Boolean, "True", P::FieldNames, "cbMultiline5",
     "Field has multiple lines"},
    {"Entry Field Mult Lines 6", T::Boolean, "True", P::FieldNames, "cbMultiline6",
     "Field has multiple lines"},
    // Payouts
    {"Entry Fee", T::String, "$10", P::Payouts, "efEntryFee", ""},
    {"ZiviRaz Entry Fee", T::String, "$1", P::Payouts, "efZiviRazFee", ""},
    {"Payout Percentages", T::DoubleArray, "50,20,15,10,5", P::Payouts, "", ""},
    {"Payout Places", T::Integer, "5", P::Payouts, "efPayoutPlaces", ""},
    // Reports
    {"Web Pool Title", T::String, "Tallyhouse Madness 2014", P::Reports, "efPoolTitle", ""},
    {"Web Display Pool Title", T::Boolean, "False", P::Reports, "cbDisplayTitle", "Display on Reports"},
    {"Web Display Team Records", T::Boolean, "True", P::Reports, "cbTeamRecords", "Display Team Records"},
    {"Web Bkt Correct & Incorrect", T::Boolean, "True", P::Reports, "cbWebScores",
     "Show Correct/Incorrect on Brackets"},
    {"Show Movement on Standings", T::Boolean, "False", P::Reports, "cbMovement",
     "Show 'Movement' on Standings"},
    {"Include Key on Reports", T::Boolean, "True", P::Reports, "cbShowResults",
     "Show 'The Results' on Standings"},
    {"Include Upsets In Total Score", T::Boolean, "True", P::Reports, "cbIncludeUpsetsInTotal",
     "Include Upset Scoring in Total Score"},
    {"Include Upsets In Round Scores", T::Boolean, "True", P::Reports, "cbIncludeUpsetsInScores",
     "Include Upset Scoring in Round Scores"},
    {"Show Eliminated on Standings", T::Boolean, "True", P::Reports, "cbTeamsEliminated",
     "Show Teams Eliminated on Standings"},
    {"Dont Ask for Possible Outcomes", T::Boolean, "False", P::Reports, "cbPromptPossibles",
     "Prompt before calculating Possible Outcomes"},
    {"Use Horizontal Brackets", T::Boolean, "False", P::Reports, "cbBracketHorizontal",
     "Horizontal (Landscape) Form Layout"},
    {"Include Dont Counts In Pct", T::Boolean, "True", P::Reports, "cbInclDontCountsinPct",
     "Include Don't Counts in Pick Pct. Calculation"},
    {"Include Bogus Entries", T::Boolean, "False", P::Reports, "cbIncludeBogusEntires",
     "Include Bogus Entries on Summary Report"},
    {"Show Created Files in Finder", T::Boolean, "True", P::Reports, "cbShowFiles",
     "Show Files After Creating Web Reports"},
    {"Create XML Files", T::Boolean, "False", P::Reports, "cbCreateXMLFiles",
     "Create XML Files When Creating Web Reports"},
    {"Web Table Rows Count", T::Integer, "1000", P::Reports, "efWebTableRows", ""},
    {"Web Reports Extension", T::String, ".htm", P::Reports, "cBoxWebReportExtension", ""},
    {"Scoring Number Format", T::String, "0", P::Reports, "cBoxScoreFormat", ""},
    {"Use Javascript Brackets", T::Boolean, "True", P::Reports, "cbBracketType",
     "Use Javascript for Creating Brackets"},
    {"Include Email Link on Brackets", T::Boolean, "False", P::Reports, "cbIncludeEmalLink",
     "Include Email Link on Brackets"},
    {"Include Info0 on Brackets", T::Boolean, "False", P::Reports, "cbIncludeInfo0", "Include Info #1 Field"},
    {"Include Info1 on Brackets", T::Boolean, "False", P::Reports, "cbIncludeInfo1", "Include Info #2 Field"},
    {"Include Info2 on Brackets", T::Boolean, "False", P::Reports, "cbIncludeInfo2", "Include Info #3 Field"},
    {"Include Info3 on Brackets", T::Boolean, "False", P::Reports, "cbIncludeInfo3", "Include Info #4 Field"},
    {"Include Info4 on Brackets", T::Boolean, "False", P::Reports, "cbIncludeInfo4", "Include Info #5 Field"},
    {"Web Display Date", T::Boolean, "True", P::Reports, "cbDisplayDate", "Display Date on Reports"},
    {"Web Display Time", T::Boolean, "True", P::Reports, "cbDisplayTime", "Display Time on Reports"},
    {"Final Four Compact Format", T::Boolean, "True", P::Reports, "cbCompactView",
     "Final Four Compact Format on Standings"},
    {"BracketLink Opens in new Window", T::Boolean, "False", P::Reports, "cbBracketLinks",
     "Bracket Links Open in New Window"},
    {"BracketLink Window Popup Dimensions", T::String, "1000,750", P::Reports, "", ""},
    // Printing
    {"Show Email on Bracket", T::Boolean, "True", P::Printing, "cbPrintEmail", "Show Email on Bracket"},
    {"Print Header Margin", T::Double, "0.5", P::Printing, "efReportsHeaderMargin", ""},
    {"Print Footer Margin", T::Double, "0.5", P::Printing, "efReportsFooterMargin", ""},
    {"Display Report Title", T::Boolean, "True", P::Printing, "cbReportsDisplayTitle",
     "Display Report Title"},
    {"Display Report Date", T::Boolean, "True", P::Printing, "cbReportsShowDate",
     "Show Today's Date on Report"},
    {"Display Page Numbers", T::Boolean, "False", P::Printing, "cbDisplayPageNumbers",
     "Display Page Numbers"},
    {"Reports Header Styled Text", T::String, TH_HEADER_XML, P::Printing, "efHeaderST", ""},
    {"Reports Footer Styled Text", T::String, TH_FOOTER_XML, P::Printing, "efFooterST", ""},
    // Internet ("Proxy Connection Type" stays absent until the manager chooses)
    {"HTTP Proxy Address", T::String, "", P::Internet, "fldProxy", ""},
    {"HTTP Proxy Port", T::Integer, "3128", P::Internet, "fldPort", ""},
    // The preferences window itself
    {"Prefs Panel Index", T::Integer, "0", P::Window, "", ""},
    {"Prefs Window Height", T::Integer, "435", P::Window, "", ""},
};

#undef TH_HEADER_XML
#undef TH_FOOTER_XML

} // namespace

const QList<Setting> &all() {
    static const QList<Setting> settings(std::begin(kSettings), std::end(kSettings));
    return settings;
}

const Setting *find(const QString &key) {
    for (const Setting &s : all())
        if (key.compare(QLatin1String(s.key), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

bool defaultBoolean(const Setting &setting) {
    return QLatin1String(setting.defaultValue) == QLatin1String("True");
}

double defaultDouble(const Setting &setting) {
    return Globals::Val(QString::fromUtf8(setting.defaultValue));
}

QList<double> defaultDoubles(const Setting &setting) {
    QList<double> values;
    for (const QString &part : QString::fromUtf8(setting.defaultValue).split(u','))
        values << Globals::Val(part);
    return values;
}

QString defaultText(const Setting &setting) {
    return QString::fromUtf8(setting.defaultValue);
}

void writeDefault(FileClass &store, const Setting &setting) {
    const QString key = QLatin1String(setting.key);
    switch (setting.type) {
    case Type::Boolean:
        store.SetBoolean(key, defaultBoolean(setting));
        break;
    case Type::Integer:
        store.SetInteger(key, qint32(defaultDouble(setting)));
        break;
    case Type::Double:
        store.SetDouble(key, defaultDouble(setting));
        break;
    case Type::String:
        store.SetString(key, defaultText(setting));
        break;
    case Type::DoubleArray:
        store.SetArrayDouble(key, defaultDoubles(setting));
        break;
    }
}

void writeMissingDefaults(FileClass &store) {
    for (const Setting &s : all()) {
        const QString key = QLatin1String(s.key);
        const bool present =
            s.type == Type::DoubleArray ? store.HasKey(FileClass::countKey(key)) : store.HasKey(key);
        if (!present)
            writeDefault(store, s);
    }
}

void copySetting(const FileClass &from, FileClass &to, const Setting &setting) {
    const QString key = QLatin1String(setting.key);
    if (setting.type == Type::DoubleArray) {
        QList<double> values = defaultDoubles(setting);
        from.GetArrayDouble(key, values);
        to.SetArrayDouble(key, values);
    } else {
        to.SetString(key, from.GetString(key, QString()));
    }
}

double leadingNumber(const QString &text) {
    return Globals::Val(text);
}

qint32 leadingWhole(const QString &text) {
    return Globals::ValInt(text);
}

QString numberText(double value) {
    return Globals::Str(value);
}

QPair<QString, QString> splitDimensions(const QString &stored) {
    const qsizetype comma = stored.indexOf(u',');
    if (comma < 0)
        return {stored, QString()};
    const QString rest = stored.mid(comma + 1);
    return {stored.left(comma), rest.left(rest.indexOf(u','))};
}

QString joinDimensions(const QString &width, const QString &height) {
    return width + u',' + height;
}

QString webReportsExtension(const QString &stored) {
    if (stored.compare(QLatin1String(".htm"), Qt::CaseInsensitive) == 0 ||
        stored.compare(QLatin1String(".html"), Qt::CaseInsensitive) == 0)
        return stored;
    return QStringLiteral(".htm");
}

QString printerSettings(const FileClass &store) {
    return store.GetString(kPrinterSettings, QString());
}

QString webReportsExtension(const FileClass &store) {
    return webReportsExtension(
        store.GetString(QStringLiteral("Web Reports Extension"), QStringLiteral(".htm")));
}

} // namespace PoolSettings
