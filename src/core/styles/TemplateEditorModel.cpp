/*
 * Keeps three parallel lists indexed by popup row: working, opening and built-in texts, plus a
 * fourth holding each row's key. Separator rows hold empty entries so every index matches rows().
 * The constructor fills all four from the store and builtIn. setText changes only the working text
 * of a real row, and save writes each keyed row back through the callback it is given.
 */
#include "core/styles/TemplateEditorModel.h"

#include "core/store/FileClass.h"

// A function-local static built on the first call; its order fixes every row index, and
// webEntryFormRow relies on the three web entry forms being the last three rows.
const QList<TemplateEditorModel::Row> &TemplateEditorModel::rows() {
    static const QList<Row> list = {
        {QStringLiteral("Master Styles (CSS)"), QStringLiteral("MasterStyles.css")},
        {QStringLiteral("Bracket Styles (CSS)"), QStringLiteral("BracketStyles.css")},
        {},
        {QStringLiteral("Report Template"), QStringLiteral("ReportTemplate.htm")},
        {QStringLiteral("Bracket Template (Horizontal)"), QStringLiteral("BracketTemplate_horz.htm")},
        {QStringLiteral("Bracket Template (Vertical)"), QStringLiteral("BracketTemplate_vert.htm")},
        {QStringLiteral("Java Bracket Template (Horizontal)"),
         QStringLiteral("BracketJavaTemplate_horz.htm")},
        {QStringLiteral("Java Bracket Template (Vertical)"), QStringLiteral("BracketJavaTemplate_vert.htm")},
        {},
        {QStringLiteral("Web Entry Form (Horizontal)"),
         QStringLiteral("TH_WebEntryForm_Template_2014_Horz.html")},
        {QStringLiteral("Web Entry Form (Vertical)"),
         QStringLiteral("TH_WebEntryForm_Template_2014_Vert.html")},
        {QStringLiteral("Web Entry Form (No Submit)"),
         QStringLiteral("TH_WebEntryForm_Template_2014_No_Submit.html")},
    };
    return list;
}

// With the twelve rows: just the form gives 11 (No Submit), horizontal gives 9 and vertical gives
// 10.
int TemplateEditorModel::webEntryFormRow(bool justTheForm, bool horizontal) {
    const int count = int(rows().size());
    if (justTheForm)
        return count - 1;
    return horizontal ? count - 3 : count - 2;
}

TemplateEditorModel::TemplateEditorModel(const FileClass &store,
                                         const std::function<QString(const QString &name)> &builtIn) {
    for (const Row &row : rows()) {
        // Separators, and every row when builtIn is empty, get an empty default; the default is
        // also passed to GetString as its fallback.
        const QString builtInText = row.isSeparator() || !builtIn ? QString() : builtIn(row.key);
        template_ << (row.isSeparator() ? QString() : store.GetString(row.key, builtInText));
        defaultTemplate_ << builtInText;
        reportName_ << row.key;
    }
    // Snapshot taken after every row is read, so originalText keeps the opening texts while
    // setText edits only template_.
    originalTemplate_ = template_;
}

void TemplateEditorModel::setText(int row, const QString &text) {
    // Rows out of range and separator rows are ignored.
    if (row >= 0 && row < template_.size() && !rows().at(row).isSeparator())
        template_[row] = text;
}

void TemplateEditorModel::save(
    const std::function<void(const QString &name, const QString &text)> &storeTemplate) const {
    for (int row = 0; row < template_.size(); ++row)
        if (!reportName_.at(row).isEmpty())
            storeTemplate(reportName_.at(row), template_.at(row));
}
