/*
 * Posts and reverses an asset exit through TGLobalAC::AsentarSalida and checks what that does to
 * the company and accounting databases. The fixture writes the rows of an exit and its assets,
 * asentar runs the posting or its reversal, and the query helpers turn the resulting rows into
 * short strings that the tests compare with literals. Failure tests take the same strings before
 * and after a refused or broken call and expect them equal. Messages and progress are read from
 * m_ui, and some batch messages from the warnings, which are opened before the call and closed
 * before they are read.
 */
#include "platform/db/Error.h"
#include "posting/U_Asentamiento.h"
#include "tests/posting/SalidaPrueba.h"

namespace {

// The exit of SalidaPrueba to the service "S01" (or the destination a test gives), its assets
// entered by the posted entry "01 0001" of 5 January (id 2). Each asset's balance rows of both
// books are held by third party 41 at location 7; its exit line goes to location 8.
class AsentarSalidaTest : public SalidaPrueba {
protected:
    static constexpr int Entrada = 2;
    // The holder before the exit. In the expected rows 41 means the asset was not moved or was
    // given back, and 40 means the exit handed it over.
    static constexpr int Anterior = 41;

    void SetUp() override {
        // Must run first: the statements below, and destino, update the exit's header and the
        // asset group with plain UPDATEs, which would change nothing if those rows were not there
        // yet.
        SalidaPrueba::SetUp();
        sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (?, '900', '900', 'LUIS')"),
            {Anterior});
        sql(QStringLiteral("INSERT INTO UBICACION (UBICACIONID, CODUBICA) VALUES (7, 'U7')"));
        sql(QStringLiteral("INSERT INTO UBICACION (UBICACIONID, CODUBICA) VALUES (8, 'U8')"));
        destino(Servicio);
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD) "
                           "VALUES (?, ?, 'EN', '01', '0001', '01', 2024, ?)"),
            {Entrada, QDate(2024, 1, 5), QDate(2024, 1, 5)});
        // The sale's accounts: the group's account of assets for sale and the line's debit account.
        sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (2001, 'INGRESOVTA')"));
        sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (2002, 'VENTA')"));
        // The accounting database has its own PLANCUENTAS. The two inserts above fill the
        // company's chart, and cuenta adds the same codes to the accounting one, where the
        // voucher's accounts are looked up by code.
        cuenta(QStringLiteral("INGRESOVTA"));
        cuenta(QStringLiteral("VENTA"));
        sql(QStringLiteral("UPDATE GCMAT SET CTA_INGRESOVTA = 2001"));
    }

    void destino(int servicio) {
        sql(QStringLiteral("UPDATE TRANSA SET DESTINO = ? WHERE TRANSAID = ?"), {servicio, Documento});
    }
    // The asset of SalidaPrueba with the holder, location, purchase value and second-book rows of
    // this fixture, entered in January.
    void activoSalida(const Activo& a) {
        activo(a);
        const int matId = 100 + a.n;
        // The third decimal of VALORCOMP lets a test tell a value rounded to two decimals from one
        // copied as it stands.
        sql(QStringLiteral(
                "UPDATE SALAJUSTES SET RESPONSABLE = ?, UBICACIONID = 7, VALORCOMP = 1523.456 WHERE MATID = ?"),
            {Anterior, matId});
        // Copies the rows just updated, so it has to follow that UPDATE to carry holder 41 as
        // well. UBICACIONID and ENSERVICIO are not in the column list, so they start null in the
        // second book and show as "-".
        sql(QStringLiteral(
                "INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, GCMATID, SERVICIOID, RESPONSABLE, DEPRECIACION) "
                "SELECT MATID, ANO, MES, GCMATID, SERVICIOID, RESPONSABLE, DEPRECIACION FROM SALAJUSTES "
                "WHERE MATID = ?"),
            {matId});
        // The line's location 8 differs from the rows' 7, so a result shows whether the posting
        // took the location from the line. CTADB 2002 is the account VENTA, the debit side of a
        // sale voucher.
        sql(QStringLiteral("UPDATE DETRANSA SET UBICACIONID = 8, CTADB = 2002 WHERE MATID = ? AND TRANSAID = ?"),
            {matId, Documento});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, ?, ?)"),
            {1000 + a.n, Entrada, matId, a.costo});
    }

    // Posts with asentar true and reverses the same document with false. With interactivo false
    // the call runs as a batch, which changes where some messages go and whether the posting shows
    // its own progress.
    bool asentar(bool asentar = true, bool interactivo = true) {
        return m_ac.AsentarSalida(QString::number(Documento), asentar, interactivo);
    }
    // Service, responsible, location, in-service mark, tenure, depreciation, increase and decrease
    // of the asset's local rows of the months given.
    QString filas(int n = 1, const char* desde = "01") {
        // In the text a null reads "-" and an empty string reads as nothing, so a tenure of ""
        // leaves two blanks in a row, as in "S  0". Months are two-digit texts, so comparing and
        // sorting them as text follows the calendar.
        return consulta(QStringLiteral("SELECT MES, SERVICIOID, RESPONSABLE, UBICACIONID, ENSERVICIO, LEASING, "
                                       "CAST(DEPRECIACION AS INTEGER), CAST(AUMENTO AS INTEGER), CAST(DISMINUCION AS "
                                       "INTEGER) FROM SALAJUSTES WHERE MATID = ? AND MES >= ? ORDER BY MES"),
                        {100 + n, QString::fromLatin1(desde)});
    }
    // Starts at March, the exit's month, and has no tenure, increase or decrease columns. Its rows
    // are therefore shorter than those of filas.
    QString filasNiif(int n = 1) {
        return consulta(
            QStringLiteral("SELECT MES, SERVICIOID, RESPONSABLE, UBICACIONID, ENSERVICIO, "
                           "CAST(DEPRECIACION AS INTEGER) FROM SALAJUSTESNIIF WHERE MATID = ? AND MES >= '03' "
                           "ORDER BY MES"),
            {100 + n});
    }
    QString material(int n = 1) {
        return consulta(
            QStringLiteral("SELECT EXISTENCIA, CAST(FEC_BAJA AS DATE), BAJA_VAL, CONFIRMABAJA, "
                           "CAST(FEC_DONA AS DATE), CAST(FECTRASPASO AS DATE) FROM MATERIAL WHERE MATID = ?"),
            {100 + n});
    }
    // After a normal posting each line also keeps what the asset had before it: "S N 41 30 21 7 -"
    // is accounted, not returned, holder 41, service 30, group 21, location 7 and no tenure.
    QString marcas() {
        return consulta(QStringLiteral("SELECT CONTABILIZADO, REINTEGRADO, RESPONS, ORIGEN, ORIGENGC, UBICACIONORGID, "
                                       "LEASING FROM DETRANSA WHERE TRANSAID = 1 ORDER BY DETRANSAID"));
    }
    QString encabezado() {
        return consulta(
            QStringLiteral("SELECT ORIGEN, COSTOT, CAST(FECHASENTAD AS DATE) FROM TRANSA WHERE TRANSAID = 1"));
    }
    // Rows whose four amounts are zero or null are left out. A reversal that leaves a zeroed row
    // behind thus compares equal to the state in which the row never existed.
    QString imputacion() {
        return consulta(
            QStringLiteral("SELECT PUCID, ANO, MES, SALANTERIOR, INGRESOS, EGRESOS, SALACTUAL FROM IMPUTACI "
                           "WHERE SALANTERIOR <> 0 OR INGRESOS <> 0 OR EGRESOS <> 0 OR SALACTUAL <> 0 "
                           "ORDER BY PUCID, ANO, MES"));
    }
    // Everything the posting touches in both databases.
    QStringList estado() {
        return {filas(),      filasNiif(),  material(),          marcas(),
                encabezado(), imputacion(), lineas().join(u';'), QString::number(comprobantes())};
    }
    bool asentada() {
        return !m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = 1")).isNull();
    }
    QString hoy() const { return QDate::currentDate().toString(Qt::ISODate); }

    TGLobalAC m_ac{m_global};
};

