// Web-entry text: records, repeats, malformed texts, and the mail roads.
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/exchange/ExchangeFixtures.h"
#include "core/exchange/ImportedText.h"
#include "core/exchange/MailMessages.h"
#include "core/exchange/RecordLabelCases.h"
#include "core/exchange/RecordLabels.h"
#include "core/exchange/WebEntryMail.h"
#include "core/exchange/WebEntryText.h"
#include "core/pool/EntryImports.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

// Builds one record in the order the forms send it: name, e-mail, then any extra labelled lines,
// then the picks, each value closed by ":END" and a CR LF. For example, record("Bo", "b@x", "1,2")
// gives "JavaName:Bo:END\r\nJavaEmail:b@x:END\r\nJavaData:1,2:END\r\n". The extra text goes
// between the e-mail and the picks, so tests can put info and tiebreaker fields inside a record.
QString record(const QString &name, const QString &email, const QString &data, const QString &extra = {}) {
    return "JavaName:" + name + ":END\r\nJavaEmail:" + email + ":END\r\n" + extra + "JavaData:" + data +
           ":END\r\n";
}

// Bytes as a mail program sends them quoted-printable: every byte outside
// printable ASCII, and "=", as a code; a line break (CR LF or LF) a line break;
// lines kept short by soft line breaks.
QByteArray quotedPrintable(const QByteArray &bytes) {
    // The encoded result grows piece by piece, and column counts the characters on its current
    // output line so that soft line breaks can be placed.
    QByteArray qp;
    int column = 0;
    // The loop walks the input by byte, so a multi-byte UTF-8 character becomes one "=XX" code per
    // byte.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        const uchar u = uchar(c);
        // A CR directly before LF is dropped, so CR LF and a lone LF both come out as one CR LF. A
        // lone CR is not followed by LF, so it falls through and is coded as "=0D".
        if (u == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            continue;
        // Each byte becomes its output piece. LF becomes a hard break; a control byte, a byte
        // above 126 or "=" becomes "=" plus two upper-case hex digits (a TAB, 9, gives "=09"; "="
        // gives "=3D"); any other byte is copied.
        QByteArray piece = u == '\n' ? QByteArray("\r\n")
                           : (u < 32 || u > 126 || u == '=')
                               ? "=" + QByteArray::number(u, 16).toUpper().rightJustified(2, '0')
                               : QByteArray(1, c);
        // A soft break goes in before a piece that would pass column 72, so a code is never split.
        // At column 71, a three-character code gives 71 + 3 = 74 > 72, so "=\r\n" comes first and
        // the code starts the next line. A hard break is exempt, because it ends the line anyway.
        if (u != '\n' && column + piece.size() > 72) {
            qp += "=\r\n"; // a soft line break
            column = 0;
        }
        qp += piece;
        // After a hard break the next piece starts a new line at column 0; otherwise the column
        // advances by the piece's length (1 or 3).
        column = u == '\n' ? 0 : column + int(piece.size());
    }
    return qp;
}

// Bytes as base64 in lines of 76 characters.
QByteArray base64Lines(const QByteArray &bytes) {
    // Encodes the whole input at once and then cuts the text into lines. Each line gets CR LF,
    // including the last one, which may be shorter than 76. An empty input gives an empty result.
    QByteArray lines;
    const QByteArray base64 = bytes.toBase64();
    // The steps are 76 characters long, and mid() clips the final slice at the end of the text.
    for (qsizetype i = 0; i < base64.size(); i += 76)
        lines += base64.mid(i, 76) + "\r\n";
    return lines;
}

// A message of 8bit text as a relay passes it on re-encoded: its text
// quoted-printable or base64.
enum class Encoding { QuotedPrintable, Base64 };
// Splits the message after its first blank line, swaps the 8bit header for the new encoding, and
// encodes everything after the blank line as one body. The body keeps any blank lines of its own.
QByteArray reencoded(const QByteArray &message, Encoding encoding) {
    const QByteArray eightBit = "Content-Transfer-Encoding: 8bit\r\n";
    // The header part runs through the first CR LF CR LF, blank line included; "+ 4" moves past
    // those four bytes. The message must use CR LF line ends for this search to find the blank
    // line.
    const qsizetype headerEnd = message.indexOf("\r\n\r\n") + 4;
    const QByteArray body = message.mid(headerEnd);
    QByteArray head = message.left(headerEnd);
    // replace() swaps only an exact "Content-Transfer-Encoding: 8bit\r\n" line. A header spelled
    // another way is left as it stands, and then the head would not match the re-encoded body.
    head.replace(eightBit, encoding == Encoding::Base64 ? "Content-Transfer-Encoding: base64\r\n"
                                                        : "Content-Transfer-Encoding: quoted-printable\r\n");
    // The head is kept as bytes and only the body is encoded, so the headers stay readable while
    // the body's text reaches the reader quoted-printable or base64.
    return head + (encoding == Encoding::Base64 ? base64Lines(body) : quotedPrintable(body));
}

// The fixture gives each test a pool document and helpers for the Reader and its paste road. Tests
// that loop over cases replace doc with a fresh pool on each pass, so cases never share entries or
// an ID counter.
class WebEntryTextTest : public ::testing::Test {
protected:
    // Each test starts from a new pool built with the scripted prompter.
    void SetUp() override { doc = pool(prompter); }
    // A Reader is constructed from the pool's team count, so it is built fresh from the current
    // doc each time it is needed.
    WebEntryText::Reader reader() const { return WebEntryText::Reader(int(doc->teams().size())); }
    // A whole bracket of the pool as a picks list; the seed chooses the winners.
    QString picks(int seed = 0) const { return soundPicksText(*doc, seed); }
    // The picks list split on commas: item 0 is game 1's pick. Entries store game g at picksArray
    // index g, so tests compare picksArray.at(g) with pickItems().at(g - 1).
    QStringList pickItems(int seed = 0) const { return picks(seed).split(u','); }
    // Reads the pool's "Next ID" counter, with -1 when it is absent. Tests compare it before and
    // after an import to count how many IDs the records used.
    qint32 nextId() const { return doc->store().GetInteger(QStringLiteral("Next ID"), -1); }
    // The pasted road: decode, test, read, commit.
    EntryImports::Report paste(const QString &text, bool *valid = nullptr) {
        // The pasted text is decoded and read into this Reader. take() hands its staged entries to
        // commitWebEntries, which adds them to the pool and returns the report.
        WebEntryText::Reader r = reader();
        const bool ok = WebEntryMail::importPasted(text, r);
        // valid is optional; when it is given, it receives importPasted's result, which the
        // malformed-text tests check.
        if (valid)
            *valid = ok;
        return EntryImports::commitWebEntries(*doc, r.take());
    }

    // Declared before doc, so it is constructed before the pool that is built with it and
    // destroyed after that pool.
    ScriptedPrompter prompter;
    // Owns the pool under test; tests reassign it, and the old pool is destroyed at that point.
    std::unique_ptr<PoolDocument> doc;
};

