#pragma once

#include "reports/U_MarcoReporte.h"

#include <QDate>
#include <QList>
#include <QString>

class TGlobalC;

// The assets for insurers: for a month of the working year, each asset's purchase value with its
// movements cumulated up to that month, by service and four-digit inventory account; the assets in
// loan for use apart, in a block of their own.
namespace UDatosSeguros {

inline const QString kLayout = QStringLiteral("RepAF_Seguros.fr3");

struct TOpciones {
    // The month chosen, 1 to 12.
    int mes = 1;
    QString articuloIni{};
    QString articuloFin = QStringLiteral("ZZ");
    QString grupoIni{};
    QString grupoFin = QStringLiteral("ZZ");
};

// A line of a block: the asset in its service and account, its purchase value and its figures.
struct TLinea {
    QString codServicio, nomServi, codCta, nomCta, codigo, desmat;
    double valorComp = 0;
    QString mes;
    int ano = 0;
    QDate fecCompra;
    double depreciacion = 0, ajustado = 0, neto = 0, aumento = 0, disminucion = 0;
};

struct TBloques {
    QList<TLinea> principal;
    QList<TLinea> comodatos;
};

// The assets that may be listed, neither written off nor excluded before the month's last day, with
// the card's figures: MATID, CODIGO, DESMAT, FECCOMPRA, AUMENTO, DISMINUCION, DETERIORO, DEPRECIACION
// and AJUSTEADEP.
TSentencia SentenciaActivos(TGlobalC& global, const TOpciones& opciones);
// The month's rows with a purchase value: MATID, VALORCOMP, SERVICIOID, GCMATID, LEASING, ENSERVICIO.
TSentencia SentenciaMes(TGlobalC& global, const TOpciones& opciones);
// For each asset the sums of its rows up to the month (a month "13" read as December) but those of a
// month "00" (checked on each row only `conAperturas`, for a company that has such rows): MATID,
// increases, decreases, impairment, depreciation and its adjustment.
TSentencia SentenciaSumas(TGlobalC& global, const TOpciones& opciones, bool conAperturas = true);
// Whether a balance row of a month "00" exists up to the working year.
bool HayAperturas(TGlobalC& global);
// Both blocks, their figures cumulated (the main block's rounded to 2 decimals), in the order of
// service, account and code: the sums, the month's rows and the assets each read once, the services
// and accounts looked up in memory; a database error is thrown.
TBloques Leer(TGlobalC& global, const TOpciones& opciones);
// The lines as the report's rows, with the columns of its datasets.
report::MemoryDataSource Filas(const QList<TLinea>& lineas);

// Prints both blocks as "Data" and "Data1", named "Reporte de Activos para Seguros - " and the file.
bool Imprimir(TGlobalC& global, const TBloques& bloques, const TDestinoReporte& destino = {});
// Writes both blocks into a workbook; answers its file.
QString CreaExcel(TGlobalC& global, const TBloques& bloques);

} // namespace UDatosSeguros
