# Files of src/gui/print (tallyhouse_gui), relative to src/gui/: bracket
# printing and its page setup, the print options dialog, and the printable
# styled text area of custom reports.
list(APPEND TH_GUI_SOURCES
    print/dPrint.cpp
    print/PageSetupText.cpp
    print/PrintModule.cpp
    print/ThPrintEditField.cpp
)
