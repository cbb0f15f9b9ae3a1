// Writes the seed inputs that the fuzz targets start from, made by the
// program's own writers so that they follow the formats as they are now:
// pool files written by PoolDocument (enciphered containers of real fields,
// with random brackets), a pool of the earlier 65-team edition as plain text
// and as a container, tab text exported from a pool, web-entry records as the
// entry forms send them, web-entry mails in each transfer encoding, every
// team list the program ships, and FTP listings of each format.
//   make_seeds <folder>   writes <folder>/<target>/<seed>
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>

#include "core/bracket/QuickPicks.h"
#include "core/exchange/EntryTabText.h"
#include "core/model/BracketTopology.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolRecords.h"
#include "core/model/TeamClass.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"

namespace {

// Answers each prompt with kAction, so opening and saving the seed pools run without a user.
class SilentPrompter : public Prompter {
public:
    int ask(const PromptRequest &) override { return kAction; }
};

// The output folder from the command line, set once in main before any writer runs; every seed
// path is built under it.
QString g_root;

// Creates <root>/<target> as needed and writes one seed there; a failed open or a short write ends
// the program with status 1.
void write(const char *target, const QString &name, const QByteArray &bytes) {
    const QString folder = g_root + u'/' + QLatin1String(target);
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "make_seeds: cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

// Returns an empty array when the file cannot be opened, and savedPool passes that on as the seed
// bytes.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A pool of a real field with The Results half played and a few random
// brackets, saved the way File > Save saves it.
QByteArray savedPool(const QString &teamsFile, int entries, quint32 seed, QString *tabText) {
    SilentPrompter prompter;
    PoolDocument doc(prompter);
    doc.OpenNewFile(Resources::text(teamsFile));
    QRandomGenerator random(seed);
    // The layout comes from the First Four text the new pool stored, so the random picks follow
    // that pool's own layout.
    const BracketTopology topology = BracketTopology::fromFirstFourText(
        doc.store().GetString(QStringLiteral("First Four Next Team Indexes"), QString()));
    // The Results is entry 0; it is copied, filled with random picks, cut back and stored again
    // with SetEntry.
    EntryClass results = doc.entries().at(0);
    QuickPicks::GenerateZiviRaz(results, EntryClass(), true, topology, random);
    // Games 1 to 32 and any above 63 keep their random picks; games 33 through 63 are set to 0.
    for (int game = 33; game <= 63; ++game)
        results.setPicks(game, 0); // the later rounds not played yet
    results.tie.clear();
    doc.SetEntry(0, results);
    for (int i = 1; i <= entries; ++i) {
        const int index = doc.AddEntry(QStringLiteral("Entry %1").arg(i));
        EntryClass entry = doc.entries().at(index);
        QuickPicks::GenerateZiviRaz(entry, EntryClass(), true, topology, random);
        doc.SetEntry(index, entry);
    }
    if (tabText)
        *tabText = EntryTabText::exportText(doc.store(), doc.entries(), doc.teams());
    // Every pool is saved to the same scratch path, so each call reads its bytes back before the
    // next call overwrites the file.
    QDir().mkpath(g_root + QStringLiteral("/.scratch"));
    const QString path = g_root + QStringLiteral("/.scratch/pool.thl");
    if (doc.SaveFile(path, PoolDocument::WindowState()) != PoolDocument::SaveStatus::Saved) {
        std::fprintf(stderr, "make_seeds: the pool was not saved\n");
        std::exit(1);
    }
    return readFile(path);
}

// A pool of the earlier edition: 65 teams, 64 games a bracket.
QString earlierEditionText() {
    // Built with FileClass and PoolRecords directly, so the text carries the 65-team, 64-game
    // layout that opening must convert.
    FileClass store;
    store.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2014"));
    store.SetString(QStringLiteral("Tallyhouse 2014 Version"), QStringLiteral("1.0.0"));
    QList<TeamClass> teams(65);
    for (int i = 1; i < 65; ++i) {
        teams[i].ID = i;
        teams[i].name = QStringLiteral("Team %1").arg(i);
        // Seeds run 1 to 16 and repeat: team 1 gets seed 1, team 16 seed 16, team 17 seed 1 again.
        teams[i].seed = (i - 1) % 16 + 1;
    }
    PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams);
    QList<EntryClass> entries;
    for (int i = 0; i < 3; ++i) {
        EntryClass e(64);
        e.ID = i;
        e.name = i == 0 ? QStringLiteral("The Results") : QStringLiteral("Entry %1").arg(i);
        // Game g gets team 2g for even entries and 2g-1 for odd ones: for game 1, The Results and
        // Entry 2 pick team 2 and Entry 1 picks team 1.
        for (int game = 1; game <= 32; ++game)
            e.setPicks(game, 2 * game - (i % 2));
        // Only the two brackets get a pick for game 64, team 64; The Results leaves it unset.
        if (i > 0)
            e.setPicks(64, 64);
        entries.append(e);
    }
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries);
    return store.WriteDataString();
}

// Wraps text in the container that the store reader opens, writing into memory through a QBuffer;
// a failed write ends the program.
QByteArray container(const QString &text) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!ThCrypt::WriteContainer(&buffer, text)) {
        std::fprintf(stderr, "make_seeds: the container was not written\n");
        std::exit(1);
    }
    return bytes;
}

