#pragma once

#include "reports/U_MarcoReporte.h"

#include <QDate>

class TGlobalC;

// The posted novelties of assets between two dates, asset after asset, with the third party, the
// reviewer and the novelty type, as a printed report or a workbook.
namespace UDatosNovedades {

inline const QString kLayout = QStringLiteral("RepAF_Novedades.fr3");

struct TOpcionesNovedades {
    QDate desde{};
    QDate hasta{};
    QString articuloIni{};
    QString articuloFin = QStringLiteral("ZZ");
    QString tercero{};
    QString revisado{};
    QString tipoNovedad{};
};

// Every novelty of an asset other than "00", posted, of the asset range (trimmed; an entry left
// blank does not bound), of the third party, reviewer and type typed (trimmed, exact) and of the
// dates, among the user's permitted asset groups; ordered by asset code and novelty number.
TSentencia Sentencia(TGlobalC& global, const TOpcionesNovedades& opciones);
// "Artículos : … a …", "Tercero : …", "Revisado: …", "Tipo Novedad: …", each only when set,
// eight blanks after each.
QString Filtros(const TOpcionesNovedades& opciones);

bool Abrir(TGlobalC& global, const TOpcionesNovedades& opciones);
// Prints the open rows with the filter line and the signatories.
bool Imprimir(TGlobalC& global, const TOpcionesNovedades& opciones, const TDestinoReporte& destino = {});
// The workbook of the open rows: the company and today's date, the title "NOVEDADES", the eleven
// column titles of width 20 and one row per novelty, every value as text. Answers the file.
QString CreaExcel(TGlobalC& global);

} // namespace UDatosNovedades
