# Tests of src/gui/bracket: the bracket page and the entry dialogs offscreen.
th_add_gtest(test_bracket_gui GUI SOURCES
    gui/bracket/BracketPageTest.cpp
    support/RecordingProgress.cpp
)
th_add_gtest(test_bracket_tools_gui GUI SOURCES
    gui/bracket/BracketToolsGuiTest.cpp
    support/LocalSockets.cpp
    support/PhpServer.cpp
)
