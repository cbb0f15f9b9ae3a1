// Entry text from files and mail: the tab-delimited import and update, and
// web-entry text from mail messages and mailboxes. Every entry read must hold
// the pool's games, only picks of the pool's teams, and capped fields.
#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/exchange/EntryTabText.h"
#include "core/exchange/ImportedText.h"
#include "core/exchange/MailBody.h"
#include "core/exchange/MailMessages.h"
#include "core/exchange/TabImport.h"
#include "core/exchange/TabUpdate.h"
#include "core/exchange/WebEntryText.h"
#include "core/model/TeamClass.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"

namespace {
constexpr int kGames = 67;
constexpr int kTeams = 69;

void check(const EntryClass &e) {
    if (e.UBoundPicks() != kGames || e.name.size() > ImportedText::kMaxName ||
        e.email.size() > ImportedText::kMaxEmail || e.tie.size() > ImportedText::kMaxTie)
        __builtin_trap();
    for (qint32 pick : e.picksArray)
        if (pick >= kTeams || pick <= -kTeams)
            __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = ImportedText::decode(bytes);
    FileClass store;
    QList<TeamClass> teams(kTeams);
    for (int i = 1; i < kTeams; ++i) {
        teams[i].ID = i;
        teams[i].name = QStringLiteral("Team %1").arg(i);
    }
    const QString header = EntryTabText::CreateImportExportHeader(store, kGames);

    // Tab-delimited text, with and without the pool's header in front.
    for (const QString &input : QStringList{text, header + QStringLiteral("\n") + text}) {
        const TabImport::Staged staged =
            TabImport::ImportBracketsFromTextFile(input, u'\t', header, kGames, kTeams);
        for (const EntryClass &e : staged.entries)
            check(e);
    }
    QList<EntryClass> entries{EntryClass(kGames), EntryClass(kGames)};
    entries[1].ID = 1;
    const TabUpdate::Staged updated = TabUpdate::UpdateBracketInfoFromTextFile(
        text, u'\t', EntryTabText::headerNames(store, kGames), kGames, entries, teams);
    if (updated.fields > 78)
        __builtin_trap();

    // Web-entry text as pasted, and as a mailbox read message by message.
    WebEntryText::Reader reader(kTeams, kGames);
    reader.Import_Java_File(Globals::StripEmailEncodings(text));
    QBuffer mailbox;
    mailbox.setData(bytes);
    mailbox.open(QIODevice::ReadOnly);
    MailMessages::forEachMessage(&mailbox, [&reader](const MailMessages::Message &message) {
        reader.continueText(MailBody::decode(message.bytes).text);
        return true;
    });
    for (const EntryClass &e : reader.staged().entries)
        check(e);
    return 0;
}
