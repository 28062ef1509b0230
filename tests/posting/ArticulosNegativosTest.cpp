/*
 * Checks the run that cancels negative net values: it posts a voucher in the accounting database
 * and lowers the month's depreciation in the company database. The fixture seeds the variables,
 * services and a group, and each test adds assets, starts the run through `aceptar` and reads the
 * outcome back from both databases, the warnings and the recorded messages. What the tests share
 * is the voucher key CC 01 NEG1 and the default group, so a second run in one test succeeds only
 * if the first wrote no voucher. The last test calls the selection alone, without posting.
 */
#include "posting/U_ArticulosNegativos.h"
#include "tests/posting/ComprobantePrueba.h"

namespace {

using interaction::MessageKind;

// Compared as a whole with the message shown, so its spelling and the space before the line break
// are part of the expectation.
const QString kAdvertencias = QStringLiteral(
    "Se Produjeron Advertencias al Asentar o Reversar el Comprobante de Depreciación. \nCorrijalos e Intententelo de "
    "Nuevo");

// The negative net values of March 2024 in a government entity with integration on: the group G1
// with own 516005/168505, leasing 516010/168510 and comodato 516015/168515 in both charts, the
// warehouse "BOD" (service 31) and the service "S01" (32).
class ArticulosNegativosTest : public ComprobantePrueba {
protected:
    void SetUp() override {
        ComprobantePrueba::SetUp();
        variable("GAF_INTEGRACONTA", "S");
        variable("GAF_SERBODEGA", "BOD");
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (31, 'BOD', 'S')"));
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (32, 'S01', 'N')"));
        // The group assets fall into when they name none. Own, leasing and comodato have separate
        // account pairs, so a line posted to the wrong block shows in its account code.
        m_grupo = grupo("G1", {{"CTA_INV", cuentaAmbas("163505")},
                               {"CTA_DEPEDB", cuentaAmbas("516005")},
                               {"CTA_DEPECR", cuentaAmbas("168505")},
                               {"CTA_DEPLDB", cuentaAmbas("516010")},
                               {"CTA_DEPLCR", cuentaAmbas("168510")},
                               {"CTA_DEPCDB", cuentaAmbas("516015")},
                               {"CTA_DEPCCR", cuentaAmbas("168515")}});
    }
    // The warnings are closed before the base class takes down what it set up.
    void TearDown() override {
        m_global.CerrarAdvertencias();
        ComprobantePrueba::TearDown();
    }

