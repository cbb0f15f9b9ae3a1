#pragma once

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "core/ftp/FtpSession.h"
#include "core/platform/FtpClient.h"
#include "core/session/PoolSession.h"
#include "gui/ftp/ccFTP.h"
#include "gui/mainwindow/wMainWin.h"
#include "support/FtpServer.h"

// The manager's Upload Reports on the FTP page of a main window, to our FTP
// server, held while it sends its files: start() logs the page in with the
// writer's account, starts the upload and stops the server (SIGSTOP) as the
// first file goes out, so the upload, the session's long task, is certainly
// under way until resume(). The server goes on when this goes.
class HeldUpload {
public:
    HeldUpload(wMainWin &window, FtpServer &server, const QString &folder)
        : window_(window), server_(server), folder_(folder) {}
    ~HeldUpload() { server_.resume(); }
    HeldUpload(const HeldUpload &) = delete;
    HeldUpload &operator=(const HeldUpload &) = delete;

    // False when the upload could not be brought to its sending.
    bool start() {
        if (!QDir().mkpath(server_.root() + QLatin1Char('/') + folder_))
            return false;
        ccFTP *page = window_.cclFTP();
        page->findChild<QLineEdit *>(QStringLiteral("ServerField"))->setText(QStringLiteral("127.0.0.1"));
        page->findChild<QLineEdit *>(QStringLiteral("PortField"))->setText(QString::number(server_.port()));
        page->findChild<QLineEdit *>(QStringLiteral("UserField"))->setText(FtpServer::kWriter);
        page->findChild<QLineEdit *>(QStringLiteral("PassField"))->setText(FtpServer::kWriterPassword);
        page->findChild<QLineEdit *>(QStringLiteral("PathField"))->setText(QLatin1Char('/') + folder_);
        // Clicked as a command: a window-modal window may be open over the page.
        page->findChild<QPushButton *>(QStringLiteral("bConnect"))->click();
        FtpSession &session = window_.session().ftpSession();
        if (!QTest::qWaitFor(
                [&session] {
                    return session.state() == FtpSession::State::LoggedIn && session.client().IsIdle();
                },
                20000))
            return false;
        bool held = false;
        const QMetaObject::Connection holding =
            QObject::connect(&session, &FtpSession::statusChanged, [this, &held](const QString &text) {
                if (!held && text.startsWith(QLatin1String("Uploading ")))
                    held = server_.pause();
            });
        const std::unique_ptr<QMenu> menu(page->MenuConstructAction(page));
        menu->actions().at(0)->trigger(); // Upload Reports
        const bool sending = QTest::qWaitFor([&held] { return held; }, 60000);
        QObject::disconnect(holding);
        return sending && session.uploadRunning() && window_.session().busyGate().busy();
    }

    // Lets the server go on; true once the upload has ended.
    bool finish() {
        server_.resume();
        FtpSession &session = window_.session().ftpSession();
        return QTest::qWaitFor([&session] { return !session.uploadRunning(); }, 60000);
    }

private:
    wMainWin &window_;
    FtpServer &server_;
    QString folder_;
};
