// A pool file cut short, changed or too large is refused with a message and
// left as it is; files of earlier editions, which carry no check, still open
// when their lists hold what their counts say.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/model/EntryClass.h"
#include "core/model/PoolRecords.h"
#include "core/model/TeamClass.h"
#include "core/platform/AtomicFile.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/store/Globals.h"
#include "core/store/StoreLimits.h"
#include "core/store/ThCrypt.h"
#include "support/ScriptedPrompter.h"

namespace {

QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray flipped(QByteArray bytes, qsizetype at, int bit) {
    bytes[at] = char(quint8(bytes.at(at)) ^ (1u << bit));
    return bytes;
}

struct Damage {
    std::string what;
    QByteArray bytes;
};

QByteArray earlierContainer(const QString &text) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(ThCrypt::WriteContainer(&buffer, text));
    return buffer.data();
}

// A small pool of an earlier edition, before the First Four: 65 teams, 64
// picks an entry, the old play-in game in use. Laid out as a pool saved more
// than once: its settings, its teams, and its entries last.
QString earlierPoolText() {
    FileClass store;
    store.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2010"));
    store.SetString(QStringLiteral("Pool Title"), QStringLiteral("Office"));
    store.SetInteger(QStringLiteral("Tiebreaker"), 1);
    store.SetBoolean(QStringLiteral("Playin Game"), true);
    store.SetInteger(QStringLiteral("Playin NextSeed"), 20);
    store.SetArrayDouble(QStringLiteral("Scoring Values"), {1, 2, 4, 8, 16, 32, 64});
    QList<TeamClass> teams(1);
    for (int i = 1; i <= 65; ++i) {
        TeamClass team;
        team.ID = i;
        team.name = QStringLiteral("T%1").arg(i);
        team.seed = (i - 1) % 16 + 1;
        teams.append(team);
    }
    PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams);
    QList<EntryClass> entries;
    for (int e = 0; e <= 3; ++e) {
        EntryClass entry(64);
        entry.ID = e;
        entry.name = e == 0 ? QStringLiteral("The Results") : QStringLiteral("E%1").arg(e);
        entry.paid = e == 2;
        for (int g = 1; g <= (e == 0 ? 20 : 64); ++g)
            entry.picksArray[g] = (g * 5 + e) % 65 + 1;
        if (e == 3)
            entry.base = QStringList{QString(), QStringLiteral("2"), QStringLiteral("--")};
        entries.append(entry);
    }
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries);
    return store.WriteDataString();
}

// A plain-text pool of the current field with two entries (CR LF line ends).
QString plainTextPool(Prompter &prompter) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    for (int e = 1; e <= 2; ++e) {
        const int index = doc.AddEntry(QStringLiteral("Entry %1").arg(e));
        for (int g = 1; g <= 32; ++g)
            doc.SetPick(index, g, 2 * g - e % 2);
    }
    doc.SetPick(0, 1, 1);
    FileClass store;
    store.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2014"));
    store.SetString(QStringLiteral("Tallyhouse 2014 Version"), QStringLiteral("1.0"));
    PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), doc.teams());
    PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), doc.entries());
    return store.WriteDataString().replace(u'\r', QStringLiteral("\r\n"));
}

// All that an opened pool holds, as text: its store with its entries, teams
// and region names as loaded (converted, for an earlier pool).
QString openedPool(const PoolDocument &doc) {
    FileClass all = doc.store();
    PoolRecords::Set_TH_Array_Entry(all, QStringLiteral("Pool Entries"), doc.entries());
    PoolRecords::Set_TH_Array_Team(all, QStringLiteral("Pool Teams"), doc.teams());
    all.SetArrayString(QStringLiteral("Region Names"), doc.regionNames());
    return all.WriteDataString();
}

// A file without the check line: an earlier container or plain text.
struct UncheckedForm {
    const char *name;
    QByteArray bytes;
    qsizetype textStart; // where the key/value text starts in the file
};

// Its key/value text (ASCII here, so its bytes stand where they stand in the file).
QByteArray plainText(const UncheckedForm &form) {
    return form.textStart ? ThCrypt::ReadContainerBytes(form.bytes).text.toLatin1() : form.bytes;
}

// The lines of that text, by their bytes in the file: where each starts, its
// tab and its CR.
struct FileLine {
    qsizetype start = 0;
    qsizetype tab = -1;
    qsizetype cr = 0;
    QByteArray key;
};

std::vector<FileLine> fileLines(const UncheckedForm &form) {
    const QByteArray text = plainText(form);
    std::vector<FileLine> lines;
    qsizetype start = 0;
    for (qsizetype cr = text.indexOf('\r'); cr >= 0; cr = text.indexOf('\r', start)) {
        const qsizetype tab = text.indexOf('\t', start);
        const qsizetype keyEnd = tab >= 0 && tab < cr ? tab : cr;
        lines.push_back({form.textStart + start, form.textStart + keyEnd, form.textStart + cr,
                         text.mid(start, keyEnd - start)});
        start = cr + 1 < text.size() && text.at(cr + 1) == '\n' ? cr + 2 : cr + 1;
    }
    return lines;
}

class PoolFileIntegrityTest : public ::testing::Test {
public:
    QString path(const QString &name) const { return dir.filePath(name); }

    // A saved pool of 20 entries, each with a whole bracket of picks.
    QString savedPool() {
        PoolDocument doc(prompter);
        doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
        std::mt19937 rng(20);
        for (int e = 1; e <= 20; ++e) {
            const int index = doc.AddEntry(QStringLiteral("Entry %1").arg(e));
            for (int g = 1; g <= 63; ++g)
                doc.SetPick(index, g, qint32(rng() % 64 + 1));
        }
        const QString file = path(QStringLiteral("Pool.thl"));
        EXPECT_EQ(doc.SaveFile(file, {}), PoolDocument::SaveStatus::Saved);
        return file;
    }

