/*
 * Runs the depreciation voucher builders of TGLobalAC against an inventory database and an
 * accounting database, and reads the resulting vouchers back as text. A test creates groups with
 * their accounts, then assets with March 2024 balance rows, and calls generar, which checks the
 * conditions and commits only when the builder succeeds. The cases cover summing, both books, cost
 * centres, areas, uses, export to a file and the refusals, which must leave no voucher behind. The
 * total voucher and the lock dialog are called directly, because they handle their own conditions
 * and transaction.
 */
#include "posting/U_CierrePeriodo.h"
#include "tests/posting/ComprobantePrueba.h"
#include "tests/support/CasaPrueba.h"

#include <QDir>

#include <optional>

namespace {

// The month's depreciation vouchers of March 2024: accounts in both charts by code, accounting
// groups made of them, assets with their balance rows of the month.
class ComprobanteDepreciacionTest : public ComprobantePrueba {
public:
    using ComprobantePrueba::conta;
    using ComprobantePrueba::cuentaAmbas;
    using ComprobantePrueba::grupo;
    using ComprobantePrueba::variableContable;

    // The base SetUp comes first because variable and m_folder depend on it. GAF_INTEGRACONTA must
    // be S, or the conditions would abandon each run before a voucher is tried.
    void SetUp() override {
        ComprobantePrueba::SetUp();
        variable("GAF_INTEGRACONTA", "S");
        m_global.Rutas = TRutas(m_folder.path());
        // The export file goes to a folder with a drive letter, under the home folder.
        m_casa.emplace(m_folder.file(QStringLiteral("casa")));
    }
    // The home folder lies inside m_folder, so it is given up before the base class cleans up.
    void TearDown() override {
        m_casa.reset();
        ComprobantePrueba::TearDown();
    }
    // Held as an optional so that its life can start after the base SetUp and end before the base
    // TearDown, which a plain member could not do.
    std::optional<testsupport::CasaPrueba> m_casa;
    // The usual group G1: own 516005/168505, leasing 516010/168510, comodato 516015/168515.
    int grupoCompleto(bool niif = false) {
        return grupo("G1", {{"CTA_DEPEDB", cuentaAmbas("516005")},
                            {"CTA_DEPECR", cuentaAmbas("168505")},
                            {"CTA_DEPLDB", cuentaAmbas("516010")},
                            {"CTA_DEPLCR", cuentaAmbas("168510")},
                            {"CTA_DEPCDB", cuentaAmbas("516015")},
                            {"CTA_DEPCCR", cuentaAmbas("168515")},
                            {"CTA_DEPENIIFCR", niif ? cuentaAmbas("169905") : 0}});
    }
    // A null leasing marks an own asset, L a leased one, and C or RC one held in comodato; that
    // choice decides which pair of the group's accounts is used. A null exclusion means the asset
    // is still in service.
    struct Activo {
        const char* codigo;
        int grupo;
        double depreciacion;
        const char* leasing = nullptr;
        QVariant exclusion = {};
        QVariant niif = {}; // the second book's depreciation; no NIIF row when null
        int servicio = 1;
    };
    // Year 2024 and month 03 are fixed, matching the month generar asks for. The new id is read
    // back by code, so a code may be used only once per test.
    void activo(const Activo& a) {
        sql(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, FECEXCLUSION) VALUES (?, 'BIEN', ?)"),
            {QString::fromLatin1(a.codigo), a.exclusion});
        const QVariant matId = m_datos.BDActual.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = ?"),
                                                       {QString::fromLatin1(a.codigo)});
        sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, DEPRECIACION, LEASING) "
                           "VALUES (?, 2024, '03', ?, ?, ?, ?)"),
            {matId, a.grupo, a.servicio, a.depreciacion,
             a.leasing ? QVariant(QString::fromLatin1(a.leasing)) : QVariant()});
        // A depreciation of 0.0 is not null and still writes a row, which differs from having no
        // row at all.
        if (!a.niif.isNull())
            sql(QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, GCMATID, DEPRECIACION) VALUES (?, 2024, "
                               "'03', ?, ?)"),
                {matId, a.grupo, a.niif});
    }
    enum class Variante { O, P, E };
    // The voucher run as the lock dialog runs it: gates, one transaction over both databases,
    // committed when the voucher answers true.
    bool generar(Variante v = Variante::O, const char* numero = "ACTDEP03") {
        // The conditions are tested before the transaction opens. A false from here looks the same
        // as a refused voucher, so tests tell the two apart by messages and warnings.
        if (m_ac.CondicionesComprobanteDepreciacion() != TGLobalAC::TCondicionComprobante::Lista)
            return false;
        db::Transaction tr(m_datos.BDActual, m_datos.BDContable);
        const QString n = QString::fromLatin1(numero);
        const bool hecho =
            v == Variante::O ? m_ac.GenerarComprobanteDepreciacion(tr, QStringLiteral("00"), n, QStringLiteral("03"))
            : v == Variante::P
                ? m_ac.GenerarComprobanteDepreciacionNIIF(tr, QStringLiteral("00"), n, QStringLiteral("03"))
                : m_ac.GenerarComprobanteDepreciacionUso(tr, QStringLiteral("00"), n, QStringLiteral("03"));
        // When the builder answers false, tr ends without a commit; the refusal tests rely on that
        // to find both databases as they were.
        if (hecho)
            tr.commit();
        return hecho;
    }
    // The voucher's lines: "code D|C amount niif-amount centre", in their order.
    QStringList lineas(const char* prefijo = "00") {
        // DMVID order is the order in which the lines were written, and several tests depend on
        // it. Amounts are printed with two decimals so that they compare as exact text. Lines of
        // vouchers under another prefix are left out, which matters when areas split the voucher.
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT P.CODIGO, D.TIPOCD, D.VALORTRA, D.VALORTRANIIF, D.CENID FROM DEMOVI D "
                                       "JOIN MOVI M ON M.MOVID = D.MOVID JOIN PLANCUENTAS P ON P.PUCID = D.PUCID "
                                       "WHERE M.CODPREFIJO = ? ORDER BY D.DMVID"));
        db::Transaction tr(m_datos.BDContable);
        q.bind(QString::fromLatin1(prefijo));
        q.execute(tr);
        QStringList l;
        while (q.next())
            l << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(q.asString(0).trimmed(), q.asString(1))
                     .arg(q.asDouble(2), 0, 'f', 2)
                     .arg(q.asDouble(3), 0, 'f', 2)
                     .arg(q.asInt(4));
        return l;
    }
    // One text per voucher, under whatever prefix: first-book debit and credit, then second-book
    // debit and credit, then the IMPORTADO mark. Equal pairs mean that each book balances by
    // itself.
    QStringList totales() {
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT CODPREFIJO, NUMERO, TOTDB, TOTCR, TOTDBNIIF, TOTCRNIIF, "
                                       "IMPORTADO FROM MOVI ORDER BY MOVID"));
        db::Transaction tr(m_datos.BDContable);
        q.execute(tr);
        QStringList l;
        while (q.next())
            l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                     .arg(q.asString(0), q.asString(1))
                     .arg(q.asDouble(2), 0, 'f', 2)
                     .arg(q.asDouble(3), 0, 'f', 2)
                     .arg(q.asDouble(4), 0, 'f', 2)
                     .arg(q.asDouble(5), 0, 'f', 2)
                     .arg(q.asString(6));
        return l;
    }
    // An administrative area of the accounting database with its voucher prefix.
    void areaContable(int id, const char* codigo, const char* prefijo) {
        // A null prefix creates no PREFIJO row and leaves CODPREFIJO null in the area, which is
        // the state the refusal for an area without prefix needs.
        if (prefijo)
            conta(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO, PREIMP) VALUES (?, 'AREA', ?)"),
                  {QString::fromLatin1(prefijo), QString::fromLatin1(prefijo)});
        conta(QStringLiteral("INSERT INTO AREAD (AREADID, CODAREAD, NOMAREAD, CODPREFIJO) VALUES (?, ?, 'AREA', ?)"),
              {id, QString::fromLatin1(codigo), prefijo ? QVariant(QString::fromLatin1(prefijo)) : QVariant()});
    }
    // The accounting account's administrative area.
    void area(const char* codigo, int areadId) {
        // The account is looked up by code inside the INSERT. If it isn't in the accounting chart
        // yet, nothing is inserted and no error appears, so the account must be created before
        // this call.
        conta(QStringLiteral(
                  "INSERT INTO PLANCUENTASSELF (PUCID, AREADID) SELECT PUCID, ? FROM PLANCUENTAS WHERE CODIGO = ?"),
              {areadId, QString::fromLatin1(codigo)});
    }
    TGLobalAC m_ac{m_global};
};

