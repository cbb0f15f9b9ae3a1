# Tests of src/gui/prefs: the preferences window offscreen, one road per page,
# and the internet connection question.
th_add_gtest(test_prefs_gui GUI SOURCES gui/prefs/PrefsWindowTest.cpp)
