/*
 * Builds the modal new-pool wizard as seven pages in one stacked widget and keeps them in step
 * with the NewPoolWizard state it holds. Back and Next move the state first, then showPage reads
 * the page index and button states back from it. Field, checkbox and team-list edits go straight
 * into the state through per-index lambdas. Each run ends through endRun: Finish saves the
 * settings and returns NewPool, a file picked on the welcome page returns OpenFile, and Cancel or
 * Escape cancels the state and returns Cancelled. The scoring page and the connection dialog come
 * from WizardPanels factories when registered, and from a plain page or message when not.
 */
#include "gui/wizard/wWizard.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

#include "core/app/AppPreferences.h"
#include "core/app/FileType.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/app/Menu.h"
#include "gui/controls/cRectangle.h"
#include "gui/mail/dSMTP_Server.h"
#include "gui/platform/FileDialogs.h"
#include "gui/platform/QtPrompter.h"

namespace {

// Plain text, so markup-like characters in captions show as typed; word wrap lets long captions
// fit the fixed page width. A pointSize of 0 keeps the inherited size, so label(text, page, 18,
// true) gives an 18-point bold heading and label(text, page) leaves the font untouched.
QLabel *label(const QString &text, QWidget *parent, int pointSize = 0, bool bold = false) {
    auto *l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (pointSize > 0 || bold) {
        QFont font = l->font();
        if (pointSize > 0)
            font.setPointSize(pointSize);
        font.setBold(bold);
        l->setFont(font);
    }
    return l;
}

// A horizontal sunken rule; the object name lets it be found by name, as the two uses name
// Separator1 and Separator2.
QFrame *separator(QWidget *parent, const char *name) {
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A page that stands in for a settings panel not part of the program.
QWidget *laterPage(const QString &what, QWidget *parent) {
    // The text gets stretch 1 and centre alignment, so the message sits in the middle of the page
    // whatever its height.
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    QLabel *text = label(WizardPanels::laterInPreferencesText(what), page);
    text->setObjectName(QStringLiteral("stLater"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text, 1);
    return page;
}

} // namespace

// state_ is built from the same pool that pool_ refers to, and it is declared after pool_ and
// keyring_, so both references are already bound when it is constructed.
wWizard::wWizard(PoolDocument &pool, Keyring &keyring, QWidget *parent, Prompter *prompter)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      pool_(pool), keyring_(keyring), state_(pool) {
    setObjectName(QStringLiteral("wWizard"));
    setWindowTitle(QStringLiteral("Tallyhouse Wizard"));
    setModal(true);
    setMinimumSize(520, 436);
    // With no prompter given, the wizard creates a QtPrompter over itself and owns it through
    // ownPrompter_, so prompter_ stays valid for the wizard's whole life.
    if (!prompter) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
        prompter = ownPrompter_.get();
    }
    prompter_ = prompter;

    // showPage passes state_.page() straight to setCurrentIndex, so the addWidget order below must
    // match the state's page numbering; reordering these calls would show the wrong page for each
    // step.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageWizard"));
    pages_->setMinimumHeight(380);
    pages_->addWidget(welcomePage());
    pages_->addWidget(overviewPage());
    pages_->addWidget(fieldsPage());
    // Called after pages_ exists, because the factory and the fallback page both take pages_ as
    // parent.
    pages_->addWidget(scoringPage());
    pages_->addWidget(connectionPage());
    pages_->addWidget(teamsPage());
    pages_->addWidget(finishPage());

    // Each button gets an object name, so tests and the accessors find it, and a minimum width of
    // 80 so short captions line up.
    const auto button = [this](const char *caption, const char *name) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(80);
        // No button is the default one: Return does not end the wizard.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    cancel_ = button("Cancel", "bCancel");
    back_ = button("Back", "bBack");
    next_ = button("Next", "bNext");
    finish_ = button("Finish", "bFinish");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    buttons->addWidget(back_);
    buttons->addWidget(next_);
    buttons->addWidget(finish_);

    auto *layout = new QVBoxLayout(this);
    // The menu bar comes from the shared MenuBar1 instance; setMenuBar places it above the pages,
    // outside the normal vertical flow.
    QMenuBar *bar = MenuBar1::instance()->createMenuBar(this);
    layout->setMenuBar(bar);
    layout->addWidget(pages_, 1);
    layout->addWidget(separator(this, "Separator1"));
    layout->addLayout(buttons);

    // reject is overridden, so Cancel also cancels the state before the run ends.
    connect(cancel_, &QPushButton::clicked, this, &wWizard::reject);
    // The state moves first; showPage then reads the new page and whether Back and Next are still
    // allowed.
    connect(back_, &QPushButton::clicked, this, [this] {
        state_.Back();
        showPage();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        state_.Next();
        showPage();
    });
    connect(finish_, &QPushButton::clicked, this, &wWizard::bFinish_Action);
    // Shows the state's starting page and sets Back and Next before the dialog first appears.
    showPage();
}

wWizard::~wWizard() = default;

// ---------------------------------------------------------------- pages

QWidget *wWizard::welcomePage() {
    auto *page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("pageWelcome"));
    auto *layout = new QVBoxLayout(page);
    auto *picture = new QWidget(page);
    picture->setObjectName(QStringLiteral("Canvas1"));
    picture->setFixedSize(100, 51);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(separator(page, "Separator2"));
    QLabel *heading = label(QStringLiteral("Welcome to Tallyhouse 2014"), page, 18, true);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    // Button ids 0 to 2 match the caption order, and rbFile_Action receives that id: 0 new file, 1
    // a current file, 2 an older file.
    auto *group = new QButtonGroup(page);
    const char *captions[3] = {"Create New Pool File", "Open Tallyhouse File", "Open 2005 or Later File"};
    for (int i = 0; i < 3; ++i) {
        auto *rb = new QRadioButton(QLatin1String(captions[i]), page);
        rb->setObjectName(QStringLiteral("rbFile_%1").arg(i));
        group->addButton(rb, i);
        rbFile_ << rb;
        layout->addWidget(rb);
    }
    // Create New is the default choice. setChecked does not emit idClicked, so no file dialog
    // opens here.
    rbFile_.at(0)->setChecked(true);
    layout->addWidget(
        label(QStringLiteral("(NOTE: Be sure to choose \"Save As\", otherwise your original file "
                             "will be overwritten)"),
              page));
    layout->addStretch(1);
    QLabel *bypass = label(QStringLiteral("Select the FINISH button now to create a new file and bypass this "
                                          "wizard. Tallyhouse defaults values will be used."),
                           page);
    bypass->setAlignment(Qt::AlignCenter);
    layout->addWidget(bypass);
    // A click, not a toggle: the file dialog opens each time the button is chosen.
    connect(group, &QButtonGroup::idClicked, this, &wWizard::rbFile_Action);
    return page;
}

