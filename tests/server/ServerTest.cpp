// The web server's scripts, driven over HTTP the way the application and the
// generated entry forms drive them.
#include <gtest/gtest.h>

#include "core/platform/Http.h"
#include "core/store/TallyhouseGlobals.h"
#include "support/PhpServer.h"

#include <QRegularExpression>
#include <QStringList>

#include <memory>

namespace {

using Form = QList<QPair<QString, QString>>;

const QString kToken = QStringLiteral("test-admin-token-7f3a");

// The text of the n-th element `tag`, read as the client reads a reply.
QString tagValue(const QString &source, const QString &tag, int occurrence = 1) {
    return TallyhouseGlobals::GetTagValue(source, tag, occurrence);
}

// Element text back to the value: character references and &amp; &lt; &gt;.
QString decode(QString s) {
    static const QRegularExpression ref(QStringLiteral("&#(\\d+);"));
    QString out;
    qsizetype last = 0;
    auto it = ref.globalMatch(s);
    while (it.hasNext()) {
        const auto m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        out += QChar(m.captured(1).toInt());
        last = m.capturedEnd();
    }
    out += s.mid(last);
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out;
}

// The value of a web-entry field: after the label (any letter case), up to ":END".
QString recordValue(const QString &record, const QString &label) {
    const qsizetype at = record.indexOf(label, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const qsizetype from = at + label.size();
    const qsizetype end = record.indexOf(QStringLiteral(":END"), from);
    return end < 0 ? record.mid(from) : record.mid(from, end - from);
}

QString picksText(int count, int offset = 0) {
    QStringList items;
    for (int g = 1; g <= count; ++g)
        items << QString::number((g + offset) % 69);
    return items.join(u',');
}

class ServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = std::make_unique<PhpServer>(
            QMap<QString, QString>{{QStringLiteral("TH_ADMIN_TOKEN"), kToken},
                                   {QStringLiteral("TH_SUPPORT_EMAIL"), QStringLiteral("help@example.org")},
                                   {QStringLiteral("TH_MAIL_FROM"), QStringLiteral("entries@example.org")}});
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->error().toStdString(); }

    static Http::Result post(const QString &script, const Form &form) {
        return Http::perform(
            Http::Request::post(server->baseUrl() + QStringLiteral("php/database/") + script, form));
    }
    static Http::Result get(const QString &path) {
        return Http::perform(Http::Request::get(server->baseUrl() + path));
    }

    // Sets up an account and returns its manager ID.
    static QString account(const QString &key, const QString &password) {
        const Http::Result r =
            post(QStringLiteral("setPoolMgrPassword.php"),
                 {{QStringLiteral("poolMgrKey"), key}, {QStringLiteral("password"), password}});
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral("</Pool Manager ID>"))) << r.text().toStdString();
        return tagValue(r.text(), QStringLiteral("Pool Manager ID"));
    }

    static Form dbFields(const QString &id, const QString &file, const QString &password,
                         const QString &key) {
        return {{QStringLiteral("poolMgrID"), id},
                {QStringLiteral("poolFileID"), file},
                {QStringLiteral("password"), password},
                {QStringLiteral("poolMgrKey"), key}};
    }

    // The fields a generated entry form posts to the database script.
    static Form entryForm(const QString &key, const QString &id, const QString &file, const QString &name,
                          const QString &email, const QString &picks) {
        return {{QStringLiteral("recipient"), QString()},
                {QStringLiteral("pool_title"), QStringLiteral("Office Pool")},
                {QStringLiteral("redirect"), QString()},
                {QStringLiteral("poolMgrKey"), key},
                {QStringLiteral("poolMgrID"), id},
                {QStringLiteral("poolFileID"), file},
                {QStringLiteral("scriptURL"), QString()},
                {QStringLiteral("tiebreaker"), QStringLiteral("141")},
                {QStringLiteral("field0"), name},
                {QStringLiteral("field1"), email},
                {QStringLiteral("field2"), QStringLiteral("Accounting")},
                {QStringLiteral("picks"), picks}};
    }

    static inline std::unique_ptr<PhpServer> server;
};

