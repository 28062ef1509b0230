/*
 * Exercises the three exit voucher builders of TGLobalAC against real company and accounting
 * databases. A test sets up an exit document with its assets, its kind and the company variables,
 * runs a builder through generar, then reads the stored lines, totals, header text and the
 * document's ELIMINAR mark. Refusals are checked by their exact text, in a dialog or in the
 * warnings file, and by the absence of a voucher. Tests that loop over cases reuse one pair of
 * databases, so each iteration has to restore what the one before it changed.
 */
#include "platform/db/Error.h"
#include "posting/U_Comprobante.h"
#include "tests/posting/SalidaPrueba.h"

namespace {

using TConstructor = bool (TGLobalAC::*)(db::Transaction&, const QString&, bool, bool) const;

// The tests call the general, responsibility and comodato builders through one pointer type, so
// the three must keep the same signature. The kind of the document is set separately with tipo,
// and a test may pair a builder with another kind.
class ComprobanteSalidaTest : public SalidaPrueba {
protected:
    // Writes or removes the voucher in the posting's transaction over both databases, committed
    // when the builder answers true and rolled back otherwise, as the exit posting does.
    bool generar(bool asentar = true, bool interactivo = true,
                 TConstructor constructor = &TGLobalAC::GenerarComprobanteSalida) {
        // One transaction covers both databases because a builder writes the voucher in accounting
        // and marks ELIMINAR in the company's. When the builder throws, tr goes out of scope
        // uncommitted, so both halves are undone together.
        db::Transaction tr(m_datos.BDActual, m_datos.BDContable, db::Isolation::RepeatableRead);
        const bool hecho = (m_ac.*constructor)(tr, QString::number(Documento), asentar, interactivo);
        if (hecho)
            tr.commit();
        return hecho;
    }
    bool responsabilidad(bool asentar = true, bool interactivo = true) {
        return generar(asentar, interactivo, &TGLobalAC::GenerarComprobanteSalidaResponsabilidad);
    }
    bool comodato(bool asentar = true, bool interactivo = true) {
        return generar(asentar, interactivo, &TGLobalAC::GenerarComprobanteSalidaComodato);
    }
    // Debit total, credit total and third party of the first voucher found, or an empty list when
    // there is none. Callers index the result directly, so a voucher must exist, and just one if
    // its values are to be the expected ones. The third party is the highest TERID among the
    // lines, so a lower one on some line would not show.
    QVariantList totales() {
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT TOTDB, TOTCR, TERCERO FROM (SELECT M.TOTDB, M.TOTCR, "
                                       "(SELECT MAX(D.TERID) FROM DEMOVI D WHERE D.MOVID = M.MOVID) "
                                       "TERCERO FROM MOVI M)"));
        db::Transaction tr(m_datos.BDContable);
        q.execute(tr);
        QVariantList r;
        if (q.next())
            r << q.asDouble(0) << q.asDouble(1) << q.value(2);
        return r;
    }
    // Holds the inflation switch AjustexInflacion, which stays as a test leaves it until that test
    // ends; GoogleTest builds a new fixture for the next one.
    TGLobalAC m_ac{m_global};
};

// Decodes as Latin-1, which suits the plain ASCII account codes of the expected lines. Texts with
// accents in the message tables go through fromUtf8 instead and must not be passed here.
QStringList L(std::initializer_list<const char*> lineas) {
    QStringList r;
    for (const char* l : lineas)
        r << QString::fromLatin1(l);
    return r;
}

