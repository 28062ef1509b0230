#include "posting/U_DepreciacionLineal.h"
#include "tests/posting/DepreciacionMesPrueba.h"

namespace {

using interaction::MessageKind;
using interaction::Result;

const QString PreguntaCorrida = QStringLiteral("Calcular Depreciación Para el Año 2024 y Mes Marzo ?");

// Assets of 1,200 over 12 months: 100 a month in either book.
class CorridaDepreciacionTest : public DepreciacionMesPrueba {
protected:
    void correr(Result respuesta = Result::Yes) {
        m_ui.answer(respuesta);
        DepreciacionLineal(m_global, m_ac);
    }
    // The run went through: the question, then the success.
    void exitosa() {
        ASSERT_EQ(m_ui.messages().size(), 2u) << m_ui.transcript().join(u'\n').toStdString();
        EXPECT_EQ(m_ui.messages()[0].text, PreguntaCorrida);
        EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);
        EXPECT_EQ(m_ui.messages()[1].kind, MessageKind::Information);
        EXPECT_EQ(m_ui.messages()[1].text, QStringLiteral("Operación Exitosa!!"));
    }
};

TEST_F(CorridaDepreciacionTest, APrivateCompanyDepreciatesBothBooksWithTheirAccumulatedColumnsAndAuditRows) {
    // A1 from nothing; A2 with 1,150 used up in February takes the 50 left and its mark again;
    // A3 marked in the month with most of its value left loses the mark.
    activo({.n = 1});
    activo({.n = 2, .marca = QDate(2024, 3, 1), .marcaNiif = QDate(2024, 3, 1)});
    activo({.n = 3, .marca = QDate(2024, 3, 1), .marcaNiif = QDate(2024, 3, 1)});
    filas({.n = 1});
    filas({.n = 2, .mes = "02", .depreciacion = 1150.0});
    filas({.n = 2, .depreciacion = 50.0});
    filas({.n = 3, .mes = "02", .depreciacion = 200.0});
    filas({.n = 3, .depreciacion = 999.0});
    filas({.n = 3, .mes = "04", .depreciacion = 999.0});
    correr();
    exitosa();
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(depreciacion(tabla, 1), 100);
        EXPECT_EQ(depreciacion(tabla, 2), 50);
        EXPECT_EQ(valor(tabla, "SADEPRECIACION", 2).toDouble(), 1150);
        EXPECT_EQ(depreciacion(tabla, 3), 100);
        EXPECT_EQ(valor(tabla, "SADEPRECIACION", 3).toDouble(), 200);
        EXPECT_EQ(depreciacion(tabla, 3, 2024, "04"), 0);
    }
    for (const char* m : {"FEC_DEPRE", "FEC_DEPRENIIF"}) {
        EXPECT_EQ(marca(m, 2), QDate(2024, 3, 1));
        EXPECT_FALSE(marca(m, 3).isValid());
    }
    QStringList esperada{QStringLiteral("Calcular Depreciación de 03/2024")};
    for (int book = 0; book < 2; ++book)
        for (int n = 1; n <= 3; ++n)
            esperada << QStringLiteral("Calcular Depreciación de Artículo: A%1 03/2024").arg(n);
    QStringList escrita = auditoria();
    escrita.sort();
    esperada.sort();
    EXPECT_EQ(escrita, esperada);
    const QStringList progreso = m_ui.progress();
    EXPECT_TRUE(progreso.contains(QStringLiteral("progress \"Calculando depreciación bienes...\" \"\" 0/3")));
    EXPECT_TRUE(progreso.contains(QStringLiteral("progress \"Calculando depreciación bienes NIIF...\" \"\" 0/3")));
    EXPECT_EQ(m_ac.NombreNIIF, QStringLiteral("NIIF"));
}