    // Opens bytes written as a file: it must be refused with a message, the
    // document must have no file to save over, and the file must stay as it was.
    void expectRefused(const Damage &damage) {
        const QString file = path(QStringLiteral("Damaged.thl"));
        writeBytes(file, damage.bytes);
        PoolDocument doc(prompter);
        const PoolDocument::OpenResult opened = doc.OpenFileData(file);
        EXPECT_FALSE(opened.opened()) << damage.what << " opened with " << doc.entries().size() << " entries";
        EXPECT_FALSE(opened.message.isEmpty()) << damage.what;
        EXPECT_TRUE(doc.filePath().isEmpty()) << damage.what;
        EXPECT_FALSE(doc.canSaveInPlace()) << damage.what;
        EXPECT_EQ(readBytes(file), damage.bytes) << damage.what;
    }

    // The small earlier pool as its edition wrote it, and the plain-text pool.
    std::vector<UncheckedForm> forms() {
        return {{"earlier container", earlierContainer(earlierPoolText()), ThCrypt::kPrefixLength},
                {"plain text", plainTextPool(prompter).toUtf8(), 0}};
    }

    // Opens each damaged copy of a whole file: each must be refused with its
    // message and left as it is, or open exactly as the whole file does.
    // Returns the copies that did neither.
    QStringList openedChanged(const UncheckedForm &form, const std::vector<Damage> &damages) {
        const QString file = path(QStringLiteral("Unchecked.th9"));
        writeBytes(file, form.bytes);
        PoolDocument whole(prompter);
        const PoolDocument::OpenResult opened = whole.OpenFileData(file);
        if (!opened.opened())
            return {QStringLiteral("the whole file: ") + opened.explanation};
        const QString expected = openedPool(whole);
        QStringList changed;
        for (const Damage &damage : damages) {
            writeBytes(file, damage.bytes);
            PoolDocument doc(prompter);
            const PoolDocument::OpenResult result = doc.OpenFileData(file);
            if (result.opened() ? openedPool(doc) != expected
                                : result.message.isEmpty() || !doc.filePath().isEmpty() ||
                                      readBytes(file) != damage.bytes)
                changed.append(QString::fromStdString(damage.what) +
                               (result.opened()
                                    ? QStringLiteral(" opened with %1 entries").arg(doc.entries().size())
                                    : QStringLiteral(" refused without its message")));
        }
        return changed;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
};

TEST_F(PoolFileIntegrityTest, ASavedPoolOpensWhole) {
    const QString file = savedPool();
    PoolDocument doc(prompter);
    ASSERT_TRUE(doc.OpenFileData(file).opened());
    EXPECT_EQ(doc.entries().size(), 21);
    EXPECT_FALSE(doc.store().HasKey(QLatin1String(ThCrypt::kCheckKey))); // the check is no setting
    // Saved again, it opens again.
    ASSERT_EQ(doc.SaveFile(file, {}), PoolDocument::SaveStatus::Saved);
    PoolDocument again(prompter);
    ASSERT_TRUE(again.OpenFileData(file).opened());
    EXPECT_EQ(again.entries().size(), 21);
    EXPECT_EQ(again.entries().at(20).picksArray, doc.entries().at(20).picksArray);
}

TEST_F(PoolFileIntegrityTest, ACutOrChangedPoolFileIsRefusedAndLeftAsItWas) {
    const QByteArray good = readBytes(savedPool());
    const qsizetype size = good.size();
    ASSERT_GT(size, 4000);
    std::vector<Damage> cases;
    for (qsizetype cut :
         {qsizetype(100), qsizetype(1024), size / 4, size / 3, size / 2, size * 3 / 4, size - 40, size - 1})
        cases.push_back({"cut at " + std::to_string(cut), good.left(cut)});
    // Every bit of the header, the version and the flag.
    for (qsizetype at = 0; at < ThCrypt::kPrefixLength; ++at)
        for (int bit = 0; bit < 8; ++bit)
            cases.push_back(
                {"bit " + std::to_string(bit) + " of byte " + std::to_string(at), flipped(good, at, bit)});
    // 80 flips spread over the text, and one in each of its last 60 bytes
    // (the check itself).
    for (int k = 0; k < 80; ++k) {
        const qsizetype at = ThCrypt::kPrefixLength + k * (size - ThCrypt::kPrefixLength) / 80;
        cases.push_back(
            {"bit " + std::to_string(k % 8) + " of byte " + std::to_string(at), flipped(good, at, k % 8)});
    }
    for (qsizetype at = size - 60; at < size; ++at)
        cases.push_back({"bit " + std::to_string(at % 8) + " of byte " + std::to_string(at),
                         flipped(good, at, int(at % 8))});
    for (const Damage &damage : cases)
        expectRefused(damage);
}

// A process that starts saving over file and stops half way (its bytes
// written beside the file), until it is killed.
struct StoppedSave {
    pid_t pid = -1;
    explicit StoppedSave(const QString &file) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            AtomicFile::write(file, [&ready](QIODevice *device, QString *) {
                device->write(QByteArray(100000, 'x'));
                const char byte = 1;
                if (::write(ready[1], &byte, 1) == 1)
                    ::pause();
                return false;
            });
            ::_exit(1);
        }
        ::close(ready[1]);
        char byte = 0;
        if (pid < 0 || ::read(ready[0], &byte, 1) != 1)
            pid = -1;
        ::close(ready[0]);
    }
    void kill() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~StoppedSave() { kill(); }
};

