# Files of src/core/prefs (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    prefs/PayoutListModel.cpp
    prefs/PrefsOk.cpp
    prefs/ProxySettings.cpp
    prefs/ScoringPrefs.cpp
)