QWidget *wWizard::overviewPage() {
    auto *page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("pageOverview"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("Create a New Pool"), page, 0, true));
    const QString text = QStringLiteral(
        "You will now begin the process of creating a new pool.  Please keep in mind that ALL values "
        "assigned in "
        "this wizard can be changed from the PREFERENCES menu item.\n\n"
        "This wizard will guide you through the following areas:\n\n"
        "   -> Pool Setup\n"
        "   -> Scoring Options\n"
        "   -> Connection settings (email, internet)\n"
        "   -> Import Tournament Teams\n"
        "   -> Save the file\n\n"
        "NOTE: At any time during this setup you may accept Tallyhouse's default settings by selecting the "
        "'Finish' button below.");
    QLabel *body = label(text, page);
    body->setObjectName(QStringLiteral("stOverview"));
    layout->addWidget(body);
    layout->addStretch(1);
    return page;
}

QWidget *wWizard::fieldsPage() {
    auto *page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("pageFields"));
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("Modifiable Field Names for Pool Entries"), page, 0, true), 1);
    top->addWidget(label(QStringLiteral("* Required Field"), page));
    layout->addLayout(top);
    layout->addWidget(
        label(QStringLiteral("These fields are used to uniquely identify your pool entrants as well "
                             "as keep track of other important information."),
              page));
    auto *grid = new QGridLayout;
    // For each field i, the line edit and checkbox start from state_ and write back by the same
    // index. Every field gets both widgets, including disabled and hidden ones, so fldInfo_ and
    // cbMultiline_ stay index-aligned with fields().
    for (int i = 0; i < NewPoolWizard::kFields; ++i) {
        const NewPoolWizard::Field &field = NewPoolWizard::fields()[i];
        auto *name = new QLineEdit(state_.fieldName(i), page);
        name->setObjectName(QStringLiteral("fldInfo_%1").arg(i));
        name->setFixedWidth(125);
        name->setEnabled(field.editable);
        fldInfo_ << name;
        grid->addWidget(name, i, 0);
        // An empty label still fills column 1, so every row's checkbox lines up in column 2.
        QLabel *mark = label(field.required ? QStringLiteral("*") : QString(), page, 14);
        grid->addWidget(mark, i, 1);
        auto *box = new QCheckBox(QStringLiteral("Field has multiple lines"), page);
        box->setObjectName(QStringLiteral("cbMultiline_%1").arg(i));
        box->setChecked(state_.multiline(i));
        box->setVisible(field.multilineShown);
        cbMultiline_ << box;
        grid->addWidget(box, i, 2);
        // The edit was built with its text already set, so connecting afterwards means the initial
        // value is not echoed back into state_.
        connect(name, &QLineEdit::textChanged, this,
                [this, i](const QString &text) { state_.setFieldName(i, text); });
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { state_.setMultiline(i, on); });
    }
    // Column 3 is empty and takes the spare width, keeping the three used columns at their natural
    // sizes on the left.
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(
        label(QStringLiteral("You have the option (via PREFERENCES) of including these fields on "
                             "selected reports. Two fields are required."),
              page));
    return page;
}

