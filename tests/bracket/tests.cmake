# Tests of src/bracket: the editor model (slots, picks, eliminations, entry
# list, commands) without widgets, and the bracket page offscreen.
th_add_gtest(test_bracket_core SOURCES
    bracket/BracketEditorModelTest.cpp
    bracket/BracketLayoutTest.cpp
)
th_add_gtest(test_bracket_gui GUI SOURCES
    bracket/BracketPageTest.cpp
)

# Bracket tools and entry dialogs.
th_add_gtest(test_bracket_tools SOURCES
    bracket/BracketToolsTest.cpp
    bracket/QuickPicksTest.cpp
    bracket/FindExportTest.cpp
    bracket/ResultsUploadTest.cpp
)
th_add_gtest(test_bracket_tools_gui GUI SOURCES
    bracket/BracketToolsGuiTest.cpp
    support/LocalSockets.cpp
    support/PhpServer.cpp
)
