/*
 * Builds the wizard's output files as text or bytes and writes them. The mail scripts come from
 * the ASP and PHP templates through fillTemplate, and each value is escaped for the kind of script
 * string it lands in. managerAddress and scriptRedirect turn any input they do not accept into an
 * empty value. The shared forms go through a fixed chain: sharedFormNames checks the stored name,
 * sharedConfiguration adjusts a copy of the choices, and sharedFormPage renders variant 2 as
 * Windows-1252 bytes. GeneratePHPWebEntryFiles writes those pages and stops at the first failed
 * write.
 */
#include "core/webform/WebFormFiles.h"

#include <QDir>
#include <QRegularExpression>

#include "core/exchange/RecordLabels.h"
#include "core/mail/EmailAddress.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AtomicFile.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "core/store/Globals.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormBuilder.h"

namespace WebFormFiles {

QString suggestedName(const QString &address) {
    // With no "/", lastIndexOf gives -1, so the whole address is returned; an address ending in
    // "/" gives an empty name.
    return address.mid(address.lastIndexOf(u'/') + 1);
}

QString managerAddress(const QString &typed) {
    const QString stripped = Globals::Strip_All(typed);
    const QStringList parts = stripped.split(u',');
    // One bad part empties the whole result, so a script never receives only part of a list.
    for (const QString &part : parts)
        if (!EmailAddress::isValid(part))
            return QString();
    return stripped;
}

QString scriptRedirect(const QString &address) {
    // Nothing that could end a script string or a header line.
    static const QRegularExpression plain(QStringLiteral("^https?://[!#-&(-;=?-\\[\\]-~]+$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = address.trimmed();
    return plain.match(trimmed).hasMatch() ? trimmed : QString();
}

QString ASPscript(const QString &mailServer, const QString &managerEmail, const QString &redirectPage) {
    // Both values sit in VBScript strings: quotes doubled, line ends dropped.
    auto vb = [](QString text) {
        // Line ends are dropped before the quotes are doubled, because a VBScript string cannot
        // span lines.
        text.remove(u'\r');
        text.remove(u'\n');
        return text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    };
    return WebFormBuilder::fillTemplate(Resources::text(kAspTemplate),
                                        {{QStringLiteral("#MailServer#"), vb(mailServer)},
                                         {QStringLiteral("#ManagerEmail#"), vb(managerAddress(managerEmail))},
                                         {QStringLiteral("#RedirectURL#"), scriptRedirect(redirectPage)},
                                         {QStringLiteral("#RecordLabel#"), RecordLabels::pattern()}});
}

QString PHPscript(const QString &managerEmail, const QString &redirectPage) {
    // Both values sit in single-quoted PHP strings. An address may hold an
    // apostrophe ("o'neil@example.org"), escaped here; neither lets a backslash,
    // a line end or any other quote through.
    QString manager = managerAddress(managerEmail);
    manager.replace(u'\'', QStringLiteral("\\'"));
    return WebFormBuilder::fillTemplate(Resources::text(kPhpTemplate),
                                        {{QStringLiteral("#ManagerEmail#"), manager},
                                         {QStringLiteral("#RedirectURL#"), scriptRedirect(redirectPage)},
                                         {QStringLiteral("#RecordLabel#"), RecordLabels::pattern()}});
}

QStringList sharedFormNames(const QString &stored) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    // The first character can never be a dot, so "." and ".." fail the pattern, and the check for
    // ".." also rejects inner runs such as "a..php". No "/" or "\" can pass either.
    if (!plain.match(stored).hasMatch() || stored.contains(QStringLiteral("..")))
        return {};
    QString twin = stored;
    // Only the first, case-sensitive ".php" is changed: "pool.php.bak" becomes "pool_ff.php.bak",
    // while "Form.PHP" becomes "Form.PHP_ff.php".
    const qsizetype at = twin.indexOf(QStringLiteral(".php"));
    if (at >= 0)
        twin.replace(at, 4, QStringLiteral("_ff.php"));
    else
        twin += QStringLiteral("_ff.php"); // never the same file as the first
    return {stored, twin};
}

QString writeText(const QString &path, const QString &text) {
    const AtomicFile::Result result = AtomicFile::write(path, text.toUtf8());
    return result.ok() ? QString() : result.message(path);
}

WebEntryForm sharedConfiguration(const WebEntryForm &form) {
    WebEntryForm shared = form;
    WebFormControls &c = shared.mutableControls();
    c.method = 1;
    c.database = 0;
    // Indices 2 to 6 are the five info fields; the name and e-mail fields (0 and 1) keep the
    // wizard's settings.
    for (size_t i = 2; i <= 6; ++i)
        c.include[i] = c.required[i] = false;
    shared.setTiebreakerValue(1);
    return shared;
}

QByteArray sharedFormPage(const PoolDocument &doc, WebEntryForm &shared, bool firstFour) {
    // The flag is set on the caller's object, so it keeps the value from the last page rendered.
    shared.setFirstFourGameFlag(firstFour);
    return WebFormBuilder::toWindows1252(WebFormBuilder::WebEntryFormContents(doc, shared, 2));
}

SharedResult GeneratePHPWebEntryFiles(const PoolDocument &doc, const WebEntryForm &form,
                                      const QString &folder, const std::function<bool()> &askFirstFour) {
    SharedResult out;
    const QStringList names = sharedFormNames(
        PoolSettings::webEntryFormSharedUrl.get(doc.store(), QStringLiteral("WebEntryForm.php")));
    if (names.isEmpty()) {
        out.error = QStringLiteral("The shared form's name in the pool is not a plain file name.");
        return out;
    }
    WebEntryForm shared = sharedConfiguration(form);
    // On a failed write the lambda records the message in out and returns false; out.written lists
    // only the files that were written.
    auto write = [&](const QString &name, bool firstFour) {
        const QString path = QDir(folder).filePath(name);
        // The names are the program's, in a folder others may write in: a
        // link at the name is replaced, never followed out of the folder.
        const AtomicFile::Result result =
            AtomicFile::write(path, sharedFormPage(doc, shared, firstFour), AtomicFile::Links::Replace);
        if (!result.ok()) {
            out.error = result.message(path);
            return false;
        }
        out.written << path;
        return true;
    };
    // The twin is asked about and written only after the first file succeeded. If the twin's write
    // then fails, out holds both the first path and the error.
    if (write(names.at(0), false) && askFirstFour && askFirstFour())
        write(names.at(1), true);
    return out;
}

} // namespace WebFormFiles
