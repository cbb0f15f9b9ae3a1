# Tests of the web server under server/, run against php -S on 127.0.0.1,
# and of the team lists and results it serves.
th_add_gtest(test_server SOURCES
    server/ServerFixtures.cpp
    server/ServerTest.cpp
    server/ServerMailTest.cpp
    server/ServerLoadTest.cpp
    server/TeamListsTest.cpp
)
