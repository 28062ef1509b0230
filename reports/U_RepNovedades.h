#pragma once

#include "reports/U_DialogoReporte.h"

// "Novedades": the posted novelties of assets between two dates of the working month, by asset
// range, third party, reviewer and novelty type, printed or as a workbook. The dialog hides while
// the preview or the workbook is made.
class TRepNovedades : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepNovedades(TGlobalC& global, QWidget* parent = nullptr);

private:
    // Serves both buttons: the one whose hint is "Excel" makes the workbook.
    void BtnimprimirClick(QPushButton* boton);

    QLineEdit* m_tercero = nullptr;
    QLineEdit* m_revisado = nullptr;
    QLineEdit* m_tipoNovedad = nullptr;
};

void RegistrarRepNovedades(interaction::ModalWindows& ventanas, TGlobalC& global);
