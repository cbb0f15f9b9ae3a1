/*
 * Builds the pages of the web entry form from the pool and the wizard's controls.
 * WebEntryFormContents picks an HTML template and computes one replacement text per "#tag#" with
 * the Get_ helpers: team arrays, input rows, validation script, hidden inputs, first-four
 * variables and the record-label check. It hands them to fillTemplate, and toWindows1252 then
 * turns the result into bytes. Variant 2 produces the shared form, whose per-pool values come from
 * the query string through the PHP snippet constants rather than from the pool. The helpers only
 * read the pool and controls and keep no state of their own.
 */
#include "core/webform/WebFormBuilder.h"

#include "core/exchange/RecordLabels.h"
#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/ModelGlobals.h"
#include "core/model/PoolSettings.h"
#include "core/model/TeamClass.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/reports/HtmlText.h"
#include "core/reports/ReportGlobals.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/webdb/MakerServer.h"
#include "core/webform/WebEntryForm.h"

namespace WebFormBuilder {

namespace {
// Line separator of the generated PHP and of the hidden-input list; the PHP constants below join
// with the same CR.
const QChar CR = u'\r';

// A query value written by PHP into a single-quoted attribute.
QString phpQueryAttribute(const char *parameter) {
    // ENT_QUOTES makes htmlspecialchars escape single quotes too, which the single-quoted value
    // attributes echoed by the snippets need; e.g. "email" gives htmlspecialchars($_GET['email'],
    // ENT_QUOTES, 'UTF-8').
    return QStringLiteral("htmlspecialchars($_GET['%1'], ENT_QUOTES, 'UTF-8')").arg(QLatin1String(parameter));
}

// PHP for the shared form's hidden inputs. For each of email, title, url and key it echoes a
// fallback when the query parameter is missing, non-string or empty, and otherwise a hidden input
// carrying the escaped query value.
QString phpInputTypes() {
    // parameter is the query name; empty is the PHP echoed without it, given the PHP echoed with
    // it.
    struct Block {
        const char *parameter;
        QString empty;
        QString given;
    };
    // The redirect fallback is the maker's root address, the same default redirectUrl uses.
    const QString root = MakerServer::baseUrl();
    // Builds a PHP echo that concatenates the escaped query value into a single-quoted value
    // attribute; e.g. hidden("recipient", "email") writes an input named recipient filled from
    // ?email=.
    auto hidden = [](const char *name, const char *parameter) {
        return QStringLiteral("echo \"<input type='hidden' name='%1' value='\" . %2 . \"'>\";")
            .arg(QLatin1String(name), phpQueryAttribute(parameter));
    };
    // Without an email the visitor gets a text box for the address; without a title a fixed name
    // is used; without a key the value is empty.
    const Block blocks[] = {
        {"email",
         QStringLiteral("echo \"Send Picks to (Email Address): <input type='text' name='recipient' size='30' "
                        "maxlength='510'>\";"),
         hidden("recipient", "email")},
        {"title", QStringLiteral("echo \"<input type='hidden' name='pool_title' value='Tallyhouse'>\";"),
         hidden("pool_title", "title")},
        {"url",
         QStringLiteral("echo \"<input type='hidden' name='redirect' value='") + HtmlText::attribute(root) +
             QStringLiteral("'>\";"),
         hidden("redirect", "url")},
        {"key", QStringLiteral("echo \"<input type='hidden' name='poolMgrKey' value=''>\";"),
         hidden("poolMgrKey", "key")},
    };
    // Starts with the PHP open tag and a blank line; each element becomes one line in the CR join
    // below.
    QStringList lines{QStringLiteral("<?php"), QString()};
    for (const Block &b : blocks) {
        // Every block after the first is preceded by a line holding two tabs.
        if (&b != &blocks[0])
            lines << QStringLiteral("\t\t");
        // A parameter given as an array (?email[]=...) counts as absent.
        lines << QStringLiteral("\tif(!is_string($_GET['%1'] ?? null) || $_GET['%1'] == \"\")")
                     .arg(QLatin1String(b.parameter))
              << QStringLiteral("\t\t{") << QStringLiteral("\t\t") + b.empty << QStringLiteral("\t\t}")
              << QStringLiteral("\telse") << QStringLiteral("\t\t{") << QStringLiteral("\t\t") + b.given
              << QStringLiteral("\t\t}");
    }
    lines << QString() << QStringLiteral("\t?>");
    // join puts CR only between lines, so one CR ends the closing tag line and the second leaves a
    // blank line after it.
    return lines.join(CR) + CR + CR;
}
} // namespace

// Built once when the program's statics are initialised, so the redirect fallback inside keeps the
// baseUrl of that moment.
const QString FORM_INPUT_TYPES_PHP = phpInputTypes();
// Tiebreaker block of the shared form: the tie query value, or '0' when it is missing or not a
// string, decides it; 0 and 3 echo only an HTML comment, any other value echoes the points box.
const QString FORM_TIEBREAKER_PHP =
    QStringList{
        QStringLiteral("<?php"),
        QString(),
        QStringLiteral("\t$tie = is_string($_GET['tie'] ?? null) ? $_GET['tie'] : '0';"),
        QStringLiteral("\tif($tie == 0 or $tie == 3)"),
        QStringLiteral("\t\t{"),
        QStringLiteral("\t\techo \"<!-- no tiebreaker -->\";"),
        QStringLiteral("\t\t}"),
        QStringLiteral("\telse"),
        QStringLiteral("\t\t{"),
        QStringLiteral(
            "\t\techo \"<p><input name='tiebreaker' type='text' value='' size=4 maxlength='20'></p><p>(Total "
            "Points, final game)</p>\";"),
        QStringLiteral("\t\t}"),
        QString(),
        QStringLiteral("?>")}
        .join(QChar(u'\r')) +
    QStringLiteral("\r\r");
// Title of the shared form: the escaped title query value, or a fixed name when it is missing,
// non-string or empty; it replaces the stored pool title in variant 2.
const QString FORM_TITLE_PHPSCRIPT =
    QStringList{QStringLiteral("<?php"),
                QString(),
                QStringLiteral("if(!is_string($_GET['title'] ?? null) || $_GET['title'] == \"\")"),
                QStringLiteral("{"),
                QStringLiteral("    // no username entered"),
                QStringLiteral("    echo \"Tallyhouse\";"),
                QStringLiteral("}"),
                QStringLiteral("else"),
                QStringLiteral("{"),
                QStringLiteral("    echo htmlspecialchars($_GET['title'], ENT_QUOTES, 'UTF-8');"),
                QStringLiteral("}"),
                QString(),
                QStringLiteral("?>")}
        .join(QChar(u'\r')) +
    QStringLiteral("\r");

QString scriptString(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\'':
            out += QStringLiteral("\\'");
            break;
        case u'<':
            out += QStringLiteral("\\u003C");
            break;
        case u'>':
            out += QStringLiteral("\\u003E");
            break;
        case u'&':
            out += QStringLiteral("\\u0026");
            break;
        default:
            // A character outside the BMP arrives as two surrogates, each escaped on its own,
            // which JavaScript reads back as the one character.
            if (u < 0x20 || u >= 0x7f)
                out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
            else
                out += ch;
        }
    }
    return out;
}

