# Tests of src/core/pool: the pool document (reading, conversion, saving,
# recalculation).
th_add_gtest(test_pool_core SOURCES
    core/pool/EntryImportsTest.cpp
    core/pool/EntryTargetsTest.cpp
    core/pool/PoolDocumentTest.cpp
    core/pool/PoolFileIntegrityTest.cpp
    core/pool/ReportRefreshTest.cpp
)
# Tests of src/core/pool: the new-pool wizard's pages, fields, team lists and outcomes.
th_add_gtest(test_newpool_core SOURCES core/pool/NewPoolWizardTest.cpp)