// The own assets add up to 100 + 50.5 + 30 = 180.50, since A3 still counts on the last day of the
// month and the 999 of A4 does not. The leased 7 and the 5 in comodato keep their own account
// pairs, so the voucher totals 192.50.
TEST_F(ComprobanteDepreciacionTest, OwnAssetsOfOneGroupAreSummedIntoOneLinePerSide) {
    const int g = grupoCompleto();
    activo({"A1", g, 100});
    activo({"A2", g, 50.5});
    activo({"A3", g, 30, nullptr, QDate(2024, 3, 31)});  // excluded on the last day: in
    activo({"A4", g, 999, nullptr, QDate(2024, 3, 30)}); // excluded before: out
    activo({"A5", g, 7, "L"});
    activo({"A6", g, 5, "RC"});
    ASSERT_TRUE(generar()) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(lineas(), (QStringList{"516005 D 180.50 0.00 1", "168505 C 180.50 0.00 1", "516010 D 7.00 0.00 1",
                                     "168510 C 7.00 0.00 1", "516015 D 5.00 0.00 1", "168515 C 5.00 0.00 1"}));
    EXPECT_EQ(totales(), QStringList{"00 ACTDEP03 192.50 192.50 0.00 0.00 N"});
    EXPECT_EQ(m_datos.BDContable.scalar(QStringLiteral("SELECT OBS FROM MOVI")).toString(),
              QStringLiteral("Depreciacion desde Dozaviv Izuvi Numero ACTDEP03"));
    // The voucher is dated on the last day of the month, whatever day the run takes place.
    EXPECT_EQ(m_datos.BDContable.scalar(QStringLiteral("SELECT FECHA FROM MOVI")).toDate(), QDate(2024, 3, 31));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
}

