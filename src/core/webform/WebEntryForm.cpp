/*
 * Drives the pages of the web entry form wizard over the control state c_ and the pool's settings.
 * setText and setChecked change a control only when its value differs, then call textChanged or
 * boxChanged, which write the matching setting through the document. The helpers at the top map
 * each Text or Box to its control and its settings key. Initialize must run first: it binds the
 * document, loads every control from its setting or a default, and shows page 0. Next checks the
 * current page, stores choices, and either moves on or asks the host to create the files; Back
 * follows a fixed table of previous pages.
 */
#include "core/webform/WebEntryForm.h"

#include "core/model/ModelGlobals.h"
#include "core/model/PoolSettings.h"
#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/store/FileClass.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"
#include "core/webdb/MakerServer.h"
#include "core/webform/WebFormBuilder.h"

const QString WebEntryForm::kRulesText =
    QStringLiteral("<p><b>Important Rules to follow</b></p><ol><li>Enter in your <b>name</b> and <b>e-mail "
                   "address</b></li><li>Fill out the bracket by <b>picking the teams</b> you think will "
                   "win.</li><li><b>Print</b> the Bracket for future reference.</li><li>Send your pool "
                   "manager your picks by "
                   "<b>hitting the Submit Entry button below.</b></li><li>An email will be sent to the Pool "
                   "Manager and also "
                   "to the address specified below.</li></ol>");
const QString WebEntryForm::kRulesNoSubmit = QStringLiteral(
    "<p><b>Important Rules to follow</b></p><ol><li>Enter in your <b>name</b> and <b>e-mail "
    "address</b></li><li>Fill out the bracket by <b>picking the teams</b> you think will "
    "win.</li><li><b>Print</b> the Bracket for future reference.</li>\r"
    "<li>Generate code required by your pool manager  by selecting the<b> Generate Bracket </b>button "
    "below<b>.</b></li>\r"
    "<li>Copy the code and deliver it to your pool manager (e.g., paste it into an email or send it via "
    "Instant Message).</li>\r"
    "<li>If you make any changes, simple re-select the &quot;Generate Bracket&quot; button to update the "
    "code.</li>\r"
    "</ol>\r");
const QString WebEntryForm::kWarningText = QStringLiteral(
    "WARNING: 2014 POOL TEAMS HAVE NOT BEEN LOADED. THIS LINK WILL NOT BE VALID EXCEPT FOR TESTING PURPOSES");
const QString WebEntryForm::kNeedEmailTitle =
    QStringLiteral("Email and Title must be filled in before continuing");
const QString WebEntryForm::kNeedSubmit =
    QStringLiteral("At least one submit button must be checked for the form to work");
const QString WebEntryForm::kNeedMailServer =
    QStringLiteral("Mail Server must be filled in or the URL must be valid before continuing");
const QString WebEntryForm::kBackUnavailable = QStringLiteral("Error: Button should not be available");

