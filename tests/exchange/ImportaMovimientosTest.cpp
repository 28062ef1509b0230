/*
 * Imports workbooks of asset movements and checks the documents, detail lines, counters and
 * warnings they leave. A workbook is a list of rows: a header with text in column A opens a
 * document, and the rows after it with column A empty are its asset lines. Most tests start from
 * one good document for each kind, change a cell or add rows, and run importar. An import stores
 * everything or nothing: when a cell is wrong, no document is kept and the counter stays where it
 * was.
 */
#include "tests/exchange/MovimientosPrueba.h"

#include "platform/db/Statement.h"

#include <gtest/gtest.h>

#include <QDate>

#include <thread>

using T = TTipoImportacion;

namespace {

// A well-formed document of each kind: its header and one line.
struct TDocumento {
    // The rows are kept as cell texts in column order, so index 0 is column A. The order differs
    // by kind: the date comes first for exits, returns and entries, and later for the others.
    T tipo;
    std::vector<QString> cabecera;
    std::vector<QString> linea;
};
// The services, third parties, assets and accounts named here come from the fixture. Each document
// has to import without a warning, since the tests that spoil one cell rely on that cell being the
// only fault.
const TDocumento kBuenos[] = {
    {T::Salidas, {"15/03/2024", "S2", "100", "Baja"}, {"", "A001", "", "U1"}},
    {T::Reintegros, {"15/03/2024", "B1", "100"}, {"", "A001"}},
    {T::Traslados, {"S1", "S2", "100", "200", "15/03/2024"}, {"", "A001"}},
    {T::TrasladosBodega, {"B1", "BP", "100", "200", "15/03/2024"}, {"", "A001"}},
    {T::ValorDeter, {"01", "50", "15/03/2024", "S1", "100"}, {"", "A001", "#500", "#400", "s"}},
    {T::Entradas,
     {"10/01/2024", "S1", "100", "CO"},
     {"", "A003", "#1500", "", "OC-1", "01/01/2024", "200", "100", "S2"}},
    {T::Reclasificacion, {"G1", "G2", "RECLASIFICACION", "", "15/03/2024"}, {"", "A001"}},
    {T::Avaluo, {"AVALUO MARZO", "15/03/2024"}, {"", "A001", "#3000"}},
};
// Returns a reference into the static table, so it stays valid and copies nothing. A kind without
// a document, such as Ninguno, throws and fails the test instead of importing an empty workbook.
const TDocumento& Bueno(T tipo) {
    for (const TDocumento& d : kBuenos)
        if (d.tipo == tipo)
            return d;
    throw std::logic_error("no such kind");
}
// The good document of the kind with one cell changed: in the header (row 1) or the line (row 2),
// by column letter.
TFilasLibro Con(T tipo, int fila, char columna, const char* valor) {
    // Both rows are copied, so the shared table is not altered. Row 2 becomes index 1 and column
    // 'D' index 3. A row that is too short is widened with empty cells first, and the value is
    // read as UTF-8 because some cases have accents.
    TFilasLibro filas{Bueno(tipo).cabecera, Bueno(tipo).linea};
    std::vector<QString>& celdas = filas[static_cast<size_t>(fila - 1)];
    const auto c = static_cast<size_t>(columna - 'A');
    if (celdas.size() <= c)
        celdas.resize(c + 1);
    celdas[c] = QString::fromUtf8(valor);
    return filas;
}

} // namespace

class ImportaMovimientos : public MovimientosPrueba {};

