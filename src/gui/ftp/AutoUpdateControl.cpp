/*
 * Drives the toolbar toggle for scheduled automatic updates over the pool session's AutoUpdater.
 * The constructor gives the updater the FTP page's login and a way to show that page, then listens
 * to it. A return to Idle restores the "Auto Update..." caption, and each finished run's summary
 * becomes the FTP status and the action's tooltip. AutoUpdateAction either turns a running
 * schedule off, or opens wAutoUpdate through the replaceable hooks and schedules, tests or does
 * nothing depending on its outcome.
 */
#include "gui/ftp/AutoUpdateControl.h"

#include <QAction>

#include "core/platform/Prompter.h"
#include "core/pool/PoolDocument.h"
#include "core/session/PoolSession.h"
#include "gui/ftp/ccFTP.h"
#include "gui/ftp/wAutoUpdate.h"
#include "gui/platform/QtPrompter.h"
#include "gui/resources/ResourcePictures.h"

AutoUpdateControl::Hooks &AutoUpdateControl::hooks() {
    // The default hooks live in one static and are returned by reference, so a caller can swap
    // either function, for instance to answer the window without showing it.
    static Hooks h{
        [](wAutoUpdate &window) { return window.exec(); },
        [](QWidget *window, const QString &message) {
            PromptRequest request;
            request.message = message;
            request.icon = PromptRequest::Icon::Caution;
            QtPrompter(window).ask(request);
        },
    };
    return h;
}

AutoUpdateControl::AutoUpdateControl(PoolSession &session, ccFTP &ftp, QWidget *window,
                                     std::function<void()> showFtpPage)
    : QObject(window), doc_(session.document()), window_(window), updater_(session.autoUpdater()),
      action_(new QAction(this)) {
    action_->setObjectName(QStringLiteral("bAutoUpdate"));
    action_->setCheckable(true);
    // The lambda holds the FTP page by reference; the destructor empties it again.
    updater_.setFtpLogin([&ftp] { return ftp.login(); });
    updater_.setShowFtpPage(std::move(showFtpPage));
    connect(action_, &QAction::triggered, this, &AutoUpdateControl::AutoUpdateAction);
    connect(&updater_, &AutoUpdater::stateChanged, this, [this](AutoUpdater::State state) {
        if (state == AutoUpdater::State::Idle)
            resetButton();
    });
    connect(&updater_, &AutoUpdater::runFinished, this, [this, &ftp](bool, const QString &summary) {
        ftp.setStatus(summary);
        action_->setToolTip(summary);
    });
    resetButton();
}

AutoUpdateControl::~AutoUpdateControl() {
    // The updater outlives the FTP page it read the account from.
    updater_.setFtpLogin({});
    updater_.setShowFtpPage({});
}

void AutoUpdateControl::resetButton() {
    action_->setText(QStringLiteral("Auto Update..."));
    action_->setChecked(false);
    if (QPixmap *p = Pictures::_x_ftp_connect::ftp_connect())
        action_->setIcon(QIcon(*p));
}

// The action is checkable, so a click has already toggled its check mark; every path below sets
// the mark again to match the schedule.
void AutoUpdateControl::AutoUpdateAction() {
    if (updater_.state() != AutoUpdater::State::Idle) {
        updater_.turnOff();
        resetButton();
        return;
    }
    wAutoUpdate window(doc_, window_);
    switch (hooks().runWindow(window)) {
    case wAutoUpdate::BeginAutoUpdate: {
        QString error;
        // A refused schedule leaves the button reset, and error carries the reason that the
        // caution prompt then shows.
        if (!updater_.schedule(window.startText(), window.intervalText(), window.stopText(), &error)) {
            resetButton();
            hooks().showMessage(window_, error);
            return;
        }
        action_->setText(QStringLiteral("Turn Updates Off"));
        action_->setChecked(true);
        if (QPixmap *p = Pictures::_x_ftp_stop::ftp_stop())
            action_->setIcon(QIcon(*p));
        return;
    }
    case wAutoUpdate::TestScript:
        resetButton();
        updater_.testRun();
        return;
    default:
        resetButton();
        return;
    }
}
