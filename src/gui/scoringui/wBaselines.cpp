/*
 * Shows a dialog for taking, listing and deleting standings baselines, for the movement
 * preferences, and for help text built as styled XML. The constructor builds the three tabs and
 * the button row first, then loads the stored settings, then restores the window bounds, then
 * connects the handlers. Because the handlers are connected after loading, the setText and
 * setChecked calls made while loading write nothing back and toggle no enabling. Every change to
 * the baselines goes through doc_.SetBaselines with the entries' places and the row names
 * together, and showRows then rebuilds the list from the store. The tab, bounds and check boxes
 * are written in done, which every way of closing passes through.
 */
#include "gui/scoringui/wBaselines.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/baselines/Baselines.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/styles/XMLStyledText.h"
#include "gui/dialogs/StoredBounds.h"
#include "gui/platform/StyledTextQt.h"

namespace {
const QString kCalculateError = QStringLiteral("ERROR: Problem Calculating Baselines");
// Asked by askReset whenever Baselines::check reports Broken, from checkAgreement or from
// bDelete_Action.
const QString kResetQuestion = QStringLiteral(
    "All entries do not have the same number of baselines. Do you want to reset the baselines?");
const QString kResetExplanation = QStringLiteral("Resetting removes every baseline of every entry and "
                                                 "empties the list. Choose Keep to leave them as they are.");
const QString kDeleteQuestion =
    QStringLiteral("Deleting the selected baselines may require you to adjust your "
                   "tournament results.  Are you sure you want to continue?");

// One run of the help text.
QString run(const QString &text, int size, const char *color, bool bold = false, bool italic = false,
            bool underline = false) {
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("<SectionText Size=\"%1\" Color=\"%2\" Bold=\"%3\" Italic=\"%4\" Underline=\"%5\">"
                          "<![CDATA[%6]]></SectionText>")
        .arg(size)
        .arg(QLatin1String(color), flag(bold), flag(italic), flag(underline), text);
}
// The added newline puts each heading on a line of its own, above the body that follows it.
QString heading(const QString &text) {
    return run(text + u'\n', 12, "000080", true);
}
QString body(const QString &text) {
    return run(text, 11, "000000");
}
QString italic(const QString &text) {
    return run(text, 11, "000000", false, true);
}

// The runs are appended in reading order inside one StyledQuestion root. A "\n\n\n" at the end of
// a section's last body run leaves the gap before the next heading.
QString helpText() {
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><StyledQuestion>");
    x += heading(QStringLiteral("What is the Baselines feature?"));
    x += body(QStringLiteral("Baselines give the standings report its "));
    x += italic(QStringLiteral("Change"));
    x += body(QStringLiteral(" column: how far each entry has moved up or down since the previous baseline, "
                             "much like the daily change of a share price. "));
    x += run(QStringLiteral("Example"), 11, "000000", true, true);
    x += body(QStringLiteral(": Ann was in 10th place at the last baseline and is 2nd now, a movement of +8; "
                             "Bob was 1st and is now 20th, a movement of -19.\n\n\n"));
    x += heading(QStringLiteral("How do I enable this feature?"));
    x += body(QStringLiteral("Tick "));
    x += italic(QStringLiteral("Show Movement on Reports"));
    x += body(QStringLiteral(" on the Preferences tab. The column shows movement only once "));
    x += run(QStringLiteral("at least"), 11, "000000", false, false, true);
    x += body(QStringLiteral(" two baselines exist. Tick "));
    x += italic(QStringLiteral("Prompt when entering The Results"));
    x += body(
        QStringLiteral(" to have this window offered whenever the number of teams left reaches one of the "
                       "counts in "));
    x += italic(QStringLiteral("Teams left in tournament"));
    x += body(QStringLiteral(", "));
    x += run(QStringLiteral("while you fill in The Results by hand (a results download does not prompt)"), 11,
             "800000", true);
    x += body(QStringLiteral(".\n\n\n"));
    x += heading(QStringLiteral("How and When do I create a Baseline?"));
    x += body(QStringLiteral("Besides being prompted, you can press "));
    x += italic(QStringLiteral("Create Baseline"));
    x += body(QStringLiteral(
        " on the Baselines tab at any time you choose, typically after each day of games.\n\n\n"));
    x += heading(QStringLiteral("Important Notes"));
    x += body(QStringLiteral("1. Create the baseline before you build the standings report or the web site; "
                             "movement shows once two baselines are set.\n"
                             "2. If you missed a baseline, delete all baselines and rebuild them by setting "
                             "The Results back step by step.\n"
                             "3. If you do not want the feature, ignore it. If you do, also show the "));
    x += italic(QStringLiteral("Change"));
    x += body(QStringLiteral(" field on the reports that use it."));
    x += QStringLiteral("</StyledQuestion>");
    return x;
}
} // namespace

