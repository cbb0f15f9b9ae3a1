# Files of src/core/pool (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    pool/DatabaseImport.cpp
    pool/EntryImports.cpp
    pool/EntryTargets.cpp
    pool/NewPoolWizard.cpp
    pool/PoolConversion.cpp
    pool/PoolDocument.cpp
    pool/PoolFileImport.cpp
    pool/ReportRefresh.cpp
    pool/ResultsReply.cpp
    pool/WebSite.cpp
)
