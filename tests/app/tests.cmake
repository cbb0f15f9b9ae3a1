# Tests of src/app.
th_add_gtest(test_app_core SOURCES app/FileTypesTest.cpp app/RecentItemsFileTest.cpp app/AppPreferencesTest.cpp)
th_add_gtest(test_app_menus GUI SOURCES app/MenuBarTest.cpp)
th_add_gtest(test_app_shell GUI SOURCES app/LaunchTest.cpp app/WindowMenuTest.cpp app/ToolbarTest.cpp)
