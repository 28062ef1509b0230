/*
 * Adapts the transfer window of TTraslados to warehouses by handing its constructor other
 * parameters, captions and widget names, and by overriding the two print steps. Fields, buttons
 * and keys stay with the base class, whose button handlers reach these overrides through virtual
 * calls.
 */
#include "documents/U_TraslaBodegas.h"

#include "documents/U_ImpresionDocumento.h"

#include "app/U_Ventanas.h"

namespace {

// destinoFijo does two things in the base constructor: it makes the destination fixed and, by its
// negation, leaves the deliverer free.
const TTraslados::TFormaTraslado kFormaBodegas{
    .origen = {"Bodega Inicial", "EdBodini", "btnBtnBodini", "lblBodini"},
    .destino = {"Bodega Final", "EdBodfin", "btnBtnBodfin", "lblBodfin"},
    .entrega = {"Entrega", "Edentrega", "Btnentrega", "lblentrega"},
    .recibe = {"Recibe", "Edrecibe", "btnrecibe", "lblrecibe"},
    .destinoFijo = true,
    .importar = "BtnImportar",
    .acta = "Btnacta",
    .eliminar = "BtnEliminar",
    .codigo = "Codigo",
};

} // namespace

TTraslaBodegas::TTraslaBodegas(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                               QWidget* parent)
    : TTraslados(global, globalAC, datos, ParametrosTraslaBodegas(), kFormaBodegas, std::move(rutina), parent) {
    EtiquetaNumero(QStringLiteral("Traslado Nro."));
}

void TTraslaBodegas::Imprimir() {
    // The setting is read at each print, so a change to it takes effect without reopening the
    // window.
    const bool soloAsentado = !Reglas().ImprimePendientes();
    ImprimirDocumento([soloAsentado](data::ClientDataSet& ds,
                                     const QString& id) { UImpresion::AbrirReporteTraslado(ds, id, soloAsentado); },
                      QStringLiteral("RepAF_TraslaBodegas.fr3"),
                      QStringLiteral("Traslado entre Bodegas - RepAF_TraslaBodegas.fr3"));
}

void TTraslaBodegas::ImprimirActa() {
    ImprimirDocumento(UImpresion::AbrirActaTraslado, QStringLiteral("RepAF_ActadeTraslado.fr3"),
                      QStringLiteral("Acta de Traslado - RepAF_ActadeTraslado.fr3"), QStringLiteral("TB"));
}

// The lambda keeps references, so the three objects must outlive the registration, not just this
// call.
void RegistrarTraslaBodegas(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    ventanas.Registrar(QStringLiteral("TTraslaBodegas"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TTraslaBodegas(global, globalAC, datos, {}, padre);
    });
}
