#include "core/styles/StyledText.h"

QString StyledText::plainText() const {
    QString out;
    for (const StyleRun &run : runs)
        out += run.text;
    return out;
}
