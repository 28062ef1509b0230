#pragma once

#include "documents/U_VentanaDocumento.h"

#include <functional>

class TVentanas;

// "Saldos Iniciales NIIF": the opening values of the second books per asset (purchase value,
// increase, decrease, depreciation), loaded in the main warehouse ("Servicio", fixed) by a
// performer ("Realizado por"). Its searches add the performer's tax number and name and the
// service's name; a document the system made is not reversed. The posted document prints by
// inventory account.
class TSaldosIniNIIF : public TfrmDocumento {
    Q_OBJECT
public:
    TSaldosIniNIIF(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                   QWidget* parent = nullptr);

    // The main warehouse, then the stored document's service and performer.
    void ActualizaLookup() override;

    TCajaCodigo* Servicio;
    TCajaCodigo* Recibido;
    ui::DBEdit* DBCostotNiif;
    ui::DBEdit* DBvalorcompNIIF;
    ui::DBEdit* DBAumento;
    ui::DBEdit* DBDisminucion;
    ui::DBEdit* DBDepreciacion;

protected:
    void Imprimir() override;
    void AlEditar() override;
    void CajaSalida(TCajaCodigo& caja) override;
    void AbrirSelector(TCajaCodigo& caja) override;
    std::optional<TArticuloLinea> ArticuloSalida() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The main warehouse's code and name in "Servicio".
    void BodegaPrincipal();
    void FijarServicio();
    // Leaving an amount: empty is 0, a text that is no number refused with the amount's message and
    // the focus back; false then.
    bool MontoSalida(QWidget* campo);
};

// Registers TSaldosIniNIIF, created on first use; after a completed posting or reversal
// `refrescarMaterial` refreshes the asset card's rows.
void RegistrarSaldosIniNIIF(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                            std::function<void()> refrescarMaterial);
