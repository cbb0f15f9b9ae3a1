#pragma once

#include <QString>

// Program-wide state shared by every open main window.
namespace TallyhouseGlobals {

// Number of games in an entry record: 67, or 64 only while the entries of an
// older 65-team pool are being read.
inline int kAppNumberOfGames = 67;

} // namespace TallyhouseGlobals