// JavaScript that repeats the pool import's reading of a field and returns the first record label
// the import would see in the value, or an empty string when there is none.
QString recordLabelScript() {
    // The import box makes line breaks of CR, U+2028, U+2029, U+FDD0 and
    // U+FDD1; the import then removes NUL, decodes "=" codes of punctuation,
    // drops every other "=", and removes character 3, line breaks and TABs.
    // The characters whose "=" code the import decodes, asked of the import itself.
    QString punctuation;
    // For each printable ASCII code, asks StripEmailEncodings to decode "=XX" with upper-case hex;
    // e.g. code 0x2c tests "=2C" and keeps ',' only if the call returns exactly ",". The kept
    // characters become the script's set of decodable characters.
    for (int code = 0x20; code < 0x7f; ++code) {
        const QChar ch(code);
        if (Globals::StripEmailEncodings(QStringLiteral("=%1").arg(code, 2, 16, QChar(u'0')).toUpper()) == ch)
            punctuation += ch;
    }
    // In the script, "=" with two hex digits becomes the character when it is in that set,
    // otherwise just the two digits, and a lone "=" vanishes. ":END" is appended as the import
    // would see it after the value, and a match starting at or past the value's length, inside
    // that marker alone, is ignored.
    return QStringLiteral(
               "// The record labels and the value end, in any ASCII letter case: a field whose text,\n"
               "// as the pool's import reads it, holds one (the \":END\" that closes it included)\n"
               "// would end its value early or start another record.\n"
               "var recordLabel = /%1/;\n"
               "function recordLabelIn(value) {\n"
               "  var read = String(value).replace(/[\\r\\u2028\\u2029\\uFDD0\\uFDD1]/g, "
               "\"\\n\").replace(/\\u0000/g, \"\")\n"
               "    .replace(/=([0-9A-Fa-f]{2})?/g, function (all, hex) {\n"
               "      var c = hex ? String.fromCharCode(parseInt(hex, 16)) : \"\";\n"
               "      return !hex ? \"\" : \"%2\".indexOf(c) >= 0 ? c : hex;\n"
               "    }).replace(/[\\u0003\\n\\t]/g, \"\");\n"
               "  var m = recordLabel.exec(read + \":END\");\n"
               "  return m && m.index < read.length ? m[0] : \"\";\n"
               "}\n")
        .arg(RecordLabels::pattern(), scriptString(punctuation));
}

