/*
 * Asks CUPS whether a queue is known, takes jobs or is stopped, and puts refusals into words.
 * QueryPrintQueue reads the destination's options and, for a queue that refuses jobs, makes a
 * second request for the administrator's message. LastPrintSystemRefusal reads the library's last
 * status, which a later request replaces, so a job's answer has to be fetched before a queue is
 * queried.
 */
#include "printing/print_queue.h"

#include <QByteArray>

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>

namespace quib {

namespace {

QString TextOf(const char* text) { return text ? QString::fromUtf8(text).trimmed() : QString(); }

// The message the queue's administrator left with its state ("cupsreject -r"), which the
// destination's options do not carry; empty when it has none or cannot be asked.
QString StateMessageOf(const char* printerUri) {
    if (!printerUri || !*printerUri) return QString();
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    // cupsDoRequest frees the request.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString message;
    // A failed request gives no response and leaves the message empty. The text is copied before
    // ippDelete frees the attribute that holds it.
    if (response) {
        if (ipp_attribute_t* attribute = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            message = TextOf(ippGetString(attribute, 0, nullptr));
        ippDelete(response);
    }
    return message;
}

}  // namespace

PrintQueueState QueryPrintQueue(const QString& queue) {
    PrintQueueState state;
    const QByteArray full = queue.toUtf8();
    // "PDF/draft" splits at the first slash into queue "PDF" and instance "draft"; "PDF" alone
    // passes a null instance.
    const qsizetype slash = full.indexOf('/');
    const QByteArray name = slash < 0 ? full : full.left(slash);
    const QByteArray instance = slash < 0 ? QByteArray() : full.mid(slash + 1);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest) {
        state.reason = LastPrintSystemRefusal();
        return state;
    }
    state.answered = true;
    const auto option = [dest](const char* key) { return cupsGetOption(key, dest->num_options, dest->options); };
    // A queue that does not say otherwise takes jobs.
    const char* accepting = option("printer-is-accepting-jobs");
    state.accepting = !accepting || std::strcmp(accepting, "false") != 0;
    const char* printerState = option("printer-state");
    // The option holds the state as decimal text: "5" is IPP_PSTATE_STOPPED, and a missing option
    // counts as not paused.
    state.paused = printerState && std::atoi(printerState) == IPP_PSTATE_STOPPED;
    if (!state.accepting) {
        state.reason = StateMessageOf(option("printer-uri-supported"));
        if (state.reason.isEmpty()) {
            const QString reasons = TextOf(option("printer-state-reasons"));
            // "none" is the IPP keyword for the absence of a reason, so the reason stays empty.
            if (reasons != QLatin1String("none")) state.reason = reasons;
        }
    }
    // The option texts belong to dest, so it is freed after the last of them is read.
    cupsFreeDests(1, dest);
    return state;
}

QString LastPrintSystemRefusal() {
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) return QString();
    QString reason = TextOf(cupsLastErrorString());
    if (reason.isEmpty()) reason = TextOf(ippErrorString(status));
    return reason;
}

}  // namespace quib
