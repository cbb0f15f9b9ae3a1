# Files of src/mainwindow: core files in TH_CORE_SOURCES, widget files in TH_GUI_SOURCES.
list(APPEND TH_CORE_SOURCES
    mainwindow/PoolConversion.cpp
    mainwindow/PoolDocument.cpp
    mainwindow/ResultsReply.cpp
)
list(APPEND TH_GUI_SOURCES
    mainwindow/wMainWin.cpp
)