// Reads each voucher as a whole: the cost leaves the inventory account on the credit side,
// accumulated depreciation is debited, and the kind's own account takes the difference. For the
// first case that is 1000 - 300 = 700, followed by a memorandum pair of 700, so both sides add up
// to 1700.
TEST_F(ComprobanteSalidaTest, EachKindAndTenureGivesItsLines) {
    struct CasoSalida {
        const char* caso;
        const char* tipo;
        Activo activo;
        // Value for GMANCOSTOHISTBAJA. With "S" the memorandum pair carries the full cost, with
        // "N" the net value: 1000 against 700 in the first two cases. At a net value of zero the
        // pair is left out under "N" but still written under "S".
        const char* costoHistorico;
        // Turns the inflation adjustment on in the builder. The revalued case has it on with no
        // adjustment on the asset and gets no inflation lines.
        bool inflacion;
        // Lines as "code side amount" in the order they are written; a change of order fails the
        // test even if the amounts agree. Reversals credit the DB account and debit the CR account
        // of a pair.
        QStringList esperadas;
    };
    // Depreciation and inflation are given per month and the company works in March, so 100 a
    // month becomes 300. Leasing and comodato exits stop before the working month and move 200.
    // Inflation of 10 gives 30, and -10 gives -30 on the same sides instead of swapping them.
    // Depreciation above the cost turns the net line round: 200 - 300 is written as a credit of
    // 100.
    const CasoSalida casos[] = {
        {"write-off of an owned asset in service with earlier depreciation",
         "BJ",
         {.costo = 1000, .depreciacion = 100},
         "N",
         false,
         L({"INV C 1000", "DEPECR D 300", "BAJDB D 700", "BNINSDB D 700", "BNINSCR C 700"})},
        {"the same keeping the historical cost",
         "BJ",
         {.costo = 1000, .depreciacion = 100},
         "S",
         false,
         L({"INV C 1000", "DEPECR D 300", "BAJDB D 700", "BNINSDB D 1000", "BNINSCR C 1000"})},
        {"a fully depreciated loss",
         "PE",
         {.costo = 300, .depreciacion = 100},
         "N",
         false,
         L({"INV C 300", "DEPECR D 300"})},
        {"a fully depreciated loss keeping the historical cost",
         "PE",
         {.costo = 300, .depreciacion = 100},
         "S",
         false,
         L({"INV C 300", "DEPECR D 300", "BNPERDDB D 300", "BNPERCR C 300"})},
        {"depreciation above the cost",
         "HU",
         {.costo = 200, .depreciacion = 100},
         "N",
         false,
         L({"INV C 200", "DEPECR D 300", "BAJPDB C 100", "BNPERDDB D 100", "BNPERCR C 100"})},
        {"a donation without depreciation",
         "DO",
         {.costo = 500},
         "N",
         false,
         L({"INV C 500", "DONADB D 500", "DONACR C 0", "ORDENDONADB D 500", "ORDENDONACR C 500"})},
        {"leasing moves the depreciation before the working month",
         "LS",
         {.costo = 1000, .depreciacion = 100},
         "N",
         false,
         L({"INV C 1000", "INV_LE D 1000", "DEPECR D 200", "DEPLCR C 200"})},
        {"comodato moves it to its own account",
         "CO",
         {.costo = 1000, .depreciacion = 100},
         "N",
         false,
         L({"INV C 1000", "INV_CO D 1000", "DEPECR D 200", "DEPCCR C 200"})},
        {"a transfer",
         "TF",
         {.costo = 800, .depreciacion = 100},
         "N",
         false,
         L({"INV C 800", "DEPECR D 300", "TRANSFERENCIA D 500"})},
        {"an asset given in leasing leaves its leasing inventory",
         "SB",
         {.costo = 800, .depreciacion = 100, .leasing = "L"},
         "N",
         false,
         L({"INV_LE C 800", "DEPECR D 300", "SUBVENCION D 500"})},
        {"a comodato-tenure theft balances on the delivery account",
         "HU",
         {.costo = 900, .depreciacion = 100, .leasing = "EC"},
         "N",
         false,
         L({"INV_CO C 900", "ORDENTCOCR D 900"})},
        {"a reinstated asset leaving the warehouse",
         "TR",
         {.costo = 400, .origen = Bodega, .reintegrado = "S"},
         "N",
         false,
         L({"INV_BONE C 400", "TRASPASO D 400"})},
        {"an asset in a warehouse-flagged service",
         "TR",
         {.costo = 400, .servicio = OtraBodega},
         "N",
         false,
         L({"INV_BO C 400", "TRASPASO D 400"})},
        {"inflation of an asset in service",
         "BJ",
         {.costo = 1000, .ajustexInf = 10},
         "N",
         true,
         L({"INV C 1000", "BAJDB D 1000", "BNINSDB D 1000", "BNINSCR C 1000", "AJUSDB C 30", "AJUSCR D 30"})},
        {"inflation of an asset in the warehouse",
         "BJ",
         {.costo = 1000, .origen = Bodega, .ajustexInf = -10},
         "N",
         true,
         L({"INV_BO C 1000", "BAJDB D 1000", "BNINSDB D 1000", "BNINSCR C 1000", "AJUBDB C -30", "AJUBCR D -30"})},
        {"inflation of a leased asset",
         "PE",
         {.costo = 100, .leasing = "L", .ajustexInf = 1},
         "N",
         true,
         L({"INV_LE C 100", "BAJPDB D 100", "BNPERDDB D 100", "BNPERCR C 100", "AJULDB C 3", "AJULCR D 3"})},
        {"a revalued asset balances",
         "BJ",
         {.costo = 1000, .depreciacion = 100, .aumento = 150},
         "N",
         true,
         L({"INV C 1000", "DEPECR D 300", "BAJDB D 700", "VALDB C 150", "VALCR D 150", "BNINSDB D 700",
            "BNINSCR C 700"})},
    };
    for (const CasoSalida& c : casos) {
        SCOPED_TRACE(c.caso);
        sinSalida();
        tipo(c.tipo);
        // This variable and the inflation switch are set on each pass, because the previous case's
        // values would otherwise carry over.
        variable("GMANCOSTOHISTBAJA", c.costoHistorico);
        m_ac.AjustexInflacion = c.inflacion;
        activo(c.activo);
        m_ui.clearCalls();
        ASSERT_TRUE(generar()) << m_ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(lineas(), c.esperadas);
        const QVariantList t = totales();
        // Compares the totals stored in the voucher header, which the list of lines alone does not
        // cover.
        EXPECT_EQ(t.at(0), t.at(1));
        // GINCTERMOVCONTA is not set in this test, and the lines then carry third party 1 instead
        // of the receiver.
        EXPECT_EQ(t.at(2), QVariant(1));
    }
}

