#pragma once

#include "purchases/U_FichaCodificacion.h"

namespace interaction {
class ModalWindows;
}

// The component window of a coded asset: the components it is split into, each with the shared
// record panel and its share of the coded asset's cost in whole percent.
class TDekardexActComp : public TFichaCodificacion {
    Q_OBJECT
public:
    TDekardexActComp(TGlobalC& global, TCodificacionCompras& reglas, QWidget* parent = nullptr);

    ui::DBEdit* DBPorcentaje;

protected:
    void FormShow() override;
    bool Buscar(const QString& texto) override;
    QList<QWidget*> Orden() const override;
    bool F11Avanza(const QWidget* campo) const override;
    QVariant ActivoACopiar() const override;
};

// Registers the modal window "TDekardexActComp" on the rules' components, created on first use and
// kept; the argument "titulo" is its caption.
void RegistrarDekardexActComp(interaction::ModalWindows& ventanas, TGlobalC& global, TCodificacionCompras& reglas);
