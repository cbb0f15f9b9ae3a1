# Tests of src/gui/styles: styled text in text areas, the HTML-subset area, the
# style sheet editor with its preview (Qt WebEngine) and the template editor,
# offscreen.
th_add_gtest(test_styles_gui GUI SOURCES
    gui/styles/StyledAreasTest.cpp
    gui/styles/StyleEditorWindowsTest.cpp
    support/WebEngineSanitizerOptions.cpp
)
