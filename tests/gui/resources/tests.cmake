# Tests of src/gui/resources.
th_add_gtest(test_resources_pictures GUI SOURCES gui/resources/ResourcePicturesTest.cpp)