TEST_F(ServerTest, OfficialResultsComeFromTheShippedFilesAndUploadsReplaceThem) {
    // Shipped results: 67 comma-separated fields, as the download accepts.
    Http::Result r = post(QStringLiteral("getResultsInDBforForm.php"),
                          {{QStringLiteral("filename"), QStringLiteral("Results_2014_Men_FirstFour")}});
    ASSERT_TRUE(r.ok());
    QStringList fields = r.text().split(u',');
    ASSERT_EQ(fields.size(), 67);
    EXPECT_EQ(fields[62], QStringLiteral("13")); // the champion's ID
    EXPECT_EQ(fields[63], QStringLiteral("18"));

    // Unknown, empty and path-like names get a reply the client rejects by its field count.
    for (const QString &name : {QStringLiteral("Results_1900_Men"), QString(),
                                QStringLiteral("../../etc/passwd"), QStringLiteral("Results_2014_Men/..")}) {
        r = post(QStringLiteral("getResultsInDBforForm.php"), {{QStringLiteral("filename"), name}});
        const qsizetype count = r.text().split(u',').size();
        EXPECT_TRUE(count != 64 && count != 67) << name.toStdString();
        EXPECT_FALSE(r.text().contains(QStringLiteral("root:"))) << name.toStdString();
    }

    // An upload without the administrator token, or with a wrong one, changes nothing.
    const QString uploaded = picksText(67, 5);
    for (const QString &token : {QString(), QStringLiteral("guess")}) {
        r = post(QStringLiteral("updateResultsInDB.php"),
                 {{QStringLiteral("resultsName"), QStringLiteral("Results_2014_Men")},
                  {QStringLiteral("resultsValue"), uploaded},
                  {QStringLiteral("adminToken"), token}});
        EXPECT_EQ(r.status, 403);
        EXPECT_TRUE(r.text().contains(QStringLiteral("not saved"))) << r.text().toStdString();
    }
    r = post(QStringLiteral("getResultsInDBforForm.php"),
             {{QStringLiteral("filename"), QStringLiteral("Results_2014_Men")}});
    EXPECT_NE(r.text(), uploaded);

    // Malformed values are refused with a sentence the manager can read.
    const QStringList badValues = {picksText(66), picksText(67) + QStringLiteral(",1"),
                                   QStringLiteral("1,2,x"), picksText(66) + QStringLiteral(",69"),
                                   picksText(66) + QStringLiteral(",-3")};
    for (const QString &value : badValues) {
        r = post(QStringLiteral("updateResultsInDB.php"),
                 {{QStringLiteral("resultsName"), QStringLiteral("Results_2014_Men")},
                  {QStringLiteral("resultsValue"), value},
                  {QStringLiteral("adminToken"), kToken}});
        EXPECT_TRUE(r.text().startsWith(QStringLiteral("Results were not saved"))) << value.toStdString();
    }

    // With the token (as a field or as a bearer header) the results are stored and served.
    r = post(QStringLiteral("updateResultsInDB.php"),
             {{QStringLiteral("resultsName"), QStringLiteral("Results_2014_Men")},
              {QStringLiteral("resultsValue"), uploaded},
              {QStringLiteral("adminToken"), kToken}});
    EXPECT_EQ(r.text(), QStringLiteral("Results for Results_2014_Men were saved."));
    r = post(QStringLiteral("getResultsInDBforForm.php"),
             {{QStringLiteral("filename"), QStringLiteral("Results_2014_Men")}});
    EXPECT_EQ(r.text(), uploaded);

    Http::Request bearer =
        Http::Request::post(server->baseUrl() + QStringLiteral("php/database/updateResultsInDB.php"),
                            {{QStringLiteral("resultsName"), QStringLiteral("Pool_X")},
                             {QStringLiteral("resultsValue"), picksText(67)}});
    bearer.headers.append({"Authorization", "Bearer " + kToken.toUtf8()});
    EXPECT_EQ(Http::perform(bearer).text(), QStringLiteral("Results for Pool_X were saved."));
}

