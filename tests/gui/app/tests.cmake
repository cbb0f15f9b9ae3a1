# Tests of src/gui/app.
th_add_gtest(test_app_menus GUI SOURCES gui/app/MenuBarTest.cpp)
th_add_gtest(test_app_shell GUI SOURCES gui/app/LaunchTest.cpp gui/app/WindowMenuTest.cpp gui/app/ToolbarTest.cpp)
