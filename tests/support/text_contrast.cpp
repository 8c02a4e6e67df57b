#include "support/text_contrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QSignalBlocker>
#include <QWidget>

#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

namespace kelu {

namespace {

double linear(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c) {
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

// A widget's words, the palette role it writes them in, and a way to take them away (false) and
// put them back (true).
struct Words {
    QString text;
    std::function<void(bool)> show;
    QPalette::ColorRole role = QPalette::WindowText;
};

std::optional<Words> wordsOf(QWidget *widget) {
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QString text = label->text();
        if (text.trimmed().isEmpty()) return std::nullopt;
        return Words{text, [label, text](bool shown) { label->setText(shown ? text : QString()); }};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        const QString text = button->text();
        if (text.trimmed().isEmpty()) return std::nullopt;
        return Words{text, [button, text](bool shown) { button->setText(shown ? text : QString()); }, QPalette::ButtonText};
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (edit->echoMode() != QLineEdit::Normal) return std::nullopt;
        const QString text = edit->text();
        if (!text.isEmpty()) {
            const int cursor = edit->cursorPosition();
            return Words{text,
                         [edit, text, cursor](bool shown) {
                             const QSignalBlocker quiet(edit);
                             edit->setText(shown ? text : QString());
                             if (shown) edit->setCursorPosition(cursor);
                         },
                         QPalette::Text};
        }
        const QString hint = edit->placeholderText();
        if (hint.trimmed().isEmpty()) return std::nullopt;
        return Words{hint, [edit, hint](bool shown) { edit->setPlaceholderText(shown ? hint : QString()); },
                     QPalette::PlaceholderText};
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // An editable box shows its text in its line edit, which is walked by itself.
        const int index = combo->currentIndex();
        if (combo->isEditable() || index < 0) return std::nullopt;
        const QString text = combo->itemText(index);
        if (text.trimmed().isEmpty()) return std::nullopt;
        return Words{text,
                     [combo, index, text](bool shown) {
                         const QSignalBlocker quiet(combo);
                         combo->setItemText(index, shown ? text : QString());
                     },
                     QPalette::ButtonText};
    }
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        const QString text = box->title();
        if (text.trimmed().isEmpty()) return std::nullopt;
        return Words{text, [box, text](bool shown) { box->setTitle(shown ? text : QString()); }};
    }
    return std::nullopt;
}

// What the window shows over `area` (window coordinates).
QImage drawn(QWidget *window, const QRect &area) {
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(window->palette().color(QPalette::Window));
    window->render(&image, QPoint(), QRegion(area));
    return image;
}

// Whether `seen` is a blend of `paper` most of the way towards `ink` (the core of a glyph drawn in
// `ink` whose strokes are too thin to reach it anywhere); a colour of another hue, or one much
// nearer the paper, is not.
bool blendOf(const QColor &seen, const QColor &paper, const QColor &ink) {
    const double d[3] = {double(ink.red() - paper.red()), double(ink.green() - paper.green()), double(ink.blue() - paper.blue())};
    const double v[3] = {double(seen.red() - paper.red()), double(seen.green() - paper.green()), double(seen.blue() - paper.blue())};
    const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (length < 1) return false;
    const double t = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / length;
    if (t < 0.6 || t > 1.05) return false;
    double off = 0;
    for (int i = 0; i < 3; ++i) off += (v[i] - t * d[i]) * (v[i] - t * d[i]);
    return off <= 10.0 * 10.0;
}

QString where(const QWidget *widget, const QWidget *root) {
    QStringList path;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        path.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        if (w == root) break;
    }
    return path.join(QLatin1Char('/'));
}

// A text a paint call drew: its words, the colour it was written in (the painter's opacity
// taken in) and where, in the device's coordinates.
struct DrawnText {
    QString text;
    QColor ink;
    QRectF rect;
};

