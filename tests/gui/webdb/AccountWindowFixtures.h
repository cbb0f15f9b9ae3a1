#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>

#include "gui/mainwindow/wMainWin.h"
#include "gui/webdb/wDatabaseSettings.h"
#include "support/DialogHooks.h"

// The database account window as the GUI tests of other areas fill it.
namespace AccountWindowFixtures {

// The account window of the pool's window, answered with this pool manager
// key, code and file index 1 and Save; waits for the server's reply, and
// cancels a window that did not end saved. True when it ended saved; what it
// said goes into said.
inline bool saveAccount(wMainWin &window, const QString &key, const QString &code, QString &said) {
    wDatabaseSettings::showHook() = resultAfter<wDatabaseSettings>([key, code, &said](wDatabaseSettings &w) {
        w.efpoolMgrKey()->setText(key);
        w.efPassword()->setText(code);
        w.efFileIndex()->setText(QStringLiteral("1"));
        QTest::mouseClick(w.bSave(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!w.waiting(), 20000);
        said = w.stStatusMessage()->text();
        if (w.result() != QDialog::Accepted)
            w.bCancel_Action();
    });
    return window.SetDatabaseSettings();
}

} // namespace AccountWindowFixtures
