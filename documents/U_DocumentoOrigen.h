#pragma once

#include "documents/U_VentanaDocumento.h"

// A document of assets of one origin service handed over by a deliverer (exclusions and
// valuations): its number caption, the origin and deliverer boxes, never locked, the origin
// proposing its responsible as the deliverer, and the list's columns. The kind adds its line
// fields, then calls TerminarCampos.
class TDocumentoOrigen : public TfrmDocumento {
    Q_OBJECT
public:
    TDocumentoOrigen(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                     const TParametrosDocumento& parametros, const QString& numero, TRutinaAsiento rutina,
                     QWidget* parent);

    TCajaCodigo* Origen;
    TCajaCodigo* Entrega;

protected:
    void CajaSalida(TCajaCodigo& caja) override;
    void AlEditar() override;
};
