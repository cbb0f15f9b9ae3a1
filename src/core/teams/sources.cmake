# Files of src/core/teams (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    teams/TeamFiles.cpp
    teams/TeamsLayout.cpp
    teams/TeamsNotice.cpp
)
