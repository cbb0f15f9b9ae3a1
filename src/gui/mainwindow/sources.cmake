# Files of src/gui/mainwindow (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    mainwindow/dCloseWait.cpp
    mainwindow/wMainWin.cpp
)
