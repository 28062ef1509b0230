/*
 * Posts and reverses a return of assets to the warehouse with AsentarReintegro and checks balance
 * rows, asset, document line and voucher. SetUp prepares groups, accounts, services, people and
 * the document; activo() then adds an asset with its balance rows and its line. asentar() runs the
 * routine, and filas(), material(), voucher() and estado() turn the result into text that is
 * compared. The asset's tenure decides which voucher rows are written and which balance columns
 * change. A refusal must leave the compared state as it was, and a reversal relies on the origin
 * data that the posting saved in the line.
 */
#include "tests/posting/ComprobantePrueba.h"

namespace {

// A return "01 0005" of 12 March 2024 (id 1) into the warehouse "BOD" (31), received by LUIS (41,
// tax number "900"), of assets out in service "S01" (32) under ANA (40) at location 61, over the
// groups G1 (21) and G2 (22, which keeps the warehouse account of assets not exploited). Every
// asset is also on the posted entry "01 0001" of 5 January (id 2). The group accounts carry the
// same codes in both charts.
class AsentarReintegroTest : public ComprobantePrueba {
protected:
    // Ids of the accounts in the asset database, consecutive from 10 to 26. The groups refer to
    // accounts by these ids, while the vouchers show the codes given to them in SetUp; INV_BO is
    // 11 and appears as 1635.02.
    enum Cuenta {
        INV = 10,
        INV_BO,
        INV_BONE,
        INV_LE,
        INV_CO,
        DEPEDB,
        DEPECR,
        DEPLDB,
        DEPLCR,
        DEPCDB,
        DEPCCR,
        INGRESOCOCR,
        ORDENTCOCR,
        AJUSDB,
        AJUSCR,
        AJUBDB,
        AJUBCR
    };
    static constexpr int Documento = 1, Entrada = 2, Bodega = 31, Servicio = 32, Ana = 40, Luis = 41;
    // The line asks for location 62 while the balance rows start at 61, so the move and its
    // reversal can be told apart.
    static constexpr int UbicacionAntes = 61, UbicacionNueva = 62;

