#pragma once

#include "documents/U_VentanaDocumento.h"

#include "platform/data/ClientDataSet.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class TVentanas;

namespace ui {
class DBCheckBox;
class DBComboBox;
class DBEdit;
} // namespace ui

// "Salida": exits of assets that leave the books, go to a third party in loan for use or leasing,
// or leave the warehouse into service. The kind list decides the header fields shown; a service
// proposes its responsible as the receiver; a completed posting of an exit into service is mailed
// to its receiver.
class TSalidas : public TfrmDocumento {
    Q_OBJECT
public:
    TSalidas(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
             QWidget* parent = nullptr);

    // The mail of the current exit once posted into service (GSALSERVICIOCORREO "S").
    void envioCorreoSalidaServicio();

    void ActualizaLookup() override;
    void ActualizaLookupDe() override;

    TCajaCodigo* Servicio;
    TCajaCodigo* Recibido;
    TCajaCodigo* Comprador;
    TCajaCodigo* Area;
    TCajaCodigo* Ubicacion;
    TCajaCodigo* CuentaDb;
    QComboBox* cmbtiposal;
    QCheckBox* ChkTrasEnt;
    ui::DBCheckBox* DBChkImplementacion;
    QWidget* pnlTipoBaja;
    ui::DBComboBox* DBCmbTipoBaja;
    QGroupBox* GrpComodato;
    QWidget* pnlArea;
    QWidget* pnlComprador;
    QWidget* pnlCuenta;
    QPushButton* Btnacta;
    QPushButton* BtnImprimir1;
    QPushButton* BtnImportar;
    QPushButton* BtnEliminar;
    ui::DBEdit* DBArchivo;
    QToolButton* btnArchivo;
    QToolButton* btnVerArchivo;
    QAction* FormatoBajas1;
    QAction* ActaPorteArmas1;
    QAction* ActaArmas1;

protected:
    void Imprimir() override;
    // The exit's variables (UImpresion::VariablesSalida) from the opened rows of a print.
    std::function<report::VariableHandler(const data::ClientDataSet&)> VariablesPropias() const;
    void CajaSalida(TCajaCodigo& caja) override;
    void AbrirSelector(TCajaCodigo& caja) override;
    void SelectorArticulo() override;
    void AlArticulo(const QString& matId) override;
    void AlEditar() override;
    void AlAsentar(bool asentar) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void DBNavigatorDeClick(ui::NavigateButton boton) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString TipoActual() const;
    // The attachment's choose button, only while the header is changed.
    void ElegirArchivo();
    void ImprimirCostoNeto();
    void ImprimirActa();
    void ImprimirFormatoBajas();
    // The weapon-carrying act, or (elementos) the act of weapons and protective equipment.
    void ImprimirActaArmas(bool elementos);
    // The kind list moved: the two check boxes for "Baja", the loan-for-use group for "Comodato".
    void TipoCambiado(int posicion);
    // The kind list left: "Tipo Baja", the group and, under GCIRCULAR030 "S", the buyer and account.
    void TipoSalida();
    void MostrarVenta(bool visible);

    QString m_avisado;
    // The vests of the weapon and protective-equipment act ("DataRepChaleco").
    data::ClientDataSet m_chalecos;
};

// Registers TSalidas, created on first use, maximised and non-modal.
void RegistrarSalidas(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
