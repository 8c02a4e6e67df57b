// The painted glyphs of the sign-in hero: the smile of the badge (16 px wide), the works-offline
// glyph (24 px) and the sales-at-a-glance bars (22 px). Each scales a fixed grid to its width and
// only strokes; none depends on the theme or the direction, so none ever repaints for a change.
#pragma once

#include <QWidget>

namespace kelu {

enum class AuthGlyph { smile, offline, bars };

class AuthGlyphWidget : public QWidget {
    Q_OBJECT
public:
    explicit AuthGlyphWidget(AuthGlyph glyph, QWidget *parent = nullptr);
    AuthGlyph glyph() const { return _glyph; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AuthGlyph _glyph;
};

// The size of a glyph in logical pixels.
QSizeF authGlyphSize(AuthGlyph glyph);

}  // namespace kelu
