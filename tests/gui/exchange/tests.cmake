# Tests of src/gui/exchange: the import page and the import and export commands offscreen.
th_add_gtest(test_exchange_gui GUI SOURCES gui/exchange/ImportPageTest.cpp)
