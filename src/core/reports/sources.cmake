# Files of src/core/reports (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    reports/ReportRecords.cpp
)
