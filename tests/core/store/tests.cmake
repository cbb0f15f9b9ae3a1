# Tests of src/core/store.
th_add_gtest(test_store SOURCES
    core/store/FileClassTest.cpp
    core/store/FileClassArraysTest.cpp
    core/store/FileClassRecordsTest.cpp
    core/store/GlobalsTest.cpp
    core/store/ListboxToTextTest.cpp
    core/store/PoolRoundTripTest.cpp
    core/store/TallyhouseGlobalsTest.cpp
    core/store/ThCryptTest.cpp
)
