#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/store/RgbColor.h"

class Progress;
class ProgressSteps;
class Prompter;
class QIODevice;
struct ListBoxModel;
struct PopupMenuModel;

// The typed key/value store behind every pool document, the application
// preferences file and exported bracket files.
//
// Keys are matched without regard to letter case (the spelling first used is
// kept for writing). Values are kept as text in their stored form, with CR, LF
// and TAB written as "^CR", "^LF" and "^TAB". Every getter takes a default and
// returns it when the key is absent; a present value that is not a number
// reads as 0. Numbers are written and read the same in every locale.
//
// Readers of values that came from a file never trust a stored count: array,
// list and record getters refuse counts that the store cannot hold (returning
// false and a message, the caller's data untouched) and report malformed
// records in the optional problem text.
class FileClass {
public:
    // An empty store, bound to no file.
    FileClass();
    // The store of a key/value text: one pair per CR-ended line ("key" TAB
    // "value"); other lines are skipped. Callers delete LF characters first.
    // Shows "Opening File..." on progress (may be null), brought to the front
    // when show is set.
    FileClass(const QString &text, Progress *progress, bool show = false);

    // The store of a key/value file (the application preferences). A missing
    // file is created empty. Returns false with a message when the file cannot
    // be created or read; the store is then unbound and empty.
    bool OpenFile(const QString &path, QString *error = nullptr);

    // True when the store is bound to a file.
    bool Created() const { return !theFile.isEmpty(); }
    // Binds the store to path with the given codes (kept, never written to the
    // file system) and writes the store there.
    bool Create_File(const QString &path, const QString &creator, const QString &type, Prompter &prompter,
                     QString *error = nullptr);
    void DeletePref(const QString &key);

    // The keys an edit wrote or deleted, each with the stored value it had
    // before (none when it was absent). Open one with record(); the store
    // notes into it until it is closed with stopRecording(). A store assigned
    // over as a whole while one is open sets `replaced` (its keys are then
    // not known).
    struct Journal {
        QHash<QString, std::optional<QString>> before; // by case-folded key
        bool replaced = false;
    };
    void record(Journal *journal) { journal_.open = journal; }
    void stopRecording() { journal_.open = nullptr; }
    // The stored value of a key as it stands (escaped); none when absent.
    std::optional<QString> storedValue(const QString &key) const;

    // Inspection.
    bool HasKey(const QString &key) const;
    int Count() const { return liveCount_; }
    QStringList Keys() const; // in writing order
    QString fileCreatorCode() const { return fileCreator; }
    QString fileTypeCode() const { return fileType; }

    // Scalars.
    QString GetString(const QString &key, const QString &defaultValue) const;
    void SetString(const QString &key, const QString &value);
    bool GetBoolean(const QString &key, bool defaultValue) const;
    void SetBoolean(const QString &key, bool value);
    qint32 GetInteger(const QString &key, qint32 defaultValue) const;
    void SetInteger(const QString &key, qint32 value);
    double GetDouble(const QString &key, double defaultValue) const;
    void SetDouble(const QString &key, double value);
    float GetSingle(const QString &key, float defaultValue) const;
    void SetSingle(const QString &key, float value);
    RgbColor GetColor(const QString &key, RgbColor defaultValue) const;
    void SetColor(const QString &key, RgbColor value);
    // Sets date to the stored seconds since 1970-01-01 UTC and returns it.
    QDateTime GetDate(const QString &key, QDateTime &date) const;
    void SetDate(const QString &key, const QDateTime &date);
    // File references are absolute paths; the empty path is "none". A path
    // resolves when it is absolute and its folder exists. When the stored path
    // does not resolve: none with nilFlag, else DefaultFileDirectory().
    QString GetFolderItem(const QString &key, const QString &defaultPath, bool nilFlag) const;
    QString GetFolderItemNil(const QString &key, const QString &defaultPath) const;
    // An empty path removes the key.
    void SetFolderItem(const QString &key, const QString &path);

    // Arrays under "K NElements" (the upper bound) and "K(i)". The caller's
    // array is the default: absent keys leave its size or elements as they are.
    bool GetArrayBoolean(const QString &key, QList<bool> &values, QString *problem = nullptr) const;
    bool GetArrayDouble(const QString &key, QList<double> &values, QString *problem = nullptr) const;
    bool GetArrayInteger(const QString &key, QList<qint32> &values, QString *problem = nullptr) const;
    bool GetArraySingle(const QString &key, QList<float> &values, QString *problem = nullptr) const;
    bool GetArrayString(const QString &key, QStringList &values, QString *problem = nullptr) const;
    void SetArrayBoolean(const QString &key, const QList<bool> &values);
    void SetArrayDouble(const QString &key, const QList<double> &values);
    void SetArrayInteger(const QString &key, const QList<qint32> &values);
    void SetArraySingle(const QString &key, const QList<float> &values);
    void SetArrayString(const QString &key, const QStringList &values);

    // Control states. The widget library adapts QTableWidget, QComboBox and
    // window geometry to these (store/StoreWidgets.h).
    bool GetListBox(const QString &key, ListBoxModel &listBox, QString *problem = nullptr) const;
    void SetListbox(const QString &key, const ListBoxModel &listBox);
    bool GetListbox_CT(const QString &key, ListBoxModel &listBox, QString *problem = nullptr) const;
    void SetListbox_CT(const QString &key, const ListBoxModel &listBox);
    bool GetPopupMenu(const QString &key, PopupMenuModel &menu, QString *problem = nullptr) const;
    void SetPopupMenu(const QString &key, const PopupMenuModel &menu);
    // Applies the stored bounds to bounds when they lie on the screen area
    // available (left, top, width, height); returns whether they were applied.
    bool GetWindow(const QString &key, QRect &bounds, const QRect &availableArea) const;
    // Stores left,top,width,height; no bounds removes the key.
    void SetWindow(const QString &key, const std::optional<QRect> &bounds);