    void SetUp() override {
        ComprobantePrueba::SetUp();
        const struct {
            int pucId;
            const char* codigo;
        } cuentas[] = {{INV, "1635.01"},        {INV_BO, "1635.02"}, {INV_BONE, "1635.03"}, {INV_LE, "1635.04"},
                       {INV_CO, "1635.05"},     {DEPEDB, "1685.01"}, {DEPECR, "1685.02"},   {DEPLDB, "1685.03"},
                       {DEPLCR, "1685.04"},     {DEPCDB, "1685.05"}, {DEPCCR, "1685.06"},   {INGRESOCOCR, "4810.01"},
                       {ORDENTCOCR, "8347.01"}, {AJUSDB, "1636.01"}, {AJUSCR, "1636.02"},   {AJUBDB, "1636.03"},
                       {AJUBCR, "1636.04"}};
        // The account goes into the asset database under its fixed id and is passed to cuenta() by
        // code alone, so the code is what links the two charts.
        for (const auto& c : cuentas) {
            const QString codigo = QString::fromLatin1(c.codigo);
            sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {c.pucId, codigo});
            cuenta(codigo);
        }
        for (const char* padre : {"1635", "1636", "1685", "4810", "8347"})
            cuenta(QString::fromLatin1(padre));
        // These sixteen columns and the values below are matched by position: the order must be
        // changed in both lists together, or an account lands in another role.
        const QString columnas = QStringLiteral(
            "CTA_INV, CTA_INV_BO, CTA_INV_LE, CTA_INV_CO, CTA_DEPEDB, CTA_DEPECR, CTA_DEPLDB, CTA_DEPLCR, CTA_DEPCDB, "
            "CTA_DEPCCR, CTA_INGRESOCOCR, CTA_ORDENTCOCR, CTA_AJUSDB, CTA_AJUSCR, CTA_AJUBDB, CTA_AJUBCR");
        const QVariantList valores{INV,    INV_BO, INV_LE,      INV_CO,     DEPEDB, DEPECR, DEPLDB, DEPLCR,
                                   DEPCDB, DEPCCR, INGRESOCOCR, ORDENTCOCR, AJUSDB, AJUSCR, AJUBDB, AJUBCR};
        // G1 has a NULL CTA_INV_BONE and G2 has 12, the one difference between the groups besides
        // id and code.
        for (const auto& [id, codigo, bone] :
             {std::tuple{21, "G1", QVariant()}, std::tuple{22, "G2", QVariant(INV_BONE)}}) {
            db::Statement q(m_datos.BDActual,
                            QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, CTA_INV_BONE, ") + columnas +
                                QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            QVariantList todos{id, QString::fromLatin1(codigo), bone};
            todos += valores;
            for (int i = 0; i < todos.size(); ++i)
                q.set(i, todos.at(i));
            db::Transaction tr(m_datos.BDActual);
            q.execute(tr);
            tr.commit();
        }
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (?, 'BOD', 'S')"), {Bodega});
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (?, 'S01', 'N')"), {Servicio});
        sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (?, '800', '800', 'ANA')"), {Ana});
        sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (?, '900', '900', 'LUIS')"),
            {Luis});
        // In the accounting database LUIS has id 9, not 41; the two are linked by tax number. ANA
        // is not added there.
        conta(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (9, '900', '900', 'LUIS')"));
        for (int u : {UbicacionAntes, UbicacionNueva})
            sql(QStringLiteral("INSERT INTO UBICACION (UBICACIONID, CODUBICA) VALUES (?, ?)"), {u, QString::number(u)});
        sql(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, DESTINO, "
                           "RECIBE) VALUES (?, ?, 'RE', '01', '0005', '03', 2024, ?, ?)"),
            {Documento, QDate(2024, 3, 12), Bodega, Luis});
        entradaEnero(Entrada);
        variable("GAF_INTEGRACONTA", "S");
        m_global.ContaConectada = true;
    }

