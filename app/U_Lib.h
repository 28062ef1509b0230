#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace data {
class ClientDataSet;
}
namespace db {
class Attachment;
}

// Where the dataset exports of the library are written: the spreadsheet unit gives the session's
// exporter (TExportadorExcel).
class TExportadorDataset {
public:
    virtual ~TExportadorDataset() = default;
    // Every field of the dataset under a header of its labels, with the title line when
    // `conTitulo`; see TLib::ExportarExcelTitulo. Returns the file written, empty when none was.
    virtual QString ExportarDataset(data::ClientDataSet& dataset, const QString& titulo, const QString& archivo,
                                    bool conTitulo) = 0;
};

// Routine library: the stateless routines every window and engine calls (date parts and texts,
// month names, amounts in words, filling to a width, the cascading rounding of amounts, present
// value, code arithmetic of document numbers).
//
// The library formats dates and numbers itself, whatever the system locale: dates as day/month/year
// ("dd/mm/yyyy") in texts and settings, "mm/dd/yyyy" inside statements, "." as decimal separator.
// What the routines would read from the session (the fiscal year, the currency setting GMONEDA, the
// connection, the user, the exporter) is passed by the caller.
class TLib {
public:
    // --- Rounding and amounts ------------------------------------------------------------------

    // Cascading rounding: "5", "4", "3" round half away from zero at that decimal; "2" first rounds
    // with "3", "1" with "2", "0" with "1", "-1" with "0" and "-2" with "-1" before rounding at their
    // own place. The steps work on the decimal value the double stands for (its shortest text of at
    // most 15 significant digits), each exact in decimal, and the nearest double to the result is
    // returned: 2.005 gives 2.01 and 2.4449 with "0" gives 3. Any other text truncates to a whole
    // number.
    static double Redondear(const QString& decimales, double valor);

    // amount / (1 + tasa/100) ^ (|days between the dates| / 365).
    static double ValorPresente(double monto, double tasaAnual, const QDate& fecha1, const QDate& fecha2);

    // The amount in Spanish capital words followed by the currency and the cents ("CON 5/100").
    // `moneda` is the setting GMONEDA: when it has a value it replaces "PESOS". Throws
    // std::out_of_range for a negative amount, one of a million millions or more, or one that is
    // not a number: no words are settled for them.
    static QString MontoEscrito(double monto, const QString& moneda = QString());

    // 0..999 in Spanish capital words, each word followed by a blank; 0 gives an empty text.
    static QString cientos(int numero);

    // --- Dates ---------------------------------------------------------------------------------

    // 0 "Inicial", 1 "Enero" ... 12 "Diciembre", 13 "Cierres"; empty for any other value.
    static QString NombreMes(int mes);
    // "Enero 5 de 2020".
    static QString FechaLetras(const QDate& fecha);
    // "ENE-05/2020".
    static QString FechaCorta(const QDate& fecha);
    // "mm/dd/yyyy": the form in which dates are written into statements.
    static QString FechaMDA(const QDate& fecha);
    // "dd/mm/" and the year unchanged.
    static QString FechaTexto(int dia, int mes, int ano);
    static int Dia(const QDate& fecha);
    static int Mes(const QDate& fecha);
    static int Ano(const QDate& fecha);

    // The program's short date text, "dd/mm/yyyy", used for dates kept as text (settings).
    static QString TextoFecha(const QDate& fecha);
    // Reads a short date text "d/m/yyyy" (day, month, year separated by "/", blanks around it
    // ignored). Throws std::invalid_argument when the text is not a valid date.
    static QDate FechaDeTexto(const QString& texto);

    // First and last day of a month. A month outside 1..12 throws std::invalid_argument.
    static QDate PrimerDiaMes(int mes, int ano);
    static QDate UltimoDiaMes(int mes, int ano);
    // Days of the month in the working fiscal year (the state module's AnoFiscal): 31 for
    // 1, 3, 5, 7, 8, 10, 12; 29 or 28 for 2; 30 for any other value.
    static int DiasMes(int mes, int anoFiscal);
    static int DiasMesAno(int mes, int ano);

    // --- Texts ---------------------------------------------------------------------------------

