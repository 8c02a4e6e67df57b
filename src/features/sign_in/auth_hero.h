// The hero of the sign-in frame: the intro (badge, two-line title, subtitle), the check marks,
// the three feature cards and the footer. Compact: a 28 px title instead of 40, a 15 px subtitle
// instead of 17, cards with their titles only and tighter gaps.
#pragma once

#include <QScrollArea>
#include <QWidget>

namespace kelu {

namespace AuthHero {

QWidget *intro(bool compact);
QWidget *checks();
QWidget *features(bool compact);
QWidget *footer();

}  // namespace AuthHero

// The hero column of the wide layout: it scrolls, centres its content vertically and turns
// compact when the height it is given is below 700 px.
class HeroPanel : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kCompactBelow = 700;
    static bool compactFor(int height) { return height < kCompactBelow; }

    explicit HeroPanel(QWidget *parent = nullptr);
    bool compact() const { return _compact; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _fill(bool compact);
    bool _compact = false;
    bool _filled = false;
};

}  // namespace kelu
