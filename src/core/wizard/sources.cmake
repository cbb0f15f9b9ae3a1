# Files of src/core/wizard (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    wizard/NewPoolWizard.cpp
)
