/*
 * Builds the nine-page web entry form wizard panel and keeps it in step with a WebEntryForm model,
 * form_. Each editable control is registered at creation in texts_ or boxes_ together with the
 * model field it shows. An edit writes into the model and calls refresh(), which rewrites every
 * control from form_.controls() with refreshing_ set, so its own writes do not feed back into the
 * model. The model decides the current page, the captions and which options are enabled or
 * visible, while Next, Back and the radio groups only forward to it. The file actions write mail
 * scripts, the form page or a link page and then open the folder that holds them.
 */
#include "gui/webform/ccWebEntryForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "core/model/PoolSettings.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/webform/WebFormBuilder.h"
#include "core/webform/WebFormFiles.h"
#include "gui/controls/PanelBuilder.h"
#include "gui/controls/StaticText_URL.h"
#include "gui/controls/cButton.h"
#include "gui/dialogs/wTips.h"
#include "gui/platform/DesktopLinks.h"
#include "gui/platform/FileDialogs.h"
#include "gui/resources/ResourcePictures.h"
#include "gui/styles/wTemplateEdit.h"

namespace {
using Text = WebEntryForm::Text;
using Box = WebEntryForm::Box;

// The two font sizes of the panel: the system font and a smaller one for
// labels of fields, help texts, check boxes and radio buttons.
QFont smallFont(const QWidget *w) {
    // 85% of the widget's font, never below 7 points. For example, 9 pt gives 7.65 pt, while 8 pt
    // gives 6.8 pt, which is raised to 7.
    QFont font = w->font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() * 0.85));
    return font;
}

enum class Style { Title, FieldLabel, Help, Text, SmallWrap, Bold, SmallBold };

QLabel *label(QWidget *parent, const QString &name, const QString &text, Style style) {
    QLabel *l = PanelBuilder(parent).label(name, text);
    // Plain text, so characters such as "<" or "&" in the captions show as typed.
    l->setTextFormat(Qt::PlainText);
    QFont font = l->font();
    // Title is a fixed 14 pt bold; the other styles start from the widget's own font or from
    // smallFont.
    switch (style) {
    case Style::Title:
        font.setBold(true);
        font.setPointSize(14);
        break;
    case Style::FieldLabel:
        font = smallFont(l);
        font.setBold(true);
        // Field labels are right-aligned so they sit against the field column of the grid.
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Style::Help:
    case Style::SmallWrap:
        font = smallFont(l);
        l->setWordWrap(true);
        break;
    case Style::Text:
        l->setWordWrap(true);
        break;
    case Style::Bold:
        font.setBold(true);
        break;
    case Style::SmallBold:
        font = smallFont(l);
        font.setBold(true);
        break;
    }
    l->setFont(font);
    return l;
}

// A member of the set of fixed texts, named by its index.
QLabel *text(QWidget *parent, int index, const QString &text, Style style) {
    // The index only builds the object name, "StaticText1_41" for index 41; it does not place the
    // label.
    return label(parent, QStringLiteral("StaticText1_%1").arg(index), text, style);
}

void colour(QWidget *w, QRgb rgb) {
    QPalette p = w->palette();
    // WindowText is the role a QLabel draws its text with, so this changes only the text colour.
    p.setColor(QPalette::WindowText, QColor(rgb));
    w->setPalette(p);
}

// The paragraphs of a text joined by one empty line each.
QString paragraphs(std::initializer_list<const char *> parts) {
    QStringList out;
    for (const char *part : parts)
        out << QString::fromUtf8(part);
    // For example, {"a", "b"} gives "a\n\nb".
    return out.join(QStringLiteral("\n\n"));
}

const QStringList kWebPage{QStringLiteral("Web Page (*.htm *.html)")};

// The save dialog of a mail script or of the form page.
QString chooseWebEntryFile(QWidget *parent, const QString &folder, const QString &name,
                           const QStringList &filters) {
    // A save dialog whose folder, suggested name and filters come from the caller; an empty result
    // means the dialog was cancelled.
    FileDialogs::Request request;
    request.kind = FileDialogs::Request::Kind::Save;
    request.parent = parent;
    request.title = QStringLiteral("Save your file");
    request.prompt = QStringLiteral("Enter a filename");
    request.acceptLabel = QStringLiteral("Select");
    request.folder = folder;
    request.suggestedName = name;
    request.nameFilters = filters;
    request.objectName = QStringLiteral("WebEntrySaveDialog");
    return FileDialogs::choose(request);
}

// Shared by the Simple page and the address page; each page creates its own label from it.
const QString kSendToHelp =
    QStringLiteral("The email address or addresses (separated by \",\"; Two Max) where the "
                   "data will  be sent. (i.e. Tallyhouse managers)");
const QString kTitleHelp =
    QStringLiteral("This title will show up on the Web Entry form and will also show up on "
                   "the \"Subject\" field of each email you receive.");
const QString kRedirectHelp =
    QStringLiteral("This is the Web Page (http://...) where your participants will be "
                   "sent to once they successfully complete the Web Entry Form");
const QString kOtherScripts = QStringLiteral(
    "(Note: Other Form handling scripts are available and, if properly configured to process ALL form "
    "elements, will work fine. Contact your hosting provider to see what form handling processing options "
    "are "
    "available)");
const QString kJMailAddress = QStringLiteral("http://www.dimac.net/");
const QString kPhpAddress = QStringLiteral("https://www.php.net/");

// Room kept free at the top right of every page for the help button.
constexpr int kHelpRoom = 44;

// The methods of page 1: the index of the description's text, the
// description under the option, and the option's help tag.
struct MethodText {
    // index names the description label through text(), text is the description under the option,
    // and tip becomes the radio button's tool tip.
    int index;
    QString text;
    QString tip;
};

