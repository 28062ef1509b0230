#pragma once

#include "purchases/U_FichaCodificacion.h"

#include "app/U_CajaCodigo.h"

class QToolButton;

namespace interaction {
class ModalWindows;
}
namespace ui {
class DBCheckBox;
}

// The coding window of a purchase line: one row per purchased unit, each the code and the
// characteristics of the asset it becomes when the purchase is posted. Besides the shared record
// panel: whether the unit is a component of an existing principal asset and which, the life-sheet
// kind, and the codes of the service it is destined to, its responsible, its location and, in the
// multi-level area mode, its administrative area, each with its picker and name.
class TDekardexAct : public TFichaCodificacion {
    Q_OBJECT
public:
    TDekardexAct(TGlobalC& global, TCodificacionCompras& reglas, QWidget* parent = nullptr);

    // The shared lists and, from the current row, the responsible, service, location, area,
    // life-sheet kind and principal asset; the principal enabled for a component.
    void ActualizaLookup() override;

    ui::DBCheckBox* DBChkComponente;
    QLineEdit* EdArticuloPrincipal;
    QToolButton* BtnArticuloPrincipal;
    QComboBox* cmbTipoHV;
    QWidget* pnlArea;
    TCajaCodigo Edservicio, Edcodres, EdUbica, edAreaAdm;

protected:
    void FormShow() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool Buscar(const QString& texto) override;
    QList<QWidget*> Orden() const override;
    bool Elegir(QWidget* campo) override;
    QVariant ActivoACopiar() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrincipalHabilitado(bool habilitado);
    void ElegirPrincipal();
    void SalirDe(QWidget* campo);
    // A code box entered, by the keys, a click or the picker, has its code selected: typing
    // replaces it.
    void SeleccionarAlEntrar(QObject* campo);

    TGlobalC& m_global;
};

// Registers the modal window "TDekardexAct" on the rules' coded rows, created on first use and
// kept; the argument "titulo" is its caption.
void RegistrarDekardexAct(interaction::ModalWindows& ventanas, TGlobalC& global, TCodificacionCompras& reglas);