// Runs each kind of exit through a posting and its reversal on the same document, and checks both
// books, the asset, the header and the group balances after each step.
TEST_F(AsentarSalidaTest, EachFamilyChangesItsRowsAndAssetAndItsReversalPutsThemBack) {
    variable("GAF_INTEGRACONTA", "N");
    struct Caso {
        const char* tipo;
        int servicioFila;
        int destino;
        const char* leasing; // of the rows before the exit
        QString asentadas;   // rows "03" and "04" after posting
        QString niif;        // second-book rows "03" and "04" after posting
        QString materialAsentado;
        QString revertidas; // rows "03" and "04" after the reversal
        QString niifRevertido;
    };
    // In the ES case the rows go from service 30, holder 41, location 7 to 32, 40, 8 and in
    // service, then back. The reversal does not restore everything: the month's depreciation of 10
    // becomes 0 on posting and is still 0 afterwards. LS and CO leave the second book and the
    // location alone.
    const Caso casos[] = {
        {"ES", Bodega, Servicio, nullptr, "03 32 40 8 S - 0 5 3 | 04 32 40 8 S - 0 5 3",
         "03 32 40 - S 0 | 04 32 40 - S 0", "1 - - - - -", "03 30 41 7 N - 0 5 3 | 04 30 41 7 N - 0 5 3",
         "03 30 41 - N 0 | 04 30 41 - N 0"},
        {"DO", Servicio, OtraBodega, nullptr, "03 33 40 8 - - 0 5 3 | 04 33 40 8 - - 0 5 3",
         "03 33 40 - - 0 | 04 33 40 - - 0", "1 2024-03-12 1505.46 - 2024-03-12 -",
         "03 32 41 7 - - 0 5 3 | 04 32 41 7 - - 0 5 3", "03 32 41 - - 0 | 04 32 41 - - 0"},
        {"TR", Servicio, OtraBodega, nullptr, "03 33 40 8 - - 0 5 3 | 04 33 40 8 - - 0 5 3",
         "03 33 40 - - 0 | 04 33 40 - - 0", "1 2024-03-12 1505.46 - - 2024-03-12",
         "03 32 41 7 - - 0 5 3 | 04 32 41 7 - - 0 5 3", "03 32 41 - - 0 | 04 32 41 - - 0"},
        // Into the warehouse: not in service; the earlier tenure comes back on reversal.
        {"LS", Servicio, Bodega, "", "03 30 40 7 N EL 0 5 3 | 04 30 40 7 N EL 0 5 3", "03 32 41 - - 0 | 04 32 41 - - 0",
         "1 - - - - -", "03 32 41 7 S  0 5 3 | 04 32 41 7 S  0 5 3", "03 32 41 - - 0 | 04 32 41 - - 0"},
        // The second statement: depreciation, increases and decreases against the accumulated ones.
        {"CO", Servicio, Servicio, nullptr, "03 32 40 7 S EC -20 -55 -33 | 04 32 40 7 S EC -20 -55 -33",
         "03 32 41 - - 0 | 04 32 41 - - 0", "1 - - - - -", "03 32 41 7 S - 0 5 3 | 04 32 41 7 S - 0 5 3",
         "03 32 41 - - 0 | 04 32 41 - - 0"},
        {"PV", Servicio, OtraBodega, nullptr, "03 33 40 8 - - 0 5 3 | 04 33 40 8 - - 0 5 3",
         "03 33 40 - - 0 | 04 33 40 - - 0", "1 2024-03-12 - - - -", "03 32 41 7 - - 0 5 3 | 04 32 41 7 - - 0 5 3",
         "03 32 41 - - 0 | 04 32 41 - - 0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        sinSalida();
        tipo(c.tipo);
        destino(c.destino);
        activoSalida({.n = 1, .costo = 1000, .depreciacion = 10, .leasing = c.leasing, .servicio = c.servicioFila});
        // Gives March and April distinct month and accumulated amounts. For CO they turn into -20
        // for depreciation, -(50 + 5) = -55 for increases and -(30 + 3) = -33 for decreases, and
        // the reversal brings back 5 and 3. For DO and TR the written-off value matches 1523.456 +
        // 5 - 3 - 20 = 1505.456, stored as 1505.46.
        sql(QStringLiteral("UPDATE SALAJUSTES SET AUMENTO = 5, DISMINUCION = 3, SAAUMENTO = 50, SADISMINUCION = 30, "
                           "SADEPRECIACION = 20 WHERE MES >= '03'"));
        // A sale is refused unless the asset is marked as held for sale, so this kind needs the
        // mark before it is posted.
        if (QByteArray(c.tipo) == "PV")
            sql(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = 'S'"));
        const QString imputacionAntes = imputacion();
        m_ui.clearCalls();
        ASSERT_TRUE(asentar()) << m_ui.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(filas(1, "03"), c.asentadas);
        EXPECT_EQ(filasNiif(), c.niif);
        EXPECT_EQ(material(), c.materialAsentado);
        // Keeps the first eight characters, which are month, service and holder, for example "02
        // 30 41". February must still show the service the case started from.
        EXPECT_EQ(filas(1, "02").left(2 + 1 + 2 + 1 + 2), QStringLiteral("02 ") + QString::number(c.servicioFila) +
                                                              QStringLiteral(" 41")); // before the month: untouched
        // The origin is 30 even in the cases whose asset rows are at service 32. The total is the
        // line's cost of 1000, and the posting date is the day of the run, not the exit's date in
        // March.
        EXPECT_EQ(encabezado(), QStringLiteral("30 1000 ") + hoy());
        ASSERT_TRUE(asentar(false)) << m_ui.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(filas(1, "03"), c.revertidas);
        EXPECT_EQ(filasNiif(), c.niifRevertido);
        EXPECT_EQ(material(), QStringLiteral("1 - - - - -"));
        // Only the posting date is cleared by the reversal; origin and total stay in the header.
        EXPECT_EQ(encabezado(), QStringLiteral("30 1000 -"));
        EXPECT_EQ(imputacion(), imputacionAntes);
        // No rows may remain in DETRANSASALDOS once the exit is reversed.
        EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM DETRANSASALDOS")).toInt(), 0);
        EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    }
}

// The kind is left as SalidaPrueba sets it. With GMANCOSTOHISTBAJA at N the asset leaves at
// 1523.456 - 20 = 1503.456, rounded to 1503.46; with S it leaves at its purchase value, 1523.456,
// not rounded. In both cases the reversal clears the date and the value.
TEST_F(AsentarSalidaTest, AWriteOffLeavesAtTheNetValueWithTwoDecimalsOrAtItsPurchaseValue) {
    variable("GAF_INTEGRACONTA", "N");
    destino(OtraBodega);
    const struct {
        const char* costoHistorico;
        const char* esperado;
    } casos[] = {{"N", "1 2024-03-12 1503.46 - - -"}, {"S", "1 2024-03-12 1523.456 - - -"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.costoHistorico);
        sinSalida();
        variable("GMANCOSTOHISTBAJA", c.costoHistorico);
        activoSalida({.n = 1, .costo = 1000, .depreciacion = 10});
        ASSERT_TRUE(asentar());
        EXPECT_EQ(material(), QString::fromLatin1(c.esperado));
        ASSERT_TRUE(asentar(false));
        EXPECT_EQ(material(), QStringLiteral("1 - - - - -"));
    }
}

TEST_F(AsentarSalidaTest, AnImplementationExitIsConfirmedAtOnceAndItsReversalSkipsTheConfirmationCheck) {
    variable("GAF_INTEGRACONTA", "N");
    destino(OtraBodega);
    sql(QStringLiteral("UPDATE TRANSA SET IMPLEMENTACION = 'S' WHERE TRANSAID = 1"));
    activoSalida({.n = 1});
    ASSERT_TRUE(asentar());
    // Field 3, counted from zero, is CONFIRMABAJA. The exit's IMPLEMENTACION mark alone sets it,
    // with no separate confirmation step.
    EXPECT_EQ(material().section(u' ', 3, 3), QStringLiteral("S"));
    ASSERT_TRUE(asentar(false));
    // The confirmation comes back as N and not as null, which is why this differs from the "1 - -
    // - - -" of other reversals.
    EXPECT_EQ(material(), QStringLiteral("1 - - N - -"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());

    // Without the mark the confirmed asset refuses the reversal.
    ASSERT_TRUE(asentar());
    // Taking the mark off after the posting leaves the asset confirmed on an ordinary exit. That
    // is the combination the reversal refuses, so the exit must still be posted at the end.
    sql(QStringLiteral("UPDATE TRANSA SET IMPLEMENTACION = 'N' WHERE TRANSAID = 1"));
    EXPECT_FALSE(asentar(false));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Advertencia al Reversar, el Material A1 tiene confirmacion "
                                         "de salida, no puede ser utilizado")});
    EXPECT_TRUE(asentada());
}