// Replaces each "#name#" tag found in values by its text, scanning left to right. A "#" that opens
// no known tag is copied, and the scan restarts just after it so its partner can open the next
// tag. Example: "#x#b#pool_title#" tries "#x#", then "#b#", then replaces "#pool_title#", giving
// "#x#b" plus the title. Tags in firstOnly are replaced only at their first occurrence.
QString fillTemplate(const QString &templateText, const QHash<QString, QString> &values,
                     const QStringList &firstOnly) {
    QString out;
    // Replacement texts are usually longer than their tags, hence twice the template size.
    out.reserve(templateText.size() * 2);
    QStringList used;
    qsizetype i = 0;
    const qsizetype n = templateText.size();
    while (i < n) {
        const qsizetype open = templateText.indexOf(u'#', i);
        // No further "#": the rest is copied unchanged.
        if (open < 0) {
            out += QStringView(templateText).mid(i);
            break;
        }
        out += QStringView(templateText).mid(i, open - i);
        const qsizetype close = templateText.indexOf(u'#', open + 1);
        // A last unpaired "#" and what follows stay as they are.
        if (close < 0) {
            out += QStringView(templateText).mid(open);
            break;
        }
        // The tag keeps both hashes, matching the keys of values.
        const QString tag = templateText.mid(open, close - open + 1);
        const auto it = values.constFind(tag);
        // A repeated first-only tag falls to the else branch and is written out as text.
        if (it != values.constEnd() && !(firstOnly.contains(tag) && used.contains(tag))) {
            out += it.value();
            used << tag;
            i = close + 1;
        } else {
            out += u'#';
            // Resumes at the character after the opening "#", not after the closing one.
            i = open + 1;
        }
    }
    return out;
}

QString redirectUrl(const FileClass &fc) {
    // The wizard shows and stores the same default: the maker's root address.
    return PoolSettings::webEntryRedirectUrl.get(fc, MakerServer::baseUrl());
}

// Chooses the form's action address: method 1 posts to the maker's mail script when database is 0
// and to its database script otherwise; other methods use the stored ASP address when scriptType
// is 0 and the typed action path for any other type.
QString Get_Script_URL(const WebFormControls &c, const FileClass &fc) {
    if (c.method == 1)
        return MakerServer::url(c.database == 0 ? kMailScriptPath : kDatabaseScriptPath);
    if (c.scriptType == 0)
        return PoolSettings::webEntryAspScriptUrl.get(fc);
    return c.actionPath;
}