// Each stored document is read back as one line that begins with the code, prefix, number, year
// and month. Seven kinds draw 008, the next after 007 in their own counter, while ValorDeter keeps
// the prefix 01 and number 50 of its sheet. The entry is stored in month 01 because that is the
// month of its date. The amount near the end is the total of the lines, 500 and 1500 here, and is
// empty for the other kinds.
TEST_F(ImportaMovimientos, EveryKindsGoodDocumentIsStoredPendingWithItsMonthAndDetail) {
    const struct {
        T tipo;
        const char* documento;
    } casos[] = {
        {T::Salidas, "SA|00|008|2024|03|BJ|Importada|Importada||P"},
        {T::Reintegros, "RE|00|008|2024|03||Importada|Importada||P"},
        {T::Traslados, "TR|00|008|2024|03||Importada|Importada||P"},
        {T::TrasladosBodega, "TB|00|008|2024|03||Importada|Importada||P"},
        {T::ValorDeter, "VD|01|50|2024|03||Importada|Importada|500|P"},
        {T::Entradas, "EN|00|008|2024|01|CO|Importada|Importada|1500|P"},
        {T::Reclasificacion, "CG|00|008|2024|03|R||||P"},
        {T::Avaluo, "AV|00|008|2024|03|00|AVALUO MARZO|AVALUO MARZO||P"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.documento);
        // The detail rows refer to their document by TRANSAID, so they are deleted before it.
        // Emptying both tables lets each kind expect exactly one document and one line.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        importar(c.tipo, {Bueno(c.tipo).cabecera, Bueno(c.tipo).linea});
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
        EXPECT_EQ(documentos(), QStringList{QString::fromLatin1(c.documento)});
        EXPECT_EQ(filas("DETRANSA"), 1);
    }
    EXPECT_EQ(auditoria(), QStringList()) << "the import writes no audit row";
}

