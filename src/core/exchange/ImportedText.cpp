/*
 * Cleans outside text before it enters an entry, and reads text files. entrantField filters
 * characters and caps the length; cleanEntrant applies it with each field's limit. Free fields
 * keep their breaks there, so fitInfoFields must run afterwards to flatten the fields the pool
 * shows on one line. readTextFile loads a size-capped file through decode.
 */
#include "core/exchange/ImportedText.h"

#include <QFile>
#include <QStringDecoder>

#include "core/model/EntryClass.h"
#include "core/model/PoolSettings.h"
#include "core/store/FileClass.h"

namespace ImportedText {

QString entrantField(const QString &text, int maxLength, Breaks breaks) {
    QString out;
    out.reserve(qMin<qsizetype>(text.size(), maxLength));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n') {
            // CR LF gives one output character, so "a\r\nb" becomes "a b" under Blank.
            if (u == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i; // CR LF is one line break
            if (breaks != Breaks::Remove)
                out.append(breaks == Breaks::Keep ? QChar(u'\n') : QChar(u' '));
            continue;
        }
        if (u == u'\t') {
            if (breaks != Breaks::Remove)
                out.append(QChar(u' '));
            continue;
        }
        if (u < 0x20 || u == 0x7F)
            continue;
        out.append(c);
    }
    // The cut comes after filtering, so removed characters do not count: with maxLength 3,
    // "a\tb\x01c" becomes "a bc" and then "a b".
    if (out.size() > maxLength) {
        qsizetype cut = maxLength;
        // A high surrogate left alone at the cut is dropped, so the result may be one shorter than
        // maxLength.
        if (cut > 0 && out.at(cut - 1).isHighSurrogate())
            --cut;
        out.truncate(cut);
    }
    return out;
}

void cleanEntrant(EntryClass &entry, Breaks names) {
    entry.name = entrantField(entry.name, kMaxName, names);
    entry.email = entrantField(entry.email, kMaxEmail, names);
    for (QString &info : entry.info)
        info = entrantField(info, kMaxInfo, Breaks::Keep);
    entry.tie = entrantField(entry.tie, kMaxTie, names);
}

void fitInfoFields(EntryClass &entry, const FileClass &store) {
    for (qsizetype i = 0; i < entry.info.size(); ++i) {
        // Field i reads setting index i + 2.
        if (!PoolSettings::entryFieldsMultLines.get(store, int(i) + 2))
            entry.info[i].replace(u'\n', u' ');
    }
}

int clearUnknownPicks(EntryClass &entry, int teamCount) {
    int cleared = 0;
    for (qint32 &pick : entry.picksArray) {
        // With teamCount 10, picks 10 and -10 are cleared while 9 and -9 stay.
        if (pick != 0 && (pick >= teamCount || pick <= -teamCount)) {
            pick = 0;
            ++cleared;
        }
    }
    return cleared;
}

QList<QStringView> lines(QStringView text) {
    QList<QStringView> out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The text after the last break is always appended, so "a\n" gives "a" and an empty line, and
    // an empty text gives one empty line.
    out.append(text.mid(start));
    return out;
}

QString decode(const QByteArray &bytes) {
    // A byte-order mark picks the encoding; if decoding with it fails, UTF-8 is tried, and then
    // Latin-1, which never fails.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom, QStringDecoder::Flag::Stateless);
        QString text = decoder(bytes);
        if (!decoder.hasError()) {
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            return text;
        }
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

bool readTextFile(const QString &path, qint64 maxBytes, QString &text, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // size() refuses a large file before reading it; reading maxBytes + 1 bytes also catches a
    // file that grew.
    if (file.size() > maxBytes) {
        if (error)
            *error = QStringLiteral("The file is too large.");
        return false;
    }
    const QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes || file.error() != QFileDevice::NoError) {
        if (error)
            *error = bytes.size() > maxBytes ? QStringLiteral("The file is too large.") : file.errorString();
        return false;
    }
    text = decode(bytes);
    return true;
}

} // namespace ImportedText