// A function-local static shared by every wBaselines. It is returned by reference, so a test can
// swap in its own function, and run() always calls through it. By default it shows the dialog
// modally with exec.
std::function<int(wBaselines &window)> &wBaselines::showHook() {
    static std::function<int(wBaselines &)> hook = [](wBaselines &window) { return window.exec(); };
    return hook;
}

// teamsLeft_ is read once, here. bAdd_Action uses this value for both its question and the new
// row's text, even if the results change while the window is open.
wBaselines::wBaselines(PoolDocument &document, Prompter &prompter, QWidget *parent)
    : QDialog(parent), doc_(document), prompter_(prompter) {
    teamsLeft_ = doc_.teamsLeft();
    setObjectName(QStringLiteral("wBaselines"));
    setWindowTitle(QStringLiteral("Baselines"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(340, 355);

    // Created before the tabs because each Create method gives its widgets TabPanel1 as parent.
    TabPanel1 = new QTabWidget(this);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->addTab(CreateBaselinesTab(), QStringLiteral("Baselines"));
    TabPanel1->addTab(CreatePreferencesTab(), QStringLiteral("Preferences"));
    TabPanel1->addTab(CreateHelpTab(), QStringLiteral("Help"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabPanel1, 1);
    layout->addLayout(CreateButtonRow());

    LoadSettings();
    StoredBounds::restore(doc_.store(), PoolSettings::baselinesWindow, this);
    ConnectHandlers();
    // Runs last, so the list is already filled from the store before it may be padded or reset.
    checkAgreement();
}

// The list of baselines, its two buttons and the message under them.
QWidget *wBaselines::CreateBaselinesTab() {
    auto *baselinesTab = new QWidget(TabPanel1);
    lbBaselines = new QTreeWidget(baselinesTab);
    lbBaselines->setObjectName(QStringLiteral("lbBaselines"));
    lbBaselines->setHeaderLabels({QStringLiteral("Baselines Created with:")});
    lbBaselines->setRootIsDecorated(false);
    // Extended selection lets one Delete remove several baselines.
    lbBaselines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbBaselines->setMinimumSize(200, 180);
    bAdd = new QPushButton(QStringLiteral("Create Baseline"), baselinesTab);
    bAdd->setObjectName(QStringLiteral("bAdd"));
    bAdd->setAutoDefault(false);
    bDelete = new QPushButton(QStringLiteral("Delete"), baselinesTab);
    bDelete->setObjectName(QStringLiteral("bDelete"));
    bDelete->setAutoDefault(false);
    // Stays disabled until the selection handler in ConnectHandlers sees a selected row.
    bDelete->setEnabled(false);
    stMessage = new QLabel(baselinesTab);
    stMessage->setObjectName(QStringLiteral("stMessage"));
    stMessage->setWordWrap(true);
    stMessage->setStyleSheet(QStringLiteral("color: #800000;"));
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(bAdd);
    listButtons->addWidget(bDelete);
    listButtons->addStretch();
    auto *baselinesLayout = new QVBoxLayout(baselinesTab);
    baselinesLayout->addWidget(lbBaselines, 1);
    baselinesLayout->addLayout(listButtons);
    baselinesLayout->addWidget(stMessage);
    return baselinesTab;
}

// Movement on the reports, its arrows, and when to offer a baseline.
QWidget *wBaselines::CreatePreferencesTab() {
    auto *prefsTab = new QWidget(TabPanel1);
    cbMovement = new QCheckBox(QStringLiteral("Show Movement on Reports"), prefsTab);
    cbMovement->setObjectName(QStringLiteral("cbMovement"));
    efDOWN = new QLineEdit(prefsTab);
    efDOWN->setObjectName(QStringLiteral("efDOWN"));
    efUP = new QLineEdit(prefsTab);
    efUP->setObjectName(QStringLiteral("efUP"));
    cbPrompt = new QCheckBox(QStringLiteral("Prompt when entering The Results"), prefsTab);
    cbPrompt->setObjectName(QStringLiteral("cbPrompt"));
    efBaselines = new QLineEdit(prefsTab);
    efBaselines->setObjectName(QStringLiteral("efBaselines"));
    // Accepts only digits and commas. An empty field passes too.
    efBaselines->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), efBaselines));
    auto *countsLabel = new QLabel(QStringLiteral("Teams left in tournament:"), prefsTab);
    countsLabel->setObjectName(QStringLiteral("StaticText1_2"));
    countsLabel->setToolTip(QStringLiteral(
        "This is a comma-delimited field where baselines are made after a certain set of games. "
        "\n\nThe default value means tracking is based after the first 16 games have been played, "
        "then 32 games, then 40, etc.\n\nValues must be progresive."));
    auto *downLabel = new QLabel(QStringLiteral("DOWN Arrow Image HTML"), prefsTab);
    downLabel->setObjectName(QStringLiteral("StaticText1_1"));
    auto *upLabel = new QLabel(QStringLiteral("UP Arrow Image HTML"), prefsTab);
    upLabel->setObjectName(QStringLiteral("StaticText1_0"));
    auto *prefsLayout = new QGridLayout(prefsTab);
    // The checkboxes span both columns, while the fields sit in column 1, so this width indents
    // the fields under their checkbox.
    prefsLayout->setColumnMinimumWidth(0, 18);
    prefsLayout->addWidget(cbMovement, 0, 0, 1, 2);
    prefsLayout->addWidget(downLabel, 1, 1);
    prefsLayout->addWidget(efDOWN, 2, 1);
    prefsLayout->addWidget(upLabel, 3, 1);
    prefsLayout->addWidget(efUP, 4, 1);
    prefsLayout->addWidget(cbPrompt, 5, 0, 1, 2);
    prefsLayout->addWidget(countsLabel, 6, 1);
    prefsLayout->addWidget(efBaselines, 7, 1);
    prefsLayout->setRowStretch(8, 1);
    return prefsTab;
}