// Each case has one fault and must give exactly one warning, which also shows that a bad cell does
// not set off further complaints about the rest of the document.
TEST_F(ImportaMovimientos, AnOffendingCellIsReportedWithItsRowAndNothingIsStoredNorNumbered) {
    // The good valuation uses prefix 01, so that counter needs a known starting value. 020 differs
    // from the 50 in the sheet, so taking over the sheet's number by mistake would show.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES "
                                            "('VD', '01', '020')"));
    // Some cases mark limits that are easy to miss. Exits must fall in the working period, so
    // 15/04/2024 is refused in March, while an entry dated in January is accepted elsewhere. The
    // type words are case sensitive: "baja" and "Reclasificacion" fail. A sale needs a buyer in
    // its header and an account on its line, which other exits do not. The valuation for S9 has no
    // line, so the unknown service is reported once, in row 1.
    const struct {
        TFilasLibro filas;
        T tipo;
        // Amounts are limited to 9.999.999.999.999,99 in either direction, so -10000000000000 is
        // over by one cent. "inf" and "nan" are reported as incorrect values, not as out of range,
        // although a number parser may accept them. A value typed as text is quoted as written,
        // 1e300, while the one given with '#' is printed as 1e+300.
        const char* mensaje;
    } casos[] = {
        {Con(T::Salidas, 1, 'A', "32/03/2024"), T::Salidas,
         "Formato de fecha incorrecto en fila: 1, debe ser dd/mm/aaaa"},
        {Con(T::Salidas, 1, 'A', "15/04/2024"), T::Salidas,
         "Fecha 15/04/2024 no pertenece al periodo actual 03 de 2024 del sistema en fila: 1, debe ser dd/mm/aaaa"},
        {Con(T::Salidas, 1, 'A', "03/15/2024"), T::Salidas,
         "Formato de fecha incorrecto en fila: 1, debe ser dd/mm/aaaa"},
        {Con(T::Salidas, 1, 'B', "S9"), T::Salidas, "Codigo de servicio destino S9 incorrecto en fila: 1"},
        {Con(T::Salidas, 1, 'C', "999"), T::Salidas, "Codigo de tercero responsable incorrecto en fila: 1"},
        {Con(T::Salidas, 1, 'D', "baja"), T::Salidas, "Tipo de salida incorrecto en fila: 1"},
        {{{"15/03/2024", "S2", "100", "Para la venta"}, {"", "A001", "1670"}},
         T::Salidas,
         "Se debe registrar tercero comprador en fila: 1"},
        {{{"15/03/2024", "S2", "100", "Para la venta", "200"}, {"", "A001"}},
         T::Salidas,
         "Se debe registrar codigo cuenta DB en fila: 2"},
        {{{"15/03/2024", "S2", "100", "Para la venta", "200"}, {"", "A001", "9999"}},
         T::Salidas,
         "Codigo de cuenta DB incorrecto en fila: 2"},
        {Con(T::Salidas, 2, 'D', "U9"), T::Salidas, "Codigo de la ubicacion es incorrecto en fila: 2"},
        {Con(T::Salidas, 2, 'B', "Z9"), T::Salidas, "Codigo de Activo incorrecto Z9 en fila: 2"},
        {Con(T::Salidas, 2, 'B', ""), T::Salidas, "Activos sin cabecera o Campo codigo activo vacio en fila: 2"},
        {Con(T::Reintegros, 1, 'A', "15-03-2024"), T::Reintegros,
         "Formato de fecha incorrecto en fila: 1, debe ser dd/mm/aaaa"},
        {Con(T::Reintegros, 1, 'B', "S1"), T::Reintegros, "Codigo de servicio destino S1 no es bodega en fila: 1"},
        {Con(T::Reintegros, 1, 'B', "S9"), T::Reintegros, "Codigo de servicio destino S9 no es bodega en fila: 1"},
        {Con(T::Reintegros, 1, 'C', ""), T::Reintegros, "Se debe registrar tercero responsable en fila: 1"},
        {Con(T::Traslados, 1, 'A', "S9"), T::Traslados, "Codigo de servicio origen S9 incorrecto en fila: 1"},
        {Con(T::Traslados, 1, 'B', "S9"), T::Traslados, "Codigo de servicio destino S9 incorrecto en fila: 1"},
        {Con(T::Traslados, 1, 'E', ""), T::Traslados, "Se debe registrar fecha de movimiento en fila: 1"},
        {Con(T::Traslados, 1, 'E', "mañana"), T::Traslados, "Fecha mañana incorrecta en fila: 1"},
        {Con(T::TrasladosBodega, 1, 'C', "999"), T::TrasladosBodega,
         "Codigo de tercero que entrega incorrecto en fila: 1"},
        {Con(T::TrasladosBodega, 1, 'D', ""), T::TrasladosBodega, "Se debe registrar tercero que recibe en fila: 1"},
        {Con(T::ValorDeter, 1, 'A', "09"), T::ValorDeter, "El prefijo 09 no existe en la base de datos en fila: 1"},
        {Con(T::ValorDeter, 1, 'C', ""), T::ValorDeter, "Se debe registrar fecha del movimiento en fila: 1"},
        {Con(T::ValorDeter, 1, 'B', "#3.7"), T::ValorDeter,
         "El número 3.7 del movimiento debe ser un número entero en fila: 1"},
        {{{"01", "50", "15/03/2024", "S9", "100"}},
         T::ValorDeter,
         "Código de servicio S9 no existe en la base de datos en fila: 1"},
        {Con(T::ValorDeter, 1, 'E', "999"), T::ValorDeter, "El tercero 999 no existe en la base de datos en fila: 1"},
        {Con(T::ValorDeter, 1, 'E', "300"), T::ValorDeter, "El tercero 300 se encuentra inactivo en fila: 1"},
        {Con(T::ValorDeter, 1, 'D', "S2"), T::ValorDeter,
         "El servicio donde se encuentra el activo y al cual se le realiza el movimiento son diferente en fila: 2"},
        {Con(T::ValorDeter, 2, 'B', "A003"), T::ValorDeter,
         "El servicio donde se encuentra el activo y al cual se le realiza el movimiento son diferente en fila: 2"},
        {Con(T::ValorDeter, 2, 'B', "Z9"), T::ValorDeter,
         "Código de activo Z9 no existe en la base de datos en fila: 2"},
        {Con(T::ValorDeter, 2, 'B', ""), T::ValorDeter,
         "Activos sin cabecera o campo código del activo vacio en fila: 2"},
        {Con(T::ValorDeter, 2, 'C', "cien"), T::ValorDeter, "Valor cien incorrecto en fila: 2"},
        {Con(T::Entradas, 1, 'A', "1/13/2024"), T::Entradas, "Fecha 1/13/2024 incorrecta en fila: 1"},
        {Con(T::Entradas, 1, 'B', ""), T::Entradas, "Se debe registrar destinacion origen en fila: 1"},
        {Con(T::Entradas, 1, 'C', "999"), T::Entradas, "Codigo de tercero que recibe incorrecto en fila: 1"},
        {Con(T::Entradas, 2, 'C', "diez"), T::Entradas, "Valor diez incorrecto en fila: 2"},
        {Con(T::Entradas, 2, 'C', ""), T::Entradas, "Se debe registrar valor del activo en fila: 2"},
        {Con(T::Entradas, 2, 'D', "x"), T::Entradas, "Valor nicsp x incorrecto en fila: 2"},
        {Con(T::Entradas, 2, 'F', "45/01/2024"), T::Entradas, "Fecha Compra 45/01/2024 incorrecta en fila: 2"},
        {Con(T::Entradas, 2, 'G', "999"), T::Entradas, "Codigo de tercero proveedor incorrecto en fila: 2"},
        {Con(T::Entradas, 2, 'H', "999"), T::Entradas, "Codigo de tercero responsable incorrecto en fila: 2"},
        {Con(T::Entradas, 2, 'I', "S9"), T::Entradas, "Codigo de servicio origen S9 incorrecto en fila: 2"},
        {Con(T::Entradas, 2, 'C', "1e300"), T::Entradas,
         "Valor 1e300 fuera de rango en fila: 2, el máximo es 9.999.999.999.999,99"},
        {Con(T::Entradas, 2, 'D', "-10000000000000"), T::Entradas,
         "Valor nicsp -10000000000000 fuera de rango en fila: 2, el máximo es 9.999.999.999.999,99"},
        {Con(T::Entradas, 2, 'C', "inf"), T::Entradas, "Valor inf incorrecto en fila: 2"},
        {Con(T::ValorDeter, 2, 'C', "#1e300"), T::ValorDeter,
         "Valor 1e+300 fuera de rango en fila: 2, el máximo es 9.999.999.999.999,99"},
        {Con(T::Avaluo, 2, 'C', "nan"), T::Avaluo, "Valor nan incorrecto en fila: 2"},
        {Con(T::Reclasificacion, 1, 'A', "G9"), T::Reclasificacion,
         "Codigo de grupo contable origen G9 incorrecto en fila: 1"},
        {Con(T::Reclasificacion, 1, 'B', ""), T::Reclasificacion,
         "Se debe registrar grupo contable destino en fila: 1"},
        {Con(T::Reclasificacion, 1, 'C', "Reclasificacion"), T::Reclasificacion,
         "tipo reclasificacion incorrecto en fila: 1"},
        {Con(T::Reclasificacion, 1, 'C', ""), T::Reclasificacion, "Se debe registrar tipo reclasificacion en fila: 1"},
        {Con(T::Reclasificacion, 1, 'E', ""), T::Reclasificacion, "Se debe registrar fecha de movimiento en fila: 1"},
        {Con(T::Avaluo, 1, 'B', ""), T::Avaluo, "Se debe registrar fecha de movimiento en fila: 1"},
        {Con(T::Avaluo, 2, 'C', ""), T::Avaluo, "Se debe registrar valor de avaluo del activo en fila: 2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // All cases run on the same database without cleaning it between them, which works because
        // each must leave both tables empty and the counter unmoved.
        importar(c.tipo, c.filas);
        EXPECT_EQ(advertencias(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(m_ui.messageTexts(), QStringList{kAviso});
        EXPECT_EQ(filas("TRANSA"), 0);
        EXPECT_EQ(filas("DETRANSA"), 0);
        // The valuation case looks at prefix 01, expected to stay at 020. The other kinds use
        // prefix 00, expected to stay at 007.
        EXPECT_EQ(contador(CodigoTipoImportacion(c.tipo).toLatin1().constData(), c.tipo == T::ValorDeter ? "01" : "00"),
                  QLatin1String(c.tipo == T::ValorDeter ? "020" : "007"));
    }
}

// The dates are the first and the last day of the working month, so both ends of the period are
// accepted. A002 appears in both exits, which is allowed because they are separate documents.
TEST_F(ImportaMovimientos, TwoExitsAreNumberedInSequenceWithTheirLinesAndTheCounterAtTheLast) {
    // The first document is a "Baja" whose line A001 still carries account 1670. The second is a
    // sale to 200 whose receiver is given as 900.
    importar(T::Salidas, {{"%01/03/2024", "S2", "100", "Baja"},
                          {"", "A001", "1670", "U1"},
                          {"", "A002"},
                          {"31/03/2024", "S2", "900", "Para la venta", "200"},
                          {"", "A002", "1670"}});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    EXPECT_EQ(documentos(), (QStringList{QStringLiteral("SA|00|008|2024|03|BJ|Importada|Importada||P"),
                                         QStringLiteral("SA|00|009|2024|03|PV|Importada|Importada||P")}));
    // Two documents after 007 take 008 and 009, and the counter ends at the last number used, not
    // at the next free one.
    EXPECT_EQ(contador("SA"), QStringLiteral("009"));
    // The optional references use left joins with "-" for NULL, so a line without them is still
    // listed. The costs 1000 and 2000 are not in the sheet: they come from the asset. Account 1670
    // is dropped from the first line and kept on the sale, and receiver 900 resolves to the third
    // party whose NIT is 100.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual,
                             QStringLiteral("SELECT T.NUMERO || ':' || M.CODIGO || ':' || CAST(D.COSTOU AS INTEGER) || "
                                            "':' || COALESCE(P.CODIGO, '-') || ':' || COALESCE(U.CODUBICA, '-') || ':' "
                                            "|| COALESCE(C.NIT, '-') || ':' || R.NIT FROM DETRANSA D JOIN TRANSA T ON "
                                            "T.TRANSAID = D.TRANSAID JOIN MATERIAL M ON M.MATID = D.MATID LEFT JOIN "
                                            "PLANCUENTAS P ON P.PUCID = D.CTADB LEFT JOIN UBICACION U ON "
                                            "U.UBICACIONID = D.UBICACIONID LEFT JOIN TERCEROS C ON C.TERID = "
                                            "T.COMPRADOR JOIN TERCEROS R ON R.TERID = T.RECIBE ORDER BY D.DETRANSAID")),
              (QStringList{QStringLiteral("008:A001:1000:-:U1:-:100"), QStringLiteral("008:A002:2000:-:-:-:100"),
                           QStringLiteral("009:A002:2000:1670:-:200:100")}))
        << "the account only for a sale; the receiver found by its second identification";
}