    // The integer's digits left-filled with "0" to the width; a longer text keeps its rightmost
    // `ancho` characters.
    static QString CerosIzq(qint64 numero, int ancho);
    // The text filled on the left (right) with the character up to the width; a longer text is
    // returned whole.
    static QString PadL(const QString& texto, QChar relleno, int ancho);
    static QString PadR(const QString& texto, QChar relleno, int ancho);
    // The value formatted with the numeric mask (FormatoNumero), right-aligned in as many
    // characters as the mask has; a longer result keeps its rightmost characters.
    static QString FormatoTxt(const QString& mascara, double valor);
    // The value formatted with a numeric mask: "0" a digit always written, "#" a digit written
    // only when significant, "." the decimal point (dropped when no decimal follows), "," anywhere
    // in the integer part groups thousands with ","; other characters before or after the digit
    // places are copied. Rounded half away from zero at the last decimal place on the value's
    // 15 significant digits. "###,###,##0.00" of 1234.5 is "1,234.50"; "#####.##" of 0 is empty.
    static QString FormatoNumero(const QString& mascara, double valor);
    // The first (last) n characters; the whole text when n is at least its length.
    static QString Izq(const QString& texto, int n);
    static QString Der(const QString& texto, int n);
    static int ContarCaracter(QChar caracter, const QString& texto);
    // 1-based position of the n-th occurrence; length + 1 when there are fewer than n (or n < 1);
    // 0 for an empty text.
    static int PosicionN(QChar caracter, const QString& texto, int n);
    // Position of the last occurrence; length + 1 when there is none; 0 for an empty text.
    static int UltimaPosicion(QChar caracter, const QString& texto);

    // --- Code arithmetic of document numbers -----------------------------------------------------
    // A code is a prefix text followed by a run of digits, its number; the run's length is the
    // number's width ("A0099": prefix "A", number 99, width 4).

    // The code plus one, keeping the width unless the number needs more digits. An empty run, or
    // one that does not fit a 32-bit integer, counts as 0 of width 3.
    static QString SiguienteCodigo(const QString& codigo);
    // The same for numbers of up to 12 digits (a longer run leaves its other digits in the prefix
    // text); an empty run gives 1 of width 3.
    static QString SiguienteCodigoLargo(const QString& codigo);
    // The number of the code's trailing run of digits as SiguienteCodigo reads it (0 without one).
    static qint64 NumeroCodigo(const QString& codigo);
    // The code minus one, never below zero: "A000" stays "A000".
    static QString AnteriorCodigo(const QString& codigo);
    // The code minus one; an all-zero number stays all zeros rather than taking a minus sign.
    static QString RestarCodigo(const QString& codigo);

    // The settings key that binds a user to one document prefix: "GAF_PREF_" + login.
    static QString ClavePrefijoUsuario(const QString& login);
    // The prefix of a new document: the user's bound prefix (the value of that setting) when set,
    // else the default prefix "00".
    static QString PrefijoDocumento(const QString& prefijoUsuario);

    // --- Session routines ------------------------------------------------------------------------

    // The current date and time of the server of the (company) database.
    static QDateTime FechaServidor(db::Attachment& base);
    // The permitted asset groups (GRUPMATID joined by ",") of the user with that id and login;
    // empty, no restriction, for ADMIN.
    static QString GruposPermitidos(db::Attachment& base, const QString& usuarioId, const QString& usuario);
    // The permitted warehouses (SERVICIOID joined by ",") of the user; for ADMIN, and for a user who
    // has none, the default warehouse: the service whose code is `bodegaPrincipal` (the setting
    // GAF_SERBODEGA).
    static QString BodegasPermitidas(db::Attachment& base, const QString& usuarioId, const QString& usuario,
                                     const QString& bodegaPrincipal);
    // Starts a program, or opens a document with its associated program, through the interaction
    // service; nothing is reported when it cannot.
    static void Ejecutar(const QString& programa, const QStringList& parametros = {});
    // Waits that many milliseconds while the windows keep repainting (the user's input waits).
    static void Esperar(int milisegundos);
    static void AbrirArchivo(const QString& archivo);
    // Closes a shared query and clears its statement before it is reused.
    static void LimpiarConsulta(data::ClientDataSet& consulta);

    // --- Spreadsheet export (through the exporter of U_Excel) -----------------------------------

    // Every field of the dataset under a header of its labels in capitals, one row per record, in
    // a workbook of the user's work folder opened with the spreadsheet program; with the setting
    // GSINEXCEL "S", in the minimal spreadsheet file chosen in the save dialog ("Proceso
    // cancelado." when it is cancelled). Returns the file written, empty when none was.
    static QString ExportarExcel(TExportadorDataset& exportador, data::ClientDataSet& dataset);
    // The same with a title line when the title is not blank; a file name that is not empty is the
    // name the file takes in the user's work folder, without asking.
    static QString ExportarExcelTitulo(TExportadorDataset& exportador, data::ClientDataSet& dataset,
                                       const QString& titulo, const QString& archivo);
};

// An amount rounded to cents by the cascading rounding.
inline double RedondearDosDecimales(double valor) {
    return TLib::Redondear(QStringLiteral("2"), valor);
}
