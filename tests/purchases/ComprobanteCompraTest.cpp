/*
 * Checks the engine that turns a stored purchase into an accounting voucher in the sibling
 * database: the configuration checks, the account lookup, the voucher's lines and header, posting,
 * reversal and progress. A test usually stores a purchase with compra, runs it through generar,
 * which commits over both databases when the engine answers true, and reads the result back with
 * lineas or a query. The engine's behaviour is steered through the settings in m_global and the
 * accounts in m_motor, so these are changed before the call under test. The messages gather in
 * m_ui, which is why a test with several calls clears it between them before comparing the whole
 * transcript.
 */
#include "tests/purchases/ComprobanteCompraPrueba.h"

#include "platform/db/Error.h"

#include <QFile>

#include <functional>

namespace {

using TCompra = ComprobanteCompraPrueba::TCompra;
using TLinea = ComprobanteCompraPrueba::TLinea;

// --- Configuration checks ---

struct TCasoConfiguracion {
    const char* caso;
    // Breaks the configuration after the purchase is stored. It is null when the purchase itself
    // carries the fault, for example by naming bank B2, which has no account; the test then has no
    // valid state to check first.
    std::function<void(ComprobanteCompraPrueba&, TGlobalI&, TGlobalC&, db::Attachment&)> preparar;
    TCompra compra;
    // The text shown in an interactive run, without the "warning: " prefix the transcript puts
    // before it.
    const char* mensaje;
    // The rest of the line a batch run writes after the document number. Its leading colon and
    // spacing are compared as they stand, so the row whose text begins ":Grupo" really expects no
    // space.
    const char* lote;
    bool reversa; // a reversal is refused too
};

class ConfiguracionCompraTest : public ComprobanteCompraPrueba,
                                public ::testing::WithParamInterface<TCasoConfiguracion> {};

// One unit of A1 at 100 plus 19 of VAT. This is where the 119.00 in the voucher tests comes from,
// when nothing is withheld and the VAT goes into the cost.
const TLinea kSilla{.articulo = "A1", .cantidad = 1, .base = 100, .iva = 19};

// Each row has one fault, so the expected text can come from one check alone. The first row locks
// period 04 against a purchase of period 03. The row with two concept lines puts RF, which has an
// account, before NC, which has none, to show that the message names the first concept at fault
// and not the first in the list. The last column is true for the locked period and the two
// simplified-regime accounts, whose checks also stop a reversal; the other rows let it through.
const TCasoConfiguracion kCasosConfiguracion[] = {
    {"locked accounting period",
     [](auto&, auto&, TGlobalC& g, auto&) { g.PeriodoBloqueoContable = QStringLiteral("04"); },
     TCompra{.lineas = {kSilla}}, "Periodo bloqueado en Contablidad.", ": Periodo 03 bloqueado en Contabilidad.", true},
    {"simplified regime without its VAT account", [](auto&, TGlobalI& m, auto&, auto&) { m.CuentaIvaRS.clear(); },
     TCompra{.proveedor = "903", .lineas = {kSilla}},
     "Debe configurar la Cuenta de IVA Descontable Regimen simplificado",
     ": Debe configurar la Cuenta de IVA Descontable Regimen simplificado", true},
    {"simplified regime without its withholding account",
     [](auto&, TGlobalI& m, auto&, auto&) { m.CuentaReteIvaRS.clear(); },
     TCompra{.proveedor = "903", .lineas = {kSilla}}, "Debe configurar la Cuenta de Rete IVA Regimen simplificado",
     ": Debe configurar la Cuenta de Rete IVA Regimen simplificado", true},
    {"VAT withholding without its account", [](auto&, TGlobalI& m, auto&, auto&) { m.CuentaReteIva.clear(); },
     TCompra{.retIva = 15, .lineas = {kSilla}},
     "Debe configurar la Cuenta de Rete IVA de Compras en la Opción Archivo/Configuración/Generales",
     ": Debe configurar la Cuenta de Rete IVA de Compras en la Opción Archivo/Configuración/Generales", false},
    {"ICA withholding of a type without account",
     [](auto&, auto&, auto&, db::Attachment& b) { b.execute(QStringLiteral("UPDATE TIPOICA2 SET PUCID = NULL")); },
     TCompra{.retIca = 9.66, .lineas = {kSilla}},
     "Debe configurar la Cuenta de Rete ICA de Compras en la Opción Archivo/Tablas/Tipos de Ica",
     ": Debe configurar la Cuenta de Rete ICA de Compras en la Opción Archivo/Tablas/Tipos de Ica", false},
    {"income-tax withholding without accounts", [](auto&, TGlobalI& m, auto&, auto&) { m.CuentaRetProveedor.clear(); },
     TCompra{.retFte = 2.5, .lineas = {kSilla}},
     "Debe configurar la Cuenta Auxiliar de Rete Fte de Compras del Tercero de la Factura",
     ": Tercero no tiene configurada la Cuenta Auxiliar de Rete Fte de Compras.", false},
    {"a concept line without account, the first one named", nullptr,
     TCompra{.lineas = {kSilla}, .conceptos = {{"RF", 1}, {"NC", 2}}}, "Debe asignar la Cuenta Contable al concepto NC",
     ": Debe asignar la Cuenta Contable al concepto NC", false},
    {"credit with a concept without account", nullptr, TCompra{.formaPago = "CR", .concepto = "NC", .lineas = {kSilla}},
     "Debe configurar la Cuenta del Concepto", ": Concepto no tiene configurada la Cuenta.", false},
    {"credit without concept nor supplier account", [](auto&, TGlobalI& m, auto&, auto&) { m.CuentaProveedor.clear(); },
     TCompra{.formaPago = "CR", .lineas = {kSilla}},
     "Debe configurar la Cuenta Auxiliar de Proveedores del Tercero de la Factura",
     ": Tercero no tiene configurada la Cuenta Auxiliar de Proveedores.", false},
    {"cash from a bank without account", nullptr, TCompra{.banco = "B2", .lineas = {kSilla}},
     "Debe configurar la Cuenta Contable del Banco de la Factura", ": Banco no tiene configurada Cuenta Contable.",
     false},
    {"an article without group", nullptr, TCompra{.lineas = {kSilla, TLinea{.articulo = "A3", .base = 5}}},
     "Debe asignar un grupo Contable al Articulo A3", ": Articulo A3 no tiene Grupo Contable.", false},
    {"a group without inventory account",
     [](auto&, auto&, auto&, db::Attachment& b) {
         // G3 exists but has no inventory account, so the article still passes the check for a
         // missing group and reaches the one for the group's account.
         b.execute(QStringLiteral("UPDATE MATERIALCOM SET GCMATID = (SELECT GCMATID FROM GCMAT WHERE CODIGO = 'G3') "
                                  "WHERE CODIGO = 'A1'"));
     },
     TCompra{.lineas = {kSilla}}, "Debe asignar la Cuenta de Inventario al grupo Contable G3",
     ":Grupo contable G3 no tiene configurada la Cuenta de Inventario.", false},
};

// Runs the same faulty purchase three ways: interactively, as a batch and as a reversal. The third
// argument of the check is false for a reversal, the fourth is false for a batch.
TEST_P(ConfiguracionCompraTest, EachCheckRefusesWithItsTexts) {
    const TCasoConfiguracion& c = GetParam();
    const QVariant id = compra(c.compra);
    if (c.preparar) {
        // The purchase must pass before preparar runs; otherwise the refusal below could come from
        // the fixture and not from the setting that was taken away.
        EXPECT_TRUE(m_motor.ValidarConfiguracionCompra(m_global, id, true, true)) << "configured";
        EXPECT_TRUE(m_ui.transcript().isEmpty());
        c.preparar(*this, m_motor, m_global, m_datos.BDActual);
    }

    EXPECT_FALSE(m_motor.ValidarConfiguracionCompra(m_global, id, true, true));
    EXPECT_EQ(m_ui.transcript(), QStringList({QStringLiteral("warning: ") + QString::fromUtf8(c.mensaje)}));

    // The batch run must show nothing on screen, which can only be seen if the interactive warning
    // is gone from the transcript.
    m_ui.clearCalls();
    // A batch run writes its warnings to a file, so the file is opened before the call. The flag
    // is lowered first so that finding it raised afterwards proves this call raised it.
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.HayAdvertencias = false;
    EXPECT_FALSE(m_motor.ValidarConfiguracionCompra(m_global, id, true, false));
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_global.HayAdvertencias);
    EXPECT_TRUE(m_ui.transcript().isEmpty());
    // The file is read after CerrarAdvertencias, when its contents are complete.
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The whole file is compared, so exactly one line may have been written. Number 0001 appears
    // padded to six digits after the voucher code: FC000001.
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()),
              QStringLiteral("Documento No. FC000001") + QString::fromUtf8(c.lote) + QStringLiteral("\r\n"));

    m_ui.clearCalls();
    // Only the answer is compared here, not the text: a reversal has to succeed wherever the row
    // does not mark it as refused.
    EXPECT_EQ(m_motor.ValidarConfiguracionCompra(m_global, id, false, true), !c.reversa) << "reversal";
}

