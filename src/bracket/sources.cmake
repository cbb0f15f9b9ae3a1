# Files of src/bracket: core files in TH_CORE_SOURCES, widget files in TH_GUI_SOURCES.
list(APPEND TH_CORE_SOURCES
    bracket/BracketEditorModel.cpp
    bracket/BracketLayout.cpp
    bracket/EntryCommands.cpp
    bracket/EntryListRows.cpp
)
list(APPEND TH_GUI_SOURCES
    bracket/CanvasClass.cpp
    bracket/ccBracketControl.cpp
    bracket/ccBracketInfo.cpp
)
