# Files of src/core/baselines (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    baselines/Baselines.cpp
)