// GoogleTest accepts no spaces in the name of a parameterised test, so the name is built from the
// row's position and not from its description. The index starts at 0, hence the first row is
// Check1. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Checks, ConfiguracionCompraTest, ::testing::ValuesIn(kCasosConfiguracion),
                         [](const auto& info) { return "Check" + std::to_string(info.index + 1); });

// The purchase belongs to period 03. The comparison is strict: a lock at 03 or 02, or an empty
// one, lets it pass, while the lock at 04 in the table above refuses it.
TEST_F(ComprobanteCompraPrueba, TheLockedAccountingPeriodLocksOnlyEarlierPeriods) {
    const QVariant id = compra({.lineas = {kSilla}});
    for (const char* bloqueo : {"", "03", "02"}) {
        m_global.PeriodoBloqueoContable = QString::fromLatin1(bloqueo);
        EXPECT_TRUE(m_motor.ValidarConfiguracionCompra(m_global, id, true, true)) << bloqueo;
    }
    // The transcript is not cleared within the loop, so this covers all three rounds.
    EXPECT_TRUE(m_ui.transcript().isEmpty());
}

// --- Account lookup ---

TEST_F(ComprobanteCompraPrueba, TheAccountLookupTranslatesByCodeOrSaysNo) {
    db::Transaction tr(m_datos.BDActual, m_datos.BDZarn);
    // The two charts number their accounts separately, so the expected id is read from the sibling
    // database by code. For 1435.01 the fixture gives it 501 there.
    const QString esperado =
        m_datos.BDZarn.scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '1435.01'")).toString();
    // The lookup receives the company's id, finds its code and answers with the id that code has
    // in the sibling chart. The last text is needed only for messages, so on success it leaves no
    // trace.
    EXPECT_EQ(TGlobalI::BuscarCuentaContable(m_global, tr, true, m_puc[QStringLiteral("1435.01")], QStringLiteral("X")),
              esperado);
    // If both charts happened to use the same id, a lookup that merely returned its argument would
    // pass the check above.
    EXPECT_NE(esperado, m_puc[QStringLiteral("1435.01")]) << "another id there";
    // An empty account answers the word NO, not an empty string, so callers have to compare with
    // that word.
    EXPECT_EQ(TGlobalI::BuscarCuentaContable(m_global, tr, true, QString(), QStringLiteral("en el banco")),
              QStringLiteral("NO"));
    // This account exists in the company's chart only, so the lookup finds its code but no
    // counterpart for it.
    EXPECT_EQ(TGlobalI::BuscarCuentaContable(m_global, tr, true, m_puc[QStringLiteral("9999.99")],
                                             QStringLiteral("Auxiliar Proveedores")),
              QStringLiteral("NO"));
    // The caller's text completes both messages: it ends the first one and stands in the middle of
    // the second, which also names the code that was not found.
    EXPECT_EQ(
        m_ui.transcript(),
        QStringList({QStringLiteral("error: Debe parametrizar la Cuenta Contable en el banco"),
                     QStringLiteral("error: No Existe la Cuenta Auxiliar Proveedores en la Base de Datos Contable "
                                    "9999.99")}));
    // The same failure as a batch, with the third argument false: the text goes to the warnings
    // file and not to the screen.
    m_ui.clearCalls();
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.HayAdvertencias = false;
    EXPECT_EQ(TGlobalI::BuscarCuentaContable(m_global, tr, false, QString(), QStringLiteral("en el banco")),
              QStringLiteral("NO"));
    m_global.CerrarAdvertencias();
    // Unlike the configuration check, the lookup does not raise the flag. Code that calls it in a
    // batch learns of the failure from the answer NO, not from HayAdvertencias.
    EXPECT_FALSE(m_global.HayAdvertencias) << "the batch line leaves the flag";
    EXPECT_TRUE(m_ui.transcript().isEmpty());
    QFile archivo(m_global.ArchivoAdvertencias());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The lookup knows no purchase, so its line carries no document number, unlike that of the
    // configuration check.
    EXPECT_EQ(QString::fromUtf8(archivo.readAll()),
              QStringLiteral("Debe parametrizar la Cuenta Contable en el banco\r\n"));
}

