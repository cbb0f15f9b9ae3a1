# Shared windows: tips, teams notice, About box, font panel.
th_add_gtest(test_dialogs_gui GUI SOURCES gui/dialogs/TipsWindowTest.cpp gui/dialogs/NoticeAndAboutTest.cpp
    gui/dialogs/FontPanelTest.cpp)
# The preview window and the documentation browser (Qt WebEngine, our web server).
th_add_gtest(test_viewers_gui GUI SOURCES gui/dialogs/ViewerWindowsTest.cpp support/WebEngineSanitizerOptions.cpp)