// Here the numbers come from the sheet and need not rise: 50 is followed by 10.
TEST_F(ImportaMovimientos, ValuationsTakeTheSheetsNumbersAndLeaveTheCounterAtTheLastOneEvenWhenLower) {
    importar(T::ValorDeter, {{"01", "50", "15/03/2024", "S1", "100"},
                             {"", "A001", "#500", "", "s"},
                             {"", "A002", "#250.5", "#200", "SI"},
                             {"01", "10", "16/03/2024", "S1", "900"},
                             {"", "A001", "#-100", "#-80"}});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    EXPECT_EQ(documentos(), (QStringList{QStringLiteral("VD|01|50|2024|03||Importada|Importada|751|P"),
                                         QStringLiteral("VD|01|10|2024|03||Importada|Importada|-100|P")}));
    // The counter takes the number of the last document as it was written, "10", without padding
    // and although 50 was used just before.
    EXPECT_EQ(contador("VD", "01"), QStringLiteral("10"));
    EXPECT_TRUE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT FIRST 1 COSTOUNIIF FROM DETRANSA ORDER BY DETRANSAID")).isNull())
        << "a line without a value in the second books is written without it";
    // Only the single letter counts as yes: "s" is stored as S, while "SI" and an empty cell both
    // become N.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT MEJORA FROM DETRANSA ORDER BY DETRANSAID")),
              (QStringList{"S", "N", "N"}));

    // Number 10 with prefix 01 was used by the first import, so it is refused although the date
    // and value differ. The count of two shows that nothing was added.
    importar(T::ValorDeter, {{"01", "10", "20/03/2024", "S1", "100"}, {"", "A001", "#5"}});
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("El número 10 del movimiento ya existe en fila: 1")});
    EXPECT_EQ(filas("TRANSA"), 2);
}

