#pragma once

#include <QString>
#include <QStringList>

// A named file type that open and save dialogs offer. The Mac codes are kept
// for the record only: nothing on Linux reads them.
struct FileType {
    QString Name;
    QString Extensions; // joined by ";", as ".thl" or "htm;html" or "*.*"
    QString MacType;
    QString MacCreator;

    // The glob patterns of the extensions ("*.thl", "*.htm", "*" for any file).
    QStringList patterns() const;
    // A Qt name filter: "2011 Document (*.thl)".
    QString nameFilter() const;
};

// One row of a type table, as written in the code that builds the types.
struct FileTypeRow {
    const char *name, *extensions, *macType, *macCreator;
};

namespace FileTypeRegistry {

// Sets the four fields of type from row and registers it.
void build(FileType &type, const FileTypeRow &row);

// Registers a type under its name (a later type of the same name replaces it).
void registerType(const FileType *type);
const FileType *byName(const QString &name);

// "a;b" with every ";;" of the joined text made ";" (one pass from the left).
QString join(const QString &a, const QString &b);

// The Qt name filters for a dialog filter text of registered type names joined
// by ";". Unknown names are left out; an empty result means "All Files".
QStringList nameFilters(const QString &filterText);

} // namespace FileTypeRegistry
