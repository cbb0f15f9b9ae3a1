/*
 * Exercises the style sheet editor model over its two sheets, main report at index 0 and bracket
 * at index 1, together with the theme parser and the template editor model. Each test builds a
 * model over the store of the fixture's PoolDocument, with sources that read templates through
 * ReportGlobals::GetTemplate. Edits stay in the model until apply or save hands each text to a
 * callback that writes it into the document, which clears the document's saved flag. Tests set
 * that flag first, so a document that is still saved proves nothing was written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/platform/AppPaths.h"
#include "core/pool/PoolDocument.h"
#include "core/reports/ReportGlobals.h"
#include "core/resources/ResourceText.h"
#include "core/styles/StyleSheetEditorModel.h"
#include "core/styles/TemplateEditorModel.h"
#include "core/styles/cssTheme.h"
#include "support/ScriptedPrompter.h"

namespace {

// Store keys of the main and bracket sheets; when a key is absent, the model shows the shipped
// default text.
const QString kMain = QStringLiteral("MasterStyles.css");
const QString kBracket = QStringLiteral("BracketStyles.css");

// Mixes CRLF, LF and lone CR line endings with a lead-in that holds no theme, a blank line and a
// line without a colon, all of which the parser must skip. Only two themes are expected back: the
// first, with six colours, and the last, whose name holds a colon. The themes with seven and five
// colour lines are not listed.
const QString kThemes =
    QStringLiteral("Notes before the first theme: a heading.\r\n"
                   "Theme Name: Sky & Sea\r\n"
                   "Title: #111111\n\nTitle back: #222222\r"
                   "(a note without a colon)\n"
                   "Heads: #333333\nHeads back: #444444\nSort: #555555\nSort back: #666666\n"
                   "Theme Name: Seven\nA: 1\nB: 2\nC: 3\nD: 4\nE: 5\nF: 6\nG: 7\n"
                   "Theme Name: Five\nA: 1\nB: 2\nC: 3\nD: 4\nE: 5\n"
                   "Theme Name: Odd: name\nA: 1\nB: 2\nC: 3\nD: 4\nE: 5\n");

// sheetWith(".title", "color", "red") gives an empty comment, then ".title {", a tab-indented
// "color: red;" and a closing brace, each on its own line.
QString sheetWith(const QString &selector, const QString &property, const QString &value) {
    return QStringLiteral("/*  */\n") + selector + QStringLiteral(" {\n\t") + property +
           QStringLiteral(": ") + value + QStringLiteral(";\n}\n");
}

class StyleEditorsTest : public ::testing::Test {
protected:
    // Removes the previous edition's data folder that the conversion test creates, so its files
    // cannot reach another test.
    void TearDown() override {
        QDir(AppPaths::applicationDataSibling(QStringLiteral("Tallyhouse 2013"))).removeRecursively();
    }

    // The value of a property of a selector in a sheet text.
    static QString valueIn(const QString &sheet, const QString &selector, const QString &property) {
        CSSengine engine;
        engine.LoadStylesFromText(sheet);
        for (const StyleClass &s : engine.styles)
            if (s.name == selector)
                for (int j = 0; j < s.properties.size(); ++j)
                    if (s.properties.at(j) == property)
                        return s.values.at(j);
        // Returned when no rule or property matches, so an absent property differs from an empty
        // value; only the first matching selector and property count.
        return QStringLiteral("<none>");
    }

    // The template store's sources, as the editor windows pass them.
    StyleSheetEditorModel::Sources sources() const {
        return {[this](const QString &name) { return ReportGlobals::GetTemplate(name, doc.store()); },
                &ReportGlobals::ConvertTemplate};
    }

    // Where the editor windows store what the editors save: the document.
    auto intoDoc() { return std::bind_front(&PoolDocument::setTemplateText, &doc); }

    // Declared before doc because doc takes it in its constructor, and members are built in
    // declaration order.
    ScriptedPrompter prompter;
    PoolDocument doc{prompter};
};

TEST_F(StyleEditorsTest, ThemesAreReadFromTheirText) {
    const QList<cssTheme> themes = cssTheme::LoadThemes(kThemes);
    ASSERT_EQ(themes.size(), 2);
    EXPECT_EQ(themes.at(0).name, QStringLiteral("Sky && Sea"));
    EXPECT_EQ(themes.at(0).displayName(), QStringLiteral("Sky & Sea"));
    EXPECT_EQ(themes.at(0).colors,
              (QStringList{"#111111", "#222222", "#333333", "#444444", "#555555", "#666666"}));
    EXPECT_TRUE(themes.at(0).isComplete());
    // Listed, but refused when chosen: the colon of the name leaves five colours.
    EXPECT_EQ(themes.at(1).name, QStringLiteral("Odd: name"));
    EXPECT_FALSE(themes.at(1).isComplete());

    // Every shipped theme is whole.
    const QList<cssTheme> shipped = cssTheme::LoadThemes(Resources::_x_cssthemes::cssthemes());
    // Checks the shipped theme text rather than kThemes; an empty text yields no theme at all.
    EXPECT_GE(shipped.size(), 5);
    for (const cssTheme &theme : shipped)
        EXPECT_TRUE(theme.isComplete()) << qPrintable(theme.name);
    EXPECT_TRUE(cssTheme::LoadThemes(QString()).isEmpty());
}

