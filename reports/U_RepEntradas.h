#pragma once

#include "reports/U_DialogoReporte.h"

class QCheckBox;
class QComboBox;

// "Entradas Devolutivos": the posted entries between two dates by supplier, asset group,
// inventory account and acquisition kind, summed per entry and supplier or listed with their
// assets. The dialog stays visible under its preview.
class TRepEntradas : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepEntradas(TGlobalC& global, QWidget* parent = nullptr);

private:
    void BtnAceptarClick();

    QLineEdit* m_proveedor = nullptr;
    QLineEdit* m_grupoIni = nullptr;
    QLineEdit* m_grupoFin = nullptr;
    QLineEdit* m_cuentaIni = nullptr;
    QLineEdit* m_cuentaFin = nullptr;
    QComboBox* m_tipoAdquisicion = nullptr;
    QCheckBox* m_detalle = nullptr;
};

void RegistrarRepEntradas(interaction::ModalWindows& ventanas, TGlobalC& global);