namespace {

// SimpleUrl and LimitGames give an empty name; textChanged returns before asking for a key for
// either one.
QString textKey(WebEntryForm::Text field) {
    using T = WebEntryForm::Text;
    switch (field) {
    case T::SimpleEmail:
    case T::Email:
        return PoolSettings::webEntryEmail.name();
    case T::SimpleTitle:
    case T::Title:
        return PoolSettings::webEntryTitle.name();
    case T::SimpleRedirect:
    case T::Redirect:
        return PoolSettings::webEntryRedirectUrl.name();
    case T::Rules:
        return PoolSettings::webEntryRules.name();
    case T::TieText:
        return PoolSettings::webEntryTieText.name();
    case T::MailServer:
        return PoolSettings::webEntryMailServer.name();
    case T::AspScriptUrl:
        return PoolSettings::webEntryAspScriptUrl.name();
    case T::ActionPath:
        return PoolSettings::webEntryPhpActionUrl.name();
    case T::SimpleUrl:
    case T::LimitGames:
        break;
    }
    return QString();
}

// The return after the switch serves LimitGames.
QString &textOf(WebFormControls &c, WebEntryForm::Text field) {
    using T = WebEntryForm::Text;
    switch (field) {
    case T::SimpleEmail:
        return c.simpleEmail;
    case T::SimpleTitle:
        return c.simpleTitle;
    case T::SimpleRedirect:
        return c.simpleRedirect;
    case T::SimpleUrl:
        return c.simpleUrl;
    case T::Email:
        return c.email;
    case T::Title:
        return c.title;
    case T::Redirect:
        return c.redirect;
    case T::Rules:
        return c.rules;
    case T::TieText:
        return c.tieText;
    case T::MailServer:
        return c.mailServer;
    case T::AspScriptUrl:
        return c.aspScriptUrl;
    case T::ActionPath:
        return c.actionPath;
    case T::LimitGames:
        break;
    }
    return c.limitGames;
}

// index selects a slot only for Include and Required and is not range-checked here; FirstFourTop
// is served by the return after the switch.
bool &boxOf(WebFormControls &c, WebEntryForm::Box box, int index) {
    using B = WebEntryForm::Box;
    switch (box) {
    case B::Include:
        return c.include[size_t(index)];
    case B::Required:
        return c.required[size_t(index)];
    case B::ConfirmEmail:
        return c.confirmEmail;
    case B::ValidateEmail:
        return c.validateEmail;
    case B::Horizontal:
        return c.horizontal;
    case B::ShowSubmit1:
        return c.showSubmit1;
    case B::ShowSubmit2:
        return c.showSubmit2;
    case B::ShowFavorites:
        return c.showFavorites;
    case B::FillForm:
        return c.fillForm;
    case B::LimitPicks:
        return c.limitPicks;
    case B::FirstFourTop:
        break;
    }
    return c.firstFourTop;
}

// LimitPicks and FirstFourTop have no key; boxChanged returns for both before it needs one.
QString boxKey(WebEntryForm::Box box, int index) {
    using B = WebEntryForm::Box;
    switch (box) {
    case B::Include:
        return PoolSettings::webEntryIncludeField.name(index);
    case B::Required:
        return PoolSettings::webEntryRequiredField.name(index);
    case B::ConfirmEmail:
        return PoolSettings::webEntryConfirmEmail.name();
    case B::ValidateEmail:
        return PoolSettings::webEntryValidateEmail.name();
    case B::Horizontal:
        return PoolSettings::webEntryFormTemplateHorizontal.name();
    case B::ShowSubmit1:
        return PoolSettings::webEntryShowSubmitButton1.name();
    case B::ShowSubmit2:
        return PoolSettings::webEntryShowSubmitButton2.name();
    case B::ShowFavorites:
        return PoolSettings::webEntryShowFavoritesButton.name();
    case B::FillForm:
        return PoolSettings::webEntryFillToTheResults.name();
    case B::LimitPicks:
    case B::FirstFourTop:
        break;
    }
    return QString();
}

} // namespace

void WebEntryForm::store(const std::function<void(FileClass &)> &edit) {
    // Without a bound document, edits are dropped, so calls made before Initialize change only c_.
    if (doc_)
        doc_->changeSettings(edit);
}

void WebEntryForm::markModified() {
    if (doc_)
        doc_->markModified();
}

void WebEntryForm::setText(Text field, const QString &text) {
    QString &current = textOf(c_, field);
    // An unchanged value does nothing, so no setting is rewritten.
    if (current == text)
        return;
    current = text;
    textChanged(field);
}

void WebEntryForm::textChanged(Text field) {
    // SimpleUrl is built by Next and has no setting of its own.
    if (!doc_ || field == Text::SimpleUrl)
        return;
    if (field == Text::LimitGames) {
        // A count of zero or less is not stored, but the document is still marked modified.
        const qint32 number = Globals::ValInt(c_.limitGames);
        if (number > 0)
            store([number](FileClass &s) { PoolSettings::webEntryLimitGamesNumber.set(s, number); });
        markModified();
        return;
    }
    QString value = textOf(c_, field);
    if (field == Text::SimpleEmail || field == Text::Email)
        value = Globals::Strip_All(value);
    store([&](FileClass &s) { s.SetString(textKey(field), value); });
}

