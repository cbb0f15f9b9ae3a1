#pragma once

#include <QPointer>
#include <QTextEdit>

// A styled text area whose selection takes its font, size, bold, italic,
// underline and colour from the floating font panel. While the panel is open
// it edits whichever styled field has the focus; the Edit menu's "Show Fonts"
// item opens and closes it beside the field.
class FontEditField : public QTextEdit {
    Q_OBJECT
public:
    explicit FontEditField(QWidget *parent = nullptr);
    ~FontEditField() override;

    // True while the field has the focus.
    bool IsActive() const { return isActive_; }
    // Styled text (the framework's Styled switch); unstyled fields never bind the panel.
    void setStyled(bool styled) { styled_ = styled; }

    // Opens the panel bound to this field beside it, or closes the open panel.
    void ShowTheFontPanel();
    void TriggerStyleChangeEvent();
    // The menu item's handler while this field has the focus.
    bool EditShowFontsAction();
    // Enables the menu item for a styled field.
    void EnableMenuItems();

    static bool panelIsOpen();

signals:
    void StyleChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void closePanelIfShown();
    QPointer<QWidget> mWatchedWindow;
    bool isActive_ = false;
    bool styled_ = true;
};
