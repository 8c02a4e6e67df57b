// FieldLabel: the caption above an input of a form before a session: small bold type in the text
// colour, with a small gap below it.
#pragma once

#include <QLabel>

namespace kelu {

class FieldLabel : public QLabel {
    Q_OBJECT
public:
    explicit FieldLabel(const QString &caption, QWidget *parent = nullptr);
};

}  // namespace kelu
