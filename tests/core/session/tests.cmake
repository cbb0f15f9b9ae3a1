# Tests of src/core/session: the pool session's refresh of the report tables,
# and the official results download against our web server.
th_add_gtest(test_session_core SOURCES
    core/session/ReportRefresherTest.cpp
    core/session/ResultsDownloadTest.cpp
    LIBS Qt6::Test
)
