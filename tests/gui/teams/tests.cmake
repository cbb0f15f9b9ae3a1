# Tests of src/gui/teams offscreen: the team import window against our web
# server (php -S on 127.0.0.1), the Teams page and the team and region editors.
th_add_gtest(test_teams_gui GUI SOURCES gui/teams/ImportTeamsWindowTest.cpp gui/teams/TeamsPageTest.cpp)
