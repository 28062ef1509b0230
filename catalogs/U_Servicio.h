#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_Catalogo.h"

class TDatosAc;
class TReglasServicio;

namespace ui {
class DBCheckBox;
class DBComboBox;
} // namespace ui

// The services' catalogue window over TDatosAc.TServicio: beside the code and the name, the code
// boxes of the responsible, the group, the functional unit, the two exclusion accounts and the
// voucher third party with their pickers and names, the warehouse flag and the warehouse kind.
// The code boxes are not bound to the record: Actualizalockup fills them from its ids and the
// save rules read them back.
class TServicio : public TfrmCatalogo {
    Q_OBJECT
public:
    TServicio(TGlobalC& global, TReglasServicio& reglas, TDatosAc& datos, QWidget* parent = nullptr);

    // The code boxes and names from the current record; the warehouse kind enabled only for a
    // warehouse.
    void Actualizalockup();

    ui::DBCheckBox* DBChkBodegaDeposito;
    ui::DBComboBox* DBCmbTipoBodega;

protected:
    void btnListaClick() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Editando() const;
    // The picker of a box, while the record is being inserted or edited.
    void Elegir(const TCajaCodigo& caja);

    TGlobalC& m_global;
    TCajaCodigo m_responsable, m_grupo, m_unidad, m_debito, m_credito, m_terComp;
    const TCajaCodigo* m_cajas[6];
};

// Registers "TServicio" and "TGrupoServicio" (menu and pickers: each answers "codigo", the chosen
// row's code) and installs the rules of their datasets.
void RegistrarServicios(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datos);
