// The pieces of detail screens and forms: SectionCard (a titled card around a child),
// DetailRow (a label in a 120 px column and a wrapping value) and StatusChip (a coloured pill).
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>

class QLabel;

namespace kelu {

class SectionCard : public QWidget {
    Q_OBJECT
public:
    // Without a title there is no header row, even with a trailing widget.
    SectionCard(const QString &title, QWidget *trailing, QWidget *child, int padding = 16,
                QWidget *parent = nullptr);
    QLabel *titleLabel() const { return _title; }  // null without a title

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *_title = nullptr;
};

class DetailRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabelWidth = 120;
    DetailRow(const QString &label, const QString &value, const QIcon &icon = {},
              QWidget *parent = nullptr);
    QLabel *labelLabel() const { return _label; }
    QLabel *valueLabel() const { return _value; }

private:
    QLabel *_label;
    QLabel *_value;
};

class StatusChip : public QWidget {
    Q_OBJECT
public:
    StatusChip(const QString &label, const QColor &colour, const QIcon &icon = {},
               QWidget *parent = nullptr);
    // An on/off flag: green "مفعّل" or red "معطّل" unless other labels are given.
    static StatusChip *active(bool flag, const QString &activeLabel = {},
                              const QString &inactiveLabel = {});
    QString label() const;
    QColor colour() const { return _colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *_label;
    QColor _colour;
};

}  // namespace kelu
