# Files of src/gui/prefs (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    prefs/AppearancePreview.cpp
    prefs/PayoutLB.cpp
    prefs/ccHTTPSettings.cpp
    prefs/ccPrefs.cpp
    prefs/ccScoring.cpp
    prefs/dHTTP_Settings.cpp
    prefs/wPrefsWin.cpp
)