// A save killed half way leaves its bytes beside the pool; the next save of
// the pool removes them, keeps those of a save still running, and touches no
// other file of the folder.
TEST_F(PoolFileIntegrityTest, ASaveRemovesWhatKilledSavesOfThePoolLeft) {
    const QString file = savedPool();
    const QByteArray other("another pool");
    writeBytes(path(QStringLiteral("Other.thl")), other);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    StoppedSave killed(file);
    StoppedSave running(file);
    ASSERT_GT(killed.pid, 0);
    ASSERT_GT(running.pid, 0);
    const QStringList during = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_EQ(during.size(), before.size() + 2);
    QString leftover;
    QString runningOne;
    for (const QString &name : during) {
        if (name.contains(QStringLiteral(".%1-").arg(killed.pid)))
            leftover = name;
        if (name.contains(QStringLiteral(".%1-").arg(running.pid)))
            runningOne = name;
    }
    ASSERT_FALSE(leftover.isEmpty());
    ASSERT_FALSE(runningOne.isEmpty());
    killed.kill();

    PoolDocument doc(prompter);
    ASSERT_TRUE(doc.OpenFileData(file).opened());
    ASSERT_EQ(doc.SaveFile(file, {}), PoolDocument::SaveStatus::Saved);
    QStringList expected = before;
    expected << runningOne;
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_EQ(readBytes(path(QStringLiteral("Other.thl"))), other);
    PoolDocument again(prompter);
    EXPECT_TRUE(again.OpenFileData(file).opened());
}

// Files of earlier editions (no check line) and plain-text pools: their
// lists must hold what their counts say.
TEST_F(PoolFileIntegrityTest, AnEarlierPoolFileOpensOnlyWhenItsCountsHold) {
    PoolDocument saved(prompter);
    ASSERT_TRUE(saved.OpenFileData(savedPool()).opened());
    // Saved a second time the entries come last, after "Application Name", as
    // in any pool saved more than once.
    ASSERT_EQ(saved.SaveFile(path(QStringLiteral("Again.thl")), {}), PoolDocument::SaveStatus::Saved);
    const QString text = saved.store().WriteDataString();
    ASSERT_LT(text.indexOf(QStringLiteral("Application Name")),
              text.indexOf(QStringLiteral("Pool Entries(0)")));
    const auto withCount = [&text](const char *family, const char *count) {
        const QString key = QLatin1String(family) + QStringLiteral(" NElements\t");
        QString edited = text;
        const qsizetype at = edited.indexOf(key);
        const qsizetype end = edited.indexOf(u'\r', at);
        return count ? edited.replace(at + key.size(), end - at - key.size(), QLatin1String(count))
                     : edited.remove(at, end - at + 1);
    };
    const qsizetype fifth = text.indexOf(QStringLiteral("Pool Entries(5) Data"));
    const qsizetype last = text.indexOf(QStringLiteral("Pool Entries(20) Data"));
    ASSERT_GT(fifth, 0);
    ASSERT_GT(last, fifth);
    ASSERT_EQ(text.indexOf(u'\n'), -1);
    struct Case {
        std::string what;
        QString text;
    };
    const Case refused[] = {
        {"entry count abc", withCount("Pool Entries", "abc")},
        {"entry count 25", withCount("Pool Entries", "25")},
        {"entry count missing", withCount("Pool Entries", nullptr)},
        {"team count abc", withCount("Pool Teams", "abc")},
        {"team count 70", withCount("Pool Teams", "70")},
        {"cut before the fifth entry", text.left(fifth)},
        {"cut inside the fifth entry", text.left(fifth + 30)},
        {"cut inside the last entry", text.left(last + 40)},
    };
    // A smaller count in a whole line reads its list up to it; the elements
    // beyond it are not read.
    const struct {
        const char *what;
        QString text;
        qsizetype entries;
    } smaller[] = {
        {"entry count 1", withCount("Pool Entries", "1"), 2},
        {"entry count 19", withCount("Pool Entries", "19"), 20},
        {"team count 60", withCount("Pool Teams", "60"), 21},
    };
    // The earlier container and plain key/value text.
    struct Form {
        const char *name;
        QByteArray (*write)(const QString &text);
    };
    const Form forms[] = {{"earlier container",
                           [](const QString &t) {
                               QBuffer buffer;
                               buffer.open(QIODevice::WriteOnly);
                               EXPECT_TRUE(ThCrypt::WriteContainer(&buffer, t));
                               return buffer.data();
                           }},
                          {"plain text", [](const QString &t) { return t.toUtf8(); }}};
    for (const auto &[form, write] : forms) {
        // Whole, it opens as it always did.
        const QString whole = path(QStringLiteral("Earlier.th9"));
        writeBytes(whole, write(text));
        PoolDocument doc(prompter);
        const PoolDocument::OpenResult opened = doc.OpenFileData(whole);
        EXPECT_TRUE(opened.opened()) << form << ": " << opened.explanation.toStdString();
        EXPECT_EQ(doc.entries().size(), 21) << form;
        for (const Case &c : refused)
            expectRefused({std::string(form) + ", " + c.what, write(c.text)});
        for (const auto &c : smaller) {
            writeBytes(whole, write(c.text));
            PoolDocument read(prompter);
            EXPECT_TRUE(read.OpenFileData(whole).opened()) << form << ", " << c.what;
            EXPECT_EQ(read.entries().size(), c.entries) << form << ", " << c.what;
        }
    }
}

// Whole pools that earlier editions wrote, and plain-text pools, open with
// what they hold: the smallest pool an edition writes too.
TEST_F(PoolFileIntegrityTest, WholeEarlierAndPlainTextPoolsOpen) {
    const auto pool = [](int teamUpperBound, qint32 entryUpperBound, bool keptCheck = false) {
        FileClass store;
        store.SetString(QStringLiteral("Application Name"), QStringLiteral("Tallyhouse 2012"));
        // An earlier edition that saved a file of this one kept its check
        // line as a setting, in no particular place.
        if (keptCheck)
            store.SetString(QLatin1String(ThCrypt::kCheckKey), QStringLiteral("120 0badc0de"));
        QList<TeamClass> teams(1);
        for (int i = 1; i <= teamUpperBound; ++i) {
            teams.append(TeamClass());
            teams[i].ID = i;
        }
        PoolRecords::Set_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams);
        QList<EntryClass> entries;
        for (int e = 0; e <= entryUpperBound; ++e)
            entries.append(EntryClass(teamUpperBound == 65 ? 64 : 67));
        PoolRecords::Set_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries);
        return store;
    };
    struct Case {
        const char *what;
        FileClass store;
        qsizetype entries;
    };
    std::vector<Case> cases{{"The Results alone, 65 teams", pool(65, 0), 1},
                            {"The Results alone, 68 teams", pool(68, 0), 1},
                            {"no entry at all", pool(68, -1), 1},
                            {"an empty record", pool(68, 1), 2},
                            {"a check line kept as a setting", pool(68, 0, true), 1},
                            {"a small pool", FileClass(earlierPoolText(), nullptr), 4}};
    cases[3].store.SetString(QStringLiteral("Pool Entries(1) Data"), QString());
    for (const Case &c : cases) {
        const QString text = c.store.WriteDataString();
        for (const QByteArray &bytes : {earlierContainer(text), text.toUtf8()}) {
            const QString file = path(QStringLiteral("Whole.th9"));
            writeBytes(file, bytes);
            PoolDocument doc(prompter);
            const PoolDocument::OpenResult opened = doc.OpenFileData(file);
            ASSERT_TRUE(opened.opened()) << c.what << ": " << opened.explanation.toStdString();
            EXPECT_EQ(doc.entries().size(), c.entries) << c.what;
            EXPECT_EQ(doc.teams().size(), 69) << c.what;
            EXPECT_EQ(readBytes(file), bytes) << c.what;
        }
    }
}

