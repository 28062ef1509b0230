#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_MaestraMD.h"

#include <memory>

class QLabel;
class QPushButton;
class TDatosAc;
class TListaBusqueda;
class TReglasProvisionGastos;
class TVentanas;

namespace ui {
class DBEdit;
class DBMemo;
} // namespace ui

// "Provisión de Gastos": the expense provisions of the working month on the document base form,
// the schedule of the current provision on the first lines page and its assets on "Detalle de
// Material", a page of its own with its navigator, search and list. The header holds the prefix,
// number, date, the third party and the two accounts (unbound code boxes the save rule reads), the
// observations, the amount, rate and instalments, and the derived payment date and present value.
// It is the view of TReglasProvisionGastos, which holds its decisions and calls back its refills.
class TFrmProvisionGastos : public TfrmMaestraMD {
    Q_OBJECT
public:
    TFrmProvisionGastos(TGlobalC& global, TDatosAc& datos, TReglasProvisionGastos& reglas, QWidget* parent = nullptr);
    ~TFrmProvisionGastos() override;

    // The third party's code and name and the accounts' codes from the current header.
    void ActualizaLookup();
    // The schedule page refreshed, and the asset code and description of the current asset line.
    void ActualizaLookupDe();
    void ActualizaLookupDeMat();

    ui::DBEdit* EdCodPrefijo;
    QToolButton* btnPrefijo;
    ui::DBEdit* DBFecha;
    TCajaCodigo Tercero;
    ui::DBMemo* DBObserv;
    ui::DBEdit* DBValor;
    ui::DBEdit* DBTasa;
    ui::DBEdit* DBCuotas;
    TCajaCodigo CuentaD;
    TCajaCodigo CuentaC;
    ui::DBEdit* DBFecPago;
    ui::DBEdit* DBValCausar;
    ui::DBEdit* DBFecAsentad;
    QWidget* pagina2;
    QWidget* pnBarraMat;
    QWidget* ScBoxDatosMat;
    QLineEdit* EdArticulo;
    QToolButton* BtnArticulo;
    QLabel* LbNomArticulo;
    QPushButton* btnAsentar;
    QPushButton* btnReversar;
    QPushButton* btnImprimir;
    QPushButton* BtnCalcular;

protected:
    void FormShow() override;
    void btnListaClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool AplicarFiltro(const QString& texto) override;
    // Entering the line pages: an asset line being typed keeps its box, the asset page takes the
    // focus on its own list, never on the expense lines of the page not shown.
    void paginasEnter() override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The parts of the window as it is made.
    void CrearCabecera();
    void CrearCalendario();
    void CrearMateriales();
    void CrearComandos();
    void ConectarCajas();

    data::ClientDataSet& Cabecera() const;
    bool Editando() const;
    void MostrarPagina(QWidget* pagina);
    void PrefijoSalida();
    void CalcularPago();
    void ArticuloSalida();
    void SelectorArticulo();
    void Asentar(bool asentar);
    void Imprimir();
    void Calcular();
    // The asset page's navigator guard and its after-action: the header, side panel and header
    // search locked while a line is inserted or edited.
    void MatAntesDeAccion(ui::NavigateButton boton);
    void MatDespuesDeAccion(ui::NavigateButton boton);
    bool TeclaMat(QWidget* campo, QKeyEvent* tecla);

    TGlobalC& m_global;
    TDatosAc& m_datos;
    TReglasProvisionGastos& m_reglas;
    std::unique_ptr<TListaBusqueda> m_mat;
    QList<QWidget*> m_ordenCabecera;
};

// Registers TFrmProvisionGastos, created on first use, maximised and non-modal.
void RegistrarProvisionGastos(TVentanas& ventanas, TGlobalC& global, TDatosAc& datos, TReglasProvisionGastos& reglas);