TEST_F(WebEntryTextTest, RecordsOfAMailAndTheirFields) {
    // A saved mail with headers and three records. The first record has blanks and a TAB around
    // the name and e-mail, a CR inside Info 2, a CR LF inside Info 4, and a tiebreaker with
    // blanks.
    const QString mail = "From: forms@example.org\r\nSubject: Tallyhouse Web Entry: Office\r\n\r\n" +
                         record("  Ann  Lee\t", " ann @example.org ", picks(),
                                "JavaInfo2:Sales\rFloor 2:END\r\nJavaInfo4:1 Main St\r\nSpringfield:END\r\n"
                                "JavaTiebreaker: 1 4 1:END\r\n") +
                         record("Bo", "bo@example.org", picks(1)) + record("Cy", "cy@example.org", picks(2));
    // The counter is read before the import so that each record's ID can be checked against it.
    const qint32 counter = nextId();
    const EntryImports::Report report = paste(mail);
    // Entries are counted from index 1; every test here skips index 0 and counts imported entries
    // from 1, so the three records land at indexes 1, 2 and 3.
    ASSERT_EQ(report.added, QList<int>({1, 2, 3}));
    // An empty message means that no record was refused.
    EXPECT_EQ(report.message, QString());
    const EntryClass &ann = doc->entries().at(1);
    EXPECT_EQ(ann.name, "  Ann  Lee"); // inner and outer blanks stay; the TAB goes
    // In the e-mail, both outer and inner blanks are removed.
    EXPECT_EQ(ann.email, "ann@example.org");
    // A line break stays in a field the pool shows on several lines ("Entry Field Mult Lines 5"),
    // and becomes a blank in one it shows on one line.
    EXPECT_EQ(ann.info, QStringList({"", "Sales Floor 2", "", "1 Main St\nSpringfield", ""}));
    // The tiebreaker " 1 4 1" loses all of its blanks and comes out "141".
    EXPECT_EQ(ann.tie, "141");
    EXPECT_FALSE(ann.paid || ann.ziviRaz || ann.bogus);
    // Game 1 of the entry against item 0 of the list, and game 67 against item 66: the first and
    // last picks of the bracket.
    EXPECT_EQ(ann.picksArray.at(1), pickItems().at(0).toInt());
    EXPECT_EQ(ann.picksArray.at(67), pickItems().at(66).toInt());
    // The records take consecutive IDs from the counter, so the third record gets counter + 3.
    EXPECT_EQ(ann.ID, counter + 1);
    EXPECT_EQ(doc->entries().at(3).ID, counter + 3);
    EXPECT_EQ(doc->entries().at(3).name, "Cy");
    // Committing the web entries leaves the pool's scores marked as not stale.
    EXPECT_FALSE(doc->scoresStale());
}

// A web entry's name loses its line breaks and TABs (its inner blanks stay),
// and its tiebreaker all of its white space, on every road: nothing becomes a blank.
TEST_F(WebEntryTextTest, NamesAndTiebreakersLoseLineBreaksAndTabs) {
    // The name holds a TAB, a CR LF, a lone CR and a LF followed by a blank. Each break and TAB is
    // removed without leaving a blank, while the typed blank before O'Neil stays. The tiebreaker
    // holds a TAB and a CR LF.
    const QString bracket = record("Ann\tLee\r\nSmith\rJr\n O'Neil", "ann@example.org", picks(),
                                   "JavaTiebreaker: 1\t4\r\n1 :END\r\n");
    // The MIME headers shared by the 8bit and base64 saved mails; each road adds its own
    // transfer-encoding line.
    const QByteArray mime = "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n";
    const struct {
        const char *road;
        // An empty message marks the road where the text is read directly, without any mail
        // decoding.
        QByteArray message; // empty: the text as a database row hands it over
    } roads[] = {
        {"a database row", {}},
        {"a saved mail without MIME headers", "Subject: entry\r\n\r\n" + bracket.toUtf8()},
        {"a saved mail, 8bit", mime + "Content-Transfer-Encoding: 8bit\r\n\r\n" + bracket.toUtf8()},
        {"a saved mail, base64",
         mime + "Content-Transfer-Encoding: base64\r\n\r\n" + bracket.toUtf8().toBase64()},
    };
    // The same record goes through each road, and every road must give the same cleaned name and
    // tiebreaker.
    for (const auto &road : roads) {
        // A fresh pool per road keeps the expected entry count at 2.
        doc = pool(prompter);
        WebEntryText::Reader r = reader();
        if (road.message.isEmpty()) {
            // The database-row road hands the record text straight to the Reader.
            r.Import_Java_File(bracket);
        } else {
            // The temporary directory, and the mail file in it, are removed at the end of each
            // pass.
            QTemporaryDir dir;
            const QString path = QDir(dir.path()).filePath("entry.eml");
            ASSERT_TRUE(writeFile(path, road.message));
            // Each saved mail must yield exactly one valid text; a failure message names the road.
            EXPECT_EQ(WebEntryMail::importMailFile(path, r).validTexts, 1) << road.road;
        }
        EntryImports::commitWebEntries(*doc, r.take());
        // One imported entry plus index 0 gives two.
        ASSERT_EQ(doc->entries().size(), 2) << road.road;
        EXPECT_EQ(doc->entries().at(1).name, "AnnLeeSmithJr O'Neil") << road.road;
        EXPECT_EQ(doc->entries().at(1).tie, "141") << road.road;
    }
    // What reaches the entry through the import's own cleaning is removed too.
    EntryClass entry(67);
    entry.name = "Ann\tLee\r\nSmith";
    entry.tie = "1\t4\n1";
    // Breaks::Remove removes TABs and line breaks without replacing them with blanks, so
    // "Ann\tLee\r\nSmith" comes out "AnnLeeSmith".
    ImportedText::cleanEntrant(entry, ImportedText::Breaks::Remove);
    EXPECT_EQ(entry.name, "AnnLeeSmith");
    EXPECT_EQ(entry.tie, "141");
}

TEST_F(WebEntryTextTest, NeighbouringRepeatsAreSkippedButUseUpAnId) {
    // aCase has the same picks as a, with its name and e-mail in other letter case, so a repeat is
    // recognized regardless of letter case.
    const QString a = record("Ann", "ann@example.org", picks());
    const QString b = record("Bo", "bo@example.org", picks(1));
    const QString aCase = record("ANN", "Ann@Example.org", picks());
    const struct {
        const char *what;
        QString text;
        QStringList names;
        int ids;
    } cases[] = {
        {"A A", a + a, {"Ann"}, 2},
        {"A, A in other letter case", a + aCase, {"Ann"}, 2},
        {"A B A", a + b + a, {"Ann", "Bo", "Ann"}, 3},
        {"A B B", a + b + b, {"Ann", "Bo"}, 3},
    };
    for (const auto &c : cases) {
        doc = pool(prompter);
        const qint32 counter = nextId();
        // The report is not needed here; the entry names and the ID counter carry the result.
        paste(c.text);
        QStringList names;
        // Names are gathered from index 1 in pool order, which is the order of the records in the
        // text.
        for (qsizetype i = 1; i < doc->entries().size(); ++i)
            names << doc->entries().at(i).name;
        EXPECT_EQ(names, c.names) << c.what;
        // ids counts every record read, dropped repeats included.
        EXPECT_EQ(nextId(), counter + c.ids) << c.what;
    }

    // A repeat in another text (another message file, another database row) is read again.
    WebEntryText::Reader r = reader();
    r.Import_Java_File(a);
    r.Import_Java_File(a);
    EXPECT_EQ(r.staged().entries.size(), 2);
}