// Builds one web-entry record: labelled fields each closed by ":END" and CRLF, the address field
// with a CRLF inside its value, and 67 picks joined by commas.
QByteArray webEntryRecord(const QString &name, const QString &email, int offset) {
    QStringList picks;
    // Picks are (7·game + offset) mod 68 plus 1, so they range over 1 to 68: with offset 0, game 1
    // gives 8 and game 67 gives 62; with offset 5, game 1 gives 13.
    for (int game = 1; game <= 67; ++game)
        picks << QString::number((game * 7 + offset) % 68 + 1);
    return (QStringLiteral("JavaName:") + name + QStringLiteral(":END\r\nJavaEmail:") + email +
            QStringLiteral(":END\r\nJavaInfo1:1 Main St\r\nSpringfield:END\r\nJavaInfo2:Team A:END\r\n"
                           "JavaTiebreaker:141:END\r\nJavaData:") +
            picks.join(u',') + QStringLiteral(":END\r\n"))
        .toUtf8();
}

} // namespace

int main(int argc, char **argv) {
    // A wrong argument count exits with 2; a failed write inside the helpers exits with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);

    QString tabText;
    // The first pool's bytes seed two targets, and only this call exports the tab text used below.
    const QByteArray pool2014 = savedPool(QStringLiteral("Teams_2014_Men.tms"), 6, 2014, &tabText);
    write("fuzz_pool_open", QStringLiteral("saved_2014"), pool2014);
    write("fuzz_pool_open", QStringLiteral("saved_2011_women"),
          savedPool(QStringLiteral("Teams_2011_Women.tms"), 3, 2011, nullptr));
    const QString earlier = earlierEditionText();
    write("fuzz_pool_open", QStringLiteral("earlier_plain"), earlier.toUtf8());
    write("fuzz_pool_open", QStringLiteral("earlier_container"), container(earlier));
    write("fuzz_pool_reader", QStringLiteral("saved_2014"), pool2014);
    write("fuzz_pool_reader", QStringLiteral("earlier_container"), container(earlier));

    // The targets read under the header of a pool with the default field names.
    const QString lines = tabText.mid(tabText.indexOf(u'\n'));
    // lines starts at the export's first line feed, so the export's own header line is dropped and
    // the default-named header takes its place, with the line feed kept between them.
    const QString tab = EntryTabText::CreateImportExportHeader(FileClass(), 67) + lines;
    write("fuzz_tab_import", QStringLiteral("export"), tab.toUtf8());
    write("fuzz_tab_update", QStringLiteral("export"), tab.toUtf8());

    const QByteArray ann = webEntryRecord(QStringLiteral("Ann"), QStringLiteral("ann@example.org"), 0);
    // The second record has an empty e-mail, a non-ASCII name and offset 5, so its picks differ
    // from the first.
    const QByteArray zoe = webEntryRecord(QStringLiteral("Zoë"), QString(), 5);
    write("fuzz_web_entry", QStringLiteral("two_records"), ann + zoe);
    const QByteArray head = "From: form@example.org\r\nTo: pool@example.org\r\nSubject: Bracket\r\n"
                            "MIME-Version: 1.0\r\n";
    write("fuzz_web_entry_mail", QStringLiteral("plain"),
          head + "Content-Type: text/plain; charset=utf-8\r\n\r\n" + ann);
    // The two UTF-8 bytes of the name's letter are escaped, and a soft line break is put inside
    // the JavaData label, so the label is whole only after decoding.
    QByteArray quoted = zoe;
    quoted.replace("\xc3\xab", "=C3=AB").replace(":END\r\nJavaData:", ":END\r\nJava=\r\nData:");
    write(
        "fuzz_web_entry_mail", QStringLiteral("quoted_printable"),
        head +
            "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
            quoted);
    write("fuzz_web_entry_mail", QStringLiteral("base64"),
          head + "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
              ann.toBase64() + "\r\n");
    // Two messages, each begun by a From line: the first has no Content-Type, and the second is
    // multipart with a Latin-1 part where the letter is one escaped byte.
    write("fuzz_web_entry_mail", QStringLiteral("mailbox"),
          "From form@example.org Thu Mar 20 12:00:00 2014\n" + head + "\r\n" + ann +
              "\nFrom form@example.org Thu Mar 20 12:05:00 2014\n" + head +
              "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\nContent-Type: text/plain; "
              "charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
              QByteArray(zoe).replace("\xc3\xab", "=EB") + "\r\n--b--\r\n");

    for (const QString &name : Resources::textFileNames())
        if (name.endsWith(QStringLiteral(".tms")))
            write("fuzz_teams_text", name, Resources::text(name).toUtf8());

    // A directory, a file whose date shows a year instead of a time, and a symbolic link with its
    // target.
    write("fuzz_ftp_listing", QStringLiteral("unix"),
          "drwxr-xr-x   2 pool  pool      4096 Mar 20 11:03 brackets\r\n"
          "-rw-r--r--   1 pool  pool     18211 Mar 20  2013 Standings.htm\r\n"
          "lrwxrwxrwx   1 pool  pool         9 Jan  2 08:00 latest -> brackets\r\n");
    write("fuzz_ftp_listing", QStringLiteral("dos"),
          "03-20-14  11:03AM       <DIR>          brackets\r\n03-20-14  11:04PM                18211 "
          "Standings.htm\r\n");
    // The current-folder fact for "." and a modify time with fractional seconds are both present.
    write("fuzz_ftp_listing", QStringLiteral("mlsd"),
          "type=cdir;modify=20140320110300; .\r\ntype=dir;modify=20140320110300;perm=el; brackets\r\n"
          "type=file;size=18211;modify=20140320230400.123;perm=r; Standings.htm\r\n");

    // Removes the scratch folder of the saved pools so it is not left among the seed folders.
    QDir(g_root + QStringLiteral("/.scratch")).removeRecursively();
    return 0;
}