// The first book takes 1500.25 from 516005 to 168505. In the second book the credit belongs to
// 169905, so 168505 is debited for the same amount there. Each book then has 1500.25 on both
// sides.
TEST_F(ComprobanteDepreciacionTest, ACreditWithASecondBookAccountGivesThreeLines) {
    activo({"A1", grupoCompleto(true), 1500.25});
    ASSERT_TRUE(generar());
    EXPECT_EQ(lineas(), (QStringList{"516005 D 1500.25 0.00 1", "168505 C 1500.25 0.00 1", "169905 C 0.00 1500.25 1",
                                     "168505 D 0.00 1500.25 1"}));
    EXPECT_EQ(totales(), QStringList{"00 ACTDEP03 1500.25 1500.25 1500.25 1500.25 N"});
}

// preparar receives the fixture because the table lives outside any test. This is also why the
// fixture republishes the base helpers as public: the lambdas are not members and could not call
// them otherwise.
struct TRechazo {
    const char* caso;
    std::function<void(ComprobanteDepreciacionTest&)> preparar;
    const char* linea; // a line the warnings file must hold
};

// Each row prepares a single obstacle and leaves the rest of the data valid, so the warning it
// names can come only from that obstacle.
const TRechazo kRechazos[] = {
    {"a group without debit account",
     [](ComprobanteDepreciacionTest& t) {
         t.activo({"A1", t.grupo("G9", {{"CTA_DEPECR", t.cuentaAmbas("168505")}}), 10});
     },
     "No Existe la Cuenta de Depreciacion Debito para el Grupo Contable G9"},
    {"a debit account missing from the accounting chart",
     [](ComprobanteDepreciacionTest& t) {
         // The false given to cuentaAmbas keeps 516099 out of the accounting chart: the group has
         // a debit account, but the voucher cannot use it.
         t.activo(
             {"A1",
              t.grupo("G8", {{"CTA_DEPEDB", t.cuentaAmbas("516099", false)}, {"CTA_DEPECR", t.cuentaAmbas("168505")}}),
              10});
     },
     "No Existe la Cuenta de Depreciacion Debito en la Base de Datos Contable 516099"},
    {"a second-book credit account missing there",
     [](ComprobanteDepreciacionTest& t) {
         // The debit and the first-book credit are sound here, so the run has to look at the
         // second-book account too before it can refuse.
         t.activo({"A1",
                   t.grupo("G7", {{"CTA_DEPEDB", t.cuentaAmbas("516005")},
                                  {"CTA_DEPECR", t.cuentaAmbas("168505")},
                                  {"CTA_DEPENIIFCR", t.cuentaAmbas("169999", false)}}),
                   10});
     },
     "No Existe la Cuenta de Depreciacion NIIF Credito en la Base de Datos Contable 169999"},
    {"no depreciation in the month", [](ComprobanteDepreciacionTest&) {}, " No Se Depreció Ningún Articulo Este Mes "},
    {"no depreciation in the month, areas in use",
     [](ComprobanteDepreciacionTest& t) { t.variableContable("GMANAREA", "S"); },
     " No Se Depreció Ningún Articulo Este Mes "},
    {"an area whose accounts do not balance",
     [](ComprobanteDepreciacionTest& t) {
         // The debit account belongs to area 2 and the credit account to area 3. The voucher as a
         // whole balances at 10, but split by area one voucher would have only a debit and the
         // other only a credit.
         t.variableContable("GMANAREA", "S");
         t.areaContable(2, "A2", "02");
         t.areaContable(3, "A3", "03");
         t.activo({"A1",
                   t.grupo("G1", {{"CTA_DEPEDB", t.cuentaAmbas("516005")}, {"CTA_DEPECR", t.cuentaAmbas("168505")}}),
                   10});
         t.area("516005", 2);
         t.area("168505", 3);
     },
     "quedaria desbalanceado"},
    {"an area without prefix",
     [](ComprobanteDepreciacionTest& t) {
         // Both accounts share area 2, so the split would balance, and the lack of a prefix is
         // what stops the run.
         t.variableContable("GMANAREA", "S");
         t.areaContable(2, "A2", nullptr);
         t.activo({"A1",
                   t.grupo("G1", {{"CTA_DEPEDB", t.cuentaAmbas("516005")}, {"CTA_DEPECR", t.cuentaAmbas("168505")}}),
                   10});
         t.area("516005", 2);
         t.area("168505", 2);
     },
     "El area administrativa A2 no tiene asignado prefijo"},
};

