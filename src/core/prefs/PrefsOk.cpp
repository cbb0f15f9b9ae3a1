#include "core/prefs/PrefsOk.h"

#include <cmath>

#include "core/model/PoolSettings.h"
#include "core/platform/Prompter.h"
#include "core/store/TallyhouseGlobals.h"

namespace PrefsOk {

namespace {
constexpr qint32 kMostPlaces = 1000;
}

qint32 maximumPlaces(qint32 entryCount, qint32 storedPlaces) {
    return qBound(1, qMax(entryCount + 1, storedPlaces), kMostPlaces);
}

PlacesCheck checkPlaces(const QString &text, qint32 entryCount, qint32 storedPlaces) {
    PlacesCheck check;
    const double value = PoolSettings::leadingNumber(text.trimmed());
    if (value == 0) {
        check.message = kPlacesBlankMessage;
        check.fieldText = QStringLiteral("1");
        return check;
    }
    if (value < 0 || value != std::floor(value)) {
        check.message = kPlacesWholeMessage;
        check.fieldText = QStringLiteral("1");
        return check;
    }
    const qint32 most = maximumPlaces(entryCount, storedPlaces);
    if (value > most) {
        check.message = QStringLiteral("Payout Places can not be more than %1.").arg(most);
        check.explanation =
            QStringLiteral("A pool of %1 entries pays at most %2 places.").arg(entryCount).arg(most);
        check.fieldText = QString::number(most);
        return check;
    }
    check.places = qint32(value);
    return check;
}

QString checkPopupDimensions(const QString &width, const QString &height) {
    for (const QString &text : {width, height}) {
        bool whole = false;
        const qint32 value = text.trimmed().toInt(&whole);
        if (!whole || value < 1 || value > kLargestPopup)
            return QStringLiteral("The bracket window size must be two whole numbers from 1 to %1.")
                .arg(kLargestPopup);
    }
    return {};
}

Outcome run(const Steps &steps, Prompter &prompter) {
    Outcome outcome;
    const PlacesCheck places = checkPlaces(steps.placesText, steps.entryCount, steps.storedPlaces);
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
        if (TallyhouseGlobals::MsgBoxTh(prompter, kEmailMessage, 6, reason) == Prompter::kAction) {
            outcome.stop = Stop::Email;
            outcome.page = kEmailPage;
            return outcome;
        }
    } else {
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
    return outcome;
}

} // namespace PrefsOk
