#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/ftp/FtpAccount.h"
#include "core/ftp/FtpSession.h"
#include "core/platform/FtpListing.h"

class ErrorWin;
class Keyring;
class PoolDocument;
class ProgressWin;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeView;
class RemoteFileModel;

// The FTP page (page 5 of the main window): the pool's FTP account on the
// left, the remote folder on the right with its path popup, level-up and
// action buttons, and the session's progress and error sheets over the main
// window. The session itself is an FtpSession; the page shows it and turns
// the user's commands into its requests.
class ccFTP : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccFTP)

public:
    // Seams for what asks the user.
    struct Hooks {
        // The name prompt: the typed name, or nothing when cancelled.
        std::function<std::optional<QString>(QWidget *window, const QString &caption,
                                             const QString &proposed)>
            promptForName;
        // "Are you sure you want to delete the selected Item(s)?"
        std::function<bool(QWidget *window)> confirmDelete;
        // Where a file opened from the list is downloaded.
        std::function<QString()> desktopFolder;
    };
    static Hooks &hooks();

    explicit ccFTP(QWidget *parent = nullptr);
    ~ccFTP() override;

    // Binds the page to its pool and the pool's FTP session, and loads the
    // account. window: the main window the sheets are shown over and the
    // menu commands are bound to.
    void Initialize(PoolDocument &document, FtpSession &session, Keyring &keyring, QWidget *window);
    // Writes the account into the pool (the password into the keyring).
    void SavePrefs();
    // What "Show FTP" runs (the main window's GoToPanel(5)).
    void setShowPage(std::function<void()> show) { showPage_ = std::move(show); }

    FtpSession &session() { return *session_; }
    // The login the account fields describe.
    FtpSession::Login login() const;
    void StartSession(bool unattended);
    void UploadReports();
    void AbortTransfer();
    void setStatus(const QString &text);
    // The transfer's progress sheet with its Abort, while there is one.
    QWidget *progressSheet() const;

    // The commands of the "FTP" menu and of the page's popup menu.
    void Refresh();
    void UploadItem(bool folder, const QString &item = QString());
    void DownloadFiles();
    void DeleteSelectedItemsFromServer();
    void RenameFile();
    void CreateFolderOnServer();
    // The popup menu of remote actions, enabled by the same rules as the menu bar.
    QMenu *MenuConstructAction(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void CreateAccountFields();
    void CreateRemoteList();
    void LayOutPage();
    void ConnectHandlers();
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    void updateConnectButton();
    void sessionStateChanged(FtpSession::State state);
    void listingArrived(const FtpListing &listing);
    void LoadPopupPath(const QString &path);
    void pmListPath_Change(int index);
    void TakeAction(int row);
    QList<int> selectedRows() const;
    QList<FtpListItem> selectedItems() const;
    // A command the connection did not take (closed meanwhile, as an automatic
    // update's run closes it when it ends, or busy with another transfer):
    // the status line says so, until the session logs in again or the next
    // command is taken (clearRefusal); the busy text also goes when the
    // transfer it speaks of ends (busyTransferEnded).
    void tellIfRefused(bool sent);
    // Clears what tellIfRefused said, unless a status was written since.
    void clearRefusal();
    // The connection's operation ended, or the connection did: a busy text
    // of tellIfRefused is past.
    void busyTransferEnded();
    QString chooseUpload(bool folder) const;
    void ShowProgress();
    void CloseProgress();
    void ShowError(const QString &title, const QString &message);
    bool connected() const { return session_ && session_->state() == FtpSession::State::LoggedIn; }

    PoolDocument *doc_ = nullptr;
    Keyring *keyring_ = nullptr;
    QWidget *window_ = nullptr;
    FtpSession *session_ = nullptr; // the pool session's
    std::function<void()> showPage_;
    QPointer<ProgressWin> myProgress;
    bool LoadingPopup = false;
    bool initializing_ = false;
    bool passwordUnknown_ = false; // the keyring could not give the stored account's password
    // What the status line holds of tellIfRefused.
    enum class Refusal { None, NotConnected, Busy };
    Refusal refusal_ = Refusal::None;

    QPushButton *bConnect = nullptr;
    QLineEdit *ServerField = nullptr;
    QLineEdit *PathField = nullptr;
    QPushButton *bSetPath = nullptr;
    QLineEdit *PortField = nullptr;
    QLineEdit *UserField = nullptr;
    QLineEdit *PassField = nullptr;
    QCheckBox *AnonymousBox = nullptr;
    QCheckBox *SecureBox = nullptr;
    QLabel *stStatus = nullptr;
    QToolButton *cSetButton = nullptr;
    QToolButton *UpLevelButton = nullptr;
    QComboBox *pmListPath = nullptr;
    QTreeView *FileList = nullptr;
    RemoteFileModel *model_ = nullptr;
    QLabel *stPath = nullptr;
};
