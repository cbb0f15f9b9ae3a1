# Tests of src/core/styles: styled text as XML, the style sheet model, the
# HTML subset, colour themes and the editors' models.
th_add_gtest(test_styles_core SOURCES
    core/styles/CSSengineTest.cpp
    core/styles/HtmlSubsetTest.cpp
    core/styles/StyleEditorsTest.cpp
    core/styles/XMLStyledTextTest.cpp
)
