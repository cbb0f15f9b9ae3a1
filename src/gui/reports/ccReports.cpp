/*
 * Runs the Reports page of the pool window: two lists of reports and of the selected report's
 * fields on the left, and on the right the selected report as a table, as styled or custom text,
 * or as an HTML preview, with commands to save, print, build the web site and edit reports and
 * fields. Initialize binds the page to a session, its document, report manager and prompter; most
 * members use those and must not run before it. A selection change goes through
 * lbReportList_Change to the report manager, whose viewChanged signal drives syncView, which picks
 * what the stacked area shows. A pool that turns stale is caught up with through a queued catchUp
 * that waits out modal windows before starting the session's refresh, whose signals drive the
 * progress row and select the last report again.
 */
#include "gui/reports/ccReports.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/ViewerPolicy.h"
#include "core/model/PoolSettings.h"
#include "core/platform/AtomicFile.h"
#include "core/platform/Prompter.h"
#include "core/pool/EntryTargets.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/ReportRefresh.h"
#include "core/pool/WebSite.h"
#include "core/reports/BracketPages.h"
#include "core/reports/BuiltInReports.h"
#include "core/reports/HTMLDataSource.h"
#include "core/reports/ReportBuilders.h"
#include "core/reports/ReportGlobals.h"
#include "core/reports/ReportManager.h"
#include "core/reports/ReportSaveAs.h"
#include "core/reports/ReportTableModel.h"
#include "core/reports/WebSiteWriter.h"
#include "core/session/PoolSession.h"
#include "core/session/ReportRefresher.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/styles/XMLStyledText.h"
#include "gui/app/MenuAccessors.h"
#include "gui/app/MenuCommands.h"
#include "gui/bracket/wCompareSelect.h"
#include "gui/controls/TwoSidedRow.h"
#include "gui/controls/numberTextField.h"
#include "gui/dialogs/wViewer.h"
#include "gui/platform/DesktopLinks.h"
#include "gui/platform/FileDialogs.h"
#include "gui/platform/HtmlViewer.h"
#include "gui/platform/QtProgress.h"
#include "gui/platform/StyledTextQt.h"
#include "gui/print/PageSetupText.h"
#include "gui/print/PrintModule.h"
#include "gui/reports/ReportCellDelegate.h"
#include "gui/reports/ReportPrinting.h"
#include "gui/reports/RowMoveView.h"
#include "gui/reports/wEditReport.h"
#include "gui/styles/wCSS.h"
#include "gui/styles/wTemplateEdit.h"

