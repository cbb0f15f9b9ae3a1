# Tests of src/gui/store.
th_add_gtest(test_store_gui GUI SOURCES gui/store/StoreWidgetsTest.cpp)