// Follows one document through posting, removal and posting again. The text after "desde" is the
// same in both headers; only the opening words change for an implementation.
TEST_F(ComprobanteSalidaTest, TheHeaderNamesTheExitAndAnImplementationWritesNoWriteOffMemorandum) {
    activo({.costo = 1000, .depreciacion = 100});
    ASSERT_TRUE(generar());
    EXPECT_EQ(obs(), QStringLiteral("Salida desde Dozaviv Izuvi Numero 0007"));
    EXPECT_EQ(eliminar(), QVariant(QStringLiteral("N")));
    // Passing false for asentar takes the voucher out again, which leaves the number free for the
    // second posting below.
    ASSERT_TRUE(generar(false));
    EXPECT_EQ(comprobantes(), 0);

    // The flag drops the BNINSDB and BNINSCR pair, and the voucher still balances without it: 1000
    // credited against 300 + 700 debited.
    sql(QStringLiteral("UPDATE TRANSA SET IMPLEMENTACION = 'S'"));
    ASSERT_TRUE(generar());
    EXPECT_EQ(obs(), QStringLiteral("Salida por implementacion desde Dozaviv Izuvi Numero 0007"));
    EXPECT_EQ(lineas(), L({"INV C 1000", "DEPECR D 300", "BAJDB D 700"}));
}

// The impairment of 60 is undone on its own pair and does not lower the net value, which stays at
// 1000 in both the write-off line and the memorandum pair.
TEST_F(ComprobanteSalidaTest, AnImpairedAssetWithoutDecreasesHasItsImpairmentReversed) {
    activo({.costo = 1000});
    movimiento("DE", 1, 0, nullptr, 60);
    ASSERT_TRUE(generar());
    EXPECT_EQ(lineas(),
              L({"INV C 1000", "BAJDB D 1000", "DETEDB C 60", "DETECR D 60", "BNINSDB D 1000", "BNINSCR C 1000"}));
}

// The asset's increase of 130 is made of two movements, and the "S" on a movement decides the
// pair: the marked 100 goes to the MEJORA accounts and the unmarked 30 to the VAL accounts.
TEST_F(ComprobanteSalidaTest, ImprovementsAndDecreasesAreUndoneOnTheirOwnPairs) {
    activo({.costo = 1000, .aumento = 130, .disminucion = 50});
    movimiento("VD", 1, 100, "S");
    movimiento("VD", 1, 30);
    // A decrease is stored as a negative movement but written as a positive amount, so -50 becomes
    // 50 on each side of the DISMI pair.
    movimiento("VD", 1, -50, "S");
    tipo("SB");
    ASSERT_TRUE(generar());
    EXPECT_EQ(lineas(), L({"INV C 1000", "SUBVENCION D 1000", "MEJORADB C 100", "MEJORACR D 100", "VALDB C 30",
                           "VALCR D 30", "DISMIDB C 50", "DISMICR D 50"}));
}

// For a TR exit the opening adjustments leave the service accounts and enter the leasing ones,
// each amount on two pairs. With a cost of 500 and adjustments of 40 and 15, each side adds up to
// 500 + 40 + 40 + 15 + 15 = 610.
TEST_F(ComprobanteSalidaTest, OpeningAdjustmentsOfATraspasoMoveToTheLeasingAccounts) {
    m_ac.AjustexInflacion = true;
    tipo("TR");
    activo({.costo = 500});
    // An UPDATE changes only rows that already exist, so this has to come after the asset is set
    // up. Month '00' holds the opening figures.
    sql(QStringLiteral("UPDATE SALAJUSTES SET AJUSTEXINF = 40, AJUSTEADEP = 15 WHERE MES = '00'"));
    ASSERT_TRUE(generar());
    EXPECT_EQ(lineas(), L({"INV C 500", "TRASPASO D 500", "AJUSDB C 40", "AJULDB D 40", "AJUSCR D 40", "AJULCR C 40",
                           "AJDEDB C 15", "AJDECR D 15", "AJDCDB D 15", "AJDCCR C 15"}));
}

