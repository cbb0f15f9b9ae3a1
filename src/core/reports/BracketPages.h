#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class EntryClass;
class FileClass;
class PageTemplate;
class ReportManager;
class TeamClass;

// The parts of the open pool that bracket pages and bracket links read.
struct BracketPool {
    const FileClass &store;
    const QList<EntryClass> &entries; // element 0 The Results
    const QList<TeamClass> &teams;    // element i the team whose ID is i
    const QStringList &regionNames;
    qint32 tiebreaker = 0; // the pool's tiebreaker kind; 0: none
};

// The links of the standings to each entry's bracket and the picks query
// that the script-driven bracket page reads.
namespace BracketLinks {

// The two codes of an entry's picks: 18 hexadecimal digits each. False when
// the "First Four Next Team Indexes" setting cannot be read (fewer than four
// fields, or a position outside 0 to 135); the codes are then empty.
bool EncodePicks(const EntryClass &entry, const QList<TeamClass> &teams, const QString &firstFourIndexes,
                 QString &picks, QString &picksNotMade);

// A query value: the UTF-8 bytes of the text, percent-encoded but for the
// unreserved characters (letters, digits, "-", ".", "_", "~").
QString encodeValue(const QString &text);

// "Bracket" + ext + "?picks=..." with the entry's fields; the entry's name is
// added to warnings when its picks cannot be encoded.
QString GetBracketJavaLink(const BracketPool &pool, const EntryClass &entry, const QString &ext,
                           QStringList &warnings);

// The address of an entry's bracket: the query link of the script-driven page
// ("Use Javascript Brackets", default on) or "bracket" + ID + ext.
QString GetBracketWebLink(const BracketPool &pool, const EntryClass &entry, const QString &ext,
                          QStringList &warnings);

// The features of the window a bracket link opens when "BracketLink Opens in
// new Window" is on: the size from "BracketLink Window Popup Dimensions"
// (default "1000,750", width then height), without toolbar, address bar or
// status bar. Empty when the setting is off.
QString windowFeatures(const FileClass &store);

} // namespace BracketLinks

// Builds bracket pages: an entry's own page and the script-driven page. The
// templates are read and tokenised once, so one builder serves every page of
// a site build. Every value is escaped for where it goes.
class BracketPageBuilder {
public:
    BracketPageBuilder(const ReportManager &rc, const BracketPool &pool);
    ~BracketPageBuilder();
    BracketPageBuilder(const BracketPageBuilder &) = delete;
    BracketPageBuilder &operator=(const BracketPageBuilder &) = delete;

    // The message shown when a bracket page cannot be made.
    static QString failureMessage();

    // The page of one entry. Empty, with failureMessage() in error, when a
    // pick or team cannot be shown (a team ID outside the team list, a First
    // Four setting that cannot be read).
    QString BuildBracket(const EntryClass &entry, QString *error = nullptr) const;

    // The script-driven page that draws any entry's bracket from the picks
    // query of its link.
    QString BuildBracketJAVA() const;

    // The variable block of the script-driven page: team abbreviations and
    // records, the winners so far, the eliminated teams and the First Four.
    QString variableBlock() const;

private:
    QString pickText(const EntryClass &entry, int game, bool marking, bool *ok) const;
    QString firstFourPickText(const EntryClass &entry, int game, bool *ok) const;
    QString teamText(int position) const;

    const ReportManager &rc_;
    const BracketPool &pool_;
    bool displayTeamRecords_ = true;
    bool newWindow_ = false;
    bool marking_ = true;
    bool usingFirstFour_ = false;
    QStringList firstFourParts_;
    QString reportMenu_;
    std::unique_ptr<PageTemplate> frame_;
    std::unique_ptr<PageTemplate> body_;
    // Where each value of an entry's page goes among the body's tags.
    std::array<int, 4> firstFourTags_{};
    std::vector<int> pickTags_; // by game
    int nameTag_ = -1;
    int emailTag_ = -1;
    std::array<int, 5> infoTags_{};
    int scoreTag_ = -1;
    int tiebreakerTag_ = -1;
};
