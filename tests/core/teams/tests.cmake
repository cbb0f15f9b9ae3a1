# Tests of src/core/teams and of the teams text read into a pool.
th_add_gtest(test_teams_core SOURCES
    core/teams/TeamsTextTest.cpp
    core/teams/TeamsLayoutTest.cpp
    core/teams/TeamFilesTest.cpp
)
