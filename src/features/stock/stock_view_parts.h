// The small pieces the stock screens share: the number texts (quantities, amounts and money in
// the back office's display form), a document's title while it has no number, a label drawn in
// a colour of meaning, a bold label, a card frame around a few rows, and the error text of a
// failed request.
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

class QLabel;
class QScrollArea;

namespace kelu::features::stock {

QString qtyText(std::optional<double> value);
QString amountText(std::optional<double> value);
QString moneyText(std::optional<double> value);
QString plainNumberText(double value);

// The number, or the prefix followed by the id while the number is empty.
QString titleOr(const std::string &number, const QString &prefix, std::int64_t id);

// A label in the palette's text colour for a colour of meaning; it follows the theme.
QLabel *meaningLabel(const QString &text, const QColor &meaning, const char *objectName = nullptr);
QLabel *boldLabel(const QString &text, double scale = 1.0, const char *objectName = nullptr);
QLabel *plainLabel(const QString &text, const char *objectName = nullptr);
// Puts a label's text on the reading side of the screen, whatever script the text is in.
void alignToReading(QLabel *label, Qt::Alignment vertical = Qt::AlignVCenter);

// A rounded card in the surface colour with a border, as the stock screens' line cards.
class StockCard : public QFrame {
    Q_OBJECT
public:
    explicit StockCard(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The page body in a frameless scroll area that resizes it to its width.
QScrollArea *scrolled(QWidget *inner);

// A failure's text: the server's message, else the fallback.
QString failureText(std::exception_ptr error, const QString &fallback);

}  // namespace kelu::features::stock
