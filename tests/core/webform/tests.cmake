# Tests of src/core/webform.
th_add_gtest(test_webform SOURCES core/webform/WebFormTest.cpp core/webform/LabelCopiesTest.cpp)
# The shared forms test runs the program that writes them.
target_compile_definitions(test_webform PRIVATE TH_MAKE_SHARED_FORMS="$<TARGET_FILE:th_make_shared_forms>")
add_dependencies(test_webform th_make_shared_forms)
th_add_gtest(test_webform_browser SOURCES core/webform/WebFormBrowserTest.cpp
    core/webform/WebFormPostTest.cpp server/ServerFixtures.cpp support/FormBrowser.cpp)
th_add_gtest(test_webform_mail SOURCES core/webform/MailScriptTest.cpp server/ServerFixtures.cpp)
