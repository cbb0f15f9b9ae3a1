# Tests of src/core/print: the printed bracket's geometry and page texts, and
# the page loop of paginated prints.
th_add_gtest(test_print_core SOURCES
    core/print/BracketPrintTest.cpp
)