QWidget *wBaselines::CreateHelpTab() {
    EditField1 = new QTextEdit(TabPanel1);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    // The help is built and loaded once, when the dialog is created.
    StyledTextQt::setStyledText(EditField1, XMLStyledText::LoadStyleFromString(helpText()));
    EditField1->moveCursor(QTextCursor::Start); // the help opens at its beginning
    return EditField1;
}

// Go to Reports... and Close.
QHBoxLayout *wBaselines::CreateButtonRow() {
    auto *goToReports = new QPushButton(QStringLiteral("Go to Reports..."), this);
    goToReports->setObjectName(QStringLiteral("PushButton1"));
    goToReports->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("bClose"));
    // Close is the default button and the other two are not auto-default, so Enter closes the
    // dialog.
    close->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(goToReports);
    buttons->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // GoToReports becomes the result that run returns. Like Close, it passes through the
    // overridden done, so the settings are stored either way.
    connect(goToReports, &QPushButton::clicked, this, [this] { done(GoToReports); });
    return buttons;
}

// The opening steps: the stored tab, list and texts.
void wBaselines::LoadSettings() {
    const FileClass &store = doc_.store();
    // Clamps a stored index to the three tabs: a stored 5 opens tab 2 and a stored -1 opens tab 0.
    TabPanel1->setCurrentIndex(qBound(0, PoolSettings::baselinesWindowPanelIndex.get(store), 2));
    showRows();
    efUP->setText(PoolSettings::reportUpImageUrl.get(store));
    efDOWN->setText(PoolSettings::reportDownImageUrl.get(store));
    const QString counts = PoolSettings::movementBaseline.get(store);
    // The counts are stored with a comma at each end, so one character is stripped from both ends:
    // ",16,32," shows as "16,32". With qMax, a stored string of 0 or 1 characters gives length 0
    // and an empty field.
    efBaselines->setText(counts.mid(1, qMax<qsizetype>(0, counts.size() - 2)));
    const bool movement = PoolSettings::showMovementOnStandings.get(store);
    const bool prompt = PoolSettings::promptForBaselines.get(store);
    cbMovement->setChecked(movement);
    cbPrompt->setChecked(prompt);
    // Prompting is offered only while movement is on. The counts field is enabled while either box
    // is ticked.
    cbPrompt->setEnabled(movement);
    efBaselines->setEnabled(movement || prompt);
}

