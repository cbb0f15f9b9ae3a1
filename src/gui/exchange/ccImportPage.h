#pragma once

#include <QWidget>

class ExchangeCommands;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class SmartSplitter;

// Page 3 of the main window, the import page: on the left the group "Import
// from Emails" with the three web-entry roads (a folder of saved mails, one
// mail file or mailbox, pasted mail source), on the right the group "Import
// from Online Database" that holds the online database panel, and between
// them the splitter "Splitterdatabase".
class ccImportPage : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccImportPage)

public:
    explicit ccImportPage(ExchangeCommands &commands, QWidget *parent = nullptr);
    ~ccImportPage() override;

    // Where the splitter stands ("Splitter Database Position").
    int splitterPosition() const { return splitterPos_; }
    void setSplitterPosition(int position);
    // The area of the online database group that its panel fills.
    QWidget *databaseArea() const { return databaseArea_; }

    QGroupBox *GroupBox1() const { return groupEmails_; }
    QGroupBox *GroupBox2() const { return groupDatabase_; }
    QRadioButton *rbEmailImport(int index) const;
    QPushButton *bImportEmail() const { return bImportEmail_; }
    QPushButton *bImportContents() const { return bImportContents_; }
    QPlainTextEdit *efWebEntryContents() const { return efWebEntryContents_; }

    void rbEmailImport_Action(int index);
    void efWebEntryContents_TextChange();
    void bImportEmail_Action();
    void bImportContents_Action();

    // Wide enough for both groups' controls side by side, uncut.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layoutPage();
    int splitterMin() const;
    int splitterMax() const;
    int groupWidth(const QGroupBox *group) const;

    ExchangeCommands &commands_;
    QGroupBox *groupEmails_ = nullptr;
    QGroupBox *groupDatabase_ = nullptr;
    QWidget *databaseArea_ = nullptr;
    SmartSplitter *splitter_ = nullptr;
    QRadioButton *rbEmailImport_[3] = {nullptr, nullptr, nullptr};
    QPushButton *bImportEmail_ = nullptr;
    QPushButton *bImportContents_ = nullptr;
    QPlainTextEdit *efWebEntryContents_ = nullptr;
    int splitterPos_ = 407;
};
