#pragma once

#include "reports/U_DialogoActivos.h"

class QCheckBox;
class QLineEdit;

// "Reporte Vencimiento Porte de Armamento": the weapons never written off, with the service and
// responsible of their second-books balance row of the working month and the expiry of their carry
// permit; each code typed is checked when its entry is left.
class TRepVencimArmamento : public TDialogoActivos {
    Q_OBJECT
public:
    explicit TRepVencimArmamento(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnImprimirClick();
    // The code typed in `caja` exists in the table's column; otherwise the warning. An end entry
    // (`fin`) holding "ZZ" is not looked up, and one left empty gets "ZZ" back.
    bool Existe(QLineEdit* caja, const QString& tabla, const QString& columna, const QString& aviso, bool fin);

    QLineEdit* m_responsable = nullptr;
    QCheckBox* m_sinFecha = nullptr;
    QCheckBox* m_vencido = nullptr;
};

void RegistrarRepVencimArmamento(interaction::ModalWindows& ventanas, TGlobalC& global);