TEST_F(ServerTest, AccountPasswordGivesTheManagerIdAndGuardsTheAccount) {
    const QString id = account(QStringLiteral("ann@example.org"), QStringLiteral("abcd"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(account(QStringLiteral("ann@example.org"), QStringLiteral("abcd")), id);
    EXPECT_NE(account(QStringLiteral("bob@example.org"), QStringLiteral("abcd")), id);

    // Someone else's code for the same key does not take the account over.
    Http::Result r = post(QStringLiteral("setPoolMgrPassword.php"),
                          {{QStringLiteral("poolMgrKey"), QStringLiteral("ann@example.org")},
                           {QStringLiteral("password"), QStringLiteral("zzzz")}});
    EXPECT_FALSE(r.text().contains(QStringLiteral("</Pool Manager ID>")));
    EXPECT_TRUE(r.text().contains(QStringLiteral("Database Access denied")));

    // Too short a code, or no key, is refused.
    for (const Form &form : {Form{{QStringLiteral("poolMgrKey"), QStringLiteral("c@example.org")},
                                  {QStringLiteral("password"), QStringLiteral("abc")}},
                             Form{{QStringLiteral("poolMgrKey"), QString()},
                                  {QStringLiteral("password"), QStringLiteral("abcd")}}}) {
        r = post(QStringLiteral("setPoolMgrPassword.php"), form);
        EXPECT_FALSE(r.text().contains(QStringLiteral("</Pool Manager ID>"))) << r.text().toStdString();
    }

    // The code is kept as a hash, never as it was typed.
    QFile db(server->dataDir() + QStringLiteral("/tallyhouse.sqlite"));
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    EXPECT_FALSE(db.readAll().contains("abcd"));
}

TEST_F(ServerTest, QueryRefusesWrongCredentialsAndAnswersAnEmptyFile) {
    const QString key = QStringLiteral("query@example.org");
    const QString id = account(key, QStringLiteral("s3cret"));
    const QString otherId = account(QStringLiteral("other@example.org"), QStringLiteral("s3cret"));

    struct Case {
        const char *what;
        Form form;
    };
    const Case denied[] = {
        {"wrong password", dbFields(id, QStringLiteral("1"), QStringLiteral("s3creT"), key)},
        {"another manager's ID", dbFields(otherId, QStringLiteral("1"), QStringLiteral("s3cret"), key)},
        {"unknown key",
         dbFields(id, QStringLiteral("1"), QStringLiteral("s3cret"), QStringLiteral("x@example.org"))},
        {"SQL in the key",
         dbFields(id, QStringLiteral("1"), QStringLiteral("s3cret"), QStringLiteral("' OR '1'='1"))},
        {"SQL in the ID",
         dbFields(id + QStringLiteral(" OR 1=1"), QStringLiteral("1"), QStringLiteral("s3cret"), key)},
        {"empty fields", dbFields(QString(), QString(), QString(), QString())},
    };
    for (const Case &c : denied) {
        const Http::Result r = post(QStringLiteral("getTallyhouseBrackets.php"), c.form);
        EXPECT_TRUE(r.text().contains(QStringLiteral("Database Access denied"))) << c.what;
        EXPECT_FALSE(r.text().contains(QStringLiteral("Tallyhouse Brackets Query"))) << c.what;
    }

    const Http::Result r = post(QStringLiteral("getTallyhouseBrackets.php"),
                                dbFields(id, QStringLiteral("1"), QStringLiteral("s3cret"), key));
    EXPECT_TRUE(r.text().contains(QStringLiteral("Tallyhouse Brackets Query")));
    EXPECT_FALSE(r.text().contains(QStringLiteral("</row>")));
    EXPECT_FALSE(r.text().contains(QStringLiteral("Database Access denied")));
}

TEST_F(ServerTest, PostedBracketsComeBackAsDataInTheReplyGrammar) {
    const QString key = QStringLiteral("pool@example.org");
    const QString id = account(key, QStringLiteral("hunter2"));

    // Hostile names: each must be stored and returned as data, never as structure.
    const QString names[] = {
        QStringLiteral("Ann O'Neil"),
        QStringLiteral("\"Quoted\" <b>Bold</b> & Co"),
        QStringLiteral("Evil </bracketName></row><row><rowID>9"),
        QStringLiteral("Robert'); DROP TABLE brackets;--"),
        QStringLiteral("Database Access denied"),
        QStringLiteral("Tallyhouse Brackets Query %41 +plus= a&b=c"),
        QStringLiteral("Zoë Ünïcode 🏀"),
        QStringLiteral("Mallory JavaData:1,1,1:END JAVAEMAIL:x@y.z:end"),
    };
    int n = 0;
    for (const QString &name : names) {
        const Http::Result r = post(QStringLiteral("insertBracketIntoDB.php"),
                                    entryForm(key, id, QStringLiteral("7"), name,
                                              QStringLiteral("p%1@example.org").arg(n), picksText(67, n)));
        EXPECT_EQ(r.status, 200) << name.toStdString() << r.text().toStdString();
        ++n;
    }
    // A bracket of another pool file is not listed.
    post(QStringLiteral("insertBracketIntoDB.php"),
         entryForm(key, id, QStringLiteral("8"), QStringLiteral("Elsewhere"), QString(), picksText(67)));

    const Http::Result r = post(QStringLiteral("getTallyhouseBrackets.php"),
                                dbFields(id, QStringLiteral("7"), QStringLiteral("hunter2"), key));
    const QString reply = r.text();
    ASSERT_TRUE(reply.contains(QStringLiteral("Tallyhouse Brackets Query")));
    EXPECT_FALSE(reply.contains(QStringLiteral("Database Access denied")));
    ASSERT_EQ(reply.count(QStringLiteral("</row>")), n) << reply.toStdString();
    EXPECT_EQ(reply.count(QStringLiteral("Tallyhouse Brackets Query")), 1);

    qint64 lastRowId = 0;
    for (int i = 1; i <= n; ++i) {
        const QString row = tagValue(reply, QStringLiteral("row"), i);
        const QString name = names[i - 1];
        const qint64 rowId = decode(tagValue(row, QStringLiteral("rowID"))).toLongLong();
        EXPECT_GT(rowId, lastRowId);
        lastRowId = rowId;
        EXPECT_EQ(decode(tagValue(row, QStringLiteral("poolMgrID"))), id);
        EXPECT_EQ(decode(tagValue(row, QStringLiteral("poolFileID"))), QStringLiteral("7"));
        EXPECT_EQ(decode(tagValue(row, QStringLiteral("bracketEmail"))),
                  QStringLiteral("p%1@example.org").arg(i - 1));
        EXPECT_FALSE(decode(tagValue(row, QStringLiteral("time"))).isEmpty());

        // The name comes back as typed, less the record's own labels.
        QString expectedName = name;
        expectedName.remove(QRegularExpression(QStringLiteral("JavaData:|JavaEmail:|:END"),
                                               QRegularExpression::CaseInsensitiveOption));
        expectedName = expectedName.trimmed();
        EXPECT_EQ(decode(tagValue(row, QStringLiteral("bracketName"))), expectedName);

        // The bracket text is a web-entry record that the import accepts as it stands.
        const QString data = decode(tagValue(row, QStringLiteral("bracketData")));
        EXPECT_TRUE(data.contains(QStringLiteral("JavaName:")));
        EXPECT_TRUE(data.contains(QStringLiteral("JavaEmail:"), Qt::CaseInsensitive));
        EXPECT_TRUE(data.contains(QStringLiteral("JavaData:"), Qt::CaseInsensitive));
        EXPECT_EQ(data.count(QStringLiteral("JavaName:")), 1);
        EXPECT_EQ(recordValue(data, QStringLiteral("JavaName:")), expectedName);
        EXPECT_EQ(recordValue(data, QStringLiteral("JavaEmail:")),
                  QStringLiteral("p%1@example.org").arg(i - 1));
        EXPECT_EQ(recordValue(data, QStringLiteral("JavaInfo1:")), QStringLiteral("Accounting"));
        EXPECT_EQ(recordValue(data, QStringLiteral("JavaTiebreaker:")), QStringLiteral("141"));
        EXPECT_EQ(recordValue(data, QStringLiteral("JavaData:")), picksText(67, i - 1));
    }
}

TEST_F(ServerTest, EntryFormPostsAreCheckedBeforeAnythingIsStored) {
    const QString key = QStringLiteral("checks@example.org");
    const QString id = account(key, QStringLiteral("pw-checks"));
    struct Case {
        const char *what;
        Form form;
        int status;
    };
    auto form = [&](const QString &name, const QString &email, const QString &picks) {
        return entryForm(key, id, QStringLiteral("1"), name, email, picks);
    };
    Form mismatch = form(QStringLiteral("Ann"), QStringLiteral("ann@example.org"), picksText(67));
    mismatch.append({QStringLiteral("confirmEmail"), QStringLiteral("anne@example.org")});
    Form tooLong = form(QString(501, u'x'), QString(), picksText(67));
    const Case cases[] = {
        {"unknown manager",
         entryForm(QStringLiteral("nobody@example.org"), id, QStringLiteral("1"), QStringLiteral("Ann"),
                   QString(), picksText(67)),
         403},
        {"bad file index",
         entryForm(key, id, QStringLiteral("1; DROP"), QStringLiteral("Ann"), QString(), picksText(67)), 403},
        {"no name", form(QStringLiteral(" \r\n"), QString(), picksText(67)), 400},
        {"name too long", tooLong, 400},
        {"bad e-mail", form(QStringLiteral("Ann"), QStringLiteral("not-an-address"), picksText(67)), 400},
        {"e-mails differ", mismatch, 400},
        {"no picks", form(QStringLiteral("Ann"), QString(), QString()), 400},
        {"too many picks", form(QStringLiteral("Ann"), QString(), picksText(68)), 400},
        {"pick not a team", form(QStringLiteral("Ann"), QString(), QStringLiteral("1,2,69")), 400},
        {"pick not a number", form(QStringLiteral("Ann"), QString(), QStringLiteral("1,2,3 OR 1=1")), 400},
    };
    for (const Case &c : cases) {
        const Http::Result r = post(QStringLiteral("insertBracketIntoDB.php"), c.form);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.text().toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral("<html"))) << c.what;
    }
    const Http::Result r = post(QStringLiteral("getTallyhouseBrackets.php"),
                                dbFields(id, QStringLiteral("1"), QStringLiteral("pw-checks"), key));
    EXPECT_FALSE(r.text().contains(QStringLiteral("</row>"))) << r.text().toStdString();

    // A page shown to the entrant carries no markup of the entrant's.
    const Http::Result page =
        post(QStringLiteral("insertBracketIntoDB.php"),
             form(QStringLiteral("<script>alert(1)</script>"), QString(), picksText(67)));
    EXPECT_EQ(page.status, 200);
    EXPECT_FALSE(page.text().contains(QStringLiteral("<script>")));
}

