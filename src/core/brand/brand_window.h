// The window shown at start-up: the product's header and a greeting in the current language,
// centred on the page.
#pragma once

#include <QWidget>

class QLabel;

namespace kelu {

class BrandHeader;

class BrandWindow : public QWidget {
    Q_OBJECT
public:
    explicit BrandWindow(QWidget *parent = nullptr);

    // Takes the texts of the current language again (after a language switch).
    void retranslate();

    BrandHeader *header() const { return _header; }
    QLabel *greeting() const { return _greeting; }

private:
    BrandHeader *_header;
    QLabel *_greeting;
};

}  // namespace kelu