    // An asset of March whose net value is 1000 - 1000 accumulated depreciation - `depreciacion`;
    // its id.
    struct Activo {
        const char* codigo;
        // With 1000 of value and 1000 already accumulated, this amount is exactly how far the net
        // value lies below zero: 150 gives -150, and 0 gives a net of zero, which is not negative.
        double depreciacion = 150;
        // Null is stored as SQL NULL and marks an own asset; the tests use "L" and "EL" for
        // leasing, "C" and "EC" for comodato.
        const char* leasing = nullptr;
        int servicio = 32;
        const char* enServicio = "S";
        // An empty QVariant is bound as NULL, so by default the asset is not written off, and
        // `fecDepre` likewise starts without a mark.
        QVariant baja = {};
        QVariant fecDepre = {};
        // 0 stands for the fixture's `m_grupo`, which a default inside this nested struct cannot
        // refer to; `activo` makes the replacement.
        int grupo = 0;
        const char* tipoBien = "M";
    };
    int activo(const Activo& a) {
        // The asset is inserted first because its generated id is the key of the balance row
        // below.
        const int matId =
            m_datos.BDActual
                .scalar(
                    QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, EXISTENCIA, MESINI, ANOINI, FEC_BAJA, "
                                   "FEC_DEPRE, TIPOBIEN) VALUES (?, 'BIEN', 1, '01', 2020, ?, ?, ?) RETURNING MATID"),
                    {QString::fromLatin1(a.codigo), a.baja, a.fecDepre, QString::fromLatin1(a.tipoBien)})
                .toInt();
        sql(QStringLiteral(
                "INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, ENSERVICIO, LEASING, "
                "VALORCOMP, SADEPRECIACION, DEPRECIACION) VALUES (?, 2024, '03', ?, ?, ?, ?, 1000, 1000, ?)"),
            {matId, a.grupo ? a.grupo : m_grupo, a.servicio, QString::fromLatin1(a.enServicio),
             a.leasing ? QVariant(QString::fromLatin1(a.leasing)) : QVariant(), a.depreciacion});
        return matId;
    }
    // The defaults match the number inside `obs`; a test that posts under another number cannot
    // compare its lines with that text.
    TArticulosNegativos::TFoco aceptar(const char* prefijo = "01", const char* numero = "NEG1",
                                       const TFiltroNegativos& filtro = {}) {
        return m_reglas.Aceptar(QString::fromLatin1(prefijo), QString::fromLatin1(numero), filtro);
    }
    // The voucher's lines "code D|C amount third-party centre kind document niif text" in their order;
    // its headers with their totals in hundredths.
    QStringList lineas() {
        QStringList l;
        // The column order here must match the chain of `arg` calls below, since each call fills
        // the lowest placeholders still left. Ordering by DMVID lets the tests check the sequence
        // of the lines as well as their content.
        db::Statement q(
            m_datos.BDContable,
            QStringLiteral("SELECT P.CODIGO, D.TIPOCD, D.VALORTRA, D.TERID, D.CENID, D.TIPDOCUM, D.NRODOCUM, "
                           "D.VALORTRANIIF, D.OBSTRA FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = D.PUCID "
                           "ORDER BY D.DMVID"));
        db::Transaction tr(m_datos.BDContable);
        q.execute(tr);
        while (q.next())
            l << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(q.asString(0).trimmed(), q.asString(1))
                     .arg(q.asDouble(2), 0, 'f', 2)
                     .arg(q.asInt(3))
                     .arg(q.asInt(4))
                     .arg(q.asString(5).trimmed(), q.asString(6).trimmed())
                     .arg(q.asDouble(7))
                     .arg(q.asString(8));
        return l;
    }
    QStringList cabeceras() {
        // The totals are multiplied by 100 and cast to integers so that they compare as plain
        // text: 150.00 reads 15000. A NULL in any concatenated column would turn the whole header
        // into NULL, so an unfilled column also fails the comparison.
        return PrimeraColumna(m_datos.BDContable,
                              QStringLiteral("SELECT CODCOMP || ' ' || CODPREFIJO || ' ' || NUMERO || ' ' || "
                                             "CAST(CAST(FECHA AS DATE) AS VARCHAR(12)) || ' ' || PERIODO || ' ' || "
                                             "IMPORTADO || ' ' || SUCID || ' ' || AREADID || ' ' || "
                                             "CAST(TOTDB * 100 AS INTEGER) || ' ' || CAST(TOTCR * 100 AS INTEGER) || "
                                             "' ' || OBS FROM MOVI ORDER BY MOVID"));
    }
    QString depreciacion(int matId) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT DEPRECIACION FROM SALAJUSTES WHERE MATID = ? AND ANO = 2024 AND MES = '03'"),
                    {matId})
            .toString();
    }
    // A NULL mark becomes an invalid date, whose text is empty; that is why the tests compare an
    // unmarked asset with `QString()`.
    QString marca(int matId) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FEC_DEPRE FROM MATERIAL WHERE MATID = ?"), {matId})
            .toDate()
            .toString(Qt::ISODate);
    }
    const QString obs = QStringLiteral("Depreciacion desde Dozaviv Izuvi Numero NEG1");

    // Declared before `m_reglas` because members are built in declaration order and `m_reglas`
    // receives this object in its constructor.
    TGLobalAC m_ac{m_global};
    TArticulosNegativos m_reglas{m_global, m_ac};
    int m_grupo = 0;
};