    struct Activo {
        int n = 1; // MATID 100 + n, code "A<n>"
        const char* leasing = nullptr;
        int grupo = 21;
        double valor = 1000;        // VALORCOMP of the balance rows and of the asset
        QVariant vutil = 60;        // of the line ("EC": the new life)
        QVariant costo = {};        // COSTOU of the line; the value when not given
        QVariant depreciacion = {}; // DEPRECIACION of the line
        QVariant ubicacion = UbicacionNueva;
    };
    // The asset with its balance rows of January to April (accumulated depreciation 30 and the month's
    // 10, RECLASIFICADEPRE 5, AJUSTEADEP 2, VUTIL 48) and its line on the return.
    void activo(const Activo& a) {
        const int matId = 100 + a.n;
        sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA, VALORCOMP, REINTEGRADO) VALUES "
                           "(?, ?, ?, 0, ?, 'N')"),
            {matId, QStringLiteral("A%1").arg(a.n), QStringLiteral("Silla %1").arg(a.n), a.valor});
        // Month "00" is the opening row and "04" lies after the posting month, so the tests can
        // see that the change starts in March and runs on to later months.
        for (int mes = 0; mes <= 4; ++mes)
            sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, RESPONSABLE, ENSERVICIO, "
                               "LEASING, VALORCOMP, VUTIL, SADEPRECIACION, DEPRECIACION, RECLASIFICADEPRE, AJUSTEADEP, "
                               "UBICACIONID) VALUES (?, 2024, ?, ?, ?, ?, 'S', ?, ?, 48, 30, 10, 5, 2, ?)"),
                {matId, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), a.grupo, Servicio, Ana,
                 a.leasing ? QVariant(QString::fromLatin1(a.leasing)) : QVariant(), a.valor, UbicacionAntes});
        // A cost left out falls back to the asset's value; depreciation left out is stored as
        // NULL. The line's id is n, which the tests use to find it.
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, VUTIL, DEPRECIACION, "
                           "UBICACIONID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {a.n, Documento, matId, a.costo.isNull() ? QVariant(a.valor) : a.costo, a.vutil, a.depreciacion,
             a.ubicacion});
        // Ids from 1001 keep the entry's lines apart from those of the return.
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, ?, ?)"),
            {1000 + a.n, Entrada, matId, a.valor});
    }

    // Same sense as the routine's answer: true when the posting or reversal was not completed.
    bool asentar(bool asentar = true, bool interactivo = true) {
        return m_ac.AsentarReintegro(QString::number(Documento), asentar, interactivo);
    }
    // The asset's balance rows "00" to "04" as "service in-service responsible tenure reclassified
    // adjustment life value location".
    QStringList filas(int n = 1) {
        // LEASING is the one column guarded with COALESCE, so an owned asset shows "-"; a NULL in
        // another column would make that row's whole text NULL. A row reads like "31 N 41 - 5 2 48
        // 1000 62".
        return PrimeraColumna(
            m_datos.BDActual,
            QStringLiteral("SELECT SERVICIOID || ' ' || ENSERVICIO || ' ' || RESPONSABLE || ' ' || COALESCE(LEASING, "
                           "'-') || ' ' || CAST(RECLASIFICADEPRE AS INTEGER) || ' ' || CAST(AJUSTEADEP AS INTEGER) || "
                           "' ' || CAST(VUTIL AS INTEGER) || ' ' || CAST(VALORCOMP AS INTEGER) || ' ' || UBICACIONID "
                           "FROM SALAJUSTES WHERE MATID = %1 ORDER BY MES")
                .arg(100 + n));
    }
    // Stock and return mark, "0 N" before the first posting and "1 S" after it; empty text for an
    // asset that does not exist.
    QString material(int n = 1) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT EXISTENCIA || ' ' || REINTEGRADO FROM MATERIAL WHERE MATID = ?"), {100 + n})
            .toString();
    }
    // The voucher's lines as "code side amount third", in the order written.
    QStringList voucher() { return lineasComprobante({"TERID"}); }
    QVariant fechaAsentado() {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"),
                                       {Documento});
    }
    // Everything both databases hold of the posting, to compare before and after a refusal.
    QStringList estado() {
        // Both assets are read even where a test has one: the absent asset adds no balance rows
        // and an empty text, the same before and after.
        QStringList r = filas(1) + filas(2);
        r << material(1) << material(2) << fechaAsentado().toString() << voucher();
        r << QString::number(comprobantes()) << eliminar().toString();
        return r;
    }
    TGLobalAC m_ac{m_global};
};

// "service in-service responsible tenure reclassified adjustment life value location" of the asset's
// rows before the return: the opening row and January and February stay so through the posting.
QString Antes(const char* tenencia) {
    return QStringLiteral("32 S 40 %1 5 2 48 1000 61").arg(QString::fromLatin1(tenencia));
}