// An account can fail in two ways, blank in the group or unknown to the accounting chart, and the
// two often have different texts. Some accounts are demanded even when the voucher would have no
// line on them: a BJ exit is refused for want of CTA_BAJCR, which is in none of the expected
// vouchers of the first test.
TEST_F(ComprobanteSalidaTest, EveryMissingAccountRefusesWithItsTextAndLeavesNothing) {
    const struct {
        const char* tipo;
        const char* columna;
        bool blanco; // blank in the group; otherwise missing from the accounting chart
        // Compared character by character, including leading and trailing spaces, so a change to a
        // builder's wording has to be repeated here.
        const char* mensaje;
    } casos[] = {
        {"BJ", "CTA_INV", true, "Debe parametrizar la Cuenta de Inventario en Servicio del grupo G1"},
        {"BJ", "CTA_INV", false, "No Existe la Cuenta de Inventario en Servicio en la Base de Datos Contable INV"},
        {"BJ", "CTA_BAJDB", true, "Debe parametrizar la Cuenta de Pérdida por Baja (Inservible) del grupo G1"},
        {"TF", "CTA_TRANSFERENCIA", true, "Debe parametrizar la Cuenta de Salida por Transferencia del grupo G1"},
        {"DO", "CTA_DONADB", false,
         "No Existe la Cuenta de Inventario en Servicio en la Base de Datos Contable DONADB"},
        {"BJ", "CTA_DEPECR", true, "Debe parametrizar la Cuenta de Depreciación del mes del grupo G1"},
        {"BJ", "CTA_DEPECR", false, "No Existe la Cuenta de Depreciacion CR en la Base de Datos Contable DEPECR"},
        {"BJ", "CTA_BAJCR", true, "Debe parametrizar la Cuenta de Otros Ingresos por Baja del grupo G1"},
        {"BJ", "CTA_BAJCR", false, "No Existe la Cuenta de Otros Ingresos por Baja en la Base de Datos Contable BAJCR"},
        {"DO", "CTA_DONACR", true, "Debe parametrizar la Cuenta de Otros Ingresos por Donacion del grupo G1"},
        {"DO", "CTA_DONACR", false,
         "No Existe la Cuenta de Otros Ingresos por Donacion en la Base de Datos Contable G1"},
        {"LS", "CTA_DEPECR", true, "Debe parametrizar la Cuenta de Depreciación Credito del grupo G1"},
        {"LS", "CTA_DEPLCR", true, "Debe parametrizar la Cuenta de Depreciacion Leasing Credito del grupo G1"},
        {"CO", "CTA_DEPCCR", false,
         "No Existe la Cuenta de Depreciacion Comodato Credito en la Base de Datos Contable DEPCCR"},
        {"PE", "CTA_BAJPDB", true, " No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "},
        // The kind's account of the cost pair is looked up before it serves the net value.
        {"TR", "CTA_TRASPASO", false,
         "No Existe la Cuenta de Inventario en Servicio en la Base de Datos Contable TRASPASO"},
        {"SB", "CTA_SUBVENCION", true, "Debe parametrizar la Cuenta de Salida por Subvencion del grupo G1"},
        {"PE", "CTA_BNPERDDB", true, "No Existe la Cuenta de Bien Perdido DB En el Grupo Contable "},
        {"HU", "CTA_BNPERCR", false,
         " No Existe la Cuenta de Bien Inservible o Destruido CR En el Grupo Contable BNPERCR"},
        {"DO", "CTA_ORDENDONACR", true, " No Existe la Cuenta de Orden Donacion CR En el Grupo Contable "},
        {"BJ", "CTA_BNINSDB", false,
         "No Existe la Cuenta de Bien Inservible o destruido DB En el Grupo Contable BNINSDB"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.columna + (c.blanco ? " blank" : " missing"));
        sinSalida();
        grupoCompleto();
        // Undoes the renaming that an earlier case may have left in the chart. It relies on no
        // real account code ending in X.
        conta(QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = TRIM(TRAILING 'X' FROM CODIGO)"));
        tipo(c.tipo);
        activo({.costo = 1000, .depreciacion = 100});
        // The second branch renames the account in the accounting chart, so the group still names
        // the code but the lookup finds nothing.
        if (c.blanco)
            sinCuenta(c.columna);
        else
            conta(QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = CODIGO || 'X' WHERE CODIGO = ?"),
                  {codigo(c.columna)});
        m_ui.clearCalls();
        EXPECT_FALSE(generar());
        // Exactly one message is expected: the builder has to stop at the first account that
        // fails.
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(comprobantes(), 0);
        EXPECT_EQ(lineasContables(), 0);
        // A refusal must also leave the company's document unmarked, as it was before the attempt.
        EXPECT_TRUE(eliminar().isNull());
    }
}

// The account is checked before the amount matters, so a group without it is refused even though
// the asset has nothing depreciated and no DEPECR line would be written.
TEST_F(ComprobanteSalidaTest, AWriteOffWithoutDepreciationStillNeedsTheDepreciationAccount) {
    sinCuenta("CTA_DEPECR");
    activo({.costo = 1000});
    EXPECT_FALSE(generar());
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Debe parametrizar la Cuenta de Depreciación del mes del grupo G1")});
}

// The warnings text is not the dialog text: for the same blank account on an LS exit the dialog
// says "Depreciación Credito" and the file just "Depreciación".
TEST_F(ComprobanteSalidaTest, InBatchAFailureIsAWarningsLineAndTheThirdPartyBoxShowsInBothModes) {
    abrirAdvertencias();
    sinCuenta("CTA_DEPECR");
    tipo("LS");
    activo({.costo = 1000});
    EXPECT_FALSE(generar(true, false));
    // The file is closed before advertencias opens it for reading, so that the line has been
    // written out.
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_TRUE(m_global.HayAdvertencias);
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("Debe parametrizar la Cuenta de Depreciación del grupo G1")});

    variable("GINCTERMOVCONTA", "S");
    sql(QStringLiteral("UPDATE TERCEROS SET NIT = '999' WHERE TERID = ?"), {Receptor});
    // CTA_DEPECR is still blank here, yet the sole message is about the third party, so that check
    // stops the builder before the accounts are reached. It opens a box even when interactivo is
    // false.
    for (bool interactivo : {true, false}) {
        SCOPED_TRACE(interactivo);
        m_ui.clearCalls();
        EXPECT_FALSE(generar(true, interactivo));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Tercero nit = 999, No existe en contabilidad")});
        EXPECT_EQ(comprobantes(), 0);
    }
}

