/*
 * Decides for each laid-out page whether it is printed and whether the copy ends, from the
 * dialog's range and the text left.
 */
#include "core/print/PrintPageRange.h"

namespace PrintPageRange {

Decision afterPage(int page, bool bodyRemains, bool pageTookText, int firstPage, int lastPage) {
    Decision d;
    const int first = firstPage > 0 ? firstPage : 1;
    d.print = page >= first && (lastPage <= 0 || page <= lastPage);
    d.stop = !bodyRemains || !pageTookText || (lastPage > 0 && page >= lastPage);
    return d;
}

} // namespace PrintPageRange
