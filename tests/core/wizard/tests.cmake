# Tests of src/core/wizard: the new-pool wizard's pages, fields, team lists and outcomes.
th_add_gtest(test_wizard_core SOURCES core/wizard/NewPoolWizardTest.cpp)
