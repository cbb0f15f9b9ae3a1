#pragma once

#include <QDialog>

#include <functional>

#include "core/platform/Http.h"

class PoolDocument;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class ServerRequest;

// "Import Pool Teams": the list of team files on our web server (Check For
// Files), one of them downloaded, checked and imported (Download & Import),
// or the import from a file on disk (Import From File, which closes the
// window and leaves the import to the opener). Requests run off the GUI
// thread, one at a time; a downloaded text reaches the pool only when it is a
// sound pool teams text, and then replaces the field and clears The Results.
class wImportTeams : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wImportTeams)

public:
    // How the window ended: closed, a downloaded field imported, or Import
    // From File chosen (the opener imports the file).
    enum Outcome : int { Closed = QDialog::Rejected, Imported = 1, ImportFromFile = 2 };

    // How the window is shown and how it ended (exec by default); tests
    // drive it instead.
    static std::function<int(wImportTeams &window)> &showHook();

    // httpSettings: asked before the first request while the pool has no
    // connection type; false when the manager cancelled (a direct connection
    // is then stored).
    wImportTeams(PoolDocument &document, std::function<bool()> httpSettings, QWidget *parent = nullptr);
    ~wImportTeams() override;

    // Shows the window; its Outcome.
    int run();
    bool requestRunning() const;

    void done(int result) override;

private:
    void bCheckForFiles_Action();
    void bDownload_Action();
    void replyArrived(const Http::Result &result);
    bool start(const Http::Request &request, int action);
    void setBusy(bool busy);

    PoolDocument &doc_;
    std::function<bool()> httpSettings_;
    ServerRequest *request_;
    int http_action = 0; // 1 the list, 2 a pool teams file
    QPushButton *bCheckForFiles;
    QProgressBar *ProgressBar1;
    QTreeWidget *lbFilesAvailable;
    QLabel *stStatus;
    QPushButton *bDownload;
    QPushButton *bImportFromFile;
};
