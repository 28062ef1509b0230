#include "tests/posting/ReactivacionPrueba.h"

namespace {

class ConfirmacionSalidaTest : public ReactivacionPrueba {
protected:
    bool asentar(bool asentar = true) {
        return m_ac.AsentarConfirmacionSalida(QString::number(Confirmacion), asentar, true);
    }
    // What both databases hold of the posting.
    QStringList estado() {
        QStringList r = lineas();
        r << fechaAsentado().toString() << material("CONFIRMABAJA").toString() << QString::number(comprobantes())
          << m_datos.BDActual.scalar(QStringLiteral("SELECT ORIGEN FROM TRANSA WHERE TRANSAID = 2")).toString();
        return r;
    }
    TGLobalAC m_ac{m_global};
};

struct CasoTipo {
    const char* tipoSal;
    bool historico;
    QStringList lineas;
};

class ConfirmacionTipoTest : public ConfirmacionSalidaTest, public ::testing::WithParamInterface<CasoTipo> {};

TEST_P(ConfirmacionTipoTest, EachKindClosesItsMemorandumPairCreditFirst) {
    const CasoTipo& c = GetParam();
    variable("GENTREGACOMOCTAORD", "S");
    variable("GMANCOSTOHISTBAJA", c.historico ? "S" : "N");
    tipo(c.tipoSal);
    documento("CS", c.tipoSal);
    activoDado({.n = 1, .costo = 1000.004, .depreciacion = 10});
    ASSERT_TRUE(asentar());
    EXPECT_EQ(lineas(), c.lineas);
    EXPECT_EQ(material("CONFIRMABAJA"), QVariant(QStringLiteral("S")));
    EXPECT_EQ(obs(), QStringLiteral("Confirmacion de salida desde Dozaviv Izuvi Numero 0009"));
    EXPECT_EQ(m_datos.BDContable.scalar(QStringLiteral("SELECT MAX(OBSTRA) FROM DEMOVI")),
              QVariant(QStringLiteral("codigo activo=A1")));
    EXPECT_FALSE(fechaAsentado().isNull());
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT ORIGEN FROM TRANSA WHERE TRANSAID = 2")).toInt(), Bodega);

    ASSERT_TRUE(asentar(false));
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(material("CONFIRMABAJA"), QVariant(QStringLiteral("N")));
    EXPECT_TRUE(fechaAsentado().isNull());
}

INSTANTIATE_TEST_SUITE_P(Tipos, ConfirmacionTipoTest,
                         ::testing::Values(CasoTipo{"BJ", false, Textos({"BNINSDB C 970", "BNINSCR D 970"})},
                                           CasoTipo{"AJ", true, Textos({"BNINSDB C 1000", "BNINSCR D 1000"})},
                                           CasoTipo{"RE", false, Textos({"ORDSINIESDB C 970", "ORDSINIESCR D 970"})},
                                           CasoTipo{"HU", false, Textos({"BNPERDDB C 970", "BNPERCR D 970"})},
                                           CasoTipo{"PE", true, Textos({"BNPERDDB C 1000", "BNPERCR D 1000"})},
                                           CasoTipo{"DO", false, Textos({"ORDENDONADB C 970", "ORDENDONACR D 970"})},
                                           CasoTipo{"CO", false, Textos({"INV_CO C 970", "ORDENTCOCR D 970"})},
                                           CasoTipo{"CO", true, Textos({"INV_CO C 1000", "ORDENTCOCR D 1000"})}));

TEST_F(ConfirmacionSalidaTest, AComodatoWithoutItsMemorandumSettingWritesNoVoucherAndItsReversalLooksForNone) {
    variable("GENTREGACOMOCTAORD", "N");
    tipo("CO");
    documento("CS", "CO");
    activoDado({.n = 1, .costo = 1000, .depreciacion = 10});
    ASSERT_TRUE(asentar());
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_EQ(material("CONFIRMABAJA"), QVariant(QStringLiteral("S")));
    ASSERT_TRUE(asentar(false));
    EXPECT_EQ(material("CONFIRMABAJA"), QVariant(QStringLiteral("N")));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(ConfirmacionSalidaTest, AnExcludedAssetClosesItsExclusionPairOrNothingWhileAMissingKindAccountFails) {
    documento("CS", "BJ");
    activoDado({.n = 1, .costo = 1000, .depreciacion = 10});
    activoDado({.n = 2, .costo = 500});
    sql(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = ? WHERE MATID = 101"), {QDate(2024, 2, 1)});
    sql(QStringLiteral("UPDATE GCMAT SET CTA_EXORDDB = 1001, CTA_EXORDCR = 1002"));
    ASSERT_TRUE(asentar());
    EXPECT_EQ(lineas(), Textos({"INV_BO C 1000", "INV_BONE D 1000", "BNINSDB C 500", "BNINSCR D 500"}));
    ASSERT_TRUE(asentar(false));

    // The exclusion accounts missing from the accounting chart: silently nothing for that asset.
    sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (2001, 'EXDB')"));
    sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (2002, 'EXCR')"));
    sql(QStringLiteral("UPDATE GCMAT SET CTA_EXORDDB = 2001, CTA_EXORDCR = 2002"));
    ASSERT_TRUE(asentar());
    EXPECT_EQ(lineas(), Textos({"BNINSDB C 500", "BNINSCR D 500"}));
    ASSERT_TRUE(asentar(false));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());

    // The kind's account missing fails the whole posting.
    conta(QStringLiteral("DELETE FROM PLANCUENTAS WHERE CODIGO = 'BNINSCR'"));
    const QStringList antes = estado();
    EXPECT_FALSE(asentar());
    EXPECT_EQ(
        m_ui.messageTexts(),
        QStringList{QStringLiteral(" No Existe la Cuenta de Bien Inservible o destruido CR En el Grupo Contable o en "
                                   "la Base de Datos Contable BNINSCR\n\n")});
    EXPECT_EQ(estado(), antes);
}

TEST_F(ConfirmacionSalidaTest, TransfersImportedDocumentsAndAssetsWithoutBalanceRowsPostWithoutVoucher) {
    const auto casos = {"TR", "IMPORTADO", "SIN SALDO"};
    for (const char* caso : casos) {
        SCOPED_TRACE(caso);
        const QString c = QString::fromLatin1(caso);
        const char* tipoSal = c == u"TR" ? "TR" : "BJ";
        tipo(tipoSal);
        documento("CS", tipoSal);
        activoDado({.n = 1, .costo = 1000, .depreciacion = 10});
        if (c == u"IMPORTADO")
            sql(QStringLiteral("UPDATE TRANSA SET IMPORTADO = 'S' WHERE TRANSAID = 2"));
        if (c == u"SIN SALDO")
            sql(QStringLiteral("DELETE FROM SALAJUSTES WHERE MES = '03'"));
        ASSERT_TRUE(asentar());
        EXPECT_EQ(comprobantes(), 0);
        EXPECT_EQ(material("CONFIRMABAJA"), QVariant(QStringLiteral("S")));
        ASSERT_TRUE(asentar(false));
        EXPECT_EQ(material("CONFIRMABAJA"), QVariant(QStringLiteral("N")));
        sinSalida();
        sql(QStringLiteral("DELETE FROM TRANSA WHERE TRANSAID > 1"));
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(ConfirmacionSalidaTest, TheWriteOffAndExitChecksRefuseWithTheirBoxes) {
    documento("CS", "AJ");
    activoDado({.n = 1, .costo = 1000, .depreciacion = 10});
    // The exit is a write-off, not an adjustment.
    EXPECT_FALSE(asentar());
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Activo A1, no se ha realizado salida Ajuste"),
                           QStringLiteral("Advertencia, Activo A1, no se ha realizado salida Ajuste")}));
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Custom);
    EXPECT_EQ(m_ui.messages().back().kind, interaction::MessageKind::Error);
    EXPECT_TRUE(fechaAsentado().isNull());

