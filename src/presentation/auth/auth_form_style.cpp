/*
 * Makes the styled labels, input fields and link buttons of the auth forms, so that their sizes
 * and colours are set in one place. Each function returns a new widget without a parent, which the
 * caller puts into a layout. Colours are read from the palette at the call and written into the
 * style sheet as fixed names, so a widget made before a theme change keeps its old colours until
 * it is built again. latinField builds on field, and wrappingLink on WrappingButton, which shows
 * its words in a label because a plain push button does not wrap text.
 */
#include "presentation/auth/auth_form_style.h"

#include "core/theme/app_colors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

// A flat button whose label wraps: its size follows the label's height for the given width.
class WrappingButton : public QPushButton {
public:
    // The words go to the inner label only, so the button's own text() stays empty. The label is
    // made without a parent, and the layout below hands it to the button, which then owns it.
    explicit WrappingButton(const QString &text) : _label(new QLabel(text)) {
        _label->setWordWrap(true);
        _label->setAlignment(Qt::AlignCenter);
        // The label covers the middle of the button; with this, presses and hovering over the
        // words reach the button.
        _label->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->addWidget(_label);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // QPushButton would measure its own text, which is empty here, so both size hints come from
    // the layout around the label.
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    // The margins count in the result: at a width of 200 the label has 200 - 6 - 6 = 188 for its
    // words, and the height is that of the wrapped lines plus 12.
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
    QLabel *label() const { return _label; }

private:
    QLabel *_label;
};

// A link's words: the theme's accent, which reads on the form in either theme (the brand's fill
// colour does not on the dark one).
QColor linkColour() { return AppColors::paletteOf(nullptr).accent; }

}  // namespace

namespace AuthForm {

QLabel *title(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("formTitle"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: 800; color: %1;")
                             .arg(AppColors::paletteOf(nullptr).text.name()));
    return label;
}

// Muted changes only the size, 12 instead of 14 pixels; the colour is the secondary one in both
// cases.
QLabel *note(const QString &text, bool muted) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    // Any markup in the text is shown as typed instead of being rendered.
    label->setTextFormat(Qt::PlainText);
    const AppPalette &colors = AppColors::paletteOf(nullptr);
    label->setStyleSheet(QStringLiteral("font-size: %1px; color: %2;")
                             .arg(muted ? 12 : 14)
                             .arg(colors.textSecondary.name()));
    return label;
}

QLineEdit *field(const QString &placeholder) {
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(placeholder);
    edit->setMinimumHeight(44);
    const AppPalette &colors = AppColors::paletteOf(nullptr);
    // The text colour is the palette's, so the placeholder takes the palette's placeholder colour.
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: none; border: 1px solid %2;"
                                       " border-radius: 10px; padding: 0 12px; font-size: 15px; }"
                                       " QLineEdit:focus { border: 2px solid %3; }"
                                       " QLineEdit:disabled { color: %4; }")
                            .arg(colors.surface.name(), colors.inputBorder.name(), AppColor::primary.name(),
                                 colors.textMuted.name()));
    return edit;
}

QLineEdit *latinField(const QString &placeholder) {
    QLineEdit *edit = field(placeholder);
    // Qt mirrors AlignLeft in a right-to-left widget, so the direction is fixed too; together they
    // keep the text at the left on an Arabic form.
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Starts from the field's current font so that only the family changes.
    QFont font = edit->font();
    font.setFamily(QStringLiteral("Poppins"));
    edit->setFont(font);
    return edit;
}

QPushButton *link(const QString &text) {
    auto *button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent;"
                                         " font-weight: 600; padding: 6px; }"
                                         " QPushButton:disabled { color: %2; }")
                              .arg(linkColour().name(), AppColors::paletteOf(nullptr).textMuted.name()));
    return button;
}

QPushButton *wrappingLink(const QString &text) {
    auto *button = new WrappingButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The words belong to the child label, so their colour is set on QLabel, not on QPushButton.
    // Disabling the button disables its children, which brings the second label rule into effect.
    // The 6 pixels that link() sets as padding come from the layout's margins here.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"
                                         " QLabel { color: %1; font-weight: 600; }"
                                         " QLabel:disabled { color: %2; }")
                              .arg(linkColour().name(), AppColors::paletteOf(nullptr).textMuted.name()));
    return button;
}

}  // namespace AuthForm

}  // namespace kelu
