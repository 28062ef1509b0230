#pragma once

#include "documents/U_VentanaDocumento.h"

class TVentanas;

// "Cambio de Ubicación": assets moved from the header's origin location to its destination
// without a change of service or responsible. A line takes only an asset standing at the origin in
// the working period and not yet at the destination; once the document has lines its two
// locations stay as they are. No detail, total, print, import or removal.
class TCambioUbica : public TfrmDocumento {
    Q_OBJECT
public:
    TCambioUbica(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                 QWidget* parent = nullptr);

    TCajaCodigo* Origen;
    TCajaCodigo* Destino;

protected:
    void AlEditar() override;
    void AbrirSelector(TCajaCodigo& caja) override;
    std::optional<TArticuloLinea> ArticuloSalida() override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    // The last asset left was refused for its location (its box cleared).
    bool m_rehusado = false;
};

// Registers TCambioUbica, created on first use, maximised and non-modal.
void RegistrarCambioUbica(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
