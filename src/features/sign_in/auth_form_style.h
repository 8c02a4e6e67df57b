// Small pieces the forms before a session share: the title, a muted note, a text field in the
// theme's look, and the left-to-right Latin field of account IDs, e-mail addresses and codes.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kelu {

namespace AuthForm {

QLabel *title(const QString &text);
QLabel *note(const QString &text, bool muted = true);
QLineEdit *field(const QString &placeholder = {});
// Always left to right in the Latin font, whatever the interface language.
QLineEdit *latinField(const QString &placeholder = {});
// A flat text button in the brand colour.
QPushButton *link(const QString &text);
// The same for a long text: it wraps over as many lines as the width asks.
QPushButton *wrappingLink(const QString &text);

}  // namespace AuthForm

}  // namespace kelu
