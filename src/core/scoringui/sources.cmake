# Files of src/core/scoringui (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    scoringui/Baselines.cpp
)