// Entry m describes button m of rbWebType_, so the order must follow the captions in
// CreateMethodPage.
std::array<MethodText, 4> methodTexts() {
    return {{
        {10,
         QStringLiteral(
             "Requires an Email address; Form and scripts hoted on our servers. Team names are preset "
             "and can not be modified."),
         paragraphs(
             {"We host the form and the script (this processes the form). Your users will fill out the Web "
              "Entry Form and an email will be sent to you which can then be uploaded into Tallyhouse.",
              "The drawbacks to using this option is your users will only fill out two fields (Display "
              "Name and Email) as well as not having the ability to use customized team names and "
              "records on the form. ",
              "In addition, you will rely on our servers for the form and processing script. An unusual "
              "amount of traffic is expected during the first week of the tournament and you and your "
              "users may experience delays or timeouts."})},
        {11,
         QStringLiteral(
             "Requires only an Email address. Ideally would be stored on your  web site to be accessed "
             "by your users but form can be sent via email. Scripts are hosted on our servers."),
         paragraphs(
             {"The Web Entry form will be hosted on your web site but you don't need to worry about the "
              "form processing script as it will be hosted on our servers.",
              "This allows you to control the look and feel of your form as well as include more input "
              "fields for your users to fill out. ",
              "The drawback to using this option is you will rely on our servers for the processing "
              "script. An unusual amount of traffic is expected during the first week of the tournament "
              "and you and your users may experience delays or timeouts."})},
        {14,
         QStringLiteral(
             "Requirements: Web hosting service with ASP or PHP scripting ability. Built-in ASP script "
             "requires JMail 4.4."),
         paragraphs(
             {"You are in full control and will have the reliability of using your own server for the form "
              "and processing script.",
              "The drawback is you will need to know how to set up cgi scripts to run on your server."})},
        {21,
         QStringLiteral(
             "Generates required Tallyhouse information which can be copied/pasted into Import area of "
             "Tallyhouse. (Database option will NOT be used)."),
         QStringLiteral(
             "This option is used if you would like to have a way to collect picks without submitting "
             "a form. Your users would fill out the form, select \"Generate Bracket\" and then would "
             "copy the data that is generated on the form.")},
    }};
}

// The text a field shows.
QString textOf(const WebFormControls &c, Text field) {
    // Rules and LimitGames are not shown in line edits; refresh() writes them to efRules_ and
    // comboLimitGames_ itself, and here they give an empty text.
    switch (field) {
    case Text::SimpleEmail:
        return c.simpleEmail;
    case Text::SimpleTitle:
        return c.simpleTitle;
    case Text::SimpleRedirect:
        return c.simpleRedirect;
    case Text::SimpleUrl:
        return c.simpleUrl;
    case Text::Email:
        return c.email;
    case Text::Title:
        return c.title;
    case Text::Redirect:
        return c.redirect;
    case Text::TieText:
        return c.tieText;
    case Text::MailServer:
        return c.mailServer;
    case Text::AspScriptUrl:
        return c.aspScriptUrl;
    case Text::ActionPath:
        return c.actionPath;
    case Text::Rules:
    case Text::LimitGames:
        break;
    }
    return QString();
}

// Whether a check box is checked and whether it is enabled.
std::pair<bool, bool> boxState(const WebFormControls &c, Box which, int index) {
    // Boxes start enabled; only Include, Required and FirstFourTop take their enabled state from
    // the index or the model.
    bool on = false;
    bool enabled = true;
    switch (which) {
    case Box::Include:
        on = c.include[size_t(index)];
        // The Include boxes at indexes 0 and 1 are never enabled, so their check state comes only
        // from the model.
        enabled = index >= 2;
        break;
    case Box::Required:
        on = c.required[size_t(index)];
        enabled = c.requiredEnabled[size_t(index)];
        break;
    case Box::ConfirmEmail:
        on = c.confirmEmail;
        break;
    case Box::ValidateEmail:
        on = c.validateEmail;
        break;
    case Box::Horizontal:
        on = c.horizontal;
        break;
    case Box::ShowSubmit1:
        on = c.showSubmit1;
        break;
    case Box::ShowSubmit2:
        on = c.showSubmit2;
        break;
    case Box::ShowFavorites:
        on = c.showFavorites;
        break;
    case Box::FillForm:
        on = c.fillForm;
        break;
    case Box::LimitPicks:
        on = c.limitPicks;
        break;
    case Box::FirstFourTop:
        on = c.firstFourTop;
        enabled = c.firstFourTopEnabled;
        break;
    }
    return {on, enabled};
}

// One radio button per caption, the small ones in the small font.
QButtonGroup *radios(QObject *owner, QWidget *parent, const char *name, const QStringList &captions,
                     bool small) {
    QButtonGroup *group = PanelBuilder(parent).radios(QLatin1String(name), captions, owner);
    // The small font is applied after the group is built, button by button.
    if (small)
        for (QAbstractButton *rb : group->buttons())
            rb->setFont(smallFont(rb));
    return group;
}

QVBoxLayout *pageLayout(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 8);
    return layout;
}

// A title row that leaves the top right corner to the help button.
void titleRow(QVBoxLayout *layout, QWidget *title, QWidget *right = nullptr) {
    // The title takes all spare width, so an optional widget on the right ends up next to the
    // reserved corner.
    QHBoxLayout *row = PanelBuilder::row({{title, 1}});
    if (right)
        row->addWidget(right);
    // As high as the help button reaches, so that nothing under the title
    // row lies below the button.
    row->addItem(new QSpacerItem(kHelpRoom, 38, QSizePolicy::Fixed, QSizePolicy::Fixed));
    layout->addLayout(row);
}

// Rows of a label, a field of the given width and the help under the field.
QGridLayout *fieldGrid(QVBoxLayout *layout) {
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    // Only the field column stretches, so labels keep their width and fields start at the same x
    // on every row.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    return grid;
}

void fieldRow(QGridLayout *grid, QLabel *name, QWidget *field, int width, QLabel *helpText) {
    // New rows go after the existing ones. A field with help takes three rows: at row 0 the field,
    // at row 1 the help and at row 2 a 6-point gap, which raises rowCount to 3, so the next field
    // starts at row 3.
    const int row = grid->rowCount();
    grid->addWidget(name, row, 0);
    field->setMinimumWidth(width);
    grid->addWidget(field, row, 1, Qt::AlignLeft);
    if (helpText) {
        grid->addWidget(helpText, row + 1, 1);
        grid->setRowMinimumHeight(row + 2, 6);
    }
}
} // namespace

ccWebEntryForm::ccWebEntryForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cclWebEntryForm"));
    // The minimum size leaves room for the 560 by 354 page area plus the button row.
    setMinimumSize(570, 389);
    CreateControls();
}