// With GAGRUPARMOVSAL on, the two assets share their lines instead of getting a set each: cost
// 1000 + 500 = 1500, depreciation 300 + 0, net value 700 + 500 = 1200.
TEST_F(ComprobanteSalidaTest, TheReceiversThirdPartyAndConsolidation) {
    variable("GINCTERMOVCONTA", "S");
    variable("GAGRUPARMOVSAL", "S");
    activo({.n = 1, .costo = 1000, .depreciacion = 100});
    activo({.n = 2, .costo = 500});
    ASSERT_TRUE(generar());
    EXPECT_EQ(lineas(), L({"INV C 1500", "DEPECR D 300", "BAJDB D 1200", "BNINSDB D 1200", "BNINSCR C 1200"}));
    // Debits are 300 + 1200 + 1200 and credits 1500 + 1200, so both are 2700. Third party 5 is the
    // accounting id found for the receiver.
    EXPECT_EQ(totales(), (QVariantList{2700.0, 2700.0, 5}));
}

// Makes the database itself fail at two points of the work. Unlike a refusal, which answers false,
// this reaches the caller as db::Error.
TEST_F(ComprobanteSalidaTest, AFaultInTheAccountingDatabaseLeavesNothingInEitherDatabase) {
    activo({.costo = 1000, .depreciacion = 100});
    // Puts a recognisable value in the mark, so that after the fault its survival shows the
    // company's database was rolled back too. The second trigger matters most here, since it fires
    // once ELIMINAR has been rewritten.
    sql(QStringLiteral("UPDATE TRANSA SET ELIMINAR = 'X'"));
    conta(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'falla'"));
    const char* fallas[] = {
        // at the voucher's last line
        "CREATE TRIGGER T_PRUEBA FOR DEMOVI BEFORE INSERT AS BEGIN IF (NEW.PUCID = (SELECT PUCID FROM PLANCUENTAS "
        "WHERE CODIGO = 'BNINSCR')) THEN EXCEPTION E_PRUEBA; END",
        // at its totals, once the document is marked
        "CREATE TRIGGER T_PRUEBA FOR MOVI BEFORE UPDATE AS BEGIN EXCEPTION E_PRUEBA; END",
    };
    for (const char* falla : fallas) {
        SCOPED_TRACE(falla);
        conta(QString::fromLatin1(falla));
        EXPECT_THROW(generar(), db::Error);
        EXPECT_EQ(comprobantes(), 0);
        EXPECT_EQ(lineasContables(), 0);
        EXPECT_EQ(eliminar(), QVariant(QStringLiteral("X")));
        // Both triggers have the same name, so the first must be dropped before the next pass can
        // create its own.
        conta(QStringLiteral("DROP TRIGGER T_PRUEBA"));
    }
}

// Both sides reach 1890. The increase of 150 splits into 100 marked and 50 unmarked, and the
// decrease of 40 into 25 marked and 15 unmarked; each of the four parts is undone on a pair of its
// own, with the CR account debited first.
TEST_F(ComprobanteSalidaTest, ResponsibilityWritesItsEightPairsInOrderAndBalances) {
    tipo("RE");
    activo({.costo = 1000, .depreciacion = 100, .aumento = 150, .disminucion = 40});
    movimiento("VD", 1, 100, "S");
    movimiento("VD", 1, 50);
    movimiento("VD", 1, -25, "S");
    movimiento("VD", 1, -15);
    variable("GASENTARDOCAF", "S");
    ASSERT_TRUE(responsabilidad());
    EXPECT_EQ(obs(), QStringLiteral("Salida por responsabilidad desde Dozaviv Izuvi Numero 0007"));
    EXPECT_EQ(lineas(), L({"INV C 1000", "DEPECR D 300", "SINIESDB D 700", "MEJORACR D 100", "MEJORADB C 100",
                           "VALCR D 50", "VALDB C 50", "DISMICR D 25", "DISMIDB C 25", "DISCR D 15", "DISDB C 15",
                           "ORDSINIESDB D 700", "ORDSINIESCR C 700"}));
    // GASENTARDOCAF is "S", but the voucher is still written without a posting date: the builder
    // leaves it pending in accounting.
    EXPECT_TRUE(fecAsent(m_datos.BDContable.scalar(QStringLiteral("SELECT MOVID FROM MOVI")).toInt()).isNull());
}

// The inventory account follows the service the asset comes from, not the one on its row. A
// warehouse flag on the row alone still gives INV here, whereas the general builder gives INV_BO
// for it. Zero amounts are kept on the DEPECR line and on the memorandum pair, while BAJPDB is
// left out when the net value is zero.
TEST_F(ComprobanteSalidaTest, ComodatoUsesItsOwnAccountsAndTheOriginServicesFlag) {
    const struct {
        const char* caso;
        SalidaPrueba::Activo activo;
        const char* historico;
        QStringList esperadas;
    } casos[] = {
        {"in service",
         {.costo = 1000, .depreciacion = 100},
         "N",
         L({"INV C 1000", "DEPECR D 300", "BAJPDB D 700", "INV_CO D 700", "ORDENTCOCR C 700"})},
        {"keeping the historical cost",
         {.costo = 1000, .depreciacion = 100},
         "S",
         L({"INV C 1000", "DEPECR D 300", "BAJPDB D 700", "INV_CO D 1000", "ORDENTCOCR C 1000"})},
        {"fully depreciated",
         {.costo = 300, .depreciacion = 100},
         "N",
         L({"INV C 300", "DEPECR D 300", "INV_CO D 0", "ORDENTCOCR C 0"})},
        {"from a warehouse-flagged origin",
         {.costo = 300, .origen = OtraBodega},
         "N",
         L({"INV_BO C 300", "DEPECR D 0", "BAJPDB D 300", "INV_CO D 300", "ORDENTCOCR C 300"})},
        {"reinstated, from the warehouse",
         {.costo = 300, .origen = Bodega, .reintegrado = "S"},
         "N",
         L({"INV_BONE C 300", "DEPECR D 0", "BAJPDB D 300", "INV_CO D 300", "ORDENTCOCR C 300"})},
        {"in a warehouse-flagged row from a service",
         {.costo = 300, .servicio = OtraBodega},
         "N",
         L({"INV C 300", "DEPECR D 0", "BAJPDB D 300", "INV_CO D 300", "ORDENTCOCR C 300"})},
    };
    tipo("CO");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sinSalida();
        // At "S" the closing pair takes the cost of 1000, and the BAJPDB line stays at the net
        // 700.
        variable("GMANCOSTOHISTBAJA", c.historico);
        activo(c.activo);
        ASSERT_TRUE(comodato()) << m_ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(obs(), QStringLiteral("Salida por comodato desde Dozaviv Izuvi Numero 0007"));
        EXPECT_EQ(lineas(), c.esperadas);
    }
}