// The first entry has the full set of purchase columns on one line and almost none on the other,
// and the second entry has no type, so the defaults can be compared with the given values.
TEST_F(ImportaMovimientos, EntriesAreTotalledPerDocumentAndTheirLinesCarryThePurchase) {
    importar(T::Entradas, {{"10/01/2024", "S1", "100", "CO"},
                           {"", "A003", "#1500", "", "OC-1", "%01/01/2024", "200", "100", "S2"},
                           {"", "A002", "#500", "#450"},
                           {"20/03/2024", "S2", "200"},
                           {"", "A001", "#100"}});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    // The first total is 1500 plus 500, and the second starts again at 100. January and March are
    // both accepted, and each document gets its own month.
    EXPECT_EQ(documentos(), (QStringList{QStringLiteral("EN|00|008|2024|01|CO|Importada|Importada|2000|P"),
                                         QStringLiteral("EN|00|009|2024|03||Importada|Importada|100|P")}))
        << "the month of each document's date";
    // An empty second value is filled with the first, so 1500 and 100 appear twice, while 450 is
    // kept because it was given. A missing purchase number is stored as an empty text, which is
    // why two colons stand together, while the missing date, supplier, responsible and origin are
    // NULL and print as "-".
    EXPECT_EQ(
        PrimeraColumna(m_datos.BDActual,
                       QStringLiteral("SELECT CAST(D.COSTOU AS INTEGER) || ':' || CAST(D.COSTOUNIIF AS INTEGER) || ':' "
                                      "|| COALESCE(D.NROCOMPRA, '-') || ':' || COALESCE(EXTRACT(DAY FROM D.FECCOMPRA), "
                                      "'-') || ':' || COALESCE(P.NIT, '-') || ':' || COALESCE(R.NIT, '-') || ':' || "
                                      "COALESCE(S.CODSERVI, '-') FROM DETRANSA D LEFT JOIN TERCEROS P ON P.TERID = "
                                      "D.PROVEE LEFT JOIN TERCEROS R ON R.TERID = D.RESPONS LEFT JOIN SERVICIO S ON "
                                      "S.SERVICIOID = D.ORIGEN ORDER BY D.DETRANSAID")),
        (QStringList{QStringLiteral("1500:1500:OC-1:1:200:100:S2"), QStringLiteral("500:450::-:-:-:-"),
                     QStringLiteral("100:100::-:-:-:-")}));
}