QWidget *ccWebEntryForm::page(int index) {
    return pageContents_.at(size_t(index));
}

QLineEdit *ccWebEntryForm::textField(QWidget *parent, const char *name, Text field) {
    QLineEdit *edit = PanelBuilder(parent).lineEdit(QLatin1String(name));
    edit->setFont(smallFont(edit));
    // The registration tells refresh() which model text this edit shows.
    texts_.append({edit, field});
    // textChanged also fires when refresh() calls setText, so refreshing_ keeps those writes from
    // going back into the model and calling refresh() again.
    connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &text) {
        if (refreshing_)
            return;
        form_.setText(field, text);
        refresh();
    });
    return edit;
}

QCheckBox *ccWebEntryForm::box(QWidget *parent, const char *name, const QString &caption, Box which,
                               int index) {
    QCheckBox *check = PanelBuilder(parent).checkBox(QLatin1String(name), caption);
    check->setFont(smallFont(check));
    // The check box is registered with its kind and index, so refresh() can look up its state
    // through boxState.
    boxes_.append({check, which, index});
    // toggled also fires when refresh() calls setChecked, so the same refreshing_ guard applies
    // here.
    connect(check, &QCheckBox::toggled, this, [this, which, index](bool on) {
        if (refreshing_)
            return;
        form_.setChecked(which, on, index);
        refresh();
    });
    return check;
}

void ccWebEntryForm::CreateControls() {
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 0, 5, 5);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PagePanel1"));
    pages_->setMinimumSize(560, 354);
    // Page i of pages_ is a scroll area, while pageContents_ keeps its inner widget; refresh()
    // selects pages by the model's page number, which matches these indexes.
    for (int i = 0; i < 9; ++i) {
        // Each page scrolls when a larger font makes it taller than the panel.
        auto *scroll = new QScrollArea(pages_);
        scroll->setObjectName(QStringLiteral("pageScroll%1").arg(i));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *w = new QWidget(scroll);
        w->setObjectName(QStringLiteral("page%1").arg(i));
        scroll->setWidget(w);
        pages_->addWidget(scroll);
        pageContents_[size_t(i)] = w;
    }
    outer->addWidget(pages_, 1);
    // Every page must be built before refresh(), which dereferences the controls of all pages.
    CreateWelcomePage(page(0));
    CreateMethodPage(page(1));
    CreateSimplePage(page(2));
    CreateLinkPage(page(3));
    CreateAddressPage(page(4));
    CreateFieldsPage(page(5));
    CreateRulesPage(page(6));
    CreateAspPage(page(7));
    CreatePhpPage(page(8));
    CreateButtonRow(outer);
    // The help button is created after the page area, so raise() puts it over the pages.
    CreateHelpButton();
    // The first refresh shows the model's values from before Initialize, so every control starts
    // in a defined state.
    refresh();
}

// Page 0: welcome and database option.
void ccWebEntryForm::CreateWelcomePage(QWidget *p0) {
    auto *l0 = pageLayout(p0);
    titleRow(l0, text(p0, 41, QStringLiteral("Welcome to the Web Form Setup Wizard"), Style::Title));
    l0->addWidget(
        text(p0, 35,
             QStringLiteral("This wizard will guide you through the options to create a Web Entry Form. "
                            "This form creates a Web Page to allow your users to fill out their brackets "
                            "and, when submitted, can then be imported directly into Tallyhouse."),
             Style::SmallWrap));
    l0->addSpacing(10);
    l0->addWidget(text(p0, 38, QStringLiteral("Database Option"), Style::Bold));
    l0->addWidget(
        text(p0, 39,
             QStringLiteral("Takes the contents of a Web Form and stores it into a database on our "
                            "servers. You can then import the bracket directly from within Tallyhouse "
                            "via Import."),
             Style::SmallWrap));
    QPushButton *bbSettings =
        PanelBuilder(p0).button(QStringLiteral("bbSettings"), QStringLiteral("Database Settings..."));
    bbSettings->setFont(smallFont(bbSettings));
    bbSettings->setMinimumSize(125, 22);
    rbDatabase_ =
        radios(this, p0, "rbDatabase",
               {QStringLiteral("Will not be using this option"), QStringLiteral("Use database only"),
                QStringLiteral("Use database and email options")},
               true);
    const QList<QAbstractButton *> options = rbDatabase_->buttons();
    PanelBuilder::add(l0,
                      {PanelBuilder::row({{bbSettings, 0, Qt::AlignTop},
                                          {PanelBuilder::column({options[0], options[1], options[2]}), 1}}),
                       PanelBuilder::Item::stretch()});
    // idClicked fires only for user clicks, not for setChecked in refresh(), so this needs no
    // refreshing_ guard.
    connect(rbDatabase_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.selectDatabase(id);
        refresh();
    });
    connect(bbSettings, &QPushButton::clicked, this, [this] {
        // host() gives the model a callback to the database settings window; that callback returns
        // false when no databaseSettings_ function is set.
        form_.DatabaseSettings(host());
        refresh();
    });
}

// Page 1: method.
void ccWebEntryForm::CreateMethodPage(QWidget *p1) {
    auto *l1 = pageLayout(p1);
    titleRow(l1, text(p1, 1, QStringLiteral("Select a Method:"), Style::Title));
    l1->addWidget(
        text(p1, 36,
             QStringLiteral("NOTE: Some methods may not be available depending on the option selected "
                            "from previous page."),
             Style::Text));
    rbWebType_ = radios(this, p1, "rbWebType",
                        {QStringLiteral("Simple: Form and Script hosted on our servers"),
                         QStringLiteral("Moderate: You host the form, we host the script"),
                         QStringLiteral("Advanced: Form and Script hosted on your servers"),
                         QStringLiteral("Just the Form: A form without server scripts")},
                        false);
    const std::array<MethodText, 4> methods = methodTexts();
    // Each option is followed by its description, indented by 20 and greyed.
    for (int m = 0; m < 4; ++m) {
        QAbstractButton *button = rbWebType_->button(m);
        button->setToolTip(methods[m].tip);
        l1->addSpacing(4);
        l1->addWidget(button);
        QLabel *description = text(p1, methods[m].index, methods[m].text, Style::SmallWrap);
        colour(description, qRgb(0x4C, 0x4C, 0x4C));
        l1->addLayout(PanelBuilder::row({PanelBuilder::Item::space(20), {description, 1}}));
    }
    l1->addStretch(1);
    connect(rbWebType_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.selectMethod(id);
        refresh();
    });
}

