/*
 * Chooses the print-header dialog's layout and moves its texts between the dialog, the stored
 * settings and the print state. Cargar fills blank texts from the settings on showing, and Aceptar
 * writes them back on confirmation. Both build their keys with the same helpers, so what one
 * stores the other finds again. Codes other than TR, EX and SA skip the settings, yet Aceptar
 * still hands their lines to the print state.
 */
#include "documents/U_ReglasEncabezado.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Transaction.h"

namespace {

bool GuardaLineas(const QString& codigo) {
    return codigo == u"TR" || codigo == u"EX" || codigo == u"SA";
}

QString ClaveLinea(int i, const QString& codigo) {
    return QStringLiteral("GENCAB%1_").arg(i + 1) + codigo;
}

} // namespace

namespace UEncabezado {

TDisposicion Disposicion(const QString& codigo) {
    if (codigo == u"TR" || codigo == u"EX")
        return TDisposicion::SinFirmas;
    if (codigo == u"SA")
        return TDisposicion::ConFirmas;
    return TDisposicion::Igual;
}

const std::array<const char*, TTextosEncabezado::kFirmas>& ClavesFirmas() {
    // Position is the only link between a key and its entry in Firmas, so reordering either one
    // would swap stored signatories.
    static const std::array<const char*, TTextosEncabezado::kFirmas> claves = {
        "GENTREGA1_SA", "GCARGO1_SA",   "GENTREGA2_SA",  "GCARGO2_SA",     "GRECIBE_SA",
        "GCARGOREC_SA", "GREFRENDA_SA", "GCARGOREFR_SA", "GRESOLUCION_SA", "GSOLICITA_SA"};
    return claves;
}

void Cargar(const TGlobalC& global, const QString& codigo, TTextosEncabezado& textos) {
    if (!GuardaLineas(codigo))
        return;
    for (int i = 0; i < TEncabezadoImpresion::kLineas; ++i) {
        QString& linea = textos.Encabezado.at(static_cast<std::size_t>(i));
        if (linea.trimmed().isEmpty())
            linea = global.LeeVariable(ClaveLinea(i, codigo));
    }
    if (codigo != u"SA")
        return;
    for (std::size_t i = 0; i < textos.Firmas.size(); ++i) {
        if (textos.Firmas.at(i).trimmed().isEmpty())
            textos.Firmas.at(i) = global.LeeVariable(QString::fromLatin1(ClavesFirmas().at(i)));
    }
}

void Aceptar(const TGlobalC& global, TEncabezadoImpresion& estado, const TTextosEncabezado& textos) {
    const QString codigo = estado.Documento;
    if (GuardaLineas(codigo)) {
        db::Transaction t(global.Datos().BDActual);
        for (int i = 0; i < TEncabezadoImpresion::kLineas; ++i)
            global.GrabaVariable(t, ClaveLinea(i, codigo), textos.Encabezado.at(static_cast<std::size_t>(i)).trimmed());
        if (codigo == u"SA") {
            for (std::size_t i = 0; i < textos.Firmas.size(); ++i)
                global.GrabaVariable(t, QString::fromLatin1(ClavesFirmas().at(i)), textos.Firmas.at(i).trimmed());
        }
        t.commit();
    }
    // Reached only after the commit, so a write that throws leaves the previous lines in the
    // state.
    estado.Lineas = textos.Encabezado;
}

} // namespace UEncabezado
