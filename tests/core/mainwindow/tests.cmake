# Tests of src/core/mainwindow: the pool document (reading, conversion, saving,
# recalculation) and the official results download against our web server.
th_add_gtest(test_mainwindow_core SOURCES
    core/mainwindow/EntryImportsTest.cpp
    core/mainwindow/PoolDocumentTest.cpp
    core/mainwindow/PoolFileIntegrityTest.cpp
    core/mainwindow/ReportRefreshTest.cpp
    core/mainwindow/ResultsDownloadTest.cpp
)