// The parameter is an index into kRechazos, not the row itself, so that test names stay plain
// numbers; SCOPED_TRACE adds the readable case.
class RechazoDepreciacion : public ComprobanteDepreciacionTest, public ::testing::WithParamInterface<int> {};

TEST_P(RechazoDepreciacion, ARefusedRunLeavesNeitherDatabaseChangedAndSaysWhy) {
    const TRechazo& c = kRechazos[GetParam()];
    SCOPED_TRACE(c.caso);
    c.preparar(*this);
    EXPECT_FALSE(generar());
    EXPECT_EQ(comprobantes(), 0);
    // The exact reason goes to the warnings, while the closing box only says that there were some.
    // That box is checked as the last message because others may come before it.
    EXPECT_TRUE(advertencias().join(u'\n').contains(QString::fromUtf8(c.linea)))
        << advertencias().join(u'\n').toStdString();
    const QStringList mensajes = m_ui.messageTexts();
    ASSERT_FALSE(mensajes.isEmpty());
    EXPECT_TRUE(mensajes.back().startsWith(
        QStringLiteral("Se Produjeron Advertencias al Asentar o Reversar el Comprobante de Depreciación. ")));
}

// The end of Range is exclusive, so the indexes run from 0 to the last row, and a row added to the
// table is tested without a change here.
INSTANTIATE_TEST_SUITE_P(Casos, RechazoDepreciacion, ::testing::Range(0, static_cast<int>(std::size(kRechazos))));

TEST_F(ComprobanteDepreciacionTest, ARepeatedVoucherIsRefusedAndTheDefaultThirdPartyIsAsked) {
    activo({"A1", grupoCompleto(), 10});
    ASSERT_TRUE(generar());
    m_ui.clearCalls();
    // The same prefix and number are used again, so the message joins CC, 00 and ACTDEP03, and the
    // count stays at one voucher.
    EXPECT_FALSE(generar());
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El Comprobante de Contabilidad CC00ACTDEP03 Ya Existe ")});

    // With this variable set, the run stops to ask a question. The numbers differ from ACTDEP03,
    // so the check for a repeated voucher cannot get in the way.
    variable("GAF_TERCOMPROBANTE", "777");
    m_ui.clearCalls();
    m_ui.answer(interaction::Result::No);
    EXPECT_FALSE(generar(Variante::O, "ACTDEP3B"));
    EXPECT_EQ(comprobantes(), 1) << "No: nothing written";
    m_ui.answer(interaction::Result::Yes);
    EXPECT_TRUE(generar(Variante::O, "ACTDEP3C"));
    // The highest MOVID is the voucher just written. After Yes its lines carry third party 1.
    EXPECT_EQ(m_datos.BDContable
                  .scalar(QStringLiteral("SELECT MAX(TERID) FROM DEMOVI WHERE MOVID = (SELECT MAX(MOVID) "
                                         "FROM MOVI)"))
                  .toInt(),
              1);
}

