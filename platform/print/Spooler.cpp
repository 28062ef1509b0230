/*
 * Talks to CUPS over its default connection: lists printers, sends jobs and asks a printer for its
 * state. rawJob and textJob share one sequence of create, start, write and finish; they differ in
 * the document format and in how failure is told, a false result or an Error. refusalReason sends
 * its own IPP request, apart from the job calls, and turns the answer into one Spanish phrase.
 */
#include "platform/print/Spooler.h"

#include "platform/print/Error.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace print {

namespace {

// The destinations of the spooler, freed with the object.
struct Destinos {
    cups_dest_t* lista = nullptr;
    int cuantos = 0;
    // cupsGetDests2 allocates the array and returns its length; both go back together to
    // cupsFreeDests, so a copy of this object would free the array twice.
    Destinos() { cuantos = cupsGetDests2(CUPS_HTTP_DEFAULT, &lista); }
    ~Destinos() { cupsFreeDests(cuantos, lista); }
    Destinos(const Destinos&) = delete;
    Destinos& operator=(const Destinos&) = delete;
};

} // namespace

QStringList printers() {
    const Destinos d;
    QStringList nombres;
    // An entry with an instance is a saved set of options for a queue, not another printer;
    // listing it would repeat the name.
    for (int i = 0; i < d.cuantos; ++i)
        if (!d.lista[i].instance)
            nombres << QString::fromUtf8(d.lista[i].name);
    return nombres;
}

bool hasPrinter(const QString& printer) {
    const QStringList instaladas = printers();
    return std::any_of(instaladas.begin(), instaladas.end(),
                       [&](const QString& nombre) { return nombre.compare(printer, Qt::CaseInsensitive) == 0; });
}

QString defaultPrinter() {
    const Destinos d;
    for (int i = 0; i < d.cuantos; ++i)
        if (d.lista[i].is_default && !d.lista[i].instance)
            return QString::fromUtf8(d.lista[i].name);
    return {};
}

namespace {

// One job of one document in the format; false, with the spooler's reason left for
// cupsLastErrorString, when it did not take the whole job.
bool job(const QString& printer, const QString& title, const QByteArray& data, const char* format) {
    if (printer.isEmpty())
        return false;
    const QByteArray nombre = printer.toUtf8();
    const QByteArray titulo = title.toUtf8();
    const int trabajo = cupsCreateJob(CUPS_HTTP_DEFAULT, nombre.constData(), titulo.constData(), 0, nullptr);
    // Job ids are positive; 0 means that no job was created, so there is nothing to cancel.
    if (trabajo <= 0)
        return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, titulo.constData(), format, 1) !=
        HTTP_STATUS_CONTINUE) {
        // The job already exists at this point and would stay behind without its document if it
        // were not cancelled.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, 0);
        return false;
    }
    // An empty document skips the write and counts as written.
    const bool escrito =
        data.isEmpty() || cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), static_cast<size_t>(data.size())) ==
                              HTTP_STATUS_CONTINUE;
    // Finishing comes even after a failed write, since it ends the request that cupsStartDocument
    // opened and reads the server's answer.
    const bool terminado = cupsFinishDocument(CUPS_HTTP_DEFAULT, nombre.constData()) == IPP_STATUS_OK;
    // A document that finished although its write failed is incomplete, so its job is cancelled.
    if (!escrito && terminado)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, 0);
    return escrito && terminado;
}

} // namespace

bool rawJob(const QString& printer, const QString& title, const QByteArray& data) {
    return job(printer, title, data, CUPS_FORMAT_RAW);
}

void textJob(const QString& printer, const QString& title, const QByteArray& text) {
    if (!hasPrinter(printer))
        throw Error(QStringLiteral("La impresora \"%1\" no existe en el servidor de impresión.").arg(printer));
    if (!job(printer, title, text, CUPS_FORMAT_TEXT))
        throw Error(QStringLiteral("La impresora \"%1\" no recibió el trabajo: %2")
                        .arg(printer, QString::fromUtf8(cupsLastErrorString())));
}

QString refusalReason(const QString& printer) {
    if (printer.isEmpty())
        return QStringLiteral("no hay una impresora predeterminada");
    char uri[HTTP_MAX_URI];
    // The resource is percent-encoded, so a blank or an accent in the printer name still gives a
    // valid URI.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     printer.toUtf8().constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char* const wanted[] = {"printer-state", "printer-state-message", "printer-is-accepting-jobs"};
    // The count 3 must match the entries of `wanted`.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    // cupsDoRequest frees the request itself; only the response is left to delete.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    const std::unique_ptr<ipp_t, decltype(&ippDelete)> owned(response, &ippDelete);
    // Statuses up to this one are IPP's successful ones; a higher one, or no response at all, is
    // told as a printer that is not installed.
    if (!response || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE)
        return QStringLiteral("la impresora no está instalada");
    ipp_attribute_t* message = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT);
    const QString reason = message ? QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed() : QString();
    const QString withReason = reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + u')';
    ipp_attribute_t* accepting = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    // Tested before the stopped state, so a printer in both conditions is told as not accepting
    // jobs.
    if (accepting && !ippGetBoolean(accepting, 0))
        return QStringLiteral("la impresora no está aceptando trabajos") + withReason;
    ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
    if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
        return QStringLiteral("la impresora está detenida") + withReason;
    return QStringLiteral("el trabajo no llegó completo a la impresora") + withReason;
}

} // namespace print
