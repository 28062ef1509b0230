#pragma once

#include "register/U_DialogoFicha.h"

// The technology life sheet of the current asset: the page of its equipment kind alone is shown,
// the window's caption naming it; an asset whose kind has no page shows none, and "Aceptar" then
// closes the dialog writing nothing. A save writes the whole technology group and closes the
// dialog, also when the database refuses it; a refused check keeps it open.
class THojaVidaRecTec : public TDialogoFicha {
    Q_OBJECT
public:
    THojaVidaRecTec(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);

protected:
    int Pagina() const override { return m_pagina; }
    void FormShow() override;
    void BtnAceptarClick() override;

private:
    int m_pagina = -1;
};