// Empty unless database is 2; then method 1 gives the fixed text "Send Email" rather than an
// address, and any other method the same address as Get_Script_URL.
QString Get_DB_Script_URL(const WebFormControls &c, const FileClass &fc) {
    if (c.database != 2)
        return QString();
    if (c.method == 1)
        return QStringLiteral("Send Email");
    return Get_Script_URL(c, fc);
}

// Address of the shared form prefilled for this pool, or an empty string after telling the user
// when no shared form is stored. With firstFour the first ".php" becomes "_ff.php", e.g.
// "x/pool.php" gives "x/pool_ff.php". The title is URL-encoded, the email passed through Strip_All
// and the tiebreaker written as a number.
QString Get_Simple_URL(const WebFormControls &c, const FileClass &fc, bool firstFour, qint32 tiebreaker,
                       Prompter &prompter) {
    const QString shared = PoolSettings::webEntryFormSharedUrl.get(fc);
    if (shared.isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(prompter, kNoSharedForm, kNoSharedFormExplanation);
        return QString();
    }
    QString address = MakerServer::url(kSharedFormFolder + shared);
    if (firstFour) {
        const qsizetype at = address.indexOf(QStringLiteral(".php"));
        if (at >= 0)
            address.replace(at, 4, QStringLiteral("_ff.php"));
    }
    // The redirect is the last field, so whatever it holds stays its own.
    return address + QStringLiteral("?title=") + Globals::ConvertURLencodings(c.simpleTitle) +
           QStringLiteral("&email=") + Globals::Strip_All(c.simpleEmail) + QStringLiteral("&tie=") +
           QString::number(tiebreaker) + QStringLiteral("&url=") + redirectUrl(fc);
}

// A minimal HTML page whose only content is a centred link to url; the title is escaped once and
// serves as both page title and link text.
QString linkPage(const QString &title, const QString &url) {
    const QString t = HtmlText::escape(title);
    return QStringLiteral("<html><head><title>") + t +
           QStringLiteral(
               "</title></head><body><div align=\"center\">\rClick on the following link to fill out a "
               "bracket: <a href=\"") +
           HtmlText::href(url) + QStringLiteral("\">") + t + QStringLiteral("</a></div></body></html>");
}

