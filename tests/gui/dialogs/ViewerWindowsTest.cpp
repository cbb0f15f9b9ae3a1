/*
 * Runs the HTML preview and the documentation browser against the local web server that
 * OurServerSuite provides. The preview must run page scripts and load files beside its page, but
 * fetch nothing from the server or from outside its folder, and it must refuse to leave the shown
 * page. The tests also check its Done and close order and its bounds kept in the pool. The
 * documentation browser must stay on pages it allows and keep back, forward and home history, and
 * its page must fill the window. follow() clicks a link added to the page, and requestsFor() reads
 * the server log, so a test can prove that a refused address was never fetched.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <memory>

#include "core/app/DocumentationSite.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "gui/dialogs/wBrowser.h"
#include "gui/dialogs/wViewer.h"
#include "gui/platform/HtmlViewer.h"
#include "support/LayoutChecks.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"
#include "support/ViewerPage.h"

namespace {

// Runs the script in the page and returns its result.
QVariant js(HtmlViewer *view, const QString &script) {
    return ViewerPage::runScript(view, script);
}

// A link to address, added to the page and clicked as the user would.
void follow(HtmlViewer *view, const QString &address) {
    // The link is added and clicked inside the page, so the navigation starts just as a user's
    // click would.
    js(view, QStringLiteral("(function(){var a=document.createElement('a');a.href='%1';a.id='added';"
                            "document.body.appendChild(a);a.click();return 1;})()")
                 .arg(address));
}

void writeFile(const QString &path, const QString &text) {
    QFile file(path);
    // On failure the ASSERT returns only from this helper; the file is closed when it goes out of
    // scope.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Requests for a path that have reached our web server so far.
int requestsFor(PhpServer &server, const QString &path) {
    return int(server.log().count(path));
}

using ViewerWindows = OurServerSuite;

TEST_F(ViewerWindows, PreviewRunsItsScriptAndKeepsToItsPage) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString outside = server->baseUrl() + QStringLiteral("documentation/quickstart.htm");
    // The style sheet turns #out green, which proves that it loaded.
    writeFile(folder.filePath("style.css"), "#out { color: rgb(0, 128, 0); }");
    writeFile(folder.filePath("other.htm"), "<html><body><p id='out'>other page</p></body></html>");
    // The page loads a style sheet beside it, a picture from the server, and a script that
    // rewrites #out.
    writeFile(folder.filePath("page.htm"),
              QStringLiteral("<!DOCTYPE html><html><head><title>Standings</title>"
                             "<link rel='stylesheet' href='style.css'></head><body>"
                             "<p id='out'>before</p><img src='%1logo-from-outside.png'>"
                             "<script>document.getElementById('out').textContent = 'script ran';</script>"
                             "</body></html>")
                  .arg(server->baseUrl()));

    wViewer viewer;
    viewer.showPage(folder.filePath("page.htm"));
    viewer.show();
    ASSERT_TRUE(ViewerPage::waitForPage(viewer));
    HtmlViewer *view = viewer.htmlPreview();
    // Kept to show that refused links leave the page in place.
    const QUrl shown = view->url();
    EXPECT_EQ(js(view, "document.getElementById('out').textContent").toString(), "script ran");
    // The style sheet beside the page loaded; the picture on the server did not.
    EXPECT_EQ(js(view, "getComputedStyle(document.getElementById('out')).color").toString(),
              "rgb(0, 128, 0)");
    EXPECT_EQ(requestsFor(*server, "logo-from-outside.png"), 0);

    // Links go nowhere once the page is shown: to another host, or beside it.
    const int quickRequests = requestsFor(*server, "quickstart.htm");
    QSignalSpy refused(view, &HtmlViewer::NavigationRefused);
    // One address is on the server and one is a file in the page's own folder; both are refused.
    for (const QString &address : {outside, QUrl::fromLocalFile(folder.filePath("other.htm")).toString()}) {
        refused.clear();
        follow(view, address);
        // Waits up to 30 seconds for the refusal to be signalled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isEmpty(); }, 30000)) << qPrintable(address);
        EXPECT_EQ(refused.first().at(0).toUrl(), QUrl(address));
        EXPECT_EQ(view->url(), shown) << qPrintable(address);
        EXPECT_EQ(js(view, "document.getElementById('out').textContent").toString(), "script ran");
    }
    EXPECT_EQ(requestsFor(*server, "quickstart.htm"), quickRequests);

    // Done only hides the window; the opener closes it.
    viewer.bDone()->click();
    EXPECT_TRUE(viewer.CloseMe());
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(viewer.close());
}

TEST_F(ViewerWindows, PreviewRefusesFilesOutsideItsFolderAndKeepsItsBoundsInThePool) {
    QTemporaryDir outer;
    ASSERT_TRUE(QDir(outer.path()).mkdir("site"));
    // The style sheet lies in the parent of the base folder, reached by "../".
    writeFile(outer.filePath("secret.css"), "#out { color: rgb(255, 0, 0); }");
    const QString html = "<html><head><link rel='stylesheet' href='../secret.css'></head>"
                         "<body><p id='out'>text</p></body></html>";
    wViewer viewer;
    viewer.showHtml(html, outer.filePath("site"));
    viewer.show();
    ASSERT_TRUE(ViewerPage::waitForPage(viewer));
    // The red rule did not apply, so the text keeps the default black.
    EXPECT_EQ(js(viewer.htmlPreview(), "getComputedStyle(document.getElementById('out')).color").toString(),
              "rgb(0, 0, 0)");
    // The close box hides the window first; the next close goes through.
    EXPECT_FALSE(viewer.close());
    EXPECT_TRUE(viewer.CloseMe());
    EXPECT_FALSE(viewer.isVisible());
    EXPECT_TRUE(viewer.close());

    // The opening protocol keeps the bounds in the pool.
    ScriptedPrompter prompter;
    PoolDocument doc(prompter);
    // Stored bounds that the opened viewer must take.
    doc.rememberSettings(
        [](FileClass &store) { store.SetString(PoolSettings::htmlViewerWindow.name(), "40,50,600,500"); });
    // Open blocks, so a timer finds the visible viewer, checks its bounds, moves it and presses
    // Done.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *v = qobject_cast<wViewer *>(w); v && v->isVisible() && v->CancelLoadingPage())
                        return true;
                return false;
            },
            30000));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<wViewer *>(w); v && v->isVisible()) {
                EXPECT_EQ(v->geometry(), QRect(40, 50, 600, 500));
                v->setGeometry(60, 70, 640, 520);
                v->bDone()->click();
            }
    });
    // Returns after Done, with the new bounds written back to the pool.
    EXPECT_TRUE(wViewer::Open(nullptr, doc, "<p>help</p>"));
    EXPECT_EQ(doc.store().GetString(PoolSettings::htmlViewerWindow.name(), QString()), "60,70,640,520");
    EXPECT_TRUE(prompter.shown().isEmpty());
    // A page that is not there: the viewer cannot be launched, and says so.
    EXPECT_FALSE(wViewer::OpenFile(nullptr, doc, outer.filePath("site/missing.htm")));
    EXPECT_EQ(prompter.lastMessage(), wViewer::kCannotLaunch);
}

TEST_F(ViewerWindows, DocumentationBrowserKeepsToOurServerWithBackAndForward) {
    wBrowser *browser = wBrowser::OpenDocumentation();
    // The caller owns the browser; the custom deleter frees it even when an ASSERT ends the test
    // early.
    std::unique_ptr<wBrowser, void (*)(wBrowser *)> owner(browser, [](wBrowser *b) { delete b; });
    EXPECT_EQ(browser->windowTitle(), "Documentation Browser");
    // The address field and Go button are hidden in documentation mode.
    EXPECT_FALSE(browser->efUrl()->isVisible());
    EXPECT_FALSE(browser->bGo()->isVisible());
    HtmlViewer *view = browser->hViewer();
    const QString intro = DocumentationSite::startPage();
    const QString quick = server->baseUrl() + QStringLiteral("documentation/quickstart.htm");
    // A page counts as shown once the address matches and the page has a title, which means it has
    // loaded.
    const auto shows = [&](const QString &address) {
        return QTest::qWaitFor(
            [&] {
                return view->url().toString() == address && !js(view, "document.title").toString().isEmpty();
            },
            30000);
    };
    ASSERT_TRUE(shows(intro));
    EXPECT_FALSE(browser->bBack()->isEnabled());
    EXPECT_FALSE(browser->bForward()->isEnabled());

    follow(view, quick);
    ASSERT_TRUE(shows(quick));
    EXPECT_TRUE(browser->bBack()->isEnabled());
    EXPECT_FALSE(browser->bForward()->isEnabled());

    browser->bBack()->click();
    ASSERT_TRUE(shows(intro));
    EXPECT_FALSE(browser->bBack()->isEnabled());
    EXPECT_TRUE(browser->bForward()->isEnabled());

    browser->bForward()->click();
    ASSERT_TRUE(shows(quick));
    EXPECT_TRUE(browser->bBack()->isEnabled());
    EXPECT_FALSE(browser->bForward()->isEnabled());
    EXPECT_EQ(browser->URLhistory().entries(), QStringList({intro, quick}));

    // Another host, even one that is our server under another name or that
    // names our server in its query, is refused without a word; so are new
    // windows.
    const QString port = QString::number(QUrl(server->baseUrl()).port());
    // Counted first, to show that neither refused address is fetched.
    const int introRequests = requestsFor(*server, "intro.htm"); // what came before
    QSignalSpy refused(view, &HtmlViewer::NavigationRefused);
    for (const QString &address : {QStringLiteral("http://localhost:%1/documentation/intro.htm").arg(port),
                                   QStringLiteral("http://localhost:%1/?site=127.0.0.1").arg(port)}) {
        refused.clear();
        follow(view, address);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isEmpty(); }, 30000)) << qPrintable(address);
        EXPECT_EQ(refused.first().at(0).toUrl(), QUrl(address));
        EXPECT_EQ(view->url().toString(), quick) << qPrintable(address);
    }
    // The page gets no window: window.open answers null at once.
    EXPECT_TRUE(js(view, QStringLiteral("window.open('%1') === null").arg(intro)).toBool());
    EXPECT_EQ(requestsFor(*server, "intro.htm"), introRequests);
    // Refused links add nothing to the history and leave the title as it was.
    EXPECT_EQ(browser->URLhistory().entries(), QStringList({intro, quick}));
    EXPECT_EQ(browser->windowTitle(), "Documentation Browser");

    // Home records the start page again, like a followed link.
    browser->bHome()->click();
    ASSERT_TRUE(shows(intro));
    // Home appends the start page, so the history grows to three and Back is enabled.
    EXPECT_EQ(browser->URLhistory().entries(), QStringList({intro, quick, intro}));
    EXPECT_TRUE(browser->bBack()->isEnabled());
}

// The page takes the window's whole width (less its margins) with the
// address field hidden, at the window's first size and after resizes.
TEST_F(ViewerWindows, DocumentationBrowserPageFillsItsWindow) {
    wBrowser *browser = wBrowser::OpenDocumentation();
    std::unique_ptr<wBrowser, void (*)(wBrowser *)> owner(browser, [](wBrowser *b) { delete b; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
    HtmlViewer *view = browser->hViewer();
    // The window's first size, then a larger and a smaller one.
    const QSize sizes[] = {browser->size(), QSize(1200, 800), QSize(700, 500)};
    for (const QSize &size : sizes) {
        browser->resize(size);
        // The resize reaches the window asynchronously, so the test waits for it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser->size() == size; }, 3000)) << size.width();
        ASSERT_TRUE(LayoutChecks::waitUntilSettled(browser)) << size.width();
        // The page may lose at most 60 pixels of width and 120 of height to margins and buttons.
        EXPECT_GE(view->width(), browser->width() - 60) << size.width();
        EXPECT_GE(view->height(), browser->height() - 120) << size.width();
        EXPECT_EQ(browser->bBack()->x(), view->x()) << size.width(); // the buttons stay left
    }
}

} // namespace
