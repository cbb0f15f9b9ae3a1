# Files of src/gui/scoringui (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    scoringui/wBaselines.cpp
)