TEST_F(CorridaDepreciacionTest, TheGatesRefuseBeforeAnythingIsWritten) {
    activo({.n = 1});
    filas({.n = 1, .depreciacion = 999.0});
    const QString antes = estado();
    const struct {
        const char* caso;
        std::vector<std::pair<const char*, const char*>> ajustes;
        bool pregunta;
        QString aviso;
    } casos[] = {
        {"two months after the lock",
         {{"GAF_PERIODOCERRADO", "01"}},
         false,
         QStringLiteral("El Año y Periodo Anteriores Debe Estar Cerrado Para Realizar el Calculo de la Depreciacion")},
        {"before the opening balances of the same year",
         {{"GAF_MESINI", "04"}, {"GAF_ANOINI", "2024"}},
         true,
         QStringLiteral("El Año 2024 y Mes Marzo son Inferiores al de Saldos Iniciales")},
        {"no warehouse",
         {{"GAF_SERBODEGA", ""}},
         true,
         QStringLiteral(
             "Debe Parametrizar Un Servicio/Bodega En Configuración-Generales El Proceso Sera Interrumpido")},
        {"locked",
         {{"GAF_PERIODOCERRADO", "03"}},
         false,
         QStringLiteral("El Periodo se Encuentra Cerrado hasta: Marzo - 2024")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_ui.clearCalls();
        GrabarConfiguracionCompleta(m_global);
        variable("GAF_SERBODEGA", "BOD");
        for (const auto& [clave, valor] : c.ajustes)
            variable(clave, valor);
        if (c.pregunta)
            m_ui.answer(Result::Yes);
        DepreciacionLineal(m_global, m_ac);
        QStringList esperados;
        if (c.pregunta)
            esperados << PreguntaCorrida;
        esperados << c.aviso;
        EXPECT_EQ(m_ui.messageTexts(), esperados);
        EXPECT_EQ(m_ui.messages().back().kind, MessageKind::Warning);
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(auditoria().isEmpty());
    }
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
}

TEST_F(CorridaDepreciacionTest, NoChangesNothingButTheNetCostMode) {
    activo({.n = 1, .marca = QDate(2024, 3, 1)});
    filas({.n = 1, .depreciacion = 999.0});
    const QString antes = estado();
    variable("GDEPCOSTONETO", "S");
    correr(Result::No);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{PreguntaCorrida});
    EXPECT_TRUE(m_global.DepreciarCostoNeto);
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
    variable("GDEPCOSTONETO", "N");
    correr(Result::No);
    EXPECT_FALSE(m_global.DepreciarCostoNeto);
}

TEST_F(CorridaDepreciacionTest, DecemberLockedAllowsJanuaryAndTheClosingAndOpeningPeriodsAreCalendarMonths) {
    const struct {
        const char* trabajo;
        int ano;
        const char* cerrado;
        int anoCerrado;
        const char* mes; // the month depreciated
    } casos[] = {
        {"01", 2025, "12", 2024, "01"},
        {"13", 2024, "11", 2024, "12"},
        {"00", 2024, "12", 2023, "01"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trabajo);
        m_ui.clearCalls();
        m_global.MesTrabajo = QString::fromLatin1(c.trabajo);
        m_global.AnoTrabajo = QString::number(c.ano);
        variable("GAF_PERIODOCERRADO", c.cerrado);
        m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QString::number(c.anoCerrado));
        activo({.n = ++n});
        filas({.n = n, .mes = c.mes, .ano = c.ano});
        m_ui.answer(Result::Yes);
        DepreciacionLineal(m_global, m_ac);
        ASSERT_EQ(m_ui.messageTexts().size(), 2) << m_ui.transcript().join(u'\n').toStdString();
        EXPECT_EQ(m_ui.messageTexts().back(), QStringLiteral("Operación Exitosa!!"));
        EXPECT_EQ(depreciacion("SALAJUSTES", n, c.ano, c.mes), 100);
        EXPECT_EQ(depreciacion("SALAJUSTESNIIF", n, c.ano, c.mes), 100);
        EXPECT_TRUE(auditoria().contains(QStringLiteral("Calcular Depreciación de ") + QString::fromLatin1(c.trabajo) +
                                         u'/' + QString::number(c.ano)));
    }
}

