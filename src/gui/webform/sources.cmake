# Files of src/gui/webform (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    webform/ccWebEntryForm.cpp
)
