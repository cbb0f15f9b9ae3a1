#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

// The style sheet editor's preview: a sample page shown with the sheets being
// edited. The page is written into a private temporary folder and shown from
// there; links in it lead nowhere and nothing outside the machine is fetched.
class StylePreview : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StylePreview)

public:
    explicit StylePreview(QWidget *parent = nullptr);

    // Shows the page file; false when it cannot be read.
    bool loadPage(const QString &path);

    QTextBrowser *htmlPreview() const { return htmlPreview_; }
    QPushButton *bDone() const { return bDone_; }

private:
    QTextBrowser *htmlPreview_ = nullptr;
    QPushButton *bDone_ = nullptr;
};
