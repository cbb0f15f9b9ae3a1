/*
 * Writes the entries as an XML document with one Player element per entry, skipping element 0.
 * Element names are built once, before the loop, from the pool's field labels and the pick
 * numbers. write streams into any open device; ExportXMLFile passes write to ExportFile::save, so
 * the file is replaced only when the document is complete.
 */
#include "core/exchange/EntryXml.h"

#include <QXmlStreamWriter>

#include <cstdlib>

#include "core/exchange/ExportFile.h"
#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/model/TeamClass.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/ListboxToText.h"

namespace EntryXml {

bool write(QIODevice *device, const FileClass &store, const QList<EntryClass> &entries,
           const QList<TeamClass> &teams, QString *error) {
    using ListboxToText::xmlCellText;
    using ListboxToText::xmlElementName;
    // With no entries the columns fall back to 67 games and 5 free fields; otherwise the first
    // entry's sizes set the columns for every player.
    const int games = entries.isEmpty() ? 67 : entries.at(0).UBoundPicks();
    const qsizetype freeFields = entries.isEmpty() ? 5 : entries.at(0).info.size();
    QStringList infoNames;
    for (qsizetype i = 0; i < freeFields; ++i)
        infoNames << xmlElementName(PoolSettings::entryFieldNames.get(store, i + 2));
    QStringList pickNames;
    for (int g = 1; g <= games; ++g)
        pickNames << xmlElementName(QStringLiteral("Pick ") + QString::number(g));
    const QString bestScore = xmlElementName(QStringLiteral("Best Score"));
    const QString uniqueId = xmlElementName(QStringLiteral("Unique ID"));

    QXmlStreamWriter xml(device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("TallyhouseData"));
    // Starting at 1 skips element 0, and the loop stops at the first write error.
    for (qsizetype i = 1; i < entries.size() && !xml.hasError(); ++i) {
        const EntryClass &entry = entries.at(i);
        xml.writeStartElement(QStringLiteral("Player"));
        xml.writeTextElement(QStringLiteral("Name"), xmlCellText(entry.name));
        xml.writeTextElement(QStringLiteral("Email"), xmlCellText(entry.email));
        for (qsizetype k = 0; k < freeFields; ++k)
            xml.writeTextElement(infoNames.at(k), xmlCellText(entry.info.value(k)));
        xml.writeTextElement(QStringLiteral("Paid"), Globals::boolStr(entry.paid));
        xml.writeTextElement(QStringLiteral("ZiviRaz"), Globals::boolStr(entry.ziviRaz));
        xml.writeTextElement(QStringLiteral("Bogus"), Globals::boolStr(entry.bogus));
        xml.writeTextElement(QStringLiteral("Score"), Globals::Str(entry.score));
        xml.writeTextElement(bestScore, Globals::Str(entry.bestScore));
        for (int g = 1; g <= games; ++g) {
            // A negative pick names the team of its absolute value; games past this entry's own
            // UBoundPicks use team 0, and an index past the team list writes an empty element.
            const qint32 team = g <= entry.UBoundPicks() ? std::abs(entry.picksArray.at(g)) : 0;
            xml.writeTextElement(pickNames.at(g - 1),
                                 team < teams.size() ? xmlCellText(teams.at(team).name) : QString());
        }
        // not a setting key: an element name
        xml.writeTextElement(QStringLiteral("Tiebreaker"), xmlCellText(entry.tie));
        xml.writeTextElement(uniqueId, QString::number(entry.ID));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // The error is checked only after the document is closed; the device's own message wins when
    // it has one.
    if (xml.hasError()) {
        if (error)
            *error = device->errorString().isEmpty()
                         ? QStringLiteral("The XML document could not be written.")
                         : device->errorString();
        return false;
    }
    return true;
}

bool ExportXMLFile(const QString &path, const FileClass &store, const QList<EntryClass> &entries,
                   const QList<TeamClass> &teams, QString *error) {
    return ExportFile::save(
        path,
        [&](QIODevice *device, QString *reason) { return write(device, store, entries, teams, reason); },
        error);
}

} // namespace EntryXml
