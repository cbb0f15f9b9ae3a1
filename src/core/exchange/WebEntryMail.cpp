/*
 * Imports web-entry text from saved mail by walking each message file message by message, decoding
 * each message, checking it for web-entry labels and handing it to the reader, while collecting
 * every problem in an Outcome. readMessages is the shared path: importFolder calls it once per
 * file with a control that carries only the caller's cancel, and importMailFile calls it once for
 * a file or for a folder's mailbox. The first valid message of each file opens a new text and
 * later ones continue it, so the repeat check spans the messages of one file but never crosses
 * files. importPasted decodes pasted source the same way but keeps no counts.
 */
#include "core/exchange/WebEntryMail.h"

#include <QDir>
#include <QFileInfo>

#include "core/exchange/MailBody.h"
#include "core/exchange/MailMessages.h"
#include "core/exchange/WebEntryText.h"

namespace WebEntryMail {

namespace {
// Reads the messages of one file into the reader as one text; counts the
// messages that held web-entry text and notes those that could not be read.
bool readMessages(const QString &path, WebEntryText::Reader &reader, const ImportControl &control,
                  Outcome &outcome) {
    // Stays true until a valid message opens the text; skipped messages and those without labels
    // do not use it up, so whichever message is first valid calls Import_Java_File.
    bool first = true;
    QString problem;
    const QString fileName = QFileInfo(path).fileName();
    const bool read = MailMessages::forEachMessage(
        path,
        [&](const MailMessages::Message &message) {
            // Message 1 is named by the file alone and later ones as "name, message 3".
            const QString where = message.number == 1 ? fileName
                                                      : fileName + QStringLiteral(", message ") +
                                                            QString::number(message.number);
            if (message.tooLarge) {
                // Integer division: the limit is shown in whole MB, rounded down.
                outcome.skipped << where + QStringLiteral(": it is larger than %1 MB.")
                                               .arg(MailMessages::kMaxMessageBytes / (1024 * 1024));
                return true;
            }
            const MailBody::Decoded decoded = MailBody::decode(message.bytes);
            if (!decoded.problem.isEmpty()) {
                outcome.skipped << where + QStringLiteral(": ") + decoded.problem + QStringLiteral(".");
                return true;
            }
            // A message without web-entry labels is passed over silently: it is neither skipped
            // nor counted.
            if (!WebEntryText::Valid_Pool_File(decoded.text))
                return true;
            // The Latin-1 note is kept, but the message is still read.
            if (!decoded.readAsLatin1.isEmpty())
                outcome.readAsLatin1 << where + QStringLiteral(": ") + decoded.readAsLatin1 +
                                            QStringLiteral(".");
            if (first)
                reader.Import_Java_File(decoded.text);
            else
                reader.continueText(decoded.text);
            first = false;
            ++outcome.validTexts;
            return true;
        },
        control, &problem);
    // Counted even when the file fails, so files includes a failed one.
    ++outcome.files;
    if (!read) {
        outcome.ok = false;
        outcome.problem = fileName + QStringLiteral(": ") + problem;
    }
    return read;
}
} // namespace

QString notValidMessage(const QString &name) {
    return QStringLiteral("Could not import ") + name +
           QStringLiteral(". File did not contain any valid 2014 Web Entry Emails");
}

Outcome importFolder(const QString &folder, WebEntryText::Reader &reader, const ImportControl &control) {
    Outcome outcome;
    // Hidden files are read too; QDir::Files leaves sub-folders out, and QDir::Name gives the name
    // order.
    const QFileInfoList items =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Checked before each file; after a cancel the outcome holds what the earlier files gave.
        if (control.canceled())
            break;
        ImportControl quiet;
        quiet.cancel = control.cancel;
        // The first file that cannot be read ends the folder, so outcome.problem names that file
        // and later files are not read.
        if (!readMessages(items.at(i).absoluteFilePath(), reader, quiet, outcome))
            break;
        // With 3 files this reports (1,3), (2,3), (3,3).
        control.report(i + 1, items.size());
    }
    return outcome;
}

Outcome importMailFile(const QString &path, WebEntryText::Reader &reader, const ImportControl &control) {
    Outcome outcome;
    const QFileInfo info(path);
    const QString file = info.isDir() ? MailMessages::Get_OSX_Mailbox(path) : path;
    // The outcome stays ok with files 0.
    if (file.isEmpty())
        return outcome; // a folder without a mailbox holds no web-entry text
    // The result is not needed here: outcome.ok and outcome.problem already carry it.
    readMessages(file, reader, control, outcome);
    return outcome;
}

bool importPasted(const QString &text, WebEntryText::Reader &reader, QString *problem,
                  QString *readAsLatin1) {
    // Pasted text is turned into UTF-8 bytes so it goes through the same decoder as message files.
    const MailBody::Decoded decoded = MailBody::decode(text.toUtf8());
    if (!decoded.problem.isEmpty()) {
        if (problem)
            *problem = QStringLiteral("The pasted message could not be read: ") + decoded.problem +
                       QStringLiteral(".");
        return false;
    }
    if (!WebEntryText::Valid_Pool_File(decoded.text))
        return false;
    if (readAsLatin1 && !decoded.readAsLatin1.isEmpty())
        *readAsLatin1 = QStringLiteral("The pasted message was read as Latin-1: ") + decoded.readAsLatin1 +
                        QStringLiteral(".");
    reader.Import_Java_File(decoded.text);
    return true;
}

QString skippedNote(const Outcome &outcome) {
    QStringList parts;
    if (!outcome.skipped.isEmpty())
        parts << QStringLiteral("Messages skipped:\n") + outcome.skipped.join(u'\n');
    if (!outcome.readAsLatin1.isEmpty())
        parts << QStringLiteral("Messages read as Latin-1:\n") + outcome.readAsLatin1.join(u'\n');
    // The two sections are joined by a newline; with neither section present the note is empty.
    return parts.join(u'\n');
}

} // namespace WebEntryMail
