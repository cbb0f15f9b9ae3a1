# Files of src/platform: core files in TH_CORE_SOURCES, widget files in TH_GUI_SOURCES.
list(APPEND TH_CORE_SOURCES
    platform/AppPaths.cpp
    platform/BackgroundTask.cpp
    platform/Http.cpp
    platform/Progress.cpp
    platform/Prompter.cpp
)
list(APPEND TH_GUI_SOURCES
    platform/DisplayCheck.cpp
    platform/QtProgress.cpp
    platform/QtPrompter.cpp
)
