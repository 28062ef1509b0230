#include "platform/print/Spooler.h"

#include "platform/print/Error.h"

#include <cups/cups.h>

#include <algorithm>

namespace print {

namespace {

// The destinations of the spooler, freed with the object.
struct Destinos {
    cups_dest_t* lista = nullptr;
    int cuantos = 0;
    Destinos() { cuantos = cupsGetDests2(CUPS_HTTP_DEFAULT, &lista); }
    ~Destinos() { cupsFreeDests(cuantos, lista); }
    Destinos(const Destinos&) = delete;
    Destinos& operator=(const Destinos&) = delete;
};

} // namespace

QStringList printers() {
    const Destinos d;
    QStringList nombres;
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
    if (trabajo <= 0)
        return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, titulo.constData(), format, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, 0);
        return false;
    }
    const bool escrito =
        data.isEmpty() || cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), static_cast<size_t>(data.size())) ==
                              HTTP_STATUS_CONTINUE;
    const bool terminado = cupsFinishDocument(CUPS_HTTP_DEFAULT, nombre.constData()) == IPP_STATUS_OK;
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
    const Destinos d;
    const QByteArray nombre = printer.toUtf8();
    const cups_dest_t* destino = cupsGetDest(nombre.constData(), nullptr, d.cuantos, d.lista);
    if (!destino)
        return QStringLiteral("la impresora no está instalada");
    const auto opcion = [destino](const char* clave) {
        return QString::fromUtf8(cupsGetOption(clave, destino->num_options, destino->options));
    };
    const QString motivo = opcion("printer-state-message").trimmed();
    const QString conMotivo = motivo.isEmpty() ? QString() : QStringLiteral(" (") + motivo + u')';
    if (opcion("printer-is-accepting-jobs").compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("la impresora no está aceptando trabajos") + conMotivo;
    if (opcion("printer-state") == QLatin1String("5"))
        return QStringLiteral("la impresora está detenida") + conMotivo;
    return QStringLiteral("el trabajo no llegó completo a la impresora") + conMotivo;
}

} // namespace print
