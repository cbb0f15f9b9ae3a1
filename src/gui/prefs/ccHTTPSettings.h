#pragma once

#include <QWidget>

class PoolDocument;
class Prompter;
class QLineEdit;
class QRadioButton;
class numberTextField;

// The pool's internet connection, as a panel that a window embeds (the
// preferences' Internet page, the connection settings dialog): a direct
// connection, or a proxy with its address and port.
class ccHTTPSettings : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccHTTPSettings)

public:
    explicit ccHTTPSettings(QWidget *parent = nullptr);

    // Binds the panel to the pool and loads the three settings.
    void Initialize(PoolDocument &pool);
    // Checks the fields; when they are good writes the three settings at once
    // (the pool is not marked modified) and returns true, else returns false
    // with the message and explanation to show and writes nothing.
    bool SaveSettings(QString &message, QString &explanation);

    QRadioButton *rbConnection(int index) const { return index == 0 ? direct_ : proxy_; }
    QLineEdit *fldProxy() const { return fldProxy_; }
    numberTextField *fldPort() const { return fldPort_; }

private:
    void rbConnection_Action(int index);

    PoolDocument *pool_ = nullptr;
    int rb_index = 0;
    QRadioButton *direct_ = nullptr;
    QRadioButton *proxy_ = nullptr;
    QLineEdit *fldProxy_ = nullptr;
    numberTextField *fldPort_ = nullptr;
};