// A paint engine that keeps the texts drawn through it and draws nothing.
class TextRecordingEngine : public QPaintEngine {
public:
    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &at, const QTextItem &item) override {
        QColor ink = painter()->pen().color();
        ink.setAlphaF(float(ink.alphaF() * painter()->opacity()));
        const QRectF local(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        texts.push_back({item.text(), ink, painter()->combinedTransform().mapRect(local)});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> texts;
};

// A device of a widget's size whose painting only records its texts; its measures are those of
// an image, so texts are laid out as on the screen.
class TextRecorder : public QPaintDevice {
public:
    explicit TextRecorder(QSize size) : _image(size, QImage::Format_RGB32) {}
    QPaintEngine *paintEngine() const override { return &_engine; }
    std::vector<DrawnText> &texts() { return _engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return _image.width();
        case PdmHeight: return _image.height();
        case PdmWidthMM: return _image.widthMM();
        case PdmHeightMM: return _image.heightMM();
        case PdmNumColors: return _image.colorCount();
        case PdmDepth: return _image.depth();
        case PdmDpiX: return _image.logicalDpiX();
        case PdmDpiY: return _image.logicalDpiY();
        case PdmPhysicalDpiX: return _image.physicalDpiX();
        case PdmPhysicalDpiY: return _image.physicalDpiY();
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QImage _image;
    mutable TextRecordingEngine _engine;
};

// The texts an item view's delegates paint: each text the viewport draws (its children left
// out, they are checked by themselves), written in the colour its delegate chose, against the
// commonest colour where it stands on the screen.
void checkItemView(QAbstractItemView *view, QWidget *root, double least, std::vector<std::string> &faults) {
    QWidget *viewport = view->viewport();
    QWidget *window = root->window();
    const QRegion seen = viewport->visibleRegion();
    if (seen.isEmpty()) return;
    TextRecorder recorder(viewport->size());
    viewport->render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QPoint origin = viewport->mapTo(window, QPoint(0, 0));
    const QRect area = seen.boundingRect().translated(origin) & window->rect();
    if (area.isEmpty()) return;
    const QImage image = drawn(window, area);
    for (const DrawnText &drawnText : recorder.texts()) {
        if (drawnText.text.trimmed().isEmpty()) continue;
        const QRect onScreen = drawnText.rect.toAlignedRect().translated(origin) & area;
        if (onScreen.isEmpty() || !seen.intersects(onScreen.translated(-origin))) continue;
        std::unordered_map<QRgb, int> under;
        const QRect inImage = onScreen.translated(-area.topLeft());
        for (int y = inImage.top(); y <= inImage.bottom(); ++y) {
            for (int x = inImage.left(); x <= inImage.right(); ++x) ++under[image.pixel(x, y)];
        }
        QRgb paper = under.begin()->first;
        for (const auto &[colour, count] : under)
            if (count > under[paper]) paper = colour;
        const QColor back = QColor::fromRgb(paper);
        QColor ink = drawnText.ink;
        if (ink.alpha() < 255) {
            const double a = ink.alphaF();
            ink = QColor::fromRgbF(float(ink.redF() * a + back.redF() * (1 - a)), float(ink.greenF() * a + back.greenF() * (1 - a)),
                                   float(ink.blueF() * a + back.blueF() * (1 - a)));
        }
        const double ratio = contrastRatio(ink, back);
        if (ratio + 1e-9 < least) {
            faults.push_back(QStringLiteral("%1 \"%2\": %3 on %4 = %5")
                                 .arg(where(view, root), drawnText.text.left(40).simplified(), ink.name(), back.name(),
                                      QString::number(ratio, 'f', 2))
                                 .toStdString());
        }
    }
}

}  // namespace

double contrastRatio(const QColor &a, const QColor &b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> unreadableTexts(QWidget *root, double least) {
    std::vector<std::string> faults;
    QWidget *window = root->window();
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        if (widget->window() != window || !widget->isVisible() || !widget->isEnabled()) continue;
        const QRegion seen = widget->visibleRegion();
        if (seen.isEmpty()) continue;
        if (auto *view = qobject_cast<QAbstractItemView *>(widget)) checkItemView(view, root, least, faults);
        const std::optional<Words> words = wordsOf(widget);
        if (!words) continue;
        const QRect area = seen.boundingRect().translated(widget->mapTo(window, QPoint(0, 0))) & window->rect();
        if (area.isEmpty()) continue;
        const QImage with = drawn(window, area);
        words->show(false);
        const QImage without = drawn(window, area);
        words->show(true);

        // The background: the commonest colour where the words were.
        std::unordered_map<QRgb, int> under;
        std::vector<QPoint> ink;
        for (int y = 0; y < with.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(with.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(without.constScanLine(y));
            for (int x = 0; x < with.width(); ++x) {
                if (a[x] == b[x]) continue;
                ink.emplace_back(x, y);
                ++under[b[x]];
            }
        }
        const QString text = words->text.left(40).simplified();
        if (ink.empty()) {
            faults.push_back(QStringLiteral("%1 \"%2\": its words draw nothing").arg(where(widget, root), text).toStdString());
            continue;
        }
        QRgb paper = under.begin()->first;
        for (const auto &[colour, count] : under)
            if (count > under[paper]) paper = colour;
        // The text colour: the pixel of the words that stands out most (the others are its
        // edges, blended with the background).
        QColor best;
        double ratio = 0;
        for (const QPoint &p : ink) {
            const QColor colour = QColor::fromRgb(with.pixel(p));
            const double r = contrastRatio(colour, QColor::fromRgb(paper));
            if (r > ratio) {
                ratio = r;
                best = colour;
            }
        }
        // Thin strokes never reach the colour they are drawn in: when what is drawn is a blend
        // towards the widget's own text colour, that colour is the text's.
        QColor own = widget->palette().color(QPalette::Active, words->role);
        if (own.alpha() < 255) {
            const QColor under = QColor::fromRgb(paper);
            const double a = own.alphaF();
            own = QColor::fromRgbF(float(own.redF() * a + under.redF() * (1 - a)), float(own.greenF() * a + under.greenF() * (1 - a)),
                                   float(own.blueF() * a + under.blueF() * (1 - a)));
        }
        if (blendOf(best, QColor::fromRgb(paper), own) && contrastRatio(own, QColor::fromRgb(paper)) > ratio) {
            best = own;
            ratio = contrastRatio(own, QColor::fromRgb(paper));
        }
        if (ratio + 1e-9 < least) {
            faults.push_back(QStringLiteral("%1 \"%2\": %3 on %4 = %5")
                                 .arg(where(widget, root), text, best.name(), QColor::fromRgb(paper).name(),
                                      QString::number(ratio, 'f', 2))
                                 .toStdString());
        }
    }
    return faults;
}

}  // namespace kelu
