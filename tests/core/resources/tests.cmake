# Tests of src/core/resources.
th_add_gtest(test_resources_text SOURCES core/resources/ResourceTextTest.cpp core/resources/TeamListsTest.cpp)
