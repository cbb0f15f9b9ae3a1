/*
 * Runs the automatic-update settings dialog over a PoolDocument's settings store. The constructor
 * fills three editable combo boxes with fixed choices, then replaces their texts with the stored
 * values, using the first choice when nothing is stored. The radio buttons pick the update type,
 * and storeType records each choice at once through rememberSettings. Close, Test Script and Begin
 * all end through done, which writes the three combo texts with updateSettings before
 * QDialog::done, so they are saved whichever way the dialog ends. The two user prompts go through
 * hooks(), so they can be replaced.
 */
#include "gui/ftp/wAutoUpdate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/ftp/AutoUpdater.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/resources/ResourceText.h"
#include "core/store/Globals.h"
#include "core/store/TallyhouseGlobals.h"
#include "gui/dialogs/wTips.h"
#include "gui/platform/FileDialogs.h"
#include "gui/platform/QtPrompter.h"

// The default hooks are built once, on the first call; because a reference is returned, a caller
// may replace either function for every later dialog.
wAutoUpdate::Hooks &wAutoUpdate::hooks() {
    static Hooks h{
        [](QWidget *parent, bool &dontShow) {
            PromptRequest request;
            request.message =
                QStringLiteral("Are all prompt dialogs disabled (Connection settings, Baselines, "
                               "Possible Outcomes, Select folder dialogs, etc)?");
            request.actionCaption = QStringLiteral("Yes");
            request.cancelCaption = QStringLiteral("No");
            request.checkCaption = QStringLiteral("Do not display message anymore");
            // The check box starts from the caller's value, and its final state is written back
            // whether Yes or No is chosen.
            request.checked = dontShow;
            const Prompter::Answer answer = QtPrompter(parent).askWithCheckBox(request);
            dontShow = answer.checked;
            return answer.button == Prompter::kAction;
        },
        [](QWidget *parent, PoolDocument &document, const QString &tips) {
            wTips::ShowTips(document, tips, parent, QStringLiteral("FTP Manager Tips"), false);
        },
    };
    return h;
}

