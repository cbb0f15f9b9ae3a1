// A remote folder listing as an FTP server sends it: MLSD facts, Unix and
// DOS/IIS lines; no entry may name a path or carry a line break.
#include <QByteArray>
#include <QDateTime>
#include <cstddef>
#include <cstdint>

#include "core/platform/FtpListing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray listing(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QDateTime now(QDate(2014, 3, 20), QTime(12, 0));
    for (const bool mlsd : {true, false}) {
        for (const FtpListItem &item : FtpListParser::parse(listing, QStringLiteral("/site"), mlsd, now)) {
            if (item.Name.contains(u'/') || item.Name.contains(u'\r') || item.Name.contains(u'\n') ||
                item.Name.contains(QChar(0)))
                __builtin_trap();
        }
    }
    return 0;
}
