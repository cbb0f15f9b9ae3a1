# Files of src/core/controls (tallyhouse_core), relative to src/core/.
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
    controls/ListboxSortRules.cpp
    controls/SmartSplitterModel.cpp
    controls/TypeAheadSearch.cpp
)
