# Tests of src/core/prefs: the settings table and defaults, the OK checks, the
# payout list, the internet and scoring settings.
th_add_gtest(test_prefs_core SOURCES core/prefs/PrefsCoreTest.cpp)