TEST_F(WebEntryTextTest, MalformedTexts) {
    // A whole bracket, for the cases whose records need valid picks.
    const QString whole = picks();
    const struct {
        const char *what;
        QString text;
        bool valid;
        int entries;
    } cases[] = {
        {"no name label", "JavaEmail:a@b.c:END JavaData:1,2:END", false, 0},
        {"name label in lower case only", "javaname:Ann:END JavaEmail:a@b.c:END JavaData:1:END", false, 0},
        {"no e-mail label", "JavaName:Ann:END JavaData:1:END", false, 0},
        {"no picks label", "JavaName:Ann:END JavaEmail:a@b.c:END", false, 0},
        {"plain prose", "Dear manager, here is my bracket.", false, 0},
        {"labels in other letter case", "JavaName:Ann:END JAVAEMAIL:a@b.c:end javadata:" + whole + ":End",
         true, 1},
        // No value is closed, so the name runs into the other labels: refused.
        {"no :END anywhere", "JavaName:Ann JavaEmail:a@b.c JavaData:" + whole, true, 0},
        {"second record without its own labels: no picks", record("Ann", "a@b.c", whole) + "JavaName:Bo:END",
         true, 2},
        {"a record of empty values", "JavaName::END JavaEmail::END JavaData::END", true, 0},
        {"huge value",
         "JavaName:" + QString(100000, u'n') + ":END JavaEmail:x:END JavaData:" + whole + ":END", true, 1},
    };
    // Each case gets its own pool, so entries().size() - 1 is the number of entries that case
    // added.
    for (const auto &c : cases) {
        doc = pool(prompter);
        bool valid = false;
        const EntryImports::Report report = paste(c.text, &valid);
        EXPECT_EQ(valid, c.valid) << c.what;
        EXPECT_EQ(doc->entries().size() - 1, c.entries) << c.what;
        for (qsizetype i = 1; i < doc->entries().size(); ++i)
            EXPECT_LE(doc->entries().at(i).name.size(), 100) << c.what;
    }
}

// A field that holds a record label (a second record typed into a form's
// field, sent by a form that only broke its ":END"s) refuses its record
// whole, by name, and only that record; what a record may hold besides comes in.
TEST_F(WebEntryTextTest, ARecordWithALabelInAFieldIsRefusedAlone) {
    // The two records that honest entrants sent, with picks from seeds 1 and 2; the loop at the
    // end checks that these picks survive intact.
    const QString ann = record("Ann", "ann@example.org", picks(1));
    const QString bo = record("Bo", "bo@example.org", picks(2));
    // What the entrants' forms sent: line breaks joined, ":END" broken to ": END".
    const QString eve = "JavaName:Eve Entrant:END\nJavaEmail:eve@example.org:END\nJavaInfo5:Go team "
                        "JavaName:Injected: END JavaEmail:inj@example.org: END JavaData:1,2,3: END:END\n"
                        "JavaData:" +
                        picks(3) + ":END\n";
    // Tom's name runs into a second "JavaName:" before its ":END", so the name value holds a
    // label.
    const QString tom =
        "JavaName:Tom JavaName:X: END JavaData:1,2,3: END:END\nJavaEmail:tom@example.org:END\n"
        "JavaData:" +
        picks(4) + ":END\n";
    // The refusal names the record by its name and the field by its caption, and quotes the label
    // that was found.
    const QString eveRefused = "The bracket of Eve Entrant was not imported: Info 5 cannot hold the text "
                               "\"JavaName:\".";
    const QString tomRefused =
        "The bracket of Tom was not imported: Name cannot hold the text \"JavaName:\".";
    const struct {
        const char *what;
        QString text;
        QStringList added; // the names added, in order, each with its own picks
        QString message;
        // records counts what uses up an ID. A record typed inside a field is part of its field's
        // value, so it takes no ID of its own.
        int records; // records read, a record typed into a field not counted
    } cases[] = {
        {"a record in an info field", ann + eve + bo, {"Ann", "Bo"}, eveRefused, 3},
        {"a record in the name", tom + ann, {"Ann"}, tomRefused, 2},
        {"both, and a repeat of Ann around them",
         ann + eve + ann + tom + ann + bo,
         {"Ann", "Ann", "Ann", "Bo"},
         eveRefused + "\n" + tomRefused,
         6},
        {"a label in another letter case",
         record("Cy", "cy@example.org", picks(5), "JavaInfo1:see javadata:1,2 here:END\r\n") + bo,
         {"Bo"},
         "The bracket of Cy was not imported: Info 1 cannot hold the text \"javadata:\".",
         2},
        {"a label in the e-mail",
         record("Cy", "cy@x.org JAVATIEBREAKER:5", picks(5)) + bo,
         {"Bo"},
         "The bracket of Cy was not imported: E-mail cannot hold the text \"JAVATIEBREAKER:\".",
         2},
        {"picks without their :END run into the next record",
         "JavaName:Cy:END JavaEmail:cy@x.org:END JavaData:" + picks(5) + "\r\n" + bo + ann,
         {"Ann"},
         "The bracket of Cy was not imported: Picks cannot hold the text \"JavaName:\".",
         2},
        {"a name that is only a label",
         "JavaName:JavaName:Bo:END JavaEmail:b@x.org:END JavaData:1:END" + ann,
         {"Ann"},
         "The bracket of (no name) was not imported: Name cannot hold the text \"JavaName:\".",
         2},
        // What a record may hold.
        {"colons that are no labels, a stray :END, labels in any case and order, fields across lines",
         "Subject: JavaData: my form\r\n\r\nJavaName:Dr: Who:END:END\r\njavaemail:\r\nwho@x.org\r\n:end "
         "JavaInfo1:Java: 10:30 JavaInfo6: JavaInfo: Java Name: x:END JAVADATA:" +
             picks(6) + ":End\r\n" + ann,
         {"Dr: Who", "Ann"},
         {},
         2},
        {"some picks missing",
         record("Cy", "cy@x.org", picks(5).section(u',', 0, 59)) + bo,
         {"Cy", "Bo"},
         {},
         2},
        {"a record without its own labels", ann + "JavaName:Cy:END", {"Ann", "Cy"}, {}, 2},
        {"a label's word with a letter beyond ASCII (the Kelvin sign)",
         record("Kay", "kay@x.org", picks(5), "JavaTiebreaker:JavaTiebrea\u212Aer:5:END\r\n") + bo,
         {"Kay", "Bo"},
         {},
         2},
    };
    // Each case gets a fresh pool and counter, so the added names and IDs are those of that case
    // alone.
    for (const auto &c : cases) {
        doc = pool(prompter);
        const qint32 counter = nextId();
        bool valid = false;
        // Every case here is a valid text; refusals are reported per record inside it.
        const EntryImports::Report report = paste(c.text, &valid);
        EXPECT_TRUE(valid) << c.what;
        EXPECT_EQ(report.message, c.message) << c.what;
        QStringList added;
        for (qsizetype i = 1; i < doc->entries().size(); ++i)
            added << doc->entries().at(i).name;
        EXPECT_EQ(added, c.added) << c.what;
        // Every record, refused or kept, uses up its ID.
        EXPECT_EQ(nextId(), counter + c.records) << c.what;
        // The honest entrants keep their own picks.
        for (qsizetype i = 1; i < doc->entries().size(); ++i) {
            const EntryClass &e = doc->entries().at(i);
            if (e.name != "Ann" && e.name != "Bo")
                continue;
            QStringList got;
            // The stored picks of games 1 to 67 are joined back into one list and compared with
            // the picks that were sent.
            for (int g = 1; g <= 67; ++g)
                got << QString::number(e.picksArray.at(g));
            EXPECT_EQ(got.join(u','), picks(e.name == "Ann" ? 1 : 2)) << c.what;
        }
    }
}

// The one definition of a label that the forms and our server copy: each case's
// label is found where the import reads it (the import page's road through its
// box is tested with the page).
TEST(RecordLabels, ALabelIsWhatTheImportReadsInTheValue) {
    // Each case pairs a value with the label expected in it; an empty expected label means the
    // value holds none.
    for (const RecordLabelCase &c : recordLabelCases())
        EXPECT_EQ(RecordLabels::labelIn(c.value), c.label) << c.what;
}