// --- The voucher ---

struct TCasoComprobante {
    const char* caso;
    TCompra compra;
    std::vector<const char*> lineas; // code, side, amount, TIPDOCUM, NRODOCUM, area ("-" none)
    // Books the VAT to the account of the VAT type, 2408.01, instead of adding it to the inventory
    // cost.
    bool ivaAparte = false;
    bool areas = false;
    // Splits the voucher's lines by area. With areas in use but this off, the lines carry no area
    // and only the header does.
    bool multinivel = false;
    // The header's area as an id of the sibling database: 11 is A1 there, and 1 is what a company
    // that does not use areas gets.
    const char* areaCabecera = "1";
};

// lineas reads a single extra column, so the three values are joined into one. The COALESCE calls
// are needed because in SQL a null operand makes the whole concatenation null.
const char* const kColumnas = "COALESCE(D.TIPDOCUM, '') || ' ' || COALESCE(D.NRODOCUM, '') || ' ' || "
                              "COALESCE(CAST(D.AREADID AS VARCHAR(10)), '-')";

const TCasoComprobante kCasosComprobante[] = {
    {"cash purchase over two groups, VAT in the cost",
     {.lineas = {{.articulo = "A1", .cantidad = 2, .base = 100, .iva = 19},
                 {.articulo = "A2", .cantidad = 1, .base = 50, .iva = 9.5}}},
     {"1435.01 D 238.00 FC 0001 -", "1435.02 D 59.50 FC 0001 -", "1110.01 C 297.50 CH 777 -"}},
    {"credit purchase with each withholding",
     {.formaPago = "CR",
      .retFte = 2.5,
      .retIva = 15,
      .retIca = 9.66,
      .lineas = {{.articulo = "A1", .cantidad = 3, .base = 100, .iva = 19}},
      .nroFacProv = "F-77"},
     {"1435.01 D 357.00 FC F-77 -", "2367.01 C 8.55 FC F-77 -", "2205.01 C 338.05 FC F-77 -",
      "2365.01 C 7.50 FC F-77 -", "2368.01 C 2.90 FC F-77 -"}},
    {"credit purchase with a concept",
     {.formaPago = "CR", .concepto = "RF", .lineas = {kSilla}, .conceptos = {{"RF", 10}}},
     {"1435.01 D 119.00 FC 0001 -", "2380.01 C 109.00 FC 0001 -", "2380.01 C 10.00 FC 0001 -"}},
    {"credit purchase of a supplier with its own account",
     {.formaPago = "CR", .proveedor = "905", .lineas = {kSilla}},
     {"1435.01 D 119.00 FC 0001 -", "2205.02 C 119.00 FC 0001 -"}},
    {"several payment forms",
     {.formaPago = "MU", .lineas = {kSilla}, .pagos = {{"EF", 50}, {"CR1", 40}, {"CR1", 29}}},
     {"1435.01 D 119.00 FC 0001 -", "1110.01 C 50.00 CH 777 -", "2205.01 C 69.00 FV FC0001 -"}},
    {"simplified regime with its VAT withholding and a concept of kind I",
     {.proveedor = "903",
      .retIva = 15,
      .lineas = {{.articulo = "A1", .cantidad = 1, .base = 100, .iva = 0}},
      .conceptos = {{"RI", 19}},
      .vrRivaSimplificado = 2.85},
     {"1435.01 D 100.00 FC 0001 -", "2408.09 D 2.85 FC 0001 -", "2367.09 C 2.85 FC 0001 -", "1110.01 C 100.00 CH 777 -",
      "2408.09 C 19.00 FC 0001 -", "2408.09 D 19.00 FC 0001 -"}},
    {"VAT booked apart",
     {.lineas = {{.articulo = "A1", .cantidad = 2, .base = 100, .iva = 19},
                 {.articulo = "A2", .cantidad = 1, .base = 50, .iva = 9.5}}},
     {"1435.01 D 200.00 FC 0001 -", "1435.02 D 50.00 FC 0001 -", "2408.01 D 47.50 FC 0001 -",
      "1110.01 C 297.50 CH 777 -"},
     true},
    {"areas without levels",
     {.formaPago = "CR",
      .lineas = {{.articulo = "A1", .cantidad = 2, .base = 100, .iva = 19, .areas = {"00", "A1"}}},
      .area = "A1"},
     {"1435.01 D 238.00 FC 0001 -", "2205.01 C 238.00 FC 0001 -"},
     false,
     true,
     false,
     "11"},
    {"multi-level areas",
     {.formaPago = "CR",
      .retFte = 1,
      .lineas = {{.articulo = "A1", .cantidad = 2, .base = 100, .iva = 19, .areas = {"00", "A1"}},
                 {.articulo = "A2", .cantidad = 1, .base = 60, .iva = 11.4, .areas = {"A1"}}},
      .area = "A1"},
     {"1435.01 D 119.00 FC 0001 10", "1435.01 D 119.00 FC 0001 11", "1435.02 D 71.40 FC 0001 11",
      "2205.01 C 118.00 FC 0001 10", "2205.01 C 188.80 FC 0001 11", "2365.01 C 1.00 FC 0001 10",
      "2365.01 C 1.60 FC 0001 11"},
     false,
     true,
     true,
     "11"},
};

