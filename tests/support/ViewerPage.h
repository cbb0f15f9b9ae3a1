#pragma once

#include <QApplication>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include "gui/dialogs/wViewer.h"
#include "gui/platform/HtmlViewer.h"

// For tests of the pages shown in the preview window (Qt WebEngine).
namespace ViewerPage {

// Runs a script in the page and waits for its result.
inline QVariant runScript(HtmlViewer *view, const QString &script) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000)) << qPrintable(script);
    return result;
}

// Waits until the viewer has loaded its page; false when it did not within 30 s.
inline bool waitForPage(const wViewer &viewer) {
    return QTest::qWaitFor([&] { return viewer.CancelLoadingPage(); }, 30000);
}

// The text of the page as the window shows it.
inline QString text(wViewer &viewer) {
    return runScript(viewer.htmlPreview(), QStringLiteral("document.body.innerText")).toString();
}

} // namespace ViewerPage
