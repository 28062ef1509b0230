#pragma once

#include "operations/U_ReglasVentanaInvFisico.h"

#include "operations/U_CamposOperaciones.h"

#include "app/U_CajaCodigo.h"
#include "app/U_MaestraMD.h"

#include <vector>

class QAction;
class QComboBox;
class TDatosAc;
class TGLobalAC;
class TReglasInvFisico;
class TVentanas;

namespace ui {
class DBEdit;
}

// "Inventario Físico": the physical counts on the document base form, the counts of every period
// above, the lines of the current count below. The header record holds the number, the date, the
// observations, the service and responsible code boxes (unbound: the save rules read them) and
// the posting date; a line holds the asset box (a code, a barcode or a short barcode) and its
// condition. Posting and reversal only stamp or clear the posting date. It is the view of the
// count rules, which call back ActualizaLookup and ActualizaLookupDe.
class TfrmInvFisico : public TfrmMaestraMD {
    Q_OBJECT
public:
    TfrmInvFisico(TGlobalC& global, TDatosAc& datos, TGLobalAC& motor, TReglasInvFisico& reglas,
                  QWidget* parent = nullptr);
    ~TfrmInvFisico() override;

    // The service and responsible boxes and labels from the current count; the asset box, label
    // and condition from the current line.
    void ActualizaLookup();
    void ActualizaLookupDe();

    TReglasVentanaInvFisico& Reglas() noexcept { return m_ventana; }

    ui::DBEdit* EdFecha;
    ui::DBEdit* DBObservaciones;
    TCajaCodigo Servicio;
    TCajaCodigo Responsable;
    ui::DBEdit* DBFecasentad;
    QLineEdit* EdArticulo;
    QToolButton* BtnArticulo;
    QLabel* LbNomArticulo;
    QComboBox* cmbEstado;
    QPushButton* btnAsentar;
    QPushButton* btnReversar;
    QPushButton* btnImprimir;
    QAction* Asentar1;
    QAction* Reversar1;

protected:
    void FormShow() override;
    void btnListaClick() override;
    void btnListaDeClick() override;
    void cboxBuscarClick() override;
    void CboxBuscarDeClick() override;
    void bbtnBuscarClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void DBNavigatorDeBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorDeClick(ui::NavigateButton boton) override;
    bool AplicarFiltro(const QString& texto) override;
    bool AplicarFiltroDe(const QString& texto) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ServicioSalida();
    void ResponsableSalida();
    void ArticuloSalida();
    void SelectorArticulo();
    void AbrirSelector(TCajaCodigo& caja);
    void AsentarClick(bool asentar);
    void Imprimir();
    void Coincidencia(int paso);

    TGlobalC& m_global;
    TDatosAc& m_datos;
    TReglasInvFisico& m_reglasDatos;
    TReglasVentanaInvFisico m_ventana;
    QList<QWidget*> m_ordenCabecera;
    TCoincidencias m_coincidencias;
};

// Registers TfrmInvFisico, created on first use, maximised and non-modal.
void RegistrarInvFisico(TVentanas& ventanas, TGlobalC& global, TDatosAc& datos, TGLobalAC& motor,
                        TReglasInvFisico& reglas);
