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

# Secrets: the keyring interface and its in-memory form; the desktop's secret
# service when QtKeychain was found.
list(APPEND TH_CORE_SOURCES platform/Keyring.cpp)
if(Qt6Keychain_FOUND)
    list(APPEND TH_CORE_SOURCES platform/SecretServiceKeyring.cpp)
endif()
