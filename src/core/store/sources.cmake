# Files of src/core/store (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    store/ControlModels.cpp
    store/FileClass.cpp
    store/FileClassArrays.cpp
    store/Globals.cpp
    store/ListboxToText.cpp
    store/TallyhouseGlobals.cpp
    store/ThCrypt.cpp
)