QWidget *wWizard::scoringPage() {
    // A factory counts only when it is non-empty. Its Panel is copied into scoring_, so its apply
    // later reaches SaveSettings at Finish.
    if (const WizardPanels::PanelFactory &factory = WizardPanels::scoringPanel())
        scoring_ = factory(pool_, pages_);
    // This covers both no registered factory and a factory that returned no widget. In either case
    // apply stays as it was, empty when nothing was registered.
    if (!scoring_.widget)
        scoring_.widget = laterPage(QStringLiteral("scoring settings"), pages_);
    // Named on both paths, so ccScorePrefs() and lookups by name find whichever widget the page
    // holds.
    scoring_.widget->setObjectName(QStringLiteral("ccScorePrefs"));
    // At least the page's design size, and never less than the panel's
    // controls need (its two-line headings were squeezed to one line's height).
    scoring_.widget->setMinimumSize(scoring_.widget->minimumSizeHint().expandedTo(QSize(473, 380)));
    return scoring_.widget;
}

QWidget *wWizard::connectionPage() {
    auto *page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("pageConnection"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("Connection Settings"), page, 0, true));
    email_ = new QPushButton(QStringLiteral("Email Account Settings..."), page);
    email_->setObjectName(QStringLiteral("bEmail_Settings"));
    email_->setAutoDefault(false);
    layout->addWidget(email_, 0, Qt::AlignLeft);
    layout->addWidget(
        label(QStringLiteral(
                  "Select this button to enter the settings which allow you to send emails from within "
                  "Tallyhouse. These settings should be the same as those you enter in you email application "
                  "such as Outlook, Entourage or Mail. If you are not sure what these settings are you will "
                  "need to contact your Internet Service Provider."),
              page));
    connection_ = new QPushButton(QStringLiteral("Connection Settings..."), page);
    connection_->setObjectName(QStringLiteral("bConnection_Settings"));
    connection_->setAutoDefault(false);
    layout->addWidget(connection_, 0, Qt::AlignLeft);
    layout->addWidget(
        label(QStringLiteral("This is where you would enter in proxy information, if your ISP requires "
                             "this. If not, simply select \"Direct Connection\" to the internet "
                             "option. "),
              page));
    layout->addStretch(1);
    connect(email_, &QPushButton::clicked, this, &wWizard::bEmail_Settings_Action);
    connect(connection_, &QPushButton::clicked, this, &wWizard::bConnection_Settings_Action);
    return page;
}

