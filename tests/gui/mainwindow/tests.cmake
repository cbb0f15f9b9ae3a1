# Tests of src/gui/mainwindow: the main window offscreen.
th_add_gtest(test_mainwindow_gui GUI SOURCES
    gui/mainwindow/MainWindowTest.cpp
    support/PhpServer.cpp
    support/LocalSockets.cpp
)