// Page 2: Simple method.
void ccWebEntryForm::CreateSimplePage(QWidget *p2) {
    auto *l2 = pageLayout(p2);
    titleRow(l2, text(p2, 2, QStringLiteral("Simple Method"), Style::Title));
    l2->addWidget(
        text(p2, 0,
             paragraphs({"Provides an easy way to capture brackets. With this option, your players will "
                         "use a common web form on the Tallyhouse website.",
                         "Fill in the fields below and a link will be generated to give to your players "
                         "where they will be able to enter their picks.  This entry page will only "
                         "capture Name, Email and Picks Data for each participant."}) +
                 QStringLiteral("\n"),
             Style::Text));
    QGridLayout *g2 = fieldGrid(l2);
    fieldRow(g2, text(p2, 5, QStringLiteral("Send To Email Address:"), Style::FieldLabel),
             textField(p2, "simple_email", Text::SimpleEmail), 310, text(p2, 4, kSendToHelp, Style::Help));
    fieldRow(g2, text(p2, 6, QStringLiteral("Title of Web Page:"), Style::FieldLabel),
             textField(p2, "simple_title", Text::SimpleTitle), 310, text(p2, 25, kTitleHelp, Style::Help));
    fieldRow(g2, text(p2, 46, QStringLiteral("Redirect URL:"), Style::FieldLabel),
             textField(p2, "efSimpleRedirectURL", Text::SimpleRedirect), 310,
             text(p2, 30, kRedirectHelp, Style::Help));
    l2->addStretch(1);
}

// Page 3: share link.
void ccWebEntryForm::CreateLinkPage(QWidget *p3) {
    auto *l3 = pageLayout(p3);
    titleRow(l3, text(p3, 7, QStringLiteral("Simple Method"), Style::Title));
    l3->addWidget(
        text(p3, 8,
             QStringLiteral("Here is the Link (URL) you will email to your pool participants. After they "
                            "submit the form an email will be sent to the email address specified on the "
                            "previous page."),
             Style::Text));
    QLabel *test = text(p3, 9, QStringLiteral("BE SURE TO TEST BEFORE HANDING OUT THIS URL!"), Style::Bold);
    // Blue text stands out from the plain body text above and below it.
    colour(test, qRgb(0x00, 0x00, 0xFF));
    l3->addWidget(test);
    auto *simpleUrl = textField(p3, "simple_URL", Text::SimpleUrl);
    simpleUrl->setMinimumWidth(503);
    l3->addWidget(simpleUrl);
    const PanelBuilder b(p3);
    QPushButton *bOpenLink = b.button(QStringLiteral("bOpenLink"), QStringLiteral("Open Link in Browser"));
    QPushButton *bCopyURL = b.button(QStringLiteral("bCopyURL"), QStringLiteral("Copy URL to Clipboard"));
    QPushButton *bCreateSmpleFile = b.button(
        QStringLiteral("bCreateSmpleFile"), QStringLiteral("Create File..."),
        QStringLiteral("Creates a simple HTML file with link that you can email to pool participants"));
    l3->addLayout(PanelBuilder::row({bOpenLink, bCopyURL, bCreateSmpleFile, PanelBuilder::Item::stretch()}));
    // The warning's visibility comes from the model's warningVisible in refresh().
    stWarning_ = label(p3, QStringLiteral("stWarning"), WebEntryForm::kWarningText, Style::Bold);
    stWarning_->setWordWrap(true);
    colour(stWarning_, qRgb(0xFF, 0x00, 0x00));
    l3->addWidget(stWarning_);
    l3->addStretch(1);
    // Copies the model's URL; it matches the field's text whenever refresh() has run since the
    // last edit.
    connect(bCopyURL, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(form_.controls().simpleUrl); });
    connect(bOpenLink, &QPushButton::clicked, this,
            [this] { DesktopLinks::open(QUrl(form_.controls().simpleUrl), *prompter_); });
    // The link page is built from the Simple title and URL, in bCreateSmpleFile_Action.
    connect(bCreateSmpleFile, &QPushButton::clicked, this, &ccWebEntryForm::bCreateSmpleFile_Action);
}

// Page 4: Moderate or Advanced addresses.
void ccWebEntryForm::CreateAddressPage(QWidget *p4) {
    auto *l4 = pageLayout(p4);
    // The three panel titles on pages 4, 5 and 6 are all overwritten with the model's panelTitle
    // in refresh(); this text is only the starting value.
    stPanelTitle_[0] = label(p4, QStringLiteral("stPanelTitle_0"),
                             QStringLiteral("Moderate or Advanced Method"), Style::Title);
    titleRow(l4, stPanelTitle_[0]);
    l4->addWidget(
        text(p4, 13,
             QStringLiteral("Provides a way to capture brackets from a page located on your website or as "
                            "an attachment to an email. If using the advanced option you will also need "
                            "to set up an ASP or PHP form-handling script."),
             Style::Text));
    QGridLayout *g4 = fieldGrid(l4);
    fieldRow(g4, text(p4, 18, QStringLiteral("Send To Email Address:"), Style::FieldLabel),
             textField(p4, "efEmail", Text::Email), 340, text(p4, 17, kSendToHelp, Style::Help));
    fieldRow(g4, text(p4, 19, QStringLiteral("Title of Web Page:"), Style::FieldLabel),
             textField(p4, "efTitle", Text::Title), 340, text(p4, 3, kTitleHelp, Style::Help));
    fieldRow(g4, text(p4, 47, QStringLiteral("Redirect URL:"), Style::FieldLabel),
             textField(p4, "efRedirect", Text::Redirect), 340, text(p4, 29, kRedirectHelp, Style::Help));
    stScriptType_ =
        label(p4, QStringLiteral("stScriptType"), QStringLiteral("Script Type:"), Style::FieldLabel);
    rbScriptType_ = radios(this, p4, "rbScriptType",
                           {QStringLiteral("ASP (Usually used on Windows Servers)"),
                            QStringLiteral("PHP (Usually used on UNIX Servers)")},
                           true);
    // The three fields above take rows 0 to 8, so ASP goes to row 9 and PHP to row 10, under one
    // label.
    const int scriptRow = g4->rowCount();
    g4->addWidget(stScriptType_, scriptRow, 0);
    g4->addWidget(rbScriptType_->button(0), scriptRow, 1);
    g4->addWidget(rbScriptType_->button(1), scriptRow + 1, 1);
    l4->addStretch(1);
    // The model decides what a script type changes; refresh() then shows it.
    connect(rbScriptType_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.selectScriptType(id);
        refresh();
    });
}

