#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "core/ftp/AutoUpdater.h"

class ccFTP;
class PoolDocument;
class PoolSession;
class QAction;
class QWidget;
class wAutoUpdate;

// The "Auto Update..." toggle: while no updates are scheduled it opens the
// automatic-update window and acts on its answer; while they are, it turns
// them off. Its caption and picture follow the schedule ("Turn Updates
// Off" while one is set). The runs' summaries go to the FTP page's status.
class AutoUpdateControl : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AutoUpdateControl)

public:
    struct Hooks {
        // Shows the window modally and returns its outcome (wAutoUpdate::Outcome)
        // when it has been answered.
        std::function<int(wAutoUpdate &window)> runWindow;
        // Tells why the schedule was refused.
        std::function<void(QWidget *window, const QString &message)> showMessage;
    };
    static Hooks &hooks();

    // Shows the pool session's automatic updates.
    AutoUpdateControl(PoolSession &session, ccFTP &ftp, QWidget *window, std::function<void()> showFtpPage);
    ~AutoUpdateControl() override;

    QAction *action() const { return action_; }
    AutoUpdater &updater() { return updater_; }
    void AutoUpdateAction();

private:
    void resetButton();

    PoolDocument &doc_;
    QWidget *window_;
    AutoUpdater &updater_;
    QAction *action_;
};
