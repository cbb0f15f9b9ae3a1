/*
 * A panel for the pool's proxy settings. Two radio buttons choose a direct connection (index 0) or
 * a proxy (index 1), and the address and port fields are enabled only for the proxy. Initialize
 * loads ProxySettings from the pool's store and must run before SaveSettings, which otherwise
 * returns false with no message. SaveSettings builds settings from the current index and fields,
 * validates them, and hands them to the pool to store.
 */
#include "gui/prefs/ccHTTPSettings.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/pool/PoolDocument.h"
#include "core/prefs/ProxySettings.h"
#include "core/store/FileClass.h"
#include "gui/controls/numberTextField.h"

ccHTTPSettings::ccHTTPSettings(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ccHTTPSettings"));
    setMinimumSize(390, 161);
    direct_ = new QRadioButton(QStringLiteral("Direct connection to the internet"), this);
    direct_->setObjectName(QStringLiteral("rbConnection0"));
    proxy_ = new QRadioButton(QStringLiteral("Manual proxy configuration"), this);
    proxy_->setObjectName(QStringLiteral("rbConnection1"));
    fldProxy_ = new QLineEdit(this);
    fldProxy_->setObjectName(QStringLiteral("fldProxy"));
    fldProxy_->setMinimumWidth(250);
    fldPort_ = new numberTextField(this);
    fldPort_->setObjectName(QStringLiteral("fldPort"));
    fldPort_->setMaximumWidth(70);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(QStringLiteral("HTTP Proxy"), fldProxy_);
    form->addRow(QStringLiteral("Port"), fldPort_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(direct_);
    layout->addWidget(proxy_);
    layout->addLayout(form);
    layout->addStretch();
    // Tab goes through the two fields first, then the radio buttons.
    setTabOrder(fldProxy_, fldPort_);
    setTabOrder(fldPort_, direct_);
    setTabOrder(direct_, proxy_);
    // Only the button turning on acts, so one switch runs rbConnection_Action once rather than
    // once per toggle.
    connect(direct_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbConnection_Action(0);
    });
    connect(proxy_, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbConnection_Action(1);
    });
}

void ccHTTPSettings::Initialize(PoolDocument &pool) {
    pool_ = &pool;
    const ProxySettings s = ProxySettings::load(pool.store());
    // Any type other than 0 selects the proxy button.
    QRadioButton *button = s.type == 0 ? direct_ : proxy_;
    // setChecked on a button that is already checked emits no toggled signal, so the action is run
    // directly to set rb_index and the fields' state.
    if (button->isChecked())
        rbConnection_Action(s.type);
    else
        button->setChecked(true);
    // The fields are filled after the action, because choosing direct clears them.
    fldProxy_->setText(s.address);
    fldPort_->setText(s.port);
}

void ccHTTPSettings::rbConnection_Action(int index) {
    if (index == 0) {
        // Choosing direct empties both fields, so switching to direct and back loses the typed
        // address and port.
        fldProxy_->clear();
        fldPort_->clear();
    }
    fldProxy_->setEnabled(index != 0);
    fldPort_->setEnabled(index != 0);
    // rb_index is what SaveSettings writes as the connection type.
    rb_index = index;
}

bool ccHTTPSettings::SaveSettings(QString &message, QString &explanation) {
    if (!pool_)
        return false;
    ProxySettings s;
    s.type = rb_index;
    s.address = fldProxy_->text();
    s.port = fldPort_->text();
    // A non-empty first string is the refusal message; the second string is its explanation.
    const QPair<QString, QString> refusal = s.validate();
    if (!refusal.first.isEmpty()) {
        message = refusal.first;
        explanation = refusal.second;
        return false;
    }
    // The settings are captured by value in the callback handed to the pool.
    pool_->rememberSettings([s](FileClass &store) { s.store(store); });
    return true;
}
