#pragma once

#include "register/U_BienTarjeta.h"

#include <QString>

class TGlobalC;

namespace interaction {
class View;
}

// The loan-for-use contract of an asset delivered in loan for use: its document number and its
// start and end dates, kept in MATERIAL (NUMDOCSM, FECHAINISM, FECHAFINSM).
namespace UComodato {

// The three fields as the dialog shows them, the dates as "dd/mm/yyyy" (empty when none).
struct TDatos {
    QString Documento;
    QString FechaIni;
    QString FechaFin;
};

// What the dialog opens with: the asset's stored contract; when none of the three is stored, the
// one of the latest posted loan-for-use exit holding the asset (by date, then by number), or
// nothing.
TDatos DatosAlAbrir(const TGlobalC& global, const QVariant& matId);

// "&Aceptar": the three values replace the stored ones (an empty field, or a date left blank,
// clears its column; the document is kept in upper case), the audit row is written, the success
// shown and the card's asset dataset refreshed. False, with nothing written, for a date that is
// neither blank nor valid (its conversion error, the focus on the view's box named in `cajas`) or
// for a refused update (the database's text).
bool Grabar(TGlobalC& global, TBienTarjeta& tarjeta, const TDatos& datos, interaction::View* vista,
            const TDatos& cajas);

} // namespace UComodato