namespace {

// The comparison report's index, used both as a position in the pool's report list and, through
// tablePosition, to tell which reports are built from the comparison table.
constexpr qint32 kCompareReport = BuiltInReports::kComparisonReport;

bool isLink(const QString &name) {
    return name.contains(QLatin1String("http://"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("https://"), Qt::CaseInsensitive);
}

// The notice shown for the results bracket report.
QString tournamentResultsXml() {
    // One styled section of the notice; color is written as given into the Color attribute.
    struct Run {
        const char *text;
        const char *color;
        bool bold;
    };
    // The runs are in reading order; the \r characters pass into the text unchanged.
    static const Run runs[] = {
        {"The report simply allows you to view the actual tournament results (", "000000", false},
        {"The Results", "800000", true},
        {" from the Brackets page). \r\rSelect the ", "000000", false},
        {"Save As...", "000080", true},
        {" button to save this report as a Web Page. This report can not be saved in Text or Excel "
         "format.\r\rSelect the ",
         "000000", false},
        {"Preview", "000080", true},
        {" button to visualize what the this report Web Output will look like. \r\rSelect the ", "000000",
         false},
        {"Print...", "000080", true},
        {" button to make a print of the Tournament Results bracket.\r", "000000", false},
    };
    // Each run becomes one SectionText element at size 12, never italic or underlined, with its
    // own color and boldness; the text sits in a CDATA section, so characters such as parentheses
    // need no escaping.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion>");
    for (const Run &r : runs) {
        xml += QStringLiteral("<SectionText Size=\"12\" Color=\"") + QLatin1String(r.color) +
               QStringLiteral("\" Bold=\"") + (r.bold ? QStringLiteral("true") : QStringLiteral("false")) +
               QStringLiteral("\" Italic=\"false\" Underline=\"false\"><![CDATA[") + QLatin1String(r.text) +
               QStringLiteral("]]></SectionText>");
    }
    return xml + QStringLiteral("</StyledQuestion>");
}

// Makes a RowMoveView but returns it as a QTableView; Initialize casts it back to connect
// rowDropped. Rows are selected whole, there is no row header, the last column stretches, and
// headers do not react to clicks.
QTableView *listView(QWidget *parent, const QString &name) {
    auto *view = new RowMoveView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionsClickable(false);
    view->setShowGrid(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// A control at least as large as its place on the page, and never smaller
// than its text needs (a larger font, a longer caption).
template <typename Control> class AtLeast : public Control {
public:
    AtLeast(QSize least, QWidget *parent) : Control(parent), least_(least) {}
    // Both hints take the larger width and the larger height of the control's own hint and least:
    // an own hint of 70x24 with least 80x20 gives 80x24. The default QSize() is invalid, so it
    // leaves the control's own hint.
    QSize sizeHint() const override { return Control::sizeHint().expandedTo(least_); }
    QSize minimumSizeHint() const override { return Control::minimumSizeHint().expandedTo(least_); }

private:
    QSize least_;
};

// A button that takes no focus leaves focus where it was when clicked, for instance on the report
// list. With the default least the button keeps its own size.
QPushButton *button(QWidget *parent, const QString &name, const QString &caption, QSize least = QSize()) {
    auto *b = new AtLeast<QPushButton>(least, parent);
    b->setText(caption);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// All child widgets are built here; the page does nothing useful until Initialize binds it.
ccReports::ccReports(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ccReports"));
    CreateControls();
}

// Before Initialize there is no session, and cancelRefresh then does nothing.
ccReports::~ccReports() {
    // The refresh would otherwise ask its question of a page that is gone.
    cancelRefresh();
}

// ---------------------------------------------------------------- layout

void ccReports::CreateControls() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    // The list column goes on the left, the report column on the right.
    auto *ssReportsVert = new QSplitter(Qt::Horizontal, this);
    ssReportsVert_ = ssReportsVert;
    // not a setting key: the splitter's object name
    ssReportsVert->setObjectName(QStringLiteral("ssReportsVert"));
    outer->addWidget(ssReportsVert, 1);
    ssReportsVert->addWidget(createListColumn(ssReportsVert));
    ssReportsVert->addWidget(createReportColumn(ssReportsVert));
    // Extra width goes to the report column only.
    ssReportsVert->setStretchFactor(1, 1);
    // Initialize sets the position again through setSplitterPosition.
    ssReportsVert->setSizes({200, 780});
    // The progress row stays hidden until a refresh starts.
    setBusy(false, QString());
}

QWidget *ccReports::createListColumn(QSplitter *splitter) {
    // Duplicate, the report list above the field list, Auto Update at the bottom.
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // Stays disabled until lbReportList_Change sees a report that DuplicateReport can copy.
    bDuplicate_ = button(left, QStringLiteral("bDuplicate"), QStringLiteral("Duplicate"), QSize(80, 20));
    bDuplicate_->setEnabled(false);
    leftLayout->addWidget(bDuplicate_, 0, Qt::AlignLeft);
    auto *ssReportsHorz = new QSplitter(Qt::Vertical, left);
    ssReportsHorz_ = ssReportsHorz;
    // not a setting key: the splitter's object name
    ssReportsHorz->setObjectName(QStringLiteral("ssReportsHorz"));
    lbReportList_ = listView(ssReportsHorz, QStringLiteral("lbReportList"));
    // One report at a time; the field list allows several rows, which FieldsToggleSelected and
    // EditField work on.
    lbReportList_->setSelectionMode(QAbstractItemView::SingleSelection);
    lbFields_ = listView(ssReportsHorz, QStringLiteral("lbFields"));
    lbFields_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ssReportsHorz->addWidget(lbReportList_);
    ssReportsHorz->addWidget(lbFields_);
    // The report list keeps its height as the page grows; the field list takes the rest.
    ssReportsHorz->setStretchFactor(1, 1);
    // Replaced in Initialize by the height the pool remembers, when one is stored.
    ssReportsHorz->setSizes({200, 369});
    leftLayout->addWidget(ssReportsHorz, 1);
    bAutoUpdate_ =
        button(left, QStringLiteral("bAutoUpdate"), QStringLiteral("Auto Update..."), QSize(125, 22));
    // Shown pressed while updates are scheduled or running; the schedule decides, not the click.
    bAutoUpdate_->setCheckable(true);
    leftLayout->addWidget(bAutoUpdate_, 0, Qt::AlignLeft);
    // Keeps the buttons and lists usable when the splitter is dragged far left.
    left->setMinimumWidth(165);
    return left;
}

QWidget *ccReports::createReportColumn(QSplitter *splitter) {
    // The title row, the report area, the refresh's progress, the preview
    // check box on a row of its own, the command buttons.
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(createTitleRow(right));
    rightLayout->addWidget(createReportArea(right), 1);
    rightLayout->addLayout(createProgressRow(right));
    // Kept at least 108 by 20 pixels, larger if its caption needs it.
    cbHtmlPreview_ = new AtLeast<QCheckBox>(QSize(108, 20), right);
    cbHtmlPreview_->setText(QStringLiteral("HTML Preview"));
    cbHtmlPreview_->setObjectName(QStringLiteral("cbHtmlPreview"));
    rightLayout->addWidget(cbHtmlPreview_, 0, Qt::AlignLeft);
    rightLayout->addLayout(createCommandRow(right));
    return right;
}

QHBoxLayout *ccReports::createTitleRow(QWidget *right) {
    auto *top = new QHBoxLayout;
    // The sub-report menu and the Compare button start hidden; syncView and lbReportList_Change
    // show them for the reports that have them.
    pmSubReport_ = new AtLeast<QComboBox>(QSize(200, 20), right);
    pmSubReport_->setObjectName(QStringLiteral("pmSubReport"));
    pmSubReport_->hide();
    bCompare_ =
        button(right, QStringLiteral("bCompare"), QStringLiteral("Compare Brackets..."), QSize(125, 20));
    bCompare_->hide();
    stReportName_ = new QLabel(QStringLiteral("Reports"), right);
    stReportName_->setObjectName(QStringLiteral("stReportName"));
    stReportName_->setAlignment(Qt::AlignCenter);
    bSumSeeds_ = button(right, QStringLiteral("bSumSeeds"), QStringLiteral("Sum Seeds"), QSize(80, 20));
    top->addWidget(pmSubReport_);
    top->addWidget(bCompare_);
    // The report name takes all spare width, so the Sum Seeds button sits at the row's right end.
    top->addWidget(stReportName_, 1);
    top->addWidget(bSumSeeds_);
    return top;
}

QStackedWidget *ccReports::createReportArea(QWidget *right) {
    // The report's table, the custom report's text and the HTML preview, one at a time.
    cReportParent_ = new QStackedWidget(right);
    cReportParent_->setObjectName(QStringLiteral("cReportParent"));
    reportView_ = new QTableView(cReportParent_);
    reportView_->setObjectName(QStringLiteral("ReportsClone"));
    // The delegate draws cells the table marks italic in italics.
    reportView_->setItemDelegate(new ReportCellDelegate(reportView_));
    reportView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    reportView_->setSelectionMode(QAbstractItemView::SingleSelection);
    reportView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    reportView_->verticalHeader()->hide();
    // Row height 18 pixels, set on the hidden header because it still sizes the rows.
    reportView_->verticalHeader()->setDefaultSectionSize(18);
    // Clicks on a heading go to reportHeaderClicked, which sets the indicator and asks the manager
    // to sort; the view does no sorting of its own.
    reportView_->horizontalHeader()->setSectionsClickable(true);
    reportView_->horizontalHeader()->setSortIndicatorShown(true);
    QFont reportFont(QStringLiteral("Arial"));
    reportFont.setPointSize(10);
    reportView_->setFont(reportFont);
    efReport_ = new QTextEdit(cReportParent_);
    efReport_->setObjectName(QStringLiteral("efReport"));
    // Only plain text is taken, matching efReport_TextChange, which stores the text through
    // toPlainText.
    efReport_->setAcceptRichText(false);
    efReport_->setFont(QFont(QStringLiteral("Arial"), 11));
    htmlRectbox_ = new QFrame(cReportParent_);
    htmlRectbox_->setObjectName(QStringLiteral("htmlRectbox"));
    // The selector names the frame by object name, so the border and background stay off the
    // viewer placed inside it.
    htmlRectbox_->setStyleSheet(
        QStringLiteral("#htmlRectbox { background: #FFFFFF; border: 1px solid #CCCCCC; }"));
    auto *frameLayout = new QVBoxLayout(htmlRectbox_);
    frameLayout->setObjectName(QStringLiteral("htmlRectboxLayout"));
    // A one-pixel margin keeps the frame's border visible around the viewer.
    frameLayout->setContentsMargins(1, 1, 1, 1);
    // The viewer itself is made when a preview is first asked for.
    auto *empty = new QWidget(cReportParent_);
    // The order matters: syncView falls back to index 0, this empty page, and picks the others by
    // widget.
    cReportParent_->addWidget(empty);
    cReportParent_->addWidget(reportView_);
    cReportParent_->addWidget(efReport_);
    cReportParent_->addWidget(htmlRectbox_);
    return cReportParent_;
}

QHBoxLayout *ccReports::createProgressRow(QWidget *right) {
    // Shown only while the reports are rebuilt.
    progressLabel_ = new QLabel(right);
    progressLabel_->setObjectName(QStringLiteral("action"));
    progress_ = new QProgressBar(right);
    progress_->setObjectName(QStringLiteral("ProgressBar1"));
    progress_->setMaximumWidth(160);
    // No least size: the caption alone decides its width.
    bCancelRefresh_ = button(right, QStringLiteral("bCancelRefresh"), QStringLiteral("Cancel"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(progressLabel_);
    row->addWidget(progress_);
    row->addWidget(bCancelRefresh_);
    return row;
}

QLayout *ccReports::createCommandRow(QWidget *right) {
    // Build Website, Save As and Print from the report area's left edge;
    // Styles and Options against its right edge, on a line of their own
    // below when the page is too narrow for one line.
    bReportCreateWeb_ =
        button(right, QStringLiteral("bReportCreateWeb"), QStringLiteral("Build Website..."), QSize(110, 20));
    bReportSaveAs_ =
        button(right, QStringLiteral("bReportSaveAs"), QStringLiteral("Save As..."), QSize(80, 20));
    bReportPrint_ = button(right, QStringLiteral("bReportPrint"), QStringLiteral("Print..."), QSize(80, 20));
    bModifyStyles_ =
        button(right, QStringLiteral("bModifyStyles"), QStringLiteral("Styles..."), QSize(80, 20));
    bPrintOptions_ =
        button(right, QStringLiteral("bPrintOptions"), QStringLiteral("Options..."), QSize(80, 20));
    // Save As and Print stay disabled until a report that is not a link is selected.
    bReportSaveAs_->setEnabled(false);
    bReportPrint_->setEnabled(false);
    auto *reportButtons = new QHBoxLayout;
    reportButtons->setSpacing(12);
    for (QPushButton *b : {bReportCreateWeb_, bReportSaveAs_, bReportPrint_})
        reportButtons->addWidget(b);
    auto *pageButtons = new QHBoxLayout;
    pageButtons->setSpacing(12);
    for (QPushButton *b : {bModifyStyles_, bPrintOptions_})
        pageButtons->addWidget(b);
    // The row is a layout that holds the two groups, returned in place of a plain box layout.
    auto *row = new TwoSidedRow(reportButtons, pageButtons);
    row->setObjectName(QStringLiteral("commandRow"));
    row->setSpacing(12);
    return row;
}

void ccReports::ToggleHelpTags(bool on) {
    // An empty string removes the tooltip, so turning help tags off clears both lists.
    lbReportList_->setToolTip(on ? QStringLiteral("To reorder reports select and drag the report to a new "
                                                  "position. Checked reports will be built when selecting "
                                                  "Build Website.")
                                 : QString());
    lbFields_->setToolTip(on ? QStringLiteral("To reorder fields select and drag a field to a new position. "
                                              "Checked fields will be displayed on a report.")
                             : QString());
}

void ccReports::setSplitterPosition(int position) {
    // The report column keeps at least 400 pixels even when the splitter is narrower, as before
    // the window is laid out: at a width of 100 and position 200 the sizes become 200 and 400; at
    // a width of 980 they are 200 and 780.
    const int total = std::max(ssReportsVert_->width(), position + 400);
    ssReportsVert_->setSizes({position, total - position});
}

int ccReports::splitterPosition() const {
    // value(0) gives 0 when the splitter holds no sizes.
    return ssReportsVert_->sizes().value(0);
}

// Does nothing before Initialize, when there is no document to store the positions with.
void ccReports::SaveReportPrefs() {
    if (!doc_)
        return;
    // Both splitter positions are read now and captured by value, so the stored numbers are those
    // at this call.
    const int vert = splitterPosition();
    const int horz = ssReportsHorz_->sizes().value(0);
    doc_->rememberSettings([vert, horz](FileClass &store) {
        PoolSettings::ssReportsVert.set(store, vert);
        PoolSettings::ssReportsHorz.set(store, horz);
    });
}

void ccReports::setBusy(bool busy, const QString &status) {
    progress_->setVisible(busy);
    progressLabel_->setVisible(busy);
    // The text is set even when hiding, so an empty status clears any waiting note left in the
    // label.
    progressLabel_->setText(status);
    bCancelRefresh_->setVisible(busy);
}

// ---------------------------------------------------------------- binding

void ccReports::Initialize(PoolSession &session, Prompter &prompter, QWidget *window,
                           std::function<bool()> pageShown) {
    // The bound objects are kept first: every step below and every handler connected here uses
    // them.
    session_ = &session;
    doc_ = &session.document();
    PoolDocument &doc = *doc_;
    prompter_ = &prompter;
    window_ = window;
    pageShown_ = std::move(pageShown);
    rc_ = &session.reportManager();
    // The report list keeps the height the pool remembers; the report area
    // always starts 200 pixels from the left.
    const int horz = PoolSettings::ssReportsHorz.get(doc.store());
    // A stored height of 0 or less leaves the sizes made in createListColumn. The field list gets
    // the rest of the splitter but at least 100 pixels: with height 569 and a stored 250 it gets
    // 319.
    if (horz > 0)
        ssReportsHorz_->setSizes({horz, std::max(100, ssReportsHorz_->height() - horz)});
    setSplitterPosition(200);
    // The report set is loaded before the list models are attached below.
    session.loadReportSet();
    // The page shows the session's refresh: its progress, its end, and the
    // tables a refresh made here and now (the web site, the mail's pages).
    ReportRefresher &refresh = session.reportRefresher();
    connect(&refresh, &ReportRefresher::started, this, &ccReports::refreshStarted);
    connect(&refresh, &ReportRefresher::progress, this, &ccReports::refreshProgress);
    connect(&refresh, &ReportRefresher::waiting, progressLabel_, &QLabel::setText);
    connect(&refresh, &ReportRefresher::finished, this, &ccReports::refreshDone);
    connect(&refresh, &ReportRefresher::refreshed, this, &ccReports::reportsRefreshed);
    // A change that makes the pool stale while the page is shown brings the
    // page up to date, as entering it does.
    connect(&doc, &PoolDocument::becameStale, this, &ccReports::poolBecameStale);

    // Only column 0, the name, is shown; the other columns carry data the page reads through Cell,
    // as column 2 of the field list, the field's index in its report.
    lbReportList_->setModel(&rc_->reportList());
    for (int c = 1; c < rc_->reportList().ColumnCount(); ++c)
        lbReportList_->setColumnHidden(c, true);
    lbFields_->setModel(&rc_->fieldList());
    for (int c = 1; c < rc_->fieldList().ColumnCount(); ++c)
        lbFields_->setColumnHidden(c, true);
    // A view has its selection model only once a model is set, so this connection must follow
    // setModel.
    connect(lbReportList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ccReports::lbReportList_Change);
    connect(&rc_->reportList(), &CheckListModel::checkToggled, this,
            [this](int row, bool) { rc_->ChangeReportProperties(row, 0); });
    connect(&rc_->fieldList(), &CheckListModel::checkToggled, this, [this](int row, bool) {
        // The table's columns are shown or hidden again at once from the model the manager
        // updated.
        rc_->ChangeReportColumnWidth(row, 0);
        applyColumnWidths();
    });
    // The field list is enabled or disabled as the manager's field model says.
    connect(&rc_->fieldList(), &CheckListModel::enabledChanged, lbFields_, &QWidget::setEnabled);
    connect(rc_, &ReportManager::viewChanged, this, &ccReports::syncView);
    connect(lbReportList_, &QAbstractItemView::doubleClicked, this, [this] {
        if (selectedReportIndex() >= 0)
            EditReport(selectedReportIndex());
    });
    connect(lbFields_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // Column 2 of the field row gives the field's index in the report, which EditField checks
        // against the report's fields.
        if (selectedReportIndex() >= 0 && index.isValid())
            EditField(selectedReportIndex(), Globals::ValInt(rc_->fieldList().Cell(index.row(), 2)));
    });
    connect(reportView_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ccReports::reportHeaderClicked);
    // activated comes only from the user's choice, not from the setCurrentIndex in syncView, which
    // also blocks the menu's signals.
    connect(pmSubReport_, &QComboBox::activated, this, [this](int entry) { rc_->chooseSubReport(entry); });
    connect(efReport_, &QTextEdit::textChanged, this, &ccReports::efReport_TextChange);
    connect(cbHtmlPreview_, &QCheckBox::clicked, this, &ccReports::cbHtmlPreview_Action);
    // The cast holds because listView makes both lists as RowMoveView.
    connect(static_cast<RowMoveView *>(lbReportList_), &RowMoveView::rowDropped, this,
            &ccReports::moveReportRow);
    connect(static_cast<RowMoveView *>(lbFields_), &RowMoveView::rowDropped, this, &ccReports::moveFieldRow);
    connect(bDuplicate_, &QPushButton::clicked, this, &ccReports::DuplicateReport);
    connect(bCompare_, &QPushButton::clicked, this, &ccReports::bCompare_Action);
    connect(bSumSeeds_, &QPushButton::clicked, this, &ccReports::SumSeeds);
    connect(bReportPrint_, &QPushButton::clicked, this, &ccReports::ReportsPrintSelected);
    connect(bModifyStyles_, &QPushButton::clicked, this,
            [this] { wCSS::ModifyStylesAction(*doc_, window_); });
    connect(bCancelRefresh_, &QPushButton::clicked, this, &ccReports::cancelRefresh);
    // The web site, Save As and preferences commands are the menu's.
    connect(bReportCreateWeb_, &QPushButton::clicked, this,
            [] { MenuCommands::dispatch(QStringLiteral("WebReportsCreateAll")); });
    connect(bReportSaveAs_, &QPushButton::clicked, this,
            [] { MenuCommands::dispatch(QStringLiteral("WebReportsSaveAs")); });
    connect(bAutoUpdate_, &QPushButton::clicked, this,
            [] { MenuCommands::dispatch(QStringLiteral("ReportsAutoUpdate")); });
    connect(bPrintOptions_, &QPushButton::clicked, this,
            [] { MenuCommands::dispatch(QStringLiteral("EditPreferencesReports")); });

    // Handlers are added only when a window was given.
    AddMenuHandlers();
    // Shows the manager's current view before any selection change arrives.
    syncView();
}

void ccReports::followAutoUpdate(QAction *action) {
    // The button mirrors the action's text, icon and check state now and on each change, for as
    // long as both objects live.
    auto show = [this, action] {
        bAutoUpdate_->setText(action->text());
        bAutoUpdate_->setIcon(action->icon());
        bAutoUpdate_->setChecked(action->isChecked());
    };
    show();
    connect(action, &QAction::changed, bAutoUpdate_, show);
}

// ---------------------------------------------------------------- the refresh

ReportRefresher &ccReports::refresher() const {
    // Needs a bound session; every caller checks session_ first.
    return session_->reportRefresher();
}

bool ccReports::isRefreshing() const {
    // False before Initialize.
    return session_ && refresher().isRunning();
}

void ccReports::cancelRefresh() {
    if (session_)
        refresher().cancel();
}

// Asks as a sheet whether to compute the possible outcomes; the check box starts from the stored
// setting, and only the Yes button returns true.
bool ccReports::askPossibilities() {
    PromptRequest request;
    request.sheet = true;
    request.message =
        QStringLiteral("Possible Outcomes have not been computed. Would you like to run these now?");
    request.actionCaption = QStringLiteral("Yes");
    request.cancelCaption = QStringLiteral("No");
    request.checkCaption = QStringLiteral("Always Yes. Don't ask again.");
    request.checked = PoolSettings::dontAskForPossibleOutcomes.get(doc_->store());
    const Prompter::Answer answer = prompter_->askWithCheckBox(request);
    // Kept with the pool whichever button closed the box; a choice, not a change.
    doc_->rememberSettings(
        [&answer](FileClass &store) { PoolSettings::dontAskForPossibleOutcomes.set(store, answer.checked); });
    return answer.button == Prompter::kAction;
}

// Returns what the refresher's start returns, and false before Initialize.
bool ccReports::CreateDataSources() {
    if (!session_)
        return false;
    // The question is asked only while the page is on screen; a refresh
    // behind another page runs the analysis.
    QPointer<ccReports> page(this);
    // The refresher calls this back when it needs the answer, possibly after the page is gone; the
    // QPointer then reads as null and the analysis runs without asking.
    return refresher().start([page] {
        if (!page || !page->isVisible() || (page->pageShown_ && !page->pageShown_()))
            return true;
        return page->askPossibilities();
    });
}

// Nothing starts while both scores and reports are up to date.
void ccReports::CheckReportStatus() {
    // The refresh brings stale scores up to date first.
    if (session_ && (doc_->scoresStale() || doc_->reportsStale()))
        CreateDataSources();
}

// Also called when an awaited modal window hides or is destroyed. While the page is not shown,
// staleness is left for entering the page to catch up with.
void ccReports::poolBecameStale() {
    // A batch of changes (picks entered one by one, an import, the
    // preferences' OK) is caught up with once.
    if (catchUpPosted_ || (pageShown_ && !pageShown_()))
        return;
    // The flag stays set until the queued catchUp runs, so every signal before then adds nothing:
    // twenty picks entered in one pass queue one catch-up.
    catchUpPosted_ = true;
    QMetaObject::invokeMethod(this, &ccReports::catchUp, Qt::QueuedConnection);
}

void ccReports::catchUp() {
    // Cleared first, so a change made while catching up posts a fresh catch-up.
    catchUpPosted_ = false;
    if (!session_ || (pageShown_ && !pageShown_()))
        return;
    // While a long task of the session runs (its progress window lets this
    // through) the page catches up once it has ended, and says so; a refresh
    // under way shows its own progress.
    BusyGate &gate = session_->busyGate();
    // The gate runs catchUpNow at once, or holds it until the session's long task ends.
    gate.enter(this, [this] { catchUpNow(); });
    // The waiting text shows only while the gate holds the call and no refresh shows its own
    // progress.
    if (gate.waits(this) && !isRefreshing()) {
        progressLabel_->setText(gate.waitingText());
        progressLabel_->show();
    }
}

void ccReports::catchUpNow() {
    // Clears a waiting note left by catchUp, unless a refresh is showing its progress.
    if (!isRefreshing())
        setBusy(false, QString());
    if (!session_ || (pageShown_ && !pageShown_()))
        return;
    // Under the preferences or a message the page waits for it to close: the
    // changes made there are caught up with at once, and the refresh's
    // question is not asked over it.
    if (QWidget *holder = windowHoldingThisOne()) {
        if (waitingFor_ != holder) {
            if (waitingFor_)
                waitingFor_->removeEventFilter(this);
            waitingFor_ = holder;
            holder->installEventFilter(this);
            // Or when it goes without being hidden first.
            connect(holder, &QObject::destroyed, this, &ccReports::poolBecameStale, Qt::UniqueConnection);
        }
        return;
    }
    // A refresh under way is built again by itself from the pool as it now
    // is; CreateDataSources starts none beside it.
    CheckReportStatus();
}

// Returns the modal window that blocks this page's window: any application-modal one, or one whose
// parent chain reaches this window. It returns null when no modal window is active or the active
// one is this window itself.
QWidget *ccReports::windowHoldingThisOne() const {
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == window())
        return nullptr;
    if (modal->windowModality() == Qt::ApplicationModal)
        return modal;
    for (QWidget *parent = modal->parentWidget(); parent; parent = parent->parentWidget())
        if (parent->window() == window())
            return modal;
    return nullptr;
}

bool ccReports::eventFilter(QObject *watched, QEvent *event) {
    // On the awaited window's Hide the filter comes off and a catch-up is posted; the event itself
    // is never consumed.
    if (watched == waitingFor_ && event->type() == QEvent::Hide) {
        waitingFor_->removeEventFilter(this);
        waitingFor_ = nullptr;
        poolBecameStale();
    }
    return QWidget::eventFilter(watched, event);
}

void ccReports::refreshStarted() {
    setBusy(true, QStringLiteral("Gathering Data..."));
    // The range starts at the built-in step count until the first progress signal sets its own
    // maximum.
    progress_->setRange(0, BuiltInReports::kProgressSteps);
    progress_->setValue(0);
}

void ccReports::refreshProgress(int value, int maximum, const QString &status) {
    progress_->setRange(0, maximum);
    progress_->setValue(value);
    progressLabel_->setText(status);
}

// When the refresh was not applied the page only hides the progress row; otherwise it selects the
// last report, shows the link warnings in one box and then each error in a box of its own, and
// updates the menus.
void ccReports::refreshDone(bool applied, const QStringList &errors, const QStringList &linkWarnings) {
    setBusy(false, QString());
    if (!applied) {
        // The tables shown before stay.
        emit refreshFinished(false);
        return;
    }
    showLastSelectedReport();
    if (!linkWarnings.isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(
            *prompter_, QStringLiteral("The following brackets produced some warnings:"),
            linkWarnings.join(QStringLiteral(", ")) +
                QStringLiteral("\r\rMost likely cause is the brackets are not filled out completely. "
                               "If you do not want to see this message, go to PREFERENCES, "
                               "Reports tab and uncheck the '%1' check box.")
                    .arg(QString::fromUtf8(PoolSettings::useJavascriptBrackets.caption)));
    }
    for (const QString &error : errors)
        TallyhouseGlobals::MsgBoxTh(*prompter_, error, QString());
    MenuCommands::requestUpdate();
    emit refreshFinished(true);
}

// ---------------------------------------------------------------- selection

void ccReports::selectReportRow(int row) {
    // An out-of-range row, -1 among them, clears both selection and current index, and
    // lbReportList_Change is called directly because clearing an empty selection sends no
    // selectionChanged; shownRow_ keeps a second call from telling the manager again.
    if (row < 0 || row >= rc_->reportList().ListCount()) {
        lbReportList_->clearSelection();
        lbReportList_->setCurrentIndex(QModelIndex());
        lbReportList_Change();
        return;
    }
    // selectRow sends selectionChanged, which reaches lbReportList_Change.
    lbReportList_->selectRow(row);
}

int ccReports::selectedReportRow() const {
    // -1 before a model is set or when nothing is selected; with several rows selected the first
    // counts.
    if (!lbReportList_->selectionModel())
        return -1;
    const QModelIndexList rows = lbReportList_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

qint32 ccReports::selectedReportIndex() const {
    const int row = selectedReportRow();
    // A list row and a report index are different numbers: the manager turns the row into the
    // position in the pool's report list.
    return row < 0 ? -1 : rc_->GetReportIndex(row);
}

void ccReports::Inactivate() {
    // Clearing the selection goes through lbReportList_Change, so the buttons and the title are
    // reset as well.
    selectReportRow(-1);
}

void ccReports::lbReportList_Change() {
    const int row = selectedReportRow();
    // The manager hears only a change of row. Other members set shownRow_ to -2, which no real row
    // or -1 equals, to make the next call tell it anyway.
    if (row != shownRow_) {
        shownRow_ = row;
        rc_->lbReportListChangeEvent(row);
    }
    const qint32 r = selectedReportIndex();
    const QList<ReportClass> &reports = doc_->reports();
    const bool selected = r >= 0 && r < reports.size();
    // No selection, a row beyond the pool's reports, or a link takes the else branch: the buttons
    // are disabled and the title asks for a report.
    if (selected && !isLink(reports.at(r).name)) {
        bReportPrint_->setEnabled(true);
        bReportSaveAs_->setEnabled(true);
        stReportName_->setText(rc_->reportList().Cell(row, 0));
        // Shown for every report built from the comparison table, copies included.
        bCompare_->setVisible(reports.at(r).sourceIndex == BuiltInReports::tablePosition(kCompareReport));
        // The Results bracket shows its notice in place of a table, with no sub-report menu.
        if (r == ReportManager::kResultsBracketReport) {
            ShowTournamentResults();
            pmSubReport_->hide();
        }
        // The same rule as DuplicateReport and the menu enabler: custom reports and the reports at
        // index 0 and 1.
        bDuplicate_->setEnabled(reports.at(r).subreport == ReportClass::kCustom || r <= 1);
        if (cbHtmlPreview_->isChecked())
            PreviewHTMLaction();
    } else {
        bReportPrint_->setEnabled(false);
        bReportSaveAs_->setEnabled(false);
        stReportName_->setText(QStringLiteral("Select a Report to View"));
        bDuplicate_->setEnabled(false);
        bCompare_->hide();
    }
    // A selection made while the page is not shown leaves the remembered report as it was.
    if (!pageShown_ || pageShown_())
        doc_->setLastSelectedReport(row);
    syncView();
    MenuCommands::requestUpdate();
}

// Rebuilds the sub-report menu, then shows, in order of precedence, the preview when it is checked
// and a report is selected, the Results notice, the manager's text area, the current report's
// table, and otherwise the empty page.
void ccReports::syncView() {
    if (!rc_)
        return;
    const ReportManager::PageView &view = rc_->view();
    // Signals are blocked so refilling the menu never reads as a user's choice.
    pmSubReport_->blockSignals(true);
    pmSubReport_->clear();
    pmSubReport_->addItems(view.subReportMenu.items);
    pmSubReport_->setCurrentIndex(view.subReportMenu.selectedIndex);
    pmSubReport_->blockSignals(false);
    const qint32 r = selectedReportIndex();
    // Hidden for the Results bracket even when the manager's view offers a menu.
    pmSubReport_->setVisible(view.subReportMenuVisible && r != ReportManager::kResultsBracketReport);
    if (cbHtmlPreview_->isChecked() && r >= 0) {
        cReportParent_->setCurrentWidget(htmlRectbox_);
        return;
    }
    if (r == ReportManager::kResultsBracketReport) {
        cReportParent_->setCurrentWidget(efReport_);
        return;
    }
    if (view.textArea != ReportManager::PageView::TextArea::Hidden && r >= 0) {
        const bool custom = view.textArea == ReportManager::PageView::TextArea::CustomReport;
        showingCustomText_ = false; // the text set here is no typing
        efReport_->blockSignals(true);
        // The custom text goes in as plain text; other text areas hold styled XML, which is loaded
        // and set styled.
        if (custom)
            efReport_->setPlainText(view.textAreaText);
        else
            StyledTextQt::setStyledText(efReport_, XMLStyledText::LoadStyleFromString(view.textAreaText));
        efReport_->blockSignals(false);
        efReport_->setReadOnly(!view.textAreaEnabled);
        // Set only after the text is in place, so efReport_TextChange stores typing alone.
        showingCustomText_ = custom;
        cReportParent_->setCurrentWidget(efReport_);
        return;
    }
    showingCustomText_ = false;
    const qint32 current = rc_->currentReport();
    // A table is shown only when a report is selected and the manager has a current report whose
    // table model is visible.
    if (r >= 0 && current >= 0 && rc_->tableModel(current)->isVisible()) {
        ReportTableModel *model = rc_->tableModel(current);
        // Each model is connected when first put in the view; UniqueConnection keeps a model that
        // comes back from being connected twice.
        if (reportView_->model() != model) {
            reportView_->setModel(model);
            connect(model, &ReportTableModel::columnWidthsChanged, this, &ccReports::applyColumnWidths,
                    Qt::UniqueConnection);
            connect(model, &QAbstractItemModel::modelReset, this, &ccReports::applyColumnWidths,
                    Qt::UniqueConnection);
        }
        applyColumnWidths();
        cReportParent_->setCurrentWidget(reportView_);
        return;
    }
    cReportParent_->setCurrentIndex(0);
}

void ccReports::applyColumnWidths() {
    auto *model = qobject_cast<ReportTableModel *>(reportView_->model());
    if (!model)
        return;
    // Each column is hidden or shown as the model says; nothing happens while the view holds no
    // report model.
    for (int c = 0; c < model->columnCount(); ++c)
        reportView_->setColumnHidden(c, model->columnHidden(c));
}

void ccReports::reportHeaderClicked(int column) {
    // A click on the same column flips the direction, 1 to -1 to 1; a click on another column
    // starts ascending with 1. Clicking column 2 twice sorts it up, then down.
    sortDirection_ = column == sortColumn_ ? -sortDirection_ : 1;
    sortColumn_ = column;
    reportView_->horizontalHeader()->setSortIndicator(column, sortDirection_ > 0 ? Qt::AscendingOrder
                                                                                 : Qt::DescendingOrder);
    rc_->UpdateSortColumn(column, sortDirection_);
}

// The notice is read-only and not custom text, so no edit of it is ever stored.
void ccReports::ShowTournamentResults() {
    efReport_->blockSignals(true);
    StyledTextQt::setStyledText(efReport_, XMLStyledText::LoadStyleFromString(tournamentResultsXml()));
    efReport_->blockSignals(false);
    efReport_->setReadOnly(true);
    showingCustomText_ = false;
    cReportParent_->setCurrentWidget(efReport_);
}

// ---------------------------------------------------------------- custom reports and the preview

void ccReports::efReport_TextChange() {
    // Typing is stored only for a custom report shown as custom text, and only when the text
    // differs from what the manager holds, so setting the same text again marks nothing.
    const qint32 r = selectedReportIndex();
    if (!showingCustomText_ || r < 0 || r >= doc_->reports().size() ||
        doc_->reports().at(r).subreport != ReportClass::kCustom)
        return;
    const QString text = efReport_->toPlainText();
    if (text != rc_->customReportText(r))
        doc_->setCustomReportText(r, text);
}

void ccReports::cbHtmlPreview_Action() {
    if (selectedReportIndex() < 0)
        return;
    // Unchecking sends the manager back to the report's table; syncView then picks what to show.
    if (cbHtmlPreview_->isChecked())
        PreviewHTMLaction();
    else
        rc_->MakeReportVisible();
    syncView();
}

// The viewer is made once, on first use, and needs previewFolder_ to exist; PreviewHTMLaction sets
// the folder before calling this.
HtmlViewer *ccReports::ensurePreview() {
    if (htmlPreview_)
        return htmlPreview_;
    htmlPreview_ = new HtmlViewer(htmlRectbox_);
    htmlPreview_->setObjectName(QStringLiteral("htmlPreview"));
    htmlRectbox_->layout()->addWidget(htmlPreview_);
    // The page itself and nothing from elsewhere; once shown, links in it go nowhere.
    const QString folder = previewFolder_->path();
    const QUrl page = QUrl::fromLocalFile(previewFile());
    // Each request is checked against the preview folder by the viewer policy.
    htmlPreview_->setRequestFilter([folder](const QUrl &url) { return ViewerPolicy::mayLoad(url, folder); });
    // Any navigation to an address other than the preview file is cancelled; the fragment is
    // ignored, so anchors inside the page still work.
    htmlPreview_->setCancelLoad([page](const HtmlViewer::Navigation &navigation) {
        return navigation.url.adjusted(QUrl::RemoveFragment) != page;
    });
    connect(htmlPreview_, &HtmlViewer::DocumentComplete, this, [this](const QUrl &, bool ok) {
        // The arrow keys keep moving through the reports while previews load.
        QTimer::singleShot(20, this, [this] { lbReportList_->setFocus(); });
        emit previewLoaded(ok);
    });
    return htmlPreview_;
}

// Builds the page, makes the temporary folder on first use, writes preview.htm and loads it. The
// folder lives as long as the page; when making it fails, nothing is kept and the next preview
// tries again.
void ccReports::PreviewHTMLaction() {
    const qint32 r = selectedReportIndex();
    if (r < 0 || isLink(doc_->reports().value(r).name))
        return;
    const QString html = previewPage(r);
    // Loaded from a file: a page given as text (a data address) may not pass
    // 2 MB, and a large standings page does.
    if (!previewFolder_) {
        auto folder = std::make_unique<QTemporaryDir>();
        if (!folder->isValid()) {
            TallyhouseGlobals::MsgBoxTh(*prompter_, QStringLiteral("The preview could not be shown."),
                                        folder->errorString());
            return;
        }
        previewFolder_ = std::move(folder);
    }
    const AtomicFile::Result written = AtomicFile::write(previewFile(), html.toUtf8());
    if (!written.ok()) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, QStringLiteral("The preview could not be shown."),
                                    written.message(previewFile()));
        return;
    }
    ensurePreview()->LoadURL(QUrl::fromLocalFile(previewFile()));
    cReportParent_->setCurrentWidget(htmlRectbox_);
}

QString ccReports::previewFile() const {
    // Empty until the temporary folder exists.
    return previewFolder_ ? previewFolder_->filePath(QStringLiteral("preview.htm")) : QString();
}

void ccReports::ShowPreviewWindow() {
    const qint32 r = selectedReportIndex();
    if (r < 0 || isLink(doc_->reports().value(r).name))
        return;
    // Opens the page in a viewer window of its own, given as text.
    wViewer::Open(window_, *doc_, previewPage(r));
}

QString ccReports::previewPage(qint32 r) {
    // The Results bracket page is built from the pool's bracket for the first entry; value(0)
    // gives a default entry when there is none. An error is shown, and the page is still returned.
    if (r == ReportManager::kResultsBracketReport) {
        const BracketPool pool = WebSite::bracketPool(*doc_);
        const BracketPageBuilder builder(*rc_, pool);
        QString error;
        const QString page = builder.BuildBracket(doc_->entries().value(0), &error);
        if (!error.isEmpty())
            TallyhouseGlobals::MsgBoxTh(*prompter_, error, QString());
        return page;
    }
    // The sub-report is the menu's choice, at least 0, or -1 for a report without sub-reports.
    const qint32 sub = rc_->ReportHasSubreports(r) ? std::max(0, pmSubReport_->currentIndex()) : -1;
    const int rows = PoolSettings::webTableRowsCount.get(doc_->store());
    // A row setting N above 0 asks for rows 0 to N-1, so 50 gives rows 0 through 49; 0 or less
    // passes -1.
    return rc_->CreateWebReportOnePage(r, 0, rows > 0 ? rows - 1 : -1, sub);
}

// ---------------------------------------------------------------- the web site

void ccReports::reveal(const QString &folder) {
    // Opens the folder on the desktop; the prompter reports a failure.
    DesktopLinks::open(QUrl::fromLocalFile(folder), *prompter_);
}

void ccReports::bringReportsUpToDate() {
    // Needs a bound session.
    session_->bringReportsUpToDate();
}

void ccReports::reportsRefreshed() {
    // The refreshed signal means new tables went in and the report list was reloaded.
    showLastSelectedReport();
}

// New tables have gone in and the report list was loaded again, without a
// selection. The report shown before is shown again from the new tables when
// the page is on screen, as entering the page does.
void ccReports::showLastSelectedReport() {
    const bool shown = !pageShown_ || pageShown_();
    const int last = PoolSettings::lastSelectedReport.get(doc_->store());
    // -2 makes the selection below tell the manager even when the row equals the one shown before.
    shownRow_ = -2;
    // Signals are blocked so the clearing does not reach lbReportList_Change, which would store -1
    // as the last selected report while the page is shown.
    lbReportList_->selectionModel()->blockSignals(true);
    lbReportList_->clearSelection();
    lbReportList_->setCurrentIndex(QModelIndex());
    lbReportList_->selectionModel()->blockSignals(false);
    // selectRow reaches lbReportList_Change through its signal; otherwise it is called directly so
    // the page shows no report.
    if (shown && last >= 0 && last < rc_->reportList().ListCount())
        lbReportList_->selectRow(last);
    else
        lbReportList_Change();
}

// Reports are brought up to date before anything is asked. A chosen folder skips the dialog; an
// asked-for folder is stored only when its absolute path differs from the stored one, case
// ignored.
void ccReports::CreateAllWebReports(bool revealFolder, const QString &chosenFolder) {
    bringReportsUpToDate();
    QString folder = chosenFolder;
    if (folder.isEmpty()) {
        const QString start = PoolSettings::webSiteFolder.get(doc_->store());
        FileDialogs::Request request;
        request.kind = FileDialogs::Request::Kind::Folder;
        request.parent = window_;
        request.title = QStringLiteral("Choose a Folder to Save the Web files");
        request.prompt = QStringLiteral("Select Folder");
        request.folder = start;
        request.objectName = QStringLiteral("dWebSiteFolder");
        folder = FileDialogs::choose(request);
        if (folder.isEmpty())
            return;
        if (QFileInfo(folder).absoluteFilePath().compare(QFileInfo(start).absoluteFilePath(),
                                                         Qt::CaseInsensitive) != 0)
            doc_->changeSettings([&](FileClass &store) { PoolSettings::webSiteFolder.set(store, folder); });
    }
    if (QString problem = AtomicFile::folderProblem(folder); !problem.isEmpty()) {
        // folderProblem gave a non-empty text, so its first character exists: "folder is
        // read-only" becomes "Folder is read-only.".
        problem[0] = problem.at(0).toUpper();
        TallyhouseGlobals::MsgBoxTh(*prompter_, QStringLiteral("The web site could not be built."),
                                    problem + QLatin1Char('.'));
        return;
    }
    // The page is hidden while the site is built; the progress window is destroyed at the end of
    // the block, before the page is shown again.
    hide();
    WebSiteWriter::Result result;
    {
        QtProgress progress(window_, true);
        result = session_->buildSite(folder, &progress);
    }
    show();
    // When some pages were written the list of unsaved files heads the message; when none was, the
    // general failure does. The folder is revealed only on full success when asked.
    if (!result.ok)
        TallyhouseGlobals::MsgBoxTh(*prompter_,
                                    result.pagesWritten ? WebSiteWriter::listNotSaved
                                                        : QStringLiteral("The web site could not be built."),
                                    result.message);
    else if (revealFolder)
        reveal(folder);
    MenuCommands::requestUpdate();
}

void ccReports::ReportsSaveAsAction() {
    // Link reports and positions beyond the pool's reports have nothing to save.
    const qint32 r = selectedReportIndex();
    if (r < 0 || r >= doc_->reports().size() || isLink(doc_->reports().at(r).name))
        return;
    bringReportsUpToDate();
    FileDialogs::Request request;
    request.kind = FileDialogs::Request::Kind::Save;
    request.parent = window_;
    request.title = QStringLiteral("Save File As...");
    request.prompt = QStringLiteral("Name your file and choose a location.");
    request.folder = PoolSettings::saveReportAsFolder.get(doc_->store());
    request.suggestedName = TallyhouseGlobals::GetValidWebName(doc_->reports().at(r).name) + rc_->HTML_EXT();
    // The Results bracket offers only the first filter of the web page type; other reports offer
    // the filters for the type last used.
    request.nameFilters = r == ReportManager::kResultsBracketReport
                              ? ReportSaveAs::GetLastFilter(QStringLiteral("htm")).mid(0, 1)
                              : ReportSaveAs::GetLastFilter(PoolSettings::lastFilter.get(doc_->store()));
    if (request.nameFilters.isEmpty()) // a remembered type this program does not know
        request.nameFilters = ReportSaveAs::GetLastFilter(QStringLiteral("htm"));
    request.objectName = QStringLiteral("dSaveReportAs");
    const QString path = FileDialogs::choose(request);
    if (path.isEmpty())
        return;
    // The format comes from the file's ending; an empty format means an ending this program does
    // not save.
    const QString format = ReportSaveAs::formatOf(path);
    if (format.isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, ReportSaveAs::kIncorrectName,
                                    ReportSaveAs::kIncorrectNameExplanation);
        return;
    }
    const BracketPool pool = WebSite::bracketPool(*doc_);
    // Unlike the preview, a report without sub-reports passes 0 here.
    const qint32 sub = rc_->ReportHasSubreports(r) ? std::max(0, pmSubReport_->currentIndex()) : 0;
    const ReportSaveAs::Plan plan = ReportSaveAs::plan(*rc_, pool, r, path, sub, rc_->customReportText(r));
    if (!plan.error.isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, QStringLiteral("The report was not saved."), plan.error);
        return;
    }
    // When the plan names its files itself, the names are shown and nothing is saved without a
    // Save.
    if (plan.derivedNames) {
        QStringList names;
        for (const WebPage &page : plan.files)
            names << page.fileName;
        PromptRequest confirm;
        confirm.message = QStringLiteral("Save the report's web pages under these names?");
        confirm.explanation = names.join(QStringLiteral(", "));
        confirm.actionCaption = QStringLiteral("Save");
        confirm.cancelCaption = QStringLiteral("Cancel");
        if (prompter_->ask(confirm) != Prompter::kAction)
            return;
    }
    // The type as it was typed, ".html" as "htm".
    const QString ending = QFileInfo(path).suffix().left(3);
    // Chosen type and folder are remembered before writing, even if the write then fails; an xml
    // save leaves both as they were.
    doc_->rememberSettings([&](FileClass &store) {
        if (format != QLatin1String("xml"))
            PoolSettings::lastFilter.set(store, ending);
        if (format != QLatin1String("xml"))
            PoolSettings::saveReportAsFolder.set(store, plan.folder);
    });
    QString error;
    if (!ReportSaveAs::write(plan, &error)) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, QStringLiteral("The report was not saved."), error);
        return;
    }
    // The folder is revealed only when the pool's setting asks for it.
    if (PoolSettings::showCreatedFilesInFinder.get(doc_->store()))
        reveal(plan.folder);
}

