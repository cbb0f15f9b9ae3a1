#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "core/platform/Http.h"

class AccountSaver;
class BusyGate;
class Keyring;
namespace OnlineDatabase {
struct Account;
}
class PoolDocument;
class Prompter;
class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTreeView;
class ServerRequest;

// The online bracket database panel of the import page: downloads the list of
// brackets that entry forms stored for this pool file, imports the chosen
// rows (or all, or only those newer than the last import) as entries, deletes
// rows from the database (the chosen ones or all), and opens the account
// window. The requests run off the GUI thread, one at a time; the panel's
// commands wait while one runs. Server texts are shown as plain text.
class ccDatabase : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccDatabase)

public:
    // What the panel needs of its main window.
    struct Interfaces {
        // The first-use connection question; false abandons the request.
        std::function<bool()> checkHttpSettings;
        // The account window; true when the user saved there.
        std::function<bool()> setDatabaseSettings;
        // Entries were added: rebuild the entry list, select these, show the bracket page.
        std::function<void(const QList<int> &select)> entriesAdded;
        // The gate of the pool session's long tasks: a reply enters through it.
        BusyGate *gate = nullptr;
        // The session's save of the account, which goes on when the account
        // window closes: the panel then tells its outcome.
        AccountSaver *accountSaver = nullptr;
    };

    explicit ccDatabase(QWidget *parent = nullptr);
    ~ccDatabase() override;

    void SetInterfaces(PoolDocument &pool, Prompter &prompter, Keyring &keyring, Interfaces interfaces);

    QPushButton *bLoad() const { return bLoad_; }
    QPushButton *bImportData() const { return bImportData_; }
    QCheckBox *cbImportNew() const { return cbImportNew_; }
    QPushButton *bClear() const { return bClear_; }
    QTreeView *lbDatabase() const { return lbDatabase_; }
    QStandardItemModel *rows() const { return model_; }
    QLabel *stStatus() const { return stStatus_; }
    QPushButton *bbSettings() const { return bbSettings_; }
    // True while a request runs or its reply waits to be taken in.
    bool waiting() const;

    void bLoad_Action();
    void bImportData_Action();
    void bClear_Action();
    void bbSettings_Action();
    // Runs an account window (runWindow: true when the user saved there) and
    // tells its outcome in the status line, as Settings... does: also the
    // outcome of a save that goes on once the window has closed. A window
    // closed without saving tells how the last save sent ended (sentOutcome:
    // a save that ended before the window opened, such as the failed one a
    // close opens it for), and that no changes were made only when no save
    // was sent.
    void tellAccountWindow(const std::function<bool()> &runWindow, const QString &sentOutcome = QString());
    void cbImportNew_Action();
    void lbDatabase_Change();

private:
    enum class Pending { None, Query, Delete };
    void replyArrived(const Http::Result &result);
    void queryAnswered(const Http::Result &result);
    void deleteAnswered(const Http::Result &result);
    void accountSaveEnded(bool saved, const QString &message);
    void populateListbox(const QList<QStringList> &rows);
    void clearList();
    QList<int> selectedRows() const;
    // Posts the account's fields and `extra` to a script of the account's folder.
    bool post(const QString &script, const OnlineDatabase::Account &account,
              const QList<QPair<QString, QString>> &extra = {});

    PoolDocument *pool_ = nullptr;
    Prompter *prompter_ = nullptr;
    Keyring *keyring_ = nullptr;
    Interfaces interfaces_;
    ServerRequest *request_;
    Pending pending_ = Pending::None;
    bool deletingAll_ = false;
    bool tellAccountSave_ = false; // the account window closed while its save went on
    bool accountWindowOpen_ = false;
    QString accountWindowOutcome_; // how the last save sent for the open account window ended
    QString queriedFileId_;
    bool sortChosen_ = false;

    QPushButton *bLoad_ = nullptr;
    QPushButton *bImportData_ = nullptr;
    QCheckBox *cbImportNew_ = nullptr;
    QPushButton *bClear_ = nullptr;
    QTreeView *lbDatabase_ = nullptr;
    QStandardItemModel *model_ = nullptr;
    QLabel *stStatus_ = nullptr;
    QPushButton *bbSettings_ = nullptr;
};
