# Files of src/core/bracket (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    bracket/BracketEditorModel.cpp
    bracket/BracketExport.cpp
    bracket/BracketLayout.cpp
    bracket/BracketTools.cpp
    bracket/EntryCommands.cpp
    bracket/EntryListModel.cpp
    bracket/EntryListRows.cpp
    bracket/FindBracket.cpp
    bracket/QuickPicks.cpp
    bracket/ResultsUpload.cpp
)