// A file without the check line cut short is refused, or, cut where nothing
// is lost (between the last CR and LF), opens as the whole file does. Cut
// after every line (and between its CR and LF), at every byte of the first
// line (the container's header too) and of the last line, and at 200 bytes
// drawn with a fixed seed.
void expectEveryKindOfCutRefused(PoolFileIntegrityTest &test, const UncheckedForm &form) {
    const std::vector<FileLine> lines = fileLines(form);
    ASSERT_GT(lines.size(), std::size_t(300)) << form.name;
    std::set<qsizetype> cuts;
    for (const FileLine &line : lines)
        cuts.insert({line.start, line.cr + 1});
    for (qsizetype cut = 0; cut <= lines.front().cr; ++cut)
        cuts.insert(cut);
    for (qsizetype cut = lines.back().start; cut < form.bytes.size(); ++cut)
        cuts.insert(cut);
    std::mt19937 rng(7);
    std::uniform_int_distribution<qsizetype> anywhere(0, form.bytes.size() - 1);
    for (int k = 0; k < 200; ++k)
        cuts.insert(anywhere(rng));
    std::vector<Damage> damages;
    for (qsizetype cut : cuts)
        if (cut < form.bytes.size())
            damages.push_back({"cut at " + std::to_string(cut), form.bytes.left(cut)});
    const QStringList changed = test.openedChanged(form, damages);
    EXPECT_TRUE(changed.isEmpty()) << form.name << ": " << changed.size() << " of " << damages.size() << ", "
                                   << changed.mid(0, 10).join(", ").toStdString();
}

TEST_F(PoolFileIntegrityTest, ACutEarlierContainerIsRefusedOrOpensWhole) {
    expectEveryKindOfCutRefused(*this, forms().at(0));
}

TEST_F(PoolFileIntegrityTest, ACutPlainTextPoolIsRefusedOrOpensWhole) {
    expectEveryKindOfCutRefused(*this, forms().at(1));
}

// A container's text ends in a line end, whatever its last line holds: cut
// inside a last line that is a setting, at any byte, it is refused too.
// (Cut before that line, it opens without the setting: whole lines after the
// lists cannot show a cut in a file without the check line.)
TEST_F(PoolFileIntegrityTest, AnEarlierContainerCutInsideALastSettingIsRefused) {
    const QString title = QStringLiteral("Pool Title\tOffice\r");
    QString text = earlierPoolText();
    ASSERT_EQ(text.count(title), 1);
    text.remove(title).append(title);
    const UncheckedForm form{"earlier container, a setting last", earlierContainer(text),
                             ThCrypt::kPrefixLength};
    const FileLine last = fileLines(form).back();
    ASSERT_EQ(last.key, "Pool Title");
    std::vector<Damage> damages;
    for (qsizetype cut = last.start + 1; cut <= last.cr; ++cut)
        damages.push_back({"cut at " + std::to_string(cut), form.bytes.left(cut)});
    ASSERT_EQ(damages.size(), std::size_t(title.size() - 1));
    const QStringList changed = openedChanged(form, damages);
    EXPECT_TRUE(changed.isEmpty()) << changed.size() << " of " << damages.size() << ", "
                                   << changed.mid(0, 10).join(", ").toStdString();
    // Refused, not opened as the whole file.
    for (const Damage &damage : damages)
        expectRefused(damage);
}