TEST_F(WebEntryTextTest, PicksListsAndBracketsThatCannotComeTrue) {
    // The seed-0 bracket that every case here alters.
    const QStringList items = pickItems();
    // changed() copies the bracket and replaces the items of the given 1-based games; for example,
    // {{1, "x"}} sets item 0.
    const auto changed = [&items](std::initializer_list<std::pair<int, QString>> changes) {
        QStringList out = items;
        for (const auto &[game, item] : changes)
            out[game - 1] = item;
        return out.join(u',');
    };
    // The pick of game 63 is a finalist; a play-in team can never be the champion.
    const QString playInTeam = doc->teams().at(65).name;
    // Team 1 appears in the expected refusal for a play-in game it does not play in.
    const QString teamOne = doc->teams().at(1).name;
    // Game 33 given to the team of games 1 and 2 that the bracket has losing
    // it, while a later game still goes to the team that won it.
    const int winner33 = items.at(32).toInt();
    const QString loser33 = items.at(0).toInt() == winner33 ? items.at(1) : items.at(0);
    int laterGame = 0; // the first game after 33 that the winner of game 33 wins too
    // The later games are searched in order, and only the first match is kept.
    for (int g : {49, 57, 61, 63})
        if (laterGame == 0 && items.at(g - 1).toInt() == winner33)
            laterGame = g;
    // Without such a game the contradiction case would have nothing to contradict, so the test
    // stops here.
    ASSERT_NE(laterGame, 0) << "the bracket's winner of game 33 wins game 49 or a later one";
    const QString name33 = doc->teams().at(winner33).name;
    // Team 65 plays for a first-round place in one half: the semifinal of that half is on its way.
    const int semifinal = doc->topology().firstFourTargets().at(0) <= 32 ? 61 : 62;
    // The team picked to win that semifinal is the one named in the refusal.
    const QString semifinalist = doc->teams().at(items.at(semifinal - 1).toInt()).name;
    const struct {
        const char *what;
        QString data;
        QString refusal;         // empty: the bracket is added
        QList<int> withoutPicks; // when added: the games left without a pick
    } cases[] = {
        {"a whole bracket", items.join(u','), {}, {}},
        {"70 picks: the last three ignored", items.join(u',') + ",5,5,5", {}, {}},
        {"a pick that does not count, an item after a number",
         changed({{3, "-" + items.at(2)}, {4, items.at(3) + "b"}}),
         {},
         {}},
        {"60 picks: games 61 to 67 without a pick",
         items.mid(0, 60).join(u','),
         {},
         {61, 62, 63, 64, 65, 66, 67}},
        {"picks up to game 48, as a limited form sends them",
         items.mid(0, 48).join(u',') + QString(",0").repeated(15) + "," + items.mid(63).join(u','),
         {},
         {49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63}},
        {"an item that is not a number: no pick for its game", changed({{1, "x"}}), {}, {1}},
        {"an empty play-in game", changed({{64, ""}}), {}, {64}},
        {"a team this pool does not have",
         changed({{1, "69"}}),
         "it names a team that this pool does not have",
         {}},
        {"a play-in game won by team 1",
         changed({{64, "1"}}),
         "game 64 is won by " + teamOne + ", which does not play in it",
         {}},
        {"a play-in team as champion",
         changed({{63, "65"}}),
         "game 63 is won by " + playInTeam + ", but game " + QString::number(semifinal) +
             " on its way there is won by " + semifinalist,
         {}},
        {"a pick that contradicts an earlier pick",
         changed({{33, loser33}}),
         "game " + QString::number(laterGame) + " is won by " + name33 +
             ", but game 33 on its way there is won by " + doc->teams().at(loser33.toInt()).name,
         {}},
        {"picks 0 and 1",
         QStringList(67, "1").join(u','),
         "game 64 is won by " + teamOne + ", which does not play in it",
         {}},
    };
    // Each case imports one record into a fresh pool.
    for (const auto &c : cases) {
        doc = pool(prompter);
        const qint32 counter = nextId();
        const EntryImports::Report report = paste(record("Ann Lee", "a@b.c", c.data));
        // The counter moves by one whether the record is added or refused.
        EXPECT_EQ(nextId(), counter + 1) << c.what; // a refused record uses up its ID too
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(doc->entries().size(), 1) << c.what;
            // When the only record is refused, the report shows no change to the pool.
            EXPECT_FALSE(report.changed) << c.what;
            EXPECT_EQ(report.message, "The bracket of Ann Lee was not imported: " + c.refusal + ".")
                << c.what;
            continue;
        }
        ASSERT_EQ(doc->entries().size(), 2) << c.what;
        EXPECT_EQ(report.message, QString()) << c.what;
        const EntryClass &e = doc->entries().at(1);
        // The added entry has room for exactly 67 picks.
        EXPECT_EQ(e.UBoundPicks(), 67);
        for (int g = 1; g <= 67; ++g)
            EXPECT_EQ(std::abs(e.picksArray.at(g)), c.withoutPicks.contains(g) ? 0 : items.at(g - 1).toInt())
                << c.what << " game " << g;
    }
    // The minus sign is kept as a negative stored pick, not dropped.
    doc = pool(prompter);
    paste(record("Ann", "a@b.c", changed({{3, "-" + items.at(2)}})));
    EXPECT_EQ(doc->entries().at(1).picksArray.at(3), -items.at(2).toInt());
}

TEST_F(WebEntryTextTest, QuotedPrintableMail) {
    // A mail program's quoted-printable body: lower-case codes and soft line breaks.
    const QString mail = "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
                         "JavaName=3aAnn=3aEND\r\nJavaEmail=3Aann=40example.org=3AEND\r\nJavaData=3a" +
                         pickItems().mid(0, 30).join(u',') + "=\r\n," + pickItems().mid(30).join(u',') +
                         "=3aEND\r\n";
    paste(mail);
    ASSERT_EQ(doc->entries().size(), 2);
    const EntryClass &e = doc->entries().at(1);
    EXPECT_EQ(e.name, "Ann");
    EXPECT_EQ(e.email, "ann@example.org");
    // The picks on each side of the soft break, game 30 and game 31, must both be intact.
    EXPECT_EQ(e.picksArray.at(30), pickItems().at(29).toInt());
    EXPECT_EQ(e.picksArray.at(31), pickItems().at(30).toInt());
    EXPECT_EQ(e.picksArray.at(67), pickItems().at(66).toInt());
}