    // Records. The store knows no record type: the codecs of the records kept
    // in a pool (core/model/PoolRecords.h for entries and teams,
    // core/reports/ReportRecords.h for report definitions) build on these.
    // An array family "K" keeps its upper bound under countKey("K") and
    // element i under elementKey("K", i).
    static QString elementKey(const QString &key, qsizetype i);
    static QString countKey(const QString &key);
    // The key under which a list box "K" keeps its number of rows.
    static QString rowCountKey(const QString &key);
    // The parts of a one-value record are joined by this character (31).
    static constexpr QChar kRecordSeparator{char16_t(31)};
    // A text part of a record: a separator inside it would end the part early
    // and shift every later part, so it is written as a blank.
    static QString recordPart(const QString &text);
    // The upper bound stored under countKey; defaultUpperBound when absent.
    // False with a message (upperBound untouched) when the store cannot hold
    // that many elements.
    bool checkedUpperBound(const QString &countKey, qint32 &upperBound, qint32 defaultUpperBound,
                           QString *problem) const;
    // Whether the family under key holds the elements its count says: the
    // count is a whole number (-1 for none), and there are keys of the
    // elements 0 to it (elementKey followed by anything); no count and no
    // element is right too. Elements beyond the count are not read and no
    // damage. False with the reason in problem. For files that carry no check
    // of their own: a file cut short shows here.
    bool familyMatchesCount(const QString &key, QString *problem) const;
    // Whether the family under key is whole as far as its reader reads it:
    // its count is present and a whole number (-1 for none), and every
    // element 0 to it has a value under its element key followed by each of
    // suffixes. Other keys that start with key and "(" (elements beyond the
    // count, other names) are not read and no damage. False with the reason
    // in problem. For files that carry no check of their own: a file cut
    // short, or changed in an element key or a line end, shows here.
    bool familyIsWhole(const QString &key, const QStringList &suffixes, QString *problem) const;
    // The highest index i for which the store holds elementKey(key, i) or a
    // key that starts with it, as the writer writes the index; -1 for none.
    qint64 lastElementIndex(const QString &key) const;
    // Whether every list of the store (each count "K NElements") holds its
    // elements 0 to the count: a key K(i), or one that starts with it, for
    // each. The count must be a whole number (-1 for none). Elements beyond
    // the count are no damage (code other than the list's writer may have
    // written them). False with the reason in problem. For files that carry
    // no check of their own: a line of a list lost to a cut or a changed line
    // end shows here.
    bool listsHoldTheirElements(QString *problem) const;
    // The stored upper bound of a family about to be replaced (absent when
    // there is none), never beyond the number of values in the store.
    qint32 replacedUpperBound(const QString &countKey, qint32 absent) const {
        return qMin(GetInteger(countKey, absent), liveCount_);
    }

    // The key/value text: key TAB value CR per pair. Shows "Saving File..." on
    // progress (may be null).
    QString WriteDataString(Progress *progress = nullptr) const;
    // Writes the bound file (key TAB value LF per pair) through a temporary
    // file that replaces it only when complete. Unbound: shows "The file could
    // not be saved as it has not been created" and returns false. A failed
    // write returns false with the reason in error; the old file stays.
    bool WriteFile(Prompter &prompter, QString *error = nullptr);
    // The same lines into any device.
    bool WriteTo(QIODevice *device, QString *error = nullptr) const;

    // Set once the store has been read from or written to its bound file.
    bool Saved = false;
    // The bound file's absolute path; empty when unbound.
    QString theFile;

protected:
    QString fileCreator;
    QString fileType;

private:
    struct Pair {
        QString key;   // as first spelled
        QString value; // stored (escaped) form
        bool live = true;
    };

    const QString *rawValue(const QString &key) const;
    void setRaw(const QString &key, QString &&storedValue);
    void parseLine(QStringView line);
    // Every pair as key TAB value lineEnd.
    QString joinedPairs(QChar lineEnd, ProgressSteps *steps) const;
    void compact();
    // Removes every key that starts with one of the prefixes (letter case
    // ignored); for families whose stored counts cannot be trusted.
    void removeKeysWithPrefix(const QStringList &prefixes);

    static QString Strip_CRs(const QString &text);
    static QString Convert_CRs(const QString &text);

    void Remove_Array(const QString &key);
    template <typename T, typename Getter>
    bool getArray(const QString &key, QList<T> &values, const T &grown, Getter get, QString *problem) const;
    template <typename T, typename Setter>
    void setArray(const QString &key, const QList<T> &values, Setter set);

    bool readListBox(const QString &key, ListBoxModel &listBox, bool withTags, QString *problem) const;
    void writeListBox(const QString &key, const ListBoxModel &listBox, bool withTags);
    QVariant GetListboxCellTag(const QString &key, int row, int column) const;
    void SetListboxCellTag(const QString &tagKey, const QVariant &value);

    // An open journal belongs to the store it was opened on: a copy starts
    // without one, and assigning over the store marks it replaced.
    struct JournalLink {
        Journal *open = nullptr;
        JournalLink() = default;
        JournalLink(const JournalLink &) {}
        JournalLink &operator=(const JournalLink &) {
            if (open)
                open->replaced = true;
            return *this;
        }
    };
    void note(const QString &foldedKey);

    QList<Pair> pairs_;
    QHash<QString, qsizetype> index_; // case-folded key -> position in pairs_
    int liveCount_ = 0;
    JournalLink journal_;
};
