# Files of src/core/webform (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    webform/WebEntryForm.cpp
    webform/WebFormBuilder.cpp
    webform/WebFormFiles.cpp
)