class GenerarComprobanteTest : public ComprobanteCompraPrueba,
                               public ::testing::WithParamInterface<TCasoComprobante> {};

TEST_P(GenerarComprobanteTest, EachLineKindWithItsAccountSideAmountAndColumns) {
    const TCasoComprobante& c = GetParam();
    // The setting is stored only for the rows that need it; the others run with VAT in the cost.
    if (c.ivaAparte)
        m_global.GrabaVariable(QStringLiteral("GDISIVACOMPRAS"), QStringLiteral("S"));
    m_global.ManejaAreas = c.areas;
    m_global.AreasMultinivel = c.multinivel;
    const QVariant id = compra(c.compra);
    // The transcript is printed on failure because the engine reports its reason there and answers
    // just false.
    ASSERT_TRUE(generar(id)) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(m_ui.transcript().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
    QStringList esperadas;
    for (const char* l : c.lineas)
        esperadas << QString::fromLatin1(l);
    // The order counts as well as the contents, since lineas sorts by the line id.
    EXPECT_EQ(lineas(QString::fromLatin1(kColumnas)), esperadas);
    // One string per header, so comparing with a list of one also proves that a single voucher was
    // written. FECASENT is null here because posting is not switched on, which the query turns
    // into "pendiente".
    const QStringList cabecera = PrimeraColumna(
        m_datos.BDZarn, QStringLiteral("SELECT CODCOMP || ' ' || CODPREFIJO || ' ' || NUMERO || ' ' || PERIODO || ' ' "
                                       "|| SUCID || ' ' || AREADID || ' ' || IMPORTADO || ' ' || USUARIO || ' ' || "
                                       "COALESCE(CAST(FECASENT AS VARCHAR(30)), 'pendiente') FROM MOVI"));
    EXPECT_EQ(cabecera, QStringList({QStringLiteral("FC 00 0001 03 1 ") + QString::fromLatin1(c.areaCabecera) +
                                     QStringLiteral(" S ANA pendiente")}));
    // Both header totals are compared, then the debits with the lines themselves; a header could
    // balance and still not match its lines.
    const double debitos = m_datos.BDZarn.scalar(QStringLiteral("SELECT TOTDB FROM MOVI")).toDouble();
    EXPECT_EQ(Importe(debitos), Importe(m_datos.BDZarn.scalar(QStringLiteral("SELECT TOTCR FROM MOVI"))));
    EXPECT_EQ(Importe(debitos),
              Importe(m_datos.BDZarn.scalar(QStringLiteral("SELECT SUM(VALORTRA) FROM DEMOVI WHERE TIPOCD = 'D'"))))
        << "the header's totals are the sums of its lines";
    // Writing to the sibling database must leave the connection to the year's accounting database
    // pointing at its own file.
    EXPECT_EQ(m_datos.BDContable.location(), m_folder.file(QStringLiteral("CONTA2024.GDB")));
    EXPECT_EQ(cuenta(m_datos.BDContable, "SELECT COUNT(*) FROM MOVI"), 0) << "nothing in the accounting database";
}

INSTANTIATE_TEST_SUITE_P(Purchases, GenerarComprobanteTest, ::testing::ValuesIn(kCasosComprobante),
                         [](const auto& info) { return "Purchase" + std::to_string(info.index + 1); });

} // namespace