void ccReports::SaveSelectedEntries() {
    // Without a selection callback nothing is saved.
    const QList<int> selected = selectedEntries_ ? selectedEntries_() : QList<int>();
    // Each entry selected now is saved, after a file dialog of its own: it is
    // found again once its file is chosen, whatever the pool held meanwhile.
    QList<EntryTargets> chosen;
    for (const int index : selected)
        chosen.append(EntryTargets::take(*doc_, {index}));
    FileDialogs::Request request;
    request.kind = FileDialogs::Request::Kind::Save;
    request.parent = window_;
    request.title = QStringLiteral("Save Bracket File As...");
    request.prompt = QStringLiteral("Name your file and choose a location.");
    request.folder = TallyhouseGlobals::DefaultFileDirectory();
    request.nameFilters = ReportSaveAs::GetLastFilter(QStringLiteral("htm")).mid(0, 1);
    request.objectName = QStringLiteral("dSaveBracket");
    for (const EntryTargets &target : chosen) {
        // An entry no longer found is skipped; the name suggested holds the entry's ID.
        const QList<int> before = target.find(*doc_, *prompter_).indexes;
        if (before.isEmpty())
            continue;
        request.suggestedName = QStringLiteral("bracket") +
                                QString::number(doc_->entries().at(before.first()).ID) + rc_->HTML_EXT();
        const QString path = FileDialogs::choose(request);
        // Cancelling a dialog ends the whole command, for the entries left too.
        if (path.isEmpty())
            return;
        const QList<int> found = target.find(*doc_, *prompter_).indexes;
        if (found.isEmpty())
            continue;
        // The page shows the pool as it is now, with its reports up to date.
        bringReportsUpToDate();
        const BracketPool pool = WebSite::bracketPool(*doc_);
        const BracketPageBuilder builder(*rc_, pool);
        QString error;
        const QString page = builder.BuildBracket(doc_->entries().at(found.first()), &error);
        if (!error.isEmpty()) {
            TallyhouseGlobals::MsgBoxTh(*prompter_, error, QString());
            // A build error skips this entry only; a write failure below ends the command.
            continue;
        }
        const AtomicFile::Result written = AtomicFile::write(path, page.toUtf8());
        if (!written.ok()) {
            TallyhouseGlobals::MsgBoxTh(*prompter_, QStringLiteral("The bracket was not saved."),
                                        written.message(path));
            return;
        }
        // The next dialog opens in the folder of the file just saved.
        request.folder = QFileInfo(path).absolutePath();
    }
}

