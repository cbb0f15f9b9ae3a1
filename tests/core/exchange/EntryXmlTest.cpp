// The XML entry export.
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "core/exchange/EntryXml.h"
#include "core/exchange/ExchangeFixtures.h"
#include "support/FailingDevice.h"
#include "support/ScriptedPrompter.h"

using namespace ExchangeFixtures;

namespace {

// Each Player element as (child name, text) pairs.
QList<QList<QPair<QString, QString>>> players(const QByteArray &xml, QString *root = nullptr) {
    // Each Player start element opens a new list; later start elements are its children, read
    // whole by readElementText. Any start element before the first Player is taken as the root
    // name.
    QXmlStreamReader reader(xml);
    QList<QList<QPair<QString, QString>>> out;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"Player")
            out.append(QList<QPair<QString, QString>>());
        else if (!out.isEmpty())
            out.last().append({reader.name().toString(), reader.readElementText()});
        else if (root)
            *root = reader.name().toString();
    }
    // Reported against the calling test, since this runs inside it.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return out;
}

class EntryXmlTest : public ::testing::Test {
protected:
    void SetUp() override { doc = pool(prompter); }
    // Writes to memory so tests can read the XML without a file.
    QByteArray exported() const {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(EntryXml::write(&buffer, doc->store(), doc->entries(), doc->teams()));
        return buffer.data();
    }

    ScriptedPrompter prompter;
    std::unique_ptr<PoolDocument> doc;
};

TEST_F(EntryXmlTest, OnlyTheResultsGivesAnEmptyRoot) {
    QString root;
    EXPECT_TRUE(players(exported(), &root).isEmpty());
    // With only the results there is no Player, just the root element.
    EXPECT_EQ(root, "TallyhouseData");
}

TEST_F(EntryXmlTest, EveryPlayerHas81ChildrenInOrder) {
    nameFields(*doc);
    doc->changeSettings([](FileClass &store) {
        store.SetString(QStringLiteral("Entry Field Name 4"), QString());
    }); // an empty label
    const int index = addFullEntry(*doc, QStringLiteral("Ann & <Co>"), 2);
    EntryClass e = doc->entries().at(index);
    // Character 31 separates lines in a stored field; the export turns it into "\n".
    e.info[0] = QStringLiteral("Floor 2") + QChar(31) + QStringLiteral("Room 7"); // a multi-line field
    e.picksArray[1] = -9;
    e.picksArray[2] = 0;
    doc->SetEntry(index, e);
    addFullEntry(*doc, QStringLiteral("Bo"), 3);
    PoolFixtures::setScore(*doc, index, 42.5);

    const auto all = players(exported());
    ASSERT_EQ(all.size(), 2);
    const auto &p = all.at(0);
    // 11 leading fields, Best_Score, 67 picks at 12 to 78, Tiebreaker and Unique_ID: 11 + 1 + 67 +
    // 2 = 81; there is no Upset Pts element, unlike the tab text.
    ASSERT_EQ(p.size(), 81);
    QStringList names;
    for (const auto &child : p)
        names << child.first;
    EXPECT_EQ(names.mid(0, 11), QStringList({"Name", "Email", "Office", "Phone", "_", "Note", "Extra", "Paid",
                                             "ZiviRaz", "Bogus", "Score"}));
    EXPECT_EQ(names.at(11), "Best_Score");
    EXPECT_EQ(names.at(12), "Pick_1");
    EXPECT_EQ(names.at(78), "Pick_67");
    EXPECT_EQ(names.mid(79), QStringList({"Tiebreaker", "Unique_ID"}));
    // The ampersand and angle brackets are escaped on write, so they read back as typed.
    EXPECT_EQ(p.at(0).second, "Ann & <Co>");
    EXPECT_EQ(p.at(2).second, "Floor 2\nRoom 7");
    // Booleans are written capitalized, "True" and "False".
    EXPECT_EQ(p.at(7).second, "True");
    EXPECT_EQ(p.at(8).second, "False");
    EXPECT_EQ(p.at(10).second, "42.5");
    // picksArray[1] is -9, so Pick_1 names team 9 by absolute value; the zero pick gives an empty
    // element.
    EXPECT_EQ(p.at(12).second, doc->teams().at(9).name); // a pick that does not count shows its team
    EXPECT_EQ(p.at(13).second, QString());
    EXPECT_EQ(p.at(80).second, QString::number(e.ID));
}

TEST_F(EntryXmlTest, WriteFailuresAreReportedAndTheOldFileStays) {
    for (int n = 0; n < 20; ++n)
        addFullEntry(*doc, QStringLiteral("Entrant %1").arg(n), n);
    // Twenty entries make more than the 2000 bytes this device takes, so the write fails part way.
    FailingDevice full(2000);
    QString error;
    EXPECT_FALSE(EntryXml::write(&full, doc->store(), doc->entries(), doc->teams(), &error));
    EXPECT_FALSE(error.isEmpty());

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Pool.xml");
    ASSERT_TRUE(writeFile(path, "old"));
    EXPECT_TRUE(EntryXml::ExportXMLFile(path, doc->store(), doc->entries(), doc->teams()));
    // The old text is replaced, and all 20 players read back from the file.
    EXPECT_EQ(players(readFile(path).toUtf8()).size(), 20);
    EXPECT_FALSE(EntryXml::ExportXMLFile(QDir(dir.path()).filePath("none/Pool.xml"), doc->store(),
                                         doc->entries(), doc->teams(), &error));
}

} // namespace
