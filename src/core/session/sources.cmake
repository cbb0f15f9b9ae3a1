# Files of src/core/session (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    session/AccountSaver.cpp
    session/PoolSession.cpp
    session/ReportRefresher.cpp
    session/ResultsDownload.cpp
)
