/*
 * Answers whether the pool's teams are this year's and whether the pool has turned its notice off.
 * It also builds the notice's heading and explanation by putting kYear in place of each "#YEAR#"
 * in fixed texts.
 */
#include "core/teams/TeamsNotice.h"

#include "core/model/PoolSettings.h"
#include "core/store/FileClass.h"

namespace TeamsNotice {

bool teamsAreCurrent(const FileClass &store) {
    // The stored year is compared whole, ignoring case only, so "2014" and "2014" in any case
    // match but "2014 " with a trailing space does not.
    return PoolSettings::poolTeamsFileYear.get(store).compare(kYear, Qt::CaseInsensitive) == 0;
}

bool shownForPool(const FileClass &store) {
    return !PoolSettings::messageDontShowWebWizard.get(store);
}

QString withYear(const QString &text) {
    QString out = text;
    // QString::replace works in place, so the text is copied into out first; every "#YEAR#" is
    // replaced, and a text without one comes back unchanged.
    return out.replace(QStringLiteral("#YEAR#"), kYear);
}

QString heading() {
    return withYear(QStringLiteral("ATTENTION: Pool Teams are not current for #YEAR#"));
}

QString explanation() {
    return withYear(QStringLiteral(
        "Your Tournament Teams are not currently set up for the #YEAR# NCAA pairings. You may continue with "
        "this wizard as a test run but keep in mind that the data being used is not current.\r\r"
        "You will need to run this wizard again AFTER you have imported the #YEAR# Tournament Teams file.\r\r"
        "The Tournament Teams file will be available approximately 2 hours after announced by the NCAA.\r\r"
        "You can download the #YEAR# Tournament Teams file from within Tallyhouse as soon as it is "
        "available (File -> Get Tournament Teams...).\r"));
}

} // namespace TeamsNotice
