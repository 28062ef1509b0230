/*
 * Runs the posting and reversal of a purchase's additional costs against a company database and a
 * voucher database, and compares the resulting voucher headers, lines and messages. The fixture
 * posts a purchase, stores its cost slots and adds a cost invoice; each test then picks separate
 * or appended posting through a setting and calls the engine. The database rows and the
 * interaction double's transcript are shared state, so setup clears the transcript last and the
 * tests clear it again between two calls. A parameterised suite breaks one precondition per case
 * and expects a single warning and an unchanged voucher database.
 */
#include "tests/purchases/TesoreriaPrueba.h"

#include "app/U_Motores.h"
#include "platform/data/Errors.h"

#include <functional>

namespace {

// The posting engine's additional-cost settings.
class TContableCostos : public TMotorContable {
public:
    explicit TContableCostos(TGlobalC& global) : TMotorContable(global) {}
    // Answers yes whatever accounts are set, so slot 3, which has a counterpart but no cost
    // account, does not make the settings count as incomplete.
    bool ConfiguracionCompleta() const override { return true; }
};

// A purchase 00 0001 with its voucher and the additional-cost invoice AD 0001 of three lines of
// 13,400 (A1, A1, A2), dated 2024-03-06, paid by cheque 555. Its costs, at a dollar rate of 4,000:
// slot 1 100 pesos billed by 901 (cost 2408.01, counterpart 2205.01), slot 2 100 pesos and 10
// dollars billed by 903 (cost 2380.01, counterpart 2205.02): 40,200 in all. Slot 3 has only a
// counterpart, 2365.01, and no cost. The prefix AD is known to both databases.
class CostoAdicionalPrueba : public TesoreriaPrueba {
protected:
    // The base setup has to run first, because the databases and the account map used below come
    // from it. The purchase must also be posted before any test runs: appended posting looks for
    // its voucher and refuses when there is none.
    void SetUp() override {
        TesoreriaPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        m_motor.AsignarMotorContable(m_contable);
        m_contable.PrefijoAdicional = QStringLiteral("AD");
        // Two parallel arrays share the slot index: CuentasCostoAdd holds the cost account and
        // CuentasCostoAd its counterpart. Slot 1 is index 0, and index 2 gets a counterpart only.
        m_contable.CuentasCostoAdd[0] = m_puc[QStringLiteral("2408.01")];
        m_contable.CuentasCostoAd[0] = m_puc[QStringLiteral("2205.01")];
        m_contable.CuentasCostoAdd[1] = m_puc[QStringLiteral("2380.01")];
        m_contable.CuentasCostoAd[1] = m_puc[QStringLiteral("2205.02")];
        m_contable.CuentasCostoAd[2] = m_puc[QStringLiteral("2365.01")];
        b.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('AD', 'ADICIONALES')"));
        m_datos.BDZarn.execute(
            QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO, PREIMP) VALUES ('AD', 'ADICIONALES', 'AD')"));
        // One unit at 100 with 19 of IVA gives the purchase's own voucher a local total of 119,
        // which shows up again in the appended totals.
        m_compra = compra({.lineas = {{.articulo = "A1", .cantidad = 1, .base = 100, .iva = 19}}});
        ASSERT_TRUE(generar(m_compra));
        // GASADPE holds pesos, GASADDO dollars and GASADTER the third party of a slot. TOTALPES is
        // stored, not derived: 100 + 100 + 10 x 4000 = 40200. Tests that alter a slot afterwards
        // leave it as it is, unless they set it themselves.
        b.execute(QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, GASADPE01, GASADTER01, GASADPE02, GASADDO02, "
                                 "GASADTER02, TASACAM, TOTALPES) VALUES (?, 100, (SELECT TERID FROM TERCEROS WHERE NIT "
                                 "= '901'), 100, 10, (SELECT TERID FROM TERCEROS WHERE NIT = '903'), 4000, 40200)"),
                  {m_compra});
        // Centre, area and client are copied from the purchase so that both documents agree. The
        // text 'COSTOS 0001' is what the line queries filter on, and 'CH' with '555' reappears as
        // the document of the counterpart lines.
        m_costo = b.scalar(QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, FECHA, OBSERV, "
                                          "PERIODO, CENID, AREADID, CLIENTE, FORMAPAGO, TIPODOC, DOCUMENTO) SELECT 1, "
                                          "'FC', '0001', 'AD', '2024-03-06', 'COSTOS 0001', '03', CENID, AREADID, "
                                          "CLIENTE, 'CO', 'CH', '555' FROM KARDEX WHERE KARDEXID = ? RETURNING "
                                          "KARDEXID"),
                           {m_compra});
        // Three equal bases make the shares indivisible to the cent, which brings out the
        // rounding. A1 appears twice to show that entries are made per invoice line and not merged
        // per article.
        for (const char* articulo : {"A1", "A1", "A2"})
            b.execute(QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, CANLISTA, PRECIOBASE) VALUES (?, (SELECT "
                                     "MATID FROM MATERIALCOM WHERE CODIGO = ?), 1, 13400)"),
                      {m_costo, QString::fromLatin1(articulo)});
        // Drops whatever posting the purchase reported, so the transcript holds only what the cost
        // calls say.
        m_ui.clearCalls();
    }

    // With S the costs get a voucher of their own under the cost invoice's prefix; with N their
    // lines are added to the purchase's voucher.
    void aparte(bool separado) {
        m_global.GrabaVariable(QStringLiteral("GGENCONTCOSTOS"), separado ? QStringLiteral("S") : QStringLiteral("N"));
    }
    // True posts the costs and false reverses them. The result is the engine's own answer, and a
    // refusal is false with a warning in the transcript.
    bool costos(bool asentar = true) {
        return m_motor.GenerarCostoAdicionalComprobante(m_global, m_compra, m_costo, asentar);
    }
    // The voucher headers there: prefix, number, text, date, period, branch, area, user, the four
    // totals.
    QStringList cabeceras() {
        // Ordering by MOVID puts the purchase's voucher at index 0 and a separate cost voucher,
        // created later, at index 1.
        return Filas(m_datos.BDZarn, QStringLiteral("SELECT CODPREFIJO, NUMERO, OBS, FECHA, PERIODO, SUCID, IMPORTADO, "
                                                    "USUARIO, TOTDB, TOTCR, TOTDBNIIF, TOTCRNIIF FROM MOVI ORDER BY "
                                                    "MOVID"));
    }
    // The lines of the additional costs (those of the cost invoice's text): account, side, both
    // amounts, third party, document referred to.
    QStringList lineasCostos() {
        // Ordering by DMVID keeps the order of insertion, so comparing against an expected list
        // checks the sequence of the entries as well as their content.
        return Filas(m_datos.BDZarn,
                     QStringLiteral("SELECT P.CODIGO, D.TIPOCD, D.VALORTRA, D.VALORTRANIIF, D.TERID, D.TIPDOCUM, "
                                    "D.NRODOCUM FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = D.PUCID WHERE D.OBSTRA = "
                                    "'COSTOS 0001' ORDER BY D.DMVID"));
    }
    // The sums of the additional-cost lines: local debits, local credits, second-books debits and
    // credits.
    QString sumasCostos() {
        // The four sums tell whether each set of books balances on its own. An aggregate without
        // grouping yields one row, hence the single value taken.
        return Filas(m_datos.BDZarn,
                     QStringLiteral("SELECT SUM(IIF(TIPOCD = 'D', VALORTRA, 0)), SUM(IIF(TIPOCD = 'C', "
                                    "VALORTRA, 0)), SUM(IIF(TIPOCD = 'D', VALORTRANIIF, 0)), "
                                    "SUM(IIF(TIPOCD = 'C', VALORTRANIIF, 0)) FROM DEMOVI WHERE OBSTRA = "
                                    "'COSTOS 0001'"))
            .value(0);
    }
    // What was said, without the progress window's moves.
    QStringList avisos() {
        // Progress lines are left out so that a refusal can be compared with exactly one warning;
        // the tests check progress separately.
        QStringList dichos;
        for (const QString& l : m_ui.transcript())
            if (!l.startsWith(QStringLiteral("progress")))
                dichos << l;
        return dichos;
    }
    // Counts the lines of all vouchers, the purchase's included, so a test can detect leftovers
    // that the text filter would miss.
    int lineasZarn() { return cuenta(m_datos.BDZarn, "SELECT COUNT(*) FROM DEMOVI"); }

    // Built from m_global, which the base class has already constructed by the time this
    // initialiser runs.
    TContableCostos m_contable{m_global};
    QVariant m_compra, m_costo;
};