// The centre is found by matching the unit's code with NRO: UF1 becomes centre 7, while UF2 has no
// match and falls back to 1. CTAXCC gives UF1 the debit account 529905, so the 10 of A1 goes there
// and the 20 of A2 stays on the group's 516005. The credit keeps the group's account in both cases
// but is split by centre.
TEST_F(ComprobanteDepreciacionTest, WithCostCentresTheOwnDebitTakesTheUnitsAccount) {
    variableContable("GMANCEN", "S");
    conta(QStringLiteral("INSERT INTO CENTROS (CENID, NRO, NOMBRE) VALUES (7, 'UF1', 'UNIDAD')"));
    const int g = grupoCompleto();
    sql(QStringLiteral("INSERT INTO UNIDADF (CODIGO, NOMBRE) VALUES ('UF1', 'UNIDAD')"));
    sql(QStringLiteral("INSERT INTO UNIDADF (CODIGO, NOMBRE) VALUES ('UF2', 'OTRA')"));
    const QVariant uf1 = m_datos.BDActual.scalar(QStringLiteral("SELECT UNIDADFID FROM UNIDADF WHERE CODIGO = 'UF1'"));
    const QVariant uf2 = m_datos.BDActual.scalar(QStringLiteral("SELECT UNIDADFID FROM UNIDADF WHERE CODIGO = 'UF2'"));
    sql(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, UNIDADFID) VALUES ('S1', 'UNO', ?)"), {uf1});
    sql(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, UNIDADFID) VALUES ('S2', 'DOS', ?)"), {uf2});
    const int s1 =
        m_datos.BDActual.scalar(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = 'S1'")).toInt();
    const int s2 =
        m_datos.BDActual.scalar(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = 'S2'")).toInt();
    sql(QStringLiteral("INSERT INTO CTAXCC (GCMATID, UNIDADFID, CTADEPRE) VALUES (?, ?, ?)"),
        {g, uf1, cuentaAmbas("529905")});
    activo({"A1", g, 10, nullptr, {}, {}, s1});
    activo({"A2", g, 20, nullptr, {}, {}, s2});
    ASSERT_TRUE(generar()) << advertencias().join(u'\n').toStdString();
    EXPECT_EQ(lineas(), (QStringList{"516005 D 20.00 0.00 1", "529905 D 10.00 0.00 7", "168505 C 10.00 0.00 7",
                                     "168505 C 20.00 0.00 1"}))
        << "UF2 has no accounting centre: 1";
}

// The second book corrects the first by the difference. A1 has 1000 against 800, so 516005 is
// credited 200 there, 168505 is debited the full 1000 and 169905 takes the 800. A2 has no
// second-book row and counts as 0, so its correction is 500 - 0 = 500. Its group G2 has no
// second-book credit account, so 168520 appears only once.
TEST_F(ComprobanteDepreciacionTest, APrivateCompanysOwnBlockCarriesBothBooks) {
    activo({"A1", grupoCompleto(true), 1000, nullptr, {}, 800.0});
    activo({"A2",
            grupo("G2", {{"CTA_DEPEDB", cuentaAmbas("516020")}, {"CTA_DEPECR", cuentaAmbas("168520")}}),
            500,
            nullptr,
            {},
            {}}); // no NIIF row: kept with 0
    ASSERT_TRUE(generar(Variante::P)) << advertencias().join(u'\n').toStdString();
    EXPECT_EQ(lineas(), (QStringList{"516005 D 1000.00 0.00 1", "516005 C 0.00 200.00 1", "516020 D 500.00 0.00 1",
                                     "516020 C 0.00 500.00 1", "168505 C 1000.00 0.00 1", "169905 C 0.00 800.00 1",
                                     "168505 D 0.00 1000.00 1", "168520 C 500.00 0.00 1"}));
}

TEST_F(ComprobanteDepreciacionTest, ByUseTheDebitIsSharedAndEveryDepreciatedAssetNeedsAUse) {
    variable("GMANCOSTOXUSO", "S");
    activo({"A1", grupoCompleto(), 1000, nullptr, {}, 0.0});
    // A2 has depreciation but no USO row, and that alone refuses the voucher although A1 has its
    // use.
    activo({"A2", 1, 50});
    const int gasto1 = cuenta(QStringLiteral("730501")), gasto2 = cuenta(QStringLiteral("730502"));
    conta(QStringLiteral("INSERT INTO USO (USOID, CODMAT, TIPO, FECASENTAD) VALUES (1, 'A1', 'EQ', '2024-03-01')"));
    EXPECT_FALSE(generar(Variante::E));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se han producido Advertencias")});
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("El Activo : A2 No tiene parametrizado un Uso")});
    EXPECT_EQ(comprobantes(), 0);

    // With no depreciation left, A2 no longer needs a use, so the second run depends on A1 alone.
    sql(QStringLiteral(
        "UPDATE SALAJUSTES SET DEPRECIACION = 0 WHERE MATID = (SELECT MATID FROM MATERIAL WHERE CODIGO = 'A2')"));
    // Percentages count as whole numbers here: 33.33 of 1000 gives 330 and not 333.30, and the
    // last share takes what remains, 1000 - 660 = 340. The first and third rows name the same
    // account but stay two lines, because shares are not merged by account.
    for (const auto& [id, pucId, porcentaje] :
         {std::tuple{1, gasto1, 33.33}, std::tuple{2, gasto2, 33.33}, std::tuple{3, gasto1, 33.34}})
        conta(
            QStringLiteral(
                "INSERT INTO DUSO (DUSOID, USOID, PUCID, CENID, PORCENTAJE, CODIGODIR) VALUES (?, 1, ?, 1, ?, 'DIR')"),
            {id, pucId, porcentaje});
    m_ui.clearCalls();
    ASSERT_TRUE(generar(Variante::E)) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(lineas(), (QStringList{"730501 D 330.00 0.00 1", "730502 D 330.00 0.00 1", "730501 D 340.00 0.00 1",
                                     "168505 C 1000.00 0.00 1"}));
    EXPECT_EQ(m_datos.BDContable.scalar(QStringLiteral("SELECT MODULOORIGEN FROM MOVI")).toString(),
              QStringLiteral("A"));
    // The three debit lines carry the use and the asset's code, so each can be traced back to
    // where its share came from; the credit line is not among them.
    EXPECT_EQ(
        m_datos.BDContable.scalar(QStringLiteral("SELECT COUNT(*) FROM DEMOVI WHERE USOID = 1 AND CODRECURSO = 'A1'"))
            .toInt(),
        3);
}

