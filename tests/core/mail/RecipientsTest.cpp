/*
 * Tests the helpers that turn entrant addresses into recipient lists and links, and the rows of
 * the entrant list. Address text is split, sorted and de-duplicated without regard to case, and
 * the delimiter is read from the pool with a comma as fallback. Entries are indexed by an address
 * key so the mail code can find an address's entries. The mailto link must encode every part it
 * builds. A shared list of six entries, whose first is the results entry, feeds the lookup and row
 * tests.
 */
#include <gtest/gtest.h>

#include "core/mail/EntrantRows.h"
#include "core/mail/Recipients.h"
#include "core/model/EntryClass.h"
#include "core/store/FileClass.h"

namespace {

TEST(Recipients, RecipientTextIsSortedUniqueAndJoinedByTheDelimiter) {
    struct Case {
        QStringList addresses;
        bool atOnly;
        const char *delimiter;
        const char *text;
    };
    // Addresses that differ only in case collapse into one. With atOnly, fields without '@' are
    // dropped; empty fields are dropped either way.
    const Case cases[] = {
        {{"zed@example.com", "ann@example.com"}, true, ",", "ann@example.com,zed@example.com"},
        {{"ann@example.com", "bob@example.com", "Ann@Example.com"},
         true,
         ",",
         "ann@example.com,bob@example.com"},
        {{"", "no-at-sign", "bob@example.com", ""}, true, ",", "bob@example.com"},
        {{"", "no-at-sign", "bob@example.com"}, false, ",", "bob@example.com,no-at-sign"},
        {{"", "nobody"}, true, ",", ""},
        {{}, true, ",", ""},
        {{"b@example.com", "a@example.com"}, true, ";", "a@example.com;b@example.com"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            Recipients::recipientText(c.addresses, c.atOnly, QString::fromLatin1(c.delimiter)).toStdString(),
            c.text)
            << c.addresses.join('|').toStdString();
}

TEST(Recipients, DelimiterAndFieldCount) {
    FileClass store;
    EXPECT_EQ(Recipients::delimiter(store), ",");
    store.SetString(QStringLiteral("Email Delimiter Character"), QStringLiteral(";"));
    EXPECT_EQ(Recipients::delimiter(store), ";");
    // An empty delimiter would run the addresses together.
    store.SetString(QStringLiteral("Email Delimiter Character"), QString());
    // An empty setting falls back to a comma.
    EXPECT_EQ(Recipients::delimiter(store), ",");

    EXPECT_EQ(Recipients::fieldCount(QStringLiteral("a@example.com,b@example.com"), QStringLiteral(",")), 2);
    EXPECT_EQ(Recipients::fieldCount(QStringLiteral("a@example.com"), QStringLiteral(",")), 1);
    // Empty text counts as zero fields, not one.
    EXPECT_EQ(Recipients::fieldCount(QString(), QStringLiteral(",")), 0);
}

TEST(Recipients, SmtpRoadSplitsAtCommasAndLineEnds) {
    struct Case {
        const char *to;
        QStringList addresses;
    };
    // CR, LF and CRLF all split like commas, while a semicolon does not. Blank fields disappear,
    // and duplicates in any case keep one entry.
    const Case cases[] = {
        {"ann@example.com, bob@example.com\ncy@example.com",
         {"ann@example.com", "bob@example.com", "cy@example.com"}},
        {"ann@example.com,\r\nbob@example.com\r", {"ann@example.com", "bob@example.com"}},
        {"ann@example.com;bob@example.com", {"ann@example.com;bob@example.com"}},
        {" , ann@example.com,,ANN@example.com , ", {"ann@example.com"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Recipients::smtpAddresses(QString::fromLatin1(c.to)), c.addresses) << c.to;
    // Only the fields that fail the address rule are returned, in input order.
    EXPECT_EQ(Recipients::invalidAddresses({"ann@example.com", "ann@example.com;bob@example.com", "bob"}),
              (QStringList{"ann@example.com;bob@example.com", "bob"}));
}

TEST(Recipients, MailtoLinkEncodesEveryPart) {
    struct Case {
        const char *to;
        const char *subject;
        bool bcc;
        const char *delimiter;
        const char *link;
    };
    // The subject is percent-encoded. With Bcc, the pool address goes in the path and the
    // recipients go in a bcc query field. The delimiter is kept as given. '?', '=', '&' and '#'
    // inside an address are encoded, so they cannot open query fields of their own.
    const Case cases[] = {
        {"ann@example.com,bob@example.com", "Round 2 & more", false, ",",
         "mailto:ann@example.com,bob@example.com?subject=Round%202%20%26%20more"},
        {"ann@example.com,bob@example.com", "Hi", true, ",",
         "mailto:pool@example.com?bcc=ann@example.com,bob@example.com&subject=Hi"},
        {"ann@example.com;bob@example.com", "Hi", false, ";",
         "mailto:ann@example.com;bob@example.com?subject=Hi"},
        {"ann@example.com?body=evil&cc=x@example.com", "a?b#c", false, ",",
         "mailto:ann@example.com%3Fbody%3Devil%26cc%3Dx@example.com?subject=a%3Fb%23c"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Recipients::mailtoLink(QStringLiteral("pool@example.com"), QString::fromLatin1(c.to),
                                         QString::fromLatin1(c.subject), c.bcc,
                                         QString::fromLatin1(c.delimiter))
                      .toStdString(),
                  c.link);
}

// Six entries with IDs 0 to 5. ID 0 is the results entry and shares an address with entrants. Some
// addresses differ in case, one has a leading blank, and one is empty.
QList<EntryClass> entries() {
    QList<EntryClass> list;
    const char *const rows[][2] = {{"The Results", "ann@example.com"}, {"Ann", "ann@example.com"},
                                   {"Bob", "Bob@Example.com"},         {"Ann 2", "ANN@example.com"},
                                   {"Cy", " cy@example.com"},          {"Dee", ""}};
    for (int i = 0; i < 6; ++i) {
        EntryClass e(67);
        e.ID = i;
        e.name = QString::fromLatin1(rows[i][0]);
        e.email = QString::fromLatin1(rows[i][1]);
        // IDs 1, 3 and 5 are paid; 0, 2 and 4 are not.
        e.paid = i % 2;
        list << e;
    }
    return list;
}

TEST(Recipients, EntriesAreFoundByTheirWholeAddressInAnyCase) {
    const QList<EntryClass> list = entries();
    const QHash<QString, QList<int>> byAddress = Recipients::entriesByAddress(list);
    const auto owners = [&](const char *address) {
        return byAddress.value(Recipients::addressKey(QString::fromLatin1(address)));
    };
    EXPECT_EQ(owners("ann@example.com"), (QList<int>{1, 3})); // never The Results
    EXPECT_EQ(owners("bob@EXAMPLE.com"), QList<int>{2});
    EXPECT_TRUE(owners("cy@example.com").isEmpty()); // the stored address has a blank
    // An empty key matches nothing, even though one entry has an empty address.
    EXPECT_TRUE(owners("").isEmpty());
}

TEST(EntrantRows, DisplayChoiceListsEachEntrantOnceAndNeverTheResults) {
    const QList<EntryClass> list = entries();
    const auto names = [&](int display) {
        QStringList out;
        for (const EntrantRow &r : EntrantRows::build(list, display))
            out << r.name;
        return out;
    };
    // Every entry except the results entry, in list order.
    EXPECT_EQ(names(EntrantRows::All), (QStringList{"Ann", "Bob", "Ann 2", "Cy", "Dee"}));
    // The paid entries are IDs 1, 3 and 5, which are the odd IDs.
    EXPECT_EQ(names(EntrantRows::PaidOnly), (QStringList{"Ann", "Ann 2", "Dee"}));
    EXPECT_EQ(names(EntrantRows::UnpaidOnly), (QStringList{"Bob", "Cy"}));
    // A display value outside the known choices lists no rows.
    EXPECT_TRUE(names(-1).isEmpty());
    EXPECT_EQ(EntrantRows::build(list, EntrantRows::All).at(1).status(), "Not Paid");
    EXPECT_EQ(EntrantRows::build(list, EntrantRows::All).at(0).status(), "Paid");
    // Maps an entry ID to its index in the list. The results entry (ID 0) is left out, so looking
    // it up falls back to -1.
    const QHash<qint32, int> byId = EntrantRows::indexById(list);
    EXPECT_EQ(byId.value(4, -1), 4);
    EXPECT_EQ(byId.value(0, -1), -1);
    EXPECT_EQ(byId.value(99, -1), -1);
}

} // namespace
