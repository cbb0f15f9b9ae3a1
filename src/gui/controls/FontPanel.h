#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QToolButton;
class FontEditField;

// The application's single floating font panel "Fonts": font, size, bold,
// italic, underline and colour of the selection of the styled text field it
// is bound to (TextField). It floats above the document windows and never
// takes the keyboard focus, so the field keeps it while the panel is used.
// Opening it sets the text of the "Show Fonts" menu item to "Hide Fonts",
// closing it sets it back; closing destroys it. Every change it applies is
// followed by the field's StyleChanged.
class FontPanel : public QWidget {
    Q_OBJECT
public:
    // The open panel, made and shown when none is open.
    static FontPanel *wTextEdit();
    // The open panel or none.
    static FontPanel *openPanel();

    // The Edit menu item "EditShowFonts": the application menu's once it is
    // built (its font fields answer the command), else a stand-alone item
    // that opens or closes the panel for the focused FontEditField.
    static QAction *EditShowFonts();
    static void setEditShowFontsAction(QAction *action);

    // The styled field the panel edits, or none.
    FontEditField *TextField() const { return textField_; }
    void setTextField(FontEditField *field) { textField_ = field; }
    // Shows the style of the bound field's selection.
    void ResetMenus();
    // Switch the six style controls on or off together.
    void Enable();
    void Disable();

    // 0 "Size", 1 "Font", 2 "Color"; null for another index.
    QLabel *StaticText1(int index) const { return index >= 0 && index < 3 ? staticText1_[index] : nullptr; }
    QToolButton *FontMenu() const { return fontMenu_; }
    QToolButton *SizeMenu() const { return sizeMenu_; }
    QToolButton *BoldButton() const { return boldButton_; }
    QToolButton *italicButton() const { return italicButton_; }
    QToolButton *UnderlineButton() const { return underlineButton_; }
    QWidget *ColorButton() const { return colorButton_; }

    // Test seam: the colour the colour picker answers (an invalid colour
    // means cancelled).
    static void setColorPicker(std::function<QColor(const QColor &initial)> picker);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class Swatch;
    explicit FontPanel(QWidget *parent = nullptr);
    void CreateLabels();
    void CreateFontMenu();
    void CreateSizeMenu();
    void CreateStyleButtons();
    void LayOutControls();
    void setEnabledControls(bool on);
    void chooseFont(const QString &family);
    void chooseSize(const QString &size);
    void chooseColor();
    void applied();

    QPointer<FontEditField> textField_;
    QLabel *staticText1_[3] = {nullptr, nullptr, nullptr};
    QToolButton *fontMenu_ = nullptr;
    QToolButton *sizeMenu_ = nullptr;
    QToolButton *boldButton_ = nullptr;
    QToolButton *italicButton_ = nullptr;
    QToolButton *underlineButton_ = nullptr;
    QWidget *colorButton_ = nullptr;
};