// Script lines filling the template's team, rec, seed, regions and userpick arrays and
// limitGamesToIndex. Slots 1 to 68 are read from doc.teams() by index, index 0 never; a slot past
// the list's end is a default TeamClass.
QString Get_Teams_Records_Arrays(const PoolDocument &doc, const WebFormControls &c) {
    const QString eol = QStringLiteral("\n");
    const QList<TeamClass> &teams = doc.teams();
    QString out;
    for (int id = 1; id <= 68; ++id) {
        const TeamClass team = id < teams.size() ? teams.at(id) : TeamClass();
        const QString n = QString::number(id);
        // An unnamed slot shows a non-breaking space and an empty record but keeps its seed, so
        // every index 1 to 68 is assigned.
        if (!team.name.isEmpty())
            out +=
                QStringLiteral("team[%1]=\"%2\"; rec[%1]=\"(%3)\"; seed[%1]=\"(%4)\";")
                    .arg(n, scriptString(team.name), scriptString(team.record), QString::number(team.seed));
        else
            out += QStringLiteral("team[%1]=\"&nbsp;\"; rec[%1]=\"\"; seed[%1]=\"(%2)\";")
                       .arg(n, QString::number(team.seed));
        out += eol;
    }
    const QStringList &regions = doc.regionNames();
    // Always four region entries, upper-cased; a missing name becomes an empty string.
    for (int i = 0; i < 4; ++i)
        out +=
            QStringLiteral("regions[%1]=\"%2\";").arg(i).arg(scriptString(regions.value(i).toUpper())) + eol;
    const int games = TallyhouseGlobals::kAppNumberOfGames;
    auto line = [&](int game, qint32 value) {
        out += QStringLiteral("userpick[%1]=%2;").arg(game).arg(value) + eol;
    };
    // Without fillForm every game's pick is 0.
    if (!c.fillForm) {
        for (int g = 1; g <= games; ++g)
            line(g, 0);
    } else {
        // With fillForm, entry 0 prefills the picks: each game's pick, sign dropped, indexes
        // doc.teams() and becomes that team's ID; a pick outside the list or a missing entry gives
        // 0. table has 68 slots and g stays below 68, so indexing stays in range.
        QList<qint32> table(68, 0);
        const EntryClass *results = doc.entry(0);
        for (int g = 1; g <= games && g < 68; ++g) {
            const qint32 pick = results ? qAbs(results->picks(g)) : 0;
            table[g] = pick > 0 && pick < teams.size() ? teams.at(pick).ID : 0;
        }
        // Output order is games 1 to 32, then 64 to 67, then 33 to 63.
        for (int g = 1; g <= 32; ++g)
            line(g, table[g]);
        for (int g = 64; g <= 67 && g <= games; ++g)
            line(g, table[g]);
        // Games 33 to 63 store a game number, not a team: game g is fed by games 2(g-32)-1 and
        // 2(g-32). E.g. game 33 writes 1 when its pick equals game 1's, otherwise 2, and 0 when it
        // has no pick.
        for (int g = 33; g <= 63; ++g) {
            const int f1 = 2 * (g - 32) - 1;
            const int f2 = 2 * (g - 32);
            line(g, table[g] == 0 ? 0 : (table[g] == table[f1] ? f1 : f2));
        }
    }
    // The limit passes through Globals::Val and Globals::Str, so the script gets the text Str
    // gives for the value Val reads, not the field as typed.
    out += QStringLiteral("var limitGamesToIndex = ") + Globals::Str(Globals::Val(c.limitGames)) +
           QStringLiteral(";") + eol;
    return out;
}

// Tiebreaker box for the pool's own form: nothing when the value is 0, otherwise an input limited
// to kMaxTiebreaker characters followed by the escaped tie text.
QString Get_Tiebreaker(const WebFormControls &c, qint32 tiebreakerValue) {
    if (tiebreakerValue == 0)
        return QString();
    return QStringLiteral(
               "<p><input name=\"tiebreaker\" type=\"text\" value=\"\" size=4 maxlength=\"%1\"></p><p>")
               .arg(kMaxTiebreaker) +
           HtmlText::escape(c.tieText) + QStringLiteral("</p>");
}

namespace {
// The longest value of a field that the server stores (characters).
int maxLength(const QString &name) {
    // field0 gets the name limit, field1 and the confirmation box the email limit, every other
    // name kMaxInfo.
    if (name == QLatin1String("field0"))
        return kMaxName;
    if (name == QLatin1String("field1") || name == QLatin1String("confirmEmail"))
        return kMaxEmail;
    return kMaxInfo;
}

QString fieldName(const FileClass &fc, int i) {
    return PoolSettings::entryFieldNames.get(fc, i);
}

// One table row with the escaped label, a " **" marker when required, and a text input whose name
// and id are both name and whose maxlength comes from maxLength.
QString textRow(const QString &style, const QString &label, const QString &name, bool required) {
    return QStringLiteral(
               "<tr class=\"%1\"><td nowrap>%2<span class=\"required\">%3</span> </td><td nowrap ><input "
               "name=\"%4\" type=\"text\" id=\"%4\" value=\"\" size=25 maxlength=\"%5\"></td></tr>")
        .arg(style, HtmlText::escape(label), required ? QStringLiteral(" **") : QString(), name,
             QString::number(maxLength(name)));
}
} // namespace