void WebEntryForm::setChecked(Box box, bool on, int index) {
    bool &current = boxOf(c_, box, index);
    if (current == on)
        return;
    current = on;
    boxChanged(box, index);
}

void WebEntryForm::boxChanged(Box box, int index) {
    if (!doc_ || box == Box::FirstFourTop)
        return;
    if (box == Box::LimitPicks) {
        // LimitPicks is not stored itself. The limit field is enabled with it and set to the
        // stored count (48 when none) or to "63". Through textChanged, that text is then stored as
        // the count, so unticking stores 63.
        c_.limitEnabled = c_.limitPicks;
        setText(Text::LimitGames,
                c_.limitPicks ? QString::number(PoolSettings::webEntryLimitGamesNumber.get(doc_->store(), 48))
                              : QStringLiteral("63"));
        markModified();
        return;
    }
    const bool on = boxOf(c_, box, index);
    store([&](FileClass &s) { s.SetBoolean(boxKey(box, index), on); });
    // Unticking Include also unticks Required for that field, which stores Required as false, and
    // disables it.
    if (box == Box::Include) {
        if (on) {
            c_.requiredEnabled[size_t(index)] = true;
        } else {
            setChecked(Box::Required, false, index);
            c_.requiredEnabled[size_t(index)] = false;
        }
        markModified();
    }
}

void WebEntryForm::selectDatabase(int option) {
    // selectDatabase and selectMethod only mark the document; Next stores their values when it
    // leaves the page.
    if (c_.database == option)
        return;
    c_.database = option;
    markModified();
}

void WebEntryForm::selectMethod(int method) {
    if (c_.method == method)
        return;
    c_.method = method;
    markModified();
}

void WebEntryForm::selectScriptType(int type) {
    if (c_.scriptType == type)
        return;
    c_.scriptType = type;
    // Unlike the database and method, the script type is stored at once.
    if (doc_)
        store([type](FileClass &s) { PoolSettings::webEntryScriptTypeIndex.set(s, type); });
}

