#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// One entry of a remote folder listing.
struct FtpListItem {
    enum class Kind { File, Directory, Link, Other };

    QString Name;
    QString Path; // the full remote path: the listed folder joined with the name
    double Size = 0;
    QDateTime LastModified; // invalid when the listing gave none
    Kind kind = Kind::File;

    bool IsFile() const { return kind == Kind::File; }
    bool IsDirectory() const { return kind == Kind::Directory; }
    bool IsLink() const { return kind == Kind::Link; }
    // "File", "Directory", "Link", or empty for another kind.
    QString Type() const;
};

// The parsed answer to a folder listing.
struct FtpListing {
    QString Path; // the folder listed
    QList<FtpListItem> items;

    int Count() const { return int(items.size()); }
    const FtpListItem &Item(int i) const { return items.at(i); }
    // The entry of this exact name, or nullptr.
    const FtpListItem *find(const QString &name) const;
    // The listing without the entries whose names begin with ".".
    FtpListing VisibleFiles() const;
};

// Readers of the listing formats that servers send: MLSD facts, Unix "ls -l"
// lines and DOS/IIS lines. Lines that none of them reads, and entries whose
// names could act as paths or commands (a "/", CR, LF or NUL), are dropped.
namespace FtpListParser {

// The entries of a whole listing of folder; mlsd says that it answers MLSD.
// now fixes the year of Unix dates that give none (tests; default: now).
QList<FtpListItem> parse(const QByteArray &listing, const QString &folder, bool mlsd,
                         const QDateTime &now = QDateTime());

// One line of each format; false when the line is not of that format.
bool parseMlsdLine(const QString &line, FtpListItem &item);
bool parseUnixLine(const QString &line, FtpListItem &item, const QDateTime &now);
bool parseDosLine(const QString &line, FtpListItem &item);

} // namespace FtpListParser

Q_DECLARE_METATYPE(FtpListing)
