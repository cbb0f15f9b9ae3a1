# Files of src/core/exchange (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    exchange/EntryTabText.cpp
    exchange/EntryXml.cpp
    exchange/ExchangeJob.cpp
    exchange/ExportFile.cpp
    exchange/ImportedText.cpp
    exchange/MailBody.cpp
    exchange/MailMessages.cpp
    exchange/PoolTeamsText.cpp
    exchange/RecordLabels.cpp
    exchange/TabImport.cpp
    exchange/TabUpdate.cpp
    exchange/WebEntryMail.cpp
    exchange/WebEntryText.cpp
)