TEST_F(CorridaDepreciacionTest, EachCompanyTypeHasItsSecondBookAndKeepsTheProductionAssetsMonth) {
    // A1 in service outside the warehouse; A2 in the warehouse and A3 in a warehouse-type
    // service, both without exclusion; A4 in the warehouse, excluded after the month; A5 by hours
    // of work, with the production dialog's depreciation and mark of the month.
    const struct {
        const char* tipo;
        double niif[4]; // A1..A4 in the second book
        QString progreso;
    } casos[] = {
        {"P", {100, 100, 100, 1200}, QStringLiteral("Calculando depreciación bienes NIIF...")},
        {"E", {100, 0, 0, 1200}, QStringLiteral("Calculando depreciación bienes NICSP...")},
        {"O", {55, 55, 55, 55}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        m_ui.clearCalls();
        for (const char* t : {"SALAJUSTES", "SALAJUSTESNIIF", "MATERIAL WHERE MATID > 100"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        variable("GAF_GTIPOEMPRESA", c.tipo);
        activo({.n = 1});
        activo({.n = 2});
        activo({.n = 3});
        activo({.n = 4, .exclusion = QDate(2024, 5, 1)});
        activo({.n = 5, .tipoDepre = "2", .marca = QDate(2024, 3, 1), .marcaNiif = QDate(2024, 3, 1)});
        fila("SALAJUSTES", {.n = 1});
        fila("SALAJUSTES", {.n = 2, .servicio = BOD});
        fila("SALAJUSTES", {.n = 3, .servicio = B02});
        fila("SALAJUSTES", {.n = 4, .servicio = BOD});
        fila("SALAJUSTES", {.n = 5, .vutil = 10000, .depreciacion = 70.0, .produccion = 7.0});
        for (int n = 1; n <= 4; ++n)
            fila("SALAJUSTESNIIF", {.n = n, .depreciacion = 55.0, .servicio = n == 1 ? S01 : n == 3 ? B02 : BOD});
        fila("SALAJUSTESNIIF", {.n = 5, .vutil = 10000, .depreciacion = 70.0, .produccion = 7.0});
        correr();
        exitosa();
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(depreciacion("SALAJUSTES", n), n == 4 ? 1200 : 100);
            EXPECT_EQ(depreciacion("SALAJUSTESNIIF", n), c.niif[n - 1]);
        }
        EXPECT_EQ(depreciacion("SALAJUSTES", 5), 70);
        EXPECT_EQ(depreciacion("SALAJUSTESNIIF", 5), 70);
        EXPECT_EQ(marca("FEC_DEPRE", 5), QDate(2024, 3, 1));
        EXPECT_EQ(marca("FEC_DEPRENIIF", 5), QDate(2024, 3, 1));
        const QStringList progreso = m_ui.progress().filter(QStringLiteral("Calculando depreciación bienes "));
        EXPECT_EQ(progreso.size(), c.progreso.isEmpty() ? 0 : 1) << progreso.join(u'\n').toStdString();
        if (!c.progreso.isEmpty() && !progreso.isEmpty()) {
            EXPECT_TRUE(progreso.front().contains(c.progreso)) << progreso.front().toStdString();
        }
    }
}

TEST_F(CorridaDepreciacionTest, AMonthHoldingAnEarlierRunsDepreciationEndsAsTheSameMonthFromNothing) {
    // A1 plain; A2 with a negative month; A3 excluded before the month; A4 changed its life in
    // the month, which the net-cost mode's remaining life sees; A5 by hours of work. The month,
    // April and January of the next year hold an earlier run's amounts, or nothing.
    const auto preparar = [&](bool anterior) {
        for (const char* t : {"SALAJUSTES", "SALAJUSTESNIIF", "MATERIAL WHERE MATID > 100"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        const auto mes = [&](double monto) { return anterior ? QVariant(monto) : QVariant(0.0); };
        activo({.n = 1});
        activo({.n = 2});
        activo({.n = 3, .exclusion = QDate(2024, 2, 1)});
        activo({.n = 4});
        activo({.n = 5, .tipoDepre = "2"});
        filas({.n = 1, .depreciacion = mes(1150.0)});
        filas({.n = 1, .mes = "04", .depreciacion = mes(1150.0)});
        filas({.n = 1, .mes = "01", .ano = 2025, .depreciacion = mes(1150.0)});
        filas({.n = 2, .depreciacion = mes(-50.0)});
        filas({.n = 3, .depreciacion = mes(1150.0)});
        filas({.n = 4, .mes = "02", .depreciacion = 100.0});
        filas({.n = 4, .vutil = 10, .depreciacion = mes(1150.0)});
        filas({.n = 5, .vutil = 10000, .depreciacion = 70.0, .produccion = 7.0});
    };
    for (const char* tipo : {"P", "E", "O"})
        for (const char* costoNeto : {"N", "S"}) {
            SCOPED_TRACE(std::string(tipo) + " net cost " + costoNeto);
            variable("GAF_GTIPOEMPRESA", tipo);
            variable("GDEPCOSTONETO", costoNeto);
            QString desdeNada;
            for (bool anterior : {false, true}) {
                m_ui.clearCalls();
                preparar(anterior);
                correr();
                exitosa();
                EXPECT_EQ(depreciacion("SALAJUSTES", 1), 100);
                // A government entity keeps no second book.
                for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
                    if (QString::fromLatin1(tabla) == u"SALAJUSTES" || QString::fromLatin1(tipo) != u"O") {
                        EXPECT_EQ(depreciacion(tabla, 1, 2024, "04"), 0) << tabla;
                        EXPECT_EQ(depreciacion(tabla, 1, 2025, "01"), 0) << tabla;
                    }
                EXPECT_EQ(depreciacion("SALAJUSTES", 2), 100);
                EXPECT_EQ(depreciacion("SALAJUSTES", 3), 0);
                EXPECT_EQ(depreciacion("SALAJUSTES", 5), 70);
                if (!anterior) {
                    desdeNada = estado();
                } else if (QString::fromLatin1(tipo) != u"O") {
                    EXPECT_EQ(estado(), desdeNada);
                }
            }
        }
}

TEST_F(CorridaDepreciacionTest, AnAssetLeftOutOfTheSelectionStartsTheMonthFromNothingWhateverTheOthersCount) {
    // A2 was written off before the month and holds an earlier run's amount in it: the run
    // clears it whether one other asset is calculated or two, in the second book too, and the
    // assets calculated are listed in the order of their codes.
    variable("GAF_GTIPOEMPRESA", "P");
    for (int calculados : {1, 2}) {
        SCOPED_TRACE(calculados);
        for (const char* t : {"SALAJUSTES", "SALAJUSTESNIIF", "MATERIAL WHERE MATID > 100"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        m_ui.clearCalls();
        activo({.n = 2, .baja = QDate(2024, 2, 10)});
        filas({.n = 2, .depreciacion = 999.0});
        for (int n = 3; n < 3 + calculados; ++n) {
            activo({.n = n});
            filas({.n = n});
        }
        correr();
        exitosa();
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
            SCOPED_TRACE(tabla);
            EXPECT_EQ(depreciacion(tabla, 2), 0);
            for (int n = 3; n < 3 + calculados; ++n)
                EXPECT_EQ(depreciacion(tabla, n), 100);
        }
    }
    QStringList articulos;
    for (const QString& p : m_ui.progress())
        if (p.contains(QStringLiteral("item")))
            articulos << p;
    EXPECT_EQ(articulos, QStringList({QStringLiteral("progress item \"A3\""), QStringLiteral("progress item \"A4\""),
                                      QStringLiteral("progress item \"A3\""), QStringLiteral("progress item \"A4\"")}));
}

TEST_F(CorridaDepreciacionTest, TheMonthsBaseTakesTheEarlierMonthsTheEarlierYearsClosingRowAndTheMonthsOwnRow) {
    // Increases of 360 in February, 120 in the closing row of 2023, 240 in the month itself and 48
    // in the opening row "00" of the year, which no sum reads: the base is 1,200 + 720 over 12
    // months. The accumulated increase of the month counts February alone (the closing rows and
    // the month's own row are not accumulated).
    variable("GAF_GTIPOEMPRESA", "P");
    activo({.n = 1});
    filas({.n = 1, .mes = "00"});
    filas({.n = 1, .mes = "13", .ano = 2023});
    filas({.n = 1, .mes = "02"});
    filas({.n = 1});
    const struct {
        int ano;
        const char* mes;
        double aumento;
    } aumentos[] = {{2024, "00", 48}, {2023, "13", 120}, {2024, "02", 360}, {2024, "03", 240}};
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
        for (const auto& a : aumentos)
            sql(QStringLiteral("UPDATE ") + QString::fromLatin1(tabla) +
                    QStringLiteral(" SET AUMENTO = ? WHERE MATID = ? AND ANO = ? AND MES = ?"),
                {a.aumento, matid(1), a.ano, QString::fromLatin1(a.mes)});
    correr();
    exitosa();
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(depreciacion(tabla, 1), 160);
        EXPECT_EQ(valor(tabla, "SAAUMENTO", 1).toDouble(), 360);
    }
}

TEST_F(CorridaDepreciacionTest, AStateOwnedRunRefreshesTheLocalAccumulatedColumnsFromTheLocalBooksOwnRows) {
    // Each book has openings of its own on the card. A1 accumulates February's 100 in both; A2's
    // local row of the month is held for sale, and both its rows keep what they hold; A3's local rows of the
    // month and of February are classified for sale on one day, January's not: the local
    // accumulated depreciation counts February's 40 alone.
    variable("GAF_GTIPOEMPRESA", "E");
    for (int n = 1; n <= 3; ++n) {
        activo({.n = n});
        filas({.n = n, .mes = "01", .depreciacion = n == 3 ? 150.0 : 0.0});
        filas({.n = n, .mes = "02", .depreciacion = n == 3 ? 40.0 : 100.0});
    }
    sql(QStringLiteral("UPDATE MATERIAL SET DEPRECIACION = 300, DEPRECIACIONNIIF = 700, AUMENTO = 10, AUMENTONIIF = 20 "
                       "WHERE MATID = ?"),
        {matid(1)});
    filas({.n = 1});
    fila("SALAJUSTES", {.n = 2, .venta = "S"});
    fila("SALAJUSTESNIIF", {.n = 2});
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
        sql(QStringLiteral("UPDATE ") + QString::fromLatin1(tabla) +
                QStringLiteral(" SET SADEPRECIACION = 5, SAAUMENTO = 5 WHERE MATID = ?"),
            {matid(2)});
    filas({.n = 3});
    sql(QStringLiteral("UPDATE SALAJUSTES SET FECHABIEN_VTA = '2024-01-15' WHERE MATID = ? AND MES IN ('02', '03')"),
        {matid(3)});
    correr();
    exitosa();
    const struct {
        const char* tabla;
        int n;
        double depreciacion, aumento;
    } casos[] = {
        {"SALAJUSTES", 1, 400, 10},  {"SALAJUSTESNIIF", 1, 800, 20}, {"SALAJUSTES", 2, 5, 5},
        {"SALAJUSTESNIIF", 2, 5, 5}, {"SALAJUSTES", 3, 40, 0},       {"SALAJUSTESNIIF", 3, 190, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tabla) + " A" + std::to_string(c.n));
        EXPECT_EQ(valor(c.tabla, "SADEPRECIACION", c.n).toDouble(), c.depreciacion);
        EXPECT_EQ(valor(c.tabla, "SAAUMENTO", c.n).toDouble(), c.aumento);
    }
}

TEST_F(CorridaDepreciacionTest, RunningTheMonthAgainRewritesOnlyTheRowsWhoseAmountChanged) {
    // The rows of each book the company's connection has updated so far.
    const auto actualizadas = [this](const char* tabla) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT COALESCE(SUM(R.MON$RECORD_UPDATES), 0) FROM MON$ATTACHMENTS A JOIN "
                                   "MON$TABLE_STATS T ON T.MON$STAT_ID = A.MON$STAT_ID JOIN MON$RECORD_STATS R ON "
                                   "R.MON$STAT_ID = T.MON$RECORD_STAT_ID WHERE A.MON$ATTACHMENT_ID = "
                                   "CURRENT_CONNECTION AND T.MON$TABLE_NAME = ?"),
                    {QString::fromLatin1(tabla)})
            .toInt();
    };
    for (const char* tipo : {"P", "E"}) {
        SCOPED_TRACE(tipo);
        for (const char* t : {"SALAJUSTES", "SALAJUSTESNIIF", "MATERIAL WHERE MATID > 100"})
            sql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        variable("GAF_GTIPOEMPRESA", tipo);
        for (int n = 1; n <= 3; ++n) {
            activo({.n = n});
            filas({.n = n, .mes = "02", .depreciacion = 100.0});
            filas({.n = n});
        }
        // The month run once more, with the rows of each book it rewrites.
        const auto otraVez = [&](int local, int niif) {
            const int localAntes = actualizadas("SALAJUSTES"), niifAntes = actualizadas("SALAJUSTESNIIF");
            m_ui.clearCalls();
            correr();
            exitosa();
            EXPECT_EQ(actualizadas("SALAJUSTES") - localAntes, local);
            EXPECT_EQ(actualizadas("SALAJUSTESNIIF") - niifAntes, niif);
        };
        m_ui.clearCalls();
        correr();
        exitosa();
        otraVez(0, 0);
        // A2's local life shortened: only its local row of the month changes.
        sql(QStringLiteral("UPDATE SALAJUSTES SET VUTIL = 6 WHERE MATID = ? AND MES = '03'"), {matid(2)});
        otraVez(1, 0);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(depreciacion("SALAJUSTES", n), n == 2 ? 200 : 100) << n;
            EXPECT_EQ(depreciacion("SALAJUSTESNIIF", n), 100) << n;
            EXPECT_EQ(valor("SALAJUSTES", "SADEPRECIACION", n).toDouble(), 100) << n;
        }
    }
}

