#pragma once

#include "app/U_Catalogo.h"

class QLabel;
class TModuloCatalogos;
class TReglasPlancuentas;

// The chart of accounts, on the shared dataset TPlancuentas, and the account picker of every
// account box: it returns the account's code.
class TCodcontable : public TfrmCatalogo {
    Q_OBJECT
public:
    TCodcontable(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent = nullptr);

    QLabel* lblCtaMayor;
    ui::DBEdit* DBNomniifM;
    ui::DBEdit* DBCodigo2649;

protected:
    void btnListaClick() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Leaving the code: a main account's name is typed in upper case, an auxiliary's as typed
    // and the parent's name shown.
    void EdCampo1Exit();
    void ActualizarCuentaMayor();

    TReglasPlancuentas& m_plan;
};

void RegistrarCodcontable(interaction::ModalWindows& ventanas, TGlobalC& global, TModuloCatalogos& catalogos);
