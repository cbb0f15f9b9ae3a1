# Tests of src/store.
th_add_gtest(test_store SOURCES
    store/FileClassTest.cpp
    store/ThCryptTest.cpp
)
