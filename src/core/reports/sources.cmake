# Files of src/core/reports (tallyhouse_core), relative to src/core/.
list(APPEND TH_CORE_SOURCES
    reports/BracketPages.cpp
    reports/CheckListModel.cpp
    reports/DataSourceClass.cpp
    reports/HTMLDataSource.cpp
    reports/HtmlText.cpp
    reports/PageTemplate.cpp
    reports/ReportCell.cpp
    reports/ReportBuilders.cpp
    reports/ReportClass.cpp
    reports/ReportGlobals.cpp
    reports/ReportManager.cpp
    reports/ReportManagerEdit.cpp
    reports/ReportManagerList.cpp
    reports/ReportManagerPrint.cpp
    reports/ReportManagerWeb.cpp
    reports/ReportTableModel.cpp
    reports/SiteManifest.cpp
    reports/WebPagePlan.cpp
    reports/WebSiteWriter.cpp
    reports/ReportRecords.cpp
    reports/ReportSaveAs.cpp
)
