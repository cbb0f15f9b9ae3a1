# Files of src/gui/platform (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    platform/DesignMinimum.cpp
    platform/DesktopLinks.cpp
    platform/DisplayCheck.cpp
    platform/FileDialogs.cpp
    platform/HtmlViewer.cpp
    platform/QtProgress.cpp
    platform/SettingsDialog.cpp
    platform/QtPrompter.cpp
    platform/StyledTextQt.cpp
    platform/dPromptUserSheet.cpp
    platform/wProgressBar.cpp
)