// These two builders fall back to third party 1 without a message when the receiver's number is
// unknown, where the general builder refuses.
TEST_F(ComprobanteSalidaTest, AReceiverUnknownInAccountingGivesThirdPartyOneAndATaxOfficeNumberIsFound) {
    variable("GINCTERMOVCONTA", "S");
    activo({.costo = 1000});
    sql(QStringLiteral("UPDATE TERCEROS SET NIT = '999' WHERE TERID = ?"), {Receptor});
    ASSERT_TRUE(responsabilidad());
    EXPECT_EQ(totales().at(2), QVariant(1));
    // Removes the first voucher, because totales reads a single row and would otherwise possibly
    // return the old one.
    ASSERT_TRUE(responsabilidad(false));
    // 'T800' is the tax-office number of third party 5, whose tax number is '800', so a match can
    // come only from the second of the two columns.
    sql(QStringLiteral("UPDATE TERCEROS SET NIT = 'T800' WHERE TERID = ?"), {Receptor});
    ASSERT_TRUE(comodato());
    EXPECT_EQ(totales().at(2), QVariant(5));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

// The closing line breaks belong to the dialog; the warnings file gets its text without them, and
// often in other words. The CTA_INV dialog is the exception and ends without breaks.
TEST_F(ComprobanteSalidaTest, ResponsibilityAndComodatoMessagesEndWithTwoLineBreaksInADialog) {
    const struct {
        TConstructor constructor;
        const char* columna;
        bool interactivo;
        const char* mensaje;
    } casos[] = {
        {&TGLobalAC::GenerarComprobanteSalidaResponsabilidad, "CTA_INV", true,
         "Debe parametrizar la Cuenta de Inventario en Servicio del grupo G1"},
        {&TGLobalAC::GenerarComprobanteSalidaResponsabilidad, "CTA_DEPECR", true,
         "Debe parametrizar la Cuenta de Depreciación del mes del grupo G1\n\n"},
        {&TGLobalAC::GenerarComprobanteSalidaResponsabilidad, "CTA_SINIESDB", true,
         " No Existe la Cuenta de Pérdida por Responsabilidad en la Base de Datos Contable \n\n"},
        {&TGLobalAC::GenerarComprobanteSalidaResponsabilidad, "CTA_SINIESDB", false,
         "No Existe la Cuenta de Pérdida por Responsabilidad DB en la Base de Datos Contable"},
        {&TGLobalAC::GenerarComprobanteSalidaResponsabilidad, "CTA_VALCR", true,
         "No Existe la Cuenta de Valorización CR en la Base de Datos Contable \n\n"},
        {&TGLobalAC::GenerarComprobanteSalidaResponsabilidad, "CTA_DISDB", true,
         "No Existe la Cuenta para Desvalorizacion DB En el Grupo Contable G1 en la Base de Datos Contable \n\n"},
        {&TGLobalAC::GenerarComprobanteSalidaResponsabilidad, "CTA_ORDSINIESDB", true,
         "No Existe la Cuenta de Orden Siniestro DB En el Grupo Contable G1 o en la Base de Datos Contable \n\n"},
        {&TGLobalAC::GenerarComprobanteSalidaComodato, "CTA_BAJPDB", true,
         " No Existe la Cuenta de Pérdida por Baja en la Base de Datos Contable \n\n"},
        {&TGLobalAC::GenerarComprobanteSalidaComodato, "CTA_BAJPDB", false,
         "No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable"},
        {&TGLobalAC::GenerarComprobanteSalidaComodato, "CTA_ORDENTCOCR", true,
         " No Existe la Cuenta de Entrega Comodato CR En el Grupo Contable o en la Base de Datos Contable \n\n"},
    };
    abrirAdvertencias();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        sinSalida();
        grupoCompleto();
        activo({.costo = 1000, .depreciacion = 100, .aumento = 10, .disminucion = 10});
        sinCuenta(c.columna);
        // Leaves a known last line in the file. If the builder then wrote nothing, the check on
        // the last warning would meet "--" and not a matching text from an earlier case.
        m_global.EscribirAdvertencia(QStringLiteral("--"));
        m_ui.clearCalls();
        EXPECT_FALSE(generar(true, c.interactivo, c.constructor));
        EXPECT_EQ(comprobantes(), 0);
        if (c.interactivo) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        } else {
            EXPECT_TRUE(m_ui.messageTexts().isEmpty());
            // Closed so it can be read, then opened again because the next cases write to the same
            // file.
            m_global.CerrarAdvertencias();
            EXPECT_EQ(advertencias().last(), QString::fromUtf8(c.mensaje));
            ASSERT_TRUE(m_global.AbrirAdvertencias());
        }
    }
}

