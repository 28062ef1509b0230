/*
 * Runs the monthly inflation adjustment on assets in a test database and checks the columns it
 * writes, its messages, its progress and its audit row. A test inserts balance rows for months of
 * 2024, queues the answer to the opening question and calls AjusteInflacion, which works on March.
 * The adjustment is the month's factor applied to sums over the year's earlier rows, and the same
 * rows feed the accumulated columns. Refusals and failures must leave the rows and the audit
 * unchanged.
 */
#include "posting/U_AjusteInflacion.h"
#include "tests/posting/ProcesosMesPrueba.h"

namespace {

using interaction::Result;

// Expected texts list the columns as NAME=value in the order of these lists, so changing the order
// here changes every expected text.
const QStringList kAjustes = {QStringLiteral("AJUSTEXINF"), QStringLiteral("AJUSTEADEP")};
const QStringList kAcumulados = {QStringLiteral("SAAJUSTEXINF"), QStringLiteral("SAAUMENTO"),
                                 QStringLiteral("SADISMINUCION"), QStringLiteral("SAAJUSTEADEP"),
                                 QStringLiteral("SADEPRECIACION")};

// The inflation adjustment of March 2024 with a PAAG factor of 2.5.
class AjusteInflacionTest : public ProcesosMesPrueba {
protected:
    void SetUp() override {
        // The base class goes first, since the factor is inserted into the database it prepares.
        ProcesosMesPrueba::SetUp();
        factor(2.5);
    }
    // Adds one factor row for 2024 under a fresh key. It does not replace an existing row, so a
    // test that wants another factor for March deletes the old one first.
    void factor(double f, const char* mes = "03") {
        sql(QStringLiteral("INSERT INTO PAAG (PAAGID, MES, ANO, FACTOR) VALUES (?, ?, 2024, ?)"),
            {++m_paag, QString::fromLatin1(mes), f});
    }
    // The defaults describe a March row with no movements in service 32, an asset in use, so a
    // test names only what matters to it. Service 31 is the warehouse.
    struct Fila {
        const char* mes = "03";
        double valorComp = 0;
        int servicio = 32;
        double ajuste = 0, aumento = 0, disminucion = 0, ajusteDep = 0, depreciacion = 0;
    };
    void fila(int matId, const Fila& f) {
        sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, SERVICIOID, AJUSTEXINF, AUMENTO, "
                           "DISMINUCION, AJUSTEADEP, DEPRECIACION) VALUES (?, 2024, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {matId, QString::fromLatin1(f.mes), f.valorComp, f.servicio, f.ajuste, f.aumento, f.disminucion,
             f.ajusteDep, f.depreciacion});
    }
    // The run answered Yes.
    void ajustar() {
        // The answer is queued before the call because the run asks its question at once and takes
        // the reply from the queue.
        m_ui.answer(Result::Yes);
        AjusteInflacion(m_global, m_ac);
    }
    const QString pregunta = QStringLiteral("Calcular Ajustes por inflación para el Mes de Marzo ?");
    int m_paag = 0;
};

