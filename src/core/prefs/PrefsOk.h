#pragma once

#include <QString>

#include <functional>

#include "core/prefs/PayoutListModel.h"

class Prompter;

// The checks of the preferences' OK, in their order: the number of payout
// places, the e-mail settings (which store themselves when valid), the internet
// settings (the same). The first that stops says which page to show; only when
// none stops does the window apply the rest.
namespace PrefsOk {

inline const QString kPlacesBlankMessage = QStringLiteral("Payout Places can not be blank or zero.");
inline const QString kPlacesWholeMessage =
    QStringLiteral("Payout Places must be a whole number of at least 1.");
inline const QString kEmailMessage = QStringLiteral("Incorrect Email Settings");

// Pages the checks may show.
constexpr int kEmailPage = 7;
constexpr int kInternetPage = 8;

// The most payout places: the list makes no more rows than this.
constexpr qint32 kMostPlaces = PayoutListModel::kMostRows;

// Checks the places text. Empty with the number when it is good; else the
// message, the explanation and the text the field should show afterwards.
struct PlacesCheck {
    qint32 places = 0;
    QString message;
    QString explanation;
    QString fieldText;
    bool ok() const { return message.isEmpty(); }
};
PlacesCheck checkPlaces(const QString &text);

struct Steps {
    QString placesText;
    // Converts and checks the other pages' values; the message to show when
    // one is refused (checked before anything is stored).
    std::function<QString()> checkValues;
    // Validates and stores the e-mail settings; false with the reason.
    std::function<bool(QString &reason)> saveEmail;
    // Validates and stores the internet settings; false with the message and
    // explanation to show.
    std::function<bool(QString &message, QString &explanation)> saveInternet;
};

enum class Stop { None, Places, Values, Email, Internet };
struct Outcome {
    Stop stop = Stop::None;
    int page = -1;      // the page to show when a step stopped on one
    QString placesText; // the places field's new text, when step 1 stopped
    bool emailSaved = false;
};

// Pop-up bracket windows are this many pixels wide or high at most.
constexpr qint32 kLargestPopup = 10000;
// The message for popup dimensions that are not whole numbers from 1 to
// kLargestPopup; empty when both are good.
QString checkPopupDimensions(const QString &width, const QString &height);

// Runs the checks, showing each refusal through prompter ("Fix" or "Ignore"
// for the e-mail settings). Stop::None: go on and apply.
Outcome run(const Steps &steps, Prompter &prompter);

} // namespace PrefsOk
