/*
 * Checks the amounts an asset has accumulated when a document takes it out. MontosSalida combines
 * the figures in MATERIAL, the monthly rows in SALAJUSTES and the posted valuation and impairment
 * documents into one TMontosActivo per asset. The tests set the working month and the rows first
 * and then call montos, since the result depends on where that month ends.
 */
#include "platform/db/Transaction.h"
#include "posting/U_MontosSalida.h"
#include "tests/posting/SalidaPrueba.h"

namespace {

class MontosSalidaTest : public SalidaPrueba {
protected:
    // Runs the calculation in a transaction of its own and returns the amounts by MATID, so asset
    // 1 is found under 101. The default argument leaves no month's depreciation out.
    std::map<int, TMontosActivo> montos(const TDepreciacionAnulada& anulada = {}) {
        db::Transaction tr(m_datos.BDActual, db::Isolation::RepeatableRead);
        return MontosSalida(m_global, tr, QString::number(Documento), anulada);
    }
};

TEST_F(MontosSalidaTest, AccumulatedValuesRunToTheEndOfTheWorkingMonthWithTheOpeningsOfTheAsset) {
    activo({.n = 1, .costo = 1000, .depreciacion = 10, .ajustexInf = 2, .aumento = 50, .disminucion = 20});
    activo({.n = 2, .costo = 500});
    sql(QStringLiteral("UPDATE MATERIAL SET AJUSTEXINF = 1, AUMENTO = 3, DISMINUCION = 4, AJUSTEADEP = 5, "
                       "DEPRECIACION = 6 WHERE MATID = 101"));
    // A closing row of the year before counts; the opening rows give their largest adjustments.
    sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, DEPRECIACION, AJUSTEADEP) "
                       "VALUES (101, 2023, '12', 21, 40, 8)"));
    sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, AJUSTEXINF, AJUSTEADEP) "
                       "VALUES (101, 2023, '00', 21, 70, 9)"));
    sql(QStringLiteral("UPDATE SALAJUSTES SET AJUSTEXINF = 30, AJUSTEADEP = 4 WHERE MATID = 101 AND ANO = 2024 AND "
                       "MES = '00'"));
    const auto m = montos();
    ASSERT_EQ(m.size(), 2u);
    const TMontosActivo& a = m.at(101);
    // 6 comes from MATERIAL, 40 from December 2023 and 30 from three months of 10 up to March. The
    // figure for earlier months leaves out both March and the 6 of MATERIAL, hence 40 + 20.
    EXPECT_EQ(a.depreciacion, 6 + 40 + 30);
    EXPECT_EQ(a.depreciacionAnterior, 40 + 20);
    EXPECT_EQ(a.ajustexInf, 1 + 6);
    EXPECT_EQ(a.aumento, 53);
    EXPECT_EQ(a.disminucion, 24);
    EXPECT_EQ(a.ajusteaDep, 5 + 8);
    // The opening rows of month 00 are not summed into the adjustments above; the largest value
    // among them counts, 70 against 30 and 9 against 4.
    EXPECT_EQ(a.ajustexInfApertura, 70);
    EXPECT_EQ(a.ajusteaDepApertura, 9);
    EXPECT_EQ(m.at(102).depreciacion, 0);
    EXPECT_EQ(m.at(102).ajustexInfApertura, 0);
}

TEST_F(MontosSalidaTest, DecemberRollsIntoTheNextYear) {
    m_global.MesTrabajo = QStringLiteral("12");
    activo({.n = 1, .depreciacion = 10});
    sql(QStringLiteral(
        "INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, DEPRECIACION) VALUES (101, 2024, '12', 21, 5)"));
    sql(QStringLiteral(
        "INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, DEPRECIACION) VALUES (101, 2025, '01', 21, 900)"));
    const TMontosActivo a = montos().at(101);
    // Three months of 10, then 7 that the fixture has between March and December, then the 5 of
    // December itself. The 900 of January 2025 lies past the end of the working month.
    EXPECT_EQ(a.depreciacion, 30 + 7 + 5);
    EXPECT_EQ(a.depreciacionAnterior, 30 + 7);
}

TEST_F(MontosSalidaTest, TheRowsAPostingZeroesLaterCountWithoutTheirDepreciation) {
    activo({.n = 1, .depreciacion = 10, .ajustexInf = 2});
    // A later year's opening row still gives its adjustment; its other rows never count.
    sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, AJUSTEXINF, DEPRECIACION) "
                       "VALUES (101, 2025, '00', 21, 80, 500)"));
    sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, AJUSTEXINF, DEPRECIACION) "
                       "VALUES (101, 2025, '03', 21, 60, 900)"));
    // A range takes the depreciation of its months out of both sums: March alone lowers 30 to 20
    // and leaves the earlier months at 20, while 02 to 04 leaves just January's 10. A range in
    // 2025 changes nothing. The adjustments of those months still count, so ajustexInf stays at 6
    // in each case.
    const struct {
        TDepreciacionAnulada anulada;
        double depreciacion, depreciacionAnterior;
    } casos[] = {
        {{}, 30, 20},
        {{.ano = 2024, .desde = QStringLiteral("03"), .hasta = QStringLiteral("03")}, 20, 20},
        {{.ano = 2024, .desde = QStringLiteral("03"), .hasta = QStringLiteral("13")}, 20, 20},
        {{.ano = 2024, .desde = QStringLiteral("02"), .hasta = QStringLiteral("04")}, 10, 10},
        {{.ano = 2025, .desde = QStringLiteral("01"), .hasta = QStringLiteral("13")}, 30, 20},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2-%3").arg(c.anulada.ano).arg(c.anulada.desde, c.anulada.hasta).toStdString());
        const TMontosActivo a = montos(c.anulada).at(101);
        EXPECT_EQ(a.depreciacion, c.depreciacion);
        EXPECT_EQ(a.depreciacionAnterior, c.depreciacionAnterior);
        EXPECT_EQ(a.ajustexInf, 6);
        EXPECT_EQ(a.ajustexInfApertura, 80);
    }
}

TEST_F(MontosSalidaTest, PostedValuationsAndImpairmentsOfEveryLineAreSummedBySignAndMark) {
    activo({.n = 1});
    activo({.n = 2});
    movimiento("VD", 1, 100, "S");
    movimiento("VD", 1, 40);
    movimiento("VD", 1, 7, "N");
    movimiento("VD", 1, -30, "S");
    movimiento("VD", 1, -12);
    movimiento("DE", 1, 0, nullptr, 25);
    movimiento("DE", 2, 0, nullptr, 8);
    movimiento("VD", 2, 900);
    // Pending documents do not count.
    sql(QStringLiteral("UPDATE TRANSA SET FECHASENTAD = NULL WHERE TRANSAID = 58"));
    const auto m = montos();
    const TMontosActivo& a = m.at(101);
    EXPECT_EQ(a.mejoras, 100);
    // 40 without a mark and 7 marked N: anything but S counts as no improvement. Negative amounts
    // are summed separately and keep their sign.
    EXPECT_EQ(a.aumentosSinMejora, 47);
    EXPECT_EQ(a.disminucionMejoras, -30);
    EXPECT_EQ(a.disminucionSinMejora, -12);
    EXPECT_EQ(a.deterioro, 25);
    EXPECT_EQ(m.at(102).deterioro, 8);
    EXPECT_EQ(m.at(102).aumentosSinMejora, 0);
}

} // namespace
