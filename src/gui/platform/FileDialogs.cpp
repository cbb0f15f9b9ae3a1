/*
 * Builds and runs a modal QFileDialog from a Request, or hands the Request to an answerer
 * installed for tests. The convenience functions only fill in a Request and call choose(), so the
 * answerer sees every dialog. ScopedAnswerer saves the current answerer and installs its own, then
 * puts the saved one back when destroyed, so nested scopes unwind in order.
 */
#include "gui/platform/FileDialogs.h"

#include <QDir>
#include <QFileDialog>

namespace FileDialogs {

namespace {
Answerer &answerer() {
    static Answerer current;
    return current;
}
} // namespace

QString choose(const Request &request) {
    // An installed answerer replaces the dialog entirely: none of the settings below apply, and
    // its string is returned as it is.
    if (answerer())
        return answerer()(request);
    QFileDialog dialog(request.parent, request.title, request.folder);
    if (!request.objectName.isEmpty())
        dialog.setObjectName(request.objectName);
    if (!request.nameFilters.isEmpty())
        dialog.setNameFilters(request.nameFilters);
    if (request.kind == Request::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!request.prompt.isEmpty())
            dialog.setLabelText(QFileDialog::FileName, request.prompt);
        if (!request.acceptLabel.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, request.acceptLabel);
        // The suggested name is joined to the starting folder, so the dialog opens there with the
        // name filled in.
        if (!request.suggestedName.isEmpty())
            dialog.selectFile(QDir(request.folder).filePath(request.suggestedName));
    } else if (request.kind == Request::Kind::Folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // In Folder mode the prompt captions the accept button, unlike Save, where it captions the
        // name field.
        if (!request.prompt.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, request.prompt);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A cancel, or an accept with nothing chosen, gives an empty path; otherwise only the first
    // selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString chooseOpenFile(QWidget *parent, const QString &title, const QString &folder,
                       const QStringList &nameFilters) {
    Request request;
    request.kind = Request::Kind::Open;
    request.parent = parent;
    request.title = title;
    request.folder = folder;
    request.nameFilters = nameFilters;
    return choose(request);
}

QString chooseSaveFile(QWidget *parent, const QString &title, const QString &folder,
                       const QString &suggestedName, const QStringList &nameFilters) {
    Request request;
    request.kind = Request::Kind::Save;
    request.parent = parent;
    request.title = title;
    request.folder = folder;
    request.suggestedName = suggestedName;
    request.nameFilters = nameFilters;
    return choose(request);
}

QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) {
    Request request;
    request.kind = Request::Kind::Folder;
    request.parent = parent;
    request.title = title;
    request.folder = folder;
    request.prompt = QStringLiteral("Select");
    return choose(request);
}

void setAnswerer(Answerer next) {
    answerer() = std::move(next);
}

// The current answerer is copied before setAnswerer replaces it; the destructor moves it back.
ScopedAnswerer::ScopedAnswerer(Answerer next) : previous_(answerer()) {
    setAnswerer(std::move(next));
}

ScopedAnswerer::~ScopedAnswerer() {
    setAnswerer(std::move(previous_));
}

} // namespace FileDialogs
