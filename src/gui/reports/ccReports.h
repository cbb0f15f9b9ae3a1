#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class HtmlViewer;
class QAction;
class PoolDocument;
class PoolSession;
class Prompter;
class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLayout;
class QLabel;
class QTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableView;
class QTemporaryDir;
class ReportManager;
class ReportRefresher;

// The Reports page of the main window: the pool's report list and the
// columns of the selected report on the left, the selected report's table,
// its custom text or its HTML preview on the right, and the report commands.
// The report data is rebuilt off the GUI thread by the pool session's
// refresh; the page shows its progress, stays usable, and can cancel it,
// which keeps the tables shown before. The report manager, the refresh and
// the web site are the pool session's.
class ccReports : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccReports)

public:
    explicit ccReports(QWidget *parent = nullptr);
    ~ccReports() override;

    // Binds the page to its pool session. window: the main window (menus,
    // sheets); pageShown: whether the Reports page is the page on screen.
    void Initialize(PoolSession &session, Prompter &prompter, QWidget *window,
                    std::function<bool()> pageShown);
    // The "Auto Update..." button shows what the automatic-update action
    // shows (its caption and picture, "Turn Updates Off" while updates run).
    void followAutoUpdate(QAction *action);

    ReportManager &reportManager() const { return *rc_; }

    // Rebuilds every report table (asking first about the possible outcomes
    // when the page is shown). False when a rebuild is already running.
    bool CreateDataSources();
    // Rebuilds the tables when the scores or the reports are stale (the
    // rebuild rescores first); nothing when both are current. Entering the
    // page runs it, and so does a change that makes them stale while the
    // page is shown.
    void CheckReportStatus();
    bool isRefreshing() const;
    void cancelRefresh();
    // Clears the report selection (the e-mail page is entered).
    void Inactivate();
    // Selects a row of the report list (-1: none).
    void selectReportRow(int row);
    int selectedReportRow() const;
    // The index of the selected report (-1: none).
    qint32 selectedReportIndex() const;
    void PrintSelectedReport();
    // Keeps the splitters' positions with the pool ("ssReportsVert",
    // "ssReportsHorz") while it is being saved; marks nothing.
    void SaveReportPrefs();
    // The left edge of the report area (View > Reset Splitter Views: 190).
    void setSplitterPosition(int position);
    int splitterPosition() const;

    // ---- commands ----
    void EditReport(qint32 reportIndex);
    void EditField(qint32 reportIndex, qint32 fieldIndex);
    void DuplicateReport();
    void AddCustomReport();
    void DeleteSelectedReport();
    void SumSeeds();
    void ResetReports();
    void RestoreDefaultTemplates();
    void FieldsSetAll(bool checked);
    void FieldsToggleSelected();
    // A row of the report list or of the field list dragged to row to.
    void moveReportRow(int from, int to);
    void moveFieldRow(int from, int to);
    void ShowPreviewWindow();
    // Help tags on the report and field lists, on or cleared.
    void ToggleHelpTags(bool on);

    // ---- the web site ----
    // Writes the web site into folder (empty: asks for one, starting at "Web
    // Site Folder"); reveal opens the folder afterwards.
    void CreateAllWebReports(bool reveal, const QString &folder);
    // Saves the selected report under a name the user chooses.
    void ReportsSaveAsAction();
    // Saves the bracket page of each entry selected in the bracket editor.
    void SaveSelectedEntries();
    // Where the selected entries come from (indexes into the pool's entries,
    // top to bottom): the bracket editor's entry list.
    void setEntrySelection(std::function<QList<int>()> selected) { selectedEntries_ = std::move(selected); }
    // The page shown for a report in the preview and the viewer window.
    QString previewPage(qint32 reportIndex);

    // ---- controls (tests find them by object name too) ----
    QTableView *lbReportList() const { return lbReportList_; }
    QTableView *lbFields() const { return lbFields_; }
    QTableView *reportView() const { return reportView_; }
    QTextEdit *efReport() const { return efReport_; }
    // The preview viewer (nullptr until a preview was first shown).
    HtmlViewer *htmlPreview() const { return htmlPreview_; }
    QCheckBox *cbHtmlPreview() const { return cbHtmlPreview_; }
    QLabel *stReportName() const { return stReportName_; }
    QComboBox *pmSubReport() const { return pmSubReport_; }
    QPushButton *bDuplicate() const { return bDuplicate_; }
    QPushButton *bCompare() const { return bCompare_; }
    QPushButton *bReportPrint() const { return bReportPrint_; }
    QPushButton *bReportSaveAs() const { return bReportSaveAs_; }
    QPushButton *bSumSeeds() const { return bSumSeeds_; }
    QPushButton *bCancelRefresh() const { return bCancelRefresh_; }

