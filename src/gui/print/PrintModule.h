#pragma once

#include <QList>

#include <functional>

class EntryTargets;
class PoolDocument;
class QPainter;
class QPrinter;
class QWidget;

// Printing brackets: one landscape page per bracket in the fixed layout of the
// printed bracket (a blank bracket, the entries selected in the bracket
// editor's list, or every bracket from The Results on), and the one page setup
// of bracket printing, shared by every main window.
//
// Pages are drawn at 72 dots per inch so that the printer's units are the
// layout's points; the grid is recorded once per run as vector drawing and
// replayed on every page. One run at a time.
namespace PrintModule {

enum class Result {
    Printed,
    Cancelled, // a dialog was cancelled, or there was nothing to print
    Busy,      // another print run is going on
    Failed,    // the printer could not be started
};

// Seams for the two dialogs (tests print to PDF without them).
struct Hooks {
    // The page setup dialog on the printer (over parent when there is one);
    // true when confirmed.
    std::function<bool(QPrinter &printer, QWidget *parent)> pageSetupDialog;
    // The print dialog; true when the user chose Print.
    std::function<bool(QPrinter &printer, QWidget *parent)> printDialog;
    // The print dialog of report printing, which offers a range of pages.
    std::function<bool(QPrinter &printer, QWidget *parent)> reportPrintDialog;
};
Hooks &hooks();

// The page setup of bracket printing.
QPrinter &PageSetup();
// A new page setup with the platform's defaults (a main window loaded a pool).
void ResetPageSetup();
// True when the last page setup dialog was cancelled.
bool printCancelled();
// File > Page Setup: the page setup dialog for PageSetup().
void CallPageSetup();

// Prints brackets of a kind (1 blank, 2 the selected entries in list order,
// 3 every entry, The Results first) of the pool: the page setup dialog first
// when the page is portrait, then the print dialog, then the pages.
Result PrintBracket(int kind, const PoolDocument &doc, const QList<int> &selectedEntries,
                    QWidget *parent = nullptr);
// The same for the entries chosen when the command started, found again once
// the dialogs are answered: a chosen entry that is gone is skipped, and the
// pool's prompter says so.
Result PrintChosenBrackets(int kind, const PoolDocument &doc, const EntryTargets &chosen,
                           QWidget *parent = nullptr);

// The pages themselves on a printer set up already (no dialogs): one page per
// entry index, -1 for a blank bracket. False when the printer cannot start.
bool printPages(QPrinter &printer, const PoolDocument &doc, const QList<int> &pages);

} // namespace PrintModule