// Both B1 and BP are accepted as the destination of a return. An ordinary service such as S1 is
// refused, as the cases with one bad cell show.
TEST_F(ImportaMovimientos, ReturnsGoToAWarehouseOrTheMainOne) {
    importar(T::Reintegros, {{"15/03/2024", "B1", "100"}, {"", "A001"}, {"16/03/2024", "BP", "200"}, {"", "A002"}});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT S.CODSERVI FROM TRANSA T JOIN SERVICIO S ON "
                                                              "S.SERVICIOID = T.DESTINO ORDER BY T.TRANSAID")),
              (QStringList{"B1", "BP"}));
}

TEST_F(ImportaMovimientos, TheSheetsShapeDecidesWhatIsReadAndATitleRowIsSkipped) {
    // An empty row ends the sheet.
    importar(T::Traslados, {Bueno(T::Traslados).cabecera, {"", "A001"}, {}, Bueno(T::Traslados).cabecera});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    EXPECT_EQ(filas("TRANSA"), 1);

    // Only the first row may be a title: the same words further down are a header that fails.
    importar(T::Salidas, {{"FECHA", "SERVICIO", "TERCERO", "TIPO"},
                          Bueno(T::Salidas).cabecera,
                          {"", "A001"},
                          {"FECHA", "SERVICIO", "TERCERO", "TIPO"}});
    EXPECT_EQ(advertencias(), (QStringList{"Formato de fecha incorrecto en fila: 4, debe ser dd/mm/aaaa",
                                           "Codigo de servicio destino SERVICIO incorrecto en fila: 4",
                                           "Codigo de tercero responsable incorrecto en fila: 4",
                                           "Tipo de salida incorrecto en fila: 4"}));
    EXPECT_EQ(filas("TRANSA"), 1);

    // Lines before any header, and a failing header whose lines are still checked.
    importar(T::Salidas, {{"", "A001"}, {"", "A002"}, Con(T::Salidas, 1, 'B', "S9")[0], {"", "Z9"}});
    EXPECT_EQ(advertencias(), (QStringList{"Activos sin cabecera o Campo codigo activo vacio en fila: 1",
                                           "Activos sin cabecera o Campo codigo activo vacio en fila: 2",
                                           "Codigo de servicio destino S9 incorrecto en fila: 3",
                                           "Codigo de Activo incorrecto Z9 en fila: 4"}));
    EXPECT_EQ(filas("TRANSA"), 1);
    // None of the failed exits moved the counter, so it still has its starting value.
    EXPECT_EQ(contador("SA"), QStringLiteral("007"));

    // With no kind chosen nothing is read.
    importar(T::Ninguno, {{"basura"}, {"", "Z9"}});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    EXPECT_EQ(filas("TRANSA"), 1);
}

