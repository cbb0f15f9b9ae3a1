#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class PoolDocument;
class WebEntryForm;

// The files the wizard writes: the Advanced method's mail script, the form
// page, the link page and the shared PHP forms. Nothing here stores a setting.
namespace WebFormFiles {

inline const QString kAspTemplate = QStringLiteral("TH_SendMail_WebEntry_Template.asp");
inline const QString kPhpTemplate = QStringLiteral("PHP_SendMail_WebEntry_Template.php");
inline const QString kFirstFourQuestion = QStringLiteral("Create Form for First Four?");

// The text after the last "/" of a script address: the suggested file name.
QString suggestedName(const QString &address);

// The ASP script with the mail server (inside a script string), the
// manager's address and the page shown after a bracket was sent filled in.
QString ASPscript(const QString &mailServer, const QString &managerEmail,
                  const QString &redirectPage = QString());
// The PHP script, mailing only to the manager's address given here and
// sending the entrant only to redirectPage (no page: a short page of its own).
QString PHPscript(const QString &managerEmail, const QString &redirectPage = QString());

// The page a mail script sends the entrant to: the address when it is a plain
// http:// or https:// address, else empty (the script then shows its own page).
QString scriptRedirect(const QString &address);

// The manager's address for a mail script: the e-mail field without blanks,
// kept only when every address in it (comma separated) is one by the
// program's address rule (EmailAddress::isValid).
QString managerAddress(const QString &typed);

// The names of the shared form and its First Four twin ("_ff.php" for the
// first ".php"); empty when the stored name is no plain file name, so no
// file can land outside the chosen folder.
QStringList sharedFormNames(const QString &stored);

// Writes text to a file whole (UTF-8, no line end added); empty when
// written, else the message to show.
QString writeText(const QString &path, const QString &text);

// The wizard's choices as a shared form takes them: Moderate without the
// database, the name and e-mail fields only, a tiebreaker asked for by the link.
WebEntryForm sharedConfiguration(const WebEntryForm &form);
// One shared form page (the PHP variant), as the bytes written.
QByteArray sharedFormPage(const PoolDocument &doc, WebEntryForm &shared, bool firstFour);

struct SharedResult {
    QStringList written; // full paths
    QString error;       // empty when every file was written
};
// Writes the shared PHP forms into the folder from a copy of the wizard's
// choices (the manager's own settings stay as they are); askFirstFour
// answers "Create Form for First Four?".
SharedResult GeneratePHPWebEntryFiles(const PoolDocument &doc, const WebEntryForm &form,
                                      const QString &folder, const std::function<bool()> &askFirstFour);

} // namespace WebFormFiles
