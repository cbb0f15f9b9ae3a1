#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// The long tasks of one open pool (a site build, a refresh of the report
// tables here and now, a save, an import) hold this gate while they run.
// Whatever would change the pool or write its folders beside one (an
// automatic update that falls due, a download's reply, tables made off the
// thread) asks the gate first: while it is held, the work waits and runs
// once the last holder has let go, from the event loop, in the order it was
// asked for. A progress window lets events through during a task; this is
// what keeps those events from starting other work on the same pool.
class BusyGate : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BusyGate)

public:
    // Held from its making until it goes (or release()).
    class Hold {
    public:
        Hold() = default;
        explicit Hold(BusyGate &gate);
        Hold(Hold &&other) noexcept;
        Hold &operator=(Hold &&other) noexcept;
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
        ~Hold();
        void release();

    private:
        QPointer<BusyGate> gate_;
    };

    explicit BusyGate(QObject *parent = nullptr);
    ~BusyGate() override;

    [[nodiscard]] Hold hold() { return Hold(*this); }
    bool busy() const { return holds_ > 0; }
    // Runs action at once when the gate is free; otherwise once it is free
    // again. Dropped when context goes first.
    void whenFree(QObject *context, std::function<void()> action);

private:
    void let();
    void runWaiting();

    struct Waiting {
        QPointer<QObject> context;
        std::function<void()> action;
    };
    int holds_ = 0;
    bool posted_ = false;
    QList<Waiting> waiting_;
};
