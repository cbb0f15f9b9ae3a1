#pragma once

#include <QString>

// What the program asks or tells the user. Core code is given a Prompter& and
// never opens a window itself: the application passes a Qt implementation
// (a window-modal message box), tests pass a scripted one.

// One message box: the texts, the icon and the captions of its three buttons.
// An empty caption hides that button.
struct PromptRequest {
    enum class Icon { Note, Stop, Question, Caution, None };

    QString title; // window title; usually empty
    QString message;
    QString explanation;
    Icon icon = Icon::Note;
    QString actionCaption = QStringLiteral("OK"); // result 1, the default button unless cancelIsDefault
    QString cancelCaption;                        // result 0
    QString alternateCaption;                     // result 2
    // Return presses the cancel button instead of the action button: for a
    // question whose action cannot be undone (replacing a file), the safe
    // answer is the default.
    bool cancelIsDefault = false;

    // The prompt sheet instead of a message box: the application logo beside
    // the question in bold, and a check box ("Don't show again") when
    // checkCaption is not empty, opening with the value checked.
    bool sheet = false;
    QString checkCaption;
    bool checked = false;

    // Builds the request for a message box code: a button set 0-6 plus an icon
    // part of 0 (note), 16 (stop), 32 (question), 48 (caution) or 64 (no icon).
    static PromptRequest fromCode(const QString &message, int code, const QString &explanation);
};

class Prompter {
public:
    // Results of ask(): the button that closed the box.
    static constexpr int kCancel = 0;
    static constexpr int kAction = 1;
    static constexpr int kAlternate = 2;

    virtual ~Prompter() = default;

    // Shows the box, waits for the answer and returns kAction, kAlternate or
    // kCancel (also kCancel when the box is closed any other way).
    virtual int ask(const PromptRequest &request) = 0;

    // The answer of a box with a check box: the button and the box's value,
    // whichever button closed it.
    struct Answer {
        int button = kCancel;
        bool checked = false;
    };
    // Shows the box with its check box (checkCaption). A Prompter that shows
    // no check box answers with the box's opening value.
    virtual Answer askWithCheckBox(const PromptRequest &request);

    // Asks for a secret (a password) in a masked field under the request's
    // message and explanation. True with what was typed when the user
    // confirmed with the action button; false when cancelled. A Prompter that
    // cannot ask answers false.
    virtual bool askSecret(const PromptRequest &request, QString &secret);
};
