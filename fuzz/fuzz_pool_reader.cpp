// Pool files from anywhere: the container reader, the key/value text reader
// and every family reader on what they produce.
#include <QByteArray>
#include <QRect>
#include <cstddef>
#include <cstdint>

#include "core/model/EntryClass.h"
#include "core/model/PoolRecords.h"
#include "core/model/TeamClass.h"
#include "core/reports/ReportClass.h"
#include "core/reports/ReportRecords.h"
#include "core/store/ControlModels.h"
#include "core/store/FileClass.h"
#include "core/store/ThCrypt.h"

// Every reader runs over the same store and its results are thrown away; only a crash or a trap
// counts as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ThCrypt::ReadResult read = ThCrypt::ReadContainerBytes(bytes);
    // The text is taken from the read result without looking at whether the container read
    // succeeded, so bytes that are not a container still reach the store parser.
    QString text = read.text;
    text.remove(QChar(10));
    const FileClass store(text, nullptr);

    // One problem string is shared by all the readers below; each may overwrite it and nothing
    // looks at it.
    QString problem;
    QList<EntryClass> entries;
    PoolRecords::Get_TH_Array_Entry(store, QStringLiteral("Pool Entries"), entries, &problem);
    QList<TeamClass> teams;
    PoolRecords::Get_TH_Array_Team(store, QStringLiteral("Pool Teams"), teams, &problem);
    QList<ReportClass> reports;
    ReportRecords::Get_Report_Array(store, QStringLiteral("Reports"), reports, &problem);
    QList<double> doubles;
    store.GetArrayDouble(QStringLiteral("Payout Percentages"), doubles, &problem);
    QStringList strings;
    store.GetArrayString(QStringLiteral("Region Names"), strings, &problem);
    ListBoxModel listBox;
    store.GetListbox_CT(QStringLiteral("Baseline Listbox Contents"), listBox, &problem);
    PopupMenuModel menu;
    store.GetPopupMenu(QStringLiteral("Menu"), menu, &problem);
    QRect bounds(0, 0, 100, 100);
    store.GetWindow(QStringLiteral("Bracket_Window"), bounds, QRect(0, 0, 1440, 877));

    // Every key through every scalar reader, and the text written back.
    int n = 0;
    for (const QString &key : store.Keys()) {
        // Only the first 64 keys are visited, which bounds the work for inputs that hold very many
        // keys.
        if (++n > 64)
            break;
        store.GetString(key, QString());
        store.GetInteger(key, 0);
        store.GetDouble(key, 0);
        store.GetSingle(key, 0);
        store.GetBoolean(key, false);
        store.GetColor(key, RgbColor{});
        QDateTime date;
        store.GetDate(key, date);
        // Up to five trailing characters are cut from each key to form the entry name, so a key of
        // five characters or fewer gives an empty name; "Pool Teams", for example, gives "Pool ".
        PoolRecords::Get_TH_Entry(store, key.chopped(qMin<qsizetype>(5, key.size())), EntryClass(), &problem);
        FieldClass field;
        ReportRecords::Get_Fields(store, key, field);
    }
    // The store's own output is parsed again, and only the key counts of the two stores are
    // compared, not their values.
    const FileClass again(store.WriteDataString(), nullptr);
    if (again.Count() != store.Count())
        __builtin_trap(); // what the store writes, it must read back
    return 0;
}
