#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_Maestra.h"
#include "platform/interaction/qt/WidgetView.h"

#include <vector>

class QTabWidget;
class TModuloCatalogos;
class TReglasTerceros;

namespace interaction {
class ModalWindows;
}

// The third parties' catalogue window over TDatosC.TTerceros: the record panel's header, the pages
// "Datos Generales", "Datos Adicionales" and "Compras" (the last only for companies of type "P"),
// the nine code boxes beside their names with their pickers, the searches that read the rows
// asked for and the Return chain of the record panel. The record rules are the dataset's; the
// window gives them its boxes and pages.
class TTerceros : public TfrmMaestra {
    Q_OBJECT
public:
    TTerceros(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent = nullptr);
    ~TTerceros() override;

    // Empties the nine code boxes and their name labels.
    void Limpiarcampos();
    // Refills the code boxes and labels from the current row and locks the check boxes.
    void Act_TerLookup();

    ui::DBEdit* DBFechaCreacion;
    ui::DBEdit* DBFecha;
    ui::DBCheckBox* dbchkINACTIVO;
    QLabel* lblFechaAct;
    ui::DBEdit* DBFechaAct;
    QComboBox* CBoxTipo;
    ui::DBEdit* DBNitTri;
    ui::DBEdit* DBciudadexp;
    ui::DBEdit* DBNombre;
    QTabWidget* PaginaDatos;
    QWidget* Pagina1;
    QWidget* Pagina2;
    QWidget* pagina3;

protected:
    void btnListaClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void bbtnBuscarClick() override;
    bool AplicarFiltro(const QString& texto) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Editando() const;
    // The picker of a box, while the record is being inserted or edited.
    void Elegir(const TCajaCodigo& caja);
    void HabilitarChequeos(bool habilitar);
    void MostrarTipo(const QString& nombre);
    // Where Return goes from a field; nullptr to save.
    QWidget* Siguiente(QWidget* campo) const;
    void Enfocar(QWidget* campo);

    TGlobalC& m_global;
    TReglasTerceros& m_reglas;
    std::vector<TCajaCodigo> m_cajas;
    std::vector<ui::DBCheckBox*> m_chequeos;
    std::vector<QWidget*> m_orden; // the Return chain of the record panel, in order
    bool m_compras = false;
    bool m_mostrandoTipo = false;
    QString m_descripcion;
};

// Registers the window under "TTerceros" (menu and picker: it answers "codigo", the chosen
// third party's code, empty when closed without a choice).
// A picker's argument "terceros" first reopens the rows offered, ordered by NIT: "empleados" the
// third parties of type "E", "otros" those of any other type, "todos" every one; without it the
// rows stay as they stand.
void RegistrarTerceros(interaction::ModalWindows& ventanas, TGlobalC& global, TModuloCatalogos& catalogos);
