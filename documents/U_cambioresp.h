#pragma once

#include "documents/U_VentanaDocumento.h"

// "Cambio de Responsable": assets handed from their current responsible to another, optionally to
// a destination location, without a change of service. A line's picker lists only the
// deliverer's assets; every refresh of the header in browse rewrites its total.
class Tcambioresp : public TfrmDocumento {
    Q_OBJECT
public:
    Tcambioresp(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                QWidget* parent = nullptr);

    TCajaCodigo* Entrega;
    TCajaCodigo* Recibe;
    TCajaCodigo* Ubicacion;
    QPushButton* btnImportar;
    QPushButton* btnEliminarBienes;

protected:
    void Imprimir() override;
    void AlEditar() override;
    void SelectorArticulo() override;
};