// Both accounts of G1 lie in area 2 and both of G2 in area 3, so each part balances by itself, at
// 10 and at 20. The new vouchers take the prefix of their area and keep the number that was asked
// for.
TEST_F(ComprobanteDepreciacionTest, AreasSplitTheVoucherIntoOneBalancedVoucherPerArea) {
    variableContable("GMANAREA", "S");
    areaContable(2, "A2", "02");
    areaContable(3, "A3", "03");
    const int g1 = grupo("G1", {{"CTA_DEPEDB", cuentaAmbas("516005")}, {"CTA_DEPECR", cuentaAmbas("168505")}});
    const int g2 = grupo("G2", {{"CTA_DEPEDB", cuentaAmbas("516006")}, {"CTA_DEPECR", cuentaAmbas("168506")}});
    area("516005", 2);
    area("168505", 2);
    area("516006", 3);
    area("168506", 3);
    activo({"A1", g1, 10});
    activo({"A2", g2, 20});
    ASSERT_TRUE(generar()) << advertencias().join(u'\n').toStdString();
    EXPECT_EQ(totales(), (QStringList{"02 ACTDEP03 10.00 10.00 0.00 0.00 N", "03 ACTDEP03 20.00 20.00 0.00 0.00 N"}));
    // Two lines per area make four. A higher count would mean that the lines of the voucher under
    // prefix 00 had been left behind.
    EXPECT_EQ(m_datos.BDContable.scalar(QStringLiteral("SELECT COUNT(*) FROM DEMOVI")).toInt(), 4)
        << "the voucher split went with its lines";
}

TEST_F(ComprobanteDepreciacionTest, TheExportFileHoldsTheHeaderAndOneRecordPerLine) {
    activo({"A1", grupoCompleto(true), 1500.25});
    m_ac.ExportarPlano = true;
    m_ac.ArchivoPlano = QStringLiteral("ACTDEP03");
    // An export answers false even when it succeeds, so generar does not commit and the accounting
    // database stays empty; success is shown by the message and the file.
    EXPECT_FALSE(generar());
    EXPECT_EQ(comprobantes(), 0) << "nothing written to the accounting database";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Exportar  Finalizado")});
    // Ruta turns the path with a drive letter into a real folder under the test's home, and
    // cleanPath removes the doubled slash from joining the two parts.
    const QString ruta = m_global.Rutas.Ruta(QStringLiteral("C:/TEMPO/")) + QStringLiteral("/ACTDEP03.txt");
    QFile archivo(QDir::cleanPath(ruta));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << ruta.toStdString();
    const QString texto = QString::fromUtf8(archivo.readAll());
    ASSERT_TRUE(texto.endsWith(QStringLiteral("\r\r\n")));
    // Records are separated by a carriage return. Dropping the three closing characters first
    // keeps split from adding empty entries, so five remain: the header and the four lines of this
    // voucher.
    const QStringList registros = texto.chopped(3).split(u'\r');
    ASSERT_EQ(registros.size(), 5);
    EXPECT_EQ(registros[0].size(), 276);
    // The header holds four totals side by side, right-aligned in 18 characters each, which makes
    // the 72 characters read from position 25.
    EXPECT_EQ(registros[0].mid(25, 72),
              QStringLiteral("1500.25").rightJustified(18) + QStringLiteral("1500.25").rightJustified(18) +
                  QStringLiteral("1500.25").rightJustified(18) + QStringLiteral("1500.25").rightJustified(18));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(registros[i].size(), 309) << i;
    // Record 3 is the voucher's third line, the second-book credit. Its first-book amount at
    // position 61 is therefore 0, and the 1500.25 stands in the second-book field at position 285.
    EXPECT_EQ(registros[3].left(16).trimmed(), QStringLiteral("169905"));
    EXPECT_EQ(registros[3].mid(61, 18).trimmed(), QStringLiteral("0"));
    EXPECT_EQ(registros[3].mid(285, 18).trimmed(), QStringLiteral("1500.25"));
    // The variable stores the path in its drive-letter form, not the folder it was turned into.
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GRUTAEXPORTAR")), QStringLiteral("C:/TEMPO/ACTDEP03.txt"));

    // The number becomes a file name, so one that would lead out of the export folder is refused
    // with a single message.
    m_ac.ArchivoPlano = QStringLiteral("../x");
    m_ui.clearCalls();
    EXPECT_FALSE(generar());
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts().front().startsWith(QStringLiteral("El Numero del Comprobante no sirve")));
}