// ---------------------------------------------------------------- editing

void ccReports::EditReport(qint32 reportIndex) {
    // The edit works on a copy of the report list, set back whole only when the dialog is
    // accepted; cancelling changes nothing.
    QList<ReportClass> reports = doc_->reports();
    if (reportIndex < 0 || reportIndex >= reports.size())
        return;
    wEditReport dialog(window_);
    dialog.setObjectName(QStringLiteral("wEditReport"));
    const QString tag = QStringLiteral(
        "Entering 'http://' or 'https://' will make this report a link. No Web Report will be created");
    dialog.stLabel(0)->setText(QStringLiteral("Name or Link:"));
    dialog.stLabel(0)->setToolTip(tag);
    dialog.efName()->setToolTip(tag);
    dialog.stLabel(1)->setText(QStringLiteral("Web/Print Title:"));
    dialog.efName()->setText(reports.at(reportIndex).name);
    dialog.efWebName()->setText(reports.at(reportIndex).webName);
    dialog.efName()->selectAll();
    if (dialog.showAsSheet() != QDialog::Accepted)
        return;
    reports[reportIndex].name = dialog.efName()->text();
    reports[reportIndex].webName = dialog.efWebName()->text();
    doc_->setReports(reports);
    const int row = selectedReportRow();
    if (row >= 0) {
        // Columns 0 and 1 of the selected list row take the new name and web title at once.
        rc_->reportList().setCell(row, 0, dialog.efName()->text());
        rc_->reportList().setCell(row, 1, dialog.efWebName()->text());
    }
    lbReportList_Change();
}

