// Fitting a one-line text into a fixed width: the font is condensed only as much as the text needs.
#pragma once

#include <QFont>
#include <QString>

namespace forms {

// The narrowest a text is condensed to, as a horizontal stretch in percent; a text wider even then is cut.
inline constexpr int kNarrowestStretch = 50;

// Width the text takes when drawn in `font`, in device-independent pixels: its advance, or its ink where
// that reaches further (italic overhang).
qreal TextWidth(const QFont& font, const QString& text);

// `base` itself when `text` fits `width`; else `base` condensed just enough for it to fit, but never
// narrower than kNarrowestStretch.
QFont FittedFont(const QFont& base, const QString& text, qreal width);

// The text as one line: control characters and line or paragraph separators (which a hostile ranking file
// may hold) become U+FFFD, so nothing breaks the line or moves the pen unseen.
QString OneLine(const QString& text);

} // namespace forms
