# Files of src/gui/store (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    store/StoreWidgets.cpp
    store/TallyhouseGlobalsGui.cpp
)
