# Files of src/gui/controls (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    controls/AKWidgetAnimation.cpp
    controls/AutoButton.cpp
    controls/CutTextDelegate.cpp
    controls/EditListbox.cpp
    controls/FontEditField.cpp
    controls/FontPanel.cpp
    controls/NumberFieldValidator.cpp
    controls/ListboxKeys.cpp
    controls/PanelBuilder.cpp
    controls/ReportListbox.cpp
    controls/SimpleCanvasButton.cpp
    controls/SmartSplitter.cpp
    controls/SortableListbox.cpp
    controls/StaticText_URL.cpp
    controls/ThListbox.cpp
    controls/TwoSidedRow.cpp
    controls/TypeSelectListbox.cpp
    controls/cButton.cpp
    controls/cRectangle.cpp
    controls/numberTextField.cpp
)
