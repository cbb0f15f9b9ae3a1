#include "core/exchange/WebEntryMail.h"

#include <QDir>
#include <QFileInfo>

#include "core/exchange/MailMessages.h"
#include "core/exchange/WebEntryText.h"
#include "core/store/Globals.h"

namespace WebEntryMail {

namespace {
// Reads the messages of one file into the reader as one text; counts the
// messages that held web-entry text.
bool readMessages(const QString &path, WebEntryText::Reader &reader, const ImportControl &control,
                  Outcome &outcome) {
    bool first = true;
    QString problem;
    const bool read = MailMessages::forEachMessage(
        path,
        [&](const QString &message) {
            const QString text = Globals::StripEmailEncodings(message);
            if (!WebEntryText::Valid_Pool_File(text))
                return true;
            if (first)
                reader.Import_Java_File(text);
            else
                reader.continueText(text);
            first = false;
            ++outcome.validTexts;
            return true;
        },
        control, &problem);
    ++outcome.files;
    if (!read) {
        outcome.ok = false;
        outcome.problem = QFileInfo(path).fileName() + QStringLiteral(": ") + problem;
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
    const QFileInfoList items =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (control.canceled())
            break;
        ImportControl quiet;
        quiet.cancel = control.cancel;
        if (!readMessages(items.at(i).absoluteFilePath(), reader, quiet, outcome))
            break;
        control.report(i + 1, items.size());
    }
    return outcome;
}

Outcome importMailFile(const QString &path, WebEntryText::Reader &reader, const ImportControl &control) {
    Outcome outcome;
    const QFileInfo info(path);
    const QString file = info.isDir() ? MailMessages::Get_OSX_Mailbox(path) : path;
    if (file.isEmpty())
        return outcome; // a folder without a mailbox holds no web-entry text
    readMessages(file, reader, control, outcome);
    return outcome;
}

bool importPasted(const QString &text, WebEntryText::Reader &reader) {
    const QString decoded = Globals::StripEmailEncodings(text);
    if (!WebEntryText::Valid_Pool_File(decoded))
        return false;
    reader.Import_Java_File(decoded);
    return true;
}

} // namespace WebEntryMail
