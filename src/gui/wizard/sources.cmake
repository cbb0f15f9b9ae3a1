# Files of src/gui/wizard (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    wizard/WizardPanels.cpp
    wizard/wWizard.cpp
)
