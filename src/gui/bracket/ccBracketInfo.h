#pragma once

#include <QList>
#include <QWidget>

class BracketEditorModel;
class EntryClass;
class QLabel;
class QPlainTextEdit;

// The five info fields of the entry shown on the bracket page, each with the
// label the pool's settings give it, one line or several high. What is typed
// is stored in the shown entry at once.
class ccBracketInfo : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ccBracketInfo)

public:
    explicit ccBracketInfo(QWidget *parent = nullptr);

    // Takes the bracket page's editor model (its pool and the entry shown) and
    // lays the fields out.
    void Initialize(BracketEditorModel &model);
    // Labels and heights from "Entry Field Name N" and "Entry Field Mult Lines N"
    // (N = 2-6); the panel then takes the size its rows need.
    void UpdateAttributes();
    // The entry's five texts into the fields; displayOnly false also stores
    // them into the entry shown. A null entry empties the fields.
    void SetInfoFields(const EntryClass *entry, bool displayOnly);
    void ResetInfoFields();

    QLabel *stInfo(int i) const { return labels_.value(i); }
    QPlainTextEdit *info(int i) const { return fields_.value(i); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void info_TextChange(int i);
    void fitToFields();

    BracketEditorModel *model_ = nullptr;
    bool loading_ = false;
    QList<QLabel *> labels_;
    QList<QPlainTextEdit *> fields_;
};