TEST_F(StyleEditorsTest, AThemeRecoloursBothSheetsWhereTheyHaveTheRules) {
    doc.setTemplateText(
        kMain, sheetWith(QStringLiteral(".title"), QStringLiteral("color"), QStringLiteral("red")) +
                   QStringLiteral("/*  */\n.TableHeadings {\n\tcolor: x;\n\tbackground-color: y;\n}\n"));
    // Marking the document saved lets the final isSaved check show that applying a theme wrote
    // nothing to the pool.
    doc.SetSaved(true);
    StyleSheetEditorModel model(doc.store(), kThemes, sources());
    model.showSheet(StyleSheetEditorModel::Bracket);
    model.addStyle(QStringLiteral("kept")); // an edit not yet applied survives the theme
    // Title recolours .title, and Heads sets the colour and background of .TableHeadings and of
    // the bracket sheet's TH rule. The Sort colours change nothing, because the main sheet has no
    // .sortcolumn rule and a theme adds no rules.
    EXPECT_EQ(model.applyTheme(0), StyleSheetEditorModel::kThemeAppliedMessage);
    EXPECT_EQ(valueIn(model.sheetText(0), ".title", "color"), QStringLiteral("#111111"));
    EXPECT_EQ(valueIn(model.sheetText(0), ".TableHeadings", "color"), QStringLiteral("#333333"));
    EXPECT_EQ(valueIn(model.sheetText(0), ".TableHeadings", "background-color"), QStringLiteral("#444444"));
    EXPECT_EQ(valueIn(model.sheetText(0), ".sortcolumn", "color"), QStringLiteral("<none>"));
    EXPECT_EQ(valueIn(model.sheetText(1), "TH", "color"), QStringLiteral("#333333"));
    EXPECT_TRUE(model.engine().styleNames().contains(QStringLiteral("kept")));
    EXPECT_EQ(model.shownSheet(), int(StyleSheetEditorModel::Bracket));
    // Refused themes change nothing.
    const QString before = model.sheetText(0);
    EXPECT_EQ(model.applyTheme(1), StyleSheetEditorModel::kThemeRefusedMessage);
    // Index 1 is the incomplete theme and 7 lies past the list; both return the refusal message.
    EXPECT_EQ(model.applyTheme(7), StyleSheetEditorModel::kThemeRefusedMessage);
    EXPECT_EQ(model.sheetText(0), before);
    // Nothing reached the pool.
    EXPECT_TRUE(doc.isSaved());
}

TEST_F(StyleEditorsTest, ApplyStoresOnlyTheEditedSheets) {
    StyleSheetEditorModel model(doc.store(), QString(), sources());
    EXPECT_FALSE(model.hasUnappliedEdits());
    EXPECT_EQ(model.sheetText(0), Resources::_x_MasterStyles1::MasterStyles1());
    doc.SetSaved(true);
    // intoDoc binds the document's setTemplateText. With no edits, apply returns false and the
    // document stays saved.
    EXPECT_FALSE(model.apply(intoDoc()));
    EXPECT_TRUE(doc.isSaved());

    // A structural edit, then a switch and back: kept.
    model.addStyle(QStringLiteral(".extra"));
    EXPECT_TRUE(model.hasUnappliedEdits());
    model.showSheet(StyleSheetEditorModel::Bracket);
    model.showSheet(StyleSheetEditorModel::MainReport);
    EXPECT_EQ(model.engine().styleNames().last(), QStringLiteral(".extra"));
    EXPECT_TRUE(model.apply(intoDoc()));
    EXPECT_FALSE(doc.isSaved());
    EXPECT_TRUE(doc.store().HasKey(kMain));
    // Only the edited sheet is written, so the bracket key stays absent.
    EXPECT_FALSE(doc.store().HasKey(kBracket));
    EXPECT_TRUE(doc.store().GetString(kMain, {}).contains(QStringLiteral(".extra {")));
    EXPECT_FALSE(model.hasUnappliedEdits());

    // The colour picker changes only the colour of a value.
    model.showSheet(StyleSheetEditorModel::Bracket);
    // The bracket sheet, now shown, has a .team rule whose border-bottom value combines a width, a
    // style and a colour.
    int team = int(model.engine().styleNames().indexOf(QStringLiteral(".team")));
    ASSERT_GE(team, 0);
    const int border =
        int(model.engine().styles.at(team).properties.indexOf(QStringLiteral("border-bottom")));
    ASSERT_GE(border, 0);
    EXPECT_EQ(model.pickColor(team, border, RgbColor{255, 0, 0}), QStringLiteral("1px solid #FF0000"));
    model.resetShownSheet();
    // Resetting restores the default text but leaves the sheet flagged as edited, so the next
    // apply stores the shipped bracket text under its key. The main sheet, already applied, is not
    // flagged.
    EXPECT_TRUE(model.sheetEdited(StyleSheetEditorModel::Bracket));
    EXPECT_FALSE(model.sheetEdited(StyleSheetEditorModel::MainReport));
    model.apply(intoDoc());
    EXPECT_EQ(doc.store().GetString(kBracket, {}), Resources::_x_BracketStyles1::BracketStyles1());
}

