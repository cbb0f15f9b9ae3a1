# Files of src/store: core files in TH_CORE_SOURCES, widget files in TH_GUI_SOURCES.
list(APPEND TH_CORE_SOURCES
    store/ControlModels.cpp
    store/FileClass.cpp
    store/FileClassArrays.cpp
    store/FileClassRecords.cpp
    store/Globals.cpp
    store/ListboxToText.cpp
    store/TallyhouseGlobals.cpp
    store/ThCrypt.cpp
)
list(APPEND TH_GUI_SOURCES
    store/StoreWidgets.cpp
    store/TallyhouseGlobalsGui.cpp
)
