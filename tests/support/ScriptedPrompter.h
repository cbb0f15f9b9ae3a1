#pragma once

#include <QList>

#include <functional>

#include "core/platform/Prompter.h"

// A Prompter for tests: records every box it is asked to show and answers
// with the queued answers in turn (kAction once the queue is empty). A box
// with a check box leaves it as it opened unless a value was queued.
class ScriptedPrompter : public Prompter {
public:
    int ask(const PromptRequest &request) override;
    Answer askWithCheckBox(const PromptRequest &request) override;

    void queueAnswer(int answer) { answers_.append(answer); }
    void queueChecked(bool checked) { checks_.append(checked); }
    // askSecret answers with the queued secrets in turn (cancelled once none is left).
    bool askSecret(const PromptRequest &request, QString &secret) override;
    void queueSecret(const QString &secret) { secrets_.append(secret); }
    const QList<PromptRequest> &shown() const { return shown_; }
    // The message of the last box, empty when none was shown.
    QString lastMessage() const;
    void clear() { shown_.clear(); }
    // Called with each box as it is shown, before it is answered: a test
    // may wait there for what should happen while the manager reads it.
    std::function<void(const PromptRequest &request)> whileShown;

private:
    QList<int> answers_;
    QList<bool> checks_;
    QList<QString> secrets_;
    QList<PromptRequest> shown_;
};