TEST_F(ComprobanteDepreciacionTest, AFailedExportLeavesNoFileAndSaysSo) {
    const int g = grupo("G8", {{"CTA_DEPEDB", cuentaAmbas("516099", false)}, {"CTA_DEPECR", cuentaAmbas("168505")}});
    activo({"A1", g, 10});
    m_ac.ExportarPlano = true;
    m_ac.ArchivoPlano = QStringLiteral("ACTDEP03");
    EXPECT_FALSE(generar());
    const QString ruta =
        QDir::cleanPath(m_global.Rutas.Ruta(QStringLiteral("C:/TEMPO/")) + QStringLiteral("/ACTDEP03.txt"));
    // This is the path a successful export would have written, so a file that was started and then
    // given up would be found here.
    EXPECT_FALSE(QFile::exists(ruta));
    ASSERT_FALSE(m_ui.messageTexts().isEmpty());
    EXPECT_TRUE(m_ui.messageTexts().back().startsWith(QStringLiteral("Se Produjeron Advertencias al Exportar")));
    EXPECT_TRUE(advertencias().join(u'\n').contains(QStringLiteral("516099")));
}

// A1 is debited 1000 through its posted use and credited 1000. A2 adds a credit of 40, but its use
// has no FECASENTAD and brings no debit, so the sides would be 1000 against 1040.
TEST_F(ComprobanteDepreciacionTest, ByUseAnUnbalancedVoucherIsRefused) {
    variable("GMANCOSTOXUSO", "S");
    const int g = grupoCompleto();
    activo({"A1", g, 1000, nullptr, {}, 0.0});
    activo({"A2", g, 40, "C"}); // credited in comodato, its use not posted: debited nowhere
    const int gasto = cuenta(QStringLiteral("730501"));
    conta(QStringLiteral("INSERT INTO USO (USOID, CODMAT, TIPO, FECASENTAD) VALUES (1, 'A1', 'EQ', '2024-03-01')"));
    conta(QStringLiteral("INSERT INTO USO (USOID, CODMAT, TIPO) VALUES (2, 'A2', 'EQ')")); // not posted
    conta(QStringLiteral("INSERT INTO DUSO (DUSOID, USOID, PUCID, CENID, PORCENTAJE) VALUES (1, 1, ?, 1, 100)"),
          {gasto});
    EXPECT_FALSE(generar(Variante::E));
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_TRUE(advertencias().join(u'\n').contains(QStringLiteral("quedaria desbalanceado")))
        << advertencias().join(u'\n').toStdString();
}

