# Files of src/gui/styles (tallyhouse_gui), relative to src/gui/: styled text
# in Qt's text areas, the HTML-subset text area, the style sheet editor with
# its preview, and the template editor.
list(APPEND TH_GUI_SOURCES
    styles/HTMLField.cpp
    styles/StyledTextQt.cpp
    styles/StylePreview.cpp
    styles/wCSS.cpp
    styles/wTemplateEdit.cpp
)
