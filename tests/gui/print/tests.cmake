# Tests of src/gui/print: brackets, custom reports and report tables printed to PDF offscreen
# and read back with positions (pdftotext), the print run with its dialogs,
# and the print options dialog.
th_add_gtest(test_print_gui GUI SOURCES
    gui/print/BracketPrintPdfTest.cpp
    gui/print/CustomReportPrintTest.cpp
    gui/print/PrintCommandsTest.cpp
    gui/print/PrintDialogsTest.cpp
    gui/print/ReportPageSetupTest.cpp
    gui/print/ReportTablePrintTest.cpp
    gui/print/ThPrintEditFieldTest.cpp
)
