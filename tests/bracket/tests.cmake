# Tests of src/bracket. Example:
# th_add_gtest(test_bracket SOURCES bracket/SomethingTest.cpp)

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
