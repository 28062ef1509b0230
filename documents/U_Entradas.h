#pragma once

#include "documents/U_VentanaDocumento.h"

class QComboBox;
class QMenu;
class TVentanas;

namespace interaction {
class ModalWindows;
}
namespace ui {
class DBCheckBox;
}

// "Entrada del Activo al Servicio": assets that arrive into the main warehouse, each line with its
// purchase data, provider, responsible and the service it is destined to. A new entry takes the
// main warehouse as destination and keeps the acquisition kind of the entry shown before; opening
// entries ("INI…") carry the assets' accumulated values. Entries a purchase made (IMPORTADO) keep
// their header and lines. A line's asset may be split into components (TDeEntradaActComp).
class TEntradas : public TfrmDocumento {
    Q_OBJECT
public:
    TEntradas(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
              QWidget* parent = nullptr);

    void ActualizaLookup() override;
    void ActualizaLookupDe() override;

    TCajaCodigo* Servicio;
    TCajaCodigo* Recibido;
    TCajaCodigo* AreaAdm;
    TCajaCodigo* Proveedor;
    TCajaCodigo* Responsable;
    TCajaCodigo* ServicioSal;
    TCajaCodigo* AreaDet;
    QComboBox* cmbtipo;
    ui::DBEdit* DBContrato;
    ui::DBEdit* DBCostotNiif;
    ui::DBEdit* DBArchivo;
    QToolButton* BtnArchivoAbrir;
    QToolButton* BtnArchivo;
    ui::DBCheckBox* DBChkComponente;
    QLineEdit* EdArticuloPrincipal;
    QToolButton* BtnArticuloPrincipal;
    ui::DBEdit* DBVALCOMPNIIF;
    ui::DBEdit* DBNrocompra;
    ui::DBEdit* DBfeccompra;
    // The opening values, in their Return order.
    ui::DBEdit* DBAjustexinf;
    ui::DBEdit* DBAjusteadep;
    ui::DBEdit* DBAumento;
    ui::DBEdit* DBDepreciacion;
    ui::DBEdit* DBDepreciacionNiif;
    ui::DBEdit* DBDisminucion;
    QPushButton* BtnImportar;
    QPushButton* BtnEliminar;
    QMenu* PopupMenuDetalle;
    QAction* MenuItem1;

protected:
    void FormShow() override;
    void Imprimir() override;
    void CajaSalida(TCajaCodigo& caja) override;
    void AbrirSelector(TCajaCodigo& caja) override;
    void AlEditar() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void DBNavigatorDeClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnImportarClick();
    void MenuItem1Click();
    void BtnArchivoAbrirClick();
    void BtnArchivoClick();
    void BtnArticuloPrincipalClick();
    void DBChkComponenteClick();
    // The opening-value boxes shown for an "INI…" number, and the second books by company type.
    void MostrarIniciales();
    void MostrarSegundosLibros();
    bool Inicial() const;
    // The main warehouse (GAF_SERBODEGA) in the destination box.
    void MostrarBodega();
    ui::DBEdit* EditorLinea(const char* nombre, const char* campo, const QString& etiqueta);

    QList<ui::DBEdit*> m_iniciales;
    int m_tipoAnterior = 0;
};

// Registers TEntradas ("Entrada del Activo"), created on first use, maximised and non-modal.
void RegistrarEntradas(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
