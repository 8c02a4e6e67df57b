// FailureTold: a page's say in how the failure of one of its actions is told. The kit tells a
// failure in an error snackbar (Page::tellFailure); a page that shows some failures itself (a
// form whose refusal lies under its fields) installs a check that says whether it told this one
// already, and then no snackbar shows.
#pragma once

#include <QObject>
#include <QWidget>

#include <exception>
#include <functional>

namespace kelu {

class FailureTold : public QObject {
    Q_OBJECT
public:
    using Check = std::function<bool(std::exception_ptr error)>;

    // Gives the page the check; it lives as long as the page.
    static FailureTold *install(QWidget *page, Check told);
    // Whether one of the page's own checks says it told the failure.
    static bool byPage(const QWidget *page, std::exception_ptr error);

private:
    FailureTold(QWidget *page, Check told);

    Check _told;
};

}  // namespace kelu
