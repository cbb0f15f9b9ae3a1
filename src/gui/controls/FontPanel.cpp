#include "gui/controls/FontPanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/controls/FontEditField.h"

namespace {
QPointer<FontPanel> &panel() {
    static QPointer<FontPanel> p;
    return p;
}

QPointer<QAction> &registeredAction() {
    static QPointer<QAction> a;
    return a;
}

std::function<QColor(const QColor &)> &colorPicker() {
    static std::function<QColor(const QColor &)> pick = [](const QColor &initial) {
        return QColorDialog::getColor(initial, nullptr, QStringLiteral("Select a Text Color"));
    };
    return pick;
}

const int kSizes[] = {9, 10, 11, 12, 14, 18, 21, 24, 36, 48};
} // namespace

namespace {
// Choosing the item while a styled text field has the focus opens or closes
// the panel for that field.
void routeToFocusedField(QAction *action) {
    QObject::connect(action, &QAction::triggered, action, [] {
        if (auto *field = qobject_cast<FontEditField *>(QApplication::focusWidget()))
            field->EditShowFontsAction();
    });
}
} // namespace

QAction *FontPanel::EditShowFonts() {
    if (!registeredAction()) {
        // A stand-alone item until the application registers its menu's own.
        static QPointer<QAction> standAlone;
        if (!standAlone) {
            standAlone = new QAction(QStringLiteral("Show Fonts"), QCoreApplication::instance());
            standAlone->setObjectName(QStringLiteral("EditShowFonts"));
            routeToFocusedField(standAlone);
        }
        return standAlone;
    }
    return registeredAction().data();
}

void FontPanel::setEditShowFontsAction(QAction *action) {
    registeredAction() = action;
    if (action)
        routeToFocusedField(action);
}

void FontPanel::setColorPicker(std::function<QColor(const QColor &)> picker) {
    if (picker)
        colorPicker() = std::move(picker);
}

FontPanel *FontPanel::openPanel() {
    return panel().data();
}

FontPanel *FontPanel::wTextEdit() {
    if (!panel()) {
        panel() = new FontPanel;
        panel()->show();
        EditShowFonts()->setText(QStringLiteral("Hide Fonts"));
    }
    return panel().data();
}

FontPanel::FontPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("wTextEdit"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Fonts"));
    FontMenu = new QFontComboBox(this);
    FontMenu->setObjectName(QStringLiteral("FontMenu"));
    SizeMenu = new QComboBox(this);
    SizeMenu->setObjectName(QStringLiteral("SizeMenu"));
    for (int size : kSizes)
        SizeMenu->addItem(QString::number(size));
    auto toggle = [this](const QString &name, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setCheckable(true);
        return b;
    };
    BoldButton = toggle(QStringLiteral("BoldButton"), QStringLiteral("B"));
    italicButton = toggle(QStringLiteral("italicButton"), QStringLiteral("I"));
    UnderlineButton = toggle(QStringLiteral("UnderlineButton"), QStringLiteral("U"));
    ColorButton = new QToolButton(this);
    ColorButton->setObjectName(QStringLiteral("ColorButton"));

    auto *rows = new QVBoxLayout(this);
    rows->addWidget(FontMenu);
    auto *line = new QHBoxLayout;
    line->addWidget(SizeMenu);
    line->addWidget(BoldButton);
    line->addWidget(italicButton);
    line->addWidget(UnderlineButton);
    line->addWidget(ColorButton);
    rows->addLayout(line);
    setFixedSize(219, 111);

    connect(FontMenu, &QFontComboBox::textActivated, this, [this](const QString &family) {
        if (!TextField)
            return;
        TextField->setFontFamily(family);
        applied();
    });
    connect(SizeMenu, &QComboBox::textActivated, this, [this](const QString &size) {
        if (!TextField)
            return;
        TextField->setFontPointSize(size.toDouble());
        applied();
    });
    connect(BoldButton, &QToolButton::clicked, this, [this](bool on) {
        if (!TextField)
            return BoldButton->setChecked(false);
        TextField->setFontWeight(on ? QFont::Bold : QFont::Normal);
        applied();
    });
    connect(italicButton, &QToolButton::clicked, this, [this](bool on) {
        if (!TextField)
            return italicButton->setChecked(false);
        TextField->setFontItalic(on);
        applied();
    });
    connect(UnderlineButton, &QToolButton::clicked, this, [this](bool on) {
        if (!TextField)
            return UnderlineButton->setChecked(false);
        TextField->setFontUnderline(on);
        applied();
    });
    connect(ColorButton, &QToolButton::clicked, this, [this] {
        if (!TextField)
            return;
        const QColor chosen = colorPicker()(TextField->textColor());
        if (!chosen.isValid())
            return;
        paintSwatch(chosen);
        TextField->setTextColor(chosen);
        applied();
    });
}

void FontPanel::applied() {
    if (TextField)
        TextField->TriggerStyleChangeEvent();
}

void FontPanel::paintSwatch(const QColor &color) {
    ColorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(color.name()));
}

void FontPanel::ResetMenus() {
    if (!TextField)
        return;
    const QTextCharFormat format = TextField->currentCharFormat();
    const QFont font = format.font();
    FontMenu->setCurrentFont(font);
    SizeMenu->setCurrentText(
        QString::number(font.pointSizeF() > 0 ? font.pointSizeF() : TextField->font().pointSizeF()));
    BoldButton->setChecked(font.bold());
    italicButton->setChecked(font.italic());
    UnderlineButton->setChecked(font.underline());
    paintSwatch(TextField->textColor());
}

void FontPanel::closeEvent(QCloseEvent *event) {
    EditShowFonts()->setText(QStringLiteral("Show Fonts"));
    QWidget::closeEvent(event);
}