void wBaselines::ConnectHandlers() {
    // Delete is enabled exactly while at least one row is selected.
    connect(lbBaselines, &QTreeWidget::itemSelectionChanged, this,
            [this] { bDelete->setEnabled(!lbBaselines->selectedItems().isEmpty()); });
    connect(bAdd, &QPushButton::clicked, this, &wBaselines::bAdd_Action);
    connect(bDelete, &QPushButton::clicked, this, &wBaselines::bDelete_Action);
    connect(cbMovement, &QCheckBox::toggled, this, &wBaselines::cbMovement_Action);
    connect(cbPrompt, &QCheckBox::toggled, this, &wBaselines::cbPrompt_Action);
    // Each edit is stored through changeSettings as it happens, so these texts do not wait for
    // Close.
    connect(efUP, &QLineEdit::textChanged, this, [this](const QString &text) {
        doc_.changeSettings([&text](FileClass &s) { PoolSettings::reportUpImageUrl.set(s, text); });
    });
    connect(efDOWN, &QLineEdit::textChanged, this, [this](const QString &text) {
        doc_.changeSettings([&text](FileClass &s) { PoolSettings::reportDownImageUrl.set(s, text); });
    });
    connect(efBaselines, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Adds the enclosing commas that LoadSettings strips. An empty field is stored as ",,",
        // which loads back as empty.
        doc_.changeSettings(
            [&text](FileClass &s) { PoolSettings::movementBaseline.set(s, u',' + text + u','); });
    });
}

// Goes through the hook instead of exec, so a test's replacement decides the result.
int wBaselines::run() {
    return showHook()(*this);
}

// Row texts in list order, so row i names baseline i. This is the names list handed to
// SetBaselines.
QStringList wBaselines::rows() const {
    QStringList out;
    for (int i = 0; i < lbBaselines->topLevelItemCount(); ++i)
        out.append(lbBaselines->topLevelItem(i)->text(0));
    return out;
}

// Rebuilds the list from the store, then disables Delete to match the selection just emptied.
void wBaselines::showRows() {
    lbBaselines->clear();
    for (const QString &text : Baselines::storedRows(doc_.store()))
        lbBaselines->addTopLevelItem(new QTreeWidgetItem(QStringList{text}));
    bDelete->setEnabled(false);
}

// The entries hold as many baselines as the list names. An entry added since
// the last baseline is padded; an entry holding more than the list names
// cannot be matched to it, and the baselines are reset when the manager agrees.
void wBaselines::checkAgreement() {
    // With fewer than two entries no check is made and nothing is padded or reset.
    if (doc_.entries().size() < 2)
        return;
    const QStringList names = rows();
    // The number of row names is the number of baselines each entry is expected to hold. Padding
    // stores padded entries under the same names; Broken asks before anything is removed.
    switch (Baselines::check(doc_.entries(), int(names.size()))) {
    case Baselines::Agreement::Same:
        return;
    case Baselines::Agreement::Padding:
        doc_.SetBaselines(Baselines::padded(doc_.entries(), int(names.size())), names);
        return;
    case Baselines::Agreement::Broken:
        if (askReset())
            reset();
        return;
    }
}

// True only for the Reset button; Keep or any other answer leaves the baselines as they are.
bool wBaselines::askReset() {
    PromptRequest request;
    request.message = kResetQuestion;
    request.explanation = kResetExplanation;
    request.icon = PromptRequest::Icon::Caution;
    request.actionCaption = QStringLiteral("Reset");
    request.cancelCaption = QStringLiteral("Keep");
    return prompter_.ask(request) == Prompter::kAction;
}

// Empties every entry's baselines and the names together, reloads the list and explains the reset
// under it.
void wBaselines::reset() {
    doc_.SetBaselines(Baselines::cleared(doc_.entries()), {});
    showRows();
    stMessage->setText(Baselines::kResetMessage);
}

