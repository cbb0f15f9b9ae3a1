/*
 * Builds the five report and exchange file types into a static array and registers them by name.
 * Each accessor returns the element at its row's position in kRows, so WebPage is row 0 and XML is
 * row 4.
 */
#include "core/app/FileTypesReports.h"

#include <array>

namespace FileTypesReports {

namespace {
constexpr std::array<FileTypeRow, 5> kRows{{
    {"Web Page", "htm;html", "HTML", "sfri"},
    {"Text (Tab delimited)", "txt;ascii;text", "TEXT", "text"},
    {"Text (Space delimited)", "prn", "TEXT", "text"},
    {"Excel", "xls", "XLS8", "XCEL"},
    {"XML", "xml", "XML", "XML"},
}};

std::array<FileType, 5> &types() {
    static std::array<FileType, 5> t;
    return t;
}
} // namespace

// Accessors may be called earlier, but their fields stay empty until this runs.
void Initialize() {
    for (size_t i = 0; i < kRows.size(); ++i)
        FileTypeRegistry::build(types()[i], kRows[i]);
}

const FileType *WebPage() {
    return &types()[0];
}
const FileType *Text() {
    return &types()[1];
}
const FileType *FormattedText() {
    return &types()[2];
}
const FileType *Excel() {
    return &types()[3];
}
const FileType *XML() {
    return &types()[4];
}

QList<const FileType *> all() {
    QList<const FileType *> out;
    for (const FileType &type : types())
        out << &type;
    return out;
}

} // namespace FileTypesReports
