// RstTopBar: the restaurant's top bar (the floor screen's), in the brand teal: the brand mark,
// the title over a subtitle of the company and user texts (the non-empty ones joined with
// " · ", the user left out when compact), then the actions in the given order. 60 px high, or
// 56 when compact; the floor screen sets compact on a window narrower than 720 px.
#pragma once

#include <QWidget>

#include <vector>

class QHBoxLayout;
class QLabel;

namespace kelu {

class RstTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCompactBelow = 720;

    RstTopBar(const QString &title, const QString &company, const QString &user, bool compact,
              std::vector<QWidget *> actions, QWidget *parent = nullptr);

    // The subtitle line for these parts ("" when both are empty).
    static QString subtitleOf(const QString &company, const QString &user, bool compact);

    QLabel *titleLabel() const { return _title; }
    QLabel *subtitleLabel() const { return _subtitle; } // hidden when empty
    bool compact() const { return _compact; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _compact;
    QLabel *_title = nullptr;
    QLabel *_subtitle = nullptr;
};

// The app bar of the other restaurant screens: teal, a bold 17 px white title, then the actions;
// an optional bottom part (tabs) below.
class RstAppBar : public QWidget {
    Q_OBJECT
public:
    RstAppBar(const QString &title, std::vector<QWidget *> actions = {}, QWidget *bottom = nullptr,
              QWidget *parent = nullptr);
    QLabel *titleLabel() const { return _title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *_title = nullptr;
};

}  // namespace kelu
