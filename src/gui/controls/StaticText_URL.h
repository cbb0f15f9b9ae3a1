#pragma once

#include <QLabel>

#include <functional>

class QUrl;

// A label that shows a web or mail address and opens it with the desktop's
// default application when clicked. Only http, https and mailto addresses
// are ever opened.
class StaticText_URL : public QLabel {
    Q_OBJECT
public:
    explicit StaticText_URL(QWidget *parent = nullptr);
    explicit StaticText_URL(const QString &text, QWidget *parent = nullptr);

    // Test seam: what hands an address to the desktop (QDesktopServices by default).
    static void setUrlOpener(std::function<bool(const QUrl &)> opener);

    // Opens the label's text when it is an address that may be opened;
    // false when it is not.
    bool openAddress();

protected:
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setTextColor(const QColor &color);
    bool mOpened = false;
};
