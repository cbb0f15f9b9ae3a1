# The new-pool wizard, driven from File > New of the running application.
th_add_gtest(test_wizard_gui GUI SOURCES gui/wizard/WizardWindowTest.cpp)
