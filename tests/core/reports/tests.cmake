# Tests of src/core/reports.
th_add_gtest(test_reports SOURCES
    core/reports/BracketPagesTest.cpp
    core/reports/DataSourceTest.cpp
    core/reports/HTMLDataSourceTest.cpp
    core/reports/PoolPagesTest.cpp
    core/reports/PrintLayoutTest.cpp
    core/reports/ReportBuildersTest.cpp
    core/reports/ReportListTest.cpp
    core/reports/ReportSetTest.cpp
    core/reports/WebPagesTest.cpp
)
th_add_gtest(test_site_browser SOURCES
    core/reports/SiteBrowserTest.cpp
)
