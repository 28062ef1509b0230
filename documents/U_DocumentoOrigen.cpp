/*
 * Builds a document form on TfrmDocumento with two more header boxes, an origin service and a
 * third party, and its own list columns. Leaving the origin box lets the base form do its work
 * first and then passes both boxes to ProponerResponsable; starting an edit just reloads the
 * lookups.
 */
#include "documents/U_DocumentoOrigen.h"

#include "platform/ui/DBGrid.h"

#include <QLineEdit>

TDocumentoOrigen::TDocumentoOrigen(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                                   const TParametrosDocumento& parametros, const QString& numero, TRutinaAsiento rutina,
                                   QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, parametros, std::move(rutina), parent) {
    EtiquetaNumero(numero);
    // The address of the returned box is kept because CajaSalida recognises the origin by pointer,
    // not by name.
    Origen =
        &CajaCabecera(QStringLiteral("Origen"), "Edorigen", "btnorigen", "lblorigen", CajaServicio("ORIGEN"), false);
    Entrega = &CajaCabecera(QStringLiteral("Entrega"), "Edentrega", "btnentrega", "lblentrega", CajaTercero("ENTREGA"),
                            false);
    Origen->Caja->setToolTip(QStringLiteral("Servicio"));
    Entrega->Caja->setToolTip(QStringLiteral("Código de Tercero"));
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("nomorigen"), QStringLiteral("Origen")},
                           {QStringLiteral("COSTOT"), QStringLiteral("Total")},
                           {QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")}});
}

void TDocumentoOrigen::CajaSalida(TCajaCodigo& caja) {
    TfrmDocumento::CajaSalida(caja);
    // Leaving the deliverer's box proposes nothing, so a code typed there is not replaced at that
    // moment.
    if (&caja == Origen)
        ProponerResponsable(caja, *Entrega);
}

void TDocumentoOrigen::AlEditar() {
    // The origin, the deliverer and the retention number stay editable.
    ActualizaLookup();
}
