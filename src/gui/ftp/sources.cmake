# Files of src/gui/ftp (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    ftp/AutoUpdateControl.cpp
    ftp/FtpSheets.cpp
    ftp/RemoteFileModel.cpp
    ftp/ccFTP.cpp
    ftp/wAutoUpdate.cpp
)