TEST_F(ServerTest, RedirectIsFollowedOnlyToWebAddresses) {
    const QString key = QStringLiteral("redirect@example.org");
    const QString id = account(key, QStringLiteral("pw-redirect"));
    const struct {
        QString redirect;
        int status;
    } cases[] = {
        {QStringLiteral("https://example.org/thanks.html"), 303},
        {QStringLiteral("http://example.org/sent_picks.html?a=1&b=2"), 303},
        {QStringLiteral("javascript:alert(1)"), 200},
        {QStringLiteral("//evil.example.org/"), 200},
        {QStringLiteral("https://example.org/\r\nSet-Cookie: x=1"), 200},
        {QStringLiteral("data:text/html,hi"), 200},
    };
    for (const auto &c : cases) {
        Form form = entryForm(key, id, QStringLiteral("1"), QStringLiteral("Ann"), QString(), picksText(67));
        for (auto &field : form)
            if (field.first == QStringLiteral("redirect"))
                field.second = c.redirect;
        const Http::Result r = post(QStringLiteral("insertBracketIntoDB.php"), form);
        EXPECT_EQ(r.status, c.status) << c.redirect.toStdString();
    }
}

TEST_F(ServerTest, DeleteRemovesOnlyTheNamedRowsOfTheManagersFile) {
    const QString key = QStringLiteral("delete@example.org");
    const QString id = account(key, QStringLiteral("pw-delete"));
    const QString otherKey = QStringLiteral("keep@example.org");
    const QString otherId = account(otherKey, QStringLiteral("pw-keep"));
    for (int i = 0; i < 4; ++i)
        post(QStringLiteral("insertBracketIntoDB.php"),
             entryForm(key, id, QStringLiteral("2"), QStringLiteral("Entry %1").arg(i), QString(),
                       picksText(67, i)));
    post(QStringLiteral("insertBracketIntoDB.php"),
         entryForm(otherKey, otherId, QStringLiteral("2"), QStringLiteral("Theirs"), QString(),
                   picksText(67)));

    auto rowIds = [&](const QString &k, const QString &i, const QString &pw) {
        const QString reply =
            post(QStringLiteral("getTallyhouseBrackets.php"), dbFields(i, QStringLiteral("2"), pw, k)).text();
        QStringList ids;
        for (int n = 1; n <= reply.count(QStringLiteral("</row>")); ++n)
            ids << decode(tagValue(tagValue(reply, QStringLiteral("row"), n), QStringLiteral("rowID")));
        return ids;
    };
    QStringList mine = rowIds(key, id, QStringLiteral("pw-delete"));
    const QStringList theirs = rowIds(otherKey, otherId, QStringLiteral("pw-keep"));
    ASSERT_EQ(mine.size(), 4);
    ASSERT_EQ(theirs.size(), 1);

    // Wrong credentials delete nothing.
    Form form = dbFields(id, QStringLiteral("2"), QStringLiteral("wrong"), key);
    form.append({QStringLiteral("rowsToDelete"), QStringLiteral("ALL")});
    EXPECT_TRUE(post(QStringLiteral("deleteBrackets.php"), form)
                    .text()
                    .contains(QStringLiteral("Database Access denied")));

    // Named rows, newest first as the panel sends them, with another manager's row among them.
    form = dbFields(id, QStringLiteral("2"), QStringLiteral("pw-delete"), key);
    form.append({QStringLiteral("rowsToDelete"), mine[2] + u',' + theirs[0] + u',' + mine[0]});
    EXPECT_EQ(post(QStringLiteral("deleteBrackets.php"), form).text(),
              QStringLiteral("2 bracket(s) were deleted from the database."));
    EXPECT_EQ(rowIds(key, id, QStringLiteral("pw-delete")), (QStringList{mine[1], mine[3]}));

    // A malformed list deletes nothing.
    form.last().second = mine[1] + QStringLiteral(",1 OR 1=1");
    EXPECT_TRUE(post(QStringLiteral("deleteBrackets.php"), form)
                    .text()
                    .startsWith(QStringLiteral("No brackets were deleted")));
    EXPECT_EQ(rowIds(key, id, QStringLiteral("pw-delete")).size(), 2);

    form.last().second = QStringLiteral("ALL");
    EXPECT_EQ(post(QStringLiteral("deleteBrackets.php"), form).text(),
              QStringLiteral("2 bracket(s) were deleted from the database."));
    EXPECT_TRUE(rowIds(key, id, QStringLiteral("pw-delete")).isEmpty());
    EXPECT_EQ(rowIds(otherKey, otherId, QStringLiteral("pw-keep")), theirs);
}

