# Files of src/core/ftp (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    ftp/AutoUpdateSchedule.cpp
    ftp/AutoUpdater.cpp
    ftp/FtpAccount.cpp
    ftp/FtpSession.cpp
    ftp/SiteUploadPlan.cpp
    ftp/UploadStaging.cpp
)
