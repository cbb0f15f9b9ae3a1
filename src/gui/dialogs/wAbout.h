#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class StaticText_URL;
class cRectangle;

// The About box: the application's name in large type with a drop shadow,
// the copyright notice, the version and the link to our web site, with a
// Close button. It reads and writes nothing of the pool.
class wAbout : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wAbout)

public:
    explicit wAbout(QWidget *parent = nullptr);

    // The About command: a new box, modal until Close, then closed.
    static void ShowAbout(QWidget *parent = nullptr);

    QLabel *stAppName(int index) const { return index == 0 ? name_ : shadow_; }
    QLabel *stCopyright() const { return copyright_; }
    QLabel *stVersion() const { return version_; }
    StaticText_URL *stWeb() const { return web_; }
    QPushButton *bClose() const { return close_; }

    // The web site's address as the link shows it.
    static QString webSite();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // Only Close dismisses the box: Escape does not.
    void reject() override {}

private:
    cRectangle *panel_ = nullptr;
    QLabel *shadow_ = nullptr;
    QLabel *name_ = nullptr;
    QLabel *copyright_ = nullptr;
    QLabel *version_ = nullptr;
    StaticText_URL *web_ = nullptr;
    QPushButton *close_ = nullptr;
};
