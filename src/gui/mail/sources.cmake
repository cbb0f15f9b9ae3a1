# Files of src/gui/mail (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    mail/EntrantListModel.cpp
    mail/ccEmailManager.cpp
    mail/ccEmailSettings.cpp
    mail/dSMTP_Server.cpp
)
