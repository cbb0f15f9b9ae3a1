#include "support/ScriptedPrompter.h"

int ScriptedPrompter::ask(const PromptRequest &request) {
    shown_.append(request);
    return answers_.isEmpty() ? kAction : answers_.takeFirst();
}

QString ScriptedPrompter::lastMessage() const {
    return shown_.isEmpty() ? QString() : shown_.last().message;
}
