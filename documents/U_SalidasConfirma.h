#pragma once

#include "documents/U_VentanaDocumento.h"

class QComboBox;
class TVentanas;

// "Confirmacion de Salida": the confirmation of assets an exit has written off, named by the
// service that holds them ("Origen"), the third party they are received from ("Recibido de") and
// the kind of exit confirmed ("Tipo"). Choosing the service proposes its responsible. Lines are
// typed by code or barcode, or imported from the written-off assets the checklist offers for the
// kind's candidates; the posted confirmation prints by inventory account.
class TSalidasConfirma : public TfrmDocumento {
    Q_OBJECT
public:
    TSalidasConfirma(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                     QWidget* parent = nullptr);

    // The boxes, then the "Tipo" list on the stored kind.
    void ActualizaLookup() override;

    TCajaCodigo* Servicio = nullptr;
    TCajaCodigo* Recibido = nullptr;
    QComboBox* cmbtiposal = nullptr;
    QPushButton* BtnImportar;
    QPushButton* BtnEliminar;

protected:
    TSalidasConfirma(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                     const TParametrosDocumento& parametros, TRutinaAsiento rutina, QWidget* parent);

    void Imprimir() override;
    void AlEditar() override;
    void CajaSalida(TCajaCodigo& caja) override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;

    // The layout of the kind's print.
    QString m_layout;
};

// "Reactivación de Salida": the return to service of written-off assets whose exit is not
// confirmed, into the service "Destinación" under the third party "Recibido por". Only ADMIN
// changes "Destinación"; a new reactivation proposes the user's warehouse (BODEGA + login) or
// the main one. Its "Tipo" list ends with an empty item, which keeps the kind there was.
class TSalidasReactiva : public TSalidasConfirma {
    Q_OBJECT
public:
    TSalidasReactiva(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                     QWidget* parent = nullptr);

protected:
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void AbrirSelector(TCajaCodigo& caja) override;

private:
    void FijarDestinacion();
};

// Registers TSalidasConfirma and TSalidasReactiva, each created on first use, maximised and
// non-modal.
void RegistrarSalidasConfirma(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
