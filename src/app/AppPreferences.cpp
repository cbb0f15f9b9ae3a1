/*
 * Keeps the application's preferences as text keys and values in one process-wide store that is
 * read from and written to a file in the application data folder. open creates the file if it is
 * absent and parses it. value and setValue work on the store. write saves only a store that open
 * loaded, and it saves through QSaveFile. reset drops the store, so the next open starts afresh.
 */
#include "app/AppPreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <optional>

#include "platform/AppPaths.h"

namespace AppPreferences {

namespace {
struct Store {
    QHash<QString, QString> values;
    // Set only by parse; write saves nothing unless it is true, so values set before any open are
    // never saved.
    bool fromFile = false;
};

std::optional<Store> &store()
{
    static std::optional<Store> s;
    return s;
}

// One key, a TAB and one value per line; any other line is skipped.
Store parse(const QByteArray &data)
{
    Store s;
    s.fromFile = true;
    QString textData = QString::fromUtf8(data);
    // Line feeds are dropped and carriage returns end lines, so CRLF and CR endings read the same.
    textData.remove(QLatin1Char('\n'));
    for (const QString &line : textData.split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A line with no TAB or with more than one is skipped; a key seen twice keeps its last
        // value.
        if (fields.size() == 2)
            s.values.insert(fields.at(0), fields.at(1));
    }
    return s;
}
} // namespace

QString filePath()
{
    const QString folder = AppPaths::applicationDataFolder(false);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(kFileName));
}

bool open(QString *error)
{
    const QString folder = AppPaths::applicationDataFolder(true);
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("The folder \"Tallyhouse 2014\" could not be created.");
        return false;
    }
    QFile file(filePath());
    // A missing file is first created empty, so a first run reads an empty store instead of
    // failing.
    if (!file.exists() && !file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    store() = parse(file.readAll());
    return true;
}

bool isOpen()
{
    return store().has_value();
}

void useEmptyStore()
{
    store() = Store{};
}

QString value(const QString &key)
{
    return store() ? store()->values.value(key) : QString();
}

void setValue(const QString &key, const QString &value)
{
    if (!store())
        useEmptyStore();
    store()->values.insert(key, value);
}

bool write(QString *error)
{
    // A store that was never loaded from a file is not written, and the call still reports
    // success.
    if (!store() || !store()->fromFile)
        return true;
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray out;
    for (auto it = store()->values.cbegin(); it != store()->values.cend(); ++it) {
        QString key = it.key(), val = it.value();
        // A line end or TAB inside would split the pair on reading.
        for (QString *s : {&key, &val})
            s->replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        key.replace(QLatin1Char('\t'), QLatin1Char(' '));
        val.replace(QLatin1Char('\t'), QLatin1Char(' '));
        // With TAB, CR and LF all turned to spaces, each line written splits back into exactly one
        // key and one value; pairs go out in hash order.
        out += key.toUtf8() + '\t' + val.toUtf8() + '\r';
    }
    file.write(out);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString defaultFileDirectory()
{
    const QString stored = value(QString::fromLatin1(kOpenSaveFolder));
    // A stored folder that no longer exists as a directory falls back to the documents folder.
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    return AppPaths::documentsFolder();
}

void setDefaultFileDirectory(const QString &folder)
{
    setValue(QString::fromLatin1(kOpenSaveFolder), QDir(folder).absolutePath());
}

void reset()
{
    store().reset();
}

} // namespace AppPreferences
