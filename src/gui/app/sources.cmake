# Files of src/gui/app (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    app/AppClass.cpp
    app/MainToolbar.cpp
    app/Menu.cpp
    app/MenuAccessors.cpp
    app/MenuBarModel.cpp
    app/MenuCommands.cpp
    app/PrefsToolbar.cpp
    app/RecentFilesMgr.cpp
    app/RecentMenuItem.cpp
    app/ToolbarItems.cpp
    app/WindowMenuItem.cpp
    app/WindowMenuManager.cpp
    app/WindowMenuWindow.cpp
)
