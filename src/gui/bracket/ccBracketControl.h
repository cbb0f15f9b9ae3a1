#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/platform/BusyGate.h"
#include "gui/bracket/BracketHost.h"

class BracketCanvas;
class BracketEditorModel;
class BracketEntryFields;
class BracketEntryList;
namespace BracketToolCommands {
struct EntryRows;
}
class CanvasClass;
class ccBracketInfo;
class EntryTargets;
class PoolDocument;
class Progress;
class ResultsUploader;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QToolButton;
class QWheelEvent;
class QTreeView;
class EntryListModel;
class SmartSplitter;

// The bracket page: the entry list beside the bracket (BracketEntryList), and
// the bracket canvas (BracketCanvas: the 135 team slots, the labels and the
// scoreboard) carrying the shown entry's fields and the results buttons
// (BracketEntryFields). The page owns the three, the scroll bars and the
// splitter between list and canvas, and wires them: a thin view over
// BracketEditorModel and the pool document.
class ccBracketControl : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccBracketControl)

public:
    // Seams for what the page asks of its surroundings.
    struct Hooks {
        // The completeness question with its check box: returns true for
        // "Yes"; sets checked to the box's state.
        std::function<bool(QWidget *parent, const QString &message, const QString &checkCaption,
                           bool &checked)>
            askWithCheckBox;
        // The progress window of long work started from the page (with Cancel).
        std::function<std::unique_ptr<Progress>(QWidget *window)> progressFor;
    };
    static Hooks &hooks();

    explicit ccBracketControl(QWidget *parent = nullptr);
    ~ccBracketControl() override;

    // Places a page in the host's bracket page, initialises it with the
    // host's pool and shows The Results.
    static ccBracketControl *attachTo(BracketHost &host);

    // Takes the pool; window is the window whose menu commands the page
    // answers (its top-level window when null). Without a host the page
    // changes no page and downloads through the document.
    void Initialize(PoolDocument &doc, QWidget *window = nullptr);
    // The session's uploader, which the Upload Results button asks (not
    // owned). Without one the button starts nothing.
    void setResultsUploader(ResultsUploader &uploader);

    BracketEditorModel &model() const { return *model_; }
    PoolDocument &document() const { return *doc_; }
    int currentIndex() const;
    const QList<qint32> &kGameIndexMap() const;
    CanvasClass *bTeam(int slot) const;

    // ---- operations ----
    void DrawTeamNames();
    void DrawTeamBackgrounds();
    void PopulateListbox();
    void GotoEntry(int index);
    void ResetEntry();
    bool Verify_Bracket();
    void AddEntryToPool(bool ziviRaz);
    void Delete_Entry_Action();
    void Duplicate_Entry();
    // Clears the entry chosen when Clear Picks started, where it is now.
    void ClearPicks(const EntryTargets &chosen);
    void ResizeWindow();
    void ToggleHelpTags(bool on);
    // Shows The Results afresh, as after a results download, whatever entry was shown.
    void ShowTheResults();
    // Draws the slots of the entry shown afresh from the pool (The Results'
    // games, an entrant's marks), the entry, the list and the fields as they
    // are.
    void ShowStoredPicks();
    // Where the splitter stands in a pool that has not stored its place: far
    // enough right for the entry list to show a long name in the list's font.
    int defaultSplitterPosition() const;
    void SavePrefs();
    void GoToPanel(int page);
    bool IsControlWithinInfoArea(const QWidget *control) const;
    // The slot's context menu: fills menu and returns true when it is to be shown.
    bool cTeam_ConstructContextualMenu(int slot, QMenu &menu);
    bool cTeam_ContextualMenuAction(int slot, const QString &itemText);
    // The item chosen in the menu opened over the entry taken in over, on that
    // entry where it is now (nothing when it is gone).
    bool cTeam_ContextualMenuAction(const EntryTargets &over, int slot, const QString &itemText);
    // Selects exactly these rows (by entry index) as the manager would.
    void selectEntries(const QList<int> &indexes);
    // Entry indexes of the selected rows, top to bottom.
    QList<int> selectedEntries() const;
    int splitterPosition() const { return splitterPos_; }
    void setSplitterPosition(int position);
    const QImage &TransparentPict() const;

    // ---- the entry list column ----
    BracketEntryList *entryListColumn() const { return list_; }

    // ---- controls ----
    QTreeView *eLb() const;
    EntryListModel *entryList() const;
    QLineEdit *efName() const;
    QLineEdit *efEmail() const;
    QLineEdit *efTiebreaker() const;
    QCheckBox *cbZiviRaz() const;
    QCheckBox *cbShowMains() const;
    QCheckBox *cbShowQPs() const;
    QWidget *cBackground() const;
    QWidget *cScoreboard() const;
    ccBracketInfo *ccInfo() const;
    QLabel *stScore() const;
    QLabel *stBest() const;
    QLabel *stGameLabel(int i) const;
    QLabel *stRegion(int i) const;
    QLabel *stTiebreaker() const;
    QLabel *stPaid() const;
    QLabel *stFld(int i) const;
    QLabel *socket_status() const;
    QProgressBar *socket_pb() const;
    QToolButton *bbSortBrackets() const;
    QToolButton *bAddEntry() const;
    QToolButton *bDeleteEntry() const;
    QPushButton *bbMoreInfo() const;
    QPushButton *bbUpdate() const;
    QPushButton *bUploadResults() const;
    QScrollBar *xScroller() const { return xScroller_; }
    QScrollBar *yScroller() const { return yScroller_; }
    SmartSplitter *SplitterBracket() const { return splitter_; }

    // Menu commands of the page.
    bool BracketsNewEntry_Action();
    bool BracketsDeleteEntry_Action();
    bool EditDuplicateEntry_Action();
    bool EditClearAll_Action();
    bool BracketsEnterResults_Action();
    bool BracketsMarkAsPaid_Action();
    bool BracketsMarkasBogus_Action();
    bool BracketsLockBrackets_Action();
    bool BracketsShowIncorrects_Action();
    void Event_EnableMenuItems();
    bool PickTheFavorites(int lastGame);
    bool RemoveDuplicates(bool byEmail);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs work as a long task of the pool session: its gate is held while
    // work runs (never while the page asks or shows something).
    template <typename Work> decltype(auto) runLongTask(Work &&work) const {
        if (!host_)
            return std::forward<Work>(work)();
        return host_->busyGate().run(std::forward<Work>(work));
    }
    void CreateControls();
    void connectPieces();
    void layoutPanel();
    void attachSplitterControls();
    void splitterMoved();
    int splitterMax() const;
    void AddMenuHandlers(QWidget *window);
    void addToolHandlers(QWidget *window);
    void reloadShownEntry();
    bool bracketsLocked() const;
    void applyScroll();

    BracketToolCommands::EntryRows entryRows() const;
    void redrawShownEntry();
    void showNewEntry(int index);
    // Shows the entry of the selected row (none for row -1) with the buttons
    // that go with it: Remove for an entrant, Results for The Results.
    void showSelectedRow(int row, int index);
    // Shows the entry (none for -1) and selects its row alone, without
    // telling the page of the selection (nothing is asked).
    void showEntryQuietly(int index);
    void eLb_Change();
    void bbUpdate_Action();
    void cTeam_MouseUp(int slot, bool clear);
    void cTeam_Menu(int slot, const QPoint &globalPos);
    void fieldGotFocus(QWidget *field);
    // Scrolls the bracket by a wheel event; false when there was nothing to scroll.
    bool scrollByWheel(QWheelEvent *event);

    BracketHost *host_ = nullptr;
    PoolDocument *doc_ = nullptr;
    std::unique_ptr<BracketEditorModel> model_;
    int splitterPos_ = 140;
    bool splitterPlaced_ = false; // the splitter stands where the pool (or its default) put it

    BracketEntryList *list_ = nullptr;
    BracketCanvas *canvas_ = nullptr;
    BracketEntryFields *fields_ = nullptr;
    QScrollBar *yScroller_ = nullptr;
    QScrollBar *xScroller_ = nullptr;
    SmartSplitter *splitter_ = nullptr;
};
