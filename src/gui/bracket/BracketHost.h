#pragma once

class BusyGate;
class PoolDocument;
class QWidget;

// What the bracket page asks of the window that holds it: the pool, the page
// it fills, the window whose menu commands it answers, a change of page and the
// official results download, and the gate its pool session's long tasks hold
// (the page's own long work under a progress window holds it too). The main
// window implements it; the page never includes the window.
class BracketHost {
public:
    virtual PoolDocument &document() const = 0;
    // The page the bracket panel fills (page 0 of the window's page panel).
    virtual QWidget *bracketPage() const = 0;
    // The window whose menu commands the page answers.
    virtual QWidget *commandWindow() = 0;
    virtual void GoToPanel(int page) = 0;
    virtual bool Download_Results_Action(bool asynchronous) = 0;
    virtual BusyGate &busyGate() const = 0;

protected:
    BracketHost() = default;
    ~BracketHost() = default;
    BracketHost(const BracketHost &) = default;
    BracketHost &operator=(const BracketHost &) = default;
};
