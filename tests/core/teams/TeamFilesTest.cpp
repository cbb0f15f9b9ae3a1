// The list of team files and which of its addresses may be fetched.
#include <gtest/gtest.h>

#include "core/teams/TeamFiles.h"

namespace {

using TeamFiles::DownloadTeamsList;

// DownloadTeamsList splits the text on commas into pairs of a name and an address, dropping line
// breaks. A break right after a comma is harmless, but one between two fields joins them. An odd
// field count leaves the last address empty, and a trailing comma adds an empty pair.
TEST(TeamFiles, ListFields) {
    const QString men = QStringLiteral("2014 Men's Bracket");
    const QString women = QStringLiteral("2014 Women's Bracket");
    const struct {
        const char *name;
        QString text;
        QList<QPair<QString, QString>> rows;
    } cases[] = {
        {"two pairs", men + ",a.tms," + women + ",b.tms", {{men, "a.tms"}, {women, "b.tms"}}},
        {"a line break after a comma",
         men + ",a.tms,\r\n" + women + ",b.tms\n",
         {{men, "a.tms"}, {women, "b.tms"}}},
        {"a line break without a comma joins two fields",
         men + ",a.tms\n" + women + ",b.tms",
         {{men, "a.tms" + women}, {"b.tms", ""}}},
        {"an odd field count", men + ",a.tms," + women, {{men, "a.tms"}, {women, ""}}},
        {"a comma at the end",
         men + ",a.tms," + women + ",b.tms,",
         {{men, "a.tms"}, {women, "b.tms"}, {"", ""}}},
        {"letter case ignored",
         QStringLiteral("X MEN'S BRACKET,a, y women's bracket,b"),
         {{"X MEN'S BRACKET", "a"}, {" y women's bracket", "b"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto entries = DownloadTeamsList(c.text);
        ASSERT_TRUE(entries.has_value());
        ASSERT_EQ(entries->size(), c.rows.size());
        for (qsizetype i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(entries->at(i).name, c.rows.at(i).first);
            EXPECT_EQ(entries->at(i).url, c.rows.at(i).second);
        }
    }
    // A list is refused unless it holds both bracket markers, matched without regard to letter
    // case and each with its leading space.
    EXPECT_FALSE(DownloadTeamsList(men + ",a.tms").has_value());
    EXPECT_FALSE(DownloadTeamsList(QStringLiteral("<html>404 Not Found</html>")).has_value());
    // The leading space belongs to the marker.
    EXPECT_FALSE(DownloadTeamsList(QStringLiteral("Men's Bracket,a,Women's Bracket,b")).has_value());
}

// fileUrl resolves a bare file name against the folder of the list's address. It keeps an absolute
// address on the server's host, even with another scheme, port or path. Other hosts, file and ftp
// schemes, embedded credentials, scheme-relative addresses and empty names all give an empty
// string.
TEST(TeamFiles, OnlyFilesOfOurServer) {
    const QString list = QStringLiteral("http://127.0.0.1:8014/TournamentTeams/Pool_Team_Files.txt");
    const QString server = QStringLiteral("http://127.0.0.1:8014/");
    const struct {
        const char *listed;
        const char *fetched; // empty: refused
    } cases[] = {
        {"Teams_2014_Men.tms", "http://127.0.0.1:8014/TournamentTeams/Teams_2014_Men.tms"},
        {"http://127.0.0.1:8014/TournamentTeams/Teams_2014_Men.tms",
         "http://127.0.0.1:8014/TournamentTeams/Teams_2014_Men.tms"},
        {"https://127.0.0.1/teams/x.tms", "https://127.0.0.1/teams/x.tms"},
        {"http://example.org/Teams_2014_Men.tms", ""},
        {"file:///etc/passwd", ""},
        {"ftp://127.0.0.1/x.tms", ""},
        {"http://user:pw@127.0.0.1/x.tms", ""},
        {"//evil.example/x.tms", ""},
        {"", ""},
    };
    // QLatin1String wraps the plain literals so they can be compared with the returned QString.
    for (const auto &c : cases)
        EXPECT_EQ(TeamFiles::fileUrl(QLatin1String(c.listed), list, server), QLatin1String(c.fetched))
            << c.listed;
}

} // namespace
