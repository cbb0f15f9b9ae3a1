# Tests of src/gui/prefs: the preferences window offscreen, one road per page,
# and the internet connection question.
th_add_gtest(test_prefs_gui GUI SOURCES gui/prefs/PrefsWindowTest.cpp)
# The same window on a desktop of two screens.
add_test(NAME PrefsWindowOnTwoScreens COMMAND test_prefs_gui --gtest_filter=PrefsWindowTwoScreens.*)
set_tests_properties(PrefsWindowOnTwoScreens PROPERTIES TIMEOUT 120 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/two_screens.json;TH_TWO_SCREENS=1")
