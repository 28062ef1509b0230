#pragma once

#include "console/U_DialogoOpciones.h"

class QRadioButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The purge dialog of the audit log, "Actualizar Base de Datos", created for each use: the
// caller's text and three options, keeping the whole log (selected at first), keeping only the
// last month, or deleting every row; "Aceptar" purges the company's log database as chosen and
// closes.
class TBorraLog : public TDialogoOpciones {
    Q_OBJECT
public:
    TBorraLog(TGlobalC& global, const QString& texto, QWidget* parent = nullptr);

    QRadioButton* rbMantener;
    QRadioButton* rbUltimoMes;
    QRadioButton* rbBorrar;

protected:
    void btnAceptarClick() override;

private:
    TGlobalC& m_global;
};

// Registers "TBorraLog" (argument "texto").
void RegistrarBorraLog(interaction::ModalWindows& ventanas, TGlobalC& global);
