# Files of src/core/webdb (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    webdb/MakerServer.cpp
    webdb/OnlineDatabase.cpp
    webdb/ServerRequest.cpp
)