// The correction runs opposite to a depreciation: 168505 is debited and 516005 credited with the
// 150 in excess. The month's depreciation drops from 150 to 0, so the net becomes 1000 - 1000 - 0
// = 0. The voucher carries the last day of March, while the asset's mark carries the first.
TEST_F(ArticulosNegativosTest, AnOwnAssetGetsItsPairOfLinesAndItsMonthsDepreciationLoweredToANetOfZero) {
    const int matId = activo({.codigo = "A1", .depreciacion = 150});
    EXPECT_EQ(aceptar(), TArticulosNegativos::TFoco::Ninguno);
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("168505 D 150.00 1 1 CC 01NEG1 0 ") + obs,
                                     QStringLiteral("516005 C 150.00 1 1 CC 01NEG1 0 ") + obs}));
    EXPECT_EQ(cabeceras(), QStringList{QStringLiteral("CC 01 NEG1 31-MAR-2024 03 S 1 1 15000 15000 ") + obs});
    EXPECT_EQ(depreciacion(matId), QStringLiteral("0"));
    EXPECT_EQ(marca(matId), QStringLiteral("2024-03-01"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Proceso Terminado con Exito")});
}

TEST_F(ArticulosNegativosTest, WarehouseOutOfServiceWrittenOffAndNonNegativeAssetsAreLeftAlone) {
    const int negativo = activo({.codigo = "A1", .depreciacion = 40});
    // Each of these differs from A1 in one condition for being selected, apart from the amount; A5
    // sits on the boundary, with a net value of exactly zero.
    const int intactos[] = {activo({.codigo = "A2", .servicio = 31}), activo({.codigo = "A3", .enServicio = "N"}),
                            activo({.codigo = "A4", .baja = QDate(2024, 3, 2)}),
                            activo({.codigo = "A5", .depreciacion = 0})};
    aceptar();
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("168505 D 40.00 1 1 CC 01NEG1 0 ") + obs,
                                     QStringLiteral("516005 C 40.00 1 1 CC 01NEG1 0 ") + obs}));
    EXPECT_EQ(depreciacion(negativo), QStringLiteral("0"));
    for (const int matId : intactos) {
        SCOPED_TRACE(matId);
        // A5, the last one, had a depreciation of 0 from the start, so 0 means untouched for it;
        // the other three must still hold the default 150.
        EXPECT_EQ(depreciacion(matId), matId == intactos[3] ? QStringLiteral("0") : QStringLiteral("150"));
        EXPECT_EQ(marca(matId), QString());
    }
}

// A3 and A4 carry different comodato marks but share one pair of lines, 30 + 5 = 35. The three
// blocks add up to 10 + 20 + 35 = 65 on each side, which the header shows as 6500.
TEST_F(ArticulosNegativosTest, LeasingAndComodatoAssetsGoToTheirBlocksAndTheVoucherStaysBalanced) {
    activo({.codigo = "A1", .depreciacion = 10});
    activo({.codigo = "A2", .depreciacion = 20, .leasing = "EL"});
    activo({.codigo = "A3", .depreciacion = 30, .leasing = "EC"});
    activo({.codigo = "A4", .depreciacion = 5, .leasing = "C"});
    aceptar();
    const QString fin = QStringLiteral(" 1 1 CC 01NEG1 0 ") + obs;
    EXPECT_EQ(lineas(), (QStringList{QStringLiteral("168505 D 10.00") + fin, QStringLiteral("516005 C 10.00") + fin,
                                     QStringLiteral("168510 D 20.00") + fin, QStringLiteral("516010 C 20.00") + fin,
                                     QStringLiteral("168515 D 35.00") + fin, QStringLiteral("516015 C 35.00") + fin}));
    EXPECT_EQ(cabeceras(), QStringList{QStringLiteral("CC 01 NEG1 31-MAR-2024 03 S 1 1 6500 6500 ") + obs});
}

// The depreciation is still lowered to 0, which shows that the asset went through the run and only
// its earlier date was left alone.
TEST_F(ArticulosNegativosTest, AFullyDepreciatedMarkAlreadySetIsKept) {
    const int matId = activo({.codigo = "A1", .fecDepre = QDate(2023, 11, 1)});
    aceptar();
    EXPECT_EQ(marca(matId), QStringLiteral("2023-11-01"));
    EXPECT_EQ(depreciacion(matId), QStringLiteral("0"));
}

