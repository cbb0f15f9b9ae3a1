# Files of src/gui/exchange (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    exchange/ExchangeCommands.cpp
    exchange/ccImportPage.cpp
)
