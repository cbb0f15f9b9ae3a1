# Files of src/webdb: core files in TH_CORE_SOURCES, widget files in TH_GUI_SOURCES.
list(APPEND TH_CORE_SOURCES
    webdb/MakerServer.cpp
)
list(APPEND TH_GUI_SOURCES
)