TEST_F(ArticulosNegativosTest, ASecondRunWithTheSameKeysIsRefusedAndChangesNothing) {
    const int matId = activo({.codigo = "A1"});
    aceptar();
    // Made negative again: the voucher's keys are taken.
    sql(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 70 WHERE MATID = ?"), {matId});
    // Drops the success message of the first run, so that the check at the end sees only what the
    // refused run says.
    m_ui.clearCalls();
    aceptar();
    EXPECT_EQ(cabeceras().size(), 1);
    // At 70 the asset is negative again and would be lowered to 0 if the run went ahead; keeping
    // 70 shows that the taken key stopped the company side too.
    EXPECT_EQ(depreciacion(matId), QStringLiteral("70"));
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("El Comprobante de Contabilidad CC01NEG1 Ya Existe ")});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kAdvertencias});
}

TEST_F(ArticulosNegativosTest, AnyWarningOfTheVoucherLeavesBothDatabasesAsTheyWere) {
    // G2 has only the pair for own assets, so a leasing asset finds neither of its accounts. G3
    // has both, but its credit account is left out of the accounting chart.
    const int sinLeasing = grupo("G2", {{"CTA_DEPEDB", cuentaAmbas("516099")}, {"CTA_DEPECR", cuentaAmbas("168599")}});
    const int fueraDeContabilidad =
        grupo("G3", {{"CTA_DEPEDB", cuentaAmbas("516098")}, {"CTA_DEPECR", cuentaAmbas("168598", false)}});
    const struct {
        const char* caso;
        Activo activo;
        QStringList lineas;
    } casos[] = {
        {"a leasing asset of a group without leasing accounts",
         {.codigo = "B1", .leasing = "L", .grupo = sinLeasing},
         {QStringLiteral("No Existe la Cuenta de Depreciacion Debito Leasing  para el Grupo Contable G2"),
          QStringLiteral("No Existe la Cuenta de Depreciacion Credito Leasing para el Grupo Contable G2"),
          // Its asset gives no line either.
          QStringLiteral("Comprobante de Depreciación CC01NEG1\n\r:No Insertado:  No Se  Depreciacion Ningún Articulo "
                         "Este Mes ")}},
        {"an account missing in the accounting chart",
         {.codigo = "B2", .grupo = fueraDeContabilidad},
         {QStringLiteral("No Existe la Cuenta de Depreciacion Credito en la Base de Datos Contable 168598"),
          QStringLiteral("Comprobante de Depreciación CC01NEG1\n\r:No Insertado: No Existe la Cuenta de Depreciacion "
                         "Credito en la Base de Datos Contable 168598")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Removes the balance row of the previous case, which is still negative because nothing
        // was posted; otherwise its asset would be selected again and add its own warnings.
        sql(QStringLiteral("DELETE FROM SALAJUSTES"));
        const int matId = activo(c.activo);
        m_ui.clearCalls();
        // Both cases use the same voucher key, which works because the refused run leaves no
        // header behind.
        aceptar();
        EXPECT_TRUE(cabeceras().isEmpty());
        EXPECT_TRUE(lineas().isEmpty());
        EXPECT_EQ(depreciacion(matId), QStringLiteral("150"));
        EXPECT_EQ(marca(matId), QString());
        EXPECT_EQ(advertencias().join(QStringLiteral("\r\n")), c.lineas.join(QStringLiteral("\r\n")));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{kAdvertencias});
    }
}

TEST_F(ArticulosNegativosTest, TheGatesStopWithTheirMessagesBeforeAnythingIsWritten) {
    activo({.codigo = "A1"});
    // The order of the cases matters: the last one turns the integration off and nothing turns it
    // on again, so a case added after it would meet that gate as well.
    const struct {
        const char* caso;
        const char* prefijo;
        const char* numero;
        std::function<void()> preparar;
        // The field the form should return to: only a missing prefix or number names one. A prefix
        // of blanks counts as missing.
        TArticulosNegativos::TFoco foco;
        QString mensaje;
    } casos[] = {
        {"no prefix", " ", "NEG1", [] {}, TArticulosNegativos::TFoco::Prefijo,
         QStringLiteral("Debe configurar el Prefijo del Comprobante!!")},
        {"no number", "01", "", [] {}, TArticulosNegativos::TFoco::Numero,
         QStringLiteral("Debe configurar el Número del Comprobante!!")},
        {"a prefix the accounting database lacks", "09", "NEG1", [] {}, TArticulosNegativos::TFoco::Ninguno,
         kAdvertencias},
        {"no integration", "01", "NEG1", [this] { variable("GAF_INTEGRACONTA", "N"); },
         TArticulosNegativos::TFoco::Ninguno, QStringLiteral("Debe configurar la Integracion Contable!!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_ui.clearCalls();
        c.preparar();
        EXPECT_EQ(aceptar(c.prefijo, c.numero), c.foco);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
        EXPECT_TRUE(cabeceras().isEmpty());
    }
    // Only the unknown prefix writes a warnings line; the other gates answer with a message alone,
    // and the run after it leaves the line in place.
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("El prefijo de Contabilidad 09 No Existe ")});
}

TEST_F(ArticulosNegativosTest, TheFiltersNarrowTheSelectionAsBoundValuesQuotesIncluded) {
    const int otro = cuentaAmbas("163510");
    // An inventory account is enough for this group, because the test only selects and does not
    // post.
    const int grupoOtro = grupo("G9", {{"CTA_INV", otro}});
    activo({.codigo = "A1"});
    activo({.codigo = "B1", .tipoBien = "I"});
    activo({.codigo = "C1", .grupo = grupoOtro});
    // A bound left out leaves that side of the range open. In the range "b1" to "C0", B1 is found
    // although the bound is in lower case, and C1 falls just after the end. A lone quote sorts
    // before the letters, so as a lower bound it excludes nothing.
    const struct {
        const char* caso;
        TFiltroNegativos filtro;
        QStringList codigos;
    } casos[] = {
        {"none", {}, {QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1")}},
        {"asset codes",
         {.articuloIni = QStringLiteral("b1"), .articuloFin = QStringLiteral("C0")},
         {QStringLiteral("B1")}},
        // A quote is a character like any other: "B'" sorts before "B1", "B1' OR '1'='1" after it.
        {"a quote",
         {.articuloIni = QStringLiteral("B'"), .articuloFin = QStringLiteral("B1' OR '1'='1")},
         {QStringLiteral("B1")}},
        {"a quote finding nothing",
         {.articuloIni = QStringLiteral("'")},
         {QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1")}},
        {"accounts", {.cuentaIni = QStringLiteral("163510")}, {QStringLiteral("C1")}},
        {"accounts to", {.cuentaFin = QStringLiteral("163505")}, {QStringLiteral("A1"), QStringLiteral("B1")}},
        {"movables", {.tipo = QStringLiteral("Bien Mueble")}, {QStringLiteral("A1"), QStringLiteral("C1")}},
        {"real estate", {.tipo = QStringLiteral("Bien Inmueble")}, {QStringLiteral("B1")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // `Seleccion` reads inside the transaction its caller gives it; each case opens its own,
        // which ends with the iteration.
        db::Transaction tr(m_datos.BDActual);
        QStringList codigos;
        for (const TArticuloNegativo& a : m_reglas.Seleccion(tr, c.filtro))
            codigos << a.codigo + QStringLiteral(" ") + QString::number(a.costo);
        QStringList esperados;
        // Every asset here has the default depreciation, so the cost expected for each is 1000 -
        // 1000 - 150 = -150: the selection returns the net value with its sign.
        for (const QString& codigo : c.codigos)
            esperados << codigo + QStringLiteral(" -150");
        EXPECT_EQ(codigos, esperados);
    }
}

} // namespace
