# Tests of src/store.
th_add_gtest(test_store SOURCES
    store/FileClassTest.cpp
    store/FileClassArraysTest.cpp
    store/FileClassRecordsTest.cpp
    store/GlobalsTest.cpp
    store/ListboxToTextTest.cpp
    store/PoolRoundTripTest.cpp
    store/TallyhouseGlobalsTest.cpp
    store/ThCryptTest.cpp
)
th_add_gtest(test_store_gui GUI SOURCES store/StoreWidgetsTest.cpp)