// A changed line end, tab or flag, or a changed count or key of the lists,
// is refused in a file without the check line, or changes nothing the pool
// holds (a letter's case). A changed letter or digit inside a value cannot be
// seen in such a file: nor can a count made smaller (its list is read up to
// it) or a changed record separator in a whole line (the record is read part
// by part as it stands). In a last line without its line end, where a cut
// could have made it, a changed record separator is refused.
TEST_F(PoolFileIntegrityTest, AChangedLayoutOfAnEarlierOrPlainTextPoolIsRefused) {
    std::vector<Damage> separators;
    const std::vector<UncheckedForm> all = forms();
    for (const UncheckedForm &form : all) {
        std::vector<std::pair<qsizetype, int>> flips; // byte, bit
        const auto everyBit = [&flips](qsizetype at) {
            for (int bit = 0; bit < 8; ++bit)
                flips.push_back({at, bit});
        };
        const std::vector<FileLine> lines = fileLines(form);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const FileLine &line = lines[i];
            // A spread of line ends and tabs, one bit each.
            if (i % 16 == 0)
                flips.push_back({line.cr, int(i / 16 % 8)});
            if (i % 16 == 8)
                flips.push_back({line.tab, int(i / 16 % 8)});
            // The count of each list: one bit of each byte of its key, every
            // bit of its value, tab and line end.
            if (line.key.startsWith("Pool ") && line.key.endsWith(" NElements")) {
                for (qsizetype at = line.start; at < line.tab; ++at)
                    flips.push_back({at, int(at % 8)});
                const auto countIn = [&form, &line](const QByteArray &bytes) {
                    const QByteArray text =
                        form.textStart ? plainText({form.name, bytes, form.textStart}) : bytes;
                    return QString::fromUtf8(text.mid(line.tab + 1 - form.textStart, line.cr - line.tab - 1));
                };
                const qint32 count = countIn(form.bytes).toInt();
                for (qsizetype at = line.tab; at <= line.cr; ++at) {
                    for (int bit = 0; bit < 8; ++bit) {
                        const QString read = countIn(flipped(form.bytes, at, bit));
                        if (at > line.tab && at < line.cr && Globals::IsWholeNumber(read) &&
                            Globals::ValInt(read) < count)
                            continue; // a smaller count
                        flips.push_back({at, bit});
                    }
                }
            }
            // The keys of a value of the first and of the last team, and of
            // the first and last entries: one bit of each byte.
            const bool edge = line.key == "Pool Teams(0) Abbr" || line.key == "Pool Teams(65) Seed" ||
                              line.key == "Pool Teams(68) Seed" || line.key == "Pool Entries(0) Data" ||
                              (i + 1 == lines.size() && line.key.startsWith("Pool Entries("));
            for (qsizetype at = line.start; edge && at < line.tab; ++at)
                flips.push_back({at, int(at % 8)});
        }
        // The last entry's record: every bit of its first flag and one of
        // each byte of the others; one bit of a spread of its separators, in
        // the plain text without its last line end.
        const FileLine &last = lines.back();
        const QByteArray record = plainText(form).mid(last.tab + 1 - form.textStart, last.cr - last.tab - 1);
        qsizetype part = 0;
        for (qsizetype k = 0; k < record.size(); ++k) {
            const qsizetype at = last.tab + 1 + k;
            if (record.at(k) == 31) {
                // Every fourth separator, and those between the flags.
                const int bit = part % 4 == 0 ? int((part + 1) / 4 % 8) : int(k % 8);
                if ((part % 4 == 0 || part == 9 || part == 10) && form.textStart == 0)
                    separators.push_back({"bit " + std::to_string(bit) + " of byte " + std::to_string(at),
                                          flipped(form.bytes, at, bit).first(last.cr)});
                ++part;
            } else if (part == 9) {
                everyBit(at);
            } else if (part == 10 || part == 11) {
                flips.push_back({at, int(k % 8)});
            }
        }
        ASSERT_GT(flips.size(), std::size_t(200)) << form.name;
        std::vector<Damage> damages;
        for (const auto &[at, bit] : flips)
            damages.push_back({"bit " + std::to_string(bit) + " of byte " + std::to_string(at),
                               flipped(form.bytes, at, bit)});
        const QStringList changed = openedChanged(form, damages);
        EXPECT_TRUE(changed.isEmpty()) << form.name << ": " << changed.size() << " of " << damages.size()
                                       << ", " << changed.mid(0, 10).join("; ").toStdString();
    }
    const UncheckedForm &plain = all.at(1);
    const UncheckedForm lastLineOpen{"plain text, its last line without its end",
                                     plain.bytes.first(fileLines(plain).back().cr), 0};
    ASSERT_GT(separators.size(), std::size_t(10));
    const QStringList changed = openedChanged(lastLineOpen, separators);
    EXPECT_TRUE(changed.isEmpty()) << lastLineOpen.name << ": " << changed.size() << " of "
                                   << separators.size() << ", "
                                   << changed.mid(0, 10).join("; ").toStdString();
}

// The line of key in text: where it starts and where its CR stands.
std::pair<qsizetype, qsizetype> lineOf(const QString &text, const QString &key) {
    const qsizetype start = text.indexOf(u'\r' + key + u'\t') + 1;
    return {start, text.indexOf(u'\r', start)};
}

// text with the value of key replaced.
QString withValue(QString text, const QString &key, const QString &value) {
    const auto [start, cr] = lineOf(text, key);
    const qsizetype from = start + key.size() + 1;
    return text.replace(from, cr - from, value);
}

// text with the parts of the record of entry i as edit leaves them.
QString withRecord(const QString &text, int i, const std::function<void(QStringList &)> &edit) {
    const QString key = QStringLiteral("Pool Entries(%1) Data").arg(i);
    const auto [start, cr] = lineOf(text, key);
    QStringList parts = text.mid(start + key.size() + 1, cr - start - key.size() - 1).split(QChar(31));
    edit(parts);
    return withValue(text, key, parts.join(QChar(31)));
}

