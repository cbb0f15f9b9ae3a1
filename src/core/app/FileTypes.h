#pragma once

#include "core/app/FileType.h"

// The fifteen file types of pool documents, team lists, scripts and pictures.
namespace FileTypes {

// Builds and registers the types; run once at start-up (again is harmless).
void Initialize();

const FileType *PHPFile();
const FileType *ASPFile();
const FileType *TallyhooseDocumentThl();

// Every type of this module in creation order.
QList<const FileType *> all();

} // namespace FileTypes
