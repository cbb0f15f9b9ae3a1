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
    controls/ListboxSortRules.cpp
    controls/SmartSplitterModel.cpp
    controls/TypeAheadSearch.cpp
)
list(APPEND TH_GUI_SOURCES
    controls/AKWidgetAnimation.cpp
    controls/AutoButton.cpp
    controls/cButton.cpp
    controls/cRectangle.cpp
    controls/EditListbox.cpp
    controls/FontEditField.cpp
    controls/FontPanel.cpp
    controls/ListboxKeys.cpp
    controls/numberTextField.cpp
    controls/ReportListbox.cpp
    controls/SimpleCanvasButton.cpp
    controls/SmartSplitter.cpp
    controls/SortableListbox.cpp
    controls/StaticText_URL.cpp
    controls/ThListbox.cpp
    controls/TypeSelectListbox.cpp
)
