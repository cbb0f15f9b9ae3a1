# Files of src/gui/platform (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    platform/DisplayCheck.cpp
    platform/FileDialogs.cpp
    platform/QtProgress.cpp
    platform/QtPrompter.cpp
)
