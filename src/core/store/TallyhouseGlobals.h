#pragma once

#include <QString>

#include "core/store/RgbColor.h"

class FileClass;
class Prompter;

// Program-wide values shared by every open main window. Apart from the two pick
// colours (set and read on the GUI thread alone) they never change, so work on
// any thread may read them; what a pool or a run owns lives in its object.
namespace TallyhouseGlobals {

// Number of games in an entry record. The entries of an older 65-team pool are
// stored with 64; their reader is given that count.
inline constexpr int kAppNumberOfGames = 67;

// Text colours of a correct pick and of a pick that does not count; the pool
// loaded last sets them for every window. GUI thread only.
inline RgbColor kCorrectPickColor = RgbColor::fromRgb(0x000066);
inline RgbColor kDontCountPickColor = RgbColor::fromRgb(0x555555);

// Fonts of the bracket slot texts on screen and in print (empty: the default font).
inline const QString font_sans;
inline const QString font_print;

// File-type filters of the open and save dialogs (file-type names joined by ";").
inline constexpr const char DIALOG_FILTER[] = "2011 Document";
inline constexpr const char DIALOG_FILTER_2005[] =
    "2011 Document;2009 Document;2008 Document;2007 Document;2006 Document;2005 Document";

// Name of the application preferences file in the application data folder.
inline constexpr const char kSystemPrefsFileName[] = "com.vellumark.tallyhousemacapp.prefs";

// The application preferences store. Until OpenSystemPrefs binds it to its
// file it is an empty store bound to nothing.
FileClass &SystemPrefs();
// Makes sure the folder "Tallyhouse 2014" exists in the application data
// folder and opens the preferences file in it. False with a message on failure.
bool OpenSystemPrefs(QString *error = nullptr);

// Message box, long form: code = button set (0 OK, 1 OK/Cancel, 2 Yes/No/Cancel,
// 3 Save/Don't Save/Cancel, 4 Yes/No, 5 Save/Don't Save, 6 Fix/Ignore) plus
// 16 stop, 32 question, 48 caution or 64 no icon (0 note). Returns 1 for the
// action button (OK, Yes, Save, Fix), 0 for the cancel button (Cancel of set 1,
// No, Don't Save, Ignore) and 2 for the alternate button (Cancel of sets 2, 3).
int MsgBoxTh(Prompter &prompter, const QString &message, int code, const QString &explanation);
// Short form: note icon and OK alone.
void MsgBoxTh(Prompter &prompter, const QString &message, const QString &explanation);

// The text inside <tag>...</tag>, of the first element or of the n-th one.
QString GetTagValue(const QString &source, const QString &tag, int occurrence);
// The name reduced to characters safe in a web file name: letters, digits and
// "-" stay, "/", "(" and "_" become "_", everything else is dropped.
QString GetValidWebName(const QString &name);
// True when the stored version text sorts before "0.9.4" (as text).
bool ReportsHaveChanged(const QString &version);
// 0 (opaque) for the bracket pictures 2, 3, 8 and 9, 1 (transparent) otherwise.
int Set_Transparency(int choice);

// The folder where open and save dialogs start: the one stored under
// "Mac OpenSave Folder" in the application preferences when it still exists,
// else the user's Documents folder.
QString DefaultFileDirectory();
void DefaultFileDirectorySet(const QString &folder);

} // namespace TallyhouseGlobals
