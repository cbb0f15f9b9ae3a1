/*
 * Builds the one floating font panel and applies its choices to whichever FontEditField it is
 * bound to. wTextEdit creates the panel on demand and marks the Show Fonts action "Hide Fonts".
 * Closing deletes the panel, resets that text and clears the shared pointer, so openPanel returns
 * null again. Fields bind and unbind the panel with setTextField and refresh it with ResetMenus.
 * Each font, size, style or colour choice changes the field's selection and then calls applied,
 * which makes the field emit StyleChanged.
 */
#include "gui/controls/FontPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "core/platform/BackgroundTask.h"
#include "gui/app/Menu.h"
#include "gui/controls/FontEditField.h"

namespace {
// The one panel; the weak pointer clears itself when the panel is deleted on close.
QPointer<FontPanel> &panel() {
    static QPointer<FontPanel> p;
    return p;
}

// An action set from outside takes precedence over the menu's own item.
QPointer<QAction> &registeredAction() {
    static QPointer<QAction> a;
    return a;
}

std::function<QColor(const QColor &)> &colorPicker() {
    // QColorDialog::getColor returns an invalid colour when cancelled, and chooseColor ignores
    // that.
    static std::function<QColor(const QColor &)> pick = [](const QColor &initial) {
        return QColorDialog::getColor(initial, nullptr, QStringLiteral("Select a Text Color"));
    };
    return pick;
}

const char *const kSizes[] = {"9", "10", "11", "12", "14", "18", "21", "24", "36", "48"};

QString selectionFamily(const FontEditField *field) {
    const QString family = field->fontFamily();
    // An empty family from the selection falls back to the field's own font.
    return family.isEmpty() ? field->font().family() : family;
}

qreal selectionSize(const FontEditField *field) {
    const qreal size = field->fontPointSize();
    // A point size of 0 means the selection has none set, so the field's font size is shown
    // instead.
    return size > 0 ? size : field->font().pointSizeF();
}
// A flat button of the panel that never takes the focus from the text field.
QToolButton *bevelButton(QWidget *parent, const char *name) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    // No focus, so clicking a control keeps the text field focused and its selection in place.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// The colour swatch: a black frame filled with the selection's colour while
// the panel has a field; blank without one. A click opens the colour picker.
class FontPanel::Swatch : public QWidget {
public:
    explicit Swatch(FontPanel *owner) : QWidget(owner), owner_(owner) {}

    QColor shown; // invalid: blank

protected:
    void paintEvent(QPaintEvent *) override {
        // Without a bound field nothing is drawn, which leaves the swatch blank.
        if (!owner_->TextField())
            return;
        QPainter p(this);
        p.setPen(QColor(0, 0, 0));
        // At the fixed 57 by 16 size, the frame spans pixels 0 to 56 and the fill covers the 55 by
        // 14 inside it.
        p.drawRect(0, 0, width() - 1, height() - 1);
        // A chosen colour is shown until ResetMenus clears it; otherwise the field's current text
        // colour is shown.
        p.fillRect(1, 1, width() - 2, height() - 2,
                   shown.isValid() ? shown : owner_->TextField()->textColor());
    }
    void mousePressEvent(QMouseEvent *event) override {
        // Taken only with a field, so that the release follows.
        if (owner_->TextField() && isEnabled())
            event->accept();
        else
            event->ignore();
    }
    void mouseReleaseEvent(QMouseEvent *) override {
        // The colour picker opens on the release, and only while a field is bound and the swatch
        // is enabled.
        if (owner_->TextField() && isEnabled())
            owner_->chooseColor();
    }

private:
    FontPanel *owner_;
};

QAction *FontPanel::EditShowFonts() {
    // Order of lookup: an action set from outside, then the application menu's item, then a
    // stand-alone action made once.
    if (registeredAction())
        return registeredAction().data();
    if (const Menu *menu = Menu::instanceIfBuilt()) {
        if (QAction *item = menu->item(QStringLiteral("EditShowFonts")))
            return item;
    }
    // A stand-alone item while there is no application menu: choosing it
    // opens or closes the panel for the focused field.
    static QPointer<QAction> standAlone;
    if (!standAlone) {
        // Parented to the application object, so it does not depend on any window.
        standAlone = new QAction(QStringLiteral("Show Fonts"), QCoreApplication::instance());
        standAlone->setObjectName(QStringLiteral("EditShowFonts"));
        QObject::connect(standAlone, &QAction::triggered, standAlone, [] {
            if (auto *field = qobject_cast<FontEditField *>(QApplication::focusWidget()))
                field->EditShowFontsAction();
        });
    }
    return standAlone;
}

void FontPanel::setEditShowFontsAction(QAction *action) {
    registeredAction() = action;
}

void FontPanel::setColorPicker(std::function<QColor(const QColor &)> picker) {
    // An empty picker is ignored and the current one is kept.
    if (picker)
        colorPicker() = std::move(picker);
}

FontPanel *FontPanel::openPanel() {
    return panel().data();
}

FontPanel *FontPanel::wTextEdit() {
    // The panel is created and shown only once; later calls return the existing one. The "Hide
    // Fonts" text is what panelIsOpen reads as open.
    if (!panel()) {
        panel() = new FontPanel;
        panel()->setTextField(nullptr);
        EditShowFonts()->setText(QStringLiteral("Hide Fonts"));
        panel()->show();
    }
    return panel().data();
}

// A tool window that neither takes the focus nor activates when shown, so keys keep going to the
// field's window.
FontPanel::FontPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("wTextEdit"));
    // Deleting on close clears the shared pointer, so the next wTextEdit builds a fresh panel.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Fonts"));

    CreateLabels();
    CreateFontMenu();
    CreateSizeMenu();
    CreateStyleButtons();
    auto *swatch = new Swatch(this);
    swatch->setObjectName(QStringLiteral("ColorButton"));
    swatch->setFixedSize(57, 16);
    colorButton_ = swatch;

    LayOutControls();
    setMinimumSize(219, 111);
    // The size is fixed at the layout's preferred size, never smaller than 219 by 111.
    setFixedSize(sizeHint().expandedTo(QSize(219, 111)));
}

