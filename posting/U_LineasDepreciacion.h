#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The lines of the month's depreciation voucher, computed from the grouped selections alone: the
// database sums the month's depreciation per account (and cost centre), these routines turn the
// grouped rows into the voucher's lines, second-book lines and use shares included, and the export
// file's records. Nothing here reads or writes a database.
namespace ULineasDepreciacion {

// The company type the voucher is built for: "O" government entities, "P" private companies,
// "E" state-owned companies.
enum class TVariante { O, P, E };
// The three blocks of the voucher, by the asset's tenure in the month.
enum class TBloque { Propio, Leasing, Comodato };

// The line text of a block: the voucher's description for own assets, fixed texts for the others.
QString TextoBloque(TBloque bloque, const QString& obs);

// One grouped row of a selection: the block, its side, the company account code of the row (and,
// for credits, of the second-book credit account, empty when the group has none), the cost-centre
// code and the two sums (the second-book sum only in the own blocks of "P" and "E").
struct TFilaAgrupada {
    TBloque bloque = TBloque::Propio;
    bool debito = true;
    QString cuenta;
    QString cuentaNiif;
    QString centro;
    double suma = 0;
    double sumaNiif = 0;
    // Which of the six selections gave it (1 own debit ... 6 comodato credit): the messages name it.
    int seleccion = 0;
};

// One voucher line. The accounts are company codes, looked up in the accounting chart when the line
// is written; a share of a use carries instead the accounting ids of its account and centre, and
// its use columns.
struct TLinea {
    QString cuenta;
    bool debito = true;
    double valor = 0;
    double valorNiif = 0;
    QString texto;
    QString centro;
    // Whether the line carries only the second-book amount, and whether it stands on the row's
    // second-book credit account.
    bool niif = false;
    bool enCuentaNiif = false;
    int seleccion = 0;
    // Use shares (type "E" with distribution by use).
    bool uso = false;
    QVariant pucIdContable, cenIdContable, usoId, codigoDirecto, codRecurso, porcentaje;
};

// The lines of the grouped rows, in their order: each row's line on its account, followed by its
// second-book lines as the variant writes them. Every sum is rounded to cents first.
QList<TLinea> Lineas(TVariante variante, const QList<TFilaAgrupada>& filas, const QString& obs);

// One share of a use as read: its account and centre (accounting ids), percentage and direct code.
struct TParteUso {
    QVariant pucId, cenId, porcentaje, codigoDirecto;
};
// The lines that distribute an asset's depreciation over the shares of its use: every share but
// the last takes its percentage rounded to hundredths, the last takes what is left, so that the
// lines add up to the depreciation whatever the percentages.
QList<TLinea> RepartoUso(double depreciacion, const QList<TParteUso>& partes, const QVariant& usoId,
                         const QString& codigoActivo, const QString& obs);

// The voucher's totals: the amounts of its debit and credit lines, and their second-book amounts.
struct TTotales {
    double db = 0, cr = 0, dbNiif = 0, crNiif = 0;
};
TTotales Totales(const QList<TLinea>& lineas);

// Whether the debits equal the credits to the cent.
bool Balanceado(const TTotales& totales);

// --- The export file: fixed-width records, right-aligned and blank-padded, never cut ---

// An amount as the file writes it: its absolute value, decimal point, up to 15 significant digits.
QString Importe(double valor);

// The header record (276 characters); the totals are the texts given (the placeholders while the
// file is written, the amounts once it is complete).
QString RegistroEncabezado(const QString& prefijo, const QString& numero, const QString& fecha,
                           const QStringList& totales, const QString& mes, const QString& obs);

// A detail record (309 characters).
QString RegistroDetalle(const QString& cuenta, bool debito, const QString& valor, const QString& valorNiif,
                        const QString& tercero, const QString& centro, const QString& campo4, const QString& campo5,
                        const QString& tipoComp, const QString& prefijo, const QString& numero, const QString& texto);

// The placeholders of the header's four totals while the file is written.
const QStringList& MarcadoresTotales();

// The whole file: the completed header, then every detail record, each followed by a carriage
// return, and a carriage return and line feed at the end.
QString ContenidoArchivo(const QString& encabezado, const QStringList& detalles);

// Whether a voucher number can name the export file: 1 to 8 letters, digits, "-" or "_".
bool NumeroValidoArchivo(const QString& numero);

} // namespace ULineasDepreciacion
