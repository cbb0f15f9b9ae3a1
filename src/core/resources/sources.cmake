# Files of src/core/resources (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    resources/ResourceText.cpp
    resources/text_resources.qrc
)