namespace {

// --- Third parties, cost centres and areas of the sibling database ---

TEST_F(ComprobanteCompraPrueba, ASupplierAndACentreAreCreatedOnceAndFoundNextTime) {
    // The first voucher has to create the supplier and the centre C1, since the fixture puts
    // neither in the sibling database.
    ASSERT_TRUE(generar(compra({.lineas = {kSilla}, .centro = "C1"}))) << m_ui.transcript().join(u'\n').toStdString();
    db::Attachment& z = m_datos.BDZarn;
    EXPECT_EQ(
        PrimeraColumna(
            z,
            QStringLiteral(
                "SELECT NIT || ' ' || NITTRI || ' ' || NOMBRE || ' ' || DIRECC1 || ' ' "
                "|| TELEF1 || ' ' || REPLEG || ' ' || SUBSTRING(CAST(FECHACT AS VARCHAR(30)) FROM 1 FOR 11) || ' ' || "
                "TIPODOCIDEN FROM TERCEROS")),
        QStringList({QStringLiteral("900 900-1 PROVEEDOR CALLE 1 555 GERENTE 15-JAN-2024 N")}));
    // The sibling database already has a centre with id 1, which is left out here and accounts for
    // the count of 2 further down. The company's CODCEN and DESCEN arrive as NRO and DESCRIP.
    EXPECT_EQ(PrimeraColumna(z, QStringLiteral("SELECT NRO || ' ' || DESCRIP FROM CENTROS WHERE CENID <> 1")),
              QStringList({QStringLiteral("C1 CENTRO UNO")}));
    // The ids are taken after the first voucher so that the last check can show the second one
    // using the same records.
    const QString tercero = z.scalar(QStringLiteral("SELECT TERID FROM TERCEROS")).toString();
    const QString centro = z.scalar(QStringLiteral("SELECT CENID FROM CENTROS WHERE NRO = 'C1'")).toString();

    ASSERT_TRUE(generar(compra({.numero = "0002", .lineas = {kSilla}, .centro = "C1"})));
    EXPECT_EQ(cuenta(z, "SELECT COUNT(*) FROM TERCEROS"), 1);
    EXPECT_EQ(cuenta(z, "SELECT COUNT(*) FROM CENTROS"), 2);
    // DISTINCT leaves one row per voucher only if all its lines share the third party, the centre,
    // the source and the text. The two rows differ in the purchase number alone.
    EXPECT_EQ(PrimeraColumna(z, QStringLiteral("SELECT DISTINCT TERID || ' ' || CENID || ' ' || FUENTERECID || ' ' || "
                                               "OBSTRA FROM DEMOVI")),
              QStringList({tercero + u' ' + centro + QStringLiteral(" 1 Factura de Compra No. 000001"),
                           tercero + u' ' + centro + QStringLiteral(" 1 Factura de Compra No. 000002")}));
}

TEST_F(ComprobanteCompraPrueba, AThirdPartyThatCannotBeCreatedRefusesWithTheDatabasesText) {
    // The trigger makes the database itself refuse the new supplier, so the failure comes up in
    // the middle of writing the voucher and not in a check made beforehand.
    db::Attachment& z = m_datos.BDZarn;
    z.execute(QStringLiteral("CREATE EXCEPTION SIN_TERCEROS 'Terceros cerrados'"));
    z.execute(QStringLiteral("CREATE TRIGGER TERCEROS_NO FOR TERCEROS BEFORE INSERT AS BEGIN EXCEPTION SIN_TERCEROS; "
                             "END"));
    AbrirZarn(m_global);
    EXPECT_FALSE(generar(compra({.lineas = {kSilla}})));
    const QStringList textos = m_ui.transcript();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos.front().startsWith(QStringLiteral("error: "))) << textos.front().toStdString();
    // The database's own text must reach the user. It is searched for and not compared whole,
    // because the message may hold more around it.
    EXPECT_TRUE(textos.front().contains(QStringLiteral("Terceros cerrados"))) << textos.front().toStdString();
    EXPECT_EQ(cuenta(z, "SELECT COUNT(*) FROM MOVI"), 0);
}

TEST_F(ComprobanteCompraPrueba, AnAreaTheSiblingDatabaseLacksRefuses) {
    m_global.ManejaAreas = true;
    m_global.AreasMultinivel = true;
    // A2 exists in the company but not in the sibling database. Here it is the purchase's own
    // area, which is reported as a plain message.
    EXPECT_FALSE(generar(compra({.lineas = {kSilla}, .area = "A2"})));
    EXPECT_EQ(m_ui.transcript(),
              QStringList({QStringLiteral("message: Area administrativa de la compra no existe en contabilidad")}));
    m_ui.clearCalls();
    // Now the header's area A1 is known and the second of the two units lies in A2. The refusal
    // comes from the unit's area, as an error that names it.
    EXPECT_FALSE(generar(compra({.numero = "0002",
                                 .lineas = {{.articulo = "A1", .cantidad = 2, .base = 10, .areas = {"A1", "A2"}}},
                                 .area = "A1"})));
    EXPECT_EQ(m_ui.transcript(),
              QStringList({QStringLiteral("error: Area administrativa A2 no existe en contabilidad.")}));
    EXPECT_EQ(cuenta(m_datos.BDZarn, "SELECT COUNT(*) FROM MOVI"), 0);
}

// --- Balance ---

