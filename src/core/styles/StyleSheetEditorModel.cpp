/*
 * Keeps both style sheets as text copies in copies_, while engine_ holds the parsed rules of the
 * shown sheet only. Edits go to engine_ and mark the shown sheet. keepShownEdits writes engine_
 * back into its copy and must run before the copies are read, replaced or reloaded, because
 * reloadShown discards engine_. Theme application and conversion work on the copies and then
 * reload engine_, and apply passes each marked copy to the caller's store function and clears its
 * mark.
 */
#include "core/styles/StyleSheetEditorModel.h"

#include "core/resources/ResourceText.h"
#include "core/store/FileClass.h"

// Also returned when conversion finds both sheets.
const QString StyleSheetEditorModel::kThemeAppliedMessage = QStringLiteral(
    "Colors were changed. Select 'Preview' to verify changes or select 'Apply' to keep these changes");
const QString StyleSheetEditorModel::kThemeRefusedMessage =
    QStringLiteral("Theme could not be found or was in the wrong format");
const QString StyleSheetEditorModel::kNotFound2013Message =
    QStringLiteral("2013 CSS files were not found. No changes were made");
const QString StyleSheetEditorModel::kPartly2013Message =
    QStringLiteral("Only one of the 2013 CSS files was found and its styles were taken. Select 'Preview' to "
                   "verify changes or select 'Apply' to keep these changes");
// previewPage replaces the first occurrence of exactly this line.
const QString StyleSheetEditorModel::kImportLine = QStringLiteral("@import url(\"MasterStyles.css\");");

// Any value other than Bracket means the main report sheet.
QString StyleSheetEditorModel::sheetKey(int sheet) {
    return sheet == Bracket ? QStringLiteral("BracketStyles.css") : QStringLiteral("MasterStyles.css");
}

QString StyleSheetEditorModel::defaultSheet(int sheet) const {
    // Empty when no builtIn function was given.
    return sources_.builtIn ? sources_.builtIn(sheetKey(sheet)) : QString();
}

StyleSheetEditorModel::StyleSheetEditorModel(const FileClass &store, const QString &themesText,
                                             Sources sources)
    : sources_(std::move(sources)), themes_(cssTheme::LoadThemes(themesText)) {
    // The copies start unmarked, so apply does not store a sheet that was never edited.
    for (int sheet : {MainReport, Bracket})
        copies_[sheet] = store.GetString(sheetKey(sheet), defaultSheet(sheet));
    reloadShown();
}

void StyleSheetEditorModel::keepShownEdits() {
    // Only a marked sheet is written back, so an untouched copy keeps its stored text instead of
    // the engine's rewritten form.
    if (edited_[shown_])
        copies_[shown_] = engine_.SaveStylesToString();
}

void StyleSheetEditorModel::reloadShown() {
    // Replaces engine_'s rules, so edits not kept are lost; callers run keepShownEdits first.
    engine_.LoadStylesFromText(copies_[shown_]);
}

void StyleSheetEditorModel::showSheet(int sheet) {
    keepShownEdits();
    shown_ = sheet == Bracket ? Bracket : MainReport;
    reloadShown();
}

QString StyleSheetEditorModel::sheetText(int sheet) const {
    const int s = sheet == Bracket ? Bracket : MainReport;
    if (s == shown_ && edited_[s])
        return engine_.SaveStylesToString();
    return copies_[s];
}

void StyleSheetEditorModel::addStyle(const QString &selector) {
    engine_.AddStyle(selector);
    markEdited();
}

// Positions are checked first, so a request that changes nothing does not mark the sheet.
void StyleSheetEditorModel::deleteStyle(int style) {
    if (!engine_.validStyle(style))
        return;
    engine_.DeleteStyle(style);
    markEdited();
}

void StyleSheetEditorModel::addProperty(int style, const QString &name, const QString &value) {
    // Nested blocks take no declarations.
    if (!engine_.validStyle(style) || engine_.styles.at(style).isBlock)
        return;
    engine_.AddProperty(style, name, value);
    markEdited();
}

void StyleSheetEditorModel::deleteProperty(int style, int property) {
    if (!engine_.validStyle(style) || property < 0 || property >= engine_.styles.at(style).properties.size())
        return;
    engine_.DeleteProperty(style, property);
    markEdited();
}

void StyleSheetEditorModel::changeValue(int style, int property, const QString &value) {
    if (!engine_.validStyle(style) || property < 0 || property >= engine_.styles.at(style).values.size())
        return;
    engine_.ChangePropertyValue(style, property, value);
    markEdited();
}

QString StyleSheetEditorModel::pickColor(int style, int property, RgbColor color) {
    if (!engine_.validStyle(style) || property < 0 || property >= engine_.styles.at(style).values.size())
        return QString();
    // The new value is built from the current one and goes through changeValue, which marks the
    // sheet; a position that does not exist returns empty and marks nothing.
    const QString value = CSSengine::ReplaceColorToken(engine_.styles.at(style).values.at(property), color);
    changeValue(style, property, value);
    return value;
}