// Rows for the included fields among 0 to 6, in order, with classes alternating by included row
// rather than by field number: including fields 0, 3 and 4 gives fld_bk_clr, fld_bk_wht,
// fld_bk_clr. Labels are the pool's field names, and fields stored as multi-line get a 40 by 5
// textarea instead of a text box.
QString Get_Input_Fields(const WebFormControls &c, const FileClass &fc) {
    QString out;
    QString style;
    int row = 0;
    for (int i = 0; i <= 6; ++i) {
        if (c.include[size_t(i)]) {
            style = row % 2 == 0 ? QStringLiteral("fld_bk_clr") : QStringLiteral("fld_bk_wht");
            const QString name = QStringLiteral("field") + QString::number(i);
            const bool required = c.required[size_t(i)];
            if (PoolSettings::entryFieldsMultLines.get(fc, i))
                out +=
                    QStringLiteral(
                        "<tr class=\"%1\"><td>%2<span class=\"required\">%3</span> <td nowrap><textarea "
                        "name=\"%4\" id=\"%4\" cols=\"40\" rows=\"5\" maxlength=\"%5\"></textarea></td></tr>")
                        .arg(style, HtmlText::escape(fieldName(fc, i)),
                             required ? QStringLiteral(" **") : QString(), name,
                             QString::number(maxLength(name)));
            else
                out += textRow(style, fieldName(fc, i), name, required);
            ++row;
        }
        // The confirmation row follows field 1 whenever confirmEmail is set, reuses the class of
        // the last row written, does not advance the alternation and is always marked required.
        if (i == 1 && c.confirmEmail)
            out += textRow(style, QStringLiteral("Confirm Email"), QStringLiteral("confirmEmail"), true);
    }
    return out;
}

// Validation script: the email check first when validateEmail is set, then one empty-value test
// per included and required field, each alerting with the field's label and returning false at the
// first failure. Labels go through scriptString because they sit inside a double-quoted alert
// string.
QString Get_Error_Message(const WebFormControls &c, const FileClass &fc) {
    QString out;
    if (c.validateEmail)
        out =
            QStringLiteral("if (!validEmail()) {error=true;}\rif (error) {alert(\"Please enter a valid email "
                           "address.\"); return false;};\r\r");
    for (int i = 0; i <= 6; ++i) {
        // A required field that is not included has no input on the page, so it gets no test.
        if (!c.include[size_t(i)] || !c.required[size_t(i)])
            continue;
        const QString name = QStringLiteral("field") + QString::number(i);
        out +=
            QStringLiteral("if (document.Web_Entry.%1.value==''){error=true;}\rif (error) {alert(\"%2 is a "
                           "required field\"); return false;};")
                .arg(name, scriptString(fieldName(fc, i)));
    }
    return out;
}

// Comma-separated team IDs in bracket order: slots 1 to 64, each followed by the play-in teams 65
// to 68 whose target is that slot. Example: targets {0, 16, 0, 0} write slot 16's ID then team
// 66's. Without firstFour all targets are 0, which no slot matches, so exactly 64 IDs are written.
QString fieldTeams(const PoolDocument &doc, bool firstFour) {
    const QList<TeamClass> &teams = doc.teams();
    // An index past the team list gives ID 0.
    auto id = [&](int index) { return QString::number(index < teams.size() ? teams.at(index).ID : 0); };
    // The play-in games as the pool wires them: a game without a target is
    // not played, and its extra team is no team of the field.
    const QList<qint32> targets = firstFour ? doc.topology().firstFourTargets() : QList<qint32>{0, 0, 0, 0};
    QStringList ids;
    for (int slot = 1; slot <= 64; ++slot) {
        ids << id(slot);
        for (int j = 0; j < 4; ++j)
            if (targets.value(j) == slot)
                ids << id(65 + j);
    }
    return ids.join(u',');
}

// Hidden fieldTeams and firstFour inputs used by both variants; firstFour is "1" or "0".
QString fieldHiddenInputs(const PoolDocument &doc, bool firstFour) {
    return QStringLiteral("<input type=\"hidden\" name=\"fieldTeams\" value=\"%1\">\r"
                          "    <input type=\"hidden\" name=\"firstFour\" value=\"%2\">")
        .arg(fieldTeams(doc, firstFour), firstFour ? QStringLiteral("1") : QStringLiteral("0"));
}

