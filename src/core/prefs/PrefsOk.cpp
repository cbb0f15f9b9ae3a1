/*
 * Runs the preferences' OK checks in a fixed order and stops at the first refusal. The Outcome
 * says which step stopped, which page to show and what the places field should read. The values,
 * e-mail and internet steps are callbacks that may be empty, and an empty one is skipped. The
 * e-mail step alone lets the user ignore its refusal and go on.
 */
#include "core/prefs/PrefsOk.h"

#include "core/model/PoolSettings.h"
#include "core/platform/Prompter.h"
#include "core/store/TallyhouseGlobals.h"

namespace PrefsOk {

PlacesCheck checkPlaces(const QString &text) {
    PlacesCheck check;
    const double value = PoolSettings::leadingNumber(text.trimmed());
    // Blank and non-numeric text read as 0 and get the blank message; the field is reset to 1.
    if (value == 0) {
        check.message = kPlacesBlankMessage;
        check.fieldText = QStringLiteral("1");
        return check;
    }
    // A fraction counts its whole places, as the list shows them; a count
    // that leaves no place (a pasted negative number, or less than one) is
    // refused like 0.
    if (value < 1) {
        check.message = kPlacesWholeMessage;
        check.fieldText = QStringLiteral("1");
        return check;
    }
    // Anything above the limit, such as 1000.5, is refused, and the field is set to the limit.
    if (value > kMostPlaces) {
        check.message = QStringLiteral("Payout Places can not be more than %1.").arg(kMostPlaces);
        check.fieldText = QString::number(kMostPlaces);
        return check;
    }
    // A fraction is accepted and only its whole part counts as the number of places.
    check.places = PoolSettings::leadingWhole(text.trimmed());
    return check;
}

QString checkPopupDimensions(const QString &width, const QString &height) {
    for (const QString &text : {width, height}) {
        bool whole = false;
        // toInt refuses fractions and any other characters, so "12px" or "800.5" fails.
        const qint32 value = text.trimmed().toInt(&whole);
        if (!whole || value < 1 || value > kLargestPopup)
            return QStringLiteral("The bracket window size must be two whole numbers from 1 to %1.")
                .arg(kLargestPopup);
    }
    return {};
}

Outcome run(const Steps &steps, Prompter &prompter) {
    Outcome outcome;
    const PlacesCheck places = checkPlaces(steps.placesText);
    if (!places.ok()) {
        TallyhouseGlobals::MsgBoxTh(prompter, places.message, places.explanation);
        outcome.stop = Stop::Places;
        outcome.placesText = places.fieldText;
        return outcome;
    }
    if (steps.checkValues) {
        const QString refusal = steps.checkValues();
        if (!refusal.isEmpty()) {
            TallyhouseGlobals::MsgBoxTh(prompter, refusal, QString());
            outcome.stop = Stop::Values;
            return outcome;
        }
    }
    QString reason;
    if (steps.saveEmail && !steps.saveEmail(reason)) {
        // Only the action answer stops on the e-mail page; any other answer goes on with
        // emailSaved left false.
        if (TallyhouseGlobals::MsgBoxTh(prompter, kEmailMessage, 6, reason) == Prompter::kAction) {
            outcome.stop = Stop::Email;
            outcome.page = kEmailPage;
            return outcome;
        }
    } else {
        // emailSaved is true only when an e-mail callback exists and it stored the settings.
        outcome.emailSaved = bool(steps.saveEmail);
    }
    QString message;
    QString explanation;
    if (steps.saveInternet && !steps.saveInternet(message, explanation)) {
        TallyhouseGlobals::MsgBoxTh(prompter, message, explanation);
        outcome.stop = Stop::Internet;
        outcome.page = kInternetPage;
        return outcome;
    }
    // Reaching here leaves stop as Stop::None, so the window applies the rest.
    return outcome;
}

} // namespace PrefsOk
