/*
 * Splits a template once into literal pieces and tag pieces, then builds pages from those pieces.
 * The constructor finds every occurrence of each tag without regard to case, orders the
 * occurrences by position and drops any that overlap one already taken. Each tag piece records
 * whether it is the tag's first occurrence. fill, fillValues and partiallyFilled each walk the
 * pieces in a single pass. A tag piece either takes its value or keeps the text as written, so a
 * value is never searched again for tags.
 */
#include "core/reports/PageTemplate.h"

#include <algorithm>

PageTemplate::PageTemplate(const QString &text, const QStringList &tags) : tags_(tags) {
    struct Hit {
        qsizetype at;
        qsizetype length;
        int tag;
    };
    QList<Hit> hits;
    for (int t = 0; t < tags.size(); ++t) {
        const QString &tag = tags.at(t);
        if (tag.isEmpty())
            continue;
        // The next search starts after the end of this occurrence, so occurrences of one tag never
        // overlap each other.
        for (qsizetype at = text.indexOf(tag, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(tag, at + tag.size(), Qt::CaseInsensitive))
            hits.append(Hit{at, tag.size(), t});
    }
    // For text "a#X#b#X#" and tag "#X#", the hits fall at 1 and 5. That gives the pieces "a", the
    // tag (first), "b" and the tag (not first); nothing is left after position 8.
    std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.at < b.at; });
    qsizetype pos = 0;
    QList<bool> seen(tags.size(), false);
    for (const Hit &hit : hits) {
        if (hit.at < pos)
            continue; // overlaps a tag already taken
        if (hit.at > pos)
            pieces_.append(Piece{text.mid(pos, hit.at - pos), -1, false});
        // The tag piece keeps the text as written in the template, so an unfilled tag comes out in
        // its original letter case.
        pieces_.append(Piece{text.mid(hit.at, hit.length), hit.tag, !seen.at(hit.tag)});
        seen[hit.tag] = true;
        pos = hit.at + hit.length;
    }
    if (pos < text.size())
        pieces_.append(Piece{text.mid(pos), -1, false});
}

QString PageTemplate::fill(const QHash<QString, QString> &values, const QStringList &every) const {
    // The reserve counts every value once, whether or not it is used or used many times, so it is
    // only an estimate of the final size.
    qsizetype size = 0;
    for (const Piece &p : pieces_)
        size += p.text.size();
    for (const QString &v : values)
        size += v.size();
    QString out;
    out.reserve(size);
    for (const Piece &p : pieces_) {
        if (p.tag < 0) {
            out += p.text;
            continue;
        }
        const QString &tag = tags_.at(p.tag);
        const auto value = values.constFind(tag);
        // A tag missing from values is written back as its original text, even when the tag is
        // listed in every.
        if (value != values.constEnd() && (p.first || every.contains(tag)))
            out += value.value();
        else
            out += p.text;
    }
    return out;
}

QString PageTemplate::fillValues(const Values &values) const {
    qsizetype size = 0;
    for (const Piece &p : pieces_)
        size += p.text.size();
    for (const std::optional<QString> &v : values)
        size += v ? v->size() : 0;
    QString out;
    out.reserve(size);
    for (const Piece &p : pieces_) {
        // A tag whose index lies beyond the end of values counts as having no value. Values are
        // placed at first occurrences only.
        const std::optional<QString> *value =
            p.tag >= 0 && size_t(p.tag) < values.size() ? &values[p.tag] : nullptr;
        if (value && *value && p.first)
            out += **value;
        else
            out += p.text;
    }
    return out;
}

PageTemplate PageTemplate::partiallyFilled(const QHash<QString, QString> &values,
                                           const QStringList &every) const {
    PageTemplate result;
    result.tags_ = tags_;
    for (const Piece &p : pieces_) {
        // A filled tag becomes literal text and is merged into a preceding literal piece, so the
        // result holds no adjacent literal pieces.
        if (p.tag >= 0 && (p.first || every.contains(tags_.at(p.tag))) && values.contains(tags_.at(p.tag))) {
            const QString &value = values.value(tags_.at(p.tag));
            if (!result.pieces_.isEmpty() && result.pieces_.last().tag < 0)
                result.pieces_.last().text += value;
            else
                result.pieces_.append(Piece{value, -1, false});
            continue;
        }
        if (p.tag < 0 && !result.pieces_.isEmpty() && result.pieces_.last().tag < 0)
            result.pieces_.last().text += p.text;
        else
            result.pieces_.append(p);
    }
    return result;
}