// The lines of the distribution: per invoice line, per slot, capitalisation, cost and cost released.
QStringList Distribucion(const char* prefijo) {
    // The prefix is that of the document the cost lines refer to: AD for a separate voucher, 00
    // when they are appended to the purchase's.
    const QString p = QString::fromLatin1(prefijo);
    QStringList l;
    // Each slot is shared out by the lines' bases and the last line takes the remainder. Slot 1:
    // 100 / 3 gives 33.33, 33.33 and 33.34. Slot 2: 100 + 10 x 4000 = 40100 gives 13366.67 twice
    // and 13366.66. The shares therefore add up to the slot exactly.
    const struct {
        const char* inventario;
        const char *uno, *dos;
    } lineas[] = {{"1435.01", "33.33", "13366.67"}, {"1435.01", "33.33", "13366.67"}, {"1435.02", "33.34", "13366.66"}};
    // The invoice line is the outer loop and the slot the inner one, matching the order in which
    // the lines are stored. 31 and 33 are the TERID values of the third parties 901 and 903.
    for (const auto& x : lineas)
        for (const auto& [parte, costo, tercero] :
             {std::tuple{x.uno, "2408.01", "31"}, std::tuple{x.dos, "2380.01", "33"}}) {
            const QString s = QString::fromLatin1(parte), t = QString::fromLatin1(tercero);
            // Each share makes three entries. In the second books the inventory account is debited
            // and the cost account credited; in the local books the cost account is debited. Each
            // entry fills one amount column and leaves the other at 0.00.
            l << QString::fromLatin1(x.inventario) + QStringLiteral(" D 0.00 ") + s + u' ' + t + u' ' + p +
                     QStringLiteral(" 0001");
            l << QString::fromLatin1(costo) + QStringLiteral(" D ") + s + QStringLiteral(" 0.00 ") + t + u' ' + p +
                     QStringLiteral(" 0001");
            l << QString::fromLatin1(costo) + QStringLiteral(" C 0.00 ") + s + u' ' + t + u' ' + p +
                     QStringLiteral(" 0001");
        }
    // One local credit per slot for its whole amount closes the list, under the payment document
    // instead of the invoice. Together they make 40200, equal to the local debits. The list has 3
    // x 2 x 3 + 2 = 20 lines.
    l << QStringLiteral("2205.01 C 100.00 0.00 31 CH 555") << QStringLiteral("2205.02 C 40100.00 0.00 33 CH 555");
    return l;
}