void WebEntryForm::Initialize(PoolDocument &doc) {
    doc_ = &doc;
    const FileClass &fc = doc.store();
    // The server root is the fallback redirect for both the simple and the advanced page.
    const QString root = MakerServer::baseUrl();
    const QString smtp = PoolSettings::smtpEmailAddress.get(fc);
    const QString title = QStringLiteral("Tallyhouse 2014");
    // Each control takes its stored setting or the fallback. Because doc_ is already bound, a
    // differing value goes through textChanged and is written back, so a missing setting gets its
    // fallback stored.
    auto text = [&](Text field, const QString &fallback) {
        setText(field, doc_->store().GetString(textKey(field), fallback));
    };
    text(Text::SimpleEmail, smtp);
    text(Text::SimpleTitle, title);
    text(Text::Title, title);
    // The fallback is the control's current text, so an absent setting leaves the tie text as it
    // was.
    text(Text::TieText, c_.tieText);
    text(Text::AspScriptUrl, PoolSettings::webEntryAspScriptUrl.get(fc));
    text(Text::Rules, kRulesText);
    text(Text::Redirect, root);
    text(Text::MailServer, QString());
    text(Text::Email, smtp);
    text(Text::ActionPath, PoolSettings::webEntryPhpActionUrl.get(fc));
    text(Text::SimpleRedirect, root);
    selectDatabase(PoolSettings::webEntryDatabaseOption.get(fc));
    selectMethod(PoolSettings::webEntryMethod.get(fc));
    auto box = [&](Box b, bool fallback, int index = 0) {
        setChecked(b, doc_->store().GetBoolean(boxKey(b, index), fallback), index);
    };
    box(Box::ShowSubmit2, true);
    box(Box::ShowSubmit1, true);
    box(Box::ShowFavorites, true);
    box(Box::Horizontal, false);
    box(Box::FillForm, false);
    // The count is loaded before the box is derived from it: a count under 67 ticks LimitPicks,
    // and that change then resets the field to the stored count.
    setText(Text::LimitGames, QString::number(PoolSettings::webEntryLimitGamesNumber.get(doc_->store())));
    setChecked(Box::LimitPicks, Globals::ValInt(c_.limitGames) < 67);
    c_.warningVisible =
        PoolSettings::poolTeamsFileYear.get(doc_->store()).toLower() != QStringLiteral("2014");
    selectScriptType(PoolSettings::webEntryScriptTypeIndex.get(doc_->store()) == 1 ? 1 : 0);
    // The first two fields are always required; fields 2 to 6 take their include and required
    // boxes and their labels from the settings.
    c_.required[0] = c_.required[1] = true;
    for (int n = 2; n <= 6; ++n) {
        box(Box::Include, c_.include[size_t(n)], n);
        box(Box::Required, c_.required[size_t(n)], n);
        c_.infoLabels[size_t(n)] =
            PoolSettings::entryFieldNames.get(doc_->store(), n, c_.infoLabels[size_t(n)]);
    }
    box(Box::ConfirmEmail, c_.confirmEmail);
    box(Box::ValidateEmail, c_.validateEmail);
    // The First Four box is enabled only when the pool uses First Four games, and ticked only when
    // the setting also asks for them on top.
    firstFourGameFlag_ = TallyhouseGlobals::UsingFirstFour(doc_->store());
    c_.firstFourTopEnabled = firstFourGameFlag_;
    c_.firstFourTop = firstFourGameFlag_ && PoolSettings::displayFirstFourOnTop.get(doc_->store());
    tiebreakerValue_ = PoolSettings::tiebreaker.get(doc_->store());
    showPage(0);
}

void WebEntryForm::showPage(int page) {
    c_.page = page;
    c_.backEnabled = page != 0;
    // Pages 3, 7 and 8, and page 6 for methods 1 and 3, end a path, so the button reads Create
    // there.
    const bool create =
        page == 3 || page == 7 || page == 8 || (page == 6 && (c_.method == 1 || c_.method == 3));
    c_.nextCaption = create ? QStringLiteral("Create") : QStringLiteral("Next");
}

void WebEntryForm::DatabaseSettings(const Host &host) {
    // With no host callback, or when the callback reports failure, the database choice goes back
    // to 0.
    if (!host.SetDatabaseSettings || !host.SetDatabaseSettings())
        selectDatabase(0);
}

