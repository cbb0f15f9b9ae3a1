th_add_gtest(test_dialogs_core SOURCES core/dialogs/DialogsLogicTest.cpp)