TEST_F(ComprobanteCompraPrueba, AnUnbalancedVoucherIsRefusedNamingBothSumsWithNothingWritten) {
    // The line adds up to 119.00 while the payments add up to 100 + 24 = 124.00, so the debits and
    // credits differ by 5.00.
    EXPECT_FALSE(generar(compra({.formaPago = "MU", .lineas = {kSilla}, .pagos = {{"EF", 100}, {"CR1", 24}}})));
    EXPECT_EQ(m_ui.transcript(),
              QStringList({QStringLiteral("error: El Comprobante de Contabilidad de la Factura de Compra FC000001 está "
                                          "desbalanceado: Débitos 119.00, Créditos 124.00")}));
    // The supplier is counted too: a refused voucher may not leave behind a third party created
    // for it.
    for (const char* sql : {"SELECT COUNT(*) FROM MOVI", "SELECT COUNT(*) FROM TERCEROS"})
        EXPECT_EQ(cuenta(m_datos.BDZarn, sql), 0) << sql;
}

TEST_F(ComprobanteCompraPrueba, RoundedRowsAddUpToThePurchasesFiguresAndTheCashOwed) {
    const TLinea tercio{.articulo = "A1", .cantidad = 3, .base = 33.3333, .iva = 6.333327};
    const QVariant id = compra({.retFte = 2.5,
                                .retIva = 15,
                                .retIca = 9.66,
                                .lineas = {tercio,
                                           {.articulo = "A2", .cantidad = 7, .base = 14.2857, .iva = 2.714283},
                                           {.articulo = "A1", .cantidad = 1, .base = 0.005, .iva = 0.00095}}});
    ASSERT_TRUE(generar(id)) << m_ui.transcript().join(u'\n').toStdString();
    // The code is a LIKE pattern: "1435.%" adds up both inventory accounts and leaves out the
    // parent 1435, while a code without wildcards matches itself alone.
    const auto suma = [&](const char* codigo) {
        return Importe(m_datos.BDZarn.scalar(QStringLiteral("SELECT SUM(D.VALORTRA) FROM DEMOVI D JOIN PLANCUENTAS P "
                                                            "ON P.PUCID = D.PUCID WHERE P.CODIGO LIKE ?"),
                                             {QString::fromLatin1(codigo)}));
    };
    // The expression becomes part of the statement's text because SQL parameters stand for values,
    // not for column names.
    const auto kardex = [&](const char* expresion) {
        return Importe(m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(expresion) +
                                                   QStringLiteral(" FROM KARDEX WHERE KARDEXID = ?"),
                                               {id}));
    };
    EXPECT_EQ(suma("1435.%"), kardex("VRBASE + VRIVA"));
    EXPECT_EQ(suma("2367.01"), kardex("VRRIVA"));
    EXPECT_EQ(suma("2365.01"), kardex("VRRFTE"));
    EXPECT_EQ(suma("2368.01"), kardex("VRRICA"));
    // The cash line is the total plus the net adjustment. The adjustment is 0 for this supplier,
    // so the bank gets 238.00 - 5.00 - 5.70 - 1.93 = 225.37.
    EXPECT_EQ(suma("1110.01"), kardex("TOTAL + AJUSTENETO"));
    for (const QString& l : lineas()) {
        const double valor = l.section(u' ', 2).toDouble();
        EXPECT_EQ(QString::number(valor, 'f', 2), l.section(u' ', 2)) << l.toStdString();
    }
}

// --- Hand-over to the posting services, reversal ---

TEST_F(ComprobanteCompraPrueba, WithPostingOnTheVoucherIsPostedInTheSiblingDatabaseByCompanyType) {
    m_global.GrabaVariable(QStringLiteral("GASENTARDOCAF"), QStringLiteral("S"));
    // Types O, E and P post the voucher. With X it is still written and committed, and generar
    // answers true, but it stays unposted.
    const struct {
        const char *tipo, *numero;
        bool asentado;
    } casos[] = {{"O", "0001", true}, {"E", "0002", true}, {"P", "0003", true}, {"X", "0004", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(c.tipo));
        m_ui.clearCalls();
        ASSERT_TRUE(generar(compra({.numero = c.numero, .lineas = {kSilla}})))
            << m_ui.transcript().join(u'\n').toStdString();
        EXPECT_EQ(
            m_datos.BDZarn
                .scalar(QStringLiteral("SELECT FECASENT FROM MOVI WHERE NUMERO = ?"), {QString::fromLatin1(c.numero)})
                .isNull(),
            !c.asentado);
    }
    // Posting works on the sibling database, so even the three posted vouchers leave nothing in
    // the accounting database.
    EXPECT_EQ(cuenta(m_datos.BDContable, "SELECT COUNT(*) FROM MOVI"), 0);
    // Checked again after posting, because the posting services must not leave the accounting
    // connection pointing at another file.
    EXPECT_EQ(m_datos.BDContable.location(), m_folder.file(QStringLiteral("CONTA2024.GDB")));
}

