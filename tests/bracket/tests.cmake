# Tests of src/bracket: the editor model (slots, picks, eliminations, entry
# list, commands) without widgets, and the bracket page offscreen.
th_add_gtest(test_bracket_core SOURCES
    bracket/BracketEditorModelTest.cpp
    bracket/BracketLayoutTest.cpp
)
th_add_gtest(test_bracket_gui GUI SOURCES
    bracket/BracketPageTest.cpp
)
