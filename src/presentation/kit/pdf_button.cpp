/*
 * Runs one PDF request at a time from a tool button or the print command. Both ways lead to print,
 * which turns the busy state on, starts the task and turns it off again in the launcher's
 * callback. _setBusy keeps the flag, the button, the visible face and the command's handler in
 * step, so the state should change only through it.
 */
#include "presentation/kit/pdf_button.h"

#include "core/l10n/kit_texts.h"
#include "data/v2/v2.h"
#include "presentation/kit/document_pdf.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/busy_spinner.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

PdfButton::PdfButton(V2Api &api, QString kind, qint64 id, QString title, QWidget *parent)
    : QWidget(parent), _api(api), _kind(std::move(kind)), _id(id), _title(std::move(title)),
      _button(new QToolButton), _face(new QStackedWidget),
      _launcher(new TaskLauncher(this, QStringLiteral("document pdf"))) {
    setObjectName(QStringLiteral("pdfButton"));
    _button->setToolTip(KitTexts::pdfTooltip());
    _button->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    connect(_button, &QToolButton::clicked, this, &PdfButton::print);
    _face->addWidget(_button);
    // The order of the two pages matters: _setBusy shows the button as index 0 and the spinner as
    // index 1.
    _face->addWidget(new BusySpinner(20));
    _scope = new DeskCommandScope(DeskCommand::print, [this] { print(); }, _face);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scope);
}

void PdfButton::print() {
    // Drops a second call made from code while the first is running, which the disabled button
    // alone would not stop.
    if (_busy) return;
    _setBusy(true);
    _launcher->start(openDocumentPdf(this, _api, V2::printDoc(_kind, _id), _title), [this] { _setBusy(false); });
}

void PdfButton::_setBusy(bool busy) {
    _busy = busy;
    _button->setEnabled(!busy);
    _face->setCurrentIndex(busy ? 1 : 0);
    // While busy Ctrl+P is taken and does nothing.
    if (busy) {
        _scope->setOnInvoke([] {});
    } else {
        _scope->setOnInvoke([this] { print(); });
    }
}

}  // namespace kelu