wAutoUpdate::wAutoUpdate(PoolDocument &document, QWidget *parent) : QDialog(parent), doc_(document) {
    setObjectName(QStringLiteral("wAutoUpdate"));
    setWindowTitle(QStringLiteral("Auto Update Parameters"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(507, 312);
    QStringList times;
    // h runs from 9 to 24, giving 16 entries from "09:00:00" through "24:00:00"; the two-digit
    // zero padding turns 9 into "09".
    for (int h = 9; h <= 24; ++h)
        times << QStringLiteral("%1:00:00").arg(h, 2, 10, QLatin1Char('0'));
    // Each combo is editable, so the user may type a time or interval that is not in the list;
    // index 0 makes the first item the default that the stored settings are read against below.
    const auto combo = [this](const char *name, const QStringList &items) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->addItems(items);
        c->setCurrentIndex(0);
        return c;
    };
    cbStart = combo("cbStart", times);
    cbStop = combo("cbStop", times);
    cbPeriod = combo("cbPeriod", {QStringLiteral("15 minutes"), QStringLiteral("30 minutes"),
                                  QStringLiteral("60 minutes (1 Hour)"), QStringLiteral("90 minutes"),
                                  QStringLiteral("120 minutes (2 hours)")});
    rbType[0] = new QRadioButton(QStringLiteral("Upload to FTP"), this);
    rbType[0]->setObjectName(QStringLiteral("rbType0"));
    rbType[1] = new QRadioButton(QStringLiteral("Save to Folder"), this);
    rbType[1]->setObjectName(QStringLiteral("rbType1"));
    auto *help = new QPushButton(QStringLiteral("Help..."), this);
    help->setObjectName(QStringLiteral("bFTPhelp"));
    auto *log = new QTreeWidget(this);
    log->setObjectName(QStringLiteral("lbLog"));
    log->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Log")});
    log->setColumnWidth(0, 50);
    log->setRootIsDecorated(false);
    log->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("bClose"));
    QPushButton *test = buttons->addButton(QStringLiteral("Test Script"), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("bStartScriptTest"));
    QPushButton *begin =
        buttons->addButton(QStringLiteral("Begin Auto-Update..."), QDialogButtonBox::ActionRole);
    begin->setObjectName(QStringLiteral("bStartScript"));
    begin->setDefault(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Start:"), this), 0, 0, Qt::AlignRight);
    grid->addWidget(cbStart, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Stop:"), this), 0, 2, Qt::AlignRight);
    grid->addWidget(cbStop, 0, 3);
    grid->addWidget(rbType[0], 0, 4);
    grid->addWidget(help, 0, 5, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("Update Interval:"), this), 1, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(cbPeriod, 1, 2, 1, 2);
    grid->addWidget(rbType[1], 1, 4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(log, 1);
    layout->addWidget(buttons);

    // The stored choices; the combo boxes' own texts are the defaults.
    const FileClass &fc = doc_.store();
    // Each setting is read with the combo's current text (its first item) as the default, so a
    // pool with nothing stored shows "09:00:00" and "15 minutes"; on an editable combo,
    // setCurrentText also shows a stored text that is not one of the items.
    cbPeriod->setCurrentText(PoolSettings::ftpIntervalScript.get(fc, cbPeriod->currentText()));
    cbStop->setCurrentText(PoolSettings::ftpStopAutoScript.get(fc, cbStop->currentText()));
    cbStart->setCurrentText(PoolSettings::ftpStartAutoScript.get(fc, cbStart->currentText()));
    // Any stored type other than 1 checks "Upload to FTP".
    rbType[PoolSettings::autoUpdateType.get(fc) == 1 ? 1 : 0]->setChecked(true);

    // Only user clicks reach rbType_Action; setChecked emits no clicked signal, so the calls above
    // and in rbType_Action store nothing through it.
    for (int i = 0; i < 2; ++i)
        connect(rbType[i], &QRadioButton::clicked, this, [this, i] { rbType_Action(i); });
    // Close and Test Script end the dialog straight away with their Outcome, while Begin first
    // passes through the warning.
    connect(close, &QPushButton::clicked, this, [this] { done(Close); });
    connect(test, &QPushButton::clicked, this, [this] { done(TestScript); });
    connect(begin, &QPushButton::clicked, this, &wAutoUpdate::bStartScript_Action);
    connect(help, &QPushButton::clicked, this,
            [this] { hooks().showTips(this, doc_, Resources::_x_FTPManagerTips::FTPManagerTips()); });
}

QString wAutoUpdate::startText() const {
    return cbStart->currentText();
}
QString wAutoUpdate::intervalText() const {
    return cbPeriod->currentText();
}
QString wAutoUpdate::stopText() const {
    return cbStop->currentText();
}

void wAutoUpdate::storeType(int type) {
    // Kept with the pool's next save; choosing a type is no change of the pool.
    doc_.rememberSettings([type](FileClass &s) { PoolSettings::autoUpdateType.set(s, type); });
}

// Choosing "Save to Folder" needs an existing folder. A stored folder that is an existing
// directory is kept without asking. Otherwise the user is asked for one, starting in the default
// file directory. An empty answer, or one that is not a folder, switches back to "Upload to FTP"
// and stores type 0, so this choice never leaves type 1 stored without a usable folder.
void wAutoUpdate::rbType_Action(int type) {
    storeType(type);
    if (type != 1)
        return;
    const QString folder = PoolSettings::webSiteFolder.get(doc_.store());
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return;
    FileDialogs::Request request;
    request.kind = FileDialogs::Request::Kind::Folder;
    request.parent = this;
    request.title = kFolderDialogTitle;
    request.folder = TallyhouseGlobals::DefaultFileDirectory();
    const QString chosen = FileDialogs::choose(request);
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir()) {
        rbType[0]->setChecked(true);
        storeType(0);
        return;
    }
    doc_.updateSettings([&chosen](FileClass &s) { PoolSettings::webSiteFolder.set(s, chosen); });
}

// The warning is asked only while dontAskForFtpWarning is unset. The check box's state is stored
// whatever the answer, so ticking it and answering No still skips the question next time. A No
// leaves the dialog open, and the texts are not saved.
void wAutoUpdate::bStartScript_Action() {
    if (!PoolSettings::dontAskForFtpWarning.get(doc_.store())) {
        bool dontShow = false;
        const bool yes = hooks().askWarning(this, dontShow);
        doc_.updateSettings(
            [dontShow](FileClass &s) { PoolSettings::dontAskForFtpWarning.set(s, dontShow); });
        if (!yes)
            return;
    }
    done(BeginAutoUpdate);
}

// Every way the dialog closes reaches this, Escape and the close box included, because QDialog's
// reject calls done with Rejected. The three texts are therefore stored before exec() returns, and
// the opener can still read them through startText, intervalText and stopText.
void wAutoUpdate::done(int result) {
    doc_.updateSettings([this](FileClass &s) {
        PoolSettings::ftpStartAutoScript.set(s, cbStart->currentText());
        PoolSettings::ftpIntervalScript.set(s, cbPeriod->currentText());
        PoolSettings::ftpStopAutoScript.set(s, cbStop->currentText());
    });
    QDialog::done(result);
}
