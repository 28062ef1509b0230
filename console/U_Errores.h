#pragma once

#include "console/U_DialogoOpciones.h"

class QRadioButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The dialog "Advertencia!!!" of an optimisation whose copy logged errors, created for each use:
// "Ver Listado de Errores" opens the error log in the text editor and stays; "Ignorar Errores y
// Reparar" asks for confirmation (No preselected) and on Yes writes the audit row "Ignora Errores
// y Repara Base de Datos" and accepts; "No Reparar" closes without accepting.
class TErrores : public TDialogoOpciones {
    Q_OBJECT
public:
    TErrores(TGlobalC& global, QString archivo, QWidget* parent = nullptr);

    QRadioButton* rbVer;
    QRadioButton* rbIgnorar;
    QRadioButton* rbNoReparar;

protected:
    void btnAceptarClick() override;

private:
    TGlobalC& m_global;
    QString m_archivo;
};

// Registers "TErrores" (argument "archivo", the error log).
void RegistrarErrores(interaction::ModalWindows& ventanas, TGlobalC& global);