// What the key/value text and the records read as they stand, in a file
// without the check line (plain text, or an earlier container): the last line
// without its line end, lines that are not one key and its value, a key given
// again, a number with a sign or a blank, a flag that is not "true" or
// "false"; and in a line that has its line end, where no cut can have made
// it: an empty team seed or one that starts with no number (0), an empty
// pick or one that starts with no number (0), an entry record cut short
// after its flags (no picks, no rank texts) before a line that is a key and
// its value or at the end of the text, one with parts after its rank texts
// (not read), a count of rank texts below 0 (none), elements beyond a list's
// count and values of an element under other names (not read), and a record
// cut short before a line without a tab where it is not read (beyond the
// count, or given again whole later). Each
// opens on File > Open with the value it gives; but a container's text
// always ends in a line end, so one without it was cut and is refused as
// damaged.
TEST_F(PoolFileIntegrityTest, WhatTheTextReadsAsItStandsOpensInAFileWithoutTheCheckLine) {
    const QString whole = QString(plainTextPool(prompter)).remove(u'\n');
    ASSERT_TRUE(whole.endsWith(u'\r'));
    ASSERT_TRUE(lineOf(whole, QStringLiteral("Pool Entries(2) Data")).second == whole.size() - 1);
    const QString record1 = whole.section(QStringLiteral("Pool Entries(1) Data\t"), 1).section(u'\r', 0, 0);
    const qint32 pick1 = record1.split(QChar(31)).at(12).toInt();
    ASSERT_GT(pick1, 0);
    using Check = std::function<void(const PoolDocument &)>;
    const auto title = [](const char *expected) -> Check {
        return [expected](const PoolDocument &doc) {
            EXPECT_EQ(doc.store().GetString(QStringLiteral("Pool Title"), {}), QLatin1String(expected));
        };
    };
    const Check threeEntries = [](const PoolDocument &doc) {
        ASSERT_EQ(doc.entries().size(), 3);
        EXPECT_EQ(doc.entries().at(2).name, QStringLiteral("Entry 2"));
    };
    const QStringList parts1 = record1.split(QChar(31));
    ASSERT_EQ(parts1.size(), 80);
    ASSERT_GT(parts1.at(14).toInt(), 0);
    const auto seed5 = [](qint32 expected) -> Check {
        return [expected](const PoolDocument &doc) { EXPECT_EQ(doc.teams().at(5).seed, expected); };
    };
    // Entry 1 as read: its name, its first three picks, its rank texts.
    const auto entry1 = [](QList<qint32> picks, QStringList base) -> Check {
        return [picks, base](const PoolDocument &doc) {
            ASSERT_EQ(doc.entries().size(), 3);
            const EntryClass &e = doc.entries().at(1);
            EXPECT_EQ(e.name, QStringLiteral("Entry 1"));
            EXPECT_EQ(e.picksArray.mid(1, 3), picks);
            EXPECT_EQ(e.base, base);
            EXPECT_EQ(e.UBoundPicks(), 67);
        };
    };
    const QList<qint32> written{parts1.at(12).toInt(), parts1.at(13).toInt(), parts1.at(14).toInt()};
    struct Case {
        const char *what;
        QString text;
        Check check;
    };
    const Case cases[] = {
        {"the last line, an entry, without its line end", whole.chopped(1), threeEntries},
        {"the last line, a setting, without its line end", whole + QStringLiteral("Pool Title\tOffice"),
         title("Office")},
        {"lines without a tab, with two, and empty", whole + QStringLiteral("no tab\rtwo\ttabs\there\r\r"),
         [](const PoolDocument &doc) {
             EXPECT_FALSE(doc.store().HasKey(QStringLiteral("two")));
             EXPECT_EQ(doc.entries().size(), 3);
         }},
        {"a setting given twice", whole + QStringLiteral("Pool Title\tFirst\rPOOL TITLE\tSecond\r"),
         title("Second")},
        {"an entry given twice",
         whole + QStringLiteral("Pool Entries(1) Data\t") + QString(record1).replace("Entry 1", "Later") +
             u'\r',
         [](const PoolDocument &doc) { EXPECT_EQ(doc.entries().at(1).name, QStringLiteral("Later")); }},
        {"a count with a sign",
         withValue(whole, QStringLiteral("Pool Entries NElements"), QStringLiteral("+2")), threeEntries},
        {"a count after a blank",
         withValue(whole, QStringLiteral("Pool Teams NElements"), QStringLiteral(" 68")),
         [](const PoolDocument &doc) { EXPECT_EQ(doc.teams().size(), 69); }},
        {"a team's number with a sign",
         withValue(whole, QStringLiteral("Pool Teams(5) Seed"), QStringLiteral("+2")),
         [](const PoolDocument &doc) { EXPECT_EQ(doc.teams().at(5).seed, 2); }},
        {"an entry's numbers with a sign and a blank",
         withRecord(whole, 1,
                    [](QStringList &parts) {
                        parts[0] = u'+' + parts[0];
                        parts[12] = u' ' + parts[12];
                    }),
         [pick1](const PoolDocument &doc) {
             EXPECT_EQ(doc.entries().at(1).ID, 1);
             EXPECT_EQ(doc.entries().at(1).picksArray.at(1), pick1);
         }},
        {"flags 1 and empty",
         withRecord(whole, 1,
                    [](QStringList &parts) {
                        parts[9] = QStringLiteral("1");
                        parts[10] = QString();
                        parts[11] = QStringLiteral("TRUE");
                    }),
         [](const PoolDocument &doc) {
             EXPECT_FALSE(doc.entries().at(1).ziviRaz);
             EXPECT_FALSE(doc.entries().at(1).paid);
             EXPECT_TRUE(doc.entries().at(1).bogus);
         }},
        {"an empty team seed", withValue(whole, QStringLiteral("Pool Teams(5) Seed"), QString()), seed5(0)},
        {"a team seed that starts with no number",
         withValue(whole, QStringLiteral("Pool Teams(5) Seed"), QStringLiteral("x4")), seed5(0)},
        {"a team seed with letters after it",
         withValue(whole, QStringLiteral("Pool Teams(5) Seed"), QStringLiteral("4th")), seed5(4)},
        {"an empty pick and a pick \"x\"",
         withRecord(whole, 1,
                    [](QStringList &parts) {
                        parts[12] = QString();
                        parts[13] = QStringLiteral("x");
                    }),
         entry1({0, 0, written.at(2)}, {QString()})},
        {"an entry cut short after its flags",
         withRecord(whole, 1, [](QStringList &parts) { parts = parts.mid(0, 12); }),
         entry1({0, 0, 0}, {QString()})},
        {"the last entry cut short after its flags, the last line",
         withRecord(whole, 2, [](QStringList &parts) { parts = parts.mid(0, 12); }),
         [](const PoolDocument &doc) {
             ASSERT_EQ(doc.entries().size(), 3);
             EXPECT_EQ(doc.entries().at(2).picksArray, QList<qint32>(68, 0));
         }},
        {"an entry cut short before a line without a tab, given again whole",
         QStringLiteral("Pool Entries(1) Data\t") + record1.left(20) + QStringLiteral("\rrest\r") + whole,
         entry1(written, {QString()})},
        {"an entry beyond the entry count cut short before a line without a tab",
         whole + QStringLiteral("Pool Entries(3) Data\t") + record1.left(20) + QStringLiteral("\rrest\r"),
         entry1(written, {QString()})},
        {"an entry with parts after its rank texts",
         withRecord(whole, 1,
                    [](QStringList &parts) {
                        parts[79] = QStringLiteral("1");
                        parts << QStringLiteral("3") << QStringLiteral("more") << QString();
                    }),
         entry1(written, {QString(), QStringLiteral("3")})},
        {"a count of rank texts below 0",
         withRecord(whole, 1, [](QStringList &parts) { parts[79] = QStringLiteral("-1"); }),
         entry1(written, {QString()})},
        {"a team beyond the team count", whole + QStringLiteral("Pool Teams(69) Name\tExtra\r"),
         [](const PoolDocument &doc) { EXPECT_EQ(doc.teams().size(), 69); }},
        {"an entry beyond the entry count",
         whole + QStringLiteral("Pool Entries(3) Data\t") + record1 + QStringLiteral("\r"),
         entry1(written, {QString()})},
        {"a value of a team under another name", whole + QStringLiteral("Pool Teams(3) Colour\tblue\r"),
         [](const PoolDocument &doc) { EXPECT_EQ(doc.teams().size(), 69); }},
    };
    for (const Case &c : cases) {
        for (const auto &[form, bytes] : {std::pair{"plain text", c.text.toUtf8()},
                                          std::pair{"earlier container", earlierContainer(c.text)}}) {
            const QString file = path(QStringLiteral("Hand Made.thl"));
            writeBytes(file, bytes);
            PoolDocument doc(prompter);
            const PoolDocument::OpenResult opened = doc.OpenFileData(file);
            if (!c.text.endsWith(u'\r') && bytes.startsWith(ThCrypt::kHeader)) {
                EXPECT_EQ(opened.status, PoolDocument::OpenStatus::Damaged) << c.what << ", " << form;
                EXPECT_EQ(opened.message, ThCrypt::fileUnreadableMessage()) << c.what;
                EXPECT_TRUE(opened.explanation.startsWith(QStringLiteral("Its last line has no line end.")))
                    << c.what << ": " << opened.explanation.toStdString();
                EXPECT_TRUE(doc.filePath().isEmpty()) << c.what;
                continue;
            }
            EXPECT_TRUE(opened.opened())
                << c.what << ", " << form << ": " << opened.explanation.toStdString();
            if (opened.opened())
                c.check(doc);
            EXPECT_EQ(doc.filePath(), QFileInfo(file).absoluteFilePath()) << c.what;
        }
    }
}

