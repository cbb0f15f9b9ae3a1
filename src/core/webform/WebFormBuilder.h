#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class FileClass;
class PoolDocument;
class Prompter;
class WebEntryForm;
struct WebFormControls;

// The entry form page and the addresses it posts to, built from the wizard's
// controls and the pool. Pure: nothing here writes a setting or a file.
// Every value goes into the page escaped for its place (element text,
// attribute, script string); only the manager's rules text is HTML as typed.
namespace WebFormBuilder {

inline const QString kMailScriptPath = QStringLiteral("php/database/SendMail_WebEntry_Secure.php");
inline const QString kDatabaseScriptPath = QStringLiteral("php/database/insertBracketIntoDB.php");
inline const QString kSharedFormFolder = QStringLiteral("TournamentTeams/WebFormFiles/");
inline const QString kBuildError = QStringLiteral("ERROR in Creating Web Form. Please report this problem.");
inline const QString kNoSharedForm =
    QStringLiteral("Pool Teams file is not correct. Could not find appropriate attribute. ");
inline const QString kNoSharedFormExplanation =
    QStringLiteral("You need to re-import an official Pool Teams file wth correct format");

// The longest values (characters) the server stores of the fields a form
// posts; the form's fields carry them as maxlength.
inline constexpr int kMaxName = 100;
inline constexpr int kMaxEmail = 254;
inline constexpr int kMaxInfo = 1000;
inline constexpr int kMaxTiebreaker = 20;

// The PHP fragments of the shared form: the hidden fields and the tiebreaker
// filled from the query at request time, and the pool title. Query values
// are HTML-escaped by PHP before they are written.
extern const QString FORM_INPUT_TYPES_PHP;
extern const QString FORM_TIEBREAKER_PHP;
extern const QString FORM_TITLE_PHPSCRIPT;

// Text inside a double-quoted script string (no quote, backslash, line end or
// "</script" can end it); characters beyond ASCII as \u escapes.
QString scriptString(const QString &text);

// The script of an entry form's label check, filled into "#record_labels#":
// recordLabelIn(text) gives the first record label or value end that the text
// holds as the pool's import reads it (RecordLabels::labelIn), or "".
QString recordLabelScript();

// Fills the tags ("#word#") of a template in one pass over the template; a
// value is never searched for tags. Tags in firstOnly are filled at their
// first place only; unknown tags stay as written.
QString fillTemplate(const QString &templateText, const QHash<QString, QString> &values,
                     const QStringList &firstOnly = {});

// The page the form sends the entrant to once the bracket was sent.
QString redirectUrl(const FileClass &fc);

QString Get_Script_URL(const WebFormControls &c, const FileClass &fc);
QString Get_DB_Script_URL(const WebFormControls &c, const FileClass &fc);
// The share link of the Simple method; empty (after the message) when the
// pool names no shared form.
QString Get_Simple_URL(const WebFormControls &c, const FileClass &fc, bool firstFour, qint32 tiebreaker,
                       Prompter &prompter);
// The link page "SimpleLink.htm" for a title and a link.
QString linkPage(const QString &title, const QString &url);

QString Get_Teams_Records_Arrays(const PoolDocument &doc, const WebFormControls &c);
QString Get_Tiebreaker(const WebFormControls &c, qint32 tiebreakerValue);
QString Get_Input_Fields(const WebFormControls &c, const FileClass &fc);
QString Get_Error_Message(const WebFormControls &c, const FileClass &fc);
QString GetFirstFourAttributes(const FileClass &fc, bool firstFour, bool onTop);
// The team IDs of the pool's field in slot order (0 for an empty slot), joined
// by ",": the numbers the posted picks use. With the First Four each play-in
// team that plays follows the team of the slot its game is played for, so the
// server knows which play-in games are played and for which slots. The form
// posts them as "fieldTeams", with "firstFour" ("1" or "0").
QString fieldTeams(const PoolDocument &doc, bool firstFour);
// The name of the template the page is built from.
QString templateName(const WebFormControls &c, const FileClass &fc);

// The finished page: variant 0 the pool's own form, 2 the shared PHP form.
// titleOverride: the shared form's title code (variant 2).
QString WebEntryFormContents(const PoolDocument &doc, const WebEntryForm &form, int variant);

// The text as Windows-1252 bytes that are plain ASCII: every other character
// becomes an HTML character reference.
QByteArray toWindows1252(const QString &text);

} // namespace WebFormBuilder
