// FileClass: arrays of scalars and the stored state of list boxes, popup
// menus and window bounds.
#include "core/store/FileClass.h"

#include "core/platform/BackgroundTask.h"
#include "core/store/ControlModels.h"
#include "core/store/Globals.h"

// elementKey("Scores", 3) gives "Scores(3)". This decimal form without leading zeros is what
// writtenIndex parses back.
QString FileClass::elementKey(const QString &key, qsizetype i) {
    return key + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

QString FileClass::rowCountKey(const QString &key) {
    return key + QLatin1String(" NRows");
}

// The key under this name holds the upper bound, not the size: three elements store 2, and none
// stores -1.
QString FileClass::countKey(const QString &key) {
    return key + QLatin1String(" NElements");
}

// Returns text unchanged when it holds no separator. Otherwise each separator becomes a space, so
// the number of parts stays the same.
QString FileClass::recordPart(const QString &text) {
    if (!text.contains(kRecordSeparator))
        return text;
    QString out = text;
    out.replace(kRecordSeparator, QLatin1Char(' '));
    return out;
}

namespace {
// How far a stored count may exceed the number of keys in the store: a family
// may lack some element keys, but not millions of them.
constexpr qint64 kCountSlack = 1024;
// Widest list box a stored family may describe.
constexpr qint32 kMaxListColumns = 4096;
} // namespace

// Keys are collected first and deleted after the scan, because DeletePref can compact pairs_ and
// would invalidate the loop over it. Matching uses the stored spelling, with letter case ignored.
void FileClass::removeKeysWithPrefix(const QStringList &prefixes) {
    QStringList doomed;
    for (const Pair &p : pairs_) {
        if (!p.live)
            continue;
        for (const QString &prefix : prefixes) {
            if (p.key.startsWith(prefix, Qt::CaseInsensitive)) {
                doomed.append(p.key);
                break;
            }
        }
    }
    for (const QString &k : doomed)
        DeletePref(k);
}

// -1 means an empty family, and anything below it is refused. With 10 live keys, a stored 2000
// claims 2001 elements, more than 10 + 1024, so it is refused and upperBound keeps its value. The
// message quotes at most 40 characters of the stored value.
bool FileClass::checkedUpperBound(const QString &key, qint32 &upperBound, qint32 defaultUpperBound,
                                  QString *problem) const {
    const QString *stored = rawValue(key);
    if (!stored) {
        upperBound = defaultUpperBound;
        return true;
    }
    const qint32 n = Globals::ValInt(*stored);
    // Every element normally takes at least one key, so a much larger count
    // cannot be real.
    if (n < -1 || qint64(n) + 1 > qint64(liveCount_) + kCountSlack) {
        if (problem)
            *problem =
                QStringLiteral("The value \"%1\" of \"%2\" is not a possible number of elements in this "
                               "file. The list was not read.")
                    .arg(stored->left(40), key);
        return false;
    }
    upperBound = n;
    return true;
}

namespace {
// The index of an element key as the writer writes it, from the text after
// "K(": digits without a leading zero, then ")". Where that ")" stands in
// rest goes to close; -1 when rest does not start so.
qint64 writtenIndex(QStringView rest, qsizetype *close) {
    // Reads up to 10 ASCII digits followed by ")": "12) Name" gives 12 with close 2, and "0)"
    // gives 0. "012)", "1x)" and "12" all give -1. Ten digits still fit in a qint64.
    qsizetype i = 0;
    qint64 index = 0;
    while (i < rest.size() && i < 10 && rest.at(i).isDigit() && rest.at(i).unicode() < 128)
        index = index * 10 + (rest.at(i++).unicode() - '0');
    if (i == 0 || i >= rest.size() || rest.at(i) != u')' || (i > 1 && rest.at(0) == u'0'))
        return -1;
    if (close)
        *close = i;
    return index;
}
} // namespace

bool FileClass::familyIsWhole(const QString &key, const QStringList &suffixes, QString *problem) const {
    const auto refuse = [problem](const QString &reason) {
        if (problem)
            *problem = reason;
        return false;
    };
    // Fewer than 32 suffixes means one quint32 bit per suffix fits the mask built below.
    Q_ASSERT(!suffixes.isEmpty() && suffixes.size() < 32);
    const QString count = countKey(key);
    const QString *stored = rawValue(count);
    if (!stored)
        return refuse(QStringLiteral("\"%1\" is missing.").arg(count));
    // A whole number, as the count is read ("+1" and " 1" too).
    const qint64 upperBound = Globals::IsWholeNumber(*stored) ? Globals::ValInt(*stored) : -2;
    if (upperBound < -1)
        return refuse(QStringLiteral("\"%1\" holds \"%2\", which is not a number of elements.")
                          .arg(count, stored->left(40)));
    // Each element needs one key per suffix: an upper bound of 2 with suffixes " Name" and "
    // Score" needs 6 keys. A need beyond the live count is refused before present is allocated,
    // which also keeps that allocation bounded.
    const qint64 expected = (upperBound + 1) * suffixes.size();
    if (expected > liveCount_)
        return refuse(QStringLiteral("\"%1\" says there are %2 elements, but the file cannot hold them.")
                          .arg(count)
                          .arg(upperBound + 1));

    // Which values of each element are present, one bit per suffix. Keys
    // beyond the count, or of other names, are not read: no damage.
    QList<quint32> present(upperBound + 1, 0);
    const QString element = key + u'(';
    for (const Pair &p : pairs_) {
        if (!p.live || !p.key.startsWith(element, Qt::CaseInsensitive))
            continue;
        const QStringView rest = QStringView(p.key).sliced(element.size());
        qsizetype close = 0;
        const qint64 index = writtenIndex(rest, &close);
        if (index < 0 || index > upperBound)
            continue;
        // The tail after ")" must equal a whole suffix, letter case ignored: for "K(1) Name" the
        // tail is " Name".
        const QStringView tail = rest.sliced(close + 1);
        for (qsizetype k = 0; k < suffixes.size(); ++k)
            if (tail.compare(suffixes.at(k), Qt::CaseInsensitive) == 0)
                present[index] |= quint32(1) << k;
    }
    const quint32 all = (quint32(1) << suffixes.size()) - 1;
    for (qint64 index = 0; index <= upperBound; ++index) {
        if (present.at(index) == all)
            continue;
        // Names the lowest missing suffix of the first incomplete element.
        qsizetype k = 0;
        while (present.at(index) & (quint32(1) << k))
            ++k;
        return refuse(QStringLiteral("\"%1\" says there are %2 elements, but \"%3\" is missing.")
                          .arg(count)
                          .arg(upperBound + 1)
                          .arg(elementKey(key, index) + suffixes.at(k)));
    }
    return true;
}

qint64 FileClass::lastElementIndex(const QString &key) const {
    const QString element = key + u'(';
    qint64 last = -1;
    for (const Pair &p : pairs_) {
        if (p.live && p.key.startsWith(element, Qt::CaseInsensitive))
            last = qMax(last, writtenIndex(QStringView(p.key).sliced(element.size()), nullptr));
    }
    return last;
}

bool FileClass::listsHoldTheirElements(QString *problem) const {
    const auto refuse = [problem](const QString &reason) {
        if (problem)
            *problem = reason;
        return false;
    };
    struct List {
        QString base; // as spelled in the file
        QList<bool> present;
    };
    static const QLatin1String kCount(" NElements");
    QList<List> lists;
    QHash<QString, qsizetype> byBase; // case-folded base key -> position in lists
    for (const Pair &p : pairs_) {
        if (!p.live || !p.key.endsWith(kCount, Qt::CaseInsensitive))
            continue;
        // Uses the same whole-number rule as familyIsWhole; a single bad count refuses the whole
        // store.
        const qint64 upperBound = Globals::IsWholeNumber(p.value) ? Globals::ValInt(p.value) : -2;
        if (upperBound < -1)
            return refuse(QStringLiteral("\"%1\" holds \"%2\", which is not a number of elements.")
                              .arg(p.key, p.value.left(40)));
        // Every element takes a key of its own.
        if (upperBound + 1 > liveCount_)
            return refuse(QStringLiteral("\"%1\" says there are %2 elements, but the file cannot hold them.")
                              .arg(p.key)
                              .arg(upperBound + 1));
        // base is the key without " NElements", as spelled; it is looked up later by its
        // case-folded form.
        const QString base = p.key.first(p.key.size() - kCount.size());
        byBase.insert(base.toCaseFolded(), lists.size());
        lists.append(List{base, QList<bool>(upperBound + 1, false)});
    }
    if (lists.isEmpty())
        return true;
    // An element of the list K is K(i) itself or a key that starts with it
    // ("K(i) Name"); "R(0) Fields(2)" is one of "R(0) Fields" and of "R".
    for (const Pair &p : pairs_) {
        if (!p.live)
            continue;
        // Every "(" after the first character is a candidate, and the prefix before it is looked
        // up as a list base. Unlike writtenIndex, leading zeros are accepted here, and indexes
        // beyond a list's size are ignored.
        for (qsizetype open = p.key.indexOf(u'('); open > 0; open = p.key.indexOf(u'(', open + 1)) {
            qsizetype i = open + 1;
            qint64 index = 0;
            while (i < p.key.size() && i - open <= 10 && p.key.at(i).unicode() >= '0' &&
                   p.key.at(i).unicode() <= '9')
                index = index * 10 + (p.key.at(i++).unicode() - '0');
            if (i == open + 1 || i >= p.key.size() || p.key.at(i) != u')')
                continue;
            const auto it = byBase.constFind(p.key.first(open).toCaseFolded());
            if (it == byBase.constEnd())
                continue;
            QList<bool> &present = lists[*it].present;
            if (index < present.size())
                present[index] = true;
        }
    }
    // Reports only the first list with a gap, naming its lowest missing index.
    for (const List &list : lists) {
        const qsizetype missing = list.present.indexOf(false);
        if (missing >= 0)
            return refuse(QStringLiteral("\"%1\" says there are %2 elements, but \"%3\" is missing.")
                              .arg(countKey(list.base))
                              .arg(list.present.size())
                              .arg(elementKey(list.base, missing)));
    }
    return true;
}

bool FileClass::familyMatchesCount(const QString &key, QString *problem) const {
    const QString count = countKey(key);
    const QString *stored = rawValue(count);
    if (!stored) {
        // With no count, the family is right only when no written element key exists.
        if (lastElementIndex(key) < 0)
            return true;
        if (problem)
            *problem =
                QStringLiteral("\"%1\" is missing, but the file holds elements of \"%2\".").arg(count, key);
        return false;
    }
    // A whole number, as the count is read ("+1" and " 1" too).
    const qint64 upperBound = Globals::IsWholeNumber(*stored) ? Globals::ValInt(*stored) : -2;
    if (upperBound < -1) {
        if (problem)
            *problem = QStringLiteral("\"%1\" holds \"%2\", which is not a number of elements.")
                           .arg(count, stored->left(40));
        return false;
    }
    // The elements present up to the count, by index; those beyond it are
    // not read.
    const QString element = key + u'(';
    // present is capped at the live count, so a huge stored bound allocates no more than the
    // store's size. In that case found cannot reach the bound and the check fails.
    QList<bool> present(qMin<qint64>(upperBound + 1, liveCount_), false);
    qsizetype found = 0;
    for (const Pair &p : pairs_) {
        if (!p.live || !p.key.startsWith(element, Qt::CaseInsensitive))
            continue;
        const qint64 index = writtenIndex(QStringView(p.key).sliced(element.size()), nullptr);
        // Each index counts once, so found is the number of distinct indexes from 0 to the bound.
        if (index >= 0 && index < present.size() && !present.at(index)) {
            present[index] = true;
            ++found;
        }
    }
    // Example: a count of 2 with keys K(0) and K(2) gives found 2 against 3 expected.
    if (found != upperBound + 1) {
        if (problem)
            *problem = QStringLiteral("\"%1\" says there are %2 elements, but the file holds %3 of them.")
                           .arg(count)
                           .arg(upperBound + 1)
                           .arg(found);
        return false;
    }
    return true;
}

template <typename T, typename Getter>
bool FileClass::getArray(const QString &key, QList<T> &values, const T &grown, Getter get,
                         QString *problem) const {
    // With no stored count, the default bound is the current size minus one, so the array keeps
    // its size. New slots get grown, and each element is read with its current value as default,
    // so an absent element key leaves that element as it was. On refusal, values is untouched.
    qint32 upperBound = -1;
    if (!checkedUpperBound(countKey(key), upperBound, qint32(values.size()) - 1, problem))
        return false;
    values.resize(upperBound + 1, grown);
    for (qsizetype i = 0; i < values.size(); ++i) {
        values[i] = get(elementKey(key, i), values.at(i));
        BackgroundTask::yield();
    }
    return true;
}

template <typename T, typename Setter>
void FileClass::setArray(const QString &key, const QList<T> &values, Setter set) {
    const qint32 newUpperBound = qint32(values.size()) - 1;
    // Only a shrink removes the old family first, so no stale elements stay beyond the new bound.
    // Growing or equal sizes overwrite in place and keep each key's slot in writing order.
    // Example: with an old bound of 4 and three new values, all old keys go, then the count and
    // K(0) to K(2) are written.
    if (newUpperBound < GetInteger(countKey(key), -1))
        Remove_Array(key);
    SetInteger(countKey(key), newUpperBound);
    for (qsizetype i = 0; i < values.size(); ++i) {
        set(elementKey(key, i), values.at(i));
        BackgroundTask::yield();
    }
}

void FileClass::Remove_Array(const QString &key) {
    // A stored bound beyond the number of keys cannot be real: no element key
    // exists past it that this loop should chase.
    const qint32 upperBound = qMin(GetInteger(countKey(key), -1), liveCount_);
    DeletePref(countKey(key));
    // Deleting an absent key returns after one lookup, so gaps in the family cost little.
    for (qint32 i = 0; i <= upperBound; ++i) {
        DeletePref(elementKey(key, i));
        BackgroundTask::yield();
    }
}

bool FileClass::GetArrayBoolean(const QString &key, QList<bool> &values, QString *problem) const {
    // Each array getter adapts a scalar getter to getArray and passes the value used for grown
    // slots.
    return getArray(
        key, values, false, [this](const QString &k, bool d) { return GetBoolean(k, d); }, problem);
}

bool FileClass::GetArrayDouble(const QString &key, QList<double> &values, QString *problem) const {
    return getArray(
        key, values, 0.0, [this](const QString &k, double d) { return GetDouble(k, d); }, problem);
}

bool FileClass::GetArrayInteger(const QString &key, QList<qint32> &values, QString *problem) const {
    return getArray(
        key, values, qint32(0), [this](const QString &k, qint32 d) { return GetInteger(k, d); }, problem);
}

bool FileClass::GetArraySingle(const QString &key, QList<float> &values, QString *problem) const {
    return getArray(
        key, values, 0.0f, [this](const QString &k, float d) { return GetSingle(k, d); }, problem);
}

bool FileClass::GetArrayString(const QString &key, QStringList &values, QString *problem) const {
    return getArray(
        key, values, QString(), [this](const QString &k, const QString &d) { return GetString(k, d); },
        problem);
}

void FileClass::SetArrayBoolean(const QString &key, const QList<bool> &values) {
    // Each array setter passes the scalar setter, so elements are escaped and formatted as their
    // scalars are.
    setArray(key, values, [this](const QString &k, bool v) { SetBoolean(k, v); });
}

void FileClass::SetArrayDouble(const QString &key, const QList<double> &values) {
    setArray(key, values, [this](const QString &k, double v) { SetDouble(k, v); });
}

void FileClass::SetArrayInteger(const QString &key, const QList<qint32> &values) {
    setArray(key, values, [this](const QString &k, qint32 v) { SetInteger(k, v); });
}

void FileClass::SetArraySingle(const QString &key, const QList<float> &values) {
    setArray(key, values, [this](const QString &k, float v) { SetSingle(k, v); });
}

void FileClass::SetArrayString(const QString &key, const QStringList &values) {
    setArray(key, values, [this](const QString &k, const QString &v) { SetString(k, v); });
}

// ---- list boxes ----

namespace {
// Gives " Cell(2,0)" for name "Cell", row 2, column 0; the result is appended to the list key.
QString cellSuffix(const char *name, int row, int column) {
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('(') + QString::number(row) +
           QLatin1Char(',') + QString::number(column) + QLatin1Char(')');
}

// Written only for selected rows.
QString selectionKey(const QString &key, int row) {
    return key + QLatin1String(" Sel ") + QString::number(row);
}

// Kind codes of cell tags.
enum TagKind {
    // Codes written under CellTagType; any stored code other than the five readable ones reads
    // back as an empty tag.
    kTagEmpty = 0,
    kTagInt = 2,
    kTagDouble = 5,
    kTagDate = 7,
    kTagString = 8,
    kTagBool = 11,
    kTagOther = 9
};

// Types other than the five listed, such as qint64 or float, map to kTagOther, whose value is not
// written.
int tagKind(const QVariant &value) {
    if (!value.isValid())
        return kTagEmpty;
    switch (value.typeId()) {
    case QMetaType::Int:
        return kTagInt;
    case QMetaType::Double:
        return kTagDouble;
    case QMetaType::QDateTime:
        return kTagDate;
    case QMetaType::QString:
        return kTagString;
    case QMetaType::Bool:
        return kTagBool;
    default:
        return kTagOther;
    }
}
} // namespace

QVariant FileClass::GetListboxCellTag(const QString &key, int row, int column) const {
    // When a date tag's value is missing or out of range, the tag reads as the current time.
    QDateTime now = QDateTime::currentDateTime();
    const QString tagKey = key + cellSuffix("CellTag", row, column);
    switch (GetInteger(key + cellSuffix("CellTagType", row, column), kTagEmpty)) {
    case kTagInt:
        return GetInteger(tagKey, 0);
    case kTagDouble:
        return GetDouble(tagKey, 0);
    case kTagDate:
        return GetDate(tagKey, now);
    case kTagString:
        return GetString(tagKey, QString());
    case kTagBool:
        return GetBoolean(tagKey, false);
    default:
        return {};
    }
}

void FileClass::SetListboxCellTag(const QString &tagKey, const QVariant &value) {
    // Empty and other tags write no value key; writeListBox still writes their kind.
    switch (tagKind(value)) {
    case kTagInt:
        SetInteger(tagKey, value.toInt());
        break;
    case kTagDouble:
        SetDouble(tagKey, value.toDouble());
        break;
    case kTagDate:
        SetDate(tagKey, value.toDateTime());
        break;
    case kTagString:
        SetString(tagKey, value.toString());
        break;
    case kTagBool:
        SetBoolean(tagKey, value.toBool());
        break;
    default:
        break;
    }
}

bool FileClass::readListBox(const QString &key, ListBoxModel &listBox, bool withTags,
                            QString *problem) const {
    const QString rowsKey = rowCountKey(key);
    const QString colsKey = key + QLatin1String(" NCols");
    const qint32 rows = GetInteger(rowsKey, listBox.rowCount());
    const qint32 columns = GetInteger(colsKey, listBox.columnCount);
    const bool storedRows = HasKey(rowsKey);
    // More columns than kMaxListColumns are refused outright. A stored row count is refused when
    // rows times columns (at least 1) exceeds the live keys plus kCountSlack, e.g. 1000 rows by 5
    // columns against 200 keys.
    if (rows < 0 || columns < 0 || columns > kMaxListColumns ||
        (storedRows && qint64(rows) * qMax(columns, 1) > qint64(liveCount_) + kCountSlack)) {
        if (problem)
            *problem =
                QStringLiteral("The list \"%1\" in this file claims %2 rows and %3 columns, more than the "
                               "file holds. The list was not read.")
                    .arg(key)
                    .arg(rows)
                    .arg(columns);
        return false;
    }
    listBox.columnCount = columns;
    listBox.columnWidths = GetString(key + QLatin1String(" CWidths"), listBox.columnWidths);
    // Stored rows are appended after the rows already in listBox: stored row r lands at first + r,
    // while its keys keep index r.
    const int first = listBox.rowCount();
    for (int r = 0; r < rows; ++r) {
        listBox.addRow(QString());
        for (int c = 0; c < columns; ++c) {
            listBox.setCell(first + r, c, GetString(key + cellSuffix("Cell", r, c), QString()));
            if (withTags)
                listBox.setCellTag(first + r, c, GetListboxCellTag(key, r, c));
            BackgroundTask::yield();
        }
        BackgroundTask::yield();
    }
    // Selections are set in a second pass; a row with no stored selection key is left as addRow
    // made it.
    for (int r = 0; r < rows; ++r) {
        if (GetBoolean(selectionKey(key, r), false))
            listBox.rows[first + r].selected = true;
    }
    return true;
}

void FileClass::writeListBox(const QString &key, const ListBoxModel &listBox, bool withTags) {
    const QString rowsKey = rowCountKey(key);
    const QString colsKey = key + QLatin1String(" NCols");
    // The old counts are read before their keys are deleted, since they bound which cell keys to
    // remove.
    const qint32 oldRows = GetInteger(rowsKey, 0);
    const qint32 oldColumns = GetInteger(colsKey, 0);
    DeletePref(rowsKey);
    DeletePref(colsKey);
    DeletePref(key + QLatin1String(" CWidths"));
    // Plausible old counts delete exactly the old grid; for example, 3 rows by 2 columns deletes 6
    // cell keys and 3 selection keys. Otherwise the prefix scan removes whatever cells, tags and
    // selections exist.
    if (oldRows < 0 || oldColumns < 0 || qint64(oldRows) * qMax(oldColumns, 1) > qint64(liveCount_)) {
        // Counts that cannot be real: find the family by its keys instead.
        removeKeysWithPrefix({key + QLatin1String(" Cell("), key + QLatin1String(" CellTag("),
                              key + QLatin1String(" CellTagType("), key + QLatin1String(" Sel ")});
    } else {
        for (int r = 0; r < oldRows; ++r) {
            for (int c = 0; c < oldColumns; ++c) {
                DeletePref(key + cellSuffix("Cell", r, c));
                // Tag keys are deleted only by the tagged writer, matching what that writer
                // stores.
                if (withTags) {
                    DeletePref(key + cellSuffix("CellTag", r, c));
                    DeletePref(key + cellSuffix("CellTagType", r, c));
                }
            }
        }
        for (int r = 0; r < oldRows; ++r)
            DeletePref(selectionKey(key, r));
    }

    SetInteger(rowsKey, listBox.rowCount());
    SetInteger(colsKey, listBox.columnCount);
    SetString(key + QLatin1String(" CWidths"), listBox.columnWidths);
    for (int r = 0; r < listBox.rowCount(); ++r) {
        for (int c = 0; c < listBox.columnCount; ++c) {
            SetString(key + cellSuffix("Cell", r, c), listBox.cell(r, c));
            if (withTags) {
                const QVariant tag = listBox.cellTag(r, c);
                SetListboxCellTag(key + cellSuffix("CellTag", r, c), tag);
                SetInteger(key + cellSuffix("CellTagType", r, c), tagKind(tag));
            }
            BackgroundTask::yield();
        }
    }
    // Only true selections are stored; the reader leaves every other row as it was.
    for (int r = 0; r < listBox.rowCount(); ++r) {
        if (listBox.rows.at(r).selected)
            SetBoolean(selectionKey(key, r), true);
    }
}

bool FileClass::GetListBox(const QString &key, ListBoxModel &listBox, QString *problem) const {
    return readListBox(key, listBox, false, problem);
}

void FileClass::SetListbox(const QString &key, const ListBoxModel &listBox) {
    writeListBox(key, listBox, false);
}

bool FileClass::GetListbox_CT(const QString &key, ListBoxModel &listBox, QString *problem) const {
    return readListBox(key, listBox, true, problem);
}

void FileClass::SetListbox_CT(const QString &key, const ListBoxModel &listBox) {
    writeListBox(key, listBox, true);
}

// ---- popup menus ----

namespace {
QString itemKey(const QString &key, int i) {
    return key + QLatin1String(" Item ") + QString::number(i);
}
} // namespace

bool FileClass::GetPopupMenu(const QString &key, PopupMenuModel &menu, QString *problem) const {
    const qint32 count = GetInteger(key + QLatin1String(" Items"), 0);
    // Items are appended to menu.items rather than replacing them. A count above the live keys
    // plus kCountSlack is refused before any item is read.
    if (count < 0 || count > qint64(liveCount_) + kCountSlack) {
        if (problem)
            *problem =
                QStringLiteral("The menu \"%1\" in this file claims %2 items, more than the file holds. "
                               "The menu was not read.")
                    .arg(key)
                    .arg(count);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        menu.items.append(GetString(itemKey(key, i), QString()));
        BackgroundTask::yield();
    }
    // A missing selection key keeps the menu's current index.
    menu.selectedIndex = GetInteger(key + QLatin1String(" Selection"), menu.selectedIndex);
    return true;
}

void FileClass::SetPopupMenu(const QString &key, const PopupMenuModel &menu) {
    // The old count is capped at the live count, so an implausible stored value cannot drive a
    // long deletion loop.
    const qint32 oldCount = qMin(GetInteger(key + QLatin1String(" Items"), 0), liveCount_);
    DeletePref(key + QLatin1String(" Items"));
    for (int i = 0; i < oldCount; ++i)
        DeletePref(itemKey(key, i));
    DeletePref(key + QLatin1String(" Selection"));
    SetInteger(key + QLatin1String(" Items"), qint32(menu.items.size()));
    for (int i = 0; i < menu.items.size(); ++i) {
        SetString(itemKey(key, i), menu.items.at(i));
        BackgroundTask::yield();
    }
    SetInteger(key + QLatin1String(" Selection"), menu.selectedIndex);
}

// ---- window bounds ----

namespace {
// Gives left,top,width,height, e.g. "10,20,800,600".
QString boundsText(const QRect &r) {
    return QString::number(r.left()) + QLatin1Char(',') + QString::number(r.top()) + QLatin1Char(',') +
           QString::number(r.width()) + QLatin1Char(',') + QString::number(r.height());
}
} // namespace

bool FileClass::GetWindow(const QString &key, QRect &bounds, const QRect &availableArea) const {
    // With no stored key, the current bounds serve as the default text, so they go through the
    // same screen test.
    const QString text = GetString(key, boundsText(bounds));
    const QList<QStringView> fields = QStringView(text).split(QLatin1Char(','));
    auto field = [&](int i) { return i < fields.size() ? Globals::ValInt(fields.at(i)) : 0; };
    const qint32 left = field(0);
    const qint32 top = field(1);
    // Only left and top are tested. With an available area of 0,0,1920,1080, "50,40,800,600" is
    // applied, but "-200,40,800,600" is not, because its left is more than 100 below the area's
    // left. Missing width or height fields read as 0.
    if (left <= availableArea.width() && qint64(left) >= qint64(availableArea.left()) - 100 &&
        top <= availableArea.height() && top >= -10) {
        bounds = QRect(left, top, field(2), field(3));
        return true;
    }
    return false;
}

void FileClass::SetWindow(const QString &key, const std::optional<QRect> &bounds) {
    if (bounds)
        SetString(key, boundsText(*bounds));
    else
        DeletePref(key);
}
