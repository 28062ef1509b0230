#include "platform/print/Spooler.h"

#include <cups/cups.h>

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

QString defaultPrinter() {
    const Destinos d;
    for (int i = 0; i < d.cuantos; ++i)
        if (d.lista[i].is_default && !d.lista[i].instance)
            return QString::fromUtf8(d.lista[i].name);
    return {};
}

bool rawJob(const QString& printer, const QString& title, const QByteArray& data) {
    if (printer.isEmpty())
        return false;
    const QByteArray nombre = printer.toUtf8();
    const QByteArray titulo = title.toUtf8();
    const int trabajo = cupsCreateJob(CUPS_HTTP_DEFAULT, nombre.constData(), titulo.constData(), 0, nullptr);
    if (trabajo <= 0)
        return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, titulo.constData(), CUPS_FORMAT_RAW, 1) !=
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

} // namespace print
