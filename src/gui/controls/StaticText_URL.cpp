/*
 * Shows an address as a link-styled label and opens it on mouse release through one opener
 * function shared by all instances, which defaults to QDesktopServices::openUrl. The link styling
 * is applied on the first show. Entering the label changes the text colour, and leaving restores
 * the link colour. openAddress checks the trimmed text with LinkAddress::isOpenable before
 * anything reaches the opener.
 */
#include "gui/controls/StaticText_URL.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

#include "core/controls/LinkAddress.h"

namespace {
// A function-local static shared by every StaticText_URL, so replacing it affects all instances.
std::function<bool(const QUrl &)> &opener() {
    static std::function<bool(const QUrl &)> open = [](const QUrl &url) {
        return QDesktopServices::openUrl(url);
    };
    return open;
}
} // namespace

StaticText_URL::StaticText_URL(QWidget *parent) : QLabel(parent) {}

StaticText_URL::StaticText_URL(const QString &text, QWidget *parent) : QLabel(text, parent) {}

void StaticText_URL::setUrlOpener(std::function<bool(const QUrl &)> open) {
    // An empty function puts the default opener back, so opener() is never left empty.
    opener() = open ? std::move(open) : [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

void StaticText_URL::setTextColor(const QColor &color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void StaticText_URL::showEvent(QShowEvent *event) {
    // mOpened limits the styling to the first show, so a font the owner sets later is not replaced
    // on a re-show.
    if (!mOpened) {
        mOpened = true;
        setTextFormat(Qt::PlainText);
        setTextColor(QColor(0x00, 0x00, 0xFF));
        QFont f = font();
        f.setUnderline(true);
        f.setBold(true);
        setFont(f);
    }
    QLabel::showEvent(event);
}

void StaticText_URL::enterEvent(QEnterEvent *event) {
    setTextColor(QColor(0x99, 0x00, 0x00));
    QLabel::enterEvent(event);
}

void StaticText_URL::leaveEvent(QEvent *event) {
    setTextColor(QColor(0x00, 0x00, 0xFF));
    QLabel::leaveEvent(event);
}

void StaticText_URL::mousePressEvent(QMouseEvent *event) {
    // Accepting keeps the press from propagating to the parent widget.
    event->accept();
}

void StaticText_URL::mouseReleaseEvent(QMouseEvent *event) {
    event->accept();
    // The release opens the address wherever the pointer is at that moment; no position check is
    // made.
    openAddress();
}

bool StaticText_URL::openAddress() {
    const QString address = text().trimmed();
    if (!LinkAddress::isOpenable(address))
        return false;
    // StrictMode makes QUrl reject malformed input rather than correct it.
    return opener()(QUrl(address, QUrl::StrictMode));
}
