#include "features/sign_in/auth_form_style.h"

#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

// A flat button whose label wraps: its size follows the label's height for the given width.
class WrappingButton : public QPushButton {
public:
    explicit WrappingButton(const QString &text) : _label(new QLabel(text)) {
        _label->setWordWrap(true);
        _label->setAlignment(Qt::AlignCenter);
        _label->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(AppSpace::xs, AppSpace::xs, AppSpace::xs, AppSpace::xs);
        layout->addWidget(_label);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
    QLabel *label() const { return _label; }

private:
    QLabel *_label;
};

}  // namespace

namespace AuthForm {

QLabel *title(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("formTitle"));
    label->setWordWrap(true);
    AppStyle::setLook(label, {.size = TextSize::figure, .weight = TextWeight::heavy, .tone = TextTone::primary});
    return label;
}

QLabel *note(const QString &text, bool muted) {
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    AppStyle::setLook(label, {.size = muted ? TextSize::caption : TextSize::body, .tone = TextTone::secondary});
    return label;
}

QLineEdit *field(const QString &placeholder) {
    auto *edit = new QLineEdit;
    edit->setPlaceholderText(placeholder);
    edit->setMinimumHeight(44);
    // The text colour is the palette's, so the placeholder takes the palette's placeholder colour.
    edit->setProperty("role", QStringLiteral("signInField"));
    return edit;
}

QLineEdit *latinField(const QString &placeholder) {
    QLineEdit *edit = field(placeholder);
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = edit->font();
    font.setFamily(QStringLiteral("Poppins"));
    edit->setFont(font);
    return edit;
}

QPushButton *link(const QString &text) {
    auto *button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // A link's words are the theme's accent, which reads on the form in either theme (the
    // brand's fill colour does not on the dark one).
    button->setProperty("role", QStringLiteral("signInLink"));
    return button;
}

QPushButton *wrappingLink(const QString &text) {
    auto *button = new WrappingButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("role", QStringLiteral("signInWrappingLink"));
    return button;
}

}  // namespace AuthForm

}  // namespace kelu