TEST_F(AsentarReintegroTest, AnOwnedAssetGoesToTheWarehouseUnderTheReceiverWithATwoRowVoucher) {
    activo({});
    ASSERT_FALSE(asentar());
    const QString despues = QStringLiteral("31 N 41 - 5 2 48 1000 62");
    // March and April move to service 31, not in service, under 41 and at 62, while the
    // reclassified 5, adjustment 2, life 48 and value 1000 stay.
    EXPECT_EQ(filas(), (QStringList{Antes("-"), Antes("-"), Antes("-"), despues, despues}));
    EXPECT_EQ(material(), QStringLiteral("1 S"));
    EXPECT_EQ(fechaAsentado().toDateTime().date(), QDate::currentDate());
    // The receiver is the voucher's third party only with GINCTERMOVCONTA; the default one here.
    EXPECT_EQ(voucher(), (QStringList{QStringLiteral("1635.02 D 1000 %1").arg(sistema),
                                      QStringLiteral("1635.01 C 1000 %1").arg(sistema)}));
    EXPECT_EQ(m_datos.BDContable
                  .scalar(QStringLiteral("SELECT CODCOMP || ' ' || CODPREFIJO || ' ' || NUMERO || ' ' || "
                                         "OBS FROM MOVI"))
                  .toString(),
              QStringLiteral("CC 01 0005 Reintegro desde Dozaviv Izuvi Numero 0005"));
    // The line keeps what the asset had.
    EXPECT_EQ(
        m_datos.BDActual
            .scalar(QStringLiteral("SELECT CONTABILIZADO || ' ' || RESPONS || ' ' || COALESCE(LEASING, '-') || ' ' "
                                   "|| ORIGENGC || ' ' || REINTEGRADO || ' ' || CAST(COSTOUANT AS INTEGER) || ' ' "
                                   "|| CAST(VUTILANT AS INTEGER) || ' ' || ORIGEN || ' ' || UBICACIONORGID FROM "
                                   "DETRANSA WHERE DETRANSAID = 1"))
            .toString(),
        QStringLiteral("S 40 - 21 S 1000 48 32 61"));

    // The reversal puts back what the line saved: responsible 40, service 32 and location 61.
    // Stock stays at 1; in the asset the return mark alone goes back, to "N".
    ASSERT_FALSE(asentar(false));
    const QString vuelta = QStringLiteral("32 S 40 - 5 2 48 1000 61");
    EXPECT_EQ(filas(), (QStringList{vuelta, vuelta, vuelta, vuelta, vuelta}));
    EXPECT_EQ(material(), QStringLiteral("1 N"));
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_TRUE(fechaAsentado().isNull());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(AsentarReintegroTest, ALeasingAssetEndsItsTenureAndMovesItsDepreciationRestoredOnReversal) {
    activo({.leasing = "L"});
    ASSERT_FALSE(asentar());
    // The reclassified depreciation becomes 30 + 10 = 40, accumulated plus the month's, and
    // replaces the earlier 5. The tenure is cleared.
    const QString despues = QStringLiteral("31 N 41 - 40 2 48 1000 62");
    EXPECT_EQ(filas().mid(3), (QStringList{despues, despues}));
    const QString t = QString::number(sistema);
    EXPECT_EQ(voucher(), (QStringList{"1635.02 D 1000 " + t, "1635.04 C 1000 " + t, "1685.01 D 40 " + t,
                                      "1685.02 C 40 " + t, "1685.03 C 40 " + t, "1685.04 D 40 " + t}));
    ASSERT_FALSE(asentar(false));
    // Tenure L returns, but the reclassified depreciation goes to 0 and not to its former 5.
    const QString vuelta = QStringLiteral("32 S 40 L 0 2 48 1000 61");
    EXPECT_EQ(filas().mid(3), (QStringList{vuelta, vuelta}));
    EXPECT_EQ(filas().first(), Antes("L"));
    EXPECT_EQ(comprobantes(), 0);
}

TEST_F(AsentarReintegroTest, ALoanForUseUnderECTakesTheLinesValueLifeAndDepreciation) {
    variable("GENTREGACOMOCTAORD", "S");
    // Line and balance rows differ in each value (700 against 1000.456, 24 against 48, 15 against
    // 2), so the source of a result can be recognised.
    activo({.leasing = "EC", .valor = 1000.456, .vutil = 24, .costo = 700, .depreciacion = 15});
    ASSERT_FALSE(asentar());
    // Adjustment 15, life 24 and value 700 come from the line, while 40 is again 30 + 10 from the
    // balance rows.
    const QString despues = QStringLiteral("31 N 41 - 40 15 24 700 62");
    EXPECT_EQ(filas().mid(3), (QStringList{despues, despues}));
    const QString t = QString::number(sistema);
    // The warehouse is debited with the line's 700. The former value is written on 1635.05 and
    // 8347.01 rounded to cents, 1000.456 giving 1000.46.
    EXPECT_EQ(voucher(), (QStringList{"1635.02 D 700 " + t, "4810.01 C 700 " + t, "1685.01 D 40 " + t,
                                      "1685.02 C 40 " + t, "1685.05 C 40 " + t, "1685.06 D 40 " + t,
                                      "1635.05 C 1000.46 " + t, "8347.01 D 1000.46 " + t}));
    ASSERT_FALSE(asentar(false));
    // Life and value as the line saved them from the posting month; the adjustment cleared.
    const QString vuelta = QStringLiteral("32 S 40 EC 0 0 48 1000 61");
    EXPECT_EQ(filas().mid(3), (QStringList{vuelta, vuelta}));
}

TEST_F(AsentarReintegroTest, ALoanForUseUnderCEndsItsTenureButKeepsLifeAndValue) {
    activo({.leasing = "C", .vutil = 24, .costo = 700, .depreciacion = 15});
    ASSERT_FALSE(asentar());
    // The line's 15, 24 and 700 do not reach the balance row, which keeps 2, 48 and 1000; the
    // voucher still takes its amount from the line's cost.
    EXPECT_EQ(filas().at(3), QStringLiteral("31 N 41 - 40 2 48 1000 62"));
    EXPECT_EQ(voucher().first(), QStringLiteral("1635.02 D 700 %1").arg(sistema));
}

TEST_F(AsentarReintegroTest, AGroupWithTheNotExploitedWarehouseAccountIsDebitedThere) {
    activo({.grupo = 22});
    ASSERT_FALSE(asentar());
    // Group 22 has account 1635.03 for this, so the debit goes there in place of 1635.02; the
    // credit is the same as for group 21.
    EXPECT_EQ(voucher(), (QStringList{QStringLiteral("1635.03 D 1000 %1").arg(sistema),
                                      QStringLiteral("1635.01 C 1000 %1").arg(sistema)}));
}

TEST_F(AsentarReintegroTest, InflationAdjustmentsAddFourRowsOnlyWhenInUse) {
    activo({});
    // A negative adjustment is written as the positive amount 80, with the side carrying the sign:
    // 1636.01 is credited and 1636.02 debited.
    sql(QStringLiteral("UPDATE MATERIAL SET AJUSTEXINF = -80"));
    m_ac.AjustexInflacion = true;
    ASSERT_FALSE(asentar());
    const QString t = QString::number(sistema);
    EXPECT_EQ(voucher().mid(2),
              (QStringList{"1636.01 C 80 " + t, "1636.02 D 80 " + t, "1636.03 D 80 " + t, "1636.04 C 80 " + t}));
}

// Assets received in leasing or loan for use, and excluded assets, move without voucher rows.
struct CasoSinVoucher {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* nombre;
    const char* leasing;
    bool excluido;
};
class SinVoucherTest : public AsentarReintegroTest, public ::testing::WithParamInterface<CasoSinVoucher> {};

TEST_P(SinVoucherTest, TheAssetMovesButWritesNoVoucher) {
    const CasoSinVoucher& c = GetParam();
    activo({.leasing = c.leasing});
    if (c.excluido)
        sql(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = '2024-02-01'"));
    ASSERT_FALSE(asentar());
    // The asset moves, yet tenure and reclassified depreciation stay as they were, unlike with
    // "L", "C" or "EC".
    EXPECT_EQ(filas().at(3),
              QStringLiteral("31 N 41 %1 5 2 48 1000 62").arg(QString::fromLatin1(c.leasing ? c.leasing : "-")));
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_TRUE(eliminar().isNull());
    // 'N' records that the line was posted without voucher rows, where an owned asset's line gets
    // 'S'.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT CONTABILIZADO FROM DETRANSA WHERE DETRANSAID = 1")),
              QVariant(QStringLiteral("N")));
    // Beside an owned asset the voucher holds that asset's rows only.
    ASSERT_FALSE(asentar(false));
    // The return is pending again, so a second asset can join it; both are then posted and just
    // asset 2 adds its two rows.
    activo({.n = 2});
    ASSERT_FALSE(asentar());
    EXPECT_EQ(voucher().size(), 2);
    EXPECT_TRUE(voucher().first().startsWith(QStringLiteral("1635.02 D 1000")));
}

INSTANTIATE_TEST_SUITE_P(Tenencias, SinVoucherTest,
                         ::testing::Values(CasoSinVoucher{"RecibidoLeasing", "RL", false},
                                           CasoSinVoucher{"RecibidoComodato", "RC", false},
                                           CasoSinVoucher{"Excluido", nullptr, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(AsentarReintegroTest, ReversingOneOfTwoPostedReturnsKeepsTheAssetReturned) {
    activo({});
    // An earlier posted return of the same asset.
    sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD, "
                       "DESTINO, RECIBE) VALUES (3, '2024-02-10', 'RE', '01', '0002', '02', 2024, '2024-02-10', ?, ?)"),
        {Bodega, Luis});
    // With this line asset 101 is on two posted returns once the test posts its own.
    sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (3, 3, 101, 1000)"));
    ASSERT_FALSE(asentar());
    ASSERT_FALSE(asentar(false));
    // Return 3 still stands, so reversing return 1 must not take the mark away from the asset or
    // its line.
    EXPECT_EQ(material(), QStringLiteral("1 S"));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT REINTEGRADO FROM DETRANSA WHERE DETRANSAID = 1")),
              QVariant(QStringLiteral("S")));
    // Once the other one is pending too, the asset is no longer returned.
    sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL WHERE TRANSAID = 3"));
    ASSERT_FALSE(asentar());
    ASSERT_FALSE(asentar(false));
    EXPECT_EQ(material(), QStringLiteral("1 N"));
}

TEST_F(AsentarReintegroTest, AFailureOnTheSecondLineLeavesNoBalanceChangeAndNoVoucher) {
    activo({});
    activo({.n = 2, .leasing = "L"});
    // The exception is created first because the trigger refers to it. The trigger fails updates
    // on asset 102 alone, so changes already made for the first line have to be undone along with
    // the failed one.
    sql(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'fila bloqueada'"));
    sql(QStringLiteral("CREATE TRIGGER T_PRUEBA FOR SALAJUSTES BEFORE UPDATE AS BEGIN IF (NEW.MATID = 102) THEN "
                       "EXCEPTION E_PRUEBA; END"));
    const QStringList antes = estado();
    EXPECT_TRUE(asentar());
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(
        m_ui.messageTexts().first().startsWith(QStringLiteral("Advertencia al actualizar el Material : A2\n\n")));
    EXPECT_EQ(estado(), antes);
}

TEST_F(AsentarReintegroTest, ReversalOfAWrittenOffAssetIsRefusedWithNothingRemoved) {
    activo({});
    activo({.n = 2});
    ASSERT_FALSE(asentar());
    // Written off after the posting, and just the second asset: the first has nothing against its
    // reversal, so the unchanged state shows that the reversal is all or nothing.
    sql(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-03-20' WHERE MATID = 102"));
    const QStringList antes = estado();
    EXPECT_TRUE(asentar(false));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Advertencia al actualizar el Material esta dado de baja : A2")});
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(comprobantes(), 1);
}

TEST_F(AsentarReintegroTest, ALineWithoutABalanceRowOfTheMonthOrWithoutAServiceRefusesTheReturnNamingTheAsset) {
    activo({});
    activo({.n = 2});
    // March is the month of the return; the rows of the other months remain, so one missing row is
    // enough to refuse.
    sql(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = 102 AND MES = '03'"));
    const QStringList antes = estado();
    EXPECT_TRUE(asentar());
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El Activo A2 no tiene saldos en el periodo. No se puede Asentar")});
    EXPECT_EQ(estado(), antes);
    // A posted line that lost its origin service is not reversed into nowhere.
    sql(QStringLiteral("DELETE FROM DETRANSA WHERE DETRANSAID = 2"));
    ASSERT_FALSE(asentar());
    // ORIGEN holds the service the asset came from and is what the reversal moves it back to.
    sql(QStringLiteral("UPDATE DETRANSA SET ORIGEN = NULL WHERE DETRANSAID = 1"));
    const QStringList asentado = estado();
    m_ui.clearCalls();
    EXPECT_TRUE(asentar(false));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Activo A1 no tiene Servicio. No se puede Reversar")});
    EXPECT_EQ(estado(), asentado);
}

TEST_F(AsentarReintegroTest, InBatchARefusalIsALineOfTheWarningsFile) {
    m_global.RutaUsuario = m_folder.path() + u'/';
    activo({});
    ASSERT_FALSE(asentar(true, false));
    // Written off between posting and reversal, so the first batch call succeeds and the second is
    // refused.
    sql(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-03-20'"));
    EXPECT_TRUE(asentar(false, false));
    m_global.CerrarAdvertencias();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(advertencias(),
              QStringList{QStringLiteral("Advertencia al actualizar el Material esta dado de baja : A1")});
    EXPECT_EQ(comprobantes(), 1);
}

TEST_F(AsentarReintegroTest, AMissingAccountRefusesWithItsMessageAndWritesNothing) {
    activo({.leasing = "L"});
    // The asset must be in leasing: the voucher of an owned one has no row for this account and
    // would be written without it.
    sql(QStringLiteral("UPDATE GCMAT SET CTA_DEPLCR = NULL WHERE GCMATID = 21"));
    const QStringList antes = estado();
    EXPECT_TRUE(asentar());
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Debe parametrizar la Cuenta de Depreciacion del Mes Leasing del grupo G1")});
    EXPECT_EQ(estado(), antes);
}

TEST_F(AsentarReintegroTest, TheReceiversThirdPartyIsFoundByTaxOfficeNumberOrRefused) {
    variable("GINCTERMOVCONTA", "S");
    activo({});
    // NITTRI still holds 900, so a match through it finds third party 9 although NIT differs.
    conta(QStringLiteral("UPDATE TERCEROS SET NIT = 'X900' WHERE TERID = 9"));
    ASSERT_FALSE(asentar());
    EXPECT_TRUE(voucher().first().endsWith(QStringLiteral(" 9")));
    ASSERT_FALSE(asentar(false));
    // With the third party gone neither number matches, and the posting is refused with the tax
    // number in the message.
    conta(QStringLiteral("DELETE FROM TERCEROS WHERE TERID = 9"));
    const QStringList antes = estado();
    EXPECT_TRUE(asentar());
    EXPECT_EQ(m_ui.messageTexts().last(), QStringLiteral("Tercero nit = 900, No existe en contabilidad"));
    EXPECT_EQ(estado(), antes);
}

TEST_F(AsentarReintegroTest, ACompanyOfTypePPostsAndReversesWithoutVoucher) {
    variable("GAF_GTIPOEMPRESA", "P");
    activo({});
    ASSERT_FALSE(asentar());
    // The balance row changes just as it does with a voucher; the company type takes away the
    // voucher alone.
    EXPECT_EQ(filas().at(3), QStringLiteral("31 N 41 - 5 2 48 1000 62"));
    EXPECT_EQ(comprobantes(), 0);
    ASSERT_FALSE(asentar(false));
    EXPECT_EQ(filas().at(3), Antes("-"));
}

} // namespace