// Clearing the message first stops a reset notice from staying under a later baseline.
void wBaselines::bAdd_Action() {
    stMessage->clear();
    if (PoolSettings::promptUserBaseline.get(doc_.store())) {
        PromptRequest request;
        request.sheet = true;
        request.message = QStringLiteral("There are ") + QString::number(teamsLeft_) +
                          QStringLiteral(" teams left in the tournanment. ") +
                          QStringLiteral("Are you sure you want to create a new baseline?");
        request.actionCaption = QStringLiteral("Yes");
        request.cancelCaption = QStringLiteral("No");
        request.checkCaption = QStringLiteral("Don't prompt me any more");
        request.checked = false;
        const Prompter::Answer answer = prompter_.askWithCheckBox(request);
        // Stored whichever button was pressed, so ticking the box and answering No still stops
        // later prompts.
        doc_.changeSettings(
            [&answer](FileClass &s) { PoolSettings::promptUserBaseline.set(s, !answer.checked); });
        if (answer.button != Prompter::kAction)
            return;
    }
    // Pads first so the new baseline lands after a full set for every entry. The check below, at
    // size minus 1, therefore tests the old count after padding; Broken, or a failed SetBaselines,
    // shows the error and leaves the list as it was.
    QStringList names = rows();
    if (Baselines::check(doc_.entries(), int(names.size())) == Baselines::Agreement::Padding)
        doc_.SetBaselines(Baselines::padded(doc_.entries(), int(names.size())), names);
    names.append(Baselines::rowText(teamsLeft_));
    // The new places are worked out for every entry first and stored in one
    // step, so a baseline is either taken whole or not at all.
    if (Baselines::check(doc_.entries(), int(names.size()) - 1) == Baselines::Agreement::Broken ||
        !doc_.SetBaselines(Baselines::withBaseline(doc_.entries()), names)) {
        PromptRequest request;
        request.message = kCalculateError;
        prompter_.ask(request);
        return;
    }
    showRows();
}

void wBaselines::bDelete_Action() {
    // The indices come out ascending because the loop walks the rows top to bottom.
    QList<int> selected;
    for (int i = 0; i < lbBaselines->topLevelItemCount(); ++i)
        if (lbBaselines->topLevelItem(i)->isSelected())
            selected.append(i);
    if (selected.isEmpty())
        return;
    PromptRequest request;
    request.sheet = true;
    request.message = kDeleteQuestion;
    request.actionCaption = QStringLiteral("Yes");
    request.cancelCaption = QStringLiteral("No");
    if (prompter_.ask(request) != Prompter::kAction)
        return;
    QStringList names = rows();
    // Runs the same agreement check as opening: Broken ends the delete after the reset question,
    // and Padding fills in entries first so withoutRows sees one place per row.
    switch (Baselines::check(doc_.entries(), int(names.size()))) {
    case Baselines::Agreement::Broken:
        if (askReset())
            reset();
        return;
    case Baselines::Agreement::Padding:
        doc_.SetBaselines(Baselines::padded(doc_.entries(), int(names.size())), names);
        break;
    case Baselines::Agreement::Same:
        break;
    }
    const QList<QStringList> kept = Baselines::withoutRows(doc_.entries(), selected);
    // Removes from the highest index down so earlier removals do not shift later ones: selecting
    // {1,3} in [a,b,c,d] removes d, then b, giving [a,c]. Going forward would remove b and then
    // d's old slot, which now holds nothing.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it)
        names.removeAt(*it);
    doc_.SetBaselines(kept, names);
    showRows();
}

// Unticking movement also unticks prompting. That change fires cbPrompt_Action(false), which
// disables the counts field.
void wBaselines::cbMovement_Action(bool on) {
    cbPrompt->setEnabled(on);
    if (!on)
        cbPrompt->setChecked(false);
}

void wBaselines::cbPrompt_Action(bool on) {
    efBaselines->setEnabled(on);
}

// Reads the widgets first, then writes the bounds, tab and both checkboxes in one settings change.
// Close, Go to Reports and any other call to done all pass here before the dialog ends with its
// result.
void wBaselines::done(int result) {
    const int tab = TabPanel1->currentIndex();
    const bool movement = cbMovement->isChecked();
    const bool prompt = cbPrompt->isChecked();
    doc_.changeSettings([&](FileClass &s) {
        StoredBounds::store(s, PoolSettings::baselinesWindow, this);
        PoolSettings::baselinesWindowPanelIndex.set(s, tab);
        PoolSettings::showMovementOnStandings.set(s, movement);
        PoolSettings::promptForBaselines.set(s, prompt);
    });
    QDialog::done(result);
}
