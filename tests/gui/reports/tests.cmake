# Tests of src/gui/reports.
th_add_gtest(test_reports_gui GUI SOURCES gui/reports/ReportGuiTest.cpp)
