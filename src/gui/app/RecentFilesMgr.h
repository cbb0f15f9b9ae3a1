#pragma once

#include <QList>
#include <QString>

class RecentMenuItem;

// The Open Recent list: Items holds the entries newest first, and the Open
// Recent submenu begins with the same entries in the same order, above its
// separator and "Clear Menu". At most 15 entries; a file is listed once (paths
// compared without regard to letter case).
namespace RecentFilesMgr {

// Puts f at the top; an entry with the same path moves up, the 16th drops.
void Add(const QString &f);
// Empties the list and its part of the submenu; the file is not touched.
void Clear();
// Reads the recent-items file into the list (once, at start).
void Load();
// Removes item from the list; the caller removes it from the submenu.
void Remove(RecentMenuItem *item);
// Writes the list to the recent-items file (at quit). False when it failed.
bool Save();

const QList<RecentMenuItem *> &Items();
// The listed paths, newest first.
QStringList paths();

} // namespace RecentFilesMgr