TEST_F(AsentarSalidaTest, IntoServiceMovesThePrincipalAssetsComponentsWithoutTheirDepreciation) {
    variable("GAF_INTEGRACONTA", "N");
    tipo("ES");
    activoSalida({.n = 1, .depreciacion = 10, .servicio = Bodega});
    // Stock is set to 0 so that the posting's own write shows: material() reads 1 afterwards, and
    // still 1 after the reversal.
    sql(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'S', EXISTENCIA = 0 WHERE MATID = 101"));
    // The component has its own rows and is not on the exit.
    sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA) VALUES (102, 'A2', 'Pata', 1)"));
    // MATID is the component and MATIDCOMP the principal asset it belongs to, so this makes 102 a
    // part of 101.
    sql(QStringLiteral("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) VALUES (102, 101)"));
    // Gives the component the same months, service and holder as the principal in both books, but
    // a depreciation of 4 of its own. The location is not copied, so the local rows get it in the
    // UPDATE that follows.
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
        sql(QStringLiteral("INSERT INTO ") + QLatin1String(tabla) +
            QStringLiteral(
                " (MATID, ANO, MES, SERVICIOID, RESPONSABLE, DEPRECIACION) SELECT 102, ANO, MES, SERVICIOID, "
                "RESPONSABLE, 4 FROM ") +
            QLatin1String(tabla) + QStringLiteral(" WHERE MATID = 101"));
    sql(QStringLiteral("UPDATE SALAJUSTES SET UBICACIONID = 7 WHERE MATID = 102"));
    ASSERT_TRUE(asentar());
    // The component follows its principal to service 32, holder 40 and location 8, yet keeps its
    // depreciation of 4. Its increases and decreases were never filled and stay null.
    EXPECT_EQ(filas(2, "03"), QStringLiteral("03 32 40 8 S - 4 - - | 04 32 40 8 S - 4 - -"));
    EXPECT_EQ(filasNiif(2), QStringLiteral("03 32 40 - S 4 | 04 32 40 - S 4"));
    EXPECT_EQ(material(), QStringLiteral("1 - - - - -"));
    ASSERT_TRUE(asentar(false));
    EXPECT_EQ(filas(2, "03"), QStringLiteral("03 30 41 7 N - 4 - - | 04 30 41 7 N - 4 - -"));
    EXPECT_EQ(filasNiif(2), QStringLiteral("03 30 41 - N 4 | 04 30 41 - N 4"));
    EXPECT_EQ(material(), QStringLiteral("1 - - - - -"));
}

