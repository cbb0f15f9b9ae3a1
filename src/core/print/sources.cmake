# Files of src/core/print (tallyhouse_core), relative to src/core/: the printed
# bracket's geometry and page contents, and the page loop of paginated prints.
list(APPEND TH_CORE_SOURCES
    print/BracketPrintLayout.cpp
    print/BracketPrintPage.cpp
    print/PrintPageRange.cpp
)
