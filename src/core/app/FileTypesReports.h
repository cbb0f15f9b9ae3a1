#pragma once

#include "core/app/FileType.h"

// The five file types in which reports and entries are saved and exchanged.
namespace FileTypesReports {

void Initialize();

const FileType *WebPage();
const FileType *Text();
const FileType *FormattedText();
const FileType *Excel();
const FileType *XML();

QList<const FileType *> all();

} // namespace FileTypesReports
