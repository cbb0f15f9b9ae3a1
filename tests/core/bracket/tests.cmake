# Tests of src/core/bracket: the editor model (slots, picks, eliminations,
# entry list, commands) and the bracket tools, without widgets.
th_add_gtest(test_bracket_core SOURCES
    core/bracket/BracketEditorModelTest.cpp
    core/bracket/BracketLayoutTest.cpp
)
th_add_gtest(test_bracket_tools SOURCES
    core/bracket/BracketToolsTest.cpp
    core/bracket/QuickPicksTest.cpp
    core/bracket/FindExportTest.cpp
    core/bracket/ResultsUploadTest.cpp
)
