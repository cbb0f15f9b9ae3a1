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
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/mainwindow/PoolDocument.h"
#include "core/platform/Prompter.h"
#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/webform/WebFormBuilder.h"
#include "core/webform/WebFormFiles.h"
#include "gui/controls/cButton.h"
#include "gui/dialogs/wTips.h"
#include "gui/platform/DesktopLinks.h"
#include "gui/platform/FileDialogs.h"
#include "gui/resources/ResourcePictures.h"
#include "gui/styles/wTemplateEdit.h"

namespace {
using Text = WebEntryForm::Text;
using Box = WebEntryForm::Box;

QLabel *title(QWidget *parent, const QString &text) {
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(14);
    label->setFont(font);
    return label;
}

QLabel *help(QWidget *parent, const QString &text) {
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

const QStringList kWebPage{QStringLiteral("Web Page (*.htm *.html)")};
} // namespace

ccWebEntryForm::ccWebEntryForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cclWebEntryForm"));
    setMinimumSize(570, 389);
    CreateControls();
}

QWidget *ccWebEntryForm::page(int index) {
    return pages_->widget(index);
}

QLineEdit *ccWebEntryForm::textField(QWidget *parent, const char *name, Text field) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    texts_.append({edit, field});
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
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(QLatin1String(name));
    boxes_.append({check, which, index});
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
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PagePanel1"));
    for (int i = 0; i < 9; ++i) {
        auto *w = new QWidget(pages_);
        w->setObjectName(QStringLiteral("page%1").arg(i));
        pages_->addWidget(w);
    }
    outer->addWidget(pages_, 1);
    auto radios = [this](QWidget *parent, QVBoxLayout *layout, const char *name,
                         const QStringList &captions) {
        auto *group = new QButtonGroup(this);
        for (int i = 0; i < captions.size(); ++i) {
            auto *rb = new QRadioButton(captions.at(i), parent);
            rb->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
            group->addButton(rb, i);
            layout->addWidget(rb);
        }
        return group;
    };

    // Page 0: welcome and database option.
    auto *l0 = new QVBoxLayout(page(0));
    l0->addWidget(title(page(0), QStringLiteral("Welcome to the Web Form Setup Wizard")));
    l0->addWidget(help(
        page(0),
        QStringLiteral("This wizard will guide you through the options to create a Web Entry Form. This "
                       "form creates a Web Page to allow your users to fill out their brackets and, when "
                       "submitted, can then be imported directly into Tallyhouse.")));
    auto *dbTitle = new QLabel(QStringLiteral("Database Option"), page(0));
    QFont bold = dbTitle->font();
    bold.setBold(true);
    dbTitle->setFont(bold);
    l0->addWidget(dbTitle);
    l0->addWidget(
        help(page(0), QStringLiteral("Takes the contents of a Web Form and stores it into a database on our "
                                     "servers. You can then import the bracket directly from within "
                                     "Tallyhouse via Import.")));
    rbDatabase_ =
        radios(page(0), l0, "rbDatabase",
               {QStringLiteral("Will not be using this option"), QStringLiteral("Use database only"),
                QStringLiteral("Use database and email options")});
    auto *bbSettings = new QPushButton(QStringLiteral("Database Settings..."), page(0));
    bbSettings->setObjectName(QStringLiteral("bbSettings"));
    l0->addWidget(bbSettings, 0, Qt::AlignLeft);
    l0->addStretch(1);
    connect(rbDatabase_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.selectDatabase(id);
        refresh();
    });
    connect(bbSettings, &QPushButton::clicked, this, [this] {
        form_.DatabaseSettings(host());
        refresh();
    });

    // Page 1: method.
    auto *l1 = new QVBoxLayout(page(1));
    l1->addWidget(title(page(1), QStringLiteral("Select a Method")));
    rbWebType_ = radios(page(1), l1, "rbWebType",
                        {QStringLiteral("Simple: Form and Script hosted on our servers"),
                         QStringLiteral("Moderate: You host the form, we host the script"),
                         QStringLiteral("Advanced: Form and Script hosted on your servers"),
                         QStringLiteral("Just the Form: A form without server scripts")});
    l1->addStretch(1);
    connect(rbWebType_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.selectMethod(id);
        refresh();
    });

    // Page 2: Simple method.
    auto *l2 = new QFormLayout(page(2));
    l2->addRow(title(page(2), QStringLiteral("Simple Method")));
    l2->addRow(QStringLiteral("Send to Email:"), textField(page(2), "simple_email", Text::SimpleEmail));
    l2->addRow(QStringLiteral("Title:"), textField(page(2), "simple_title", Text::SimpleTitle));
    l2->addRow(QStringLiteral("Redirect URL:"),
               textField(page(2), "efSimpleRedirectURL", Text::SimpleRedirect));

    // Page 3: share link.
    auto *l3 = new QVBoxLayout(page(3));
    l3->addWidget(title(page(3), QStringLiteral("Simple Method - Link")));
    auto *simpleUrl = textField(page(3), "simple_URL", Text::SimpleUrl);
    l3->addWidget(simpleUrl);
    auto *row3 = new QHBoxLayout;
    auto *bCopyURL = new QPushButton(QStringLiteral("Copy URL to Clipboard"), page(3));
    bCopyURL->setObjectName(QStringLiteral("bCopyURL"));
    auto *bOpenLink = new QPushButton(QStringLiteral("Open Link in Browser"), page(3));
    bOpenLink->setObjectName(QStringLiteral("bOpenLink"));
    auto *bCreateSmpleFile = new QPushButton(QStringLiteral("Create File..."), page(3));
    bCreateSmpleFile->setObjectName(QStringLiteral("bCreateSmpleFile"));
    row3->addWidget(bCopyURL);
    row3->addWidget(bOpenLink);
    row3->addWidget(bCreateSmpleFile);
    l3->addLayout(row3);
    stWarning_ = help(page(3), WebEntryForm::kWarningText);
    stWarning_->setObjectName(QStringLiteral("stWarning"));
    l3->addWidget(stWarning_);
    l3->addStretch(1);
    connect(bCopyURL, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(form_.controls().simpleUrl); });
    connect(bOpenLink, &QPushButton::clicked, this,
            [this] { DesktopLinks::open(QUrl(form_.controls().simpleUrl), *prompter_); });
    connect(bCreateSmpleFile, &QPushButton::clicked, this, &ccWebEntryForm::bCreateSmpleFile_Action);

    // Page 4: Moderate or Advanced addresses.
    auto *l4 = new QFormLayout(page(4));
    stPanelTitle_[0] = title(page(4), QStringLiteral("Moderate or Advanced Method"));
    l4->addRow(stPanelTitle_[0]);
    l4->addRow(QStringLiteral("Send to Email:"), textField(page(4), "efEmail", Text::Email));
    l4->addRow(QStringLiteral("Title:"), textField(page(4), "efTitle", Text::Title));
    l4->addRow(QStringLiteral("Redirect URL:"), textField(page(4), "efRedirect", Text::Redirect));
    stScriptType_ = new QLabel(QStringLiteral("Script Type:"), page(4));
    stScriptType_->setObjectName(QStringLiteral("stScriptType"));
    auto *scriptBox = new QVBoxLayout;
    rbScriptType_ = radios(page(4), scriptBox, "rbScriptType",
                           {QStringLiteral("ASP (Usually used on Windows Servers)"),
                            QStringLiteral("PHP (Usually used on UNIX Servers)")});
    l4->addRow(stScriptType_, scriptBox);
    connect(rbScriptType_, &QButtonGroup::idClicked, this, [this](int id) {
        form_.selectScriptType(id);
        refresh();
    });

    // Page 5: entry fields and additional settings.
    auto *l5 = new QVBoxLayout(page(5));
    stPanelTitle_[1] = title(page(5), QStringLiteral("Moderate or Advanced Method"));
    l5->addWidget(stPanelTitle_[1]);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Include"), page(5)), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Required"), page(5)), 0, 2);
    for (int i = 0; i < 7; ++i) {
        efInfo_[size_t(i)] = new QLabel(form_.controls().infoLabels[size_t(i)], page(5));
        efInfo_[size_t(i)]->setTextFormat(Qt::PlainText);
        efInfo_[size_t(i)]->setObjectName(QStringLiteral("efInfo_%1").arg(i));
        grid->addWidget(efInfo_[size_t(i)], i + 1, 0);
        grid->addWidget(box(page(5), QStringLiteral("cbInclude_%1").arg(i).toLatin1().constData(), QString(),
                            Box::Include, i),
                        i + 1, 1);
        grid->addWidget(box(page(5), QStringLiteral("cbRequired_%1").arg(i).toLatin1().constData(), QString(),
                            Box::Required, i),
                        i + 1, 2);
    }
    grid->addWidget(box(page(5), "cbConfirmEmail", QStringLiteral("Confirm Email"), Box::ConfirmEmail), 8, 0);
    grid->addWidget(box(page(5), "cbValidateEmail", QStringLiteral("Validate Email"), Box::ValidateEmail), 8,
                    1, 1, 2);
    auto *fields = new QHBoxLayout;
    fields->addLayout(grid);
    auto *group = new QGroupBox(QStringLiteral("Additional Form Settings"), page(5));
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QVBoxLayout(group);
    g->addWidget(box(group, "cbHorizontalLayout", QStringLiteral("Horizontal Layout"), Box::Horizontal));
    g->addWidget(new QLabel(QStringLiteral("Include on form:"), group));
    g->addWidget(box(group, "cbShowFavButton", QStringLiteral("Pick Favorites Button"), Box::ShowFavorites));
    g->addWidget(box(group, "cbShowSubmit1", QStringLiteral("Submit Button at Top"), Box::ShowSubmit1));
    g->addWidget(box(group, "cbShowSubmit2", QStringLiteral("Submit Button in Bracket"), Box::ShowSubmit2));
    g->addWidget(box(group, "cbFillForm", QStringLiteral("Fill Form to The Results"), Box::FillForm));
    g->addWidget(box(group, "cbLimitPicks", QStringLiteral("Limit Picks"), Box::LimitPicks));
    auto *limitRow = new QHBoxLayout;
    stLimitGames_ = new QLabel(QStringLiteral("Number of games"), group);
    stLimitGames_->setObjectName(QStringLiteral("stLimitGames"));
    comboLimitGames_ = new QComboBox(group);
    comboLimitGames_->setObjectName(QStringLiteral("comboLimitGames"));
    comboLimitGames_->setEditable(true);
    comboLimitGames_->setCompleter(nullptr);
    comboLimitGames_->addItems(
        {QStringLiteral("32 (first round only)"), QStringLiteral("48 (first and second round)"),
         QStringLiteral("56 (up to Elight Eight)"), QStringLiteral("60 (Final Four)"),
         QStringLiteral("62 (Championship Game)"), QStringLiteral("63 (All games. No limitation)")});
    comboLimitGames_->setMinimumWidth(103);
    limitRow->addWidget(stLimitGames_);
    limitRow->addWidget(comboLimitGames_);
    g->addLayout(limitRow);
    g->addWidget(box(group, "cbFirstFourTop", QStringLiteral("First Four on Top"), Box::FirstFourTop));
    fields->addWidget(group);
    l5->addLayout(fields);
    l5->addStretch(1);
    connect(comboLimitGames_, &QComboBox::editTextChanged, this, [this](const QString &text) {
        if (refreshing_)
            return;
        form_.setText(Text::LimitGames, text);
        refresh();
    });

    // Page 6: rules and tiebreaker.
    auto *l6 = new QVBoxLayout(page(6));
    auto *top6 = new QHBoxLayout;
    stPanelTitle_[2] = title(page(6), QStringLiteral("Moderate or Advanced Method"));
    top6->addWidget(stPanelTitle_[2], 1);
    auto *bShowTemplate = new QPushButton(QStringLiteral("Edit Template..."), page(6));
    bShowTemplate->setObjectName(QStringLiteral("bShowTemplate"));
    top6->addWidget(bShowTemplate);
    l6->addLayout(top6);
    l6->addWidget(
        help(page(6), QStringLiteral("Enter any rules or comments you would like to include on the Web Entry "
                                     "Form (TIP: For better formatting, be sure to use HTML tags):")));
    efRules_ = new QPlainTextEdit(page(6));
    efRules_->setObjectName(QStringLiteral("efRules"));
    efRules_->setMinimumSize(464, 158);
    l6->addWidget(efRules_, 1);
    auto *tieRow = new QHBoxLayout;
    stTie0_ = new QLabel(QStringLiteral("Tiebreaker Text:"), page(6));
    tieRow->addWidget(stTie0_);
    tieRow->addWidget(textField(page(6), "efTiebreaker", Text::TieText), 1);
    l6->addLayout(tieRow);
    stTie1_ = help(
        page(6),
        QStringLiteral("This text will show up on the form to help identify what the Tiebreaker rules are."));
    l6->addWidget(stTie1_);
    connect(efRules_, &QPlainTextEdit::textChanged, this, [this] {
        if (refreshing_)
            return;
        form_.setText(Text::Rules, efRules_->toPlainText());
        refresh();
    });
    connect(bShowTemplate, &QPushButton::clicked, this, &ccWebEntryForm::bShowTemplate_Action);

    // Page 7: ASP script.
    auto *l7 = new QFormLayout(page(7));
    l7->addRow(title(page(7), QStringLiteral("Advanced Method - ASP Script Setup")));
    l7->addRow(help(
        page(7), QStringLiteral("This ASP Script requires your Web Server to have JMail 4.4 installed. ")));
    l7->addRow(QStringLiteral("Mail Server:"), textField(page(7), "efMailServer", Text::MailServer));
    l7->addRow(
        help(page(7), QStringLiteral("(e.g. mail.yourhost.example) This is the mail server of your hosting "
                                     "provider.")));
    l7->addRow(QStringLiteral("Form Action:"), textField(page(7), "efSriptURL", Text::AspScriptUrl));

    // Page 8: PHP script.
    auto *l8 = new QFormLayout(page(8));
    l8->addRow(title(page(8), QStringLiteral("Advanced Method - PHP Script Setup")));
    l8->addRow(
        help(page(8), QStringLiteral("This PHP Script requires your Web Server to have the mail() function "
                                     "available (PHP 4.0 or higher).")));
    l8->addRow(QStringLiteral("Form Action:"), textField(page(8), "efActionPath", Text::ActionPath));
    l8->addRow(help(
        page(8), QStringLiteral("Specify the path to the script that will process the form. This is the "
                                "location of the script on your server. (e.g. "
                                "http://www.yourserver.example/cgi-bin/SendMail_WebEntry.php)\n\nOr, if it's "
                                "in the same folder as your Web Entry form, you could use a relative path "
                                "(e.g. SendMail_WebEntry.php)")));

    // The button row.
    auto *rowButtons = new QHBoxLayout;
    auto *bCreateFiles = new QPushButton(QStringLiteral("Create PHP Files"), this);
    bCreateFiles->setObjectName(QStringLiteral("bCreateFiles"));
    auto *cHelp = new cButton(this);
    cHelp->setObjectName(QStringLiteral("cHelp"));
    cHelp->setFixedSize(32, 32);
    cHelp->PicUp = *Pictures::_x_Help::Help();
    cHelp->PicDisabled = cHelp->PicUp;
    cHelp->PicDown = *Pictures::_x_Help_down::Help_down();
    cHelp->setToolTip(QStringLiteral("Entry Form Help"));
    bBack_ = new QPushButton(QStringLiteral("Back"), this);
    bBack_->setObjectName(QStringLiteral("bBack"));
    bNext_ = new QPushButton(QStringLiteral("Next"), this);
    bNext_->setObjectName(QStringLiteral("bNext"));
    rowButtons->addWidget(bCreateFiles);
    rowButtons->addWidget(cHelp);
    rowButtons->addStretch(1);
    rowButtons->addWidget(bBack_);
    rowButtons->addWidget(bNext_);
    outer->addLayout(rowButtons);
    connect(bNext_, &QPushButton::clicked, this, [this] {
        if (!doc_)
            return;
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
    connect(cHelp, &cButton::Action, this, [this] {
        if (doc_)
            wTips::ShowTips(*doc_, Resources::text(QStringLiteral("WebFormHelp.txt")), this,
                            QStringLiteral("Entry Form Help"), false);
    });
    refresh();
}

void ccWebEntryForm::Initialize(PoolDocument &doc, Prompter &prompter) {
    doc_ = &doc;
    prompter_ = &prompter;
    form_.Initialize(doc);
    refresh();
}

void ccWebEntryForm::refresh() {
    refreshing_ = true;
    const WebFormControls &c = form_.controls();
    for (const auto &[edit, field] : texts_) {
        QString text;
        switch (field) {
        case Text::SimpleEmail:
            text = c.simpleEmail;
            break;
        case Text::SimpleTitle:
            text = c.simpleTitle;
            break;
        case Text::SimpleRedirect:
            text = c.simpleRedirect;
            break;
        case Text::SimpleUrl:
            text = c.simpleUrl;
            break;
        case Text::Email:
            text = c.email;
            break;
        case Text::Title:
            text = c.title;
            break;
        case Text::Redirect:
            text = c.redirect;
            break;
        case Text::TieText:
            text = c.tieText;
            break;
        case Text::MailServer:
            text = c.mailServer;
            break;
        case Text::AspScriptUrl:
            text = c.aspScriptUrl;
            break;
        case Text::ActionPath:
            text = c.actionPath;
            break;
        case Text::Rules:
        case Text::LimitGames:
            break;
        }
        if (edit->text() != text)
            edit->setText(text);
    }
    for (const auto &[check, which, index] : boxes_) {
        bool on = false;
        bool enabled = true;
        switch (which) {
        case Box::Include:
            on = c.include[size_t(index)];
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
        check->setChecked(on);
        check->setEnabled(enabled);
    }
    if (efRules_->toPlainText() != c.rules)
        efRules_->setPlainText(c.rules);
    if (comboLimitGames_->currentText() != c.limitGames)
        comboLimitGames_->setEditText(c.limitGames);
    comboLimitGames_->setEnabled(c.limitEnabled);
    stLimitGames_->setEnabled(c.limitEnabled);
    for (int i = 2; i <= 6; ++i)
        efInfo_[size_t(i)]->setText(c.infoLabels[size_t(i)]);
    if (QAbstractButton *b = rbDatabase_->button(c.database))
        b->setChecked(true);
    if (QAbstractButton *b = rbWebType_->button(c.method))
        b->setChecked(true);
    if (QAbstractButton *b = rbScriptType_->button(c.scriptType))
        b->setChecked(true);
    rbWebType_->button(0)->setEnabled(c.simpleEnabled);
    rbWebType_->button(2)->setEnabled(c.advancedEnabled);
    for (QAbstractButton *b : rbScriptType_->buttons())
        b->setVisible(c.scriptTypeVisible);
    stScriptType_->setVisible(c.scriptTypeVisible);
    stTie0_->setVisible(c.tieVisible);
    stTie1_->setVisible(c.tieVisible);
    findChild<QLineEdit *>(QStringLiteral("efTiebreaker"))->setVisible(c.tieVisible);
    stWarning_->setVisible(c.warningVisible);
    for (QLabel *label : stPanelTitle_)
        label->setText(c.panelTitle);
    pages_->setCurrentIndex(c.page);
    bBack_->setEnabled(c.backEnabled);
    bNext_->setText(c.nextCaption);
    refreshing_ = false;
}

WebEntryForm::Host ccWebEntryForm::host() {
    return {[this] { return databaseSettings_ && databaseSettings_(); },
            [this] { Create_Web_Entry_Files(); }};
}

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
        const QString name = WebFormFiles::suggestedName(
            asp ? fc.GetString(QStringLiteral("Web Entry Advanced ASP Script URL"),
                               QStringLiteral("SendMail_WebEntry.asp"))
                : fc.GetString(QStringLiteral("WebEntry PHP Action URL"),
                               QStringLiteral("SendMail_WebEntry.php")));
        if (!asp)
            folder = QCoreApplication::applicationDirPath();
        const QString path = FileDialogs::chooseSaveFile(
            window(), QStringLiteral("Save your file"), folder, name,
            {asp ? QStringLiteral("ASP File (*.asp)") : QStringLiteral("PHP File (*.php)")});
        if (!path.isEmpty()) {
            const QString script =
                asp ? WebFormFiles::ASPscript(c.mailServer, c.email) : WebFormFiles::PHPscript(c.email);
            const QString problem = WebFormFiles::writeText(path, script);
            if (!problem.isEmpty()) {
                TallyhouseGlobals::MsgBoxTh(*prompter_, problem, QString());
                return;
            }
            folder = QFileInfo(path).absolutePath();
        }
    }
    const QString ext = fc.GetString(QStringLiteral("Web Reports Extension"), QStringLiteral(".htm"));
    const QString path = FileDialogs::chooseSaveFile(window(), QStringLiteral("Save your file"), folder,
                                                     QStringLiteral("WebEntry_Form") + ext, kWebPage);
    if (path.isEmpty())
        return;
    const QString page = WebFormBuilder::WebEntryFormContents(*doc_, form_, 0);
    if (page.isEmpty()) { // nothing to write: no empty form, no folder opened
        TallyhouseGlobals::MsgBoxTh(*prompter_, WebFormBuilder::kBuildError, QString());
        return;
    }
    if (!WebFormFiles::writeText(path, page).isEmpty()) {
        TallyhouseGlobals::MsgBoxTh(*prompter_,
                                    QStringLiteral("Could not create ") + QFileInfo(path).fileName() +
                                        QStringLiteral(". File may already be open in another application."),
                                    QString());
        return;
    }
    DesktopLinks::open(QUrl::fromLocalFile(QFileInfo(path).absolutePath()), *prompter_);
}

void ccWebEntryForm::GeneratePHPWebEntryFiles() {
    if (!doc_)
        return;
    const QString start = doc_->store().GetString(QStringLiteral("Web Site Folder"), QString());
    const QString folder = FileDialogs::chooseFolder(
        window(), QStringLiteral("Select a Folder to store scripts"),
        QFileInfo(start).isDir() ? start : TallyhouseGlobals::DefaultFileDirectory());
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
    const QString path = FileDialogs::chooseSaveFile(window(), QStringLiteral("Save File As..."),
                                                     TallyhouseGlobals::DefaultFileDirectory(),
                                                     QStringLiteral("SimpleLink.htm"), kWebPage);
    if (path.isEmpty())
        return;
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
