# Files of src/gui/reports (tallyhouse_gui), relative to src/gui/.
list(APPEND TH_GUI_SOURCES
    reports/QtPrintSurface.cpp
    reports/ReportCellDelegate.cpp
    reports/ReportPrinting.cpp
    reports/RowMoveView.cpp
    reports/ccReports.cpp
    reports/wEditReport.cpp
)