// The cost base is the asset's value plus earlier adjustments and increases, less decreases; the
// depreciation base is earlier depreciation plus its adjustments. In the last case that is 1080
// and 400, giving 27 and 10 at 2.5%.
TEST_F(AjusteInflacionTest, CostAndDepreciationAreAdjustedFromTheYearsEarlierRowsToWholeUnitsByTheCascade) {
    const struct {
        const char* caso;
        std::vector<Fila> anteriores;
        double valorComp;
        const char* esperado;
    } casos[] = {
        {"the plain case: 2.5% of 1000 and of a depreciation of 300 (7.5 up)",
         {{.mes = "02", .depreciacion = 300}},
         1000,
         "AJUSTEXINF=25 AJUSTEADEP=8"},
        // 2.5% of 298.4 is 7.46: 7.5 then 8 by the cascade, where one rounding would give 7.
        {"the cascade", {{.mes = "01", .depreciacion = 298.4}}, 298.4, "AJUSTEXINF=8 AJUSTEADEP=8"},
        // The opening row counts: (20 + 1000 + 100 - 40) and (60 + 340) at 2.5%.
        {"the opening row and every earlier month",
         {{.mes = "00", .aumento = 100, .ajusteDep = 60},
          {.mes = "01", .ajuste = 20, .depreciacion = 140},
          {.mes = "02", .disminucion = 40, .depreciacion = 200}},
         1000,
         "AJUSTEXINF=27 AJUSTEADEP=10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new code for each case, so that the rows of one never enter the sums of another.
        const int matId = activo(QStringLiteral("A%1").arg(m_ultimo + 1).toLatin1().constData());
        for (const Fila& f : c.anteriores) {
            Fila conValor = f;
            // The value is the same in all of an asset's rows, so the case gives it once and it is
            // copied into each earlier month.
            conValor.valorComp = c.valorComp;
            fila(matId, conValor);
        }
        // The 999 left in the March row must be overwritten and must not count in the sums: added
        // to the 1000 of the first case, it would raise the adjustment from 25 to 50.
        fila(matId, {.valorComp = c.valorComp, .ajuste = 999, .ajusteDep = 999});
        // Earlier cases leave their messages behind, and the comparison below expects only this
        // run's two.
        m_ui.clearCalls();
        ajustar();
        EXPECT_EQ(columnas(matId, kAjustes), QString::fromLatin1(c.esperado));
        EXPECT_EQ(m_ui.messageTexts(), (QStringList{pregunta, QStringLiteral("Operación Exitosa!!")}));
    }
}

TEST_F(AjusteInflacionTest, TheRowTakesTheAccumulatedValuesOfTheEarlierMonthsAndTheAuditRowFollows) {
    const int matId = activo("A1");
    fila(matId, {.mes = "00", .valorComp = 1000, .aumento = 500});
    fila(matId, {.mes = "01",
                 .valorComp = 1000,
                 .ajuste = 10,
                 .aumento = 1,
                 .disminucion = 2,
                 .ajusteDep = 3,
                 .depreciacion = 4});
    fila(matId, {.mes = "02", .valorComp = 1000, .depreciacion = 6});
    fila(matId, {.valorComp = 1000});
    ajustar();
    // The accumulated columns leave the opening row out, as the balance recalculation does.
    EXPECT_EQ(columnas(matId, kAcumulados),
              QStringLiteral("SAAJUSTEXINF=10 SAAUMENTO=1 SADISMINUCION=2 SAAJUSTEADEP=3 SADEPRECIACION=10"));
    // The opening row does count here: 1000 + 500 + 10 + 1 - 2 is 1509, whose 2.5% is 37.725,
    // rounded to 38. Depreciation adds up to 13, whose 2.5% is 0.325, rounded to 0.
    EXPECT_EQ(columnas(matId, kAjustes), QStringLiteral("AJUSTEXINF=38 AJUSTEADEP=0"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Calcular Ajustes por inflación de 03/2024")});
}

TEST_F(AjusteInflacionTest, RowsClassifiedForSaleAreAccumulatedAsTheBalanceRecalculationDoes) {
    // February was classified for sale on another date than March: the sums of the adjustment
    // take it, the accumulated columns leave it out; a month held for sale keeps the sums.
    const struct {
        const char* caso;
        const char* bienVta;
        const char* esperado;
    } casos[] = {
        {"classified rows", nullptr,
         "AJUSTEXINF=25 AJUSTEADEP=8 SAAJUSTEXINF=10 SAAUMENTO=0 SADISMINUCION=0 SAAJUSTEADEP=0 SADEPRECIACION=4"},
        {"held for sale", "S",
         "AJUSTEXINF=25 AJUSTEADEP=8 SAAJUSTEXINF=10 SAAUMENTO=0 SADISMINUCION=0 SAAJUSTEADEP=0 SADEPRECIACION=304"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const int matId = activo(QStringLiteral("V%1").arg(m_ultimo + 1).toLatin1().constData());
        fila(matId, {.mes = "01", .valorComp = 1000, .ajuste = 10, .depreciacion = 4});
        fila(matId, {.mes = "02", .valorComp = 1000, .depreciacion = 300});
        fila(matId, {.valorComp = 1000});
        // Only February gets the date; March keeps none, which is what makes the two rows differ
        // in classification.
        sql(QStringLiteral("UPDATE SALAJUSTES SET FECHABIEN_VTA = '2023-06-01' WHERE MATID = ? AND MES = '02'"),
            {matId});
        if (c.bienVta)
            sql(QStringLiteral("UPDATE SALAJUSTES SET BIEN_VTA = ? WHERE MATID = ? AND MES = '03'"),
                {QString::fromLatin1(c.bienVta), matId});
        ajustar();
        EXPECT_EQ(columnas(matId, kAjustes + kAcumulados), QString::fromLatin1(c.esperado));
    }
}

TEST_F(AjusteInflacionTest, AssetsInTheWarehouseAndTheSystemsRecordAreNotAdjusted) {
    const int bodega = activo("A1");
    fila(bodega, {.valorComp = 1000, .servicio = 31});
    // The record with code 00 is already in the table, so its key is looked up. Its row has the
    // same value and service as the adjusted asset below, which leaves the code as the reason for
    // skipping it.
    const int sistema = valor(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = '00'")).toInt();
    fila(sistema, {.valorComp = 1000});
    // An ordinary asset in the same run proves that the zeros above come from the exclusions and
    // not from a run that did nothing.
    const int servicio = activo("A2");
    fila(servicio, {.valorComp = 1000});
    ajustar();
    EXPECT_EQ(columnas(bodega, kAjustes), QStringLiteral("AJUSTEXINF=0 AJUSTEADEP=0"));
    EXPECT_EQ(columnas(sistema, kAjustes), QStringLiteral("AJUSTEXINF=0 AJUSTEADEP=0"));
    EXPECT_EQ(columnas(servicio, kAjustes), QStringLiteral("AJUSTEXINF=25 AJUSTEADEP=0"));
}

TEST_F(AjusteInflacionTest, TheAssetsComeInAscendingCodeWhateverTheOrderOfTheirKeys) {
    // C, A, B by key; the bar names the first asset and the last.
    for (const char* codigo : {"C", "A", "B"})
        fila(activo(codigo), {.valorComp = 1000});
    ajustar();
    // B is the second of the three and gets no call of its own, so the bar goes from 1/3 straight
    // to 3/3.
    EXPECT_EQ(m_ui.progress(), (QStringList{QStringLiteral("progress \"Calculando Ajustes por inflación...\" \"\" 0/3"),
                                            QStringLiteral("progress item \"A\""), QStringLiteral("progress 1/3"),
                                            QStringLiteral("progress item \"C\""), QStringLiteral("progress 3/3"),
                                            QStringLiteral("progress hidden")}));
}

TEST_F(AjusteInflacionTest, RunningTwiceGivesWhatOneRunGives) {
    const int matId = activo("A1");
    fila(matId, {.mes = "02", .valorComp = 1000, .ajuste = 40, .depreciacion = 300});
    fila(matId, {.valorComp = 1000});
    ajustar();
    const QStringList todas = kAjustes + kAcumulados;
    const QString una = columnas(matId, todas);
    // March now holds the first run's 26 and 8. The second run must leave them out of its sums and
    // get 2.5% of 1040 and of 300 again.
    ajustar();
    EXPECT_EQ(columnas(matId, todas), una);
    EXPECT_EQ(una, QStringLiteral("AJUSTEXINF=26 AJUSTEADEP=8 SAAJUSTEXINF=40 SAAUMENTO=0 SADISMINUCION=0 "
                                  "SAAJUSTEADEP=0 SADEPRECIACION=300"));
}

TEST_F(AjusteInflacionTest, TheGatesStopBeforeAnythingIsWritten) {
    const int matId = activo("A1");
    fila(matId, {.valorComp = 1000});
    const struct {
        const char* caso;
        std::function<void()> preparar;
        // False for the No case because its preparation queues the answer itself; a Yes queued as
        // well would be left over for the next case.
        bool pregunta;
        QStringList mensajes;
    } casos[] = {
        {"answered No", [this] { m_ui.answer(Result::No); }, false, {pregunta}},
        {"no PAAG row of the month",
         [this] { sql(QStringLiteral("DELETE FROM PAAG")); },
         true,
         {pregunta, QStringLiteral("Factor de PAAG del mes es 0!!")}},
        {"a factor of 0",
         [this] {
             // The cases share one database and run in order, so each clears the factors left by
             // the one before. A row holding 0 gives the same message as no row at all.
             sql(QStringLiteral("DELETE FROM PAAG"));
             factor(0);
         },
         true,
         {pregunta, QStringLiteral("Factor de PAAG del mes es 0!!")}},
        {"a factor of another month only",
         [this] {
             sql(QStringLiteral("DELETE FROM PAAG"));
             // February's factor is no substitute: the lookup must match the month being adjusted.
             factor(3, "02");
         },
         true,
         {pregunta, QStringLiteral("Factor de PAAG del mes es 0!!")}},
        {"no warehouse",
         [this] {
             sql(QStringLiteral("DELETE FROM PAAG"));
             // A valid factor is put back so that the missing warehouse is the only thing that can
             // stop this run.
             factor(2.5);
             variable("GAF_SERBODEGA", "");
         },
         true,
         {pregunta, QStringLiteral("Debe Parametrizar Un Servicio/Bodega En Configuración-Generales El Proceso Sera "
                                   "Interrumpido")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_ui.clearCalls();
        c.preparar();
        if (c.pregunta)
            m_ui.answer(Result::Yes);
        AjusteInflacion(m_global, m_ac);
        EXPECT_EQ(m_ui.messageTexts(), c.mensajes);
        EXPECT_EQ(columnas(matId, kAjustes), QStringLiteral("AJUSTEXINF=0 AJUSTEADEP=0"));
        // A refused run leaves no audit row, so the audit lists completed runs only.
        EXPECT_TRUE(auditoria().isEmpty());
    }
}

TEST_F(AjusteInflacionTest, AFailureOnOneAssetLeavesEveryAssetAsItWas) {
    const int primero = activo("A1");
    fila(primero, {.valorComp = 1000});
    const int segundo = activo("A2");
    fila(segundo, {.valorComp = 2000});
    // The failure is set on A2, which comes after A1 in code order, so A1's turn has passed when
    // it strikes. The zeros in A1 show that the run is undone as a whole.
    fallarAlEscribir("SALAJUSTES", "UPDATE", segundo);
    ajustar();
    EXPECT_EQ(columnas(primero, kAjustes), QStringLiteral("AJUSTEXINF=0 AJUSTEADEP=0"));
    EXPECT_EQ(columnas(segundo, kAjustes), QStringLiteral("AJUSTEXINF=0 AJUSTEADEP=0"));
    // The two messages are the question and the error; there is no success message. The assertion
    // ends the test before last() could be called on an empty list.
    ASSERT_EQ(m_ui.messageTexts().size(), 2);
    EXPECT_TRUE(m_ui.messageTexts().last().contains(QStringLiteral("falla de prueba")));
    EXPECT_TRUE(auditoria().isEmpty());
}

} // namespace