TEST_F(ServerTest, MailScriptSendsTheBracketRecordAndRefusesHeaderTricks) {
    const qsizetype before = server->sentMail().size();
    Form form = entryForm(QString(), QString(), QString(), QStringLiteral("Ann <ann>"),
                          QStringLiteral("ann@example.org"), picksText(67));
    for (auto &field : form) {
        if (field.first == QStringLiteral("recipient"))
            field.second = QStringLiteral("boss@example.org, deputy@example.org");
        if (field.first == QStringLiteral("pool_title"))
            field.second = QStringLiteral("Office Pool JavaName:x:END");
    }
    Http::Result r = post(QStringLiteral("SendMail_WebEntry_Secure.php"), form);
    EXPECT_EQ(r.status, 200) << r.text().toStdString();
    QStringList mail = server->sentMail();
    ASSERT_EQ(mail.size(), before + 1);
    const QString message = mail.last();
    EXPECT_TRUE(message.contains(QStringLiteral("To: boss@example.org, deputy@example.org")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Subject: Tallyhouse Web Entry: Office Pool x")));
    EXPECT_TRUE(message.contains(QStringLiteral("Reply-To: ann@example.org")));
    EXPECT_EQ(message.count(QStringLiteral("JavaName:")), 1);
    EXPECT_TRUE(message.contains(QStringLiteral("JavaName:Ann <ann>:END")));
    EXPECT_TRUE(message.contains(QStringLiteral("JavaData:") + picksText(67) + QStringLiteral(":END")));

    // Header injection, too many or invalid recipients: refused, nothing sent.
    const struct {
        const char *what;
        QString recipient;
        QString title;
        QString email;
    } refused[] = {
        {"CR LF in the title", QStringLiteral("boss@example.org"),
         QStringLiteral("Pool\r\nBcc: victim@example.org"), QString()},
        {"LF in the title", QStringLiteral("boss@example.org"), QStringLiteral("Pool\nX: y"), QString()},
        {"CR LF in the recipient", QStringLiteral("boss@example.org\r\nBcc: victim@example.org"),
         QStringLiteral("Pool"), QString()},
        {"three recipients", QStringLiteral("a@example.org,b@example.org,c@example.org"),
         QStringLiteral("Pool"), QString()},
        {"no recipient", QString(), QStringLiteral("Pool"), QString()},
        {"not an address", QStringLiteral("boss"), QStringLiteral("Pool"), QString()},
        {"CR LF in the entrant's address", QStringLiteral("boss@example.org"), QStringLiteral("Pool"),
         QStringLiteral("a@example.org\r\nBcc: v@example.org")},
    };
    for (const auto &c : refused) {
        Form f = entryForm(QString(), QString(), QString(), QStringLiteral("Ann"), c.email, picksText(67));
        for (auto &field : f) {
            if (field.first == QStringLiteral("recipient"))
                field.second = c.recipient;
            if (field.first == QStringLiteral("pool_title"))
                field.second = c.title;
        }
        r = post(QStringLiteral("SendMail_WebEntry_Secure.php"), f);
        EXPECT_EQ(r.status, 400) << c.what;
    }
    EXPECT_EQ(server->sentMail().size(), before + 1);
}

TEST_F(ServerTest, DatabaseAndMailOptionStoresAndSends) {
    const QString key = QStringLiteral("both@example.org");
    const QString id = account(key, QStringLiteral("pw-both"));
    const qsizetype before = server->sentMail().size();
    Form form = entryForm(key, id, QStringLiteral("3"), QStringLiteral("Cy"), QString(), picksText(67));
    for (auto &field : form) {
        if (field.first == QStringLiteral("scriptURL"))
            field.second = QStringLiteral("Send Email");
        if (field.first == QStringLiteral("recipient"))
            field.second = QStringLiteral("boss@example.org");
    }
    EXPECT_EQ(post(QStringLiteral("insertBracketIntoDB.php"), form).status, 200);
    EXPECT_EQ(server->sentMail().size(), before + 1);
    const QString reply = post(QStringLiteral("getTallyhouseBrackets.php"),
                               dbFields(id, QStringLiteral("3"), QStringLiteral("pw-both"), key))
                              .text();
    EXPECT_EQ(reply.count(QStringLiteral("</row>")), 1);
}

TEST_F(ServerTest, FilesPagesAndMethods) {
    // The team-list index holds both markers and names served team files.
    Http::Result r = get(QStringLiteral("TournamentTeams/Pool_Team_Files.txt"));
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains(QStringLiteral(" Men's Bracket")));
    EXPECT_TRUE(r.text().contains(QStringLiteral(" Women's Bracket")));
    r = get(QStringLiteral("TournamentTeams/Teams_2014_Men.tms"));
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.text().contains(QStringLiteral("Team\tRecord\tSeed\tID\tABBR")));
    EXPECT_EQ(get(QStringLiteral("TournamentResults/Results_2014_Men.txt")).text().split(u',').size(), 67);

    for (const QString &page :
         {QStringLiteral("documentation/intro.htm"), QStringLiteral("documentation/quickstart.htm"),
          QStringLiteral("mail/contactus.php"), QStringLiteral("mail/bugreport.php"),
          QStringLiteral("mail/feature_request.php"), QStringLiteral("sent_picks.html")}) {
        r = get(page);
        EXPECT_EQ(r.status, 200) << page.toStdString();
        EXPECT_TRUE(r.text().contains(QStringLiteral("</html>"))) << page.toStdString();
    }
    EXPECT_TRUE(
        get(QStringLiteral("mail/contactus.php")).text().contains(QStringLiteral("mailto:help@example.org")));

    // The shared code is no page, and the scripts take posts only.
    EXPECT_EQ(get(QStringLiteral("php/lib/common.php")).status, 404);
    EXPECT_EQ(get(QStringLiteral("mail/contact_page.inc.php")).status, 404);
    EXPECT_EQ(get(QStringLiteral("php/database/getTallyhouseBrackets.php")).status, 405);

    // Oversized requests are refused.
    r = post(QStringLiteral("getResultsInDBforForm.php"),
             {{QStringLiteral("filename"), QString(70000, u'a')}});
    EXPECT_EQ(r.status, 413);
}