// What an entrant types into an info field that looks like mail structure,
// in a record of a sender that keeps line breaks, is read as text of the
// record on every road: one entry, the entrant's, with the clicked picks. A
// record a mail program wrapped at its line limit imports as it was sent; a
// label that only the joining of such lines makes is refused as the label
// rule refuses it.
TEST_F(WebEntryTextTest, MailStructureIsReadOnlyWhereMailPutsIt) {
    // Quoted-printable codes typed as text. They sit inside an info value, not in a body the mail
    // reader decodes, so they must come through undecoded.
    const QString evil = "=4Aava=4Eame:Evil=3A=45ND=4Aava=45mail:e@x.org=3A=45ND=4Aava";
    // An empty line followed by a "From " line looks like the start of a new message in a mailbox.
    const QString fromLine = "Good luck everyone!\r\n\r\nFrom the Smiths";
    // Text shaped like a message, with its own quoted-printable transfer-encoding header, typed
    // into an info field.
    const QString qpMessage = "x\r\n\r\nFrom a\r\nContent-Type: text/plain\r\n"
                              "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
                              evil;
    // Text shaped like a header block, typed into an info field.
    const QString qpHeaders =
        "x\r\nMIME-Version: 1.0\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" + evil;
    // Info 5 lines of 1,000 and 991 bytes, whose ":END" the wraps at 998 and at 990 cut.
    const QString longInfo = QString(980, u'L') + "987654";
    const QString bangInfo = QString(971, u'L') + "987654";
    // Info 5's line of 1,013 bytes, a two-byte character across byte 998.
    const QString wideInfo = "x" + QString(499, u'\u00e9');
    // Lines of 996 and 997 bytes that a sender did not break: the character
    // after the blank would have fit.
    const QString fitsInfo = QString(986, u'S') + "\r\n \u00e9";
    const QString asciiInfo = QString(987, u'S') + "\r\n a";
    // A form mail whose body starts with a "Pool:" line, a "Sent:" line and an empty line before
    // the record.
    const QString headers =
        "From: entries@example.org\r\nTo: manager@example.org\r\n"
        "Subject: Tallyhouse Web Entry: Office\r\nMIME-Version: 1.0\r\n"
        "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
        "Pool: Office\r\nSent: 2014-03-17 10:00:00 UTC\r\n\r\n";
    // One record with the given Info 4 and Info 5, the tiebreaker 141 and the seed-3 picks; every
    // case must read back exactly these values.
    const auto entrant = [&](const QString &info4, const QString &info5) {
        return record("Ann Entrant", "ann@example.org", picks(3),
                      "JavaInfo4:" + info4 + ":END\r\nJavaInfo5:" + info5 +
                          ":END\r\nJavaTiebreaker:141:END\r\n");
    };
    // The three roads: one saved message, a folder of messages, or pasted text.
    enum Road { File, Folder, Pasted };
    const struct {
        const char *what;
        Road road;
        QByteArray text;
        // The Info 5 value expected back; cases that change Info 5 give it explicitly.
        QString info5 = QStringLiteral("Info five");
    } cases[] = {
        {"a From line in an info field, a saved message", File,
         (headers + entrant(fromLine, "Info five")).toUtf8()},
        {"a From line in an info field, a folder", Folder,
         (headers + entrant(fromLine, "Info five")).toUtf8()},
        {"a quoted-printable message in an info field, a saved message", File,
         (headers + entrant(qpMessage, "Info five")).toUtf8()},
        {"a quoted-printable message in an info field, a folder", Folder,
         (headers + entrant(qpMessage, "Info five")).toUtf8()},
        {"headers in an info field, the record pasted", Pasted, entrant(qpHeaders, "Info five").toUtf8()},
        {"headers in an info field, the message pasted", Pasted,
         (headers + entrant(qpHeaders, "Info five")).toUtf8()},
        {"a long info line wrapped at 998 with a blank, a saved message", File,
         wrapped((headers + entrant("x", longInfo)).toUtf8(), Wrap::Blank), longInfo},
        {"a long info line wrapped at 990 with \"!\", a saved message", File,
         wrapped((headers + entrant("x", bangInfo)).toUtf8(), Wrap::Bang), bangInfo},
        {"a long info line wrapped at 998 with a blank and then at 990 with \"!\", a saved message", File,
         wrapped(wrapped((headers + entrant("x", longInfo)).toUtf8(), Wrap::Blank), Wrap::Bang), longInfo},
        {"a long info line wrapped at 998 with a blank, the record pasted", Pasted,
         wrapped(entrant("x", longInfo).toUtf8(), Wrap::Blank), longInfo},
        {"a long info line wrapped at 990 with \"!\", the record pasted", Pasted,
         wrapped(entrant("x", bangInfo).toUtf8(), Wrap::Bang), bangInfo},
        {"a long multi-byte info line broken before a character, a saved message", File,
         wrapped((headers + entrant("x", wideInfo)).toUtf8(), Wrap::Whole), wideInfo},
        {"a long multi-byte info line broken before a character, the record pasted", Pasted,
         wrapped(entrant("x", wideInfo).toUtf8(), Wrap::Whole), wideInfo},
        {"a long multi-byte info line broken before a character, re-encoded quoted-printable, a saved "
         "message",
         File,
         reencoded(wrapped((headers + entrant("x", wideInfo)).toUtf8(), Wrap::Whole),
                   Encoding::QuotedPrintable),
         wideInfo},
        {"a long multi-byte info line broken before a character, re-encoded base64, a folder", Folder,
         reencoded(wrapped((headers + entrant("x", wideInfo)).toUtf8(), Wrap::Whole), Encoding::Base64),
         wideInfo},
        {"a long multi-byte info line broken before a character, re-encoded quoted-printable, the message "
         "pasted",
         Pasted,
         reencoded(wrapped((headers + entrant("x", wideInfo)).toUtf8(), Wrap::Whole),
                   Encoding::QuotedPrintable),
         wideInfo},
        {"a long multi-byte info line broken inside a character at 998, re-encoded quoted-printable, a saved "
         "message",
         File,
         reencoded(wrapped((headers + entrant("x", wideInfo)).toUtf8(), Wrap::Blank),
                   Encoding::QuotedPrintable),
         wideInfo},
        {"a long multi-byte info line broken inside a character at 998, re-encoded base64, a folder", Folder,
         reencoded(wrapped((headers + entrant("x", wideInfo)).toUtf8(), Wrap::Blank), Encoding::Base64),
         wideInfo},
        {"a long multi-byte info line broken at 998 and then at 990 with \"!\", re-encoded base64, a saved "
         "message",
         File,
         reencoded(wrapped(wrapped((headers + entrant("x", wideInfo)).toUtf8(), Wrap::Blank), Wrap::Bang),
                   Encoding::Base64),
         wideInfo},
        {"a line of 996 bytes, a blank and a character that fits, a saved message", File,
         (headers + entrant("x", fitsInfo)).toUtf8(), QString(986, u'S') + "\n \u00e9"},
        {"a line of 996 bytes, a blank and a character that fits, re-encoded quoted-printable, a saved "
         "message",
         File, reencoded((headers + entrant("x", fitsInfo)).toUtf8(), Encoding::QuotedPrintable),
         QString(986, u'S') + "\n \u00e9"},
        {"a line of 997 bytes, a blank and an ASCII letter, re-encoded base64, a saved message", File,
         reencoded((headers + entrant("x", asciiInfo)).toUtf8(), Encoding::Base64),
         QString(987, u'S') + "\n a"},
    };
    // Each case writes its text and a second message, "1 other.eml", into one directory. Only the
    // folder road reads both files, and it must count two valid texts.
    for (const auto &c : cases) {
        doc = pool(prompter);
        WebEntryText::Reader r = reader();
        QTemporaryDir dir;
        const QDir folder(dir.path());
        ASSERT_TRUE(writeFile(folder.filePath("2 entry.eml"), c.text));
        ASSERT_TRUE(writeFile(folder.filePath("1 other.eml"),
                              (headers + record("Bo Other", "bo@example.org", picks(5))).toUtf8()));
        if (c.road == Pasted)
            EXPECT_TRUE(WebEntryMail::importPasted(QString::fromUtf8(c.text), r)) << c.what;
        else if (c.road == File)
            EXPECT_EQ(WebEntryMail::importMailFile(folder.filePath("2 entry.eml"), r).validTexts, 1)
                << c.what;
        else
            EXPECT_EQ(WebEntryMail::importFolder(dir.path(), r).validTexts, 2) << c.what;
        const WebEntryText::Staged staged = r.take();
        // No record may be refused: no text typed into a field may be taken as a label.
        EXPECT_TRUE(staged.refused.isEmpty()) << c.what;
        EntryImports::commitWebEntries(*doc, staged);
        // The folder road adds the other file's record as well, so it has one more entry.
        const int others = c.road == Folder ? 1 : 0;
        ASSERT_EQ(doc->entries().size(), 2 + others) << c.what;
        // The entrant's entry must be the last one added on every road.
        const EntryClass &e = doc->entries().last();
        EXPECT_EQ(e.name, "Ann Entrant") << c.what;
        EXPECT_EQ(e.email, "ann@example.org") << c.what;
        // info.at(4) is Info 5.
        EXPECT_EQ(e.info.at(4), c.info5) << c.what;
        EXPECT_EQ(e.tie, "141") << c.what;
        // All 67 picks must equal the seed-3 picks that were sent, whatever the text in the info
        // fields holds.
        for (int g = 1; g <= 67; ++g)
            EXPECT_EQ(e.picksArray.at(g), pickItems(3).at(g - 1).toInt()) << c.what << " game " << g;
    }

    // A label that only joining the lines makes: a sender that keeps line breaks
    // may put a blank at the start of a line after a line of 998 bytes; read
    // joined, the label stands inside the info value, and the record is refused.
    const QString head = "JavaInfo4:";
    const QString filler(998 - head.size() - 4, u'f');
    const QString joinedLabel = record("Ann Entrant", "ann@example.org", picks(3),
                                       head + filler + "Java\r\n Name:Evil:END\r\nJavaEmail:e@x.org:END\r\n");
    // So also when a relay re-encoded the message and the lines are joined after decoding.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("entry.eml");
    // The same record in a saved mail, re-encoded quoted-printable, so the lines are joined only
    // after decoding.
    ASSERT_TRUE(writeFile(path, reencoded((headers + joinedLabel).toUtf8(), Encoding::QuotedPrintable)));
    // Both the pasted road and the saved-mail road must refuse the record.
    for (const bool pasted : {true, false}) {
        doc = pool(prompter);
        WebEntryText::Reader r = reader();
        if (pasted)
            EXPECT_TRUE(WebEntryMail::importPasted(joinedLabel, r));
        else
            EXPECT_EQ(WebEntryMail::importMailFile(path, r).validTexts, 1);
        // The record is refused, not dropped: it is listed with its name and the caption of the
        // field that held the label.
        const WebEntryText::Staged staged = r.take();
        EXPECT_TRUE(staged.entries.isEmpty()) << pasted;
        ASSERT_EQ(staged.refused.size(), 1) << pasted;
        EXPECT_EQ(staged.refused.first().name, "Ann Entrant") << pasted;
        EXPECT_EQ(staged.refused.first().caption, "Info 4") << pasted;
    }
}