TEST_F(StyleEditorsTest, ThePreviewCarriesTheSheetsBeingEdited) {
    StyleSheetEditorModel model(doc.store(), QString(), sources());
    model.changeValue(0, 0, QStringLiteral("99px"));
    const QString report = model.previewPage();
    // The preview inlines the sheets' current texts instead of importing them, so unapplied edits
    // show. The bracket preview holds the main sheet ahead of the bracket additions, plus an
    // element of class bracket.
    EXPECT_FALSE(report.contains(StyleSheetEditorModel::kImportLine));
    EXPECT_TRUE(report.contains(QStringLiteral("99px")));
    model.showSheet(StyleSheetEditorModel::Bracket);
    model.addStyle(QStringLiteral(".unapplied"));
    const QString bracket = model.previewPage();
    const qsizetype main = bracket.indexOf(QStringLiteral("99px"));
    const qsizetype added = bracket.indexOf(QStringLiteral(".unapplied {"));
    EXPECT_GE(main, 0);
    EXPECT_GT(added, main);
    EXPECT_TRUE(bracket.contains(QStringLiteral("class=\"bracket\"")));
}

TEST_F(StyleEditorsTest, ConvertsThePreviousEditionsSheets) {
    StyleSheetEditorModel model(doc.store(), QString(), sources());
    // Without the previous edition's folder the model reports not found and records no edit. With
    // only the bracket file it reports a partial result. With both files it loads them: the main
    // sheet's single body rule replaces the shown rules, and the bracket text is kept verbatim.
    EXPECT_EQ(model.convertFrom2013(), StyleSheetEditorModel::kNotFound2013Message);
    EXPECT_FALSE(model.hasUnappliedEdits());
    const QString folder = AppPaths::applicationDataSibling(QStringLiteral("Tallyhouse 2013"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The lambda returns void, which lets ASSERT_TRUE return from it; the QFile closes when it
    // goes out of scope.
    const auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(kBracket, "TH { color: #010203; }");
    EXPECT_EQ(model.convertFrom2013(), StyleSheetEditorModel::kPartly2013Message);
    write(kMain, "body { color: #040506; }");
    EXPECT_EQ(model.convertFrom2013(), StyleSheetEditorModel::kThemeAppliedMessage);
    EXPECT_EQ(model.engine().styleNames(), QStringList{"body"});
    EXPECT_EQ(model.sheetText(1), QStringLiteral("TH { color: #010203; }"));
}

TEST_F(StyleEditorsTest, TheTemplateEditorKeepsTenTemplates) {
    const QList<TemplateEditorModel::Row> &rows = TemplateEditorModel::rows();
    // Twelve rows, two of them separators at 2 and 8, leave ten templates; webEntryFormRow picks
    // one of rows 9 to 11 from its two flags.
    ASSERT_EQ(rows.size(), 12);
    EXPECT_TRUE(rows.at(2).isSeparator());
    EXPECT_TRUE(rows.at(8).isSeparator());
    EXPECT_EQ(rows.at(11).key, QStringLiteral("TH_WebEntryForm_Template_2014_No_Submit.html"));
    EXPECT_EQ(TemplateEditorModel::webEntryFormRow(true, true), 11);
    EXPECT_EQ(TemplateEditorModel::webEntryFormRow(false, true), 9);
    EXPECT_EQ(TemplateEditorModel::webEntryFormRow(false, false), 10);

    // A key stored empty wins over the default.
    doc.setTemplateText(QStringLiteral("ReportTemplate.htm"), QString());
    // The report template key is stored empty, so text(3) shows that empty value rather than the
    // default, while defaultText still gives the shipped text.
    doc.SetSaved(true);
    TemplateEditorModel model(
        doc.store(), [this](const QString &name) { return ReportGlobals::GetTemplate(name, doc.store()); });
    EXPECT_EQ(model.text(0), Resources::_x_MasterStyles1::MasterStyles1());
    EXPECT_EQ(model.text(3), QString());
    EXPECT_EQ(model.defaultText(3), Resources::text(QStringLiteral("ReportTemplate.htm")));
    model.setText(3, QStringLiteral("<html>#report#</html>"));
    // Text set on a separator row is ignored, and originalText keeps the loaded value until save.
    model.setText(2, QStringLiteral("separator"));
    EXPECT_EQ(model.text(2), QString());
    EXPECT_EQ(model.originalText(3), QString());
    model.save(intoDoc());
    EXPECT_FALSE(doc.isSaved());
    // Save writes every template, changed or not, so all ten non-separator keys end up in the
    // store.
    int stored = 0;
    for (const TemplateEditorModel::Row &row : rows)
        stored += !row.isSeparator() && doc.store().HasKey(row.key);
    EXPECT_EQ(stored, 10);
    EXPECT_EQ(doc.store().GetString(QStringLiteral("ReportTemplate.htm"), {}),
              QStringLiteral("<html>#report#</html>"));
}

} // namespace
