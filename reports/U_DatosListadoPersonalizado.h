#pragma once

#include "reports/U_MarcoReporte.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

class TGlobalC;

// The custom asset list: the assets that came in through a posted entry, with their working
// period's balance row, written into a workbook with the columns the user ticks.
namespace UDatosListadoPersonalizado {

// How a sheet cell is written: a text in the text format "@", an amount or a computed number in the
// amount format, a date as its day-first text, or a text with no format set.
enum class TFormato { Texto, Importe, Fecha, Libre };

// The columns of the statement's rows, in order.
enum TCampo {
    kCodigo,
    kMaterial,
    kValorComp,
    kVutil,
    kAumento,
    kSaAumento,
    kDisminucion,
    kSaDisminucion,
    kDeterioro,
    kSaDeterioro,
    kTDeprec,
    kCodGr,
    kGrDescrip,
    kCodGc,
    kGcDescrip,
    kCodServi,
    kNomServi,
    kCodUbica,
    kNomUbica,
    kNitRes,
    kNomRes,
    kSerial,
    kTAdquisicion,
    kNitPro,
    kNomPro,
    kNroCompra,
    kSalvamento,
    kFecCompra,
    kFechaEn,
    kTipoAdqui,
    kEstado,
    // The computed values.
    kCostoAjustado,
    kMesesDepreciados,
    kValorActual,
};

struct TCeldaListado {
    const char* titulo;
    TCampo campo;
    TFormato formato;
};
// A column box: its name and caption (none for the two fixed columns) and the columns it adds.
struct TCasillaListado {
    const char* nombre;
    const char* rotulo;
    QList<TCeldaListado> celdas;
};
// The sheet's columns in order, the fixed ones first.
const QList<TCasillaListado>& Casillas();

struct TOpciones {
    QString articuloIni{};
    QString articuloFin = QStringLiteral("ZZ");
    QString grupo{};
    bool excluirBajas = true;
    // The names of the boxes cleared.
    QSet<QString> sinMarcar{};
};

// The group code typed, when it names no group: its warning shown and false.
bool VerificarGrupo(TGlobalC& global, const TOpciones& opciones);
TSentencia Sentencia(TGlobalC& global, const TOpciones& opciones);
// The rows of the statement with the computed values appended; a database error is thrown.
QList<QVariantList> Leer(TGlobalC& global, const TOpciones& opciones);
// Adjusted cost, months depreciated and current value of a row (null values read as 0).
void Calcular(QVariantList& fila);
// Writes the workbook of the columns ticked; answers its file.
QString CreaExcel(TGlobalC& global, const TOpciones& opciones, const QList<QVariantList>& filas);

} // namespace UDatosListadoPersonalizado
