#pragma once

#include "reports/U_DatosHojaVida.h"
#include "reports/U_DialogoReporte.h"

// "Inventario de Equipos con S.O.": the computers in service with their responsible and their life
// sheet's main items, by service. Leaving a start field leaves its end as it is.
class TRepInvSoftware : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepInvSoftware(TGlobalC& global);

    UDatosHojaVida::TOpciones OpcionesInventario() const;

private:
    QLineEdit *m_artIni = nullptr, *m_artFin = nullptr, *m_servIni = nullptr, *m_servFin = nullptr;
    UDatosHojaVida::TItemsListados m_items;
};

void RegistrarRepInvSoftware(interaction::ModalWindows& ventanas, TGlobalC& global);
