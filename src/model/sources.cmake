# Files of src/model: core files in TH_CORE_SOURCES, widget files in TH_GUI_SOURCES.
list(APPEND TH_CORE_SOURCES
    model/BracketTopology.cpp
    model/EntryClass.cpp
    model/ModelGlobals.cpp
    model/ModelText.cpp
    model/Possibilities.cpp
    model/PossibilitiesWorker.cpp
    model/ScoringSettings.cpp
    model/ScoringSystemClass.cpp
)
list(APPEND TH_GUI_SOURCES
)