TEST_F(CorridaDepreciacionTest, AFailureInTheSecondBookLeavesBothBooksTheMarksAndTheLogAsTheyWere) {
    activo({.n = 1, .marca = QDate(2024, 3, 1), .marcaNiif = QDate(2024, 3, 1)});
    filas({.n = 1, .depreciacion = 999.0});
    filas({.n = 1, .mes = "04", .depreciacion = 999.0});
    sql(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'libro bloqueado para la prueba'"));
    sql(QStringLiteral("CREATE TRIGGER NIIF_PRUEBA FOR SALAJUSTESNIIF ACTIVE BEFORE UPDATE POSITION 0 AS "
                       "BEGIN IF (NEW.DEPRECIACION > 0) THEN EXCEPTION E_PRUEBA; END"));
    const QString antes = estado();
    correr();
    ASSERT_EQ(m_ui.messages().size(), 2u);
    EXPECT_EQ(m_ui.messages()[1].kind, MessageKind::Error);
    EXPECT_TRUE(m_ui.messages()[1].text.contains(QStringLiteral("libro bloqueado para la prueba")))
        << m_ui.messages()[1].text.toStdString();
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_EQ(m_ui.progress().filter(QStringLiteral("hidden")).size(),
              m_ui.progress().filter(QStringLiteral("0/")).size());
}

} // namespace