// Where its lists show damage, a file without the check line is refused as a
// damaged file: a last line of a list that may have lost its end, a list that
// lost an element, an entry record broken by a line end made inside it (a
// byte turned into CR, lines wrapped by a mail program), whose rest stands
// on a line without a tab.
TEST_F(PoolFileIntegrityTest, AFileWithoutTheCheckLineIsRefusedWhereItsListsShowDamage) {
    const QString whole = QString(plainTextPool(prompter)).remove(u'\n');
    const QString lastRecord = whole.section(u'\t', -1).chopped(1);
    const QStringList parts = lastRecord.split(QChar(31));
    ASSERT_EQ(parts.size(), 80);
    ASSERT_EQ(parts.at(59), QStringLiteral("0"));
    ASSERT_TRUE(whole.contains(QStringLiteral("\rPool Teams NElements\t68\r")));
    QString payouts12;
    for (int i = 0; i <= 11; ++i)
        payouts12 += QStringLiteral("Payout Percentages(%1)\t5\r").arg(i);
    // The text with the character at "at" turned into CR.
    const auto crAt = [&whole](qsizetype at) {
        QString text = whole;
        text[at] = u'\r';
        return text;
    };
    // Where part "part" of the record of entry i starts.
    const auto partAt = [&whole](int i, int part) {
        const QString key = QStringLiteral("Pool Entries(%1) Data\t").arg(i);
        qsizetype at = whole.indexOf(key) + key.size();
        for (int k = 0; k < part; ++k)
            at = whole.indexOf(QChar(31), at) + 1;
        return at;
    };
    ASSERT_EQ(whole.mid(partAt(1, 1), 7), QStringLiteral("Entry 1"));
    ASSERT_EQ(whole.at(partAt(1, 1) - 2), u'1');                             // a one-digit ID
    ASSERT_GT(whole.mid(partAt(1, 12)).section(QChar(31), 8, 8).toInt(), 9); // a two-digit pick
    ASSERT_EQ(whole.mid(partAt(2, 79)), QStringLiteral("0\r"));
    struct Case {
        const char *what;
        QString text;
    };
    const Case cases[] = {
        {"a team value last, without its line end", whole + QStringLiteral("Pool Teams(68) Name\tDu")},
        {"an empty entry record last, without its line end",
         whole + QStringLiteral("Pool Entries(2) Data\t")},
        {"an entry record last that ends in a rank, without its line end",
         whole + QStringLiteral("Pool Entries(2) Data\t") + lastRecord.chopped(1) +
             QStringLiteral("1\x1f"
                            "1")},
        {"a list without one of its elements",
         whole + QStringLiteral("Payout Percentages NElements\t2\rPayout Percentages(0)\t50\r"
                                "Payout Percentages(2)\t20\r")},
        {"a list whose count is not a number",
         whole + QStringLiteral("Region Names NElements\tfour\rRegion Names(0)\tEast\r")},
        // Cut short inside its last line: read, each would give less than the
        // file held.
        {"an entry record last, cut short after its flags, without its line end",
         whole + QStringLiteral("Pool Entries(2) Data\t") + QStringList(parts.mid(0, 12)).join(QChar(31))},
        {"an entry record last, cut after a pick 0, without its line end",
         whole + QStringLiteral("Pool Entries(2) Data\t") + QStringList(parts.mid(0, 60)).join(QChar(31))},
        {"an entry record last with a part after its rank texts, without its line end",
         whole + QStringLiteral("Pool Entries(2) Data\t") + lastRecord +
             QStringLiteral("\x1f"
                            "0")},
        {"the team count last, cut short, without its line end",
         QString(whole).remove(QStringLiteral("Pool Teams NElements\t68\r")) +
             QStringLiteral("Pool Teams NElements\t6")},
        {"a list's count last, cut short, without its line end",
         whole + payouts12 + QStringLiteral("Payout Percentages NElements\t1")},
        // A line end made inside an entry record.
        {"a byte of an entry's name turned into CR", crAt(partAt(1, 1) + 3)},
        {"an entry's one-digit ID turned into CR", crAt(partAt(1, 0))},
        {"a byte of a pick turned into CR", crAt(partAt(1, 20) + 1)},
        {"the first byte of a pick turned into CR", crAt(partAt(1, 20))},
        {"the last entry's count of rank texts turned into CR", crAt(partAt(2, 79))},
        {"a byte of the last entry's name turned into CR, its last line without its end",
         crAt(partAt(2, 1) + 3).chopped(1)},
        {"lines wrapped at 76 characters", PoolFixtures::wrappedAt(whole, 76)},
    };
    for (const Case &c : cases) {
        for (const auto &[form, bytes] : {std::pair{"plain text", c.text.toUtf8()},
                                          std::pair{"earlier container", earlierContainer(c.text)}}) {
            const QString file = path(QStringLiteral("Damaged.thl"));
            writeBytes(file, bytes);
            PoolDocument doc(prompter);
            const PoolDocument::OpenResult opened = doc.OpenFileData(file);
            EXPECT_EQ(opened.status, PoolDocument::OpenStatus::Damaged) << c.what << ", " << form;
            EXPECT_EQ(opened.message, ThCrypt::fileUnreadableMessage()) << c.what;
            EXPECT_TRUE(doc.filePath().isEmpty()) << c.what;
            EXPECT_EQ(readBytes(file), bytes) << c.what;
        }
    }
}