TEST_F(ComprobanteCompraPrueba, ARefusingPostingServiceLeavesNeitherDatabaseChanged) {
    m_global.GrabaVariable(QStringLiteral("GASENTARDOCAF"), QStringLiteral("S"));
    // An inventory account that is not auxiliary: the posting service refuses it.
    const QString cuenta =
        m_datos.BDActual
            .scalar(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('1436', 'MAYOR') "
                                   "RETURNING PUCID"))
            .toString();
    // The account has to exist in both charts, or the lookup would refuse before the posting
    // service is reached. Id 900 lies above those the fixture hands out.
    m_datos.BDZarn.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (900, '1436', 'M')"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE GCMAT SET CTA_INV = ? WHERE CODIGO = 'G1'"), {cuenta});
    const QVariant id = compra({.lineas = {kSilla}});
    {
        // The transaction is opened here and not through generar, so that a change by the caller
        // can share it with the voucher.
        db::Transaction tr(m_datos.BDActual, m_datos.BDZarn);
        // Stands for what a caller writes to the purchase in the same transaction. It must vanish
        // together with the voucher.
        db::Statement sello(m_datos.BDActual, QStringLiteral("UPDATE KARDEX SET FECASENTAD = '2024-03-05' WHERE "
                                                             "KARDEXID = ?"));
        sello.bind(id);
        sello.execute(tr);
        EXPECT_FALSE(m_motor.GenerarComprobanteCompra(m_global, tr, true, true, id));
        // The engine only answers false; undoing the work is up to whoever owns the transaction.
        tr.rollback();
    }
    const QStringList textos = m_ui.transcript();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos.front().startsWith(QStringLiteral("warning: "))) << textos.front().toStdString();
    EXPECT_TRUE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT FECASENTAD FROM KARDEX WHERE KARDEXID = ?"), {id}).isNull());
    // The method is called through this because the local string cuenta hides it.
    for (const char* sql :
         {"SELECT COUNT(*) FROM MOVI", "SELECT COUNT(*) FROM DEMOVI", "SELECT COUNT(*) FROM TERCEROS"})
        EXPECT_EQ(this->cuenta(m_datos.BDZarn, sql), 0) << sql;
}

TEST_F(ComprobanteCompraPrueba, ReversalUnpostsAndDeletesTheVoucherOfThePurchasesBranch) {
    m_global.GrabaVariable(QStringLiteral("GASENTARDOCAF"), QStringLiteral("S"));
    // The session's branch is 1 while the purchase to be reversed belongs to branch 2. Both
    // purchases have the number 0001, so a search by the session's branch would delete the wrong
    // voucher.
    m_global.Sucursal = 1;
    const QVariant otraSucursal = compra({.lineas = {kSilla}});
    const QVariant id = compra({.lineas = {kSilla}, .sucursal = 2});
    ASSERT_TRUE(generar(otraSucursal));
    ASSERT_TRUE(generar(id)) << m_ui.transcript().join(u'\n').toStdString();
    db::Attachment& z = m_datos.BDZarn;
    // Each voucher debits 119.00 to the account and to its parent.
    EXPECT_EQ(Importe(z.scalar(QStringLiteral("SELECT SUM(TOTDB03) FROM SALCUENTAS"))), QStringLiteral("476.00"));

    // With asentar false, the same call removes the voucher instead of writing it.
    ASSERT_TRUE(generar(id, false)) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(PrimeraColumna(z, QStringLiteral("SELECT SUCID FROM MOVI")), QStringList({QStringLiteral("1")}))
        << "found by the purchase's branch";
    // The remaining voucher has two lines: the inventory debit and the bank credit.
    EXPECT_EQ(cuenta(z, "SELECT COUNT(*) FROM DEMOVI"), 2);
    EXPECT_EQ(cuenta(z, "SELECT COUNT(*) FROM TERCEROS"), 1) << "third parties stay";
    // Of the 476.00 the remaining voucher keeps 2 x 119.00, for the account and its parent.
    // Deleting without un-posting first would leave the balances at 476.00 with no voucher behind
    // half of them.
    EXPECT_EQ(Importe(z.scalar(QStringLiteral("SELECT SUM(TOTDB03) FROM SALCUENTAS"))), QStringLiteral("238.00"))
        << "un-posted before it was deleted";
}

TEST_F(ComprobanteCompraPrueba, AVoucherThatCannotBeDeletedRefusesTheReversal) {
    const QVariant id = compra({.lineas = {kSilla}});
    ASSERT_TRUE(generar(id));
    db::Attachment& z = m_datos.BDZarn;
    z.execute(QStringLiteral("CREATE EXCEPTION SIN_BORRAR 'Comprobante protegido'"));
    // The trigger blocks the deletion of the header, so the reversal fails at the database
    // although the voucher is found.
    z.execute(QStringLiteral("CREATE TRIGGER MOVI_NO FOR MOVI BEFORE DELETE AS BEGIN EXCEPTION SIN_BORRAR; END"));
    AbrirZarn(m_global);
    m_ui.clearCalls();
    EXPECT_FALSE(generar(id, false));
    const QStringList textos = m_ui.transcript();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos.front().startsWith(QStringLiteral("error: ")));
    EXPECT_TRUE(textos.front().contains(QStringLiteral("Comprobante protegido"))) << textos.front().toStdString();
    // The voucher is still there because generar commits only when the engine answers true.
    EXPECT_EQ(cuenta(z, "SELECT COUNT(*) FROM MOVI"), 1);
}