    // Posted, then the write-off date cleared: the reversal is refused.
    sql(QStringLiteral("UPDATE TRANSA SET TIPOSAL = 'BJ' WHERE TRANSAID = 2"));
    ASSERT_TRUE(asentar());
    sql(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = NULL"));
    m_ui.clearCalls();
    EXPECT_FALSE(asentar(false));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Advertencia, Activo A1, no se ha realizado baja")});
    EXPECT_FALSE(fechaAsentado().isNull());
    EXPECT_EQ(comprobantes(), 1);
}

struct CasoRemocion {
    const char* tipoEmpresa;
    const char* entregar;
    bool reversado;
    const char* mensaje;
};

class RemocionConfirmacionTest : public ConfirmacionSalidaTest, public ::testing::WithParamInterface<CasoRemocion> {};

TEST_P(RemocionConfirmacionTest, AVoucherPostedInTheAccountingDatabaseIsKeptOrRemovedByEntityType) {
    const CasoRemocion& c = GetParam();
    documento("CS", "BJ");
    activoDado({.n = 1, .costo = 1000, .depreciacion = 10});
    ASSERT_TRUE(asentar());
    variable("GAF_GTIPOEMPRESA", c.tipoEmpresa);
    variable("GASENTARDOCAF", c.entregar);
    conta(QStringLiteral("UPDATE MOVI SET FECASENT = ?"), {QDateTime(QDate(2024, 3, 21), QTime(0, 0))});
    EXPECT_EQ(asentar(false), c.reversado);
    EXPECT_EQ(comprobantes(), c.reversado ? 0 : 1);
    EXPECT_EQ(fechaAsentado().isNull(), c.reversado);
    EXPECT_EQ(m_ui.messageTexts(), c.mensaje ? QStringList{QString::fromLatin1(c.mensaje)} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, RemocionConfirmacionTest,
    ::testing::Values(CasoRemocion{"O", "N", false,
                                   "Comprobante en Contabilidad se encuentra asentado, favor reversarlo: CC010009\n\n"},
                      CasoRemocion{"E", "N", false,
                                   "Comprobante en Contabilidad se encuentra asentado, favor reversarlo: CC010009\n\n"},
                      CasoRemocion{"P", "N", true, nullptr}));

TEST_F(ConfirmacionSalidaTest, AFaultInEitherDatabaseLeavesTheDocumentPendingAndNoVoucher) {
    documento("CS", "BJ");
    activoDado({.n = 1, .costo = 1000, .depreciacion = 10});
    fallasEnAmbasBases(
        "BNINSCR", [&] { return asentar(); }, QStringLiteral("No Se Pudo Asentar La Confirmacion de Sálida Por "),
        [&] { return estado(); });
}

} // namespace
