#pragma once

#include "app/U_Maestra.h"

class TDatosAc;

namespace interaction {
class ModalWindows;
}

// The dated exchange rates of the current payment form, on TDatosAc.TDeFPTasa: date and rate.
// A new rate starts on today's date; each rate saved is stored at once, a new one taking its id
// from the database. A search moves to the rate of the typed date. No rights are asked.
class TTasaCambio : public TfrmMaestra {
    Q_OBJECT
public:
    TTasaCambio(TGlobalC& global, TDatosAc& datos, QWidget* parent = nullptr);

    // Before each showing: {"titulo": the caption}; the rates of the current form, the first one
    // current.
    void Preparar(const QVariantMap& argumentos);

    ui::DBEdit* DBFactor;

protected:
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool AplicarFiltro(const QString& texto) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    TDatosAc& m_datos;
};

// Registers "TTasaCambio", opened from the payment forms' list.
void RegistrarTasaCambio(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datos);
