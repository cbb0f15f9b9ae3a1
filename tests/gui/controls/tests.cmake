# Tests of src/gui/controls.
th_add_gtest(test_controls_gui GUI SOURCES
    gui/controls/ButtonWidgetsTest.cpp
    gui/controls/ListboxWidgetsTest.cpp
    gui/controls/SmartSplitterWidgetTest.cpp
)
