// Style sheets, styled-text XML and HTML text from pools, report definitions
// and the previous edition's files: the style sheet reader (a sheet written
// back must read into the same rules), the styled-text XML reader (a text
// written back must read into the same runs) and the HTML-subset scan.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "core/styles/CSSengine.h"
#include "core/styles/HtmlSubset.h"
#include "core/styles/XMLStyledText.h"
#include "core/styles/cssTheme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    CSSengine sheet;
    sheet.LoadStylesFromText(text);
    const QString written = sheet.SaveStylesToString();
    CSSengine again;
    again.LoadStylesFromText(written);
    if (again.SaveStylesToString() != written)
        __builtin_trap();
    for (const StyleClass &style : sheet.styles)
        CSSengine::HtmlHexToColor(style.values.join(QString()));

    if (const auto styled = XMLStyledText::LoadStyleFromString(text)) {
        const auto back =
            XMLStyledText::LoadStyleFromString(XMLStyledText::ToString(*styled, QStringLiteral("Arial")));
        if (!styled->plainText().isEmpty() && (!back || back->plainText() != styled->plainText()))
            __builtin_trap();
    }

    const HtmlSubset::Rendering r = HtmlSubset::Render(text, 12);
    for (const QList<HtmlSubset::Span> *spans : {&r.bolds, &r.italics, &r.links, &r.sizes})
        for (const HtmlSubset::Span &span : *spans)
            if (span.start < 0)
                __builtin_trap();
    cssTheme::LoadThemes(text);
    return 0;
}
