# Tests of src/gui/webdb: the database account window and the online database
# panel, offscreen, against our web server (php -S on 127.0.0.1).
th_add_gtest(test_webdb_gui GUI SOURCES gui/webdb/DatabasePanelTest.cpp gui/webdb/AccountOnCloseTest.cpp
    server/ServerFixtures.cpp)