// "Size", "Font" and "Color", in bold.
void FontPanel::CreateLabels() {
    // Indices 0, 1 and 2 are Size, Font and Color; LayOutControls places the labels by these
    // indices.
    const char *const captions[3] = {"Size", "Font", "Color"};
    for (int i = 0; i < 3; ++i) {
        staticText1_[i] = new QLabel(QLatin1String(captions[i]), this);
        staticText1_[i]->setObjectName(QStringLiteral("StaticText1_%1").arg(i));
        QFont bold = staticText1_[i]->font();
        bold.setBold(true);
        staticText1_[i]->setFont(bold);
        staticText1_[i]->setMinimumWidth(40);
    }
}

// The font families, one menu item each.
void FontPanel::CreateFontMenu() {
    fontMenu_ = bevelButton(this, "FontMenu");
    fontMenu_->setPopupMode(QToolButton::InstantPopup);
    fontMenu_->setMinimumSize(135, 20);
    fontMenu_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *fonts = new QMenu(fontMenu_);
    fonts->setObjectName(QStringLiteral("FontMenuItems"));
    // One item per family the font database lists; choosing one passes its text to chooseFont.
    for (const QString &family : QFontDatabase::families()) {
        fonts->addAction(family);
        BackgroundTask::yield();
    }
    fontMenu_->setMenu(fonts);
    connect(fonts, &QMenu::triggered, this, [this](QAction *item) { chooseFont(item->text()); });
}

void FontPanel::CreateSizeMenu() {
    sizeMenu_ = bevelButton(this, "SizeMenu");
    sizeMenu_->setPopupMode(QToolButton::InstantPopup);
    sizeMenu_->setMinimumSize(43, 20);
    auto *sizes = new QMenu(sizeMenu_);
    sizes->setObjectName(QStringLiteral("SizeMenuItems"));
    // Fixed point sizes; chooseSize reads the chosen text back as a number.
    for (const char *size : kSizes)
        sizes->addAction(QLatin1String(size));
    sizeMenu_->setMenu(sizes);
    connect(sizes, &QMenu::triggered, this, [this](QAction *item) { chooseSize(item->text()); });
}

