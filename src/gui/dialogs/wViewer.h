#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

// A window that shows one HTML text (help pages) with a "Done" button. It
// follows no link and fetches nothing: what it shows is the text it was given.
class wViewer : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(wViewer)

public:
    explicit wViewer(QWidget *parent = nullptr);

    void loadHtml(const QString &html);
    QTextBrowser *htmlPreview() const { return preview_; }
    QPushButton *bDone() const { return done_; }

private:
    QTextBrowser *preview_ = nullptr;
    QPushButton *done_ = nullptr;
};
