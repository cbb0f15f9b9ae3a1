/*
 * Shows the tips of a tips text one at a time in a read-only text box, styled when TipsText can
 * parse the tip and plain otherwise. The constructor splits the text with TipsText::split and
 * opens on the tip TipsText::firstTip picks from the stored Tips Selection counter. It then
 * restores the stored bounds and wires Next, Previous and the start-up check box. finish runs
 * once, from whichever of a programmatic hide, a close or the destructor comes first. It advances
 * the stored counter and keeps it, with the window's bounds, through rememberSettings.
 */
#include "gui/dialogs/wTips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include "core/app/TipsText.h"
#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "gui/dialogs/StoredBounds.h"
#include "gui/platform/StyledTextQt.h"

namespace {
// Shows one tip: its styled runs, or its text as it stands when it is not
// styled text.
void showStyled(QTextEdit *edit, const QString &tip) {
    const std::optional<StyledText> styled = TipsText::styled(tip);
    if (!styled) {
        edit->setPlainText(TipsText::plainText(tip));
        return;
    }
    // Back at the start, so a long tip shows from its top.
    StyledTextQt::setStyledText(edit, styled);
    edit->moveCursor(QTextCursor::Start);
}
} // namespace

wTips::wTips(PoolDocument &document, const QString &data, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      doc_(document), tips(TipsText::split(data)) {
    setObjectName(QStringLiteral("wTips"));
    setWindowTitle(QStringLiteral("Tallyhouse Tips"));
    setSizeGripEnabled(true);

    efTip_ = new QTextEdit(this);
    efTip_->setObjectName(QStringLiteral("efTip"));
    efTip_->setReadOnly(true);
    efTip_->setTabChangesFocus(true);
    // An ever-present scroll bar keeps the text width the same whether or not a tip needs
    // scrolling.
    efTip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    efTip_->setFontFamily(QStringLiteral("Arial"));
    efTip_->setMinimumSize(120, 60);
    auto *canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    canvas->setFixedSize(65, 67);
    stTipCount_ = new QLabel(QStringLiteral("Tip X of XX"), this);
    stTipCount_->setObjectName(QStringLiteral("stTipCount"));
    stTipCount_->setAlignment(Qt::AlignCenter);
    stTipCount_->setWordWrap(true);
    stTipCount_->setMinimumWidth(73);
    QFont small = stTipCount_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    stTipCount_->setFont(small);
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(80);
        b->setAutoDefault(false);
        return b;
    };
    bNext_ = button("bNext", QStringLiteral("Next"));
    bPrev_ = button("bPrev", QStringLiteral("Previous"));
    bClose_ = button("bClose", QStringLiteral("Close"));
    // Close is the only default button: the others have auto-default off, so Return presses Close
    // even while focus is on Next or Previous.
    bClose_->setDefault(true);
    CheckBox1_ = new QCheckBox(QStringLiteral("Show Tips at startup"), this);
    CheckBox1_->setObjectName(QStringLiteral("CheckBox1"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 14, 20, 20);
    grid->setHorizontalSpacing(17);
    // The tip spans rows 0 to 5 of the left column. Row 2 stretches, so the counter stays under
    // the canvas, Next and Previous sit below it, and Close shares row 6 with the check box.
    grid->addWidget(efTip_, 0, 0, 6, 1);
    grid->addWidget(canvas, 0, 1, Qt::AlignHCenter);
    grid->addWidget(stTipCount_, 1, 1);
    grid->setRowStretch(2, 1);
    grid->addWidget(bNext_, 3, 1);
    grid->addWidget(bPrev_, 4, 1);
    grid->addWidget(bClose_, 6, 1);
    grid->addWidget(CheckBox1_, 6, 0);
    resize(360, 250);

    const FileClass &store = doc_.store();
    // firstTip is given the count as well as the stored counter, so it can place the counter among
    // this text's tips.
    tip_number = TipsText::firstTip(PoolSettings::tipsSelection.get(store), numberOfTips());
    showTip(tip_number);
    // Comes after resize(360, 250): stored bounds replace that size when restore succeeds, and
    // otherwise the window keeps it.
    StoredBounds::restore(store, PoolSettings::tipsWindow, this);
    CheckBox1_->setChecked(PoolSettings::showTipsAtStartup.get(store));

    connect(bNext_, &QPushButton::clicked, this,
            [this] { showTip(TipsText::next(tip_number, numberOfTips())); });
    connect(bPrev_, &QPushButton::clicked, this,
            [this] { showTip(TipsText::previous(tip_number, numberOfTips())); });
    connect(bClose_, &QPushButton::clicked, this, &QDialog::accept);
    // clicked fires only on the user's click, so the setChecked above writes nothing.
    connect(CheckBox1_, &QCheckBox::clicked, this, [this](bool on) {
        // Kept with the pool's next save; no change of the pool itself.
        doc_.rememberSettings([on](FileClass &store) { PoolSettings::showTipsAtStartup.set(store, on); });
    });
    // With one tip or none, both buttons stay disabled.
    bNext_->setEnabled(numberOfTips() > 1);
    bPrev_->setEnabled(numberOfTips() > 1);
}

wTips::~wTips() {
    // Ends the showing if neither a hide nor a close already did; finished_ keeps it to once.
    finish();
}

void wTips::ShowTips(PoolDocument &document, const QString &data, QWidget *parent, const QString &title,
                     bool showCheckBox) {
    wTips window(document, data, parent);
    if (!title.isEmpty())
        window.setWindowTitle(title);
    // Some callers hide the start-up choice; the window works the same without it.
    window.CheckBox1()->setVisible(showCheckBox);
    window.setWindowModality(Qt::ApplicationModal);
    window.exec();
    window.close();
}

void wTips::showTip(int tip) {
    tip_number = tip;
    // QStringList::value gives an empty string for an index out of range, for example when the
    // text has no tips at all, so nothing fails.
    showStyled(efTip_, tips.value(tip));
    stTipCount_->setText(TipsText::counterText(tip, numberOfTips()));
}

void wTips::closeEvent(QCloseEvent *event) {
    // A close that was not preceded by a programmatic hide ends the showing here.
    finish();
    QDialog::closeEvent(event);
}

void wTips::hideEvent(QHideEvent *event) {
    // Close hides the window and its caller then closes it: a hidden window
    // gets no close event, so the showing ends here.
    if (!event->spontaneous())
        finish();
    QDialog::hideEvent(event);
}

void wTips::finish() {
    // Close hides the window, ShowTips then closes it, and the destructor runs: all three reach
    // finish, and only the first one stores anything.
    if (finished_)
        return;
    finished_ = true;
    // The next counter is derived from the stored counter, not from tip_number, so paging through
    // the tips does not change where the next showing starts.
    const int next = TipsText::advancedCounter(PoolSettings::tipsSelection.get(doc_.store()));
    // Kept with the pool's next save; no change of the pool itself.
    doc_.rememberSettings([this, next](FileClass &store) {
        PoolSettings::tipsSelection.set(store, next);
        StoredBounds::store(store, PoolSettings::tipsWindow, this);
    });
}
