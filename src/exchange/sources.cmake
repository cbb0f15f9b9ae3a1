# Files of src/exchange: core files in TH_CORE_SOURCES, widget files in TH_GUI_SOURCES.
list(APPEND TH_CORE_SOURCES
    exchange/PoolTeamsText.cpp
)
list(APPEND TH_GUI_SOURCES
)
