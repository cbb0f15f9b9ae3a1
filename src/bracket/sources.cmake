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

# Bracket tools and entry dialogs: quick picks, favourites, most picked, First
# Four correction, duplicates, find, export of selected brackets, results upload.
list(APPEND TH_CORE_SOURCES
    bracket/BracketExport.cpp
    bracket/BracketTools.cpp
    bracket/FindBracket.cpp
    bracket/QuickPicks.cpp
    bracket/ResultsUpload.cpp
)
list(APPEND TH_GUI_SOURCES
    bracket/BracketToolCommands.cpp
    bracket/wCompareSelect.cpp
    bracket/wFind.cpp
    bracket/wZiviRaz.cpp
)
