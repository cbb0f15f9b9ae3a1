# Files of src/gui/webdb (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    webdb/ccDatabase.cpp
    webdb/wDatabaseSettings.cpp
)