// The side is changed inside the database, after the builder has sent a correct line, so the
// refusal depends on what was stored. For both kinds the debits become 300 + 700 + 700 + 700 =
// 2400 against credits of 1000.
TEST_F(ComprobanteSalidaTest, AnUnbalancedVoucherIsRefused) {
    activo({.costo = 1000, .depreciacion = 100});
    // The accounting database turns the memorandum credits into debits as they are written.
    conta(
        QStringLiteral("CREATE TRIGGER T_PRUEBA FOR DEMOVI BEFORE INSERT AS BEGIN IF (NEW.PUCID IN (SELECT PUCID FROM "
                       "PLANCUENTAS WHERE CODIGO IN ('ORDSINIESCR', 'BNINSCR'))) THEN NEW.TIPOCD = 'D'; END"));
    const struct {
        const char* tipo;
        TConstructor constructor;
    } casos[] = {{"RE", &TGLobalAC::GenerarComprobanteSalidaResponsabilidad},
                 {"BJ", &TGLobalAC::GenerarComprobanteSalida}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        tipo(c.tipo);
        m_ui.clearCalls();
        // No clean-up is needed between the two kinds, since a refused voucher is rolled back and
        // leaves nothing for the next one to meet.
        EXPECT_FALSE(generar(true, true, c.constructor));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral(" Documento Desbalanceado ")});
        EXPECT_EQ(comprobantes(), 0);
    }
}

