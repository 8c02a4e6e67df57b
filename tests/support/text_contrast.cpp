#include "support/text_contrast.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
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

// A widget's words and a way to take them away (false) and put them back (true).
struct Words {
    QString text;
    std::function<void(bool)> show;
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
        return Words{text, [button, text](bool shown) { button->setText(shown ? text : QString()); }};
    }
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (edit->echoMode() != QLineEdit::Normal) return std::nullopt;
        const QString text = edit->text();
        if (!text.isEmpty()) {
            const int cursor = edit->cursorPosition();
            return Words{text, [edit, text, cursor](bool shown) {
                             const QSignalBlocker quiet(edit);
                             edit->setText(shown ? text : QString());
                             if (shown) edit->setCursorPosition(cursor);
                         }};
        }
        const QString hint = edit->placeholderText();
        if (hint.trimmed().isEmpty()) return std::nullopt;
        return Words{hint, [edit, hint](bool shown) { edit->setPlaceholderText(shown ? hint : QString()); }};
    }
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // An editable box shows its text in its line edit, which is walked by itself.
        const int index = combo->currentIndex();
        if (combo->isEditable() || index < 0) return std::nullopt;
        const QString text = combo->itemText(index);
        if (text.trimmed().isEmpty()) return std::nullopt;
        return Words{text, [combo, index, text](bool shown) {
                         const QSignalBlocker quiet(combo);
                         combo->setItemText(index, shown ? text : QString());
                     }};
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

QString where(const QWidget *widget, const QWidget *root) {
    QStringList path;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        path.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
        if (w == root) break;
    }
    return path.join(QLatin1Char('/'));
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
