# Files of src/core/mainwindow (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    mainwindow/DatabaseImport.cpp
    mainwindow/EntryImports.cpp
    mainwindow/PoolConversion.cpp
    mainwindow/PoolDocument.cpp
    mainwindow/PoolFileImport.cpp
    mainwindow/ReportRefresh.cpp
    mainwindow/ResultsReply.cpp
    mainwindow/WebSite.cpp
)
