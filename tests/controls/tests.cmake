# Tests of src/controls.
th_add_gtest(test_controls_core SOURCES
    controls/AKCoreTest.cpp
    controls/AKEasingTest.cpp
    controls/HistoryClassTest.cpp
    controls/KeyFiltersTest.cpp
    controls/ListboxSortRulesTest.cpp
    controls/SmartSplitterModelTest.cpp
    controls/TypeAheadSearchTest.cpp
)
th_add_gtest(test_controls_gui GUI SOURCES
    controls/ButtonWidgetsTest.cpp
    controls/ListboxWidgetsTest.cpp
    controls/SmartSplitterWidgetTest.cpp
)
