# Tests of src/core/app.
th_add_gtest(test_app_core SOURCES core/app/FileTypesTest.cpp core/app/RecentItemsFileTest.cpp core/app/AppPreferencesTest.cpp)
th_add_gtest(test_window_policies_core SOURCES core/app/WindowPoliciesTest.cpp)
