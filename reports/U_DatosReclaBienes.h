#pragma once

#include "reports/U_MarcoReporte.h"

#include <QString>

class TGlobalC;

// The reclassification workbook: one line per asset with its accounting group and appraisal in a
// month of the working year, its purchase value, its accumulated depreciation and its net cost over
// every balance row it has.
namespace UDatosReclaBienes {

struct TOpciones {
    QString articuloIni{};
    QString articuloFin = QStringLiteral("ZZ");
    QString grupoIni{};
    QString grupoFin = QStringLiteral("ZZ");
    // The month chosen, 1 to 12.
    int mes = 1;
    bool noIncluirBajas = false;
};

// MATID, codigo, descrip, GRUPMATID, GRUPO, CODCRUPOCONT, NOMCRUPOCONT, AVALUO, valorcomp (of the
// asset's latest balance row), then the card's and the rows' summed depreciation, increases,
// decreases and impairment.
TSentencia Sentencia(TGlobalC& global, const TOpciones& opciones);

// A line of the workbook.
struct TLinea {
    QString codigo, descrip, codGrupoCont, nomGrupoCont;
    double avaluo = 0, valorComp = 0, depreciacion = 0, neto = 0;
};
// The lines of the statement; a database error is thrown.
QList<TLinea> Leer(TGlobalC& global, const TOpciones& opciones);
// Writes the workbook; answers its file.
QString CreaExcel(TGlobalC& global, const QList<TLinea>& lineas);

} // namespace UDatosReclaBienes
