#include "restaurant/print/rst_network_transport.h"

#include "data/services/printing/network_print_job.h"
#include "data/services/printing/print_message.h"
#include "domain/printing/print_result.h"

#include <QCoro/QCoroSignal>

#include <memory>

namespace kelu {

RstSendOutcome RstSendOutcome::of(const kelu::PrintResult &result, bool bytesSent) {
    if (result.ok()) return RstSendOutcome{.ok = true, .bytesSent = bytesSent};
    // The queue keeps the failure's text in the current language, as the till shows it.
    return RstSendOutcome{.message = kelu::printMessage(result).toStdString(), .bytesSent = bytesSent};
}

QCoro::Task<RstSendOutcome> RstNetworkTransport::send(RstPrinterTarget target, kelu::EscPosBytes bytes) const {
    if (target.type != "network") co_return RstSendOutcome{.message = "unsupported printer type: " + target.type};
    const QString host = QString::fromStdString(target.host.value_or(std::string())).trimmed();
    if (host.isEmpty()) co_return RstSendOutcome{.message = "لم يُحدَّد عنوان الطابعة"};
    if (target.port <= 0 || target.port > 65535)
        co_return RstSendOutcome{.message = "تعذّر الاتصال بالطابعة الشبكية: invalid port " + std::to_string(target.port)};
    // The job may end inside one of its socket's signals, so it is deleted from the event loop.
    std::unique_ptr<kelu::NetworkPrintJob, void (*)(kelu::NetworkPrintJob *)> job(
        new kelu::NetworkPrintJob(_timeouts.connect, _timeouts.stall), [](kelu::NetworkPrintJob *j) { j->deleteLater(); });
    // The job reports progress only once it is connected and writing.
    auto sent = std::make_shared<bool>(false);
    QObject::connect(job.get(), &kelu::NetworkPrintJob::progressed, job.get(), [sent] { *sent = true; });
    job->start(host, quint16(target.port));
    job->append(kelu::toByteArray(bytes));
    job->endOfData();
    if (!job->isFinished()) co_await qCoro(job.get(), &kelu::NetworkPrintJob::finished);
    co_return RstSendOutcome::of(job->result(), *sent);
}

RstPrintTransport RstNetworkTransport::function() const {
    return [this](RstPrinterTarget target, kelu::EscPosBytes bytes) { return send(std::move(target), std::move(bytes)); };
}

}  // namespace kelu
