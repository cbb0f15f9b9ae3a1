# Files of src/core/exchange (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    exchange/PoolTeamsText.cpp
)
