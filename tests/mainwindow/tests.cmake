# Tests of src/mainwindow: the pool document (reading, conversion, saving,
# recalculation), the official results download against our web server, and
# the main window offscreen.
th_add_gtest(test_mainwindow_core SOURCES
    mainwindow/PoolDocumentTest.cpp
    mainwindow/ResultsDownloadTest.cpp
)
th_add_gtest(test_mainwindow_gui GUI SOURCES
    mainwindow/MainWindowTest.cpp
    support/PhpServer.cpp
    support/LocalSockets.cpp
)
