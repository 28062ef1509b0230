/*
 * Checks how a compound asset's value is shared among its components, first on the plain function
 * RepartirComponentes and then through the posting of a warehouse entry. The database tests build
 * the entry with activo and componente, post it with asentar, and compare the resulting rows as
 * text. Posting creates one asset per component plus balance rows in both books. asentar(false)
 * reverses the entry and must remove just what that entry created.
 */
#include "posting/U_Componentes.h"
#include "tests/posting/EntradaPrueba.h"

#include <functional>

namespace {

// porcentajes and partes run in parallel: the share expected for a percentage stands at the same
// index.
struct CasoReparto {
    std::vector<int> porcentajes;
    double total;
    std::vector<double> partes;
};

TEST(RepartirComponentes, EachShareHasTwoDecimalsAndTheLastTakesTheRest) {
    // Shares are rounded to two decimals and the last one is what remains. For 100.01 at 33, 33,
    // 34 the first two are 33.0033, so 33.00 each, and the last is 100.01 - 66 = 34.01. For 0.03
    // in halves, 0.015 rounds up to 0.02 and leaves 0.01. In the row ending in 0 percent, 3 + 7.01
    // already makes 10.01, so the remainder is 0.
    const CasoReparto casos[] = {
        {{33, 33, 34}, 1000, {330, 330, 340}},
        {{33, 33, 34}, 100.01, {33, 33, 34.01}},
        {{50, 50}, 0.03, {0.02, 0.01}},
        {{30, 70, 0}, 10.01, {3, 7.01, 0}},
        {{100}, -250.5, {-250.5}},
    };
    for (const CasoReparto& c : casos) {
        SCOPED_TRACE(c.total);
        // The four amounts differ (the total, its double, its tenth and zero), so a share computed
        // from the wrong one would show up in the sums below.
        const std::vector<TValoresComponente> partes =
            RepartirComponentes(c.porcentajes, {c.total, c.total * 2, c.total / 10, 0});
        ASSERT_EQ(partes.size(), c.partes.size());
        double suma = 0, sumaNiif = 0, sumaDep = 0;
        for (std::size_t i = 0; i < partes.size(); ++i) {
            EXPECT_NEAR(partes[i].valor, c.partes[i], 1e-9) << i;
            EXPECT_EQ(partes[i].depreciacionNiif, 0) << i;
            suma += partes[i].valor;
            sumaNiif += partes[i].valorNiif;
            sumaDep += partes[i].depreciacion;
        }
        // The parts must add up to the total without a lost cent; the tolerance only covers the
        // binary representation of decimals.
        EXPECT_NEAR(suma, c.total, 1e-9);
        EXPECT_NEAR(sumaNiif, c.total * 2, 1e-9);
        EXPECT_NEAR(sumaDep, c.total / 10, 1e-9);
    }
}

// An entry to the warehouse whose first line is a compound asset.
class ComponentesTest : public EntradaPrueba {
protected:
    void SetUp() override {
        EntradaPrueba::SetUp();
        encabezado("DESTINO", Bodega);
    }
    // The join through MATERIALSELF keeps just the assets that hang from a principal. Ordering by
    // CODIGO makes the text comparison stable whatever the order of insertion.
    QString componentes() {
        return consulta(QStringLiteral(
            "SELECT M.CODIGO, M.CODIGOCOMP, M.DESMAT, M.VALORCOMP, M.VALORCOMPNIIF, M.DEPRECIACION, M.TADQUISICION, "
            "M.MESINI, M.ANOINI, S.MATIDCOMP FROM MATERIAL M JOIN MATERIALSELF S ON S.MATID = M.MATID WHERE "
            "S.MATIDCOMP IS NOT NULL ORDER BY M.CODIGO"));
    }
};

// With 100.01 and a depreciation of 10, the shares of 33, 33 and 34 percent give values of 33, 33
// and 34.01, and depreciations of 3.3, 3.3 and 3.4.
TEST_F(ComponentesTest, ThePrincipalsValueIsSharedOutAndEachComponentGetsARowPerCreatedPeriod) {
    activo({.n = 1, .costo = 100.01, .respons = Luis, .depreciacion = 10});
    componente(1, "C1", 33);
    componente(1, "C2", 33, "R");
    componente(1, "C3", 34);
    sql(QStringLiteral("UPDATE MATERIAL SET DESCRIP = 'Silla de tres piezas' WHERE MATID = 101"));
    // C2 alone gets a description, so one posting shows both outcomes: C2 keeps its own, while C1
    // and C3 take the principal's.
    sql(QStringLiteral("UPDATE DEENTRADAACTCOMP SET DESCRIP = 'Espaldar' WHERE CODIGOCOMP = 'C2'"));
    // asentar answers true when the posting is refused, so false means success; the collected
    // messages are printed if it fails.
    ASSERT_FALSE(asentar()) << m_ui.messageTexts().join(u'\n').toStdString();
    // Its own description, else the principal's.
    EXPECT_EQ(consulta(QStringLiteral("SELECT CAST(DESCRIP AS VARCHAR(40)) FROM MATERIAL WHERE CODIGO STARTING WITH "
                                      "'A1-' ORDER BY CODIGO")),
              QStringLiteral("Silla de tres piezas | Espaldar | Silla de tres piezas"));
    EXPECT_EQ(componentes(), QStringLiteral("A1-C1 C1 Pieza C1 33 33 3.3 FC 03 2024 101 | "
                                            "A1-C2 C2 Pieza C2 33 33 3.3 FC 03 2024 101 | "
                                            "A1-C3 C3 Pieza C3 34.01 34.01 3.4 FC 03 2024 101"));
    EXPECT_EQ(uno(QStringLiteral("SELECT PRINCIPAL FROM MATERIAL WHERE MATID = 101")).toString(), QStringLiteral("S"));
    // The created periods from the entry's month, March and April, in both books, at the principal's place.
    EXPECT_EQ(consulta(QStringLiteral("SELECT M.CODIGO, S.MES, S.SERVICIOID, S.RESPONSABLE, S.ESTADO, S.ENSERVICIO, "
                                      "S.VUTIL, S.VALORCOMP, S.MATIDCOMPONENTE FROM SALAJUSTES S JOIN MATERIAL M ON "
                                      "M.MATID = S.MATID WHERE M.CODIGO = 'A1-C2' ORDER BY S.MES")),
              QStringLiteral("A1-C2 03 30 40 R N 60 33 101 | A1-C2 04 30 40 R N 60 33 101"));
    // The second book has its own useful life, 72 against the 60 of the first, so the two tables
    // cannot be checked with one expectation.
    EXPECT_EQ(consulta(QStringLiteral("SELECT S.MES, S.VUTIL, S.VALORCOMPNIIF FROM SALAJUSTESNIIF S JOIN MATERIAL M ON "
                                      "M.MATID = S.MATID WHERE M.CODIGO = 'A1-C3' ORDER BY S.MES")),
              QStringLiteral("03 72 34.01 | 04 72 34.01"));
}

TEST_F(ComponentesTest, TheCreatedPeriodsReachIntoTheNextYear) {
    // The last created period is January 2025: the component gets March and April 2024 and January
    // 2025, in both books.
    variable("GAF_ULTPERIODOCREA", "01");
    variable("GAF_ULTANOCREA", "2025");
    activo({.n = 1, .costo = 100});
    // A table name cannot be a bound parameter, so it is joined into the text from these two
    // literals. The principal needs its January row in both books because both are compared below.
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
        sql(QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                QStringLiteral(" (MATID, ANO, MES, DEPRECIACION) VALUES (?, 2025, '01', 0)"),
            {matid(1)});
    componente(1, "C1", 100);
    ASSERT_FALSE(asentar()) << m_ui.messageTexts().join(u'\n').toStdString();
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
        EXPECT_EQ(consulta(QStringLiteral("SELECT S.ANO, S.MES FROM ") + QString::fromLatin1(tabla) +
                           QStringLiteral(" S JOIN MATERIAL M ON M.MATID = S.MATID WHERE M.CODIGO = 'A1-C1' ORDER BY "
                                          "S.ANO, S.MES")),
                  QStringLiteral("2024 03 | 2024 04 | 2025 01"))
            << tabla;
}

// The header's CO appears as RC in LEASING, in the row of each created month and not only in that
// of the entry.
TEST_F(ComponentesTest, ALoanForUsePrincipalGivesItsTenureToItsComponents) {
    encabezado("TIPOSAL", QStringLiteral("CO"));
    activo({.n = 1, .costo = 1000});
    componente(1, "C1", 100);
    ASSERT_FALSE(asentar()) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(consulta(QStringLiteral("SELECT S.MES, S.LEASING FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID "
                                      "WHERE M.CODIGO = 'A1-C1' ORDER BY S.MES")),
              QStringLiteral("03 RC | 04 RC"));
}

// The cases share one database and build on each other, so their order cannot change. C1 at 50
// plus C2 at 49 makes 99; raising C1 to 52 makes 101; setting both to 50 makes 100, which lets the
// third case get past the sum and reach the check of the code.
TEST_F(ComponentesTest, RefusalsNameTheSumOrTheCodeAndLeaveNothing) {
    activo({.n = 1, .costo = 1000});
    activo({.n = 2, .costo = 1000});
    componente(2, "C1", 50);
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString mensaje;
    } casos[] = {
        {"99 percent", [&] { componente(2, "C2", 49); },
         QStringLiteral("La suma de los componentes no es igual al valor: 99, para el activo: A2")},
        {"101 percent",
         [&] { sql(QStringLiteral("UPDATE DEENTRADAACTCOMP SET PORCENTAJEVALOR = 52 WHERE CODIGOCOMP = 'C1'")); },
         QStringLiteral("La suma de los componentes no es igual al valor: 101, para el activo: A2")},
        {"existing code",
         [&] {
             // Without a WHERE this changes both components at once. The sum must be right here,
             // or the refusal would again be about the percentages.
             sql(QStringLiteral("UPDATE DEENTRADAACTCOMP SET PORCENTAJEVALOR = 50"));
             sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (150, 'A2-C2')"));
         },
         QStringLiteral("Generó Advertencia al crear el Activo A2, Componente C2, ya existe un activo con el código "
                        "A2-C2")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        // The snapshot is taken after preparar, whose own changes to the database must not count
        // as traces of the refused posting.
        const QStringList antes = estado();
        m_ui.clearCalls();
        EXPECT_TRUE(asentar());
        // value(0) gives an empty string when there is no message, so a silent refusal fails the
        // comparison instead of reading past the list.
        EXPECT_EQ(m_ui.messageTexts().value(0), c.mensaje);
        EXPECT_EQ(estado(), antes);
    }
}

TEST_F(ComponentesTest, TheReversalDeletesOnlyTheComponentsOfItsLine) {
    activo({.n = 1, .costo = 1000});
    componente(1, "C1", 40);
    componente(1, "C2", 60);
    // A component another document attached to the same principal.
    sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, CODIGOCOMP) VALUES (160, 'A1-X9', 'X9')"));
    sql(QStringLiteral("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) VALUES (160, 101)"));
    ASSERT_FALSE(asentar());
    // Three links exist before the reversal: A1-C1 and A1-C2 from this entry, and A1-X9 inserted
    // by hand.
    ASSERT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM MATERIALSELF WHERE MATIDCOMP = 101")).toInt(), 3);
    ASSERT_FALSE(asentar(false)) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(consulta(QStringLiteral("SELECT M.CODIGO FROM MATERIAL M JOIN MATERIALSELF S ON S.MATID = M.MATID WHERE "
                                      "S.MATIDCOMP = 101")),
              QStringLiteral("A1-X9"));
    // The balance rows must go with their components. The prefix 'A1-C' matches the two deleted
    // codes and not A1-X9.
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID WHERE "
                                 "M.CODIGO STARTING WITH 'A1-C'"))
                  .toInt(),
              0);
    // Still the principal of the one left.
    EXPECT_EQ(uno(QStringLiteral("SELECT PRINCIPAL FROM MATERIAL WHERE MATID = 101")).toString(), QStringLiteral("S"));
}

// A movement of a later document on the component is enough to stop the whole reversal, and the
// state before and after must be equal: no partial deletion.
TEST_F(ComponentesTest, AComponentWithMovementsRefusesTheReversal) {
    activo({.n = 1, .costo = 1000});
    componente(1, "C1", 100);
    ASSERT_FALSE(asentar());
    // From here on this local name hides the helper componente, so components have to be added
    // above.
    const int componente = uno(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = 'A1-C1'")).toInt();
    sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO) VALUES (7, "
                       "'2024-03-20', 'TR', '01', '0002', '03', 2024)"));
    sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID) VALUES (70, 7, ?)"), {componente});
    const QStringList antes = estado();
    EXPECT_TRUE(asentar(false));
    EXPECT_EQ(estado(), antes);
    const QStringList lineas = advertencias();
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral(" El Activo Componente: A1-C1-C1 no pudo ser eliminado, tiene "
                                                    "movimiento, no se puede reversar entrada")))
        << lineas[0].toStdString();
}

} // namespace
