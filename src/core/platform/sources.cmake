# Files of src/core/platform (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    platform/AppPaths.cpp
    platform/AtomicFile.cpp
    platform/BackgroundTask.cpp
    platform/BusyGate.cpp
    platform/CallQueue.cpp
    platform/FtpClient.cpp
    platform/FtpListing.cpp
    platform/FtpModule.cpp
    platform/FtpQueue.cpp
    platform/HexDigits.cpp
    platform/Http.cpp
    platform/Keyring.cpp
    platform/NetworkStatus.cpp
    platform/PlainFile.cpp
    platform/Progress.cpp
    platform/Prompter.cpp
    platform/Smtp.cpp
    platform/WorkerPool.cpp
    platform/WorkerThread.cpp
)

# The desktop's secret service when QtKeychain was found.
if(Qt6Keychain_FOUND)
    list(APPEND TH_CORE_SOURCES platform/SecretServiceKeyring.cpp)
endif()
