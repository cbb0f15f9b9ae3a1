# Tests of src/mail. Example:
# th_add_gtest(test_mail SOURCES mail/SomethingTest.cpp)
