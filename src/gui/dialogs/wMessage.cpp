/*
 * Builds the warning shown on the way to the web entry form while the pool's teams are not
 * current. It has a dark red heading and an explanation from TeamsNotice, a "Don't Show Again" box
 * and Close. The check box starts from TeamsNotice::shownForPool and writes
 * PoolSettings::messageDontShowWebWizard through updateSettings at each toggle. BeforeWebForm
 * decides whether the notice runs at all and tells the caller whether the teams were out of date.
 */
#include "gui/dialogs/wMessage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/model/PoolSettings.h"
#include "core/pool/PoolDocument.h"
#include "core/store/Globals.h"
#include "core/teams/TeamsNotice.h"

wMessage::wMessage(PoolDocument &document, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      doc_(document) {
    setObjectName(QStringLiteral("wMessage"));
    setWindowTitle(QStringLiteral("Warning"));

    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("PushButton1"));
    close_->setAutoDefault(false);
    close_->setMinimumWidth(80);
    dontShow_ = new QCheckBox(QStringLiteral("Don't Show Again"), this);
    dontShow_->setObjectName(QStringLiteral("cbDontShow"));
    dontShow_->setMinimumWidth(200);
    heading_ = new QLabel(TeamsNotice::heading(), this);
    heading_->setObjectName(QStringLiteral("StaticText1_0"));
    heading_->setTextFormat(Qt::PlainText);
    QFont big(QStringLiteral("Arial"));
    big.setPointSize(14);
    big.setBold(true);
    heading_->setFont(big);
    QPalette red = heading_->palette();
    red.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    heading_->setPalette(red);
    QString text = TeamsNotice::explanation();
    // Carriage returns become line feeds so the label breaks the lines; a CR LF pair turns into
    // two line feeds, a blank line, and trimmed() then drops breaks at either end.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    explanation_ = new QLabel(text.trimmed(), this);
    explanation_->setObjectName(QStringLiteral("StaticText1_1"));
    explanation_->setTextFormat(Qt::PlainText);
    explanation_->setWordWrap(true);
    explanation_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps room for the wrapped explanation, which takes the spare height through the row stretch
    // below.
    explanation_->setMinimumSize(431, 180);
    QFont small = explanation_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    explanation_->setFont(small);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 14, 20, 20);
    grid->addWidget(heading_, 0, 0, 1, 2);
    grid->addWidget(explanation_, 1, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->addWidget(dontShow_, 2, 0, Qt::AlignLeft);
    grid->addWidget(close_, 2, 1, Qt::AlignRight);
    resize(471, 271);

    // Checked when the pool says not to show the notice. It is set before the connect below, so
    // this first value writes nothing to the settings.
    dontShow_->setChecked(!TeamsNotice::shownForPool(doc_.store()));
    connect(dontShow_, &QCheckBox::toggled, this, [this](bool on) {
        doc_.updateSettings([on](FileClass &s) { PoolSettings::messageDontShowWebWizard.set(s, on); });
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

bool wMessage::BeforeWebForm(PoolDocument &document, QWidget *parent) {
    // With current teams no notice is built, and false tells the caller the teams were current.
    if (TeamsNotice::teamsAreCurrent(document.store()))
        return false;
    {
        // The notice is built even when the pool says not to show it, and is destroyed at the end
        // of this block.
        wMessage notice(document, parent);
        if (TeamsNotice::shownForPool(document.store())) {
            notice.setWindowModality(Qt::ApplicationModal);
            notice.exec();
        }
        notice.close();
    }
    // Reading the notice changes nothing in the pool; its check box stores
    // its own choice.
    return true;
}
