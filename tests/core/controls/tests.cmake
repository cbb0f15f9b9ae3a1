# Tests of src/core/controls.
th_add_gtest(test_controls_core SOURCES
    core/controls/AKCoreTest.cpp
    core/controls/AKEasingTest.cpp
    core/controls/HistoryClassTest.cpp
    core/controls/KeyFiltersTest.cpp
    core/controls/ListboxSortRulesTest.cpp
    core/controls/SmartSplitterModelTest.cpp
    core/controls/TypeAheadSearchTest.cpp
)
