/*
 * Defines the table of per-pool settings kept in a FileClass store. Each row gives the stored key,
 * the value type, the default as text, the preferences page, two more strings and which derived
 * output (scores, reports or nothing) a change makes stale. The Key, FolderKey, BoundsKey,
 * TextReading and FamilyKey wrappers turn rows into typed reads and writes on the store, parsing
 * the text default only when a value is needed. all() gathers the single rows into one list built
 * on first use, which find(), owner() and writeMissingDefaults() walk; families() lists the
 * numbered key groups that staleness() falls back to. Array settings are stored as a count key
 * plus indexed element keys, so presence checks and key ownership go through those forms.
 */
#include "core/model/PoolSettings.h"

#include <QPair>
#include <type_traits>

#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"

namespace PoolSettings {

namespace {

using T = Type;
using P = Page;
using S = Stale;

// Default for reportsHeaderStyledText: a styled-text XML document kept whole as one string value.
// The macro is undefined again after the table so it cannot leak into code that includes this file
// later.
#define TH_HEADER_XML                                                                                        \
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion><SectionText Font=\"Arial\" Size=\"18\" "     \
    "Color=\"000080\" Bold=\"true\" Italic=\"false\" Underline=\"false\"><![CDATA[Report "                   \
    "Title]]></SectionText></StyledQuestion>"
// Default for reportsFooterStyledText, in the same XML form as the header but with a smaller,
// plain style; also undefined after the table.
#define TH_FOOTER_XML                                                                                        \
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion><SectionText Font=\"Arial\" Size=\"10\" "     \
    "Color=\"000000\" Bold=\"false\" Italic=\"false\" Underline=\"false\"><![CDATA[Report "                  \
    "Footer]]></SectionText></StyledQuestion>"

// The movement markup of the standings: a small arrow drawn inline (so no page
// fetches anything from elsewhere), green for a climb and red for a fall.
#define TH_ARROW(points, colour)                                                                             \
    "<img alt=\"\" width=\"10\" height=\"10\" src=\"data:image/svg+xml;utf8,<svg "                           \
    "xmlns='http://www.w3.org/2000/svg' width='10' height='10'><polygon points='" points "' fill='" colour   \
    "'/></svg>\">"

} // namespace

// A plain string of comma-separated numbers, not a DoubleArray, so it is stored under one key and
// owner() never treats it as an array. Any change marks scores stale.
const TextKey firstFourNextTeamIndexes{
    {"First Four Next Team Indexes", T::String, "6,22,34,50", P::Teams, "", "", S::Scores}};
// In every row the fields are, in order: stored key, Type, text default, Page, two further
// strings, and the Stale class that staleness() returns for this key.
const BoolKey displayFirstFourOnTop{{"Display First Four on Top", T::Boolean, "True", P::Teams,
                                     "cbDisplayFirstFour", "Display First Four on Top", S::Reports}};
// Stale::Nothing means a change to this key alone never forces scores or reports to be rebuilt.
const BoolKey updateTheResults{
    {"Update The Results", T::Boolean, "False", P::Teams, "cbUpdateScores", "", S::Nothing}};
// A DoubleArray row: defaultDoubles() splits the default on commas, giving the seven values 0, 5,
// 10, 20, 30, 40, 50. In the store it lives as a count key plus one key per element, which owner()
// maps back to this row.
const NumbersKey scoringBasic{
    {"Scoring: Basic", T::DoubleArray, "0,5,10,20,30,40,50", P::Scoring, "", "", S::Scores}};
// The three scoring arrays below default to seven zeros, the same length as scoringBasic.
const NumbersKey scoringSeedXWeights{
    {"Scoring: Seed X Weights", T::DoubleArray, "0,0,0,0,0,0,0", P::Scoring, "", "", S::Scores}};
const NumbersKey scoringEveryUpset{
    {"Scoring: Every Upset", T::DoubleArray, "0,0,0,0,0,0,0", P::Scoring, "", "", S::Scores}};
const NumbersKey scoringUpsetSeedDifferential{
    {"Scoring: Upset Seed Differential", T::DoubleArray, "0,0,0,0,0,0,0", P::Scoring, "", "", S::Scores}};
const BoolKey usingBasicScoring{{"Using Basic Scoring", T::Boolean, "True", P::Scoring, "", "", S::Scores}};
const BoolKey usingSeedXRound{{"Using Seed X Round", T::Boolean, "False", P::Scoring, "", "", S::Scores}};
const BoolKey usingUpsetPoints{{"Using Upset Points", T::Boolean, "False", P::Scoring, "", "", S::Scores}};
const BoolKey usingUpsetSeeds{{"Using Upset Seeds", T::Boolean, "False", P::Scoring, "", "", S::Scores}};
// Integer defaults are parsed as doubles by defaultDouble() and then truncated to qint32, both in
// Key<qint32>::get and in writeDefault().
const IntKey tiebreaker{{"Tiebreaker", T::Integer, "0", P::Scoring, "", "", S::Scores}};
const BoolKey tiebreakerFirstPlace{
    {"Tiebreaker First Place", T::Boolean, "False", P::Scoring, "", "", S::Scores}};
const BoolKey displayHelpTags{
    {"Display Help Tags", T::Boolean, "True", P::Appearance, "cbHelpTags", "Display Help Tags", S::Nothing}};
const BoolKey guiBktCorrectAndIncorrect{{"GUI Bkt Correct & Incorrect", T::Boolean, "False", P::Appearance,
                                         "cbGUIvisuals", "Show Incorrect on Brackets (strikethru)",
                                         S::Nothing}};
const BoolKey verifyBrackets{{"Verify Brackets", T::Boolean, "True", P::Appearance, "cbVerifyBrackets",
                              "Verify Brackets are complete", S::Nothing}};
// defaultColor() parses this text as a hexadecimal RGB value. The row has Page::None, so
// writeMissingDefaults() never writes it.
const ColorKey backgroundAppearanceColor{
    {"Background Appearance Color", T::Color, "E9E9E9", P::None, "", "", S::Nothing}};
// An empty colour default makes writeDefault() delete the key instead of writing a colour.
const ColorKey correctPickColor{{"kCorrectPickColor", T::Color, "", P::None, "", "", S::Nothing}};
const ColorKey dontCountPickColor{{"kDontCountPickColor", T::Color, "", P::None, "", "", S::Nothing}};
// Stored as an integer even though it sits beside the colour rows; the page field puts it on the
// Appearance page.
const IntKey backgroundAppearanceState{
    {"Background Appearance State", T::Integer, "2", P::Appearance, "puBackground_State", "", S::Nothing}};
namespace {
// Private rows for the numbered entry fields, reached through entryFieldName(), which clamps the
// index. Their keys match the entryFieldNames family exactly: name(3) gives "Entry Field Name 3".
// Because all() lists these rows, find() and owner() resolve such keys to a row before staleness()
// reaches the family.
const TextKey kEntryFieldNames[kEntryFields] = {
    {{"Entry Field Name 0", T::String, "Display Name", P::FieldNames, "fldInfo0", "", S::Reports}},
    {{"Entry Field Name 1", T::String, "Email", P::FieldNames, "fldInfo1", "", S::Reports}},
    {{"Entry Field Name 2", T::String, "First Name", P::FieldNames, "fldInfo2", "", S::Reports}},
    {{"Entry Field Name 3", T::String, "Last Name", P::FieldNames, "fldInfo3", "", S::Reports}},
    {{"Entry Field Name 4", T::String, "Phone", P::FieldNames, "fldInfo4", "", S::Reports}},
    {{"Entry Field Name 5", T::String, "Address", P::FieldNames, "fldInfo5", "", S::Reports}},
    {{"Entry Field Name 6", T::String, "Smack", P::FieldNames, "fldInfo6", "", S::Reports}},
};
} // namespace
namespace {
// Same pattern as kEntryFieldNames, with per-row boolean defaults: the last two fields default to
// "True". They are reached through entryFieldMultLines().
const BoolKey kEntryFieldMultLines[kEntryFields] = {
    {{"Entry Field Mult Lines 0", T::Boolean, "False", P::FieldNames, "cbMultiline0",
      "Field has multiple lines", S::Reports}},
    {{"Entry Field Mult Lines 1", T::Boolean, "False", P::FieldNames, "cbMultiline1",
      "Field has multiple lines", S::Reports}},
    {{"Entry Field Mult Lines 2", T::Boolean, "False", P::FieldNames, "cbMultiline2",
      "Field has multiple lines", S::Reports}},
    {{"Entry Field Mult Lines 3", T::Boolean, "False", P::FieldNames, "cbMultiline3",
      "Field has multiple lines", S::Reports}},
    {{"Entry Field Mult Lines 4", T::Boolean, "False", P::FieldNames, "cbMultiline4",
      "Field has multiple lines", S::Reports}},
    {{"Entry Field Mult Lines 5", T::Boolean, "True", P::FieldNames, "cbMultiline5",
      "Field has multiple lines", S::Reports}},
    {{"Entry Field Mult Lines 6", T::Boolean, "True", P::FieldNames, "cbMultiline6",
      "Field has multiple lines", S::Reports}},
};
} // namespace
// Entry fees are kept as free text with the currency sign, not as numbers.
const TextKey entryFee{{"Entry Fee", T::String, "$10", P::Payouts, "efEntryFee", "", S::Reports}};
const TextKey ziviRazEntryFee{
    {"ZiviRaz Entry Fee", T::String, "$1", P::Payouts, "efZiviRazFee", "", S::Reports}};
// Five percentages, one per default payout place (payoutPlaces defaults to "5"). A change marks
// scores stale, not just reports.
const NumbersKey payoutPercentages{
    {"Payout Percentages", T::DoubleArray, "50,20,15,10,5", P::Payouts, "", "", S::Scores}};
const IntKey payoutPlaces{{"Payout Places", T::Integer, "5", P::Payouts, "efPayoutPlaces", "", S::Scores}};
const TextKey webPoolTitle{
    {"Web Pool Title", T::String, "Tallyhouse Madness 2014", P::Reports, "efPoolTitle", "", S::Reports}};
// A TextReading pairs a key with its own text for an absent value. TextReading::get returns the
// stored title when the key exists, otherwise this empty text, and ignores the row default. The
// two readings below therefore differ only when the key is missing.
const TextReading webPoolTitleOnReportPages{webPoolTitle, ""};
// When the title key is absent, brackets get this text while report pages get an empty title.
const TextReading webPoolTitleOnBrackets{webPoolTitle, "Tallyhouse 2014"};
const BoolKey webDisplayPoolTitle{{"Web Display Pool Title", T::Boolean, "False", P::Reports,
                                   "cbDisplayTitle", "Display on Reports", S::Reports}};
const BoolKey webDisplayTeamRecords{{"Web Display Team Records", T::Boolean, "True", P::Reports,
                                     "cbTeamRecords", "Display Team Records", S::Reports}};
const BoolKey webBktCorrectAndIncorrect{{"Web Bkt Correct & Incorrect", T::Boolean, "True", P::Reports,
                                         "cbWebScores", "Show Correct/Incorrect on Brackets", S::Reports}};
const BoolKey showMovementOnStandings{{"Show Movement on Standings", T::Boolean, "False", P::Reports,
                                       "cbMovement", "Show 'Movement' on Standings", S::Reports}};
const BoolKey includeKeyOnReports{{"Include Key on Reports", T::Boolean, "True", P::Reports, "cbShowResults",
                                   "Show 'The Results' on Standings", S::Reports}};
// The two upset-inclusion switches sit on the Reports page but mark scores stale, because they
// change the totals.
const BoolKey includeUpsetsInTotalScore{{"Include Upsets In Total Score", T::Boolean, "True", P::Reports,
                                         "cbIncludeUpsetsInTotal", "Include Upset Scoring in Total Score",
                                         S::Scores}};
const BoolKey includeUpsetsInRoundScores{{"Include Upsets In Round Scores", T::Boolean, "True", P::Reports,
                                          "cbIncludeUpsetsInScores", "Include Upset Scoring in Round Scores",
                                          S::Scores}};
const BoolKey showEliminatedOnStandings{{"Show Eliminated on Standings", T::Boolean, "True", P::Reports,
                                         "cbTeamsEliminated", "Show Teams Eliminated on Standings",
                                         S::Reports}};
const BoolKey dontAskForPossibleOutcomes{{"Dont Ask for Possible Outcomes", T::Boolean, "False", P::Reports,
                                          "cbPromptPossibles", "Prompt before calculating Possible Outcomes",
                                          S::Nothing}};
const BoolKey useHorizontalBrackets{{"Use Horizontal Brackets", T::Boolean, "False", P::Reports,
                                     "cbBracketHorizontal", "Horizontal (Landscape) Form Layout",
                                     S::Nothing}};
const BoolKey includeDontCountsInPct{{"Include Dont Counts In Pct", T::Boolean, "True", P::Reports,
                                      "cbInclDontCountsinPct",
                                      "Include Don't Counts in Pick Pct. Calculation", S::Scores}};
const BoolKey includeBogusEntries{{"Include Bogus Entries", T::Boolean, "False", P::Reports,
                                   "cbIncludeBogusEntires", "Include Bogus Entries on Summary Report",
                                   S::Reports}};
const BoolKey showCreatedFilesInFinder{{"Show Created Files in Finder", T::Boolean, "True", P::Reports,
                                        "cbShowFiles", "Show Files After Creating Web Reports", S::Nothing}};
const BoolKey createXmlFiles{{"Create XML Files", T::Boolean, "False", P::Reports, "cbCreateXMLFiles",
                              "Create XML Files When Creating Web Reports", S::Nothing}};
// The row count is an integer setting read with the truncated default 1000.
const IntKey webTableRowsCount{
    {"Web Table Rows Count", T::Integer, "1000", P::Reports, "efWebTableRows", "", S::Reports}};
// The stored text is filtered by webReportsExtension(const QString &): anything other than .htm or
// .html is read back as ".htm".
const TextKey webReportsExtensionKey{
    {"Web Reports Extension", T::String, ".htm", P::Reports, "cBoxWebReportExtension", "", S::Reports}};
const TextKey scoringNumberFormat{
    {"Scoring Number Format", T::String, "0", P::Reports, "cBoxScoreFormat", "", S::Reports}};
const BoolKey useJavascriptBrackets{{"Use Javascript Brackets", T::Boolean, "True", P::Reports,
                                     "cbBracketType", "Use Javascript for Creating Brackets", S::Reports}};
const BoolKey includeEmailLinkOnBrackets{{"Include Email Link on Brackets", T::Boolean, "False", P::Reports,
                                          "cbIncludeEmalLink", "Include Email Link on Brackets", S::Reports}};
namespace {
// Private rows for the bracket info switches, reached through includeInfoOnBrackets(), which
// clamps the index. Their keys match includeInfoOnBracketsFamily, for example "Include Info2 on
// Brackets".
const BoolKey kIncludeInfo[kBracketInfoFields] = {
    {{"Include Info0 on Brackets", T::Boolean, "False", P::Reports, "cbIncludeInfo0", "Include Info #1 Field",
      S::Reports}},
    {{"Include Info1 on Brackets", T::Boolean, "False", P::Reports, "cbIncludeInfo1", "Include Info #2 Field",
      S::Reports}},
    {{"Include Info2 on Brackets", T::Boolean, "False", P::Reports, "cbIncludeInfo2", "Include Info #3 Field",
      S::Reports}},
    {{"Include Info3 on Brackets", T::Boolean, "False", P::Reports, "cbIncludeInfo3", "Include Info #4 Field",
      S::Reports}},
    {{"Include Info4 on Brackets", T::Boolean, "False", P::Reports, "cbIncludeInfo4", "Include Info #5 Field",
      S::Reports}},
};
} // namespace
const BoolKey webDisplayDate{{"Web Display Date", T::Boolean, "True", P::Reports, "cbDisplayDate",
                              "Display Date on Reports", S::Reports}};
const BoolKey webDisplayTime{{"Web Display Time", T::Boolean, "True", P::Reports, "cbDisplayTime",
                              "Display Time on Reports", S::Reports}};
const BoolKey finalFourCompactFormat{{"Final Four Compact Format", T::Boolean, "True", P::Reports,
                                      "cbCompactView", "Final Four Compact Format on Standings", S::Reports}};
const BoolKey bracketLinkOpensInNewWindow{{"BracketLink Opens in new Window", T::Boolean, "False", P::Reports,
                                           "cbBracketLinks", "Bracket Links Open in New Window", S::Reports}};
// Two comma-separated numbers kept as one string. splitDimensions() and joinDimensions() read and
// write its two parts.
const TextKey bracketLinkWindowPopupDimensions{
    {"BracketLink Window Popup Dimensions", T::String, "1000,750", P::Reports, "", "", S::Reports}};
const BoolKey showEmailOnBracket{{"Show Email on Bracket", T::Boolean, "True", P::Printing, "cbPrintEmail",
                                  "Show Email on Bracket", S::Nothing}};
// The two margins are the only Double rows. They are read through Key<double> with defaultDouble()
// as the fallback.
const DoubleKey printHeaderMargin{
    {"Print Header Margin", T::Double, "0.5", P::Printing, "efReportsHeaderMargin", "", S::Nothing}};
const DoubleKey printFooterMargin{
    {"Print Footer Margin", T::Double, "0.5", P::Printing, "efReportsFooterMargin", "", S::Nothing}};
const BoolKey displayReportTitle{{"Display Report Title", T::Boolean, "True", P::Printing,
                                  "cbReportsDisplayTitle", "Display Report Title", S::Nothing}};
const BoolKey displayReportDate{{"Display Report Date", T::Boolean, "True", P::Printing, "cbReportsShowDate",
                                 "Show Today's Date on Report", S::Nothing}};
const BoolKey displayPageNumbers{{"Display Page Numbers", T::Boolean, "False", P::Printing,
                                  "cbDisplayPageNumbers", "Display Page Numbers", S::Nothing}};
// The XML defaults from the macros above; these rows are stored as single strings.
const TextKey reportsHeaderStyledText{
    {"Reports Header Styled Text", T::String, TH_HEADER_XML, P::Printing, "efHeaderST", "", S::Nothing}};
const TextKey reportsFooterStyledText{
    {"Reports Footer Styled Text", T::String, TH_FOOTER_XML, P::Printing, "efFooterST", "", S::Nothing}};
// An empty default with Page::Internet, so writeMissingDefaults() writes an empty string when the
// key is missing.
const TextKey httpProxyAddress{
    {"HTTP Proxy Address", T::String, "", P::Internet, "fldProxy", "", S::Nothing}};
// The proxy port defaults to 25 and is parsed and truncated like any Integer row.
const IntKey httpProxyPort{{"HTTP Proxy Port", T::Integer, "25", P::Internet, "fldPort", "", S::Nothing}};
const IntKey prefsPanelIndex{{"Prefs Panel Index", T::Integer, "0", P::Window, "", "", S::Nothing}};
const IntKey prefsWindowHeight{{"Prefs Window Height", T::Integer, "435", P::Window, "", "", S::Nothing}};
// Kept by other windows (no page)
const IntKey proxyConnectionType{{"Proxy Connection Type", T::Integer, "0", P::None, "", "", S::Nothing}};
// From here on most rows have Page::None. writeMissingDefaults() skips them, so a missing key
// stays missing and is read with its default only at the point of use.
const BoolKey lockEntries{{"Lock_Entries", T::Boolean, "False", P::None, "", "", S::Nothing}};
const BoolKey showMainsInListbox{{"Show Mains in Listbox", T::Boolean, "True", P::None, "", "", S::Nothing}};
const BoolKey showZiviRazsInListbox{
    {"Show ZiviRazs in Listbox", T::Boolean, "True", P::None, "", "", S::Nothing}};
const IntKey listboxSortIndex{{"Listbox Sort Index", T::Integer, "0", P::None, "", "", S::Nothing}};
const IntKey pagePanelValue{{"Page Panel Value", T::Integer, "0", P::None, "", "", S::Nothing}};
// Bounds rows have no text default. writeDefault() deletes them, and BoundsKey reads them through
// GetWindow.
const BoundsKey bracketWindow{{"Bracket_Window", T::Bounds, "", P::None, "", "", S::Nothing}};
const BoolKey promptUserBaseline{{"Prompt User Baseline", T::Boolean, "True", P::None, "", "", S::Nothing}};
const BoolKey promptForBaselines{{"Prompt for Baselines", T::Boolean, "False", P::None, "", "", S::Nothing}};
// Kept as one string of comma-separated numbers with a leading and trailing comma, not as an array
// setting.
const TextKey movementBaseline{
    {"Movement Baseline", T::String, ",48,32,24,16,12,8,6,4,2,1,", P::None, "", "", S::Nothing}};
// The stored default is the whole inline image tag built by TH_ARROW. In the colour argument "%23"
// is the URL-encoded '#', needed because the SVG sits inside a data URL. This key and the next one
// mark reports stale.
const TextKey reportUpImageUrl{
    {"Report UP Image URL v2", T::String, TH_ARROW("5,1 9,9 1,9", "%23208020"), P::None, "", "", S::Reports}};
const TextKey reportDownImageUrl{{"Report DOWN Image URL v2", T::String, TH_ARROW("1,1 9,1 5,9", "%23c02020"),
                                  P::None, "", "", S::Reports}};
const IntKey baselinesWindowPanelIndex{
    {"Baselines Window Panel Index", T::Integer, "2", P::None, "", "", S::Nothing}};
const BoundsKey baselinesWindow{{"Baselines Window", T::Bounds, "", P::None, "", "", S::Nothing}};
// An IntegerArray with an empty default: defaultDoubles() returns no values, so the fallback is an
// empty list.
const WholesKey reportsCompareIdArray{
    {"Reports Compare ID Array", T::IntegerArray, "", P::None, "", "", S::Nothing}};
// Folder rows are read through FolderKey, which supplies its own fallback folder; writeDefault()
// only deletes them.
const FolderKey webSiteFolder{{"Web Site Folder", T::Folder, "", P::None, "", "", S::Nothing}};
const IntKey splitterDatabasePosition{
    {"Splitter Database Position", T::Integer, "407", P::None, "", "", S::Nothing}};
const IntKey splitterBracketPosition{
    {"Splitter Bracket Position", T::Integer, "140", P::None, "", "", S::Nothing}};
// A default of -1 here, as in lastSelectedReport and nextId, is parsed by defaultDouble() and
// truncated like any other integer.
const IntKey ssReportsHorz{{"ssReportsHorz", T::Integer, "-1", P::None, "", "", S::Nothing}};
const IntKey ssReportsVert{{"ssReportsVert", T::Integer, "200", P::None, "", "", S::Nothing}};
const IntKey lastSelectedReport{{"Last Selected Report", T::Integer, "-1", P::None, "", "", S::Nothing}};
const TextKey lastFilter{{"Last Filter", T::String, "htm", P::None, "", "", S::Nothing}};
const BoolKey subReportsOnOnePage{
    {"Sub Reports on One Page", T::Boolean, "True", P::None, "", "", S::Reports}};
// A family with prefix "Editfield Report (", suffix ")", first index 0 and no upper bound (last
// -1), so name(4) is "Editfield Report (4)". owner() cuts such a key at its last '(' and finds no
// row named "Editfield Report ", so staleness() resolves it through this family instead.
const FamilyKey<QString> editfieldReport{{"Editfield Report (", ")", 0, -1, T::String, "", S::Nothing}};
// Kept by opening and saving
const IntKey nextId{{"Next ID", T::Integer, "-1", P::None, "", "", S::Nothing}};
// Empty default: reading it without a present-key check gives empty text.
const TextKey applicationName{{"Application Name", T::String, "", P::None, "", "", S::Nothing}};
// Read with the running program's version as its default.
const TextKey applicationVersion{{"Tallyhouse 2014 Version", T::String, "", P::None, "", "", S::Nothing}};
const BoolKey fileCreatedDateHasBeenSet{
    {"File Created Date Has Been Set", T::Boolean, "False", P::None, "", "", S::Nothing}};
// The play-in switch and its seed are plain rows with no page, so they are written only by
// explicit set() calls.
const BoolKey playinGame{{"Playin Game", T::Boolean, "False", P::None, "", "", S::Nothing}};
const IntKey playinNextSeed{{"Playin NextSeed", T::Integer, "2", P::None, "", "", S::Nothing}};
// Stored with the team list
const TextKey poolTeamsFileYear{{"Pool Teams File Year", T::String, "2007", P::None, "", "", S::Nothing}};
const TextKey webEntryFormSharedUrl{
    {"Web Entry Form Shared URL", T::String, "", P::None, "", "", S::Nothing}};
const TextKey resultsDbName{{"Results DB Name", T::String, "", P::None, "", "", S::Nothing}};
const TextKey theResultsUrl{{"The Results URL", T::String, "", P::None, "", "", S::Nothing}};
// The web entry form; the rows with an empty default are read with a default
// known only at run time (see the header).
const TextKey webEntryEmail{{"WebEntry Email", T::String, "", P::None, "", "", S::Nothing}};
// Unlike the neighbouring web-entry rows this one carries a real text default, used when the key
// is missing.
const TextKey webEntryTitle{{"WebEntry Title", T::String, "Tallyhouse 2014", P::None, "", "", S::Nothing}};
const TextKey webEntryRedirectUrl{{"WebEntry Redirect URL", T::String, "", P::None, "", "", S::Nothing}};
const TextKey webEntryRules{{"WebEntry Rules", T::String, "", P::None, "", "", S::Nothing}};
const TextKey webEntryRulesNoSubmit{{"WebEntry Rules No Submit", T::String, "", P::None, "", "", S::Nothing}};
const TextKey webEntryTieText{{"WebEntry Tie Text", T::String, "", P::None, "", "", S::Nothing}};
const TextKey webEntryMailServer{{"WebEntry Mail Server", T::String, "", P::None, "", "", S::Nothing}};
// Script names are relative defaults, stored as plain strings.
const TextKey webEntryAspScriptUrl{
    {"Web Entry Advanced ASP Script URL", T::String, "SendMail_WebEntry.asp", P::None, "", "", S::Nothing}};
const TextKey webEntryPhpActionUrl{
    {"WebEntry PHP Action URL", T::String, "SendMail_WebEntry.php", P::None, "", "", S::Nothing}};
const IntKey webEntryScriptTypeIndex{
    {"WebEntry Script Type Index", T::Integer, "1", P::None, "", "", S::Nothing}};
const IntKey webEntryMethod{{"WebEntry Method", T::Integer, "1", P::None, "", "", S::Nothing}};
const IntKey webEntryDatabaseOption{
    {"WebEntry Database Option 2014", T::Integer, "2", P::None, "", "", S::Nothing}};
const BoolKey webEntryFormTemplateHorizontal{
    {"Web Entry Form Template Horizontal", T::Boolean, "False", P::None, "", "", S::Nothing}};
const BoolKey webEntryConfirmEmail{
    {"WebEntry Confirm Email", T::Boolean, "False", P::None, "", "", S::Nothing}};
const BoolKey webEntryValidateEmail{
    {"WebEntry Validate Email", T::Boolean, "False", P::None, "", "", S::Nothing}};
const BoolKey webEntryShowSubmitButton1{
    {"Web Entry Form Show Submit Button1", T::Boolean, "True", P::None, "", "", S::Nothing}};
const BoolKey webEntryShowSubmitButton2{
    {"Web Entry Form Show Submit Button2", T::Boolean, "True", P::None, "", "", S::Nothing}};
const BoolKey webEntryShowFavoritesButton{
    {"Web Entry Form Show Favorites Button", T::Boolean, "True", P::None, "", "", S::Nothing}};
const BoolKey webEntryFillToTheResults{
    {"Web Entry Form Fill to The Results", T::Boolean, "False", P::None, "", "", S::Nothing}};
// An integer limit with a default of 63, read and truncated like other Integer rows.
const IntKey webEntryLimitGamesNumber{
    {"Web Entry Form Limit Games Number", T::Integer, "63", P::None, "", "", S::Nothing}};
// Indexes 2 through 6 only: indexOf() rejects "WebEntry Include Field 1" and "WebEntry Include
// Field 7", so those keys are treated as unknown.
const FamilyKey<bool> webEntryIncludeField{
    {"WebEntry Include Field ", "", 2, 6, T::Boolean, "False", S::Nothing}};
const FamilyKey<bool> webEntryRequiredField{
    {"WebEntry Required Field ", "", 2, 6, T::Boolean, "False", S::Nothing}};
// Indexes 0 through 6, with a trailing space in the prefix, so keys look like "Find CB Value 3".
const FamilyKey<bool> findCbValue{{"Find CB Value ", "", 0, 6, T::Boolean, "False", S::Nothing}};
// The online database account
const TextKey dbPoolMgrKey{{"DB poolMgrKey", T::String, "", P::None, "", "", S::Nothing}};
const TextKey dbPoolMgrId{{"DB poolMgrID", T::String, "", P::None, "", "", S::Nothing}};
const TextKey dbPoolFileId{{"DB poolFileID", T::String, "", P::None, "", "", S::Nothing}};
// The FTP, SMTP and online database accounts, the automatic update, the
// e-mail page and other windows; the rows with an empty default are read
// with a default known only at run time (see the header).
const TextKey ftpServerName{{"FTP Server Name", T::String, "", P::None, "", "", S::Nothing}};
// The FTP port is a String row, unlike the Integer SMTP port, so it is read and written as text.
const TextKey ftpServerPort{{"FTP Server Port", T::String, "21", P::None, "", "", S::Nothing}};
const TextKey ftpServerPath{{"FTP Server Path", T::String, "", P::None, "", "", S::Nothing}};
const TextKey ftpLoginUserName{{"FTP Login User Name", T::String, "", P::None, "", "", S::Nothing}};
const BoolKey ftpAnonymous{{"FTP Anonymous", T::Boolean, "False", P::None, "", "", S::Nothing}};
const BoolKey ftpSecure{{"FTP Secure", T::Boolean, "False", P::None, "", "", S::Nothing}};
const IntKey autoUpdateType{{"AutoUpdate Type", T::Integer, "0", P::None, "", "", S::Nothing}};
const TextKey ftpStartAutoScript{{"FTP Start Auto Script", T::String, "", P::None, "", "", S::Nothing}};
const TextKey ftpIntervalScript{{"FTP Interval Script", T::String, "", P::None, "", "", S::Nothing}};
const TextKey ftpStopAutoScript{{"FTP Stop Auto Script", T::String, "", P::None, "", "", S::Nothing}};
const BoolKey dontAskForFtpWarning{
    {"Dont Ask for FTP Warning", T::Boolean, "False", P::None, "", "", S::Nothing}};
const TextKey smtpEmailName{{"SMTP Email Name", T::String, "", P::None, "", "", S::Nothing}};
const TextKey smtpEmailAddress{{"SMTP Email Address", T::String, "", P::None, "", "", S::Nothing}};
const TextKey smtpServer{{"SMTP Server", T::String, "", P::None, "", "", S::Nothing}};
// The SMTP port is an Integer row with its own default of 25.
const IntKey smtpPort{{"SMTP Port", T::Integer, "25", P::None, "", "", S::Nothing}};
// The stored key text is used exactly as written; find() matches it case-insensitively but letter
// for letter.
const BoolKey smtpUseSsl{{"SMTP Use SLL", T::Boolean, "False", P::None, "", "", S::Nothing}};
const BoolKey smtpAuthentication{{"SMTP Authentication", T::Boolean, "False", P::None, "", "", S::Nothing}};
const TextKey smtpUsername{{"SMTP Username", T::String, "YourUserName", P::None, "", "", S::Nothing}};
// The default text is empty, so the integer fallback comes from whatever defaultDouble() yields
// for empty text.
const IntKey splitterEmailPosition{{"Splitter Email Position", T::Integer, "", P::None, "", "", S::Nothing}};
const IntKey manageDisplay{{"Manage PU Display", T::Integer, "0", P::None, "", "", S::Nothing}};
const BoolKey manageUseEmailApp{{"Manage Use Email App", T::Boolean, "False", P::None, "", "", S::Nothing}};
const BoolKey manageUseHtml{{"Manage Use HTML", T::Boolean, "True", P::None, "", "", S::Nothing}};
const IntKey emailAttachmentState{{"Email Attachment State", T::Integer, "0", P::None, "", "", S::Nothing}};
const TextKey manageEmailBody{{"Manage Email Body", T::String, "", P::None, "", "", S::Nothing}};
const BoolKey manageBcc{{"Manage BCC", T::Boolean, "True", P::None, "", "", S::Nothing}};
const BoolKey manageAppend{{"Manage Append", T::Boolean, "False", P::None, "", "", S::Nothing}};
const BoolKey showEmailAddresses{{"Show Email Addresses", T::Boolean, "False", P::None, "", "", S::Nothing}};
const TextKey manageEmailAddresses{{"Manage Email Addreses", T::String, "", P::None, "", "", S::Nothing}};
const TextKey manageEmailStandingsTop{
    {"Manage Email Standings Top", T::String, "", P::None, "", "", S::Nothing}};
const TextKey manageEmailSubject{
    {"Manage Email Subject", T::String, "Message From Tallyhouse 2014", P::None, "", "", S::Nothing}};
const TextKey emailDelimiterCharacter{
    {"Email Delimiter Character", T::String, ",", P::None, "", "", S::Nothing}};
const IntKey tipsSelection{{"Tips Selection", T::Integer, "0", P::None, "", "", S::Nothing}};
const BoolKey showTipsAtStartup{{"Show Tips At Startup", T::Boolean, "False", P::None, "", "", S::Nothing}};
const BoundsKey tipsWindow{{"Tips Window", T::Bounds, "", P::None, "", "", S::Nothing}};
const TextKey dbServerPath{{"DB Server Path", T::String, "", P::None, "", "", S::Nothing}};
const BoolKey dbStoreFilesOnMyServer{
    {"DB Store Files on my Server", T::Boolean, "False", P::None, "", "", S::Nothing}};
// The stored key text differs from the member name; only the quoted string reaches the store.
const BoolKey dbImportNew{{"cbImportNew Value", T::Boolean, "False", P::None, "", "", S::Nothing}};
const IntKey dbLastRowImported{{"lastRowIDImported2014", T::Integer, "0", P::None, "", "", S::Nothing}};
const BoolKey messageDontShowWebWizard{
    {"Message Don't Show Web Wizard", T::Boolean, "False", P::None, "", "", S::Nothing}};
const IntKey splitterCssPosition{{"Splitter CSS position", T::Integer, "195", P::None, "", "", S::Nothing}};
const BoolKey cssUseColorPicker{{"CSS Use Color Picker", T::Boolean, "True", P::None, "", "", S::Nothing}};
const BoundsKey cssStylesWindow{{"CSS Styles Window", T::Bounds, "", P::None, "", "", S::Nothing}};
const BoundsKey templateEditWindow{{"wTemplateEdit Window", T::Bounds, "", P::None, "", "", S::Nothing}};
const BoundsKey importTeamsWindow{{"Import Teams Window", T::Bounds, "", P::None, "", "", S::Nothing}};
const BoundsKey htmlViewerWindow{{"HTML Viewer Window", T::Bounds, "", P::None, "", "", S::Nothing}};
const TextKey ziviRazNameFormat{{"ZiviRaz Name Format", T::String, "", P::None, "", "", S::Nothing}};
const FolderKey importWebEntryFolder{{"Import Web Entry Folder", T::Folder, "", P::None, "", "", S::Nothing}};
const FolderKey saveReportAsFolder{{"Save Report As Folder", T::Folder, "", P::None, "", "", S::Nothing}};
const WholesKey reportsCompareIndexArray{
    {"Reports Compare Index Array", T::IntegerArray, "", P::None, "", "", S::Nothing}};
// Read through printerSettings(const FileClass &), which returns the stored text or an empty
// string.
const TextKey printerSettingsKey{{"Printer Settings", T::String, "", P::None, "", "", S::Nothing}};
// The numbered families
const FamilyKey<QString> entryFieldNames{
    {"Entry Field Name ", "", 0, kEntryFields - 1, T::String, "", S::Reports}};
// The family view of kEntryFieldMultLines. Its absent default is "False" for every index, which
// differs from the rows whose own default is "True".
const FamilyKey<bool> entryFieldsMultLines{
    {"Entry Field Mult Lines ", "", 0, kEntryFields - 1, T::Boolean, "False", S::Reports}};
// The index sits between prefix and suffix: name(0) is "Include Info0 on Brackets", matching the
// kIncludeInfo keys.
const FamilyKey<bool> includeInfoOnBracketsFamily{
    {"Include Info", " on Brackets", 0, kBracketInfoFields - 1, T::Boolean, "False", S::Reports}};

#undef TH_HEADER_XML
#undef TH_FOOTER_XML
#undef TH_ARROW

// Out-of-range indexes are clamped, not rejected: -1 returns row 0 and any index past the end
// returns the last row, so callers always get a valid reference.
const TextKey &entryFieldName(int index) {
    return kEntryFieldNames[qBound(0, index, kEntryFields - 1)];
}

// Clamped the same way as entryFieldName().
const BoolKey &entryFieldMultLines(int index) {
    return kEntryFieldMultLines[qBound(0, index, kEntryFields - 1)];
}

// Clamped to the kBracketInfoFields rows.
const BoolKey &includeInfoOnBrackets(int index) {
    return kIncludeInfo[qBound(0, index, kBracketInfoFields - 1)];
}

// Returns one list that lives for the whole program, so the pointers handed out by find() and
// owner() stay valid.
const QList<Setting> &all() {
    // The lambda runs once, on the first call, under C++ thread-safe static initialisation. Order
    // matters only to find(), which returns the first row whose key matches.
    static const QList<Setting> settings = [] {
        QList<Setting> list;
        list << firstFourNextTeamIndexes;
        list << displayFirstFourOnTop;
        list << updateTheResults;
        list << scoringBasic;
        list << scoringSeedXWeights;
        list << scoringEveryUpset;
        list << scoringUpsetSeedDifferential;
        list << usingBasicScoring;
        list << usingSeedXRound;
        list << usingUpsetPoints;
        list << usingUpsetSeeds;
        list << tiebreaker;
        list << tiebreakerFirstPlace;
        list << displayHelpTags;
        list << guiBktCorrectAndIncorrect;
        list << verifyBrackets;
        list << backgroundAppearanceState;
        list << backgroundAppearanceColor;
        list << correctPickColor;
        list << dontCountPickColor;
        // The private array rows are appended here, so entry-field keys resolve through find()
        // even though the arrays have internal linkage.
        for (const Setting &s : kEntryFieldNames)
            list << s;
        for (const Setting &s : kEntryFieldMultLines)
            list << s;
        list << entryFee;
        list << ziviRazEntryFee;
        list << payoutPercentages;
        list << payoutPlaces;
        list << webPoolTitle;
        list << webDisplayPoolTitle;
        list << webDisplayTeamRecords;
        list << webBktCorrectAndIncorrect;
        list << showMovementOnStandings;
        list << includeKeyOnReports;
        list << includeUpsetsInTotalScore;
        list << includeUpsetsInRoundScores;
        list << showEliminatedOnStandings;
        list << dontAskForPossibleOutcomes;
        list << useHorizontalBrackets;
        list << includeDontCountsInPct;
        list << includeBogusEntries;
        list << showCreatedFilesInFinder;
        list << createXmlFiles;
        list << webTableRowsCount;
        list << webReportsExtensionKey;
        list << scoringNumberFormat;
        list << useJavascriptBrackets;
        list << includeEmailLinkOnBrackets;
        // The bracket info rows go into the list in index order, after the email-link switch.
        for (const Setting &s : kIncludeInfo)
            list << s;
        list << webDisplayDate;
        list << webDisplayTime;
        list << finalFourCompactFormat;
        list << bracketLinkOpensInNewWindow;
        list << bracketLinkWindowPopupDimensions;
        list << showEmailOnBracket;
        list << printHeaderMargin;
        list << printFooterMargin;
        list << displayReportTitle;
        list << displayReportDate;
        list << displayPageNumbers;
        list << reportsHeaderStyledText;
        list << reportsFooterStyledText;
        list << httpProxyAddress;
        list << httpProxyPort;
        list << prefsPanelIndex;
        list << prefsWindowHeight;
        list << proxyConnectionType;
        list << lockEntries;
        list << showMainsInListbox;
        list << showZiviRazsInListbox;
        list << listboxSortIndex;
        list << pagePanelValue;
        list << bracketWindow;
        list << promptUserBaseline;
        list << promptForBaselines;
        list << movementBaseline;
        list << reportUpImageUrl;
        list << reportDownImageUrl;
        list << baselinesWindowPanelIndex;
        list << baselinesWindow;
        list << reportsCompareIdArray;
        list << webSiteFolder;
        list << splitterDatabasePosition;
        list << splitterBracketPosition;
        list << ssReportsHorz;
        list << ssReportsVert;
        list << lastSelectedReport;
        list << lastFilter;
        list << subReportsOnOnePage;
        // The rows kept by opening and saving are part of the list, so find() and owner() resolve
        // their keys too. Their Page::None makes writeMissingDefaults() skip them.
        list << nextId;
        list << applicationName;
        list << applicationVersion;
        list << fileCreatedDateHasBeenSet;
        list << playinGame;
        list << playinNextSeed;
        list << poolTeamsFileYear;
        list << webEntryFormSharedUrl;
        list << resultsDbName;
        list << theResultsUrl;
        list << webEntryEmail;
        list << webEntryTitle;
        list << webEntryRedirectUrl;
        list << webEntryRules;
        list << webEntryRulesNoSubmit;
        list << webEntryTieText;
        list << webEntryMailServer;
        list << webEntryAspScriptUrl;
        list << webEntryPhpActionUrl;
        list << webEntryScriptTypeIndex;
        list << webEntryMethod;
        list << webEntryDatabaseOption;
        list << webEntryFormTemplateHorizontal;
        list << webEntryConfirmEmail;
        list << webEntryValidateEmail;
        list << webEntryShowSubmitButton1;
        list << webEntryShowSubmitButton2;
        list << webEntryShowFavoritesButton;
        list << webEntryFillToTheResults;
        list << webEntryLimitGamesNumber;
        list << dbPoolMgrKey;
        list << dbPoolMgrId;
        list << dbPoolFileId;
        list << ftpServerName;
        list << ftpServerPort;
        list << ftpServerPath;
        list << ftpLoginUserName;
        list << ftpAnonymous;
        list << ftpSecure;
        list << autoUpdateType;
        list << ftpStartAutoScript;
        list << ftpIntervalScript;
        list << ftpStopAutoScript;
        list << dontAskForFtpWarning;
        list << smtpEmailName;
        list << smtpEmailAddress;
        list << smtpServer;
        list << smtpPort;
        list << smtpUseSsl;
        list << smtpAuthentication;
        list << smtpUsername;
        list << splitterEmailPosition;
        list << manageDisplay;
        list << manageUseEmailApp;
        list << manageUseHtml;
        list << emailAttachmentState;
        list << manageEmailBody;
        list << manageBcc;
        list << manageAppend;
        list << showEmailAddresses;
        list << manageEmailAddresses;
        list << manageEmailStandingsTop;
        list << manageEmailSubject;
        list << emailDelimiterCharacter;
        list << tipsSelection;
        list << showTipsAtStartup;
        list << tipsWindow;
        list << dbServerPath;
        list << dbStoreFilesOnMyServer;
        list << dbImportNew;
        list << dbLastRowImported;
        list << messageDontShowWebWizard;
        list << splitterCssPosition;
        list << cssUseColorPicker;
        list << cssStylesWindow;
        list << templateEditWindow;
        list << importTeamsWindow;
        list << htmlViewerWindow;
        list << ziviRazNameFormat;
        list << importWebEntryFolder;
        list << saveReportAsFolder;
        list << reportsCompareIndexArray;
        list << printerSettingsKey;
        // The family objects and the TextReading pairs are not added. Family keys are found only
        // through families(), and each TextReading shares its key's row.
        return list;
    }();
    // Every later call skips the build and returns the same list.
    return settings;
}

// A linear, case-insensitive scan: "scoring: basic" finds the "Scoring: Basic" row. It returns
// nullptr when nothing matches, including for count or element keys of arrays, which owner()
// handles.
const Setting *find(const QString &key) {
    for (const Setting &s : all())
        if (key.compare(QLatin1String(s.key), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Pointers to the namespace-scope family objects, so they stay valid for the program's life.
// staleness() tries them in this order and stops at the first family whose indexOf() accepts the
// key.
const QList<const Family *> &families() {
    static const QList<const Family *> list{
        &entryFieldNames, &entryFieldsMultLines, &includeInfoOnBracketsFamily,
        &editfieldReport, &webEntryIncludeField, &webEntryRequiredField,
        &findCbValue};
    return list;
}

// A direct or array-owned row wins first. For example "Scoring: Basic(3)" reaches the scoringBasic
// row through owner() and returns Scores, and "Editfield Report (2)" has no row, so
// editfieldReport answers with Nothing. An unknown key also yields Nothing, so changing it never
// invalidates anything.
Stale staleness(const QString &storedKey) {
    if (const Setting *s = owner(storedKey))
        return s->stale;
    for (const Family *f : families())
        if (f->indexOf(storedKey) >= 0)
            return f->stale;
    return Stale::Nothing;
}

// Maps a stored key to its row: an exact key match returns at once, and otherwise the key is tried
// as an array's count or element key.
const Setting *owner(const QString &storedKey) {
    if (const Setting *s = find(storedKey))
        return s;
    // A list's count "K NElements" or element "K(i)".
    static const QLatin1String count(" NElements");
    QString family;
    // The count suffix is matched case-insensitively: "Payout Percentages NElements" becomes
    // "Payout Percentages".
    if (storedKey.endsWith(count, Qt::CaseInsensitive))
        family = storedKey.chopped(count.size());
    else if (storedKey.endsWith(u')') && storedKey.lastIndexOf(u'(') > 0)
        family = storedKey.left(storedKey.lastIndexOf(u'('));
    const Setting *s = family.isEmpty() ? nullptr : find(family);
    // Only array rows may own derived keys. "Tiebreaker(1)" finds the Integer row "Tiebreaker" but
    // still returns nullptr, as does a stripped name that matches no row.
    return s && (s->type == Type::DoubleArray || s->type == Type::IntegerArray) ? s : nullptr;
}

// ---------------------------------------------------------------- typed access

template <typename T> T Key<T>::get(const FileClass &store) const {
    // Each branch is chosen at compile time by T, so only the store call for that type is built
    // into each instantiation. The text default is parsed at every call, not cached.
    if constexpr (std::is_same_v<T, bool>)
        return store.GetBoolean(name(), defaultBoolean(*this));
    else if constexpr (std::is_same_v<T, qint32>)
        return store.GetInteger(name(), qint32(defaultDouble(*this)));
    else if constexpr (std::is_same_v<T, double>)
        return store.GetDouble(name(), defaultDouble(*this));
    else if constexpr (std::is_same_v<T, QString>)
        return store.GetString(name(), defaultText(*this));
    else if constexpr (std::is_same_v<T, RgbColor>)
        return store.GetColor(name(), defaultColor(*this));
    else {
        // The array case: the list is filled with the parsed defaults before read() hands it to
        // the store's array reader.
        T values;
        // For Key<QList<qint32>> each default is truncated through value_type, so "1.9" would
        // become 1.
        for (double v : defaultDoubles(*this))
            values << typename T::value_type(v);
        read(store, values);
        return values;
    }
}

// Arrays are present when their count key exists; a scalar needs its own key. This matches the
// check in writeMissingDefaults().
template <typename T> bool Key<T>::present(const FileClass &store) const {
    if constexpr (std::is_same_v<T, QList<double>> || std::is_same_v<T, QList<qint32>>)
        return store.HasKey(FileClass::countKey(name()));
    else
        return store.HasKey(name());
}

// Returns the caller's value only when the key is absent, ignoring the row default. A stored
// value, even an empty one, is always returned as read.
template <typename T> T Key<T>::get(const FileClass &store, const T &whenAbsent) const {
    return present(store) ? get(store) : whenAbsent;
}

// Scalar types use their typed setter. Both list types write through the store's array setters,
// which keep the count-plus-elements form that present() and owner() expect.
template <typename T> void Key<T>::set(FileClass &store, const T &value) const {
    if constexpr (std::is_same_v<T, bool>)
        store.SetBoolean(name(), value);
    else if constexpr (std::is_same_v<T, qint32>)
        store.SetInteger(name(), value);
    else if constexpr (std::is_same_v<T, double>)
        store.SetDouble(name(), value);
    else if constexpr (std::is_same_v<T, QString>)
        store.SetString(name(), value);
    else if constexpr (std::is_same_v<T, RgbColor>)
        store.SetColor(name(), value);
    else if constexpr (std::is_same_v<T, QList<double>>)
        store.SetArrayDouble(name(), value);
    else
        store.SetArrayInteger(name(), value);
}

// For arrays, returns the store reader's success flag and passes problem through for its message.
// For scalars it cannot fail: it copies get() and returns true. get() calls read() only for arrays
// and read() calls get() only for scalars, so the two never recurse.
template <typename T> bool Key<T>::read(const FileClass &store, T &values, QString *problem) const {
    if constexpr (std::is_same_v<T, QList<double>>)
        return store.GetArrayDouble(name(), values, problem);
    else if constexpr (std::is_same_v<T, QList<qint32>>)
        return store.GetArrayInteger(name(), values, problem);
    else {
        values = get(store);
        return true;
    }
}

// Explicit instantiations: the template bodies exist only in this file, so only these seven value
// types link.
template struct Key<bool>;
template struct Key<qint32>;
template struct Key<double>;
template struct Key<QString>;
template struct Key<QList<double>>;
template struct Key<QList<qint32>>;
template struct Key<RgbColor>;

// Falls back to the program's default file folder. The stored() form differs only in its empty
// fallback and its last argument.
QString FolderKey::get(const FileClass &store) const {
    return store.GetFolderItem(name(), TallyhouseGlobals::DefaultFileDirectory(), false);
}

// Gives the stored folder with an empty fallback, so callers can tell a saved folder from none.
QString FolderKey::stored(const FileClass &store) const {
    return store.GetFolderItem(name(), QString(), true);
}

void FolderKey::set(FileClass &store, const QString &path) const {
    store.SetFolderItem(name(), path);
}

// Bounds are stored under one key, so presence is a plain key check.
bool BoundsKey::present(const FileClass &store) const {
    return store.HasKey(name());
}

// Fills bounds and returns the store's result. The caller supplies the available area and must
// check the returned flag before using bounds.
bool BoundsKey::get(const FileClass &store, QRect &bounds, const QRect &available) const {
    return store.GetWindow(name(), bounds, available);
}

// Passes an empty optional straight through to the store.
void BoundsKey::set(FileClass &store, const std::optional<QRect> &bounds) const {
    store.SetWindow(name(), bounds);
}

// Converts the UTF-8 fallback at every call and defers to Key<QString>::get(store, whenAbsent).
QString TextReading::get(const FileClass &store) const {
    return key.get(store, QString::fromUtf8(whenAbsent));
}

// ---------------------------------------------------------------- families

QString Family::name(int index) const {
    // The index is written in plain decimal with no padding, for example prefix "Include Info",
    // index 3 and suffix " on Brackets" give "Include Info3 on Brackets". indexOf() depends on
    // this form.
    return QLatin1String(prefix) + QString::number(index) + QLatin1String(suffix);
}

int Family::indexOf(const QString &storedKey) const {
    const QLatin1String head(prefix);
    const QLatin1String tail(suffix);
    // The key must be longer than prefix plus suffix, so at least one digit sits between them.
    // Both ends are compared case-insensitively, like find().
    if (storedKey.size() <= head.size() + tail.size() || !storedKey.startsWith(head, Qt::CaseInsensitive) ||
        !storedKey.endsWith(tail, Qt::CaseInsensitive))
        return -1;
    const QStringView digits =
        QStringView(storedKey).sliced(head.size(), storedKey.size() - head.size() - tail.size());
    // Only ASCII digits are accepted: isDigit() alone would also let through digits from other
    // scripts, which toInt() would not parse as intended.
    for (const QChar c : digits)
        if (!c.isDigit() || c.unicode() > 127)
            return -1;
    // Rejecting "03" keeps indexOf() the exact inverse of name(), so each index maps to a single
    // stored key.
    if (digits.size() > 1 && digits.front() == u'0')
        return -1; // written without leading zeros
    bool ok = false;
    const int index = digits.toInt(&ok);
    // toInt() fails on digit runs too long for an int. A negative last means no upper bound, as in
    // editfieldReport. For webEntryIncludeField (2..6), index 1 or 7 returns -1.
    if (!ok || index < first || (last >= 0 && index > last))
        return -1;
    return index;
}

template <typename T> T FamilyKey<T>::get(const FileClass &store, int index) const {
    // The boolean fallback is true only for the exact text "True". Strings fall back to the UTF-8
    // absent text.
    if constexpr (std::is_same_v<T, bool>)
        return store.GetBoolean(name(index), QLatin1String(whenAbsent) == QLatin1String("True"));
    else
        return store.GetString(name(index), QString::fromUtf8(whenAbsent));
}

// The caller's fallback replaces the family's absent text.
template <typename T> T FamilyKey<T>::get(const FileClass &store, int index, const T &whenAbsent) const {
    if constexpr (std::is_same_v<T, bool>)
        return store.GetBoolean(name(index), whenAbsent);
    else
        return store.GetString(name(index), whenAbsent);
}

// Writes under name(index) without checking the index against first and last, so an out-of-range
// index creates a key that indexOf() will not recognise.
template <typename T> void FamilyKey<T>::set(FileClass &store, int index, const T &value) const {
    if constexpr (std::is_same_v<T, bool>)
        store.SetBoolean(name(index), value);
    else
        store.SetString(name(index), value);
}

// Only bool and QString families are instantiated; FamilyKey<T> for any other type will not link.
template struct FamilyKey<bool>;
template struct FamilyKey<QString>;

// The comparison is case-sensitive: only "True" gives true, and "true", "1" or an empty default
// give false.
bool defaultBoolean(const Setting &setting) {
    return QLatin1String(setting.defaultValue) == QLatin1String("True");
}

// Shared by Integer and Double rows. Integer callers truncate the result themselves.
double defaultDouble(const Setting &setting) {
    return Globals::Val(QString::fromUtf8(setting.defaultValue));
}

RgbColor defaultColor(const Setting &setting) {
    // Parses the default as hexadecimal. QString::toUInt returns 0 when the text does not parse,
    // so writeDefault() tests for an empty default before calling this.
    return RgbColor::fromRgb(QString::fromLatin1(setting.defaultValue).toUInt(nullptr, 16));
}

QList<double> defaultDoubles(const Setting &setting) {
    QList<double> values;
    // An empty default gives an empty list instead of one element parsed from empty text, so empty
    // arrays such as reportsCompareIdArray stay empty.
    if (!*setting.defaultValue)
        return values;
    // "50,20,15,10,5" gives five values in order. Empty parts between commas are still passed to
    // Globals::Val and kept as elements.
    for (const QString &part : QString::fromUtf8(setting.defaultValue).split(u','))
        values << Globals::Val(part);
    return values;
}

QString defaultText(const Setting &setting) {
    return QString::fromUtf8(setting.defaultValue);
}

void writeDefault(FileClass &store, const Setting &setting) {
    // Writes under the row's key directly, bypassing the typed wrappers, so it can handle any row
    // from all().
    const QString key = QLatin1String(setting.key);
    switch (setting.type) {
    case Type::Boolean:
        store.SetBoolean(key, defaultBoolean(setting));
        break;
    case Type::Integer:
        // Truncates toward zero, the same conversion Key<qint32>::get uses for its fallback.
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
    case Type::IntegerArray: {
        // Each parsed default is truncated to qint32 before the array is written.
        QList<qint32> values;
        for (double v : defaultDoubles(setting))
            values << qint32(v);
        store.SetArrayInteger(key, values);
        break;
    }
    case Type::Color:
        // Rows with no colour text, such as correctPickColor, have their key removed instead of
        // getting a colour 0.
        if (*setting.defaultValue)
            store.SetColor(key, defaultColor(setting));
        else
            store.DeletePref(key); // known only at run time
        break;
    case Type::Bounds:
    case Type::Folder:
        // These types never carry a text default, so writing a default means removing any stored
        // value.
        store.DeletePref(key); // none
        break;
    }
}

// Runs over every row in all() but only fills in rows that belong to a preferences page. Keys that
// already exist, even with odd values, are left as they are.
void writeMissingDefaults(FileClass &store) {
    for (const Setting &s : all()) {
        if (s.page == Page::None)
            continue;
        const QString key = QLatin1String(s.key);
        // DoubleArray rows count as present through their count key. The IntegerArray rows in the
        // table all have Page::None and are skipped before this check.
        const bool present =
            s.type == Type::DoubleArray ? store.HasKey(FileClass::countKey(key)) : store.HasKey(key);
        if (!present)
            writeDefault(store, s);
    }
}

// Copies one row's value from one store to another by its key.
void copySetting(const FileClass &from, FileClass &to, const Setting &setting) {
    const QString key = QLatin1String(setting.key);
    if (setting.type == Type::DoubleArray) {
        // Seeded with the row defaults before reading, so the written array starts from those
        // defaults. The reader's result flag is not checked.
        QList<double> values = defaultDoubles(setting);
        from.GetArrayDouble(key, values);
        to.SetArrayDouble(key, values);
    } else if (setting.type == Type::IntegerArray) {
        // The integer list starts empty, unlike the double case, and is written whatever the read
        // returns.
        QList<qint32> values;
        from.GetArrayInteger(key, values);
        to.SetArrayInteger(key, values);
    } else {
        // Every scalar type is copied as its stored text, so the target gets the same text in
        // either case. A key missing from the source is written to the target as an empty string.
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

// "1000,750" gives ("1000", "750") and "1000" gives ("1000", ""). With a third part, "1000,750,9"
// gives ("1000", "750"). When the rest has no comma, indexOf returns -1 and QString::left(-1)
// keeps the whole rest.
QPair<QString, QString> splitDimensions(const QString &stored) {
    const qsizetype comma = stored.indexOf(u',');
    if (comma < 0)
        return {stored, QString()};
    const QString rest = stored.mid(comma + 1);
    return {stored.left(comma), rest.left(rest.indexOf(u','))};
}

QString joinDimensions(const QString &width, const QString &height) {
    // The inverse of splitDimensions() for two parts; no check is made for commas inside width or
    // height.
    return width + u',' + height;
}

QString webReportsExtension(const QString &stored) {
    // Accepts only .htm or .html, in any letter case, and returns the text as stored, so ".HTML"
    // stays ".HTML". Anything else, including empty text, becomes ".htm".
    if (stored.compare(QLatin1String(".htm"), Qt::CaseInsensitive) == 0 ||
        stored.compare(QLatin1String(".html"), Qt::CaseInsensitive) == 0)
        return stored;
    return QStringLiteral(".htm");
}

QString printerSettings(const FileClass &store) {
    // Reads through the row's Key<QString>, so a missing key yields the empty row default.
    return printerSettingsKey.get(store);
}

QString webReportsExtension(const FileClass &store) {
    // Reads the stored extension and passes it through the filter above, so callers only ever see
    // .htm or .html.
    return webReportsExtension(webReportsExtensionKey.get(store));
}

} // namespace PoolSettings
