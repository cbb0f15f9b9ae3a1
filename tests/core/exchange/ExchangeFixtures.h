#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

#include "core/bracket/ToolsFixtures.h"
#include "core/model/BracketTopology.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"

// Pools and texts shared by the import and export tests.
namespace ExchangeFixtures {

// A new pool of the 2014 men's field with the First Four (68 teams), scoring
// 1, 2, 4, 8, 16 and 32 points a round.
inline std::unique_ptr<PoolDocument> pool(Prompter &prompter) {
    auto doc = ToolsFixtures::pool(prompter, QStringLiteral("Teams_2014_Men_FF"));
    PoolFixtures::editSettings(*doc, [](FileClass &store) {
        store.SetArrayDouble(QStringLiteral("Scoring: Basic"), {0, 1, 2, 4, 8, 16, 32});
    });
    return doc;
}

// Gives the pool its seven entry field names.
inline void nameFields(PoolDocument &doc) {
    const char *const names[] = {"Name", "Email", "Office", "Phone", "Team", "Note", "Extra"};
    doc.changeSettings([&names](FileClass &store) {
        for (int i = 0; i < 7; ++i)
            store.SetString(QStringLiteral("Entry Field Name %1").arg(i), QLatin1String(names[i]));
    });
}

// A whole bracket that can come true in the pool's field (element g the pick
// of game g): which of its two teams wins each game follows the seed.
inline QList<qint32> soundPicks(const BracketTopology &topology, int seed) {
    QList<qint32> p(BracketTopology::kNumberOfGames + 1, 0);
    const auto slotTeam = [&](int slot) {
        const int game = topology.pickIndex(slot);
        return game != 0 ? p.at(game) : topology.initialTeam(slot);
    };
    const auto play = [&](int g) {
        const int slot = topology.gameSlot(g);
        if (slot != 0)
            p[g] = (g * 7 + seed * 3) % 5 < 2 ? slotTeam(topology.lowSeed(slot))
                                              : slotTeam(topology.highSeed(slot));
    };
    for (int g = 64; g <= BracketTopology::kNumberOfGames; ++g)
        play(g);
    for (int g = 1; g <= 63; ++g)
        play(g);
    return p;
}

// The picks of soundPicks as web-entry text: the IDs joined by ",".
inline QString soundPicksText(const PoolDocument &doc, int seed) {
    QStringList items;
    const QList<qint32> p = soundPicks(doc.topology(), seed);
    for (int g = 1; g < p.size(); ++g)
        items << QString::number(p.at(g));
    return items.join(u',');
}

// An entry with every field filled: picks follow the seed (a whole bracket,
// every seventh pick one that does not count).
inline int addFullEntry(PoolDocument &doc, const QString &name, int n) {
    const int index = doc.AddEntry(name);
    EntryClass e = doc.entries().at(index);
    e.email = QStringLiteral("%1@example.org").arg(name.toLower().remove(u' '));
    e.info = QStringList{QStringLiteral("Office %1").arg(n), QStringLiteral("555-%1").arg(1000 + n),
                         QStringLiteral("Blue"), QString(), QStringLiteral("\u00e9t\u00e9 %1").arg(n)};
    e.tie = QString::number(130 + n);
    e.paid = n % 2 == 0;
    e.ziviRaz = n % 3 == 0;
    e.bogus = n % 5 == 4;
    const QList<qint32> picks = soundPicks(doc.topology(), n);
    for (int g = 1; g <= e.UBoundPicks(); ++g) {
        const qint32 team = picks.value(g);
        e.picksArray[g] = (g + n) % 7 == 0 ? -team : team;
    }
    doc.SetEntry(index, e);
    return index;
}

// The fields of an entry that an export and an import must keep.
inline QString fingerprint(const EntryClass &e) {
    QStringList parts{e.name,
                      e.email,
                      e.info.join(u'|'),
                      e.tie,
                      QString::number(e.paid),
                      QString::number(e.ziviRaz),
                      QString::number(e.bogus)};
    for (int g = 1; g <= e.UBoundPicks(); ++g)
        parts << QString::number(e.picksArray.at(g));
    return parts.join(u'/');
}

inline QString readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Lines longer than mail allows broken as mail programs break them: after
// 998 bytes, going on in a line that starts with a blank (Wrap::Blank), or so
// but before a UTF-8 character that would cross byte 998, as our server and
// the mail script break them (Wrap::Whole); or after 989 bytes with "!" at the
// end (Wrap::Bang).
enum class Wrap { Blank, Whole, Bang };
inline QByteArray wrapped(const QByteArray &text, Wrap wrap) {
    const bool blank = wrap != Wrap::Bang;
    QByteArray out;
    for (QByteArray line : text.split('\n')) {
        const bool cr = line.endsWith('\r');
        if (cr)
            line.chop(1);
        while (line.size() > (blank ? 998 : 990)) {
            qsizetype cut = blank ? 998 : 989;
            while (wrap == Wrap::Whole && cut > 995 && (uchar(line.at(cut)) & 0xC0) == 0x80)
                --cut;
            out += line.left(cut) + (blank ? "\r\n" : "!\r\n");
            line = (blank ? QByteArray(" ") : QByteArray()) + line.mid(cut);
        }
        out += line + (cr ? "\r\n" : "\n");
    }
    out.chop(1);
    return out;
}

} // namespace ExchangeFixtures
