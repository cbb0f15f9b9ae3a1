th_add_gtest(test_platform_gui GUI SOURCES gui/platform/QtPrompterTest.cpp)
