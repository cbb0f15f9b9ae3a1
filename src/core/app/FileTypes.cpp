/*
 * Builds fifteen file types from a fixed row table into a static array and registers each by name.
 * The named accessors return fixed array positions 12, 13 and 14, so reordering kRows changes what
 * they return.
 */
#include "core/app/FileTypes.h"

#include <array>

namespace FileTypes {

namespace {
constexpr std::array<FileTypeRow, 15> kRows{{
    {"Pool_Teams", ".tms", "????", "????"},
    {"All Files", "*.*", "????", "????"},
    {"image/gif", ".gif", "GIFf", "????"},
    {"image/jpeg", ".jpeg;.jpg;.jpe", "JPEG", "????"},
    {"image/pict", ".pict;.pic;.pct", "PICT", "????"},
    {"image/bmp", ".bmp", "BMPf", "????"},
    {"2004 Document", ".th4", "2004", "DOZE"},
    {"2005 Document", ".th5", "2005", "DOZE"},
    {"2006 Document", ".th6", "2006", "DOZE"},
    {"2007 Document", ".th7", "2007", "DOZE"},
    {"2008 Document", ".th8", "2008", "DOZE"},
    {"2009 Document", ".th9", "2009", "DOZE"},
    {"PHP File", ".php", "????", "????"},
    {"ASP File", ".asp", "????", "????"},
    {"2011 Document", ".thl", "2011", "DOZE"},
}};

// Static storage keeps the registered pointers valid for the whole run; before Initialize, every
// field is empty.
std::array<FileType, 15> &types() {
    static std::array<FileType, 15> t;
    return t;
}
} // namespace

// Running again overwrites the same objects and registers the same pointers.
void Initialize() {
    for (size_t i = 0; i < kRows.size(); ++i)
        FileTypeRegistry::build(types()[i], kRows[i]);
}

const FileType *PHPFile() {
    return &types()[12];
}
const FileType *ASPFile() {
    return &types()[13];
}
const FileType *TallyhooseDocumentThl() {
    return &types()[14];
}

QList<const FileType *> all() {
    QList<const FileType *> out;
    for (const FileType &type : types())
        out << &type;
    return out;
}

} // namespace FileTypes
