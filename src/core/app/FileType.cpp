/*
 * Turns a type's extension list into dialog name filters and keeps a registry of types keyed by
 * name; nameFilters maps a ";"-joined list of names through that registry.
 */
#include "core/app/FileType.h"

#include <QHash>

// ".jpeg;.jpg" gives "*.jpeg" and "*.jpg", "htm;html" gives "*.htm" and "*.html", and "*.*" gives
// "*". Parts are trimmed and empty ones skipped.
QStringList FileType::patterns() const {
    QStringList out;
    const QStringList parts = Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString ext : parts) {
        ext = ext.trimmed();
        if (ext == QLatin1String("*.*") || ext == QLatin1String("*")) {
            out << QStringLiteral("*");
            continue;
        }
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        out << QStringLiteral("*.") + ext;
    }
    return out;
}

QString FileType::nameFilter() const {
    return Name + QStringLiteral(" (") + patterns().join(QLatin1Char(' ')) + QStringLiteral(")");
}

namespace FileTypeRegistry {

namespace {
// Holds pointers, not copies, so each registered type must outlive its use; the type tables keep
// theirs in static arrays.
QHash<QString, const FileType *> &registry() {
    static QHash<QString, const FileType *> types;
    return types;
}
} // namespace

void registerType(const FileType *type) {
    if (type)
        registry().insert(type->Name, type);
}

const FileType *byName(const QString &name) {
    return registry().value(name, nullptr);
}

void build(FileType &type, const FileTypeRow &row) {
    type.Name = QString::fromLatin1(row.name);
    type.Extensions = QString::fromLatin1(row.extensions);
    type.MacType = QString::fromLatin1(row.macType);
    type.MacCreator = QString::fromLatin1(row.macCreator);
    registerType(&type);
}

QString join(const QString &a, const QString &b) {
    QString joined = a + QLatin1Char(';') + b;
    // Joining "a;" with "b" gives "a;;b", which then becomes "a;b".
    joined.replace(QStringLiteral(";;"), QStringLiteral(";"));
    return joined;
}

QStringList nameFilters(const QString &filterText) {
    QStringList out;
    // Empty names from doubled separators are skipped.
    for (const QString &name : filterText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (const FileType *type = byName(name))
            out << type->nameFilter();
    }
    return out;
}

} // namespace FileTypeRegistry