// Page 5: entry fields and additional settings.
void ccWebEntryForm::CreateFieldsPage(QWidget *p5) {
    auto *l5 = pageLayout(p5);
    stPanelTitle_[1] = label(p5, QStringLiteral("stPanelTitle_1"),
                             QStringLiteral("Moderate or Advanced Method"), Style::Title);
    titleRow(l5, stPanelTitle_[1]);
    l5->addWidget(
        text(p5, 23,
             QStringLiteral("Select the fields you would like to have filled out on the Web Entry Form. "
                            "If a field is required check the appropriate box below."),
             Style::Text));
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    QLabel *includeHead = text(p5, 22, QStringLiteral("Include"), Style::SmallBold);
    QLabel *requiredHead = text(p5, 24, QStringLiteral("Required"), Style::SmallBold);
    grid->addWidget(includeHead, 0, 1, Qt::AlignHCenter);
    grid->addWidget(requiredHead, 0, 2, Qt::AlignHCenter);
    // Labels 0 and 1 keep the text they are built with; refresh() rewrites only labels 2 to 6.
    auto infoRow = [&](int i, int row) {
        efInfo_[size_t(i)] = label(p5, QStringLiteral("efInfo_%1").arg(i),
                                   form_.controls().infoLabels[size_t(i)], Style::SmallWrap);
        efInfo_[size_t(i)]->setWordWrap(false);
        efInfo_[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(efInfo_[size_t(i)], row, 0);
        // The temporary QByteArray lives until the end of the full expression, so the name pointer
        // stays valid during box().
        grid->addWidget(
            box(p5, QStringLiteral("cbInclude_%1").arg(i).toLatin1().constData(), QString(), Box::Include, i),
            row, 1, Qt::AlignHCenter);
        grid->addWidget(box(p5, QStringLiteral("cbRequired_%1").arg(i).toLatin1().constData(), QString(),
                            Box::Required, i),
                        row, 2, Qt::AlignHCenter);
    };
    // Grid rows: 0 headings, 1 and 2 info rows 0 and 1, 3 Validate, 4 Confirm, 5 to 9 info rows 2
    // to 6, and 10 takes the spare height.
    infoRow(0, 1);
    infoRow(1, 2);
    QCheckBox *validate = box(p5, "cbValidateEmail", QStringLiteral("Validate Email"), Box::ValidateEmail);
    validate->setToolTip(QStringLiteral("Checks the email format to make sure it is vailid"));
    grid->addWidget(validate, 3, 1, 1, 2);
    QCheckBox *confirm = box(p5, "cbConfirmEmail", QStringLiteral("Confirm Email"), Box::ConfirmEmail);
    confirm->setToolTip(QStringLiteral("Adds a second email field to form to compare against"));
    grid->addWidget(confirm, 4, 1, 1, 2);
    for (int i = 2; i < 7; ++i)
        infoRow(i, i + 3);
    grid->setRowStretch(10, 1);
    // The settings group takes the remaining width next to the grid.
    l5->addLayout(PanelBuilder::row({grid, PanelBuilder::Item::space(8), {CreateFormSettings(p5), 1}}), 1);
    // Fires for typed text and for a chosen item, whose whole caption, such as "32 (first round
    // only)", goes to the model as it stands.
    connect(comboLimitGames_, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (refreshing_)
            return;
        form_.setText(Text::LimitGames, text);
        refresh();
    });
}

// The group of page 5 with the settings of the whole form.
QGroupBox *ccWebEntryForm::CreateFormSettings(QWidget *p5) {
    auto *group = PanelBuilder(p5).make<QGroupBox>(QStringLiteral("GroupBox1"));
    group->setTitle(QStringLiteral("Additional Form Settings"));
    group->setFont(smallFont(group));
    group->setMinimumWidth(290);
    auto *g = new QVBoxLayout(group);
    g->setSpacing(2);
    // Indents a widget by 16 under the heading above it.
    auto indented = [&](QWidget *w) {
        g->addLayout(PanelBuilder::row({PanelBuilder::Item::space(16), {w, 1}}));
    };
    g->addWidget(box(group, "cbHorizontalLayout", QStringLiteral("Horizontal (Landscape) Form Layout"),
                     Box::Horizontal));
    indented(text(group, 48, QStringLiteral(" (2 regions on the left, 2 on the right)"), Style::SmallWrap));
    g->addWidget(text(group, 49, QStringLiteral("Include on form:"), Style::SmallWrap));
    indented(box(group, "cbShowFavButton", QStringLiteral("Pick Favorites Button"), Box::ShowFavorites));
    indented(box(group, "cbShowSubmit1", QStringLiteral("Submit Button at Top"), Box::ShowSubmit1));
    indented(box(group, "cbShowSubmit2", QStringLiteral("Submit Button in Bracket"), Box::ShowSubmit2));
    QCheckBox *fill = box(group, "cbFillForm", QStringLiteral("Fill Form to The Results"), Box::FillForm);
    fill->setToolTip(
        QStringLiteral("Select if creating a Sweet 16 pool, for example. This creates a form which has "
                       "the picks already filled out based on The Results bracket."));
    g->addWidget(fill);
    QCheckBox *limit = box(group, "cbLimitPicks", QStringLiteral("Limit Picks"), Box::LimitPicks);
    limit->setToolTip(QStringLiteral("Allows you to limit the number of games a user can pick"));
    g->addWidget(limit);
    const PanelBuilder b(group);
    stLimitGames_ = b.label(QStringLiteral("stLimitGames"), QStringLiteral("Number of games"));
    stLimitGames_->setFont(smallFont(stLimitGames_));
    stLimitGames_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    comboLimitGames_ = b.make<QComboBox>(QStringLiteral("comboLimitGames"));
    comboLimitGames_->setEditable(true);
    // Without a completer, typed text is not completed to a list item.
    comboLimitGames_->setCompleter(nullptr);
    comboLimitGames_->addItems(
        {QStringLiteral("32 (first round only)"), QStringLiteral("48 (first and second round)"),
         QStringLiteral("56 (up to Elight Eight)"), QStringLiteral("60 (Final Four)"),
         QStringLiteral("62 (Championship Game)"), QStringLiteral("63 (All games. No limitation)")});
    // No item is chosen at first; the text comes from the model through refresh().
    comboLimitGames_->setCurrentIndex(-1);
    comboLimitGames_->setMinimumWidth(103);
    g->addLayout(PanelBuilder::row({stLimitGames_, {comboLimitGames_, 1}}));
    QCheckBox *onTop = box(group, "cbFirstFourTop", QStringLiteral("First Four on Top"), Box::FirstFourTop);
    onTop->setToolTip(
        QStringLiteral("Puts the First Four games at the top of the bracket instead of one in each region."));
    g->addWidget(onTop);
    g->addStretch(1);
    return group;
}

