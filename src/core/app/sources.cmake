# Files of src/core/app (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    app/AppPreferences.cpp
    app/DocumentationSite.cpp
    app/FileType.cpp
    app/FileTypes.cpp
    app/FileTypesReports.cpp
    app/MenuTable.cpp
    app/RecentItemsFile.cpp
    app/TipsText.cpp
    app/ViewerPolicy.cpp
)