// Whether a line at a message's top is a header is decided by its field name,
// never by its value: an entrant mails the code of "Just the Form" from a mail
// program that encodes it, under a subject (or another header) whose value
// holds ":End", and the message is decoded on every road of "Import Emails...".
TEST_F(WebEntryTextTest, AHeaderIsKnownByItsNameWhateverItsValueHolds) {
    // The name and the info value have characters beyond ASCII, so a body left undecoded could not
    // match them.
    const QString name = QStringLiteral("Zo\u00eb \u00dcnal");
    const QString info = QStringLiteral("Stra\u00dfe 5, M\u00fcnchen");
    const QByteArray code =
        record(name, "zoe@example.org", picks(2), "JavaInfo1:" + info + ":END\r\n").toUtf8();
    // Every header value contains ":End" in some letter case. The third header is folded onto a
    // second line; the fourth has "end" after "mailto:".
    const QByteArray headers[] = {
        "Subject: Re:Endgame bracket\r\n",
        "Subject: Office pool:End of season\r\n",
        "Subject: Office\r\n pool:End of season\r\n",
        "List-Unsubscribe: <mailto:end-4711@lists.example.org>\r\n",
    };
    enum Road { File, Folder, Pasted };
    for (const QByteArray &header : headers) {
        for (const char *encoding : {"base64", "quoted-printable"}) {
            // encoding is a const char*, so it is compared through std::string and not by pointer.
            const bool isBase64 = encoding == std::string("base64");
            // A full message: addresses, the header under test, MIME headers, then the record
            // encoded as the header says.
            const QByteArray message = "From: Zoe <zoe@example.org>\r\nTo: manager@example.org\r\n" + header +
                                       "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                                       "Content-Transfer-Encoding: " +
                                       encoding + "\r\n\r\n" +
                                       (isBase64 ? base64Lines(code) : quotedPrintable(code));
            for (Road road : {File, Folder, Pasted}) {
                // what names the header, encoding and road in any failure message.
                const std::string what =
                    header.trimmed().toStdString() + ", " + encoding + ", road " + std::to_string(int(road));
                doc = pool(prompter);
                QTemporaryDir dir;
                const QString path = QDir(dir.path()).filePath("entry.eml");
                ASSERT_TRUE(writeFile(path, message));
                WebEntryText::Reader r = reader();
                if (road == Pasted) {
                    QString problem;
                    // The third argument receives a problem text, which must stay empty here.
                    EXPECT_TRUE(WebEntryMail::importPasted(QString::fromUtf8(message), r, &problem)) << what;
                    EXPECT_EQ(problem, QString()) << what;
                } else {
                    const WebEntryMail::Outcome outcome = road == File
                                                              ? WebEntryMail::importMailFile(path, r)
                                                              : WebEntryMail::importFolder(dir.path(), r);
                    EXPECT_EQ(outcome.validTexts, 1) << what;
                    // A note that is empty means no message was skipped and none was read under a
                    // fallback character set.
                    EXPECT_EQ(WebEntryMail::skippedNote(outcome), QString()) << what;
                }
                const EntryImports::Report report = EntryImports::commitWebEntries(*doc, r.take());
                EXPECT_EQ(report.message, QString()) << what;
                ASSERT_EQ(doc->entries().size(), 2) << what;
                const EntryClass &e = doc->entries().at(1);
                EXPECT_EQ(e.name, name) << what;
                // info.at(0) is Info 1.
                EXPECT_EQ(e.info.at(0), info) << what;
                for (int g = 1; g <= 67; ++g)
                    EXPECT_EQ(e.picksArray.at(g), pickItems(2).at(g - 1).toInt()) << what << " game " << g;
            }
        }
    }
}

TEST(MailMessages, AMailboxIsReadMessageByMessage) {
    // Two messages. The body line "From here on..." does not follow an empty line, and it stays
    // inside the first message.
    const QByteArray mbox = "From a@b Mon Mar 17 10:00:00 2014\n"
                            "Subject: one\n\nbody one\nFrom here on, not a new message\n\n"
                            "From c@d Mon Mar 17 11:00:00 2014\n"
                            "Subject: two\n\nbody two\n";
    QBuffer buffer;
    buffer.setData(mbox);
    buffer.open(QIODevice::ReadOnly);
    QList<QByteArray> messages;
    // The callback returns true to go on to the next message, and forEachMessage returns true when
    // the whole buffer was read.
    EXPECT_TRUE(MailMessages::forEachMessage(&buffer, [&](const MailMessages::Message &m) {
        messages << m.bytes;
        return true;
    }));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages.at(0).contains("From here on, not a new message"));
    // A message's bytes start with its own "From " line.
    EXPECT_TRUE(messages.at(1).startsWith("From c@d"));
    EXPECT_TRUE(messages.at(1).endsWith("body two\n"));

    // A message over kMaxMessageBytes is handed on as too large, never cut;
    // the next message is read whole.
    QByteArray big =
        "From x\n\n" + QByteArray(MailMessages::kMaxMessageBytes + 5000, 'a') + "\n\nFrom y\n\nsmall\n";
    // The buffer reads big in place.
    QBuffer bigBuffer(&big);
    bigBuffer.open(QIODevice::ReadOnly);
    QList<MailMessages::Message> read;
    MailMessages::forEachMessage(&bigBuffer, [&](const MailMessages::Message &m) {
        read << m;
        return true;
    });
    ASSERT_EQ(read.size(), 2);
    EXPECT_TRUE(read.at(0).tooLarge);
    // A message over the limit is reported with tooLarge and empty bytes, not cut to fit.
    EXPECT_TRUE(read.at(0).bytes.isEmpty());
    // Messages are numbered from 1 in mailbox order, and a skipped message still takes its number.
    EXPECT_EQ(read.at(0).number, 1);
    EXPECT_FALSE(read.at(1).tooLarge);
    // The small message is read whole, starting at its "From y" line.
    EXPECT_EQ(read.at(1).bytes, QByteArray("From y\n\nsmall\n"));
    EXPECT_EQ(read.at(1).number, 2);
}

