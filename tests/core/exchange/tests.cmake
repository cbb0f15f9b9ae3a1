# Tests of src/core/exchange and of the imports' commit into the pool
# (src/core/pool/EntryImports, PoolFileImport).
th_add_gtest(test_exchange_core SOURCES
    core/exchange/EntryTabTextTest.cpp
    core/exchange/TabImportTest.cpp
    core/exchange/TabUpdateTest.cpp
    core/exchange/WebEntryTextTest.cpp
)
th_add_gtest(test_exchange_files SOURCES
    core/exchange/EntryXmlTest.cpp
    core/exchange/PoolFileImportTest.cpp
    core/exchange/TeamsTextImportTest.cpp
)
# Brackets posted to our web server (php -S on 127.0.0.1) and imported from its mail.
th_add_gtest(test_exchange_server SOURCES core/exchange/WebEntryServerTest.cpp server/ServerFixtures.cpp)
# Limited entry forms, and entries whose fields look like mail, in headless Chromium,
# posted to our web server and imported from its database and its mail.
th_add_gtest(test_exchange_limits SOURCES core/exchange/WebEntryLimitsTest.cpp core/exchange/EntrantMailTest.cpp
    server/ServerFixtures.cpp support/FormBrowser.cpp)
