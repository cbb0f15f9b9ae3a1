th_add_gtest(test_platform SOURCES platform/AppPathsTest.cpp platform/HttpTest.cpp)
th_add_gtest(test_platform_gui GUI SOURCES platform/QtPrompterTest.cpp)