// Page 6: rules and tiebreaker.
void ccWebEntryForm::CreateRulesPage(QWidget *p6) {
    auto *l6 = pageLayout(p6);
    stPanelTitle_[2] = label(p6, QStringLiteral("stPanelTitle_2"),
                             QStringLiteral("Moderate or Advanced Method"), Style::Title);
    QPushButton *bShowTemplate =
        PanelBuilder(p6).button(QStringLiteral("bShowTemplate"), QStringLiteral("Edit Template..."));
    bShowTemplate->setFont(smallFont(bShowTemplate));
    bShowTemplate->setMinimumSize(110, 22);
    // The template button goes to the right of the title, before the space kept for the help
    // button.
    titleRow(l6, stPanelTitle_[2], bShowTemplate);
    QLabel *rules = text(p6, 37, QStringLiteral("Rules:"), Style::SmallBold);
    QLabel *rulesHelp =
        text(p6, 15,
             QStringLiteral("Enter any rules or comments you would like to include on the Web Entry "
                            "Form (TIP: For better formatting, be sure to use HTML tags):"),
             Style::Help);
    l6->addLayout(PanelBuilder::row({{rules, 0, Qt::AlignTop}, {rulesHelp, 1}}));
    efRules_ = PanelBuilder(p6).make<QPlainTextEdit>(QStringLiteral("efRules"));
    efRules_->setMinimumSize(464, 158);
    efRules_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l6->addWidget(efRules_, 1);
    QGridLayout *g6 = fieldGrid(l6);
    stTie0_ = label(p6, QStringLiteral("stTie_0"), QStringLiteral("Tiebreaker Text:"), Style::FieldLabel);
    stTie1_ =
        label(p6, QStringLiteral("stTie_1"),
              QStringLiteral("This text will show up on the form to help identify what the Tiebreaker rules "
                             "are."),
              Style::Help);
    fieldRow(g6, stTie0_, textField(p6, "efTiebreaker", Text::TieText), 340, stTie1_);
    // setPlainText in refresh() also emits textChanged, so the guard keeps the model from
    // receiving its own text back.
    connect(efRules_, &QPlainTextEdit::textChanged, this, [this] {
        if (refreshing_)
            return;
        form_.setText(Text::Rules, efRules_->toPlainText());
        refresh();
    });
    connect(bShowTemplate, &QPushButton::clicked, this, &ccWebEntryForm::bShowTemplate_Action);
}

// Page 7: ASP script.
void ccWebEntryForm::CreateAspPage(QWidget *p7) {
    auto *l7 = pageLayout(p7);
    titleRow(l7, text(p7, 20, QStringLiteral("Advanced Method - ASP Script Setup"), Style::Title));
    l7->addWidget(
        text(p7, 16,
             QStringLiteral("This ASP Script requires your Web Server to have JMail 4.4 installed. \n") +
                 kOtherScripts +
                 QStringLiteral("\n\nMore information on JMail 4.4 can be found at the following link: "),
             Style::Text));
    QGridLayout *g7 = fieldGrid(l7);
    QLabel *jmail = text(p7, 40, QStringLiteral("JMail:"), Style::Bold);
    jmail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *stUrl = new StaticText_URL(kJMailAddress, p7);
    stUrl->setObjectName(QStringLiteral("st_url"));
    g7->addWidget(jmail, 0, 0);
    g7->addWidget(stUrl, 0, 1);
    // An 8-point gap between the link row and the first field.
    g7->setRowMinimumHeight(1, 8);
    fieldRow(
        g7, text(p7, 42, QStringLiteral("Mail Server:"), Style::FieldLabel),
        textField(p7, "efMailServer", Text::MailServer), 373,
        text(p7, 28,
             QStringLiteral("(e.g. mail.yourhost.example) This is the mail server of your hosting provider."),
             Style::Help));
    fieldRow(
        g7, text(p7, 43, QStringLiteral("Form Action:"), Style::FieldLabel),
        textField(p7, "efSriptURL", Text::AspScriptUrl), 373,
        text(p7, 27,
             QStringLiteral("Specify the path to the script that will process the form. This is the location "
                            "of the script on your server. (e.g. "
                            "http://www.yourserver.example/cgi-bin/SendMail_WebEntry.asp)\n\nOr, if it's in "
                            "the same folder as your Web Entry form, you could use a relative path (e.g. "
                            "SendMail_WebEntry.asp)"),
             Style::Help));
    l7->addStretch(1);
}