// Whether a posted voucher may be deleted depends on the company type: "O" and "E" refuse and keep
// it, "P" deletes it together with its lines.
TEST_F(ComprobanteSalidaTest, APostedVoucherIsKeptForPublicEntitiesAndDeletedForPrivateCompanies) {
    tipo("RE");
    activo({.costo = 1000});
    abrirAdvertencias();
    for (const char* empresa : {"O", "E"}) {
        SCOPED_TRACE(empresa);
        variable("GAF_GTIPOEMPRESA", empresa);
        // Clears the voucher that the previous company type refused to delete, so the builder can
        // write it again under the same number.
        conta(QStringLiteral("DELETE FROM MOVI"));
        ASSERT_TRUE(responsabilidad());
        // Marks the voucher as posted by giving it a posting date, without going through the
        // posting itself.
        conta(QStringLiteral("UPDATE MOVI SET FECASENT = CURRENT_TIMESTAMP"));
        m_ui.clearCalls();
        EXPECT_FALSE(responsabilidad(false));
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral(
                      "Comprobante en Contabilidad se encuentra asentado, favor reversarlo SC010007\n\n")});
        // Reset so that the flag checked below can only come from the batch attempt.
        m_global.HayAdvertencias = false;
        m_ui.clearCalls();
        // The voucher was written by the responsibility builder, yet the comodato one finds and
        // protects it too: both look for the same key, type SC, prefix 01 and number 0007.
        EXPECT_FALSE(comodato(false, false));
        EXPECT_TRUE(m_ui.messageTexts().isEmpty());
        EXPECT_TRUE(m_global.HayAdvertencias);
        EXPECT_EQ(comprobantes(), 1);
    }
    m_global.CerrarAdvertencias();
    EXPECT_EQ(advertencias().last(),
              QStringLiteral("Comprobante en Contabilidad se encuentra asentado, favor reversarlo: SC010007"));
    // The voucher left by the last pass still has its posting date, so this removal succeeds
    // purely because of the company type.
    variable("GAF_GTIPOEMPRESA", "P");
    EXPECT_TRUE(responsabilidad(false));
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(lineasContables(), 0);
}

// An exit whose amounts come to nothing is accepted without keeping a voucher, and ELIMINAR
// becomes "S" to record that. The mark later tells a removal with nothing to delete from one whose
// voucher has disappeared.
TEST_F(ComprobanteSalidaTest, ANettedVoucherIsReversedWithoutDeletingAndAMissingOneIsReported) {
    variable("GVERIFICARCOMPROB", "S");
    tipo("TR");
    activo({.costo = 0});
    ASSERT_TRUE(comodato());
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(eliminar(), QVariant(QStringLiteral("S")));
    // Plants a voucher under the document's own key. With the mark at "S" the removal succeeds
    // without touching it, so the count stays at 1.
    conta(QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, IMPORTADO) VALUES ('SC', '01', '0007', 'S')"));
    EXPECT_TRUE(comodato(false));
    EXPECT_EQ(comprobantes(), 1);
    conta(QStringLiteral("DELETE FROM MOVI"));

    // At "N" the document claims to have a voucher, so its absence is now a failure. The report
    // comes in a box in both modes, with the two line breaks even in batch.
    sql(QStringLiteral("UPDATE TRANSA SET ELIMINAR = 'N'"));
    for (bool interactivo : {true, false}) {
        m_ui.clearCalls();
        EXPECT_FALSE(responsabilidad(false, interactivo));
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{QStringLiteral("No existe Comprobante en Contabilidad: Tipo Comprobante Prefijo Numero "
                                             "SC010007\n\n")});
    }
}

} // namespace