TEST_F(CostoAdicionalPrueba, ASeparateVoucherCarriesTheCostsWithItsTotals) {
    aparte(true);
    EXPECT_TRUE(costos());
    EXPECT_EQ(m_ui.messages().size(), 0u) << m_ui.transcript().join(u'\n').toStdString();
    const QStringList c = cabeceras();
    ASSERT_EQ(c.size(), 2);
    // After the date come period 03, branch 1, IMPORTADO S and the user ANA. All four totals are
    // 40200 because the voucher holds nothing but the costs.
    EXPECT_EQ(c.at(1), QStringLiteral("AD 0001 Contabilizacion de costos Adicionales de la Factura No. 0001 2024-03-06 "
                                      "03 1 S ANA 40200.00 40200.00 40200.00 40200.00"));
    EXPECT_EQ(lineasCostos(), Distribucion("AD"));
    EXPECT_EQ(sumasCostos(), QStringLiteral("40200.00 40200.00 40200.00 40200.00")) << "both books balance";
    // The transcript must end with the window hidden; otherwise it would stay on screen after the
    // posting.
    EXPECT_EQ(m_ui.progress(),
              QStringList({QStringLiteral("progress \"\" \"Generando Costo adicional al Comprobante de Contabilidad "
                                          "...\" 0/2"),
                           QStringLiteral("progress 1/2"), QStringLiteral("progress 2/2"),
                           QStringLiteral("progress hidden")}));
}

// The local totals are 119 of the purchase plus 40200 of costs, 40319. The second-books totals are
// 40200, so the purchase's own lines add nothing there. Writing the header from the costs alone
// would lose the 119.
TEST_F(CostoAdicionalPrueba, AppendedEntriesRecomputeThePurchasesVoucherOverAllItsLines) {
    aparte(false);
    const int propias = lineasZarn();
    EXPECT_TRUE(costos());
    const QStringList c = cabeceras();
    ASSERT_EQ(c.size(), 1);
    EXPECT_TRUE(c.at(0).endsWith(QStringLiteral("S ANA 40319.00 40319.00 40200.00 40200.00"))) << c.at(0).toStdString();
    EXPECT_EQ(lineasCostos(), Distribucion("00"));
    // The 20 lines of the distribution are added and the purchase's own ones remain.
    EXPECT_EQ(lineasZarn(), propias + 20);
}

