#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_Catalogo.h"

#include <vector>

class QAction;
class QComboBox;
class QTabWidget;
class TDatosAc;
class TMotorContable;
class TReglasGcmat;
struct TCuentaGcmat;

// The accounting groups' catalogue window over TDatosAc.TGcmat: the code, the description, the
// classification list and, on three tabs, the 72 code boxes of the group's accounts and purchase
// concept with their pickers. The boxes are not bound to the record: Act_GrupoLookup fills them
// from the ids the record holds and the save rules read them back. From the grid's pop-up menu it
// copies a group and opens its depreciation accounts by cost centre.
class TGcmat : public TfrmCatalogo {
    Q_OBJECT
public:
    TGcmat(TGlobalC& global, TReglasGcmat& reglas, TDatosAc& datos, const TMotorContable& motor,
           QWidget* parent = nullptr);

    // Every box from the current record, the three inventory boxes locked while they hold an
    // account of a group with posted entries in the working month.
    void Act_GrupoLookup();
    // Shows the account of the id in the inventory box and locks or frees the box and its button.
    void Act_CuentaLockup(const QString& id, const TCajaCodigo& caja, bool bloqueo);

    QComboBox* cmbclasifigcont;
    QTabWidget* pcCuentas;
    QWidget* pninflacion1;
    QWidget* pninflacion;
    QWidget* panelIngresoVta;
    QAction* Copiargrupocontablecomo1;
    QAction* CuentasporCentrosdeCostos1;

protected:
    void FormShow() override;
    void btnListaClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    const TCajaCodigo* CajaDe(const QWidget* campo) const;
    const TCajaCodigo* CajaDe(QLatin1String columna) const;
    // The picker of a box, while the record is being inserted or edited and its button is enabled.
    void Elegir(const TCajaCodigo& caja);
    // Return in a box: to its next box that is shown, switching tabs; saves where the walk ends.
    void Siguiente(std::size_t indice);
    void IrA(QWidget* caja);
    bool Mostrada(const QWidget* caja) const;
    void CopiarGrupo();
    void CuentasPorCentro();

    TGlobalC& m_global;
    TReglasGcmat& m_reglas;
    const bool m_ajuste;
    std::vector<TCajaCodigo> m_cajas;
    QWidget* m_paginas[3];
};

// Registers "TGcmat" (menu and pickers: it answers "codigo", the chosen group's code), the copy
// dialog "TCopiarGrupoContable" and the accounts by cost centre "Tdeprexcc", and installs the
// rules of their datasets.
void RegistrarGcmat(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datos,
                    const TMotorContable& motor);