QWidget *wWizard::teamsPage() {
    auto *page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("pageTeams"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(label(QStringLiteral("Import Tournament Teams"), page, 0, true));
    layout->addWidget(
        label(QStringLiteral("This year's tournament teams are announced on Selection Sunday "
                             "(Sunday, March 16th). They can be downloaded about two hours after "
                             "the announcement."),
              page, 0, true));
    layout->addWidget(
        label(QStringLiteral("You can change, edit or import the teams at any time later with the "
                             "File menu's \"Get Tournament Teams...\" command. Which teams should "
                             "this file use for now?"),
              page));
    pmTeams_ = new QComboBox(page);
    pmTeams_->setObjectName(QStringLiteral("pmTeams"));
    pmTeams_->setMinimumWidth(280);
    // Rows are added in teamLists() order, so a combo row is the index that selectTeamList
    // expects.
    for (const NewPoolWizard::TeamList &list : NewPoolWizard::teamLists())
        pmTeams_->addItem(list.caption);
    // Set before the connect below, so choosing the starting row does not call selectTeamList.
    pmTeams_->setCurrentIndex(state_.teamRow());
    layout->addWidget(pmTeams_, 0, Qt::AlignLeft);
    layout->addWidget(
        label(QStringLiteral("About the First Four: since 2011 the field has 68 teams. Four play-in "
                             "games are played on the Tuesday and Wednesday after Selection Sunday "
                             "(March 16): two decide two of the No. 16 seeds, and two are played "
                             "among the last four of the 37 at-large teams."),
              page));
    layout->addStretch(1);
    connect(pmTeams_, &QComboBox::currentIndexChanged, this, [this](int row) { state_.selectTeamList(row); });
    return page;
}

QWidget *wWizard::finishPage() {
    auto *page = new QWidget(pages_);
    page->setObjectName(QStringLiteral("pageFinish"));
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    auto *picture = new QWidget(page);
    picture->setObjectName(QStringLiteral("Canvas2"));
    picture->setFixedSize(94, 52);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    // The box's look is set by the cRectangle arguments. The minimum size keeps the centred
    // heading inside it on two lines at most.
    auto *box = new cRectangle(page);
    box->setObjectName(QStringLiteral("cRectangle1"));
    box->setLook(5, Qt::white, Qt::black);
    box->setMinimumSize(290, 104);
    auto *inside = new QVBoxLayout(box);
    QLabel *ready =
        label(QStringLiteral("That's it.  We are ready to create a new Tallyhouse 2014 file."), box, 0, true);
    ready->setObjectName(QStringLiteral("stReady"));
    ready->setAlignment(Qt::AlignCenter);
    // The heading's text colour is fixed to black instead of following the dialog palette.
    QPalette black = ready->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    ready->setPalette(black);
    inside->addWidget(ready);
    layout->addWidget(box, 0, Qt::AlignHCenter);
    layout->addStretch(2);
    return page;
}

// ---------------------------------------------------------------- commands

void wWizard::showPage() {
    // Back and Next are enabled from the state on every page change; Finish and Cancel stay
    // enabled on all pages.
    pages_->setCurrentIndex(state_.page());
    back_->setEnabled(state_.canGoBack());
    next_->setEnabled(state_.canGoNext());
}

// Choosing Create New just clears any chosen file and the wizard goes on. The other two choices
// open a file dialog first.
void wWizard::rbFile_Action(int index) {
    if (index == 0) {
        state_.chooseFile(QString());
        return;
    }
    // Index 2 uses the older-format title and filter; index 1 uses the current ones.
    const bool older = index == 2;
    const QString chosen = FileDialogs::chooseOpenFile(
        this,
        older ? QStringLiteral("Select a Tallyhouse 2005 or later file...")
              : QStringLiteral("Select a File to Open"),
        AppPreferences::defaultFileDirectory(),
        FileTypeRegistry::nameFilters(QString::fromLatin1(older ? TallyhouseGlobals::DIALOG_FILTER_2005
                                                                : TallyhouseGlobals::DIALOG_FILTER)));
    // A cancelled dialog returns the selection to Create New and clears the file, so the wizard
    // stays open on the welcome page.
    if (chosen.isEmpty()) {
        rbFile_.at(0)->setChecked(true);
        state_.chooseFile(QString());
        return;
    }
    // The path is stored before the run ends, so the opener can read it from state().file() after
    // exec() returns OpenFile.
    state_.chooseFile(chosen);
    endRun(OpenFile);
}

// Finish is allowed from any page; whatever the pages have not changed keeps the state's defaults.
void wWizard::bFinish_Action() {
    try {
        // The scoring panel's apply is passed through, possibly empty, so SaveSettings decides
        // when the panel's settings are stored.
        state_.SaveSettings(scoring_.apply);
    } catch (const std::exception &) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, QStringLiteral("ERROR: problem in saving file from Wizard"),
                                    QString());
        return;
    }
    endRun(NewPool);
}

// The dialog has no parent; application modality still blocks the wizard while it runs. The pool
// is marked modified only when the dialog is accepted.
void wWizard::bEmail_Settings_Action() {
    dSMTP_Server dialog(pool_, keyring_, nullptr, prompter_);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() == QDialog::Accepted)
        pool_.markModified();
}

void wWizard::bConnection_Settings_Action() {
    // A registered runner handles the whole dialog, parented to the wizard. Without one, a message
    // says the settings can be changed later in the preferences.
    if (const WizardPanels::DialogRunner &runner = WizardPanels::internetSettings()) {
        runner(pool_, this);
        return;
    }
    TallyhouseGlobals::MsgBoxTh(
        *prompter_, WizardPanels::laterInPreferencesText(QStringLiteral("internet connection settings")),
        QString());
}

// Escape and the Cancel button both arrive here; the state is cancelled before done() ends the
// run.
void wWizard::reject() {
    state_.Cancel();
    endRun(Cancelled);
}

// done() sets the value exec() returns, which is one of the Result values.
void wWizard::endRun(int result) {
    // Hiding ends the modal run; the opener closes the window.
    done(result);
}

// The shared menu's Quit item is disabled while the wizard shows; the lookup is by name and is
// skipped when the item is absent.
void wWizard::showEvent(QShowEvent *event) {
    if (QAction *quit = MenuBar1::instance()->item(QStringLiteral("FileQuit")))
        quit->setEnabled(false);
    QDialog::showEvent(event);
}

// The state's closeRequest decides whether a close is accepted outright.
void wWizard::closeEvent(QCloseEvent *event) {
    if (state_.closeRequest()) {
        event->accept();
        return;
    }
    // Before the run is complete a close is a cancel: the wizard only hides.
    event->ignore();
    // Ending the run only while visible keeps a close that arrives after the wizard is already
    // hidden from calling done() again.
    if (isVisible())
        endRun(Cancelled);
}
