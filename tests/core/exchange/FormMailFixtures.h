#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/model/EntryClass.h"
#include "core/pool/PoolDocument.h"
#include "core/pool/PoolFixtures.h"
#include "core/store/FileClass.h"
#include "core/webform/WebEntryForm.h"
#include "core/webform/WebFormBuilder.h"
#include "server/ServerFixtures.h"
#include "support/FormBrowser.h"
#include "support/OurServerSuite.h"
#include "support/ScriptedPrompter.h"

// Suites that fill generated entry forms in headless Chromium, post them to our
// server for one pool manager and bring the brackets back from its database and
// its mail. One browser and one manager's account serve the whole suite.
namespace FormMailFixtures {

inline std::string s(const QString &text) {
    return text.toStdString();
}

inline QString text(const QJsonObject &o, const char *key) {
    return o.value(QLatin1String(key)).toString();
}

// An entry's picks of games 1 to 67 as the form posts them.
inline QString picksOf(const EntryClass &entry) {
    QStringList out;
    for (int g = 1; g <= 67; ++g)
        out << QString::number(entry.picks(g));
    return out.join(u',');
}

inline const QString kCode = QStringLiteral("security-code-2014");
// Less than CTest gives a case (300 s), so a slow run fails with the browser's log.
constexpr int kTestSeconds = 270;

template <class Param> class Suite : public OurServerSuite, public ::testing::WithParamInterface<Param> {
protected:
    // For the SetUpTestSuite of a suite: the server, the manager's account and the browser.
    static void startSuite(const QString &manager) {
        OurServerSuite::SetUpTestSuite();
        ASSERT_TRUE(server->isRunning()) << s(server->error());
        managerKey = manager;
        managerId = ServerFixtures::account(*server, manager, kCode);
        browser = std::make_unique<FormBrowser>();
    }
    static void TearDownTestSuite() {
        browser.reset();
        OurServerSuite::TearDownTestSuite();
    }
    void SetUp() override {
        budget = QDeadlineTimer(kTestSeconds * 1000);
        OurServerSuite::SetUp();
        ASSERT_FALSE(managerId.isEmpty());
    }

    // A new pool of the team list whose form posts to the manager's account
    // (its own pool file of the database), sends the browser to the server's
    // root after sending, and asks for a tiebreaker.
    static void openPool(PoolDocument &doc, const QString &teams, const QString &file) {
        doc.OpenNewFile(PoolFixtures::teamsText(teams));
        doc.changeSettings([&](FileClass &fc) {
            fc.SetString(QStringLiteral("DB poolMgrKey"), managerKey);
            fc.SetString(QStringLiteral("DB poolMgrID"), managerId);
            fc.SetString(QStringLiteral("DB poolFileID"), file);
            fc.SetString(QStringLiteral("WebEntry Redirect URL"), server->baseUrl());
            fc.SetInteger(QStringLiteral("Tiebreaker"), 2);
        });
    }

    // Writes the pool's form into the suite's folder, types the fields in the
    // browser, clicks every game and submits: the browser's answer, which fails
    // the test when the page could not be sent or showed a script error.
    QJsonObject submit(const PoolDocument &doc, const WebEntryForm &form, const QJsonObject &fields) {
        const QString page = folder.filePath(QStringLiteral("WebEntry_Form_%1.htm").arg(++pages));
        QFile out(page);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) &&
                    out.write(WebFormBuilder::WebEntryFormContents(doc, form, 0).toUtf8()) >= 0);
        out.close();
        const QJsonObject r = browser->run({{QStringLiteral("url"), QUrl::fromLocalFile(page).toString()},
                                            {QStringLiteral("fields"), fields},
                                            {QStringLiteral("submit"), true}},
                                           budget);
        EXPECT_FALSE(r.contains(QStringLiteral("failure"))) << s(text(r, "failure"));
        EXPECT_TRUE(r.value(QStringLiteral("errors")).toArray().isEmpty())
            << s(QString::fromUtf8(QJsonDocument(r.value(QStringLiteral("errors")).toArray()).toJson()));
        return r;
    }

    // The manager's mail of the server that holds this entrant's bracket, the
    // address confirmed first when the server still holds the bracket for it.
    static QString mailOf(const QString &name) {
        return QString::fromUtf8(mailWithRecord(QStringLiteral("JavaName:") + name + QStringLiteral(":END")));
    }
    // The same, found by a text of its record, byte for byte as the server sent it.
    static QByteArray mailWithRecord(const QString &recordText) {
        const QByteArray needle = recordText.toUtf8();
        const QByteArray to = (QStringLiteral("To: ") + managerKey).toUtf8();
        const auto find = [&]() {
            for (const QByteArray &m : server->sentMailBytes()) {
                QByteArray text = m;
                text.replace('\r', QByteArray());
                if (text.left(text.indexOf("\n\n")).split('\n').contains(to) && m.contains(needle))
                    return m;
            }
            return QByteArray();
        };
        if (find().isEmpty())
            ServerFixtures::confirmAddress(*server, managerKey);
        return find();
    }

    ScriptedPrompter prompter;
    QTemporaryDir folder;
    QDeadlineTimer budget;
    static inline int pages = 0;
    static inline QString managerKey;
    static inline QString managerId;
    static inline std::unique_ptr<FormBrowser> browser;
};

} // namespace FormMailFixtures