// Bold, italic and underline, each applied to the field's selection.
void FontPanel::CreateStyleButtons() {
    const auto toggle = [this](const char *name, const QString &text, void (QFont::*style)(bool)) {
        QToolButton *b = bevelButton(this, name);
        b->setText(text);
        b->setCheckable(true);
        b->setFixedSize(20, 20);
        // Each letter is drawn in its own style through the QFont setter passed in.
        QFont f = b->font();
        (f.*style)(true);
        b->setFont(f);
        return b;
    };
    boldButton_ = toggle("BoldButton", QStringLiteral("B"), &QFont::setBold);
    italicButton_ = toggle("italicButton", QStringLiteral("I"), &QFont::setItalic);
    underlineButton_ = toggle("UnderlineButton", QStringLiteral("U"), &QFont::setUnderline);
    const auto styleButton = [this](QToolButton *button,
                                    const std::function<void(FontEditField *, bool)> &set) {
        connect(button, &QToolButton::clicked, this, [this, button, set](bool on) {
            // With no bound field the click is undone: the button unchecks and no field is
            // touched.
            if (!textField_) {
                button->setChecked(false);
                return;
            }
            set(textField_, on);
            applied();
        });
    };
    // Unchecking sets normal weight, not whatever weight the text had before.
    styleButton(boldButton_,
                [](FontEditField *f, bool on) { f->setFontWeight(on ? QFont::Bold : QFont::Normal); });
    styleButton(italicButton_, [](FontEditField *f, bool on) { f->setFontItalic(on); });
    styleButton(underlineButton_, [](FontEditField *f, bool on) { f->setFontUnderline(on); });
}

void FontPanel::LayOutControls() {
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setVerticalSpacing(10);
    grid->addWidget(staticText1_[1], 0, 0);
    grid->addWidget(fontMenu_, 0, 1);
    grid->addWidget(staticText1_[0], 1, 0);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(10);
    sizeRow->addWidget(sizeMenu_);
    sizeRow->addWidget(boldButton_);
    sizeRow->addWidget(italicButton_);
    sizeRow->addWidget(underlineButton_);
    sizeRow->addStretch(1);
    grid->addLayout(sizeRow, 1, 1);
    grid->addWidget(staticText1_[2], 2, 0);
    grid->addWidget(colorButton_, 2, 1, Qt::AlignLeft);
}

void FontPanel::chooseFont(const QString &family) {
    if (!textField_)
        return;
    // The button shows the choice as its text.
    fontMenu_->setText(family);
    textField_->setFontFamily(family);
    applied();
}

void FontPanel::chooseSize(const QString &size) {
    if (!textField_)
        return;
    sizeMenu_->setText(size);
    // The menu text becomes the point size; for example, "14" gives 14.0.
    textField_->setFontPointSize(size.toDouble());
    applied();
}

void FontPanel::chooseColor() {
    // The picker starts at the field's current text colour.
    const QColor chosen = colorPicker()(textField_->textColor());
    // A cancelled pick, or a field unbound in the meantime, changes nothing.
    if (!chosen.isValid() || !textField_)
        return;
    static_cast<Swatch *>(colorButton_)->shown = chosen;
    // Repainted at once, so the swatch shows the choice as soon as the picker closes.
    colorButton_->repaint();
    textField_->setTextColor(chosen);
    applied();
}

void FontPanel::applied() {
    // Tells the bound field after each change, and the field emits StyleChanged.
    if (textField_)
        textField_->TriggerStyleChangeEvent();
}

void FontPanel::ResetMenus() {
    if (!textField_)
        return;
    fontMenu_->setText(selectionFamily(textField_));
    sizeMenu_->setText(QString::number(selectionSize(textField_)));
    // Any weight from Bold up, heavier weights included, checks the bold button.
    boldButton_->setChecked(textField_->fontWeight() >= QFont::Bold);
    italicButton_->setChecked(textField_->fontItalic());
    underlineButton_->setChecked(textField_->fontUnderline());
    // Clears the chosen colour so that the swatch shows the new field's colour.
    static_cast<Swatch *>(colorButton_)->shown = QColor();
    colorButton_->update();
}

void FontPanel::Enable() {
    setEnabledControls(true);
}

void FontPanel::Disable() {
    setEnabledControls(false);
}

void FontPanel::setEnabledControls(bool on) {
    // Enable and Disable switch these six controls together; the labels stay as they are.
    for (QWidget *control : {static_cast<QWidget *>(fontMenu_), static_cast<QWidget *>(sizeMenu_),
                             static_cast<QWidget *>(boldButton_), static_cast<QWidget *>(italicButton_),
                             static_cast<QWidget *>(underlineButton_), colorButton_})
        control->setEnabled(on);
}

void FontPanel::closeEvent(QCloseEvent *event) {
    // Resets the text so that panelIsOpen reads the panel as closed.
    EditShowFonts()->setText(QStringLiteral("Show Fonts"));
    QWidget::closeEvent(event);
}
