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
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "core/platform/AtomicFile.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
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

class PoolFileIntegrityTest : public ::testing::Test {
protected:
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
        {"entry count 1", withCount("Pool Entries", "1")},
        {"entry count abc", withCount("Pool Entries", "abc")},
        {"entry count 25", withCount("Pool Entries", "25")},
        {"entry count 19", withCount("Pool Entries", "19")},
        {"entry count missing", withCount("Pool Entries", nullptr)},
        {"team count abc", withCount("Pool Teams", "abc")},
        {"team count 60", withCount("Pool Teams", "60")},
        {"cut before the fifth entry", text.left(fifth)},
        {"cut inside the fifth entry", text.left(fifth + 30)},
        {"cut inside the last entry", text.left(last + 40)},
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
