/*
 * Binds a rich-text field to the shared font panel, using the menu action's text to tell whether
 * the panel is open. On show, the field watches its window and registers the Show Fonts handler
 * and enabler there. On gaining focus it binds the open panel to itself and refreshes the panel's
 * controls; on losing focus it unbinds the panel. Closing its window, or destroying the field,
 * closes a shown panel.
 */
#include "gui/controls/FontEditField.h"

#include <QAction>
#include <QFocusEvent>

#include "gui/app/MenuCommands.h"
#include "gui/controls/FontPanel.h"

FontEditField::FontEditField(QWidget *parent) : QTextEdit(parent) {
    setAcceptRichText(true);
}

FontEditField::~FontEditField() {
    closePanelIfShown();
}

void FontEditField::closePanelIfShown() {
    FontPanel *panel = FontPanel::openPanel();
    if (panelIsOpen() && panel && panel->isVisible())
        panel->close();
}

void FontEditField::showEvent(QShowEvent *event) {
    QWidget *w = window();
    // On a move to another window, the filter on the old window is removed before the new one is
    // watched.
    if (w != mWatchedWindow) {
        if (mWatchedWindow)
            mWatchedWindow->removeEventFilter(this);
        mWatchedWindow = w;
        if (w && w != this) {
            w->installEventFilter(this);
            // Edit > Show Fonts acts on the focused field of the window.
            MenuCommands::addHandler(w, this, QStringLiteral("EditShowFonts"),
                                     [this] { return hasFocus() && EditShowFontsAction(); });
            // The handler and this enabler act only while this field has the focus; the handler
            // always yields false, because EditShowFontsAction returns false.
            MenuCommands::addEnabler(w, this, [this] {
                if (hasFocus())
                    EnableMenuItems();
            });
        }
    }
    QTextEdit::showEvent(event);
}

bool FontEditField::eventFilter(QObject *watched, QEvent *event) {
    // The window that holds the field closes: so does a shown panel.
    if (watched == mWatchedWindow && event->type() == QEvent::Close)
        closePanelIfShown();
    return QTextEdit::eventFilter(watched, event);
}

bool FontEditField::panelIsOpen() {
    // Any text other than "Show Fonts", in any letter case, counts as open; wTextEdit sets "Hide
    // Fonts" and closeEvent sets the text back.
    return QString::compare(FontPanel::EditShowFonts()->text(), QStringLiteral("Show Fonts"),
                            Qt::CaseInsensitive) != 0;
}

void FontEditField::focusInEvent(QFocusEvent *event) {
    // Only a styled field takes the open panel, which then shows this field's selection.
    if (panelIsOpen() && styled_) {
        if (FontPanel *panel = FontPanel::openPanel()) {
            panel->setTextField(this);
            panel->ResetMenus();
        }
    }
    isActive_ = true;
    EnableMenuItems();
    QTextEdit::focusInEvent(event);
}

void FontEditField::focusOutEvent(QFocusEvent *event) {
    // Once unbound, the panel's font, size and style choices do nothing until a field binds it
    // again.
    if (panelIsOpen()) {
        if (FontPanel *panel = FontPanel::openPanel())
            panel->setTextField(nullptr);
    }
    isActive_ = false;
    QTextEdit::focusOutEvent(event);
}

void FontEditField::EnableMenuItems() {
    FontPanel::EditShowFonts()->setEnabled(styled_);
}

bool FontEditField::EditShowFontsAction() {
    ShowTheFontPanel();
    return false;
}

void FontEditField::ShowTheFontPanel() {
    if (!panelIsOpen()) {
        FontPanel *panel = FontPanel::wTextEdit();
        panel->setTextField(this);
        panel->ResetMenus();
        // 20 pixels right of the field's right edge, 50 above its top.
        const QPoint topRight = mapToGlobal(QPoint(width(), 0));
        panel->move(topRight.x() + 20, topRight.y() - 50);
        panel->show();
        panel->raise();
        // The field's window stays the active one, where the keys go.
        window()->activateWindow();
        return;
    }
    // When the panel is open it is closed; when the text says open but no panel exists, only the
    // text is reset.
    if (FontPanel *panel = FontPanel::openPanel())
        panel->close();
    else
        FontPanel::EditShowFonts()->setText(QStringLiteral("Show Fonts"));
}

void FontEditField::TriggerStyleChangeEvent() {
    emit StyleChanged();
}