signals:
    // A rebuild ended: applied (false: cancelled or refused).
    void refreshFinished(bool applied);
    // The preview viewer finished loading a page.
    void previewLoaded(bool ok);

private:
    void CreateControls();
    QWidget *createListColumn(QSplitter *splitter);
    QWidget *createReportColumn(QSplitter *splitter);
    QHBoxLayout *createTitleRow(QWidget *right);
    QStackedWidget *createReportArea(QWidget *right);
    QHBoxLayout *createProgressRow(QWidget *right);
    QLayout *createCommandRow(QWidget *right);
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    void lbReportList_Change();
    void syncView();
    void applyColumnWidths();
    void efReport_TextChange();
    void cbHtmlPreview_Action();
    void PreviewHTMLaction();
    HtmlViewer *ensurePreview();
    void bCompare_Action();
    void ReportsPrintSelected();
    void ShowTournamentResults();
    ReportRefresher &refresher() const;
    void refreshStarted();
    void refreshProgress(int value, int maximum, const QString &status);
    void refreshDone(bool applied, const QStringList &errors, const QStringList &linkWarnings);
    void reportHeaderClicked(int column);
    bool askPossibilities();
    void setBusy(bool busy, const QString &status);
    void reveal(const QString &folder);
    void bringReportsUpToDate();
    void reportsRefreshed();
    void showLastSelectedReport();
    void poolBecameStale();
    void catchUp();
    void catchUpNow();
    QWidget *windowHoldingThisOne() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    PoolSession *session_ = nullptr;
    PoolDocument *doc_ = nullptr;
    Prompter *prompter_ = nullptr;
    QWidget *window_ = nullptr;
    std::function<bool()> pageShown_;
    std::function<QList<int>()> selectedEntries_;
    ReportManager *rc_ = nullptr;
    bool showingCustomText_ = false;
    // A change made the pool stale while the page was shown: the page is
    // brought up to date once control returns to the event loop, and after
    // the window that holds this one (preferences, a message) has gone.
    bool catchUpPosted_ = false;
    QPointer<QWidget> waitingFor_;
    int shownRow_ = -2;
    int sortColumn_ = -1;
    int sortDirection_ = 1;
    // The preview's page is a file in a folder only this user may read,
    // made at the first preview and removed with the page.
    std::unique_ptr<QTemporaryDir> previewFolder_;
    QString previewFile() const;

    QSplitter *ssReportsVert_ = nullptr;
    QSplitter *ssReportsHorz_ = nullptr;
    QTableView *lbReportList_ = nullptr;
    QTableView *lbFields_ = nullptr;
    QStackedWidget *cReportParent_ = nullptr;
    QTableView *reportView_ = nullptr;
    QTextEdit *efReport_ = nullptr;
    QFrame *htmlRectbox_ = nullptr;
    HtmlViewer *htmlPreview_ = nullptr;
    QCheckBox *cbHtmlPreview_ = nullptr;
    QLabel *stReportName_ = nullptr;
    QComboBox *pmSubReport_ = nullptr;
    QPushButton *bDuplicate_ = nullptr;
    QPushButton *bCompare_ = nullptr;
    QPushButton *bSumSeeds_ = nullptr;
    QPushButton *bReportCreateWeb_ = nullptr;
    QPushButton *bReportSaveAs_ = nullptr;
    QPushButton *bReportPrint_ = nullptr;
    QPushButton *bPrintOptions_ = nullptr;
    QPushButton *bModifyStyles_ = nullptr;
    QPushButton *bAutoUpdate_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QLabel *progressLabel_ = nullptr;
    QPushButton *bCancelRefresh_ = nullptr;
};
