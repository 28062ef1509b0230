#pragma once

#include "reports/U_DialogoActivos.h"

class QCheckBox;
class QLineEdit;

// "Garantia de Activos": the assets of the working month with a warranty, bought between two
// dates, of one supplier or of all, with the days since the warranty ran out; grouped by supplier
// on request.
class TRepGarantiaAct : public TDialogoActivos {
    Q_OBJECT
public:
    explicit TRepGarantiaAct(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();

    QLineEdit* m_proveedor = nullptr;
    QCheckBox* m_agrupar = nullptr;
};

void RegistrarRepGarantiaAct(interaction::ModalWindows& ventanas, TGlobalC& global);
