// Palette colours written into style sheets. A screen that needs a style sheet of its own for
// shape (radius, padding, size) takes its colours from the palette through these, never as
// literals.
#pragma once

#include <QColor>
#include <QString>

namespace kelu::AppCss {

// "#rrggbb", or "rgba(r, g, b, a)" for a translucent colour.
QString color(const QColor &colour);
// The colour at a light opacity: the background behind a text or mark of that colour (the
// palette's text colours read on it).
QString tint(const QColor &colour, double opacity = 0.1);
// A darker layer over a fill of `AppColor` (the buttons on the till's bars), where white text
// still reads.
QString shade(double opacity = 0.2);
// The style sheet of a text in `colour`, then `shape` ("font-size: 12px;").
QString text(const QColor &colour, const QString &shape = {});

}  // namespace kelu::AppCss