// Out-of-range report or field indexes do nothing. f refers into the local copy, which setReports
// then stores whole.
void ccReports::EditField(qint32 reportIndex, qint32 fieldIndex) {
    QList<ReportClass> reports = doc_->reports();
    if (reportIndex < 0 || reportIndex >= reports.size() || fieldIndex < 0 ||
        fieldIndex >= reports.at(reportIndex).fields.size())
        return;
    FieldClass &f = reports[reportIndex].fields[fieldIndex];
    wEditReport dialog(window_);
    dialog.setObjectName(QStringLiteral("wEditReport"));
    dialog.stLabel(1)->setText(QStringLiteral("Column Title:"));
    // The field's extra controls, hidden when the dialog edits a report, are shown.
    for (QWidget *w :
         {static_cast<QWidget *>(dialog.stLabel(2)), static_cast<QWidget *>(dialog.stLabel(3)),
          static_cast<QWidget *>(dialog.efColumnWidth()), static_cast<QWidget *>(dialog.pmAlign())})
        w->setVisible(true);
    dialog.efName()->setText(f.name);
    dialog.efWebName()->setText(f.webName);
    dialog.efColumnWidth()->setText(wEditReport::widthForField(f.width));
    dialog.pmAlign()->setCurrentIndex(f.align);
    if (dialog.showAsSheet() != QDialog::Accepted)
        return;
    f.name = dialog.efName()->text();
    f.webName = dialog.efWebName()->text();
    f.width = wEditReport::widthFromField(dialog.efColumnWidth()->text());
    f.align = dialog.pmAlign()->currentIndex();
    doc_->setReports(reports);
    // Only selected rows whose column 2 holds this field are updated: name, web title and, in
    // column 4, the width.
    const QModelIndexList rows = lbFields_->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows) {
        if (Globals::ValInt(rc_->fieldList().Cell(index.row(), 2)) == fieldIndex) {
            rc_->fieldList().setCell(index.row(), 0, f.name);
            rc_->fieldList().setCell(index.row(), 1, f.webName);
            rc_->fieldList().setCell(index.row(), 4, f.width);
        }
    }
    // The table takes the new heading, width and alignment at once.
    rc_->Refresh();
    applyColumnWidths();
}

