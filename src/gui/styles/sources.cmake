# Files of src/gui/styles (tallyhouse_gui), relative to src/gui/: styled text
# in Qt's text areas, the HTML-subset text area, the style sheet editor with
# the preview window, and the template editor.
list(APPEND TH_GUI_SOURCES
    styles/HTMLField.cpp
    styles/wCSS.cpp
    styles/wTemplateEdit.cpp
)
