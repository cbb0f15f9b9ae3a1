#pragma once

#include <QList>
#include <QWidget>

#include <functional>

#include "core/model/PoolSettings.h"

class EntrantListModel;
class Keyring;
class MailAttachmentProvider;
class MailSender;
class numberTextField;
class PoolDocument;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeView;
class QUrl;
class SmartSplitter;

// The e-mail page (page 2 of the main window): the pool's entrants on the
// left, the message on the right. The manager builds the recipients from the
// entrants, marks entrants paid, and sends the subject and message, with the
// standings or each entrant's bracket attached, through the pool's SMTP
// account or the desktop's mail application. Every setting is written to the
// pool as its control changes. The session's mail sender sends off the GUI
// thread; the page shows its progress and outcome, and takes no second send
// until it has ended.
class ccEmailManager : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccEmailManager)

public:
    // Seams for what the page hands to the desktop.
    struct Hooks {
        // Opens a mailto: link in the desktop's mail application.
        std::function<bool(const QUrl &url)> openUrl;
    };
    static Hooks &hooks();

    static constexpr int kDesignWidth = 968;
    static constexpr int kDesignHeight = 655;
    static constexpr int kSplitterDesignPosition = 239;
    // Where "Reset Splitter Views" puts the splitter.
    static constexpr int kSplitterResetPosition = 240;

    explicit ccEmailManager(QWidget *parent = nullptr);
    ~ccEmailManager() override;

    // Binds the page to its pool and restores the page's settings from it, each
    // as the manager's own change would arrive. Called once. The sender (the
    // session's) sends the mail; the keyring holds the SMTP password. Both
    // outlive the page.
    void Initialize(PoolDocument &pool, MailSender &sender, Keyring &keyring);
    // The report pages the attachments take (the integrator's provider; not
    // owned). Without one, sends with attachments are refused with a message.
    void setAttachmentProvider(MailAttachmentProvider *provider) { pages_ = provider; }

    // Stores the display choice and lists the entrants it admits, from the
    // pool's entries as they are now. The main window calls it each time the
    // page is shown; it marks the pool modified.
    void DisplayChanged();
    // Stores the splitter's position ("Splitter Email Position").
    void SaveReportPrefs();
    // The SMTP settings dialog; true when the manager saved it (the pool is
    // then marked modified).
    bool PrefsButtonAction();
    void ShowProgressBar(bool visible);
    int splitterPosition() const { return splitterPos_; }
    void setSplitterPosition(int position);
    bool isSending() const;
    // Pool indexes of the selected rows, top to bottom.
    QList<int> selectedEntries() const;

    // ---- controls ----
    QTreeView *lb_entries() const { return lb_entries_; }
    EntrantListModel *entrants() const { return model_; }
    QComboBox *pmDisplay() const { return pmDisplay_; }
    QComboBox *pmAttach() const { return pmAttach_; }
    QCheckBox *cbAppend() const { return cbAppend_; }
    QCheckBox *cbUse_Email_App() const { return cbUse_Email_App_; }
    QCheckBox *cbSend_bcc() const { return cbSend_bcc_; }
    QCheckBox *cbHTML() const { return cbHTML_; }
    QCheckBox *cbShowEmailAddresses() const { return cbShowEmailAddresses_; }
    QPlainTextEdit *messageFld() const { return messageFld_; }
    QPlainTextEdit *mailToFld() const { return mailToFld_; }
    QLineEdit *subjectFld() const { return subjectFld_; }
    numberTextField *ef_top() const { return ef_top_; }
    QLineEdit *efEmailDelimiter() const { return efEmailDelimiter_; }
    QLabel *st_text() const { return st_text_; }
    QLabel *Content() const { return Content_; }
    QLabel *st_top() const { return st_top_; }
    QLabel *stEmailDelimiter() const { return stEmailDelimiter_; }
    QLabel *StaticText6() const { return StaticText6_; }
    QLabel *stEmail(int index) const { return stEmail_.value(index); }
    QProgressBar *ProgressBar1() const { return ProgressBar1_; }
    QPushButton *bEmails() const { return bEmails_; }
    QPushButton *bPaid() const { return bPaid_; }
    QPushButton *bPrefs() const { return bPrefs_; }
    QPushButton *bHelp() const { return bHelp_; }
    QPushButton *bSend() const { return bSend_; }
    QPushButton *bdisconnect() const { return bdisconnect_; }
    SmartSplitter *SplitterEmail() const { return splitter_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void CreateEntrantList();
    void CreateMessageControls();
    void LayOutMessage();
    void ConnectHandlers();
    void layoutPanel();
    void attachSplitterControls();
    void applyColumnWidths();
    template <typename T> void store(const PoolSettings::Key<T> &setting, const T &value, bool modifies);
    // Marks the pool modified: the page's commands count as a change of the
    // pool even when what they store is no change.
    void markModified();
    QString pmTransfer_Email_Addresses(bool atOnly) const;

    // Handlers.
    void lb_entries_Change();
    void bEmails_Action();
    void bPaid_Action();
    void mailToFld_TextChange();
    void cbShowEmailAddresses_Action(bool checked);
    void cbUse_Email_App_Action(bool checked);
    void pmAttach_Change(int index);
    void bHelp_Action();
    void bSend_Action();
    void bdisconnect_Action();
    void sendThroughMailApplication();
    void sendThroughSmtp();
    void connected();
    void messageDone(int index, int count);
    void finished(const QString &status, const QString &failures, bool cancelled);

    PoolDocument *pool_ = nullptr;
    Keyring *keyring_ = nullptr;
    MailAttachmentProvider *pages_ = nullptr;
    MailSender *sender_ = nullptr;
    int splitterPos_ = kSplitterDesignPosition;
    bool initialized_ = false;

    EntrantListModel *model_ = nullptr;
    QWidget *leftPane_ = nullptr;
    QWidget *rightPane_ = nullptr;
    SmartSplitter *splitter_ = nullptr;
    QTreeView *lb_entries_ = nullptr;
    QComboBox *pmDisplay_ = nullptr;
    QComboBox *pmAttach_ = nullptr;
    QCheckBox *cbAppend_ = nullptr;
    QCheckBox *cbUse_Email_App_ = nullptr;
    QCheckBox *cbSend_bcc_ = nullptr;
    QCheckBox *cbHTML_ = nullptr;
    QCheckBox *cbShowEmailAddresses_ = nullptr;
    QPlainTextEdit *messageFld_ = nullptr;
    QPlainTextEdit *mailToFld_ = nullptr;
    QLineEdit *subjectFld_ = nullptr;
    numberTextField *ef_top_ = nullptr;
    QLineEdit *efEmailDelimiter_ = nullptr;
    QLabel *st_text_ = nullptr;
    QLabel *Content_ = nullptr;
    QLabel *st_top_ = nullptr;
    QLabel *stEmailDelimiter_ = nullptr;
    QLabel *StaticText6_ = nullptr;
    QList<QLabel *> stEmail_;
    QProgressBar *ProgressBar1_ = nullptr;
    QPushButton *bEmails_ = nullptr;
    QPushButton *bPaid_ = nullptr;
    QPushButton *bPrefs_ = nullptr;
    QPushButton *bHelp_ = nullptr;
    QPushButton *bSend_ = nullptr;
    QPushButton *bdisconnect_ = nullptr;
};
