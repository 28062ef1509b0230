#pragma once

#include "operations/U_ProgMantenimiento.h"

class QAction;
class QFocusEvent;

// "Ejecución de Mantenimiento": the maintenance executions on the programme form. The header adds
// the reviewer box (unbound, by NIT, with its name), the cut-off dates of the import, the novelty
// type box (unbound, by code) and the image file with its choice and its view; a line adds the
// programme number (unbound: shown for an imported line, checked against the asset typed), the
// value and the observations. "Importar" brings in the programmed lines of the responsible within
// the cut-off dates. The pending image selection lives in the execution's view of the rules.
class TEjecMantenimiento : public TProgMantenimiento {
    Q_OBJECT
public:
    TEjecMantenimiento(TGlobalC& global, TDatosAc& datos, TGLobalAC& motor, TReglasMantenimiento& reglas,
                       QWidget* parent = nullptr);

    // Besides the programme form's: the novelty type, the reviewer and its name, and the image's
    // pending selection from the current execution.
    void ActualizaLookup() override;
    // Besides the programme form's: the number of the programme whose line the current line carries out.
    void ActualizaLookupDe() override;
    // The responsible box, its label and the novelty type box cleared.
    void Limpiarcampos() override;

    TCajaCodigo Revisa;
    TCajaCodigo TipoNovedad;
    ui::DBEdit* DBFechaIni;
    ui::DBEdit* DBFechaFin;
    ui::DBEdit* DBArchivo;
    QToolButton* BtnArchivo;
    QToolButton* BtnArchivoAbrir;
    QLineEdit* edProgramacion;
    QToolButton* BtnProgramacion;
    ui::DBEdit* DBValor;
    ui::DBMemo* DBObservDet;
    QPushButton* BtnImportar;
    QAction* VerTodosLosPeriodos1;

protected:
    TCajaCodigo* CajaCabecera(QWidget* campo) override;
    void AbrirSelectorCabecera(TCajaCodigo& caja) override;
    bool ArticuloAceptado(const TArticuloLinea& articulo) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void DBNavigatorDeClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnArchivoClick();
    void BtnArchivoAbrirClick();
    void BtnProgramacionClick();
    void BtnImportarClick();

    TGlobalC& m_global;
    // Whether the asset box is being left through the focus, not Return.
    bool m_saliendo = false;
};

// Registers TEjecMantenimiento, created on first use, maximised and non-modal.
void RegistrarEjecMantenimiento(TVentanas& ventanas, TGlobalC& global, TDatosAc& datos, TGLobalAC& motor,
                                TReglasMantenimiento& reglas);