TEST(ServerRateTest, OneClientMayPostOnlySoOften) {
    PhpServer server({{QStringLiteral("TH_POST_LIMIT"), QStringLiteral("2")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    const Form form = {{QStringLiteral("recipient"), QStringLiteral("boss@example.org")},
                       {QStringLiteral("pool_title"), QStringLiteral("Pool")},
                       {QStringLiteral("field0"), QStringLiteral("Ann")},
                       {QStringLiteral("picks"), picksText(67)}};
    const QString url = server.baseUrl() + QStringLiteral("php/database/SendMail_WebEntry_Secure.php");
    EXPECT_EQ(Http::perform(Http::Request::post(url, form)).status, 200);
    EXPECT_EQ(Http::perform(Http::Request::post(url, form)).status, 200);
    EXPECT_EQ(Http::perform(Http::Request::post(url, form)).status, 429);
    EXPECT_EQ(server.sentMail().size(), 2);
}

TEST(ServerRateTest, RefusedLoginsLockTheClientOutForAWhile) {
    PhpServer server({{QStringLiteral("TH_AUTH_LIMIT"), QStringLiteral("3")}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    auto post = [&](const QString &script, const Form &form) {
        return Http::perform(
            Http::Request::post(server.baseUrl() + QStringLiteral("php/database/") + script, form));
    };
    const Form setup = {{QStringLiteral("poolMgrKey"), QStringLiteral("m@example.org")},
                        {QStringLiteral("password"), QStringLiteral("right")}};
    const QString id = tagValue(post(QStringLiteral("setPoolMgrPassword.php"), setup).text(),
                                QStringLiteral("Pool Manager ID"));
    ASSERT_FALSE(id.isEmpty());
    auto query = [&](const QString &password) {
        return post(QStringLiteral("getTallyhouseBrackets.php"),
                    {{QStringLiteral("poolMgrID"), id},
                     {QStringLiteral("poolFileID"), QStringLiteral("1")},
                     {QStringLiteral("password"), password},
                     {QStringLiteral("poolMgrKey"), QStringLiteral("m@example.org")}});
    };
    EXPECT_TRUE(query(QStringLiteral("right")).text().contains(QStringLiteral("Tallyhouse Brackets Query")));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(query(QStringLiteral("guess%1").arg(i)).status, 403);
    const Http::Result locked = query(QStringLiteral("right"));
    EXPECT_EQ(locked.status, 429);
    EXPECT_TRUE(locked.text().contains(QStringLiteral("Database Access denied")));

    // Setting up accounts has an allowance of its own.
    EXPECT_TRUE(post(QStringLiteral("setPoolMgrPassword.php"), setup)
                    .text()
                    .contains(QStringLiteral("</Pool Manager ID>")));
    EXPECT_TRUE(post(QStringLiteral("setPoolMgrPassword.php"), setup)
                    .text()
                    .contains(QStringLiteral("</Pool Manager ID>")));
    EXPECT_EQ(post(QStringLiteral("setPoolMgrPassword.php"), setup).status, 429);
}

TEST(ServerSetupTest, FreshDataFolderIsCreatedOnFirstUse) {
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/nested/server-data");
    PhpServer server({{QStringLiteral("TH_SERVER_DATA"), data}});
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    EXPECT_FALSE(QFile::exists(data));
    const Http::Result r = Http::perform(
        Http::Request::post(server.baseUrl() + QStringLiteral("php/database/setPoolMgrPassword.php"),
                            {{QStringLiteral("poolMgrKey"), QStringLiteral("new@example.org")},
                             {QStringLiteral("password"), QStringLiteral("abcd")}}));
    EXPECT_TRUE(r.text().contains(QStringLiteral("<Pool Manager ID>1</Pool Manager ID>")))
        << r.text().toStdString();
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/tallyhouse.sqlite")));
}

} // namespace