// The place of the date in the header differs by kind, so the same row of titles tries the
// recognition of a title row against each layout.
TEST_F(ImportaMovimientos, AFirstRowOfTitlesIsSkippedForEveryKind) {
    const std::vector<QString> titulos{"Fecha o servicio", "Servicio", "Tercero", "Tipo", "Fecha"};
    for (const TDocumento& d : kBuenos) {
        SCOPED_TRACE(CodigoTipoImportacion(d.tipo).toStdString());
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA"));
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TRANSA"));
        // The second row of titles has column A empty, so it is taken as an asset line with no
        // header before it. Only the first row is skipped, and the warning carries row number 2.
        importar(d.tipo, {titulos, {"", "Activo", "Valor"}, d.cabecera, d.linea});
        EXPECT_EQ(advertencias(),
                  QStringList{QStringLiteral("Activos sin cabecera o %1 vacio en fila: 2")
                                  .arg(d.tipo == T::ValorDeter ? QStringLiteral("campo código del activo")
                                                               : QStringLiteral("Campo codigo activo"))})
            << "the second row is a line before any header";
        importar(d.tipo, {titulos, d.cabecera, d.linea});
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
        // One document after two imports: the first, which gave the warning, stored nothing.
        EXPECT_EQ(filas("TRANSA"), 1);
        EXPECT_EQ(filas("DETRANSA"), 1);
    }
}

