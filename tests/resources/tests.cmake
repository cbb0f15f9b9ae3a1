# Tests of src/resources.
th_add_gtest(test_resources_text SOURCES resources/ResourceTextTest.cpp resources/TeamListsTest.cpp)
th_add_gtest(test_resources_pictures GUI SOURCES resources/ResourcePicturesTest.cpp)
