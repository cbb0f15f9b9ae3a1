#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/bracket/BracketLayout.h"

class BracketEditorModel;
class BracketHost;
namespace BracketToolCommands {
struct EntryRows;
}
class CanvasClass;
class ccBracketInfo;
class EntryClass;
class PoolDocument;
class Progress;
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
class ResultsUploadCommand;
class SmartSplitter;

// The bracket page: the entry list beside the bracket, and the bracket canvas
// with the 135 team slots, the shown entry's fields, the results buttons and
// the scoreboard. A thin view over BracketEditorModel and the pool document.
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

    BracketEditorModel &model() const { return *model_; }
    PoolDocument &document() const { return *doc_; }
    int currentIndex() const;
    const QList<qint32> &kGameIndexMap() const;
    CanvasClass *bTeam(int slot) const { return slots_.value(slot); }

    // ---- operations ----
    void DrawTeamNames();
    void DrawTeamBackgrounds();
    void PopulateListbox();
    void Sort_Listbox();
    void GotoEntry(int index);
    void ResetEntry();
    bool Verify_Bracket();
    void AddEntryToPool(bool ziviRaz);
    void Delete_Entry_Action();
    void Duplicate_Entry();
    void ClearPicks();
    void ResizeWindow();
    void ToggleHelpTags(bool on);
    // Shows The Results afresh, as after a results download, whatever entry was shown.
    void ShowTheResults();
    // Where the splitter stands in a pool that has not stored its place: far
    // enough right for the entry list to show a long name in the list's font.
    int defaultSplitterPosition() const;
    void SavePrefs();
    void GoToPanel(int page);
    bool IsControlWithinInfoArea(const QWidget *control) const;
    // The slot's context menu: fills menu and returns true when it is to be shown.
    bool cTeam_ConstructContextualMenu(int slot, QMenu &menu);
    bool cTeam_ContextualMenuAction(int slot, const QString &itemText);
    // Selects exactly these rows (by entry index) as the manager would.
    void selectEntries(const QList<int> &indexes);
    // Entry indexes of the selected rows, top to bottom.
    QList<int> selectedEntries() const;
    int splitterPosition() const { return splitterPos_; }
    void setSplitterPosition(int position);
    const QImage &TransparentPict() const { return transparentPict_; }

    // ---- controls ----
    QTreeView *eLb() const { return eLb_; }
    EntryListModel *entryList() const { return entryList_; }
    QLineEdit *efName() const { return efName_; }
    QLineEdit *efEmail() const { return efEmail_; }
    QLineEdit *efTiebreaker() const { return efTiebreaker_; }
    QCheckBox *cbZiviRaz() const { return cbZiviRaz_; }
    QCheckBox *cbShowMains() const { return cbShowMains_; }
    QCheckBox *cbShowQPs() const { return cbShowQPs_; }
    QWidget *cBackground() const { return cBackground_; }
    QWidget *cScoreboard() const { return cScoreboard_; }
    ccBracketInfo *ccInfo() const { return ccInfo_; }
    QLabel *stScore() const { return stScore_; }
    QLabel *stBest() const { return stBest_; }
    QLabel *stGameLabel(int i) const { return gameLabels_.value(i); }
    QLabel *stRegion(int i) const { return regionLabels_.value(i); }
    QLabel *stTiebreaker() const { return stTiebreaker_; }
    QLabel *stPaid() const { return stPaid_; }
    QLabel *stFld(int i) const { return i == 0 ? stFld1_ : stFld2_; }
    QLabel *socket_status() const { return socketStatus_; }
    QProgressBar *socket_pb() const { return socketPb_; }
    QToolButton *bbSortBrackets() const { return bbSortBrackets_; }
    QToolButton *bAddEntry() const { return bAddEntry_; }
    QToolButton *bDeleteEntry() const { return bDeleteEntry_; }
    QPushButton *bbMoreInfo() const { return bbMoreInfo_; }
    QPushButton *bbUpdate() const { return bbUpdate_; }
    QPushButton *bUploadResults() const { return bUploadResults_; }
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
    class Background;
    class Scoreboard;

    void CreateControls();
    void CreateBracketControls();
    void layoutPanel();
    void attachSplitterControls();
    void splitterMoved();
    int splitterMax() const;
    void fitNamesToSlots();
    void PositionBracketButtons();
    void CreateTransparentPict();
    void AddMenuHandlers(QWidget *window);
    void reloadShownEntry();
    bool bracketsLocked() const;
    int firstSelectedRow() const;
    // The selected rows, ascending.
    QList<int> selectedRows() const;
    // Changes the selection without the selection change running.
    void clearSelectionQuietly();
    void selectRowsQuietly(const QList<int> &rows);
    int rowOfEntry(int index) const;
    void setSelectedRows(const QList<int> &rows);
    void applyScroll(QScrollBar *bar, int &last, bool horizontal);

    // The index of the entry the fields write to, -1 for none.
    int editedEntry() const;
    BracketToolCommands::EntryRows entryRows() const;
    void redrawShownEntry();
    void showNewEntry(int index);
    void eLb_Change();
    void efName_TextChange();
    void efEmail_TextChange();
    void efTiebreaker_TextChange();
    void cbZiviRaz_Action();
    void cbShow_Action(QCheckBox *box, const QString &key);
    void bbMoreInfo_Action();
    void bbUpdate_Action();
    void bUploadResults_Action();
    void bbSortBrackets_Action(int item);
    void cTeam_MouseUp(int slot, bool clear);
    void fieldGotFocus(QWidget *field);
    void updateScoreboard();
    void showPaidState();
    // Scrolls the bracket by a wheel event; false when there was nothing to scroll.
    bool scrollByWheel(QWheelEvent *event);

    BracketHost *host_ = nullptr;
    PoolDocument *doc_ = nullptr;
    std::unique_ptr<BracketEditorModel> model_;
    QList<CanvasClass *> slots_;
    BracketLayout::Table layout_;
    QImage transparentPict_;
    int splitterPos_ = 140;
    bool splitterPlaced_ = false; // the splitter stands where the pool (or its default) put it
    int lastX_ = 0;
    int lastY_ = 0;
    bool helpTags_ = false;

    QWidget *leftColumn_ = nullptr;
    QCheckBox *cbShowQPs_ = nullptr;
    QCheckBox *cbShowMains_ = nullptr;
    QScrollBar *yScroller_ = nullptr;
    QScrollBar *xScroller_ = nullptr;
    QWidget *cBackground_ = nullptr;
    QLineEdit *efName_ = nullptr;
    QLineEdit *efEmail_ = nullptr;
    QLabel *stFld2_ = nullptr;
    QLabel *stFld1_ = nullptr;
    QLabel *stTiebreaker_ = nullptr;
    QLabel *stPaid_ = nullptr;
    QList<QLabel *> gameLabels_;
    QList<QLabel *> regionLabels_;
    QLineEdit *efTiebreaker_ = nullptr;
    QLabel *socketStatus_ = nullptr;
    QProgressBar *socketPb_ = nullptr;
    QPushButton *bbMoreInfo_ = nullptr;
    QPushButton *bbUpdate_ = nullptr;
    QCheckBox *cbZiviRaz_ = nullptr;
    QPushButton *bUploadResults_ = nullptr;
    ccBracketInfo *ccInfo_ = nullptr;
    QWidget *cScoreboard_ = nullptr;
    QLabel *stBest_ = nullptr;
    QLabel *stScore_ = nullptr;
    SmartSplitter *splitter_ = nullptr;
    QTreeView *eLb_ = nullptr;
    EntryListModel *entryList_ = nullptr;
    QToolButton *bbSortBrackets_ = nullptr;
    QToolButton *bAddEntry_ = nullptr;
    QToolButton *bDeleteEntry_ = nullptr;
    ResultsUploadCommand *upload_ = nullptr;
};
