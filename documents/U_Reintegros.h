#pragma once

#include "documents/U_ReglasReintegros.h"
#include "documents/U_VentanaDocumento.h"

class TVentanas;

// "Reintegro del Activo a Bodega": assets that are out in a service, in use or delivered in loan
// for use, returned to a warehouse, handed over by a deliverer and taken by a receiver, each line
// with the location the asset goes to. A new return proposes the main warehouse and its third
// party; an asset delivered in loan for use ("EC") takes a new appraisal and useful life on its
// line. Posting checks the warehouse first.
class TReintegros : public TfrmDocumento {
    Q_OBJECT
public:
    TReintegros(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                QWidget* parent = nullptr);

    void ActualizaLookupDe() override;

    TCajaCodigo* Servicio;
    TCajaCodigo* Entregado;
    TCajaCodigo* Recibido;
    TCajaCodigo* Ubicacion;
    QWidget* pnComodato;
    ui::DBEdit* DBEdAvaluo;
    ui::DBEdit* DBEdVutil;
    ui::DBEdit* DBEdDepre;
    QLabel* Lbdepre;
    QPushButton* BtnImportar;

protected:
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void CajaSalida(TCajaCodigo& caja) override;
    void AbrirSelector(TCajaCodigo& caja) override;
    std::optional<TArticuloLinea> ArticuloSalida() override;
    void Imprimir() override;

private:
    bool AsentarConChequeos(const QString& transaId, bool asentar, bool interactivo);
    // The boxes of an asset delivered in loan for use, shown for that tenure only.
    void MostrarComodato(const QString& tenencia);

    TRutinaAsiento m_rutina;
    bool m_devolviendo = false;
    TReglasReintegros m_reintegros;
};

// Registers TReintegros, created on first use, maximised and non-modal.
void RegistrarReintegros(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
