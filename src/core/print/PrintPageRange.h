#pragma once

// The page loop of a paginated print: which laid-out pages reach paper and
// when a copy ends, for the page range the print dialog left on the printer.
namespace PrintPageRange {

struct Decision {
    bool print = false; // the page is inside the range: it reaches paper
    bool stop = false;  // the copy ends after this page
};

// For page `page` (counted from 1 in every copy) of a copy. firstPage and
// lastPage are the dialog's range, 0 meaning from the first or to the last
// page. bodyRemains: text is left for the pages after this one;
// pageTookText: this page took some of the text (a page that cannot take a
// single line ends the copy instead of looping).
Decision afterPage(int page, bool bodyRemains, bool pageTookText, int firstPage, int lastPage);

} // namespace PrintPageRange
