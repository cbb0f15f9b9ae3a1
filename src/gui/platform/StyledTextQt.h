#pragma once

#include <optional>

#include "core/styles/StyledText.h"

class QTextDocument;
class QTextEdit;

// Styled text in and out of Qt's text documents. A run's empty font name and
// zero size leave the area's own font and size; line breaks of either kind
// become paragraph breaks, and come back out as line feeds.
namespace StyledTextQt {

// Replaces the document's text by the styled text (none: an empty document).
void setStyledText(QTextDocument *document, const std::optional<StyledText> &text);
void setStyledText(QTextEdit *area, const std::optional<StyledText> &text);
// The runs of a document: one run per stretch of one style.
StyledText styledText(const QTextDocument *document);

} // namespace StyledTextQt
