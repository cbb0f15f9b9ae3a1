#pragma once

#include <QString>
#include <QStringList>

#include "core/exchange/ImportControl.h"

namespace WebEntryText {
class Reader;
}

// The web-entry roads from saved mail: a folder of message files, and one
// message file or mailbox. Each message is decoded (MailBody) and, when it
// holds web-entry text, read by the reader.
namespace WebEntryMail {

inline const QString kFolderDialogTitle = QStringLiteral("Select a Folder with Web Entry Emails");
inline const QString kFileDialogTitle = QStringLiteral("Select a Web Entry Email file");
inline const QString kFailedMessage = QStringLiteral(
    "Tallyhouse encountered a problem with a file. Be sure to include only Web Entry Files in a folder you "
    "are importing or be sure you are importing a compatible Web Enty file.");
inline const QString kPastedNotValidMessage =
    QStringLiteral("Could not import. Contents in import field are not from a Web Entry Email");

// "Could not import " + name + ". File did not contain any valid 2014 Web Entry Emails"
QString notValidMessage(const QString &name);

struct Outcome {
    bool ok = true; // false: a file could not be read (problem says which)
    QString problem;
    int files = 0;      // message files read
    int validTexts = 0; // messages that held web-entry text
    // Messages that could not be read, each with where it is and why: one
    // too large, an encoding that does not decode.
    QStringList skipped;
    // Messages read whole but with a part in an unknown character set, read
    // as Latin-1, each with where it is and which set.
    QStringList readAsLatin1;
};

// What the manager is told of the messages: "Messages skipped:" and the
// skipped messages, one a line, then "Messages read as Latin-1:" and those;
// empty when there were none.
QString skippedNote(const Outcome &outcome);

// Every file directly inside the folder, in name order; sub-folders are
// passed over and so are files without web-entry text. Each file is a new
// text for the reader's repeat check.
Outcome importFolder(const QString &folder, WebEntryText::Reader &reader, const ImportControl &control = {});
// One message file, or a mailbox of many: read as one text for the repeat
// check. A folder stands for a mail application's mailbox folder, whose
// file "mbox" is read.
Outcome importMailFile(const QString &path, WebEntryText::Reader &reader, const ImportControl &control = {});
// Pasted mail source: false when it holds no web-entry text, or (problem
// says why) when it is a message that cannot be decoded. readAsLatin1 (when
// given) says why a part was read as Latin-1, empty when none was.
bool importPasted(const QString &text, WebEntryText::Reader &reader, QString *problem = nullptr,
                  QString *readAsLatin1 = nullptr);

} // namespace WebEntryMail