void ccReports::moveReportRow(int from, int to) {
    const int count = rc_->reportList().ListCount();
    // Out-of-range rows and a drop on the same row do nothing.
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    // The destination row is passed first, the dragged row second.
    rc_->SetReportOrder(to, from);
    // -2 makes the selection below tell the manager even when the moved row keeps the number shown
    // before.
    shownRow_ = -2;
    selectReportRow(to);
}

void ccReports::moveFieldRow(int from, int to) {
    // The model's row moves first, then the manager reorders the report's fields to match.
    CheckListModel &fields = rc_->fieldList();
    if (from < 0 || to < 0 || from >= fields.ListCount() || to >= fields.ListCount() || from == to)
        return;
    fields.moveRow(from, to);
    // The table takes the new column order at once.
    rc_->ReorderReportFields();
    rc_->reordered = false;
    // The moved field stays selected at its new row.
    lbFields_->selectRow(to);
    applyColumnWidths();
}

// A custom report is copied with its stored text; the reports at index 0 and 1 are copied by the
// manager; any other report does nothing. The copy, added last, is then selected.
void ccReports::DuplicateReport() {
    const qint32 r = selectedReportIndex();
    if (r < 0)
        return;
    const ReportClass &report = doc_->reports().at(r);
    if (report.subreport == ReportClass::kCustom)
        rc_->AddCustomReport(doc_->store().GetString(ReportManager::customReportKey(r), QString()));
    else if (r <= 1)
        rc_->DuplicateReport(r);
    else
        return;
    shownRow_ = -2;
    selectReportRow(rc_->reportList().ListCount() - 1);
}

