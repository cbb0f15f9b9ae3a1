#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The recent-items file "com.vellumark.tallyhousemacapp.recentitems" in the
// application data folder: entries from the oldest to the newest, each a name
// (one length byte, then the bytes), a big-endian 32-bit reference length and
// the reference. The reference is the file's absolute path in UTF-8.
namespace RecentItemsFile {

inline constexpr const char *kFileName = "com.vellumark.tallyhousemacapp.recentitems";
inline constexpr int kMaxItems = 15;

QString filePath();

// Paths newest first. Reading stops at the first damaged entry (a length that
// runs past the end of the data, a negative or absurd reference length, a
// reference that is not a path) and keeps the entries before it; at most the
// kMaxItems newest are returned.
QStringList parse(const QByteArray &data);

// The file's bytes for a list given newest first.
QByteArray serialize(const QStringList &newestFirst);

// Reads the file; a missing or unreadable file gives an empty list.
QStringList load();

// Writes the file (write, then rename); false with error on failure.
bool save(const QStringList &newestFirst, QString *error = nullptr);

} // namespace RecentItemsFile