// Page 8: PHP script.
void ccWebEntryForm::CreatePhpPage(QWidget *p8) {
    auto *l8 = pageLayout(p8);
    titleRow(l8, text(p8, 12, QStringLiteral("Advanced Method - PHP Script Setup"), Style::Title));
    l8->addWidget(text(p8, 31,
                       QStringLiteral("This PHP Script requires your Web Server to have the mail() function "
                                      "available (PHP 4.0 or higher).\n\n") +
                           kOtherScripts + QStringLiteral("\n\nMore information on PHP can be found at:\n"),
                       Style::Text));
    QGridLayout *g8 = fieldGrid(l8);
    QLabel *phpInfo = text(p8, 44, QStringLiteral("PHP Information:"), Style::Bold);
    phpInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *phpUrl = new StaticText_URL(kPhpAddress, p8);
    phpUrl->setObjectName(QStringLiteral("StaticText_URL1"));
    g8->addWidget(phpInfo, 0, 0);
    g8->addWidget(phpUrl, 0, 1);
    g8->setRowMinimumHeight(1, 8);
    fieldRow(
        g8, text(p8, 45, QStringLiteral("Form Action:"), Style::FieldLabel),
        textField(p8, "efActionPath", Text::ActionPath), 387,
        text(p8, 34,
             QStringLiteral("Specify the path to the script that will process the form. This is the location "
                            "of the script on your server. (e.g. "
                            "http://www.yourserver.example/cgi-bin/SendMail_WebEntry.php)\n\nOr, if it's in "
                            "the same folder as your Web Entry form, you could use a relative path (e.g. "
                            "SendMail_WebEntry.php)\n"),
             Style::Help));
    l8->addStretch(1);
}

// The button row, under the page area.
void ccWebEntryForm::CreateButtonRow(QVBoxLayout *outer) {
    const PanelBuilder b(this);
    // This button sits in the shared button row, so it is there on every page.
    QPushButton *bCreateFiles = b.button(QStringLiteral("bCreateFiles"), QStringLiteral("Create PHP Files"));
    bCreateFiles->setFont(smallFont(bCreateFiles));
    bCreateFiles->setMinimumWidth(110);
    bBack_ = b.button(QStringLiteral("bBack"), QStringLiteral("Back"));
    bBack_->setMinimumSize(70, 22);
    bNext_ = b.button(QStringLiteral("bNext"), QStringLiteral("Next"));
    bNext_->setMinimumSize(70, 22);
    QHBoxLayout *rowButtons = PanelBuilder::row(
        {bCreateFiles, PanelBuilder::Item::stretch(), bBack_, PanelBuilder::Item::space(12), bNext_});
    rowButtons->setContentsMargins(0, 5, 0, 0);
    outer->addLayout(rowButtons);

    connect(bNext_, &QPushButton::clicked, this, [this] {
        // Until Initialize sets doc_, navigation does nothing.
        if (!doc_)
            return;
        // The host callbacks let the model open the database settings or create the files as one
        // of its steps.
        form_.Next(*prompter_, host());
        refresh();
    });
    connect(bBack_, &QPushButton::clicked, this, [this] {
        if (!doc_)
            return;
        form_.Back(*prompter_);
        refresh();
    });
    connect(bCreateFiles, &QPushButton::clicked, this, &ccWebEntryForm::GeneratePHPWebEntryFiles);
}

// The help button: over the top right corner of the page area, on every page.
void ccWebEntryForm::CreateHelpButton() {
    // The help button is in no layout; resizeEvent places it over the page area.
    cHelp_ = PanelBuilder(this).make<cButton>(QStringLiteral("cHelp"));
    cHelp_->setFixedSize(32, 32);
    // The same picture is used when disabled, so the button looks the same whether or not it is
    // enabled.
    cHelp_->setPicUp(*Pictures::_x_Help::Help());
    cHelp_->setPicDisabled(*Pictures::_x_Help::Help());
    cHelp_->setPicDown(*Pictures::_x_Help_down::Help_down());
    cHelp_->setToolTip(QStringLiteral("Entry Form Help"));
    cHelp_->raise();
    connect(cHelp_, &cButton::Action, this, [this] {
        // Help needs a document, so the button does nothing before Initialize.
        if (doc_)
            wTips::ShowTips(*doc_, Resources::text(QStringLiteral("WebFormHelp.txt")), this,
                            QStringLiteral("Entry Form Help"), false);
    });
}

void ccWebEntryForm::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Its right edge on the page area's, 16 points under the panel's top.
    const QRect area = pages_->geometry();
    // QRect::right() is left + width - 1. For example, with the area at x 5 and 560 wide, right()
    // is 564, so the button goes to 565 - 32 = 533.
    cHelp_->move(area.right() + 1 - cHelp_->width(), 16);
    // Raised again because the layout may have moved the page area over it.
    cHelp_->raise();
}

void ccWebEntryForm::Initialize(PoolDocument &doc, Prompter &prompter) {
    // Only pointers are kept, so the document and prompter must outlive the panel or a later
    // Initialize.
    doc_ = &doc;
    prompter_ = &prompter;
    // The model is reset from the document before the controls are rewritten from it.
    form_.Initialize(doc);
    refresh();
}

void ccWebEntryForm::refresh() {
    refreshing_ = true;
    const WebFormControls &c = form_.controls();
    for (const auto &[edit, field] : texts_) {
        const QString text = textOf(c, field);
        // The text is compared first, so the field being typed in is not rewritten and its cursor
        // does not jump to the end.
        if (edit->text() != text)
            edit->setText(text);
    }
    for (const auto &[check, which, index] : boxes_) {
        const auto [on, enabled] = boxState(c, which, index);
        check->setChecked(on);
        check->setEnabled(enabled);
    }
    // Compared first for the same reason: setPlainText would reset the cursor and the undo
    // history.
    if (efRules_->toPlainText() != c.rules)
        efRules_->setPlainText(c.rules);
    if (comboLimitGames_->currentText() != c.limitGames)
        comboLimitGames_->setEditText(c.limitGames);
    comboLimitGames_->setEnabled(c.limitEnabled);
    stLimitGames_->setEnabled(c.limitEnabled);
    for (int i = 2; i <= 6; ++i)
        efInfo_[size_t(i)]->setText(c.infoLabels[size_t(i)]);
    // button() returns null for an id outside the group, in which case the previous choice stays
    // checked.
    if (QAbstractButton *b = rbDatabase_->button(c.database))
        b->setChecked(true);
    if (QAbstractButton *b = rbWebType_->button(c.method))
        b->setChecked(true);
    if (QAbstractButton *b = rbScriptType_->button(c.scriptType))
        b->setChecked(true);
    // Only Simple and Advanced can be disabled; Moderate and Just the Form are always enabled.
    rbWebType_->button(0)->setEnabled(c.simpleEnabled);
    rbWebType_->button(2)->setEnabled(c.advancedEnabled);
    for (QAbstractButton *b : rbScriptType_->buttons())
        b->setVisible(c.scriptTypeVisible);
    stScriptType_->setVisible(c.scriptTypeVisible);
    stTie0_->setVisible(c.tieVisible);
    stTie1_->setVisible(c.tieVisible);
    // The tiebreaker field is not kept in a member, so it is looked up by its object name on each
    // refresh.
    findChild<QLineEdit *>(QStringLiteral("efTiebreaker"))->setVisible(c.tieVisible);
    stWarning_->setVisible(c.warningVisible);
    for (QLabel *label : stPanelTitle_)
        label->setText(c.panelTitle);
    pages_->setCurrentIndex(c.page);
    bBack_->setEnabled(c.backEnabled);
    bNext_->setText(c.nextCaption);
    // Cleared last, so the signals emitted by every write above were ignored.
    refreshing_ = false;
}