TEST_F(WebEntryTextTest, EncodedMailIsDecodedAndUnreadableMailIsNamed) {
    // Info 4 holds a LF, and the record uses LF line ends throughout.
    const QString bracket =
        record("Zo\u00eb Lee", "zoe@example.org", picks(), "JavaInfo4:1 Main St\nSpringfield:END\n");
    const QByteArray utf8 = bracket.toUtf8();
    const QByteArray qp = quotedPrintable(utf8);
    const QByteArray base64 = base64Lines(utf8);
    // The copy gets CR LF line ends, and toLatin1() makes "ë" one byte, so this body is valid only
    // when read as Latin-1.
    const QByteArray latin1Body = QString(bracket).replace(u'\n', QStringLiteral("\r\n")).toLatin1();

    const struct {
        const char *what;
        QByteArray message;
        QString skipped; // empty: read
    } cases[] = {
        {"quoted-printable UTF-8",
         "From: forms@example.org\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
         "Content-Transfer-Encoding: quoted-printable\r\n\r\n" +
             qp,
         {}},
        {"base64 UTF-8",
         "MIME-Version: 1.0\r\nContent-Type: "
         "text/plain;\r\n\tcharset=\"utf-8\"\r\nContent-Transfer-Encoding: "
         "Base64\r\n\r\n" +
             base64,
         {}},
        {"Latin-1, 8bit",
         "Content-Type: text/plain; charset=ISO-8859-1\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
             latin1Body,
         {}},
        {"the text part of a multipart message",
         "MIME-Version: 1.0\r\nContent-Type: multipart/alternative; "
         "boundary=\"b1\"\r\n\r\nPreamble\r\n--b1\r\n"
         "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             base64 +
             "--b1\r\nContent-Type: text/html; charset=utf-8\r\n\r\n<p>JavaName:Not me:END</p>\r\n--b1--\r\n",
         {}},
        {"base64 that does not decode",
         "Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64 + "*!*\r\n",
         "entry.eml: its base64 text does not decode."},
    };
    for (const auto &c : cases) {
        doc = pool(prompter);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("entry.eml");
        ASSERT_TRUE(writeFile(path, c.message));
        WebEntryText::Reader r = reader();
        const WebEntryMail::Outcome outcome = WebEntryMail::importMailFile(path, r);
        // A skipped message does not make the whole import fail.
        EXPECT_TRUE(outcome.ok) << c.what;
        EntryImports::commitWebEntries(*doc, r.take());
        if (!c.skipped.isEmpty()) {
            EXPECT_EQ(outcome.skipped, QStringList{c.skipped}) << c.what;
            // skippedNote puts the skipped lines under the heading "Messages skipped:".
            EXPECT_EQ(WebEntryMail::skippedNote(outcome), "Messages skipped:\n" + c.skipped) << c.what;
            EXPECT_EQ(doc->entries().size(), 1) << c.what;
            continue;
        }
        EXPECT_TRUE(outcome.skipped.isEmpty()) << c.what;
        ASSERT_EQ(doc->entries().size(), 2) << c.what;
        const EntryClass &e = doc->entries().at(1);
        EXPECT_EQ(e.name, "Zo\u00eb Lee") << c.what;
        EXPECT_EQ(e.email, "zoe@example.org") << c.what;
        // info.at(3) is Info 4, and its line break stays as "\n".
        EXPECT_EQ(e.info.at(3), "1 Main St\nSpringfield") << c.what;
        EXPECT_EQ(e.picksArray.at(67), pickItems().at(66).toInt()) << c.what;
    }

    // A part in a character set this program does not know is read as Latin-1
    // (its labels are ASCII), and the message is named.
    {
        doc = pool(prompter);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("entry.eml");
        // An unknown charset with no transfer-encoding header: the Latin-1 bytes are read as
        // Latin-1, so "ë" comes through.
        const QByteArray unknown = "Content-Type: text/plain; charset=x-no-such-set\r\n\r\n" + latin1Body;
        ASSERT_TRUE(writeFile(path, unknown));
        WebEntryText::Reader r = reader();
        const WebEntryMail::Outcome outcome = WebEntryMail::importMailFile(path, r);
        // A message read under the fallback is not skipped; it is named under its own heading in
        // the note.
        EXPECT_TRUE(outcome.skipped.isEmpty());
        EXPECT_EQ(WebEntryMail::skippedNote(outcome),
                  "Messages read as Latin-1:\nentry.eml: its character set \"x-no-such-set\" is unknown.");
        EntryImports::commitWebEntries(*doc, r.take());
        ASSERT_EQ(doc->entries().size(), 2);
        EXPECT_EQ(doc->entries().at(1).name, "Zo\u00eb Lee");
        EXPECT_EQ(doc->entries().at(1).picksArray.at(67), pickItems().at(66).toInt());

        doc = pool(prompter);
        QString note;
        WebEntryText::Reader p = reader();
        // The fourth argument receives the note about the fallback reading; no problem text is
        // asked for here.
        EXPECT_TRUE(WebEntryMail::importPasted(QString::fromLatin1(unknown), p, nullptr, &note));
        EXPECT_EQ(note,
                  "The pasted message was read as Latin-1: its character set \"x-no-such-set\" is unknown.");
        EXPECT_EQ(p.staged().entries.size(), 1);
    }

    // Pasted source is decoded the same way.
    doc = pool(prompter);
    // The pasted text is built with fromLatin1, so each byte of the headers and of the
    // quoted-printable body stays one character for the decoder.
    paste(QString::fromLatin1("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: "
                              "quoted-printable\r\n\r\n" +
                              qp));
    ASSERT_EQ(doc->entries().size(), 2);
    EXPECT_EQ(doc->entries().at(1).name, "Zo\u00eb Lee");
}

TEST_F(WebEntryTextTest, AMessageTooLargeIsSkippedAndNamed) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Inbox");
    // Three messages. The second is padded with kMaxMessageBytes blanks, so with its record it is
    // larger than the limit.
    QByteArray mbox = "From a\n\n" + record("Ann", "ann@example.org", picks()).toUtf8() + "\nFrom b\n\n";
    mbox +=
        record("Bo", "bo@example.org", picks(1)).toUtf8() + QByteArray(MailMessages::kMaxMessageBytes, ' ');
    mbox += "\n\nFrom c\n\n" + record("Cy", "cy@example.org", picks(2)).toUtf8();
    ASSERT_TRUE(writeFile(path, mbox));
    WebEntryText::Reader r = reader();
    const WebEntryMail::Outcome outcome = WebEntryMail::importMailFile(path, r);
    EXPECT_TRUE(outcome.ok);
    // The skipped message is named by the file and its 1-based number in the mailbox.
    EXPECT_EQ(outcome.skipped, QStringList{"Inbox, message 2: it is larger than 16 MB."});
    EntryImports::commitWebEntries(*doc, r.take());
    // The messages on both sides of the skipped one are still read.
    ASSERT_EQ(doc->entries().size(), 3);
    EXPECT_EQ(doc->entries().at(1).name, "Ann");
    EXPECT_EQ(doc->entries().at(2).name, "Cy");
}

