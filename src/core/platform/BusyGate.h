#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <utility>

// The long tasks of one open pool (a site build, a refresh of the report
// tables here and now, a save, an import) hold this gate while they run.
// Whatever would change the pool or write its folders beside one (an
// automatic update that falls due, a server's reply, tables made off the
// thread) enters through the gate: while it is held, the work waits and runs
// once the last holder has let go, from the event loop, in the order it was
// asked for. A progress window lets events through during a task; this is
// what keeps those events from starting other work on the same pool.
//
// A long task runs through run(): the gate is held while its work runs and
// let go when the work returns, so what the person is asked before (a
// dialog's choice) and shown after (the outcome's message) is never under
// the gate.
//
// A long task may say what it is ("the upload of the web site"): whoever
// waits for the gate shows it (waitingText) rather than a bare busy bar.
class BusyGate : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyGate)

public:
    // Held from its making until it goes (or release()).
    class Hold {
    public:
        Hold() = default;
        // task: what the holder is doing, for those who wait (may be empty).
        explicit Hold(BusyGate &gate, const QString &task = QString());
        Hold(Hold &&other) noexcept;
        Hold &operator=(Hold &&other) noexcept;
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        ~Hold();
        void release();

    private:
        QPointer<BusyGate> gate_;
        quint64 id_ = 0;
    };

    explicit BusyGate(QObject *parent = nullptr);
    ~BusyGate() override;

    [[nodiscard]] Hold hold(const QString &task = QString()) { return Hold(*this, task); }
    bool busy() const { return holds_ > 0; }
    // What the first holder that said so is doing (empty when free or
    // nobody said), and the text for a window or status line that waits.
    QString task() const;
    QString waitingText() const;

    // Runs work as a long task: the gate is held while it runs. Returns
    // what work returns.
    template <typename Work> decltype(auto) run(Work &&work) {
        const Hold held(*this);
        return std::forward<Work>(work)();
    }

    // The one way in for work that changes the pool from outside a long
    // task (a reply, a timer, a refresh's tables): runs action at once when
    // the gate is free and nothing waits; otherwise once it is free, in
    // turn. One ask per asker waits: asking again while its ask waits adds
    // nothing (the waiting one runs). Dropped when asker goes first.
    void enter(QObject *asker, std::function<void()> action);
    // Whether an ask of asker waits for the gate.
    bool waits(const QObject *asker) const;
    // Drops the ask of asker that waits (a window closed, updates turned
    // off): it will not run.
    void withdraw(const QObject *asker);

private:
    void whenFree(QObject *context, std::function<void()> action);
    void let(quint64 id);
    void runWaiting();

    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> action;
    };
    int holds_ = 0;
    quint64 nextId_ = 0;
    QList<std::pair<quint64, QString>> tasks_; // the holders that said what they do
    bool posted_ = false;
    QList<Waiting> waiting_;
};