WebEntryForm::Host ccWebEntryForm::host() {
    // Captures this, so the Host must not outlive the panel.
    return {[this] { return databaseSettings_ && databaseSettings_(); },
            [this] { Create_Web_Entry_Files(); }};
}

// For the Advanced method (method 2) the mail script is written first, ASP for script type 0 and
// PHP otherwise; then the form page is written for every method.
void ccWebEntryForm::Create_Web_Entry_Files() {
    const WebFormControls &c = form_.controls();
    const FileClass &fc = doc_->store();
    QString folder = TallyhouseGlobals::DefaultFileDirectory();
    if (c.method == 2) {
        const bool asp = c.scriptType == 0;
        // The script mails only to the manager's address, fixed in it.
        if (WebFormFiles::managerAddress(c.email).isEmpty()) {
            TallyhouseGlobals::MsgBoxTh(
                *prompter_, QStringLiteral("The Send to Email address is not a valid e-mail address."),
                QStringLiteral("The mail script sends the brackets to this address only."));
            return;
        }
        // The suggested file name comes from the stored script or action URL of the chosen type.
        const QString name = WebFormFiles::suggestedName(asp ? PoolSettings::webEntryAspScriptUrl.get(fc)
                                                             : PoolSettings::webEntryPhpActionUrl.get(fc));
        // A PHP script is offered in the program's folder; an ASP script is offered in the default
        // file directory.
        if (!asp)
            folder = QCoreApplication::applicationDirPath();
        const QString path = chooseWebEntryFile(
            window(), folder, name,
            {asp ? QStringLiteral("ASP File (*.asp)") : QStringLiteral("PHP File (*.php)")});
        // A cancelled script dialog skips only the script; the form page is still offered.
        if (!path.isEmpty()) {
            const QString script =
                asp ? WebFormFiles::ASPscript(c.mailServer, c.email, WebFormBuilder::redirectUrl(fc))
                    : WebFormFiles::PHPscript(c.email, WebFormBuilder::redirectUrl(fc));
            const QString problem = WebFormFiles::writeText(path, script);
            if (!problem.isEmpty()) {
                TallyhouseGlobals::MsgBoxTh(*prompter_, problem, QString());
                return;
            }
            // The form page's dialog then opens in the folder the script was saved in.
            folder = QFileInfo(path).absolutePath();
        }
    }
    const QString ext = PoolSettings::webReportsExtension(fc);
    const QString path =
        chooseWebEntryFile(window(), folder, QStringLiteral("WebEntry_Form") + ext, kWebPage);
    if (path.isEmpty())
        return;
    const QString page = WebFormBuilder::WebEntryFormContents(*doc_, form_, 0);
    if (page.isEmpty()) { // nothing to write: no empty form, no folder opened
        TallyhouseGlobals::MsgBoxTh(*prompter_, WebFormBuilder::kBuildError, QString());
        return;
    }
    // The error text from writeText is replaced by a message that names the file.
    if (!WebFormFiles::writeText(path, page).isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(*prompter_,
                                    QStringLiteral("Could not create ") + QFileInfo(path).fileName() +
                                        QStringLiteral(". File may already be open in another application."),
                                    QString());
        return;
    }
    // On success the folder that holds the page is opened.
    DesktopLinks::open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()), *prompter_);
}

void ccWebEntryForm::GeneratePHPWebEntryFiles() {
    if (!doc_)
        return;
    const QString folder =
        FileDialogs::chooseFolder(window(), QStringLiteral("Select a Folder to store scripts"),
                                  PoolSettings::webSiteFolder.get(doc_->store()));
    if (folder.isEmpty())
        return;
    const WebFormFiles::SharedResult result =
        WebFormFiles::GeneratePHPWebEntryFiles(*doc_, form_, folder, [this] {
            PromptRequest ask = PromptRequest::fromCode(WebFormFiles::kFirstFourQuestion, 4, QString());
            return prompter_->ask(ask) == Prompter::kAction;
        });
    if (!result.error.isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, result.error, QString());
        return;
    }
    DesktopLinks::open(QUrl::fromLocalFile(folder), *prompter_);
}

void ccWebEntryForm::bCreateSmpleFile_Action() {
    FileDialogs::Request request;
    request.kind = FileDialogs::Request::Kind::Save;
    request.parent = window();
    request.title = QStringLiteral("Save File As...");
    request.prompt = QStringLiteral("File Name");
    request.folder = TallyhouseGlobals::DefaultFileDirectory();
    request.suggestedName = QStringLiteral("SimpleLink.htm");
    request.nameFilters = kWebPage;
    const QString path = FileDialogs::choose(request);
    if (path.isEmpty())
        return;
    // The page is built from the Simple title and URL held by the model.
    const QString problem = WebFormFiles::writeText(
        path, WebFormBuilder::linkPage(form_.controls().simpleTitle, form_.controls().simpleUrl));
    if (!problem.isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(*prompter_, problem, QString());
        return;
    }
    DesktopLinks::open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()), *prompter_);
}

void ccWebEntryForm::bShowTemplate_Action() {
    if (doc_)
        wTemplateEdit::openForWebEntryForm(*doc_, form_.controls().method == 3);
}