void WebEntryForm::Next(Prompter &prompter, const Host &host) {
    if (!doc_)
        return;
    auto fail = [&](const QString &message) { TallyhouseGlobals::MsgBoxTh(prompter, message, QString()); };
    auto setInt = [&](const PoolSettings::IntKey &key, int value) {
        store([&](FileClass &s) { key.set(s, value); });
    };
    switch (c_.page) {
    case 0: {
        // A database choice needs both a manager key and an ID. If either is missing, the host is
        // asked to set them; a refusal resets the choice to 0 and stays on page 0.
        if (c_.database != 0) {
            const QString key = PoolSettings::dbPoolMgrKey.get(doc_->store());
            const QString id = PoolSettings::dbPoolMgrId.get(doc_->store());
            if (key.isEmpty() || id.isEmpty()) {
                if (!host.SetDatabaseSettings || !host.SetDatabaseSettings()) {
                    selectDatabase(0);
                    return;
                }
            }
        }
        setInt(PoolSettings::webEntryDatabaseOption, c_.database);
        // Database option 1 forces method 1; only option 0 leaves the simple and advanced methods
        // enabled, and only option 1 hides the script type.
        if (c_.database == 1)
            selectMethod(1);
        c_.simpleEnabled = c_.advancedEnabled = c_.database == 0;
        c_.scriptTypeVisible = c_.database != 1;
        showPage(1);
        return;
    }
    case 1:
        // Method 0 goes to the simple page 2. The other methods share page 4, whose rules text
        // comes from its setting, replaced for method 3 by the no-submit rules.
        if (c_.method == 0) {
            showPage(2);
            setInt(PoolSettings::webEntryMethod, 0);
            return;
        }
        showPage(4);
        setText(Text::Rules, PoolSettings::webEntryRules.get(doc_->store(), kRulesText));
        if (c_.method == 1) {
            setInt(PoolSettings::webEntryMethod, 1);
            c_.scriptTypeVisible = false;
            c_.panelTitle = QStringLiteral("Moderate Method");
        } else if (c_.method == 3) {
            setInt(PoolSettings::webEntryMethod, 3);
            c_.scriptTypeVisible = false;
            c_.panelTitle = QStringLiteral("No Script Method");
            setText(Text::Rules, PoolSettings::webEntryRulesNoSubmit.get(doc_->store(), kRulesNoSubmit));
        } else {
            // Any method other than 0, 1 and 3 is treated and stored as 2.
            setInt(PoolSettings::webEntryMethod, 2);
            c_.scriptTypeVisible = true;
            c_.panelTitle = QStringLiteral("Advanced Method");
        }
        return;
    case 2:
        if (c_.simpleEmail.isEmpty() || c_.simpleTitle.isEmpty())
            return fail(kNeedEmailTitle);
        // The simple URL is built from the controls and the pool's settings, and page 3 then shows
        // it.
        c_.simpleUrl = WebFormBuilder::Get_Simple_URL(c_, doc_->store(), firstFourGameFlag_,
                                                      doc_->tiebreaker(), prompter);
        showPage(3);
        return;
    case 3:
        // Page 3 ends the simple path, so Next does nothing there.
        return;
    case 4:
        if (c_.email.isEmpty() || c_.title.isEmpty())
            return fail(kNeedEmailTitle);
        showPage(5);
        return;
    case 5:
        // Tie text is shown except with tiebreakers 0 and 3; this is set before the submit check,
        // so it applies even when the page does not advance.
        c_.tieVisible = !(doc_->tiebreaker() == 0 || doc_->tiebreaker() == 3);
        if (!c_.showSubmit1 && !c_.showSubmit2)
            return fail(kNeedSubmit);
        showPage(6);
        return;
    case 6:
        // Methods 1 and 3 create the files straight from page 6; the others go on to page 7 for
        // script type 0, or page 8 otherwise.
        if (c_.method == 1 || c_.method == 3) {
            if (host.Create_Web_Entry_Files)
                host.Create_Web_Entry_Files();
        } else {
            showPage(c_.scriptType == 0 ? 7 : 8);
        }
        return;
    case 7:
        if (c_.mailServer.isEmpty() || !c_.redirect.contains(QStringLiteral("http://"), Qt::CaseInsensitive))
            return fail(kNeedMailServer);
        if (host.Create_Web_Entry_Files)
            host.Create_Web_Entry_Files();
        return;
    case 8:
        if (c_.actionPath.isEmpty())
            return fail(kNeedMailServer);
        if (host.Create_Web_Entry_Files)
            host.Create_Web_Entry_Files();
        return;
    default:
        return;
    }
}

void WebEntryForm::Back(Prompter &prompter) {
    // kBack[p] is the page before p: pages 2 and 4 both lead back to 1, page 3 to 2, and pages 7
    // and 8 both to 6. For example, Back on page 8 shows page 6.
    static const int kBack[] = {-1, 0, 1, 2, 1, 4, 5, 6, 6};
    // backEnabled is false on page 0, so the table's -1 is never used; reaching here on page 0, or
    // on a page past 8, shows kBackUnavailable instead.
    if (c_.page <= 0 || c_.page > 8) {
        TallyhouseGlobals::MsgBoxTh(prompter, kBackUnavailable, QString());
        return;
    }
    showPage(kBack[c_.page]);
}
