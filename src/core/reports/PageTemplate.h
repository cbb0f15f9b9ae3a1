#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A page template read once into literal text and the tags it holds (words
// between two "#", or any other fixed text such as a style sheet's import
// line). Filling walks the template's own tags in one pass: a value goes in
// as it is and is never searched for tags itself.
class PageTemplate {
public:
    // tags: the tags to look for (matched without regard to letter case).
    PageTemplate(const QString &text, const QStringList &tags);

    // Fills the tags: each tag with a value gets it at its first occurrence
    // only, or at every occurrence when it is in every; a tag without a value,
    // and the later occurrences of a first-only tag, stay as they were.
    QString fill(const QHash<QString, QString> &values, const QStringList &every = {}) const;

    // The same fill with the values given by tag position (the order of the
    // tags given to the constructor, see tagIndex), for a template filled
    // many times over: no value is a tag left as it was; every names no tag.
    using Values = std::vector<std::optional<QString>>;
    QString fillValues(const Values &values) const;
    // The position of a tag among the tags given, -1 when it is none of them.
    int tagIndex(const QString &tag) const { return int(tags_.indexOf(tag)); }
    int tagCount() const { return int(tags_.size()); }

    // A template with some tags filled for good, keeping the others as tags
    // (the part of a page that is the same on every page); the tags in every
    // are filled at each occurrence.
    PageTemplate partiallyFilled(const QHash<QString, QString> &values, const QStringList &every = {}) const;

private:
    PageTemplate() = default;
    struct Piece {
        QString text; // literal text, or the tag as written
        int tag = -1; // index into tags_, -1 for literal text
        bool first = false;
    };
    QStringList tags_;
    QList<Piece> pieces_;
};
