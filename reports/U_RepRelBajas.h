#pragma once

#include "reports/U_DialogoActivos.h"

class QCheckBox;
class QLineEdit;

// "Relación de Baja de Bienes": the assets of the posted write-off exits received by one third
// party between two dates, on the write-off form; grouped by exit on request.
class TRepRelBajas : public TDialogoActivos {
    Q_OBJECT
public:
    explicit TRepRelBajas(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnimprimirClick();

    QLineEdit* m_tercero = nullptr;
    QCheckBox* m_agrupar = nullptr;
};

void RegistrarRepRelBajas(interaction::ModalWindows& ventanas, TGlobalC& global);