// Script variables for the play-in games. The indexes text is cut to digits and commas and wrapped
// as a string literal with a comma at each end, e.g. "3, 7" becomes ",3,7," in quotes.
// firstFourDisplayedOnTop is true only when both flags are set.
QString GetFirstFourAttributes(const FileClass &fc, bool firstFour, bool onTop) {
    const QString indexes = TallyhouseGlobals::FirstFourIndexes(fc);
    // Only digits and commas reach the script.
    QString safe;
    for (QChar ch : indexes)
        if (ch.isDigit() || ch == u',')
            safe += ch;
    const QString q = QStringLiteral("\",") + safe + QStringLiteral(",\"");
    return QStringLiteral("usingFirstFour = %1; var firstFourStr=%2;var firstFourDisplayedOnTop=%3;")
        .arg(firstFour ? QStringLiteral("true") : QStringLiteral("false"), q,
             firstFour && onTop ? QStringLiteral("true") : QStringLiteral("false"));
}

// Template file name: method 3 takes the no-submit template; otherwise the stored horizontal
// setting, not the control, picks horizontal or vertical.
QString templateName(const WebFormControls &c, const FileClass &fc) {
    if (c.method == 3)
        return QStringLiteral("TH_WebEntryForm_Template_2014_No_Submit.html");
    if (PoolSettings::webEntryFormTemplateHorizontal.get(fc))
        return QStringLiteral("TH_WebEntryForm_Template_2014_Horz.html");
    return QStringLiteral("TH_WebEntryForm_Template_2014_Vert.html");
}

