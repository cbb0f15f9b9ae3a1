# Files of src/core/model (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    model/BracketCheck.cpp
    model/BracketTopology.cpp
    model/EntryClass.cpp
    model/ModelGlobals.cpp
    model/ModelText.cpp
    model/PoolRecords.cpp
    model/Possibilities.cpp
    model/PossibilitiesWorker.cpp
    model/PoolSettings.cpp
    model/ScoringSettings.cpp
    model/ScoringSystemClass.cpp
)
