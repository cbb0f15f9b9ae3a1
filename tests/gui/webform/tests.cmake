# Tests of src/gui/webform.
th_add_gtest(test_webform_gui GUI SOURCES gui/webform/WebFormPageTest.cpp)
