/*
 * Records each prompt in shown_ and answers from queues taken front first, falling back to
 * kAction, the box's own check state, or a cancel once a queue is empty.
 */
#include "support/ScriptedPrompter.h"

int ScriptedPrompter::ask(const PromptRequest &request) {
    shown_.append(request);
    if (whileShown)
        whileShown(request);
    return answers_.isEmpty() ? kAction : answers_.takeFirst();
}

Prompter::Answer ScriptedPrompter::askWithCheckBox(const PromptRequest &request) {
    // Going through ask also records the box and runs whileShown once for it.
    const int button = ask(request);
    return {button, checks_.isEmpty() ? request.checked : checks_.takeFirst()};
}

QString ScriptedPrompter::lastMessage() const {
    return shown_.isEmpty() ? QString() : shown_.last().message;
}

bool ScriptedPrompter::askSecret(const PromptRequest &request, QString &secret) {
    shown_.append(request);
    if (secrets_.isEmpty())
        return false;
    secret = secrets_.takeFirst();
    return true;
}