TEST_F(ComprobanteDepreciacionTest, TheTotalVoucherTakesTheAssetsFullyDepreciatedInTheMonth) {
    const int g = grupo("G1", {{"CTA_ORDDB", cuentaAmbas("831510")}, {"CTA_ORDCR", cuentaAmbas("891510")}});
    // G2 reads back the ids of the accounts created for G1 instead of creating them again. Because
    // both groups share the two accounts, their amounts can be summed into one line per side.
    const int g2 = grupo(
        "G2",
        {{"CTA_ORDDB",
          m_datos.BDActual.scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '831510'")).toInt()},
         {"CTA_ORDCR",
          m_datos.BDActual.scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '891510'")).toInt()}});
    // Builds on activo and then sets the two fields this voucher depends on: FEC_DEPRE decides the
    // month and VALORCOMP the amount. The depreciation of 10 given to activo must not appear in
    // the lines.
    const auto total = [this](const char* codigo, int grupoId, double valor, const QDate& fin,
                              QVariant exclusion = {}) {
        activo({codigo, grupoId, 10, nullptr, exclusion});
        sql(QStringLiteral("UPDATE MATERIAL SET FEC_DEPRE = ? WHERE CODIGO = ?"), {fin, QString::fromLatin1(codigo)});
        sql(QStringLiteral(
                "UPDATE SALAJUSTES SET VALORCOMP = ? WHERE MATID = (SELECT MATID FROM MATERIAL WHERE CODIGO = ?)"),
            {valor, QString::fromLatin1(codigo)});
    };
    total("A1", g, 1000, QDate(2024, 3, 1));
    total("A2", g2, 500, QDate(2024, 3, 1));
    total("A3", g, 300, QDate(2024, 2, 1));                    // the month before: out
    total("A4", g, 700, QDate(2024, 3, 1), QDate(2024, 3, 5)); // excluded: out
    const std::optional<bool> r = m_ac.GenerarComprobanteDepreciacionTotal(
        QStringLiteral("00"), QStringLiteral("ACTDET03"), QStringLiteral("03"));
    // The result has three states: empty when the conditions stop the run, false when the voucher
    // is refused, true when it is written. A1 and A2 give 1000 + 500 = 1500; A3 and A4 are left
    // out by their dates.
    ASSERT_TRUE(r && *r) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(lineas(), (QStringList{"831510 D 1500.00 0.00 1", "891510 C 1500.00 0.00 1"}));
    EXPECT_EQ(totales(), QStringList{"00 ACTDET03 1500.00 1500.00 0.00 0.00 N"});

    // G3 gets a debit account and no credit account, so the run passes the conditions and fails
    // later, with a result that holds false and is not empty.
    grupo("G3", {{"CTA_ORDDB", cuentaAmbas("831599")}});
    total("A5", m_datos.BDActual.scalar(QStringLiteral("SELECT GCMATID FROM GCMAT WHERE CODIGO = 'G3'")).toInt(), 5,
          QDate(2024, 3, 1));
    m_ui.clearCalls();
    const std::optional<bool> sinCredito = m_ac.GenerarComprobanteDepreciacionTotal(
        QStringLiteral("00"), QStringLiteral("ACTDET3B"), QStringLiteral("03"));
    ASSERT_TRUE(sinCredito);
    EXPECT_FALSE(*sinCredito);
    EXPECT_EQ(comprobantes(), 1) << "nothing written";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se han producido Advertencias")});
    EXPECT_TRUE(
        advertencias().join(u'\n').contains(QStringLiteral("Grupo contable : G3  GRUPO no se le ha configurado")));
}

TEST_F(ComprobanteDepreciacionTest, TheGatesAbandonTheRunWithTheirBoxes) {
    variable("GAF_INTEGRACONTA", "N");
    EXPECT_EQ(m_ac.CondicionesComprobanteDepreciacion(), TGLobalAC::TCondicionComprobante::Abandonada);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe configurar la Integracion Contable!!")});
    // EXPECT_FALSE on an optional tests whether it holds a value, so this asks for an empty
    // result: the total voucher checks the same conditions itself.
    EXPECT_FALSE(
        m_ac.GenerarComprobanteDepreciacionTotal(QStringLiteral("00"), QStringLiteral("X"), QStringLiteral("03")));
    variable("GAF_INTEGRACONTA", "S");
    // A path made of one blank counts as not configured. The integration is back at S, so this
    // second condition is the one reached.
    variable("GAF_RUTACONTA2024", " ");
    m_ui.clearCalls();
    EXPECT_EQ(m_ac.CondicionesComprobanteDepreciacion(), TGLobalAC::TCondicionComprobante::Abandonada);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe configurar la Ruta de Contabilidad!!")});
}

// The lock dialog over the engine's own builder: the voucher and the lock commit together, and a
// lock that cannot be written takes the voucher with it.
TEST_F(ComprobanteDepreciacionTest, TheLockDialogStoresTheVoucherAndTheLockTogetherOrNeither) {
    activo({"A1", grupoCompleto(), 100});
    variable("GAF_PERIODOCERRADO", "02");
    variable("GAF_ANOCERRADO", "2024");
    sql(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'rechazado por la prueba'"));
    // The trigger refuses a single write, the closing year 2099, and lets other variables through,
    // so the setup and the later run for 2024 are not affected.
    sql(QStringLiteral("CREATE TRIGGER T_PRUEBA FOR VARIOS BEFORE INSERT OR UPDATE AS BEGIN IF (NEW.VARIAB = "
                       "'GAF_ANOCERRADO' AND NEW.CONTENIDO = '2099') THEN EXCEPTION E_PRUEBA; END"));
    TComprobanteDepreciacion dialogo(m_global, TGeneradoresComprobante::DelMotor(m_ac));
    const auto bloqueo = [this]() -> QString {
        return m_global.LeeVariable(QStringLiteral("GAF_PERIODOCERRADO")) + u'/' +
               m_global.LeeVariable(QStringLiteral("GAF_ANOCERRADO"));
    };

    m_global.AnoTrabajo = QStringLiteral("2099"); // the lock of this year is refused by the trigger
    // The accounting path is kept in a variable per year, so 2099 needs its own copy, or the
    // conditions would stop the run for lack of a path.
    variable("GAF_RUTACONTA2099", m_global.LeeVariable(QStringLiteral("GAF_RUTACONTA2024")).toUtf8().constData());
    // Aceptar answers true in both runs, so the result doesn't tell whether anything was stored;
    // the vouchers and the lock have to be read.
    EXPECT_TRUE(dialogo.Aceptar(QStringLiteral("00"), QStringLiteral("ACTDEP03"), false));
    EXPECT_TRUE(totales().isEmpty());
    EXPECT_EQ(bloqueo(), QStringLiteral("02/2024"));

    m_global.AnoTrabajo = QStringLiteral("2024");
    m_ui.clearCalls();
    // The same number is used again on purpose: a voucher left by the first attempt would make
    // this one a refused repeat.
    EXPECT_TRUE(dialogo.Aceptar(QStringLiteral("00"), QStringLiteral("ACTDEP03"), false));
    EXPECT_EQ(totales(), QStringList{"00 ACTDEP03 100.00 100.00 0.00 0.00 N"});
    EXPECT_EQ(bloqueo(), QStringLiteral("03/2024"));
    EXPECT_EQ(m_ui.messageTexts().back(), QStringLiteral("Operacion Terminada con Exito"));
}

} // namespace
