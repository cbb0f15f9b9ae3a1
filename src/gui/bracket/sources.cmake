# Files of src/gui/bracket (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    bracket/BracketCanvas.cpp
    bracket/BracketEntryFields.cpp
    bracket/BracketEntryList.cpp
    bracket/BracketForm.cpp
    bracket/BracketToolCommands.cpp
    bracket/CanvasClass.cpp
    bracket/ccBracketControl.cpp
    bracket/ccBracketInfo.cpp
    bracket/wCompareSelect.cpp
    bracket/wFind.cpp
    bracket/wZiviRaz.cpp
)