// Fills the chosen template with every tag value. Variant 2 is the shared form; any other value
// builds this pool's own form. Returns an empty string when no template text is found.
QString WebEntryFormContents(const PoolDocument &doc, const WebEntryForm &form, int variant) {
    const FileClass &fc = doc.store();
    const WebFormControls &c = form.controls();
    // The shared form is always the vertical one.
    const QString name =
        variant == 2 ? QStringLiteral("TH_WebEntryForm_Template_2014_Vert.html") : templateName(c, fc);
    // fc.GetString looks the file name up in the pool, with ReportGlobals::GetTemplate's text as
    // its default.
    const QString page = fc.GetString(name, ReportGlobals::GetTemplate(name, fc));
    if (page.isEmpty())
        return QString();
    // Any database option other than 0 fills the manager key, manager ID and file ID, the file ID
    // defaulting to "1"; with 0 all three are empty.
    const bool database = c.database != 0;
    auto a = [](const QString &text) { return HtmlText::attribute(text); };
    // The shared form's title is the PHP snippet, unescaped so the PHP stays runnable; the pool's
    // form gets its stored title attribute-escaped.
    const QString title = variant == 2 ? FORM_TITLE_PHPSCRIPT : a(PoolSettings::webEntryTitle.get(fc));
    const QString email = a(Globals::Strip_All(c.email));
    const QString redirect = a(redirectUrl(fc));
    const QString key = database ? a(PoolSettings::dbPoolMgrKey.get(fc)) : QString();
    const QString id = database ? a(PoolSettings::dbPoolMgrId.get(fc)) : QString();
    const QString file = database ? a(PoolSettings::dbPoolFileId.get(fc, QStringLiteral("1"))) : QString();
    const QString dbScript = a(Get_DB_Script_URL(c, fc));
    // The shared form lives in the maker's folder of shared forms and addresses
    // the maker's script from there, so it works wherever that server runs.
    const QString scriptUrl =
        variant == 2 ? QStringLiteral("../../") + kMailScriptPath : Get_Script_URL(c, fc);
    QString hidden;
    // The shared form takes recipient, title, redirect and key from the query string and has no
    // manager ID, file ID or database script inputs; the pool's form writes all seven values
    // directly, one per CR-separated line.
    if (variant == 2) {
        hidden =
            FORM_INPUT_TYPES_PHP + QStringLiteral("    ") + fieldHiddenInputs(doc, form.FirstFourGameFlag());
    } else {
        hidden =
            QStringList{
                QStringLiteral("<input type=\"hidden\" name=\"recipient\" value=\"%1\">").arg(email),
                QStringLiteral("    <input type=\"hidden\" name=\"pool_title\" value=\"%1\">").arg(title),
                QStringLiteral("    <input type=\"hidden\" name=\"redirect\" value=\"%1\">").arg(redirect),
                QStringLiteral("    <input type=\"hidden\" name=\"poolMgrKey\" value=\"%1\">").arg(key),
                QStringLiteral("    <input type=\"hidden\" name=\"poolMgrID\" value=\"%1\">").arg(id),
                QStringLiteral("    <input type=\"hidden\" name=\"poolFileID\" value=\"%1\">").arg(file),
                QStringLiteral("    <input type=\"hidden\" name=\"scriptURL\" value=\"%1\">").arg(dbScript),
                QStringLiteral("    ") + fieldHiddenInputs(doc, form.FirstFourGameFlag())}
                .join(CR);
    }
    // Keys keep both hashes, as fillTemplate looks them up. Switched-off submit and favourites
    // buttons become hidden inputs, so the template's elements stay in place.
    const QHash<QString, QString> values{
        {QStringLiteral("#rules#"), c.rules},
        {QStringLiteral("#form_input_values#"), hidden},
        {QStringLiteral("#tiebreaker#"),
         variant == 2 ? FORM_TIEBREAKER_PHP : Get_Tiebreaker(c, form.TiebreakerValue())},
        {QStringLiteral("#favtype#"), c.showFavorites ? QStringLiteral("button") : QStringLiteral("hidden")},
        {QStringLiteral("#submit1type#"),
         c.showSubmit1 ? QStringLiteral("submit") : QStringLiteral("hidden")},
        {QStringLiteral("#submit1text#"),
         c.showSubmit1 ? QStringLiteral("Hit this button only once as it may take up to a minute to process.")
                       : QString()},
        {QStringLiteral("#submit2type#"),
         c.showSubmit2 ? QStringLiteral("submit") : QStringLiteral("hidden")},
        {QStringLiteral("#teams_and_records#"), Get_Teams_Records_Arrays(doc, c)},
        {QStringLiteral("#input_fields#"), Get_Input_Fields(c, fc)},
        {QStringLiteral("#error_message#"), Get_Error_Message(c, fc)},
        {QStringLiteral("#pool_title#"), title},
        {QStringLiteral("#send_to_email#"), email},
        {QStringLiteral("#script_url#"), a(scriptUrl)},
        {QStringLiteral("#db_script_url#"), dbScript},
        {QStringLiteral("#poolMgrKey#"), key},
        {QStringLiteral("#poolMgrID#"), id},
        {QStringLiteral("#poolFileID#"), file},
        {QStringLiteral("#poolYear#"), QStringLiteral("2014")},
        {QStringLiteral("#redirect_url#"), redirect},
        {QStringLiteral("#FirstFourVariables#"),
         GetFirstFourAttributes(fc, form.FirstFourGameFlag(), c.firstFourTop)},
        {QStringLiteral("#record_labels#"), recordLabelScript()},
    };
    // Only #FirstFourVariables# is limited to its first occurrence; its text declares script
    // variables.
    return fillTemplate(page, values, {QStringLiteral("#FirstFourVariables#")});
}

// Example: "é" becomes "&#233;", and U+1F600, read as one code point through toUcs4 rather than
// two UTF-16 units, becomes "&#128512;".
QByteArray toWindows1252(const QString &text) {
    // Plain ASCII is Windows-1252 and reads the same whatever character set
    // the server names for the page; every other character becomes a
    // character reference (script strings carry theirs as \u escapes).
    QByteArray out;
    out.reserve(text.size());
    const QList<uint> codes = text.toUcs4();
    for (uint u : codes) {
        if (u < 0x80)
            out += char(u);
        else
            out += "&#" + QByteArray::number(u) + ';';
    }
    return out;
}

} // namespace WebFormBuilder
