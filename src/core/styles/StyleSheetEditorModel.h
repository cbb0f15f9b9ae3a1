#pragma once

#include <QList>
#include <QString>

#include <functional>

#include "core/store/RgbColor.h"
#include "core/styles/CSSengine.h"
#include "core/styles/cssTheme.h"

class FileClass;

// What the style sheet editor window edits, without widgets: working copies of
// the pool's two web style sheets ("MasterStyles.css", the main report sheet,
// and "BracketStyles.css", the bracket sheet), the rules of the one shown, the
// colour themes, and Apply.
//
// Every edit marks its sheet edited; the marks are the editor's record of
// unapplied changes. Switching sheets, applying a theme or converting keeps
// the shown sheet's edits in its copy. Apply stores only the sheets that were
// edited, so a sheet left alone keeps whatever the pool holds for it.
class StyleSheetEditorModel {
public:
    enum Sheet { MainReport = 0, Bracket = 1 };
    // "MasterStyles.css" and "BracketStyles.css".
    static QString sheetKey(int sheet);

    // Where templates come from: the template store's built-in text of a
    // template name, and the previous edition's file of that name (empty
    // when there is none).
    struct Sources {
        std::function<QString(const QString &name)> builtIn;
        std::function<QString(const QString &name)> previousEdition;
    };

    static const QString kThemeAppliedMessage;
    static const QString kThemeRefusedMessage;
    static const QString kNotFound2013Message;
    static const QString kPartly2013Message;
    // The line in the sample pages where the sheets are put.
    static const QString kImportLine;

    // Working copies of the sheets the pool's store holds (the built-in sheet
    // where it holds none); the main report sheet is shown.
    StyleSheetEditorModel(const FileClass &store, const QString &themesText, Sources sources);

    // The built-in text of a sheet.
    QString defaultSheet(int sheet) const;

    int shownSheet() const { return shown_; }
    // Shows the other sheet; the shown sheet's edits stay in its copy.
    void showSheet(int sheet);
    // The rules of the sheet shown.
    const CSSengine &engine() const { return engine_; }
    // The current text of a sheet, edits included.
    QString sheetText(int sheet) const;
    bool sheetEdited(int sheet) const { return edited_[sheet == Bracket ? 1 : 0]; }
    // Some sheet holds edits that Apply has not stored.
    bool hasUnappliedEdits() const { return edited_[0] || edited_[1]; }

    // Edits of the sheet shown, by position in its rule list and declaration list.
    void addStyle(const QString &selector);
    void deleteStyle(int style);
    void addProperty(int style, const QString &name, const QString &value);
    void deleteProperty(int style, int property);
    void changeValue(int style, int property, const QString &value);
    // Puts the colour in place of the value's colour token; returns the new value.
    QString pickColor(int style, int property, RgbColor color);
    // The built-in text replaces the sheet shown.
    void resetShownSheet();

    const QList<cssTheme> &themes() const { return themes_; }
    // Applies theme i to both sheets; the message for the window's message line.
    QString applyTheme(int index);
    // Takes both sheets from the previous edition's files where there are
    // some; the message for the window's message line.
    QString convertFrom2013();

    // Stores each edited sheet through storeSheet (name, text), the pool
    // document's setTemplateText; false when there was nothing to store.
    bool apply(const std::function<void(const QString &name, const QString &text)> &storeSheet);

    // The sample page of the sheet shown with the current sheets in place of
    // the import line: the report sample with the main sheet, or the bracket
    // sample with the main sheet followed by the bracket sheet.
    QString previewPage() const;

private:
    void keepShownEdits();
    void reloadShown();
    void markEdited() { edited_[shown_] = true; }

    Sources sources_;
    QString copies_[2];
    bool edited_[2] = {false, false};
    int shown_ = MainReport;
    CSSengine engine_;
    QList<cssTheme> themes_;
};
