# Tests of src/core/model.
th_add_gtest(test_model SOURCES
    core/model/BracketCheckTest.cpp
    core/model/BracketTest.cpp
    core/model/EntryTest.cpp
    core/model/ModelStoreTest.cpp
    core/model/PossibilitiesReference.cpp
    core/model/PossibilitiesTest.cpp
    core/model/RandomPool.cpp
    core/model/RankingTest.cpp
    core/model/ScoringReference.cpp
    core/model/ScoringTest.cpp
)
