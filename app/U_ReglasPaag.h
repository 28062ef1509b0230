#pragma once

#include "app/U_ReglasCatalogo.h"

class TDatosAc;
class TGlobalC;

// The record rules of the inflation-adjustment factors (dataset TPaag of the asset data module):
// a new row starts in the working year and month with factor 0, the month stored is the one of
// the form's month list ("cmbmes"), which shows the month of the row in hand, and the audit rows
// name a row by its month and year.
class TReglasPaag : public TReglasCatalogo {
public:
    TReglasPaag(TDatosAc& datosAc, TGlobalC& global);

    // Whether the form's month list is there to follow the row in hand.
    void SeguirMes(bool seguir) { m_seguirMes = seguir; }
    // The factors of the working year, ordered by year and month.
    void AbrirAno();
    // The month list's entry for a stored month: "00" and below read as "Enero", "13" and above
    // as "Diciembre".
    static QString NombreEnLista(const QString& mes);

protected:
    void NuevoRegistro() override;
    void ValidarGrabar() override;
    QString Referencia() const override;

private:
    void TPaagCalcFields(data::ClientDataSet& ds);
    void MostrarMes();

    TGlobalC& m_global;
    bool m_seguirMes = false;
};

// The rules installed on TDatosAc.TPaag.
TReglasPaag& ReglasPaag(TGlobalC& global, TDatosAc& datosAc);
