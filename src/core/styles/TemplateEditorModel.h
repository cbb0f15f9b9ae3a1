#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class FileClass;

// What the template editor window edits, without widgets: the working text of
// each of the ten templates a pool stores under their file names, the text
// each had when the editor opened, and the built-in defaults.
//
// The rows are those of the editor's popup, separators included (a separator
// row has an empty key and empty texts).
class TemplateEditorModel {
public:
    struct Row {
        QString caption; // the popup text; empty for a separator
        QString key;     // the pool key and template name; empty for a separator
        bool isSeparator() const { return key.isEmpty(); }
    };
    static const QList<Row> &rows();
    // The row the web entry form page opens on: the form without submit for
    // "Just the Form", otherwise the horizontal or vertical form.
    static int webEntryFormRow(bool justTheForm, bool horizontal);

    // Each template's text: the text the pool's store holds (also an empty
    // one) or the built-in default of its name, which builtIn gives (the
    // template store's).
    TemplateEditorModel(const FileClass &store, const std::function<QString(const QString &name)> &builtIn);

    int rowCount() const { return int(rows().size()); }
    QString text(int row) const { return template_.value(row); }
    void setText(int row, const QString &text);
    QString originalText(int row) const { return originalTemplate_.value(row); }
    QString defaultText(int row) const { return defaultTemplate_.value(row); }
    QString key(int row) const { return reportName_.value(row); }

    // Stores every template's working text under its key through
    // storeTemplate (name, text), the pool document's setTemplateText.
    void save(const std::function<void(const QString &name, const QString &text)> &storeTemplate) const;

private:
    QStringList defaultTemplate_;
    QStringList originalTemplate_;
    QStringList reportName_;
    QStringList template_;
};
