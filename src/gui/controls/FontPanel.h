#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QFontComboBox;
class QToolButton;
class FontEditField;

// The application's single floating font panel: font, size, bold, italic,
// underline and colour of the selection of the styled text field it is bound
// to (TextField). Opening it sets the text of the "Show Fonts" menu item to
// "Hide Fonts", closing it sets it back.
class FontPanel : public QWidget {
    Q_OBJECT
public:
    // The open panel, made and shown when none is open.
    static FontPanel *wTextEdit();
    // The open panel or none.
    static FontPanel *openPanel();

    // The Edit menu item "EditShowFonts" (the application registers its own;
    // until then a stand-alone item holds the text). Choosing it while a
    // FontEditField has the focus opens or closes the panel for that field. Choosing it while a
    // FontEditField has the focus opens or closes the panel for that field.
    static QAction *EditShowFonts();
    static void setEditShowFontsAction(QAction *action);

    QPointer<FontEditField> TextField;
    // Shows the style of the bound field's selection.
    void ResetMenus();

    QFontComboBox *FontMenu = nullptr;
    QComboBox *SizeMenu = nullptr;
    QToolButton *BoldButton = nullptr;
    QToolButton *italicButton = nullptr;
    QToolButton *UnderlineButton = nullptr;
    QToolButton *ColorButton = nullptr;

    // Test seam: the colour the colour picker answers (an invalid colour
    // means cancelled).
    static void setColorPicker(std::function<QColor(const QColor &initial)> picker);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    explicit FontPanel(QWidget *parent = nullptr);
    void applied();
    void paintSwatch(const QColor &color);
};