// Slot 3 has 50 pesos but neither a cost account nor a third party. Nothing is distributed over
// the invoice lines for it; a single credit of 50.00 to 2365.01 is written, with TERID 1 as third
// party.
TEST_F(CostoAdicionalPrueba, ASlotWithoutCostAccountWritesOnlyItsCounterpartWithThirdPartyOne) {
    aparte(true);
    // Third party 1 has to exist in the voucher database, or the posting is refused, as one of the
    // refusal cases shows.
    m_datos.BDZarn.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (1, '00', '00', "
                                          "'SISTEMA')"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE KARDEXSELF SET GASADPE03 = 50 WHERE KARDEXID = ?"), {m_compra});
    EXPECT_TRUE(costos());
    QStringList esperadas = Distribucion("AD");
    esperadas << QStringLiteral("2365.01 C 50.00 0.00 1 CH 555");
    EXPECT_EQ(lineasCostos(), esperadas);
}

// One broken precondition: the posting mode, the change that breaks it and the exact warning
// expected.
struct TCasoRechazoCostos {
    const char* caso;
    bool separado;
    // The settings, the company and voucher databases, and an account only the company has.
    std::function<void(TContableCostos&, db::Attachment&, db::Attachment&, const QString&)> preparar;
    const char* mensaje;
};

// Inherits the whole fixture, so each case starts from a state that would post correctly but for
// its own change.
class RechazoCostosTest : public CostoAdicionalPrueba, public ::testing::WithParamInterface<TCasoRechazoCostos> {};

const TCasoRechazoCostos kCasosRechazoCostos[] = {
    {"a prefix the voucher database lacks", true,
     [](TContableCostos& c, auto&, auto&, auto&) { c.PrefijoAdicional = QStringLiteral("ZZ"); },
     "El prefijo :ZZ NO existe. La Factura de Costos Adicionales No se Contabilizará"},
    {"no voucher of the purchase to append to", false,
     [](auto&, auto&, db::Attachment& z, auto&) { z.execute(QStringLiteral("DELETE FROM MOVI")); },
     "Comprobante de Factura Nº FC 00 0001 NO existe. \nLa Factura de Costos Adicionales No se Contabilizará"},
    {"no slot with a third party", true,
     [](auto&, db::Attachment& b, auto&, auto&) {
         // A slot counts only when it has a third party: the amounts and TOTALPES are still there,
         // yet no costs are found.
         b.execute(QStringLiteral("UPDATE KARDEXSELF SET GASADTER01 = NULL, GASADTER02 = NULL"));
     },
     " NO Existen Costos Adicionales. "},
    {"a total of costs of 0", true,
     [](auto&, db::Attachment& b, auto&, auto&) { b.execute(QStringLiteral("UPDATE KARDEXSELF SET TOTALPES = 0")); },
     " NO Existen Costos Adicionales. "},
    {"a slot's third party the voucher database lacks", true,
     [](auto&, db::Attachment& b, auto&, auto&) {
         // 905 is known to the company database only, so the slot is valid there and fails when
         // looked up for the voucher.
         b.execute(QStringLiteral("UPDATE KARDEXSELF SET GASADTER01 = (SELECT TERID FROM TERCEROS WHERE NIT = '905')"));
     },
     "El Tercero:905 PROPIO Configurado en los Costos Adicionales NO existe en La Base de Datos de Contabilidad.\n La "
     "Factura de Costos Adicionales No se Contabilizará"},
    {"a cost account it lacks", true,
     [](TContableCostos& c, auto&, auto&, const QString& solaEmpresa) { c.CuentasCostoAdd[0] = solaEmpresa; },
     "La Cuenta:9999.99 9999.99 Configurado en los Costos Adicionales NO existe en La Base de Datos de "
     "Contabilidad.\n La Factura de Costos Adicionales No se Contabilizará"},
    {"an inventory account it lacks", true,
     [](auto&, db::Attachment& b, auto&, const QString& solaEmpresa) {
         b.execute(QStringLiteral("UPDATE GCMAT SET CTA_INV = ? WHERE CODIGO = 'G1'"), {solaEmpresa});
     },
     "La Cuenta:9999.99 Configurada en los Costos Adicionales NO existe en La Base de Datos de Contabilidad.\n La "
     "Factura de Costos Adicionales No se Contabilizará"},
    {"a counterpart third party it lacks", true,
     [](auto&, db::Attachment& b, auto&, auto&) { b.execute(QStringLiteral("UPDATE KARDEXSELF SET GASADPE03 = 50")); },
     "El Tercero:00 SISTEMAConfigurado en los Costos Adicionales NO existe en La Base de Datos de Contabilidad.\nLa "
     "Factura de Costos Adicionales No se Contabilizará"},
    {"a counterpart account it lacks", true,
     [](TContableCostos& c, auto&, auto&, const QString& solaEmpresa) { c.CuentasCostoAd[1] = solaEmpresa; },
     "La Cuenta:9999.99 9999.99 Configurado en los Costos Adicionales NO existe en La Base de Datos de "
     "Contabilidad.\n La Factura de Costos Adicionales No se Contabilizará"},
};

TEST_P(RechazoCostosTest, RefusesLeavingTheVoucherDatabase) {
    const TCasoRechazoCostos& c = GetParam();
    aparte(c.separado);
    c.preparar(m_contable, m_datos.BDActual, m_datos.BDZarn, m_puc[QStringLiteral("9999.99")]);
    // The baseline is taken after the change, because one case deletes the vouchers itself and
    // that must not count as an effect of the call.
    const QStringList antes = cabeceras();
    const int lineas = lineasZarn();
    EXPECT_FALSE(costos());
    EXPECT_EQ(avisos(), QStringList({QStringLiteral("warning: ") + QString::fromUtf8(c.mensaje)}));
    EXPECT_EQ(cabeceras(), antes);
    EXPECT_EQ(lineasZarn(), lineas);
    // A refusal must also close the progress window.
    EXPECT_TRUE(m_ui.progress().endsWith(QStringLiteral("progress hidden")));
}

// Test names may not contain spaces, so they are numbered from 1 instead of using the case's text.
INSTANTIATE_TEST_SUITE_P(Refusals, RechazoCostosTest, ::testing::ValuesIn(kCasosRechazoCostos),
                         [](const auto& info) { return "Refusal" + std::to_string(info.index + 1); });

// Posting twice must not double the costs: the second call warns, and both the lines and the
// number of headers stay as the first call left them.
TEST_F(CostoAdicionalPrueba, AnExistingSeparateVoucherIsRefusedNotAppendedTo) {
    aparte(true);
    ASSERT_TRUE(costos());
    const QStringList antes = lineasCostos();
    m_ui.clearCalls();
    EXPECT_FALSE(costos());
    EXPECT_EQ(avisos(), QStringList({QStringLiteral("warning: Comprobante en Contabilidad Ya Existe !!!")}));
    EXPECT_EQ(lineasCostos(), antes);
    EXPECT_EQ(cabeceras().size(), 2);
}

TEST_F(CostoAdicionalPrueba, ReversalRemovesTheSeparateVoucherOnly) {
    aparte(true);
    ASSERT_TRUE(costos());
    // Index 0 is the purchase's voucher, the one header that must survive the reversal.
    const QStringList compra = cabeceras().mid(0, 1);
    m_ui.clearCalls();
    EXPECT_TRUE(costos(false));
    EXPECT_EQ(cabeceras(), compra);
    EXPECT_TRUE(lineasCostos().isEmpty());
    EXPECT_TRUE(
        m_ui.progress().contains(QStringLiteral("progress \"\" \"Eliminando Comprobante en Contabilidad ...\" 0/2")));

    // With its voucher gone a second reversal is refused, and the warning names the cost invoice's
    // prefix AD, not the purchase's 00.
    m_ui.clearCalls();
    EXPECT_FALSE(costos(false));
    EXPECT_EQ(avisos(), QStringList({QStringLiteral("warning: Comprobante de Factura Nº FC AD 0001 NO existe.")}));
}

// In appended mode the lines belong to the purchase's voucher, so the reversal succeeds without
// removing them, showing a window or reporting the voucher database path, which here names a file
// that does not exist.
TEST_F(CostoAdicionalPrueba, ReversalOfAppendedEntriesLeavesThemToThePurchasesReversal) {
    aparte(false);
    ASSERT_TRUE(costos());
    const int lineas = lineasZarn();
    m_ui.clearCalls();
    m_global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), m_folder.file(QStringLiteral("NINGUNA.GDB")));
    EXPECT_TRUE(costos(false));
    EXPECT_TRUE(m_ui.transcript().isEmpty());
    EXPECT_EQ(lineasZarn(), lineas);
}

TEST_F(CostoAdicionalPrueba, AnUnreachableVoucherDatabaseEndsTheCallSilently) {
    aparte(true);
    // The connection is closed as well as the path changed, so that the call cannot go on with the
    // one already open.
    m_datos.BDZarn.close();
    m_global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), m_folder.file(QStringLiteral("NINGUNA.GDB")));
    // The call leaves by exception instead of returning false. One configuration message precedes
    // it, with no warning and no progress window.
    EXPECT_THROW(costos(), data::Abort);
    EXPECT_EQ(m_ui.transcript(),
              QStringList({QStringLiteral("message: Configure correctamente la integracion contable!!!")}));
}

} // namespace
