# Files of src/gui/dialogs (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    dialogs/StoredBounds.cpp
    dialogs/wAbout.cpp
    dialogs/wBrowser.cpp
    dialogs/wMessage.cpp
    dialogs/wTips.cpp
    dialogs/wViewer.cpp
)
