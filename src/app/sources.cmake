# Files of src/app: core files in TH_CORE_SOURCES, widget files in TH_GUI_SOURCES.
list(APPEND TH_CORE_SOURCES
    app/AppPreferences.cpp
    app/FileType.cpp
    app/FileTypes.cpp
    app/FileTypesReports.cpp
    app/MenuTable.cpp
    app/RecentItemsFile.cpp
)
list(APPEND TH_GUI_SOURCES
    app/AppClass.cpp
    app/MainToolbar.cpp
    app/Menu.cpp
    app/MenuAccessors.cpp
    app/MenuBarModel.cpp
    app/MenuCommands.cpp
    app/PlaceholderMainWindow.cpp
    app/PrefsToolbar.cpp
    app/RecentFilesMgr.cpp
    app/RecentMenuItem.cpp
    app/ToolbarItems.cpp
    app/WindowMenuItem.cpp
    app/WindowMenuManager.cpp
    app/WindowMenuWindow.cpp
)