void ccReports::AddCustomReport() {
    // The new custom report starts with an empty text and is selected at the end of the list.
    rc_->AddCustomReport(QString());
    shownRow_ = -2;
    selectReportRow(rc_->reportList().ListCount() - 1);
}

void ccReports::DeleteSelectedReport() {
    const qint32 r = selectedReportIndex();
    // Only user reports can be deleted; no selection, -1, is below that index and returns as well.
    if (r < ReportManager::kFirstUserReport)
        return;
    PromptRequest request;
    request.message = QStringLiteral("Are you sure you want to delete the selected Report(s)?");
    request.explanation = QStringLiteral("This action cannot be undone.");
    request.actionCaption = QStringLiteral("Delete");
    request.cancelCaption = QStringLiteral("Cancel");
    if (prompter_->ask(request) != Prompter::kAction)
        return;
    // The report selected when the command started, whatever a refresh selected meanwhile.
    rc_->DeleteReport(r);
    // The list is reloaded and the selection cleared, with shownRow_ set so the manager hears the
    // change.
    rc_->LoadReportList();
    shownRow_ = -2;
    selectReportRow(-1);
}

// Each field's check is set and its width recorded; the pool is marked modified once and the
// table's columns follow.
void ccReports::FieldsSetAll(bool checked) {
    CheckListModel &fields = rc_->fieldList();
    for (int row = 0; row < fields.ListCount(); ++row) {
        fields.setCellCheck(row, checked);
        rc_->ChangeReportColumnWidth(row, 0);
    }
    doc_->markModified();
    applyColumnWidths();
}

void ccReports::FieldsToggleSelected() {
    CheckListModel &fields = rc_->fieldList();
    // Each selected field's check flips on its own, so a mixed selection stays mixed the other way
    // round.
    for (const QModelIndex &index : lbFields_->selectionModel()->selectedRows()) {
        fields.setCellCheck(index.row(), !fields.CellCheck(index.row()));
        rc_->ChangeReportColumnWidth(index.row(), 0);
    }
    doc_->markModified();
    applyColumnWidths();
}

// ---------------------------------------------------------------- comparison and seed sums

void ccReports::bCompare_Action() {
    wCompareSelect dialog(*doc_, window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // At most the first 61 chosen entries are kept.
    QList<int> chosen = dialog.selectedEntries().mid(0, 61);
    const QList<qint32> ids = ReportBuilders::compareIds(doc_->entries(), chosen);
    // The comparison's IDs are stored before the report is checked for, so they stay stored even
    // when the pool has no comparison report.
    doc_->changeSettings([&ids](FileClass &store) { PoolSettings::reportsCompareIdArray.set(store, ids); });
    const ReportSnapshot snapshot = ReportRefresh::snapshot(*doc_);
    QList<ReportClass> reports = doc_->reports();
    if (reports.size() <= kCompareReport)
        return;
    // Columns and data source are rebuilt from a snapshot of the pool, then the table is sorted
    // ascending on its first column.
    ReportBuilders::setCompareColumns(reports[kCompareReport], snapshot.entries, chosen);
    doc_->keepReports(reports);
    rc_->ChangeDataSource(ReportBuilders::CompareReportCreateDS(snapshot, chosen), kCompareReport);
    rc_->UpdateSortColumn(0, 1);
    syncView();
}

void ccReports::SumSeeds() {
    // The dialog is not modal and deletes itself when closed; the model and view are its children
    // and go with it.
    auto *dialog = new QDialog(window_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("dSeedSums"));
    dialog->setWindowTitle(QStringLiteral("Sum Seeds"));
    auto *model = new QStandardItemModel(dialog);
    model->setHorizontalHeaderLabels(ReportBuilders::seedSumHeadings());
    for (const ReportRow &row : ReportBuilders::SeedSums(doc_->entries(), doc_->teams())) {
        QList<QStandardItem *> items;
        for (const ReportCell &cell : row)
            items << new QStandardItem(cell.text);
        model->appendRow(items);
    }
    auto *view = new QTableView(dialog);
    view->setObjectName(QStringLiteral("seedSums"));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(view);
    layout->addWidget(buttons);
    dialog->resize(640, 480);
    dialog->show();
}

// ---------------------------------------------------------------- printing

void ccReports::PrintSelectedReport() {
    // The menu command explains that no report is selected; the Print button calls
    // ReportsPrintSelected directly and stays silent.
    if (selectedReportIndex() < 0) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, QStringLiteral("No report is selected."),
                                    QStringLiteral("Please select a report to print."));
        return;
    }
    ReportsPrintSelected();
}

