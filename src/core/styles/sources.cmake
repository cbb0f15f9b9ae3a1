# Files of src/core/styles (tallyhouse_core), relative to src/core/: styled
# text and its XML form, web style sheets and colour themes, the HTML subset,
# and the models of the style sheet and template editors.
list(APPEND TH_CORE_SOURCES
    styles/CSSengine.cpp
    styles/cssTheme.cpp
    styles/HtmlSubset.cpp
    styles/StyledText.cpp
    styles/StyleSheetEditorModel.cpp
    styles/TemplateEditorModel.cpp
    styles/XMLStyledText.cpp
)
