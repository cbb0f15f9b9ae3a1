# Tests of src/model.
th_add_gtest(test_model SOURCES
    model/BracketTest.cpp
    model/EntryTest.cpp
    model/ModelStoreTest.cpp
    model/PossibilitiesReference.cpp
    model/PossibilitiesTest.cpp
    model/RandomPool.cpp
    model/RankingTest.cpp
    model/ScoringTest.cpp
)
