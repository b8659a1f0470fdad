// Text fitting by horizontal stretch.
#include "ui/forms/TextFit.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace forms {

qreal TextWidth(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(font);
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
}

QFont FittedFont(const QFont& base, const QString& text, qreal width)
{
    const qreal natural = TextWidth(base, text);
    if (natural <= width)
        return base;
    const int baseStretch = base.stretch() > 0 ? base.stretch() : 100;
    // Glyph advances are rounded at each size, so the linear guess may miss by a step or two.
    int stretch = std::max(kNarrowestStretch, static_cast<int>(std::floor(baseStretch * width / natural)));
    QFont fitted = base;
    fitted.setStretch(stretch);
    for (int tries = 0; tries < 8 && stretch > kNarrowestStretch && TextWidth(fitted, text) > width; ++tries)
        fitted.setStretch(--stretch);
    return fitted;
}

QString OneLine(const QString& text)
{
    QString line = text;
    for (QChar& c : line) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            c = QChar::ReplacementCharacter;
    }
    return line;
}

} // namespace forms
