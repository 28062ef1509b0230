#pragma once

#include "documents/U_ReglasVentanaNovedad.h"

#include "app/U_CajaCodigo.h"
#include "app/U_Maestra.h"
#include "app/U_Ventanas.h"

#include <memory>

class QAction;
class TVentanas;

namespace ui {
class DBMemo;
}

// "Novedades": the novelties of the assets on the catalogue base form, over the novelties' dataset
// TNovedad. The list shows every period until the period toggle restricts it to the working month;
// a record holds its prefix, number and dates, the codes of its type, third party, reviewer and
// asset (boxes the save rules read), its value, image and text. Posting and reversal only stamp or
// clear the posting date. It is the view of the novelty rules, which call back ActualizaLookup.
class TNovedad : public TfrmMaestra, public TDocumentoPeriodo {
    Q_OBJECT
public:
    TNovedad(TGlobalC& global, TNovedades& novedades, QWidget* parent = nullptr);
    ~TNovedad() override;

    // The code boxes and names from the current novelty, the prefix lock, the chosen file forgotten.
    void ActualizaLookup();
    // The search of the search box's text in the chosen field.
    void bbtnBuscarClick() override;
    // After a change of working period: the period clause, when one is in force, moved to it and
    // "*" searched again.
    void ReactivarPeriodo(const TPeriodo& periodo) override;

    TReglasVentanaNovedad& Reglas() noexcept { return m_reglas; }

    ui::DBEdit* EdCodPrefijo;
    QToolButton* btnPrefijo;
    ui::DBEdit* DBFecha;
    TCajaCodigo Tipo;
    TCajaCodigo Tercero;
    TCajaCodigo Revisa;
    TCajaCodigo Articulo;
    ui::DBEdit* DBFechanov;
    ui::DBEdit* DBValor;
    ui::DBEdit* DBArchivo;
    QToolButton* btnArchivo;
    QToolButton* btnVerImagen;
    ui::DBMemo* DBNovedad;
    ui::DBEdit* DBFechasentad;
    QPushButton* btnAsentar;
    QPushButton* btnReversar;
    QPushButton* btnVer;
    QPushButton* btnImprimir;
    QAction* Asentar1;
    QAction* Reversar1;
    QAction* VerTodos1;

protected:
    void FormShow() override;
    void btnListaClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool AplicarFiltro(const QString& texto) override;
    void btnExportaClick() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fila(const QString& etiqueta, std::initializer_list<QWidget*> widgets);
    void PrefijoSalida();
    void ArticuloSalida();
    void AbrirSelector(TCajaCodigo& caja);
    void ElegirImagen();
    void VerClick();
    void AsentarClick(bool asentar);
    void Imprimir();
    TCajaCodigo* CajaDe(const QObject* w);

    TGlobalC& m_global;
    TNovedades& m_novedades;
    TReglasVentanaNovedad m_reglas;
    QList<QWidget*> m_orden;
    // Whether the toggle shows "Ver Todos los Periodos" (else "Ver el Periodo Actual").
    bool m_verTodos = true;
};

// Registers TNovedad, created on first use, maximised and non-modal.
void RegistrarNovedad(TVentanas& ventanas, TGlobalC& global, TNovedades& novedades);
