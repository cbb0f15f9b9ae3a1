# Tests of src/core/webform.
th_add_gtest(test_webform SOURCES core/webform/WebFormTest.cpp)
th_add_gtest(test_webform_browser SOURCES core/webform/WebFormBrowserTest.cpp
    core/webform/WebFormPostTest.cpp server/ServerFixtures.cpp support/FormBrowser.cpp)
th_add_gtest(test_webform_mail SOURCES core/webform/MailScriptTest.cpp server/ServerFixtures.cpp)
