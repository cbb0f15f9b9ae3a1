# Tests of src/gui/reports.
th_add_gtest(test_reports_gui GUI SOURCES gui/reports/ReportGuiTest.cpp)
# The Reports page of the main window (its preview runs on Qt WebEngine).
th_add_gtest(test_reports_page_gui GUI SOURCES gui/reports/ReportsPageTest.cpp support/WebEngineSanitizerOptions.cpp
    support/PhpServer.cpp support/LocalSockets.cpp)
# The web site commands: Build Website, Save As, Save Brackets as...
th_add_gtest(test_web_site_gui GUI SOURCES gui/reports/WebSiteCommandsTest.cpp support/WebEngineSanitizerOptions.cpp)
