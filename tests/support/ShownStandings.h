#pragma once

#include <QAbstractItemModel>
#include <QMap>
#include <QString>
#include <QStringList>

#include <string>

#include "core/model/ModelText.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"

// The standings as a table shows them and as a rescore of the pool gives
// them, in one form to compare: "name rank score" for each ranked entrant,
// by name. The key row (rank "--") is left out. For pools whose entries carry
// no tie-breaker values: entrants of equal score share a rank.
namespace ShownStandings {

inline std::string lines(const QMap<QString, QString> &byName) {
    QStringList out;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        out << it.key() + u' ' + it.value();
    return out.join(QStringLiteral(", ")).toStdString();
}

// What a standings table shows, read from its model by the column headings.
inline std::string read(const QAbstractItemModel &model) {
    QMap<QString, int> column;
    for (int c = 0; c < model.columnCount(); ++c)
        column.insert(model.headerData(c, Qt::Horizontal).toString(), c);
    const auto cell = [&](int row, const char *heading) {
        return model.index(row, column.value(QLatin1String(heading), -1)).data().toString();
    };
    QMap<QString, QString> shown;
    for (int row = 0; row < model.rowCount(); ++row)
        if (cell(row, "Rank") != QStringLiteral("--"))
            shown.insert(cell(row, "Name"), cell(row, "Rank") + u' ' + cell(row, "Score"));
    return lines(shown);
}

// What a rescore of the pool as it stands gives: each entrant's score, and
// its rank one more than the number of entrants who scored more.
inline std::string rescored(PoolDocument &doc) {
    doc.rescore();
    const QString format = PoolSettings::scoringNumberFormat.get(doc.store());
    const QList<EntryClass> &entries = doc.entries();
    QMap<QString, QString> standings;
    for (qsizetype e = 1; e < entries.size(); ++e) {
        qsizetype rank = 1;
        for (qsizetype o = 1; o < entries.size(); ++o)
            rank += entries.at(o).score > entries.at(e).score ? 1 : 0;
        standings.insert(entries.at(e).name,
                         QString::number(rank) + u' ' + ModelText::formatNumber(entries.at(e).score, format));
    }
    return lines(standings);
}

} // namespace ShownStandings