TEST_F(AsentarSalidaTest, ALineWithoutAWorkingPeriodRowOnlyGetsItsLaterDepreciationZeroed) {
    variable("GAF_INTEGRACONTA", "N");
    destino(OtraBodega);
    activoSalida({.n = 1, .depreciacion = 10});
    // March is the exit's month, so the posting finds no row to move. It still succeeds: April
    // keeps service 32 and holder 41 and only loses its depreciation of 10, February keeps its 10,
    // and the asset is not written off.
    sql(QStringLiteral("DELETE FROM SALAJUSTES WHERE MES = '03'"));
    ASSERT_TRUE(asentar());
    EXPECT_EQ(filas(1, "02"), QStringLiteral("02 32 41 7 - - 10 0 0 | 04 32 41 7 - - 0 0 0"));
    EXPECT_EQ(material(), QStringLiteral("1 - - - - -"));
    // The line is marked as accounted, but holder, origin, group and location stay null because
    // there was no March row to take them from.
    EXPECT_EQ(marcas(), QStringLiteral("S N - - - - -"));
}

// Checks which voucher lines each kind produces, how many voucher headers exist, and what the
// exit's line records. The reversal must then remove the voucher, including one that has a header
// but no lines.
TEST_F(AsentarSalidaTest, TheKindChoosesTheVoucherOrNone) {
    struct Caso {
        const char* caso;
        const char* tipo;
        int servicioFila;
        int destino;
        const char* reintegrado;
        std::function<void()> preparar;
        QStringList lineas;
        QString marcas;
        int comprobantes; // a voucher whose lines all stayed out keeps its header
    };
    // A returned asset going into service is credited to INV_BONE, or to INV_BO when the group
    // lacks that account, and debited to INV. A sale debits the line's own account and credits the
    // group's account for sale. Excluded and leased assets end with CONTABILIZADO at N, while the
    // imported and private company exits get S although no voucher is made.
    const Caso casos[] = {
        {"an exit of excluded assets only",
         "BJ",
         Servicio,
         OtraBodega,
         nullptr,
         [&] { sql(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = '2024-02-01'")); },
         {},
         "N N 41 32 21 7 -",
         0},
        {"an imported exit into service",
         "ES",
         Bodega,
         Servicio,
         nullptr,
         [&] { sql(QStringLiteral("UPDATE TRANSA SET IMPORTADO = 'S' WHERE TRANSAID = 1")); },
         {},
         "S N 41 30 21 7 -",
         0},
        {"a private company's exit into service",
         "ES",
         Bodega,
         Servicio,
         nullptr,
         [&] { variable("GAF_GTIPOEMPRESA", "P"); },
         {},
         "S N 41 30 21 7 -",
         0},
        {"into service of a returned asset",
         "ES",
         Bodega,
         Servicio,
         "S",
         [] {},
         {QStringLiteral("INV_BONE C 1000"), QStringLiteral("INV D 1000")},
         "S S 41 30 21 7 -",
         1},
        {"into service of a returned asset of a group without its account",
         "ES",
         Bodega,
         Servicio,
         "S",
         [&] { sinCuenta("CTA_INV_BONE"); },
         {QStringLiteral("INV_BO C 1000"), QStringLiteral("INV D 1000")},
         "S S 41 30 21 7 -",
         1},
        {"an asset received in leasing into service",
         "ES",
         Bodega,
         Servicio,
         nullptr,
         [&] { sql(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'RL'")); },
         {},
         "N N 41 30 21 7 -",
         1},
        {"a sale",
         "PV",
         Servicio,
         OtraBodega,
         nullptr,
         [&] { sql(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = 'S'")); },
         {QStringLiteral("VENTA D 1000"), QStringLiteral("INGRESOVTA C 1000")},
         "S N 41 32 21 7 -",
         1},
        {"comodato without its own voucher",
         "CO",
         Servicio,
         Servicio,
         nullptr,
         [] {},
         {QStringLiteral("INV C 1000"), QStringLiteral("INV_CO D 1000")},
         "S N 41 32 21 7 -",
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        sinSalida();
        // The exit's header and the variables outlive a case, so what an earlier preparar changed
        // is put back here before the next one runs.
        sql(QStringLiteral("UPDATE TRANSA SET IMPORTADO = NULL WHERE TRANSAID = 1"));
        variable("GAF_GTIPOEMPRESA", "O");
        // An earlier case may have taken an account from the group with sinCuenta. The account for
        // sale belongs to this fixture, so it is set again separately below.
        grupoCompleto();
        sql(QStringLiteral("UPDATE GCMAT SET CTA_INGRESOVTA = 2001"));
        tipo(c.tipo);
        destino(c.destino);
        activoSalida({.n = 1, .costo = 1000, .servicio = c.servicioFila, .reintegrado = c.reintegrado});
        // Has to follow activoSalida, because several of these steps update the asset or its
        // balance rows and would find nothing to change before they are inserted.
        c.preparar();
        m_ui.clearCalls();
        ASSERT_TRUE(asentar()) << m_ui.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(lineas().mid(0, c.lineas.size()), c.lineas);
        EXPECT_EQ(comprobantes(), c.comprobantes);
        EXPECT_EQ(marcas(), c.marcas);
        // The voucher's text is checked only for sales and for exits into service that expect
        // lines; the other cases either have no voucher or are not checked for its wording.
        if (QByteArray(c.tipo) == "PV" || (QByteArray(c.tipo) == "ES" && !c.lineas.isEmpty())) {
            EXPECT_TRUE(obs().startsWith(QByteArray(c.tipo) == "PV"
                                             ? QStringLiteral("Salida para la Venta desde Dozaviv "
                                                              "Izuvi Numero 0007")
                                             : QStringLiteral("Salida en servicio desde Dozaviv "
                                                              "Izuvi Numero 0007")));
        }
        ASSERT_TRUE(asentar(false)) << m_ui.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(comprobantes(), 0);
        EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    }
}

// Each case breaks one thing the sale voucher needs, expects a single message and compares
// everything in both databases with the state before the call.
TEST_F(AsentarSalidaTest, ASaleVoucherThatCannotBeWrittenLeavesTheExitAsItWas) {
    tipo("PV");
    destino(OtraBodega);
    activoSalida({.n = 1});
    sql(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = 'S'"));
    // The order matters: the last case changes a third party in accounting and sets
    // GINCTERMOVCONTA without putting either back, so a case added after it would run with both.
    // The two missing-account texts really differ, "Cuenta DB" in a dialog and "Cuenta BD" in
    // batch.
    const struct {
        const char* caso;
        bool interactivo;
        std::function<void()> preparar;
        QString mensaje;
    } casos[] = {
        {"a group without the account for sale", true, [&] { sinCuenta("CTA_INGRESOVTA"); },
         QStringLiteral("Debe parametrizar la Cuenta de Activo para la Venta del grupo G1")},
        {"a debit account missing from the accounting chart, in a dialog", true,
         [&] { conta(QStringLiteral("DELETE FROM PLANCUENTAS WHERE CODIGO = 'VENTA'")); },
         QStringLiteral("No Existe la Cuenta DB en la Base de Datos Contable VENTA")},
        {"the same in batch", false, [&] { conta(QStringLiteral("DELETE FROM PLANCUENTAS WHERE CODIGO = 'VENTA'")); },
         QStringLiteral("No Existe la Cuenta BD en la Base de Datos Contable VENTA")},
        {"a receiver missing from the accounting third parties", true,
         [&] {
             // The receiver's number in accounting becomes 801, so a search there for 800, the
             // number named in the message, finds nobody.
             variable("GINCTERMOVCONTA", "S");
             conta(QStringLiteral("UPDATE TERCEROS SET NIT = '801', NITTRI = 'T801' WHERE TERID = 5"));
         },
         QStringLiteral("Tercero nit = 800, No existe en contabilidad")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.preparar();
        // Batch messages of the voucher go to the warnings, which must be open during the call and
        // closed before advertencias reads them.
        abrirAdvertencias();
        const QStringList antes = estado();
        m_ui.clearCalls();
        EXPECT_FALSE(asentar(true, c.interactivo));
        m_global.CerrarAdvertencias();
        EXPECT_EQ(c.interactivo ? m_ui.messageTexts() : advertencias(), QStringList{c.mensaje});
        if (!c.interactivo) {
            EXPECT_TRUE(m_ui.messageTexts().isEmpty());
        }
        // Taken after preparar, the earlier snapshot already contains the broken setup, so any
        // difference here comes from the posting itself.
        EXPECT_EQ(estado(), antes);
        // Repairs what the case removed, so that the next one fails for its own reason and not for
        // an account still missing.
        sql(QStringLiteral("UPDATE GCMAT SET CTA_INGRESOVTA = 2001"));
        if (m_datos.BDContable.scalar(QStringLiteral("SELECT COUNT(*) FROM PLANCUENTAS WHERE CODIGO = 'VENTA'"))
                .toInt() == 0)
            cuenta(QStringLiteral("VENTA"));
    }
}

// Unlike the voucher's messages, a refusal by the checks on the asset reaches m_ui even in batch,
// although the warnings are open.
TEST_F(AsentarSalidaTest, InBatchARefusedCheckIsStillADialog) {
    tipo("PV");
    destino(OtraBodega);
    activoSalida({.n = 1}); // not held for sale
    abrirAdvertencias();
    EXPECT_FALSE(asentar(true, false));
    m_global.CerrarAdvertencias();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Advertencia al Asentar, el Material A1 NO es Bien para la Venta")});
    EXPECT_FALSE(asentada());
}

TEST_F(AsentarSalidaTest, TheVoucherIsHandedOverByCompanyTypeAndUnpostedBeforeItsRemoval) {
    // With this variable at S the voucher is posted as soon as it is made, so a reversal has to
    // unpost it before deleting it.
    variable("GASENTARDOCAF", "S");
    // Posted accounts are auxiliary accounts under their parents.
    sql(QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = '1640.01' WHERE PUCID = 2001"));
    // The codes are changed in the company's chart, so the accounting chart needs the same new
    // codes, and their parents 1640 and 1470 too.
    sql(QStringLiteral("UPDATE PLANCUENTAS SET CODIGO = '1470.01' WHERE PUCID = 2002"));
    for (const char* codigo : {"1640.01", "1640", "1470.01", "1470"})
        cuenta(QString::fromLatin1(codigo));
    for (const char* tipoEmpresa : {"O", "P"}) {
        SCOPED_TRACE(tipoEmpresa);
        sinSalida();
        variable("GAF_GTIPOEMPRESA", tipoEmpresa);
        tipo("PV");
        destino(OtraBodega);
        activoSalida({.n = 1});
        sql(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = 'S'"));
        ASSERT_TRUE(asentar()) << m_ui.messageTexts().join(u'\n').toStdString();
        // The query reads whichever voucher comes first, which works because the previous round's
        // reversal has already deleted its own.
        EXPECT_FALSE(fecAsent(m_datos.BDContable.scalar(QStringLiteral("SELECT MOVID FROM MOVI")).toInt()).isNull());
        // Posting the voucher writes account balances for company type O and none for P.
        EXPECT_EQ(saldos().isEmpty(), QByteArray(tipoEmpresa) == "P");
        ASSERT_TRUE(asentar(false)) << m_ui.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(comprobantes(), 0);
        // Unposting does not delete the balance rows: each one left must show its 41 amounts as
        // 0.00. For type P there are no rows and the loop does nothing.
        for (const QString& fila : saldos())
            EXPECT_EQ(fila.count(QStringLiteral(" 0.00")), 41) << fila.toStdString();
        // Removes the zeroed rows of type O, which would otherwise make the check for no balances
        // fail in the round of type P.
        conta(QStringLiteral("DELETE FROM SALCUENTAS"));
    }
}

// A fault raised by a trigger of one of the two databases, at the statement the test names.
TEST_F(AsentarSalidaTest, AFaultInEitherDatabaseLeavesBothAsTheyWere) {
    tipo("BJ");
    destino(OtraBodega);
    activoSalida({.n = 1, .costo = 1000, .depreciacion = 10});
    // Starts the mark as null, so a posting that left either S or N behind would show in the
    // comparison.
    sql(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = NULL WHERE TRANSAID = 1"));
    conta(QStringLiteral("CREATE EXCEPTION FALLA 'falla inyectada'"));
    // Each database needs its own copy of the exception, because a trigger can only raise one
    // defined in its own database.
    sql(QStringLiteral("CREATE EXCEPTION FALLA 'falla inyectada'"));
    // The voucher's last write is its totals.
    conta(QStringLiteral("CREATE TRIGGER FALLA_MOVI FOR MOVI INACTIVE BEFORE UPDATE AS BEGIN IF (NEW.TOTDB IS DISTINCT "
                         "FROM OLD.TOTDB) THEN EXCEPTION FALLA; END"));
    // Fires only when the posting date changes. IS DISTINCT FROM treats null as a value, so going
    // from null to a date counts; with <> the comparison would be unknown and the trigger would
    // stay silent. Clearing the date on reversal fires it as well.
    sql(QStringLiteral("CREATE TRIGGER FALLA_TRANSA FOR TRANSA INACTIVE BEFORE UPDATE AS BEGIN IF (NEW.FECHASENTAD IS "
                       "DISTINCT FROM OLD.FECHASENTAD) THEN EXCEPTION FALLA; END"));
    // One trigger is active at a time, so each round breaks a single database and shows that the
    // other one's writes are undone with it.
    for (const char* caso : {"accounting", "company"}) {
        SCOPED_TRACE(caso);
        const bool contable = QByteArray(caso) == "accounting";
        (contable ? m_datos.BDContable : m_datos.BDActual)
            .execute(QStringLiteral("ALTER TRIGGER ") +
                     (contable ? QStringLiteral("FALLA_MOVI") : QStringLiteral("FALLA_TRANSA")) +
                     QStringLiteral(" ACTIVE"));
        const QStringList antes = estado();
        m_ui.clearCalls();
        EXPECT_FALSE(asentar(true, false));
        // The call runs in batch, yet the fault is reported once through m_ui, with the database's
        // own text inside the message.
        ASSERT_EQ(m_ui.messageTexts().size(), 1);
        EXPECT_TRUE(m_ui.messageTexts().first().startsWith(QStringLiteral("No Se Pudo Asentar La Sálida Por ")));
        EXPECT_TRUE(m_ui.messageTexts().first().contains(QStringLiteral("falla inyectada")));
        EXPECT_EQ(estado(), antes);
        (contable ? m_datos.BDContable : m_datos.BDActual)
            .execute(QStringLiteral("ALTER TRIGGER ") +
                     (contable ? QStringLiteral("FALLA_MOVI") : QStringLiteral("FALLA_TRANSA")) +
                     QStringLiteral(" INACTIVE"));
    }
    // A reversal failing in the company database keeps both the voucher and the posting.
    ASSERT_TRUE(asentar());
    // Switched on only after the posting has succeeded, so that it is the reversal's clearing of
    // the date that fails.
    sql(QStringLiteral("ALTER TRIGGER FALLA_TRANSA ACTIVE"));
    const QStringList asentado = estado();
    EXPECT_FALSE(asentar(false));
    EXPECT_EQ(estado(), asentado);
    EXPECT_EQ(comprobantes(), 1);
}

TEST_F(AsentarSalidaTest, WithoutTheAccountingConnectionNothingIsWritten) {
    destino(OtraBodega);
    activoSalida({.n = 1, .depreciacion = 10});
    m_datos.BDContable.close();
    // Closing the connection is not enough, since the posting may open it again from this path.
    // Pointing the path at a file that does not exist makes that attempt fail.
    variable("GAF_RUTACONTA2024", m_folder.file(QStringLiteral("no-existe.fdb")).toUtf8().constData());
    // Only company data is compared here. estado() also counts vouchers and reads their lines,
    // which needs the accounting connection just closed.
    const QStringList antes = {filas(), material(), marcas(), encabezado()};
    EXPECT_FALSE(asentar());
    EXPECT_EQ(m_ui.messageTexts().last(), QStringLiteral(" No Fue Posible Conectar A La Base De Datos Contable"));
    EXPECT_EQ((QStringList{filas(), material(), marcas(), encabezado()}), antes);
}

// While a caller holds its own TTransaccionAsiento, a posting inside it becomes part of that
// transaction, and both databases keep or lose the work together with the caller's writes.
TEST_F(AsentarSalidaTest, InsideACallersPostingItJoinsItsTransaction) {
    destino(OtraBodega);
    activoSalida({.n = 1, .depreciacion = 10});
    const auto detalleEntrada = [&] {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT DETALLE FROM TRANSA WHERE TRANSAID = 2"));
    };
    // Runs the UPDATE in the caller's transaction, on the entry and not on the exit. DETALLE then
    // shows whether the caller's own write survived.
    const auto escribirCaller = [&](TTransaccionAsiento& t) {
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("UPDATE TRANSA SET DETALLE = 'del llamador' WHERE TRANSAID = 2"));
        q.execute(t.Transaccion());
    };
    {
        // A completed call commits nothing until its caller does.
        TTransaccionAsiento llamador(m_global, true);
        escribirCaller(llamador);
        ASSERT_TRUE(asentar());
    }
    EXPECT_FALSE(asentada());
    // The voucher in the accounting database disappears too, although asentar had returned true.
    EXPECT_EQ(comprobantes(), 0);
    EXPECT_TRUE(detalleEntrada().isNull());
    {
        TTransaccionAsiento llamador(m_global, true);
        escribirCaller(llamador);
        ASSERT_TRUE(asentar());
        // Without this call the destructor would drop the caller's write, the posting and the
        // voucher, as in the block above.
        llamador.Confirmar();
    }
    EXPECT_TRUE(asentada());
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_EQ(detalleEntrada().toString(), QStringLiteral("del llamador"));
    {
        // A failed reversal: the caller gives up and its own writes go with the posting's.
        sql(QStringLiteral("UPDATE TRANSA SET DETALLE = NULL WHERE TRANSAID = 2"));
        sql(QStringLiteral("CREATE EXCEPTION FALLA 'falla inyectada'"));
        // Fires only when a posting date is cleared. The caller's UPDATE of the entry passes,
        // because that document keeps its date, and only the reversal of the exit fails. DETALLE
        // was set to null just before, so a caller's write that survived would be seen.
        sql(QStringLiteral("CREATE TRIGGER FALLA_TRANSA FOR TRANSA BEFORE UPDATE AS BEGIN IF (NEW.FECHASENTAD IS NULL "
                           "AND OLD.FECHASENTAD IS NOT NULL) THEN EXCEPTION FALLA; END"));
        TTransaccionAsiento llamador(m_global, true);
        escribirCaller(llamador);
        EXPECT_FALSE(asentar(false));
    }
    EXPECT_TRUE(asentada());
    EXPECT_EQ(comprobantes(), 1);
    EXPECT_TRUE(detalleEntrada().isNull());
}

} // namespace

namespace {

TEST_F(AsentarSalidaTest, AnInteractivePostingShowsItsProgressAroundTheVoucherBuildersOwn) {
    // Two assets give the totals below: 2 steps for the voucher builder and 4 for the posting
    // around it.
    destino(OtraBodega);
    activoSalida({.n = 1});
    activoSalida({.n = 2});
    ASSERT_TRUE(asentar());
    const QStringList progreso = m_ui.progress();
    // The builder hides the progress when it finishes, so the posting has to show its own again
    // and repeat 1/4 before it goes on.
    const QStringList esperado = {
        QStringLiteral("progress \"Asentando Salida\" \"Asentando Salida\" 0/4"),
        QStringLiteral("progress item \"Generando Comprobante\""),
        QStringLiteral("progress 1/4"),
        QStringLiteral("progress \"Generando Comprobante\" \"Asentando comprobante de Salida\" 0/2"),
        QStringLiteral("progress 1/2"),
        QStringLiteral("progress 2/2"),
        QStringLiteral("progress hidden"),
        QStringLiteral("progress hidden"),
        QStringLiteral("progress \"Asentando Salida\" \"Generando Comprobante\" 0/4"),
        QStringLiteral("progress 1/4"),
        QStringLiteral("progress item \"Asentando Salida\""),
        QStringLiteral("progress 2/4"),
        QStringLiteral("progress 3/4"),
        QStringLiteral("progress 4/4"),
        QStringLiteral("progress 5/4"),
        QStringLiteral("progress hidden"),
    };
    EXPECT_EQ(progreso.mid(0, esperado.size()), esperado);
    // In batch there is none of the posting's own.
    ASSERT_TRUE(asentar(false, false));
    m_ui.clearCalls();
    ASSERT_TRUE(asentar(true, false));
    // The voucher builder's text, "Asentando comprobante de Salida", does not contain the phrase
    // searched for, so progress shown by the builder would not make this fail.
    EXPECT_FALSE(m_ui.progress().join(u' ').contains(QStringLiteral("Asentando Salida")));
}

} // namespace
