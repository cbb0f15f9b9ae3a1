# Files of src/gui/teams (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    teams/TeamEditors.cpp
    teams/ccTeamsPage.cpp
    teams/wImportTeams.cpp
)