TEST_F(ComprobanteCompraPrueba, TheVoucherTextAndTheColumnsOfTheWithholdingLines) {
    // Three units give a base of 300.00 and VAT of 57.00. The withholdings are 2.5% of the base,
    // 7.50; 15% of the VAT, 8.55; and 9.66 per thousand of the base, 2.898, rounded to 2.90. The
    // supplier is owed 357.00 - 18.95 = 338.05.
    const QVariant id = compra({.formaPago = "CR",
                                .retFte = 2.5,
                                .retIva = 15,
                                .retIca = 9.66,
                                .lineas = {{.articulo = "A1", .cantidad = 3, .base = 100, .iva = 19}},
                                .observ = "Sillas",
                                .nroFacProv = "F-77"});
    ASSERT_TRUE(generar(id));
    // The observation and the invoice text are joined without a separator.
    EXPECT_EQ(m_datos.BDZarn.scalar(QStringLiteral("SELECT OBS FROM MOVI")).toString(),
              QStringLiteral("SillasFACTURA N° F-77"));
    // The values are joined by single spaces and split again below, so no value may contain a
    // space and each null needs its "-" to keep the positions fixed.
    const QString columnas = QStringLiteral(
        "COALESCE(D.NROCONTROL, '-') || ' ' || COALESCE(D.NROCOMVEN, '-') || ' ' || "
        "COALESCE(SUBSTRING(CAST(D.FECHACOMP AS VARCHAR(30)) FROM 1 FOR 11), '-') || ' ' || "
        "COALESCE(CAST(CAST(D.IVAEXO AS NUMERIC(9,2)) AS VARCHAR(20)), '-') || "
        "' ' || COALESCE(D.BSINIVA, '-') || ' ' || COALESCE(CAST(CAST(D.PORIVA AS NUMERIC(9,2)) AS VARCHAR(20)), '-') "
        "|| ' ' || COALESCE(CAST(CAST(D.BASERET AS NUMERIC(9,2)) AS VARCHAR(20)), '-') || ' ' || "
        "COALESCE(CAST(CAST(D.PORCRET AS NUMERIC(9,2)) AS VARCHAR(20)), '-') || ' ' || COALESCE(CAST(D.TIPOICA2ID AS "
        "VARCHAR(10)), '-') || ' ' || COALESCE(D.CREDFISCAL, '-')");
    QStringList filas;
    for (const QString& l : lineas(columnas)) {
        // After the split, fields 0 to 2 are the account, side and amount, and the ten columns
        // follow. Positions 6, 8, 9 and 10 are IVAEXO, PORIVA, BASERET and PORCRET, the numeric
        // ones.
        QStringList campos = l.split(u' ');
        // Dialect 1 keeps the numerics as doubles: two decimals are enough to compare.
        for (const int i : {6, 8, 9, 10})
            if (campos.at(i) != u"-")
                campos[i] = QString::number(campos.at(i).toDouble(), 'f', 2);
        filas << campos.join(u' ');
    }
    // The voucher line carries the company's own id of the ICA type; it is not translated as the
    // accounts are.
    const QString ica = m_datos.BDActual.scalar(QStringLiteral("SELECT TIPOICA2ID FROM TIPOICA2")).toString();
    // The date is that of issue, 4 March, not the purchase's date of 5 March. The base of the VAT
    // withholding is the VAT, 57.00, while the other two withholdings are based on 300.00. The
    // supplier's line has no tax figures.
    EXPECT_EQ(filas, QStringList({QStringLiteral("1435.01 D 357.00 NC1 CV1 04-MAR-2024 57.00 N - - - - -"),
                                  QStringLiteral("2367.01 C 8.55 NC1 CV1 04-MAR-2024 - - 19.00 57.00 15.00 - -"),
                                  QStringLiteral("2205.01 C 338.05 NC1 CV1 04-MAR-2024 - - - - - - -"),
                                  QStringLiteral("2365.01 C 7.50 NC1 CV1 04-MAR-2024 - - - 300.00 2.50 - -"),
                                  QStringLiteral("2368.01 C 2.90 NC1 CV1 04-MAR-2024 - - - 300.00 9.66 ") + ica +
                                      QStringLiteral(" -")}));
}

TEST_F(ComprobanteCompraPrueba, WithoutObservationNorInvoiceNumberTheTextIsTheSuppliersName) {
    // An observation of blanks counts as none, and the invoice number is empty by default, so the
    // supplier's name is what remains.
    ASSERT_TRUE(generar(compra({.lineas = {kSilla}, .observ = "  "})));
    EXPECT_EQ(m_datos.BDZarn.scalar(QStringLiteral("SELECT OBS FROM MOVI")).toString(), QStringLiteral("PROVEEDOR"));
}

} // namespace

namespace {

TEST_F(ComprobanteCompraPrueba, TheProgressWindowShowsEachStage) {
    const QVariant id = compra({.lineas = {kSilla}});
    // The order matters: the second round removes the voucher the first one committed.
    for (const bool asentar : {true, false}) {
        m_ui.clearCalls();
        {
            // The inner block ends the progress run and the transaction before the recorded steps
            // are read.
            interaction::ProgressRun progreso(QStringLiteral("Asentando Compra ..."), QStringLiteral("Un momento..."),
                                              10);
            db::Transaction tr(m_datos.BDActual, m_datos.BDZarn);
            // generar passes no progress window, so the engine is called directly with its own
            // transaction.
            ASSERT_TRUE(m_motor.GenerarComprobanteCompra(m_global, tr, asentar, true, id, &progreso));
            tr.commit();
            // Writing moves the bar four steps and removing moves it one, so adding or dropping a
            // stage in the engine changes these figures.
            EXPECT_EQ(progreso.position(), asentar ? 4 : 1);
        }
        const QStringList pasos = m_ui.progress();
        // The stage is looked for in the second entry, so the list must have at least two before
        // it is indexed.
        ASSERT_GE(pasos.size(), 2);
        EXPECT_TRUE(pasos.at(1).contains(asentar ? QStringLiteral("Generando Comprobante de Contabilidad ...")
                                                 : QStringLiteral("Eliminando Comprobante de Contabilidad ...")))
            << pasos.join(u'\n').toStdString();
    }
}

} // namespace
