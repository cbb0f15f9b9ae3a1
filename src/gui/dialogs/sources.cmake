# Files of src/gui/dialogs (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    dialogs/wViewer.cpp
)
