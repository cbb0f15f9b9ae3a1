# Files of src/core/dialogs (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    dialogs/DocumentationSite.cpp
    dialogs/TeamsNotice.cpp
    dialogs/TipsText.cpp
    dialogs/ViewerPolicy.cpp
)
