#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The row ordering shared by the sortable list boxes. Everything here works on
// plain rows of cell texts, so the widgets only collect their rows, ask for an
// order and put the rows back in it.
//
// Column type codes: 1 number, 2 date, anything else leaves the column to the
// case-insensitive text order. A tie-breaker entry names the column that
// decides between rows whose keys are equal, -1 for none.
namespace ListboxSortRules {

// The marker of a report table's totals row and the placeholder of a value
// that does not exist yet.
inline constexpr const char *kTotalsMarker = "*****   TOTALS   *****";
inline constexpr const char *kPlaceholder = "--";

inline constexpr int kNumberColumn = 1;
inline constexpr int kDateColumn = 2;

enum class Family {
    Typed,  // ThListbox and EditListbox: the tie-breaker column's own type decides
    Report, // ReportListbox: totals and "--" rows at the bottom, text tie-breaker
};

struct SortSettings {
    Family family = Family::Typed;
    QList<int> colType;
    QList<int> tieBreaker;
};

// The number at the start of a text (leading blanks skipped; 0 when none).
double leadingNumber(const QString &text);

// Seconds since the epoch of a date or date-time text; nothing when the text is
// not a date.
std::optional<double> dateSeconds(const QString &text);

// Sort key of a cell in a number or date column, rounded to single precision.
// A text that is not a date sorts below every date.
double primaryKey(int code, const QString &text);

// Tie key: the number, or a date's seconds, as a whole 32-bit number (clamped).
qint32 tieKey(int code, const QString &text);

// Case-insensitive comparison of whole texts: -1, 0 or 1.
int compareText(const QString &a, const QString &b);

bool isTotalsRow(const QStringList &cells);
bool isPlaceholder(const QString &cell);

// Typed comparison of two rows in the ascending sense (positive: a after b).
// Nothing when the column's code is neither number nor date, or the column has
// no entry in the arrays: then the text order decides.
std::optional<int> compareTyped(const QStringList &a, const QStringList &b, int column,
                                const SortSettings &settings);

// Where a row goes whatever the direction: 0 among the others, 1 with the "--"
// rows, 2 the totals row. Always 0 outside the report family.
int bottomGroup(const QStringList &row, int column, const SortSettings &settings);

// A strict weak ordering of the rows for a sort by column in the given
// direction: true when a belongs before b.
bool rowBefore(const QStringList &a, const QStringList &b, int column, bool ascending,
               const SortSettings &settings);

// The rows' indexes in their sorted order (stable: equal rows keep their order).
QList<int> sortedOrder(const QList<QStringList> &rows, int column, bool ascending,
                       const SortSettings &settings);

} // namespace ListboxSortRules