// A container that holds nothing (18 bytes) reads as the empty text: a file
// that is no pool, not a damaged one.
TEST_F(PoolFileIntegrityTest, AnEmptyContainerIsNoPool) {
    const QByteArray empty = earlierContainer(QString());
    ASSERT_EQ(empty.size(), 18);
    // Enciphered (flag 128) or plain (flag 0).
    for (const QByteArray &bytes : {empty, QByteArray(empty).replace(17, 1, QByteArray(1, '\0'))}) {
        const QString file = path(QStringLiteral("Empty.thl"));
        writeBytes(file, bytes);
        PoolDocument doc(prompter);
        const PoolDocument::OpenResult opened = doc.OpenFileData(file);
        EXPECT_EQ(opened.status, PoolDocument::OpenStatus::NotAPool);
        EXPECT_EQ(opened.message, PoolDocument::notCompatibleMessage(file));
        EXPECT_TRUE(
            opened.message.startsWith(QStringLiteral("Empty.thl is not a compatible Tallyhouse File.")));
    }
}

TEST_F(PoolFileIntegrityTest, AFileLargerThanAnyPoolIsRefusedWithAMessage) {
    const QString huge = path(QStringLiteral("Huge.thl"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArrayLiteral("Tallyhouse 2014\x01\x01\x80"));
        ASSERT_TRUE(f.resize(StoreLimits::kMaxFileBytes + 1)); // sparse: takes no room
    }
    struct Case {
        QString file;
        QString explanation;
    };
    QList<Case> cases{{huge, ThCrypt::fileTooLargeExplanation()}};
    if (QFileInfo::exists(QStringLiteral("/dev/zero"))) // never ends
        cases.append({QStringLiteral("/dev/zero"), ThCrypt::fileNotPlainExplanation()});
    for (const Case &c : cases) {
        PoolDocument doc(prompter);
        const PoolDocument::OpenResult opened = doc.OpenFileData(c.file);
        EXPECT_EQ(opened.status, PoolDocument::OpenStatus::Unreadable) << c.file.toStdString();
        EXPECT_EQ(opened.message, ThCrypt::fileUnreadableMessage());
        EXPECT_EQ(opened.explanation, c.explanation);
        EXPECT_TRUE(doc.filePath().isEmpty());
    }
}

// A pool lacking a scoring table scores the same as a container and as plain
// text, and resetting its reports changes no score.
TEST_F(PoolFileIntegrityTest, ThePoolScoresTheSameHoweverItIsStored) {
    PoolDocument doc(prompter);
    doc.OpenNewFile(PoolFixtures::teamsText(QStringLiteral("Teams_2014_Men")));
    const int entry = doc.AddEntry(QStringLiteral("Alice"));
    for (int g = 1; g <= 32; ++g) {
        doc.SetPick(0, g, 2 * g - 1);
        doc.SetPick(entry, g, 2 * g - 1);
    }
    doc.changeSettings([](FileClass &store) {
        const QString key = QStringLiteral("Scoring: Basic");
        const qint32 upperBound = store.GetInteger(FileClass::countKey(key), -1);
        store.DeletePref(FileClass::countKey(key));
        for (qint32 i = 0; i <= upperBound; ++i)
            store.DeletePref(FileClass::elementKey(key, i));
    });
    const QString container = path(QStringLiteral("Container.thl"));
    ASSERT_EQ(doc.SaveFile(container, {}), PoolDocument::SaveStatus::Saved);
    const QString plain = path(QStringLiteral("Plain.thl"));
    writeBytes(plain, doc.store().WriteDataString().toUtf8());

    PoolDocument fromContainer(prompter);
    ASSERT_TRUE(fromContainer.OpenFileData(container).opened());
    PoolDocument fromPlain(prompter);
    ASSERT_TRUE(fromPlain.OpenFileData(plain).opened());
    const double score = fromContainer.entries().at(entry).score;
    EXPECT_EQ(fromPlain.entries().at(entry).score, score);
    EXPECT_FALSE(fromPlain.store().HasKey(QStringLiteral("Scoring: Basic NElements")));

    // Reset Reports puts the default reports in place, and nothing that scores.
    fromContainer.GetDefaultPreferences();
    fromContainer.rescore();
    EXPECT_EQ(fromContainer.entries().at(entry).score, score);
    EXPECT_FALSE(fromContainer.store().HasKey(QStringLiteral("Scoring: Basic NElements")));
}

} // namespace