void ccReports::ReportsPrintSelected() {
    const qint32 r = selectedReportIndex();
    if (r < 0)
        return;
    if (r == ReportManager::kResultsBracketReport) {
        // The Results bracket is printed as a bracket, with its own page setup.
        PrintModule::PrintBracket(2, *doc_, {0}, window_);
        return;
    }
    // The page setup the pool keeps for report printing (bracket printing has its own).
    QPrinter printer(QPrinter::HighResolution);
    // Order of steps: stored page setup, page setup dialog, storing its choice, print dialog,
    // headers and footers, printing. Cancelling the page setup stores nothing.
    PageSetupText::read(PoolSettings::printerSettings(doc_->store()), printer);
    if (!PrintModule::hooks().pageSetupDialog(printer, window_))
        return;
    // Kept at once, even when the print dialog is cancelled.
    doc_->updateSettings(
        [&printer](FileClass &s) { PoolSettings::printerSettingsKey.set(s, PageSetupText::write(printer)); });
    if (!PrintModule::hooks().reportPrintDialog(printer, window_))
        return;
    const FileClass &fc = doc_->store();
    // Headers and footers are set from the pool's styled texts for every print.
    rc_->SetHeadersAndFooters(PoolSettings::reportsHeaderStyledText.get(fc),
                              PoolSettings::reportsFooterStyledText.get(fc));
    const qint32 sub = rc_->ReportHasSubreports(r) ? std::max(0, pmSubReport_->currentIndex()) : 0;
    const ReportManager::PrintResult result = ReportPrinting::printReport(*rc_, r, sub, printer);
    if (!result.message.isEmpty())
        TallyhouseGlobals::MsgBoxTh(*prompter_, result.message, QString());
}

// ---------------------------------------------------------------- reset

void ccReports::ResetReports() {
    // The selection is cleared before the reports are replaced, so nothing still points into the
    // old list.
    PromptRequest request;
    request.message =
        QStringLiteral("Are you sure you want to reset the built-in reports to the Tallyhouse defaults?");
    request.explanation = QStringLiteral(
        "This will alter any changes made to report and field names, selections, order and column widths. "
        "Custom reports, links and report copies you added are removed, with their contents.");
    request.actionCaption = QStringLiteral("Reset");
    request.cancelCaption = QStringLiteral("Cancel");
    if (prompter_->ask(request) != Prompter::kAction)
        return;
    selectReportRow(-1);
    // Every key from the new count up to the old one is deleted: 12 reports before and 9 after
    // removes the texts for 9, 10 and 11.
    const qsizetype before = doc_->reports().size();
    doc_->GetDefaultPreferences();
    // The contents of the user reports go with them: no key is left for an
    // index that no report holds.
    for (qsizetype i = doc_->reports().size(); i < before; ++i)
        doc_->deleteCustomReportText(qint32(i));
    doc_->markModified();
    // The manager takes the default reports, reloads its list and the refresh builds the tables
    // again.
    rc_->SetReports();
    rc_->LoadReportList();
    shownRow_ = -2;
    CreateDataSources();
}

void ccReports::RestoreDefaultTemplates() {
    PromptRequest request;
    request.message =
        QStringLiteral("Are you sure you want to reset the templates to the Tallyhouse defaults?");
    request.explanation = QStringLiteral("This can not be un-done once you save your file.");
    request.actionCaption = QStringLiteral("Reset");
    request.cancelCaption = QStringLiteral("Cancel");
    if (prompter_->ask(request) != Prompter::kAction)
        return;
    // Every stored template but the entry form without a submit button.
    for (const QString &name : ReportGlobals::storedTemplateNames()) {
        // Each template is overwritten with what GetTemplate gives for its name.
        if (name != QLatin1String("TH_WebEntryForm_Template_2014_No_Submit.html"))
            doc_->setTemplateText(name, ReportGlobals::GetTemplate(name, doc_->store()));
    }
}

// ---------------------------------------------------------------- menus

void ccReports::AddMenuHandlers() {
    // The handlers are registered with the window and need it.
    if (!window_)
        return;
    auto add = [this](const char *name, std::function<void()> action) {
        // Each handler runs its action and reports the command as handled.
        MenuCommands::addHandler(window_, this, QLatin1String(name), [action] {
            action();
            return true;
        });
    };
    add("FieldsCheckAll", [this] { FieldsSetAll(true); });
    add("FieldsToggleSelected", [this] { FieldsToggleSelected(); });
    add("FieldsUncheckAll", [this] { FieldsSetAll(false); });
    add("ModifyReportStyles", [this] { wCSS::ModifyStylesAction(*doc_, window_); });
    add("ReportsAddReport", [this] { AddCustomReport(); });
    add("ReportsDeleteReport", [this] { DeleteSelectedReport(); });
    add("ReportsDuplicateReport", [this] { DuplicateReport(); });
    add("ReportsEditField", [this] {
        const QModelIndexList rows = lbFields_->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            EditField(selectedReportIndex(), Globals::ValInt(rc_->fieldList().Cell(rows.first().row(), 2)));
    });
    add("ReportsEditReport", [this] { EditReport(selectedReportIndex()); });
    add("ReportsEditTemplates", [this] { wTemplateEdit::openFor(*doc_); });
    add("ReportsResetReports", [this] { ResetReports(); });
    add("ReportsRestoreDefaultTemplates", [this] { RestoreDefaultTemplates(); });
    add("WebReportsPreview", [this] { ShowPreviewWindow(); });
    add("WebReportsCreateAll", [this] {
        CreateAllWebReports(PoolSettings::showCreatedFilesInFinder.get(doc_->store()), QString());
    });
    add("WebReportsReBuildWebsite", [this] {
        CreateAllWebReports(PoolSettings::showCreatedFilesInFinder.get(doc_->store()),
                            PoolSettings::webSiteFolder.get(doc_->store()));
    });
    add("WebReportsSaveAs", [this] { ReportsSaveAsAction(); });
    add("FileSaveEntries", [this] { SaveSelectedEntries(); });
    // The enabler runs Event_EnableMenuItems whenever the menus are brought up to date.
    MenuCommands::addEnabler(window_, this, [this] { Event_EnableMenuItems(); });
}

void ccReports::Event_EnableMenuItems() {
    // Five commands are always enabled; the rest depend on the page being shown and on what is
    // selected.
    for (QAction *item : {ModifyReportStyles(), ReportsAutoUpdate(), ReportsResetReports(),
                          ReportsRestoreDefaultTemplates(), ReportsEditTemplates()})
        item->setEnabled(true);
    const bool shown = !pageShown_ || pageShown_();
    ReportsAddReport()->setEnabled(shown);
    // More than one entry in the pool lets the site be built even while the page is not shown.
    const bool hasEntries = doc_->entries().size() > 1;
    const bool createAll =
        (shown || hasEntries) && MenuCommands::hasHandler(window_, QStringLiteral("WebReportsCreateAll"));
    WebReportsCreateAll()->setEnabled(createAll);
    // Rebuilding needs a folder stored with the pool, besides what building needs.
    WebReportsReBuildWebsite()->setEnabled(
        createAll && MenuCommands::hasHandler(window_, QStringLiteral("WebReportsReBuildWebsite")) &&
        !PoolSettings::webSiteFolder.stored(doc_->store()).isEmpty());
    const qint32 r = selectedReportIndex();
    const bool selected = shown && r >= 0 && r < doc_->reports().size();
    const bool link = selected && isLink(doc_->reports().at(r).name);
    ReportsEditReport()->setEnabled(selected);
    WebReportsSaveAs()->setEnabled(selected && !link &&
                                   MenuCommands::hasHandler(window_, QStringLiteral("WebReportsSaveAs")));
    WebReportsPreview()->setEnabled(selected && !link);
    FieldsCheckAll()->setEnabled(selected && !link);
    FieldsUncheckAll()->setEnabled(selected && !link);
    ReportsDeleteReport()->setEnabled(selected && r >= ReportManager::kFirstUserReport);
    // Left as it was when nothing is selected.
    if (selected)
        ReportsDuplicateReport()->setEnabled(doc_->reports().at(r).subreport == ReportClass::kCustom ||
                                             r <= 1);
    // Editing a field and toggling fields need a selected field row on the shown page.
    const bool field = shown && lbFields_->selectionModel() && lbFields_->selectionModel()->hasSelection();
    ReportsEditField()->setEnabled(field);
    ::FieldsToggleSelected()->setEnabled(field);
}