// A mailbox whose file starts with a byte-order mark or empty lines (as some
// mail programs and editors save it) is still read message by message.
TEST_F(WebEntryTextTest, AMailboxAfterAByteOrderMarkOrEmptyLinesIsReadMessageByMessage) {
    // Three mbox messages with LF line ends. The second is base64 under a subject with ":End" in
    // it and has a name beyond ASCII; it is decoded like the others.
    const QByteArray mbox =
        "From forms@example.org Mon Mar 17 10:00:00 2014\nSubject: entry\n\n" +
        record("Ann", "ann@example.org", picks()).toUtf8() +
        "\nFrom bo@example.org Mon Mar 17 10:05:00 2014\nSubject: Re:Endgame bracket\nMIME-Version: 1.0\n"
        "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: base64\n\n" +
        base64Lines(record("B\u00f8", "bo@example.org", picks(1)).toUtf8()) +
        "\nFrom forms@example.org Mon Mar 17 10:10:00 2014\nSubject: entry\n\n" +
        record("Cy", "cy@example.org", picks(2)).toUtf8();
    // The UTF-8 byte-order mark.
    const QByteArray bom = "\xEF\xBB\xBF";
    const struct {
        const char *what;
        QByteArray before;
    } cases[] = {
        {"a byte-order mark", bom},
        {"an empty line", "\n"},
        {"empty lines with CR LF", "\r\n\r\n"},
        {"a byte-order mark and an empty line", bom + "\n"},
    };
    // Each prefix goes before the same mailbox, and all three messages must still be found.
    for (const auto &c : cases) {
        doc = pool(prompter);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("Inbox");
        ASSERT_TRUE(writeFile(path, c.before + mbox));
        WebEntryText::Reader r = reader();
        const WebEntryMail::Outcome outcome = WebEntryMail::importMailFile(path, r);
        // Three valid texts means none of the messages merged into another.
        EXPECT_EQ(outcome.validTexts, 3) << c.what;
        EXPECT_EQ(WebEntryMail::skippedNote(outcome), QString()) << c.what;
        EntryImports::commitWebEntries(*doc, r.take());
        QStringList names;
        for (qsizetype i = 1; i < doc->entries().size(); ++i)
            names << doc->entries().at(i).name;
        EXPECT_EQ(names, QStringList({"Ann", "B\u00f8", "Cy"})) << c.what;
    }

    // A single message after a byte-order mark keeps its headers, and with them its encoding.
    doc = pool(prompter);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("entry.eml");
    // A single message, not a mailbox, whose headers follow the mark directly. Its base64 body is
    // decoded only if those headers are still read after the mark.
    ASSERT_TRUE(writeFile(path, bom + "MIME-Version: 1.0\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                                    base64Lines(record("Di", "di@example.org", picks(3)).toUtf8())));
    WebEntryText::Reader r = reader();
    EXPECT_EQ(WebEntryMail::importMailFile(path, r).validTexts, 1);
    EntryImports::commitWebEntries(*doc, r.take());
    ASSERT_EQ(doc->entries().size(), 2);
    EXPECT_EQ(doc->entries().at(1).name, "Di");
}

TEST_F(WebEntryTextTest, FolderRoadReadsTheMailsAndPassesOverEverythingElse) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    ASSERT_TRUE(writeFile(folder.filePath("1 entry.eml"),
                          ("Subject: entry\r\n\r\n" + record("Ann", "ann@example.org", picks())).toUtf8()));
    // A binary file: the PNG signature followed by 5,000 zero bytes.
    QByteArray picture("\x89PNG\r\n\x1a\n", 8);
    picture.append(QByteArray(5000, '\0'));
    ASSERT_TRUE(writeFile(folder.filePath("2 picture.png"), picture));
    // A sub-folder holding a message.
    ASSERT_TRUE(folder.mkpath("3 sub-folder"));
    ASSERT_TRUE(writeFile(folder.filePath("3 sub-folder/inside.eml"),
                          record("Bo", "bo@example.org", picks()).toUtf8()));
    ASSERT_TRUE(
        writeFile(folder.filePath("4 same entry.eml"), record("Ann", "ann@example.org", picks()).toUtf8()));

    WebEntryText::Reader r = reader();
    const WebEntryMail::Outcome outcome = WebEntryMail::importFolder(dir.path(), r);
    EXPECT_TRUE(outcome.ok);
    // Three files are counted, and only two of them hold valid texts.
    EXPECT_EQ(outcome.files, 3);
    EXPECT_EQ(outcome.validTexts, 2);
    EntryImports::commitWebEntries(*doc, r.take());
    // No entry comes from the sub-folder's message, so the folder road reads only the files
    // directly in the folder.
    ASSERT_EQ(doc->entries().size(), 3); // the repeat is in another file, so it is read again
    EXPECT_EQ(doc->entries().at(1).name, "Ann");
    EXPECT_EQ(doc->entries().at(2).name, "Ann");
}

TEST_F(WebEntryTextTest, MailboxRoads) {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // A mailbox with two entries in two messages and a message of other mail.
    const QString mbox = "From forms@example.org Mon Mar 17 10:00:00 2014\nSubject: entry\n\n" +
                         record("Ann", "ann@example.org", picks()) +
                         "\nFrom friend@example.org Mon Mar 17 10:05:00 2014\nSubject: lunch?\n\nNoon.\n\n"
                         "From forms@example.org Mon Mar 17 10:10:00 2014\nSubject: entry\n\n" +
                         record("Bo", "bo@example.org", picks(4));
    ASSERT_TRUE(writeFile(folder.filePath("Inbox"), mbox.toUtf8()));
    WebEntryText::Reader r = reader();
    WebEntryMail::Outcome outcome = WebEntryMail::importMailFile(folder.filePath("Inbox"), r);
    EXPECT_TRUE(outcome.ok);
    // validTexts counts only the messages that held valid entries, here two of the three.
    EXPECT_EQ(outcome.validTexts, 2);
    EXPECT_EQ(r.staged().entries.size(), 2);

    // A mail application's mailbox folder: its file "mbox".
    ASSERT_TRUE(folder.mkpath("Entries.mbox"));
    ASSERT_TRUE(writeFile(folder.filePath("Entries.mbox/mbox"), mbox.toUtf8()));
    // For a mailbox folder, Get_OSX_Mailbox gives the path of the "mbox" file inside it.
    EXPECT_EQ(MailMessages::Get_OSX_Mailbox(folder.filePath("Entries.mbox")),
              folder.filePath("Entries.mbox/mbox"));
    WebEntryText::Reader fromFolder = reader();
    // Given the folder path, importMailFile reads the "mbox" file inside it.
    EXPECT_EQ(WebEntryMail::importMailFile(folder.filePath("Entries.mbox"), fromFolder).validTexts, 2);

    // Mailboxes without valid entries: the road reports none, and the message names the mailbox.
    ASSERT_TRUE(folder.mkpath("Empty.mbox"));
    // A one-message mailbox with a name label but no e-mail or picks.
    ASSERT_TRUE(writeFile(folder.filePath("Other"), "From a\n\nJavaName:Ann:END but nothing else\n"));
    // An empty mailbox folder and a mailbox without a valid entry both read without failing and
    // report zero valid texts.
    for (const char *name : {"Empty.mbox", "Other"}) {
        WebEntryText::Reader none = reader();
        outcome = WebEntryMail::importMailFile(folder.filePath(QLatin1String(name)), none);
        EXPECT_TRUE(outcome.ok) << name;
        EXPECT_EQ(outcome.validTexts, 0) << name;
    }
    // notValidMessage puts the mailbox's name into the text shown for such a mailbox.
    EXPECT_EQ(WebEntryMail::notValidMessage("Empty.mbox"),
              "Could not import Empty.mbox. File did not contain any valid 2014 Web Entry Emails");

    // A file that cannot be read.
    WebEntryText::Reader missing = reader();
    // A path with no file behind it is the case where ok is false.
    outcome = WebEntryMail::importMailFile(folder.filePath("gone.eml"), missing);
    EXPECT_FALSE(outcome.ok);
}

} // namespace
