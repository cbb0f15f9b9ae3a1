#pragma once

#include <QDialog>

#include <functional>

#include "core/platform/Http.h"

class BusyGate;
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
// Given the session's gate, a downloaded field goes in only while no long
// task of the session runs; until then the window says what it waits for.
// Closed meanwhile, it withdraws the import: the pool stays as it was.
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
    // is then stored). gate: the session's gate of long tasks.
    wImportTeams(PoolDocument &document, std::function<bool()> httpSettings, QWidget *parent = nullptr,
                 BusyGate *gate = nullptr);
    ~wImportTeams() override;

    // Shows the window; its Outcome.
    int run();
    // True while a request runs or its downloaded field waits for the gate.
    bool requestRunning() const;

    void done(int result) override;

private:
    void bCheckForFiles_Action();
    void bDownload_Action();
    void replyArrived(const Http::Result &result);
    void importReply(const Http::Result &result);
    bool start(const Http::Request &request, int action);
    void setBusy(bool busy);

    PoolDocument &doc_;
    std::function<bool()> httpSettings_;
    BusyGate *gate_;
    ServerRequest *request_;
    int http_action = 0; // 1 the list, 2 a pool teams file
    QPushButton *bCheckForFiles;
    QProgressBar *ProgressBar1;
    QTreeWidget *lbFilesAvailable;
    QLabel *stStatus;
    QPushButton *bDownload;
    QPushButton *bImportFromFile;
};
