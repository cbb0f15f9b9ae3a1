#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The application's file dialogs, and the one seam through which tests answer
// them: every open and save dialog of the program is asked for here.
namespace FileDialogs {

struct Request {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QWidget *parent = nullptr;
    QString title;
    QString folder;          // where the dialog starts
    QString suggestedName;   // Save: the name offered
    QStringList nameFilters; // "2011 Document (*.thl)", one per kind of file
    QString prompt;          // Save: the caption of the name field; Folder: the caption of the
                             // accept button; empty keeps the platform's
    QString acceptLabel;     // Save: the caption of the accept button; empty keeps the platform's
    QString objectName;      // the dialog's object name
};

// Shows the dialog modally (or asks the answerer in its place): the chosen
// file's path, empty when cancelled.
QString choose(const Request &request);

// The usual two: an open dialog and a save dialog.
QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                       const QStringList &nameFilters);
QString chooseSaveFile(QWidget *parent, const QString &title, const QString &folder,
                       const QString &suggestedName, const QStringList &nameFilters);

// A select-folder dialog whose accept button reads "Select": the folder, empty
// when cancelled.
QString chooseFolder(QWidget *parent, const QString &title, const QString &folder);

// Answers every request in place of the dialogs (tests); an empty function
// brings the dialogs back.
using Answerer = std::function<QString(const Request &request)>;
void setAnswerer(Answerer answerer);

// Sets an answerer for its lifetime and brings back the one before.
class ScopedAnswerer {
public:
    explicit ScopedAnswerer(Answerer answerer);
    ~ScopedAnswerer();
    ScopedAnswerer(const ScopedAnswerer &) = delete;
    ScopedAnswerer &operator=(const ScopedAnswerer &) = delete;

private:
    Answerer previous_;
};

} // namespace FileDialogs
