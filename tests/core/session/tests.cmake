# Tests of src/core/session: the pool session's refresh of the report tables.
th_add_gtest(test_session_core SOURCES core/session/ReportRefresherTest.cpp LIBS Qt6::Test)
