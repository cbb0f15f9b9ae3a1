# Files of src/controls: core files in TH_CORE_SOURCES, widget files in TH_GUI_SOURCES.
list(APPEND TH_CORE_SOURCES
    controls/AKCore.cpp
    controls/AKEasing.cpp
    controls/AKMoveTask.cpp
    controls/AKTask.cpp
    controls/AKTimer.cpp
    controls/EditListboxColumns.cpp
    controls/HistoryClass.cpp
    controls/KeyFilters.cpp
    controls/LinkAddress.cpp
    controls/SmartSplitterModel.cpp
    controls/ListboxSortRules.cpp
    controls/TypeAheadSearch.cpp
)
list(APPEND TH_GUI_SOURCES
)