void StyleSheetEditorModel::resetShownSheet() {
    // The copy changes only when the edits are kept; the sheet is marked even when the built-in
    // text equals the current one.
    engine_.LoadStylesFromText(defaultSheet(shown_));
    markEdited();
}

QString StyleSheetEditorModel::applyTheme(int index) {
    // Colours 0 to 5 are read: 0 is title and date text, 1 title background, 2 heading text, 3
    // heading background, 4 and 5 sort column text and background. The bracket sheet's TH takes 2
    // and 3.
    if (index < 0 || index >= themes_.size() || !themes_.at(index).isComplete())
        return kThemeRefusedMessage;
    const QStringList &c = themes_.at(index).colors;
    // The shown sheet's edits go into its copy first, because both copies are rewritten and
    // engine_ is reloaded from them.
    keepShownEdits();
    CSSengine sheet;
    sheet.LoadStylesFromText(copies_[MainReport]);
    sheet.ReplaceStyleValue(QStringLiteral(".title"), QStringLiteral("color"), c.at(0));
    sheet.ReplaceStyleValue(QStringLiteral(".title"), QStringLiteral("background-color"), c.at(1));
    sheet.ReplaceStyleValue(QStringLiteral(".date"), QStringLiteral("color"), c.at(0));
    sheet.ReplaceStyleValue(QStringLiteral(".tableheadings"), QStringLiteral("color"), c.at(2));
    sheet.ReplaceStyleValue(QStringLiteral("table.sortable a.tableheadings"), QStringLiteral("color"),
                            c.at(2));
    sheet.ReplaceStyleValue(QStringLiteral(".tableheadings"), QStringLiteral("background-color"), c.at(3));
    sheet.ReplaceStyleValue(QStringLiteral("table.sortable a.tableheadings"),
                            QStringLiteral("background-color"), c.at(3));
    sheet.ReplaceStyleValue(QStringLiteral(".sortcolumn"), QStringLiteral("color"), c.at(4));
    sheet.ReplaceStyleValue(QStringLiteral(".sortcolumn"), QStringLiteral("background-color"), c.at(5));
    copies_[MainReport] = sheet.SaveStylesToString();
    sheet.LoadStylesFromText(copies_[Bracket]);
    sheet.ReplaceStyleValue(QStringLiteral("TH"), QStringLiteral("color"), c.at(2));
    sheet.ReplaceStyleValue(QStringLiteral("TH"), QStringLiteral("background-color"), c.at(3));
    copies_[Bracket] = sheet.SaveStylesToString();
    // Both sheets are marked even when no selector matched and the text is unchanged.
    edited_[MainReport] = edited_[Bracket] = true;
    reloadShown();
    return kThemeAppliedMessage;
}

QString StyleSheetEditorModel::convertFrom2013() {
    keepShownEdits();
    int found = 0;
    for (int sheet : {MainReport, Bracket}) {
        // An empty text counts as not found; that sheet keeps its copy and its mark.
        const QString text = sources_.previousEdition ? sources_.previousEdition(sheetKey(sheet)) : QString();
        if (text.isEmpty())
            continue;
        copies_[sheet] = text;
        edited_[sheet] = true;
        ++found;
    }
    reloadShown();
    if (found == 2)
        return kThemeAppliedMessage;
    return found == 0 ? kNotFound2013Message : kPartly2013Message;
}

bool StyleSheetEditorModel::apply(
    const std::function<void(const QString &name, const QString &text)> &storeSheet) {
    // Kept first so that the stored copy of the shown sheet holds its latest edits; engine_ itself
    // is left as it is.
    keepShownEdits();
    bool stored = false;
    for (int sheet : {MainReport, Bracket}) {
        if (!edited_[sheet])
            continue;
        // Called once for each marked sheet, main report first, and that sheet's mark is cleared
        // after its call.
        storeSheet(sheetKey(sheet), copies_[sheet]);
        edited_[sheet] = false;
        stored = true;
    }
    return stored;
}

QString StyleSheetEditorModel::previewPage() const {
    QString page;
    // sheetText includes edits that are not yet kept in the copies.
    QString sheets = sheetText(MainReport);
    if (shown_ == Bracket) {
        page = Resources::_x_SampleBracket::SampleBracket();
        // The two texts are joined with nothing between them.
        sheets += sheetText(Bracket);
    } else {
        page = Resources::_x_SampleReport::SampleReport();
    }
    const qsizetype at = page.indexOf(kImportLine);
    // A page without the import line comes back unchanged.
    if (at >= 0)
        page.replace(at, kImportLine.size(), sheets);
    return page;
}