// Each repetition gets its own warning, not just the first one. In the exit A001 stands in row 2
// and again in rows 4 and 5, and both later rows are reported while A002 between them is accepted.
// The warnings are joined with '|' so that one text can hold several.
TEST_F(ImportaMovimientos, AnAssetOnASecondLineOfTheSameDocumentIsRefusedButMayStandInTheNext) {
    const struct {
        T tipo;
        TFilasLibro filas;
        const char* mensaje;
    } casos[] = {
        {T::Salidas,
         {Bueno(T::Salidas).cabecera, {"", "A001"}, {"", "A002"}, {"", "A001"}, {"", "A001"}},
         "El activo A001 ya se encuentra en el documento en fila: 4|"
         "El activo A001 ya se encuentra en el documento en fila: 5"},
        {T::ValorDeter,
         {Bueno(T::ValorDeter).cabecera, {"", "A001", "#5"}, {"", "A001", "#7"}},
         "El activo A001 ya se encuentra en el documento en fila: 3"},
        {T::Entradas,
         {Bueno(T::Entradas).cabecera, {"", "A003", "#5"}, {"", "A003", "#5"}},
         "El activo A003 ya se encuentra en el documento en fila: 3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        importar(c.tipo, c.filas);
        EXPECT_EQ(advertencias().join(u'|'), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{kAviso});
        EXPECT_EQ(filas("TRANSA"), 0);
        EXPECT_EQ(filas("DETRANSA"), 0);
    }
    // The list of assets already seen starts again at each header, so the same asset in two
    // transfers of one workbook gives two detail rows.
    importar(T::Traslados, {Bueno(T::Traslados).cabecera, {"", "A001"}, Bueno(T::Traslados).cabecera, {"", "A001"}});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    EXPECT_EQ(filas("DETRANSA"), 2) << "each document may hold the asset once";
}

// Unlike the faults above, this one is shown as a message of its own before the general notice, so
// two messages are expected.
TEST_F(ImportaMovimientos, ALineWhoseAssetHasNoBalanceRowIsRefusedWithItsRow) {
    // The first line is good and the second is not, so the empty TRANSA and the counter at 007
    // show that the whole import is undone, including the number.
    importar(T::Salidas, {Bueno(T::Salidas).cabecera, {"", "A001"}, {"", "A003"}});
    const QStringList mensajes = m_ui.messageTexts();
    ASSERT_EQ(mensajes.size(), 2) << mensajes.join(u'|').toStdString();
    // The text is compared up to the carriage return, as more follows it. The row number 3 counts
    // the header as row 1.
    EXPECT_TRUE(
        mensajes[0].startsWith(QStringLiteral("El activo A003 no tiene saldo en el periodo actual, En fila: 3\r")));
    EXPECT_EQ(mensajes[1], kAviso);
    EXPECT_EQ(filas("TRANSA"), 0);
    EXPECT_EQ(contador("SA"), QStringLiteral("007"));
}

TEST_F(ImportaMovimientos, TwoUsersImportingExitsAtOnceDrawDistinctNumbers) {
    // The other user's import holds the counter while this one runs: this one waits for his commit
    // and numbers after him.
    TDatosC otros;
    // A second connection to the same database file stands for the other user. It needs its own
    // data and global objects, because a lock held by the first connection would not make that
    // same connection wait.
    otros.BDActual.setCredentials(m_datos.Credenciales());
    otros.BDActual.setLocation(m_datos.BDActual.location());
    otros.BDActual.open();
    // GrabaConsecutivo moves the counter from 007 to 008 inside this transaction, and the change
    // stays uncommitted until the thread below has started. The working year and month are copied
    // so that both users are in the same period.
    db::Transaction suya(otros.BDActual);
    TGlobalC otro(otros);
    otro.AnoTrabajo = m_global.AnoTrabajo;
    otro.MesTrabajo = m_global.MesTrabajo;
    EXPECT_EQ(otro.GrabaConsecutivo(suya, QStringLiteral("SA"), QStringLiteral("00"), QStringLiteral("001")),
              QStringLiteral("008"));
    const QString ruta =
        EscribirLibro(m_folder.file(QStringLiteral("a.xlsx")), {Bueno(T::Salidas).cabecera, Bueno(T::Salidas).linea});
    // The import runs in a thread of its own because it has to wait for the commit made here.
    // Called directly, it would block the very code that releases it. The pause gives it time to
    // reach the counter.
    std::thread mia([&] { ImportarMovimientos(m_global, ruta, T::Salidas); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The commit has to come before the join, or each side would wait for the other. The join in
    // turn comes before the checks, which read the message recorder and the connection that the
    // thread was using.
    suya.commit();
    mia.join();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación Exitosa!!")});
    // Number 008 was drawn by the other user, who stored no document with it, so the only row in
    // TRANSA has 009.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT NUMERO FROM TRANSA")), QStringList{"009"});
    EXPECT_EQ(contador("SA"), QStringLiteral("009"));
}
