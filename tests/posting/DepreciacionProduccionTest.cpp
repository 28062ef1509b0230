/*
 * Tests the month's depreciation of assets measured by hours of work, from the list the dialog
 * offers to the rows left in the two books. A test stores February and March rows, fills the list
 * with Preparar, types a production with entrar and calls Aceptar, whose result tells whether the
 * work was done. Rows and marks are then read back from the database, and messages and progress
 * from the recorded interface. Preparar has to come before entrar, which looks the asset up in the
 * list.
 */
#include "posting/U_DepreciacionProduccion.h"
#include "tests/posting/DepreciacionMesPrueba.h"

namespace {

using interaction::Call;

// Assets depreciated by hours of work over a life of 10,000 hours worth 100,000: 10 an hour.
class DepreciacionProduccionTest : public DepreciacionMesPrueba {
protected:
    // An hours asset with its rows of February (the production and depreciation given) and
    // March in both books; `niif` false leaves it without second book.
    void horas(int n, double localFebrero, double niifFebrero, bool niif = true, const QVariant& exclusion = {}) {
        activo({.n = n, .tipoDepre = "2", .exclusion = exclusion});
        const char* libros[] = {"SALAJUSTES", "SALAJUSTESNIIF"};
        const double febrero[] = {localFebrero, niifFebrero};
        for (int l = 0; l < (niif ? 2 : 1); ++l) {
            // February's hours are the life already used: 9,800 hours are stored as 98,000 of
            // depreciation and leave 200 hours for March.
            fila(libros[l], {.n = n,
                             .mes = "02",
                             .valor = 100000,
                             .vutil = 10000,
                             .depreciacion = febrero[l] * 10,
                             .produccion = febrero[l]});
            // The productions typed in the tests never give 7 hours and 70 of depreciation, so a
            // March row that still shows them was not written.
            fila(libros[l], {.n = n, .valor = 100000, .vutil = 10000, .depreciacion = 70.0, .produccion = 7.0});
        }
    }
    void entrar(const char* codigo, double produccion) {
        data::ClientDataSet& lista = m_dialogo.Lista();
        // A failed ASSERT leaves this helper and not the calling test. It keeps a missing code
        // from changing whatever record the list stands on.
        ASSERT_TRUE(lista.locate(QStringLiteral("CODIGO"), {QString::fromLatin1(codigo)}));
        lista.edit();
        lista.setValue(QStringLiteral("SALDODEPRECIADO"), produccion);
        lista.post();
    }
    // Production, depreciation and accumulated depreciation of the asset's March row in the book.
    QString marzo(const char* tabla, int n) {
        return QStringLiteral("%1 %2 %3")
            .arg(valor(tabla, "SALDODEPRECIADO", n).toDouble())
            .arg(valor(tabla, "DEPRECIACION", n).toDouble())
            .arg(valor(tabla, "SADEPRECIACION", n).toDouble());
    }

    // GoogleTest builds a new fixture for each test, so the dialog starts without a kept list;
    // within a test the list survives from one Preparar to the next.
    TDepreciacionProduccion m_dialogo{m_global, m_ac};
};

TEST_F(DepreciacionProduccionTest, EachBookTakesTheProductionCappedToWhatIsLeftOfItsLife) {
    // Local book: 9,800 hours used, 500 entered, 200 taken, the life ends. Second book: 9,000
    // used, the 500 taken whole.
    for (const char* tipo : {"P", "E"}) {
        SCOPED_TRACE(tipo);
        sql(QStringLiteral("DELETE FROM SALAJUSTES"));
        sql(QStringLiteral("DELETE FROM SALAJUSTESNIIF"));
        sql(QStringLiteral("DELETE FROM MATERIAL WHERE MATID > 100"));
        variable("GAF_GTIPOEMPRESA", tipo);
        // The dialog keeps its list while month and company stay the same. The new EmpresaId makes
        // the second pass read the rows just inserted.
        m_global.EmpresaId = QString::fromLatin1(tipo);
        horas(1, 9800, 9000);
        m_dialogo.Preparar(Marzo());
        entrar("A1", 500);
        EXPECT_TRUE(m_dialogo.Aceptar());
        // 10,000 - 9,800 leaves 200 of the 500 hours, worth 200 x 10 = 2,000; the 98,000
        // accumulated comes from February alone, without March's own amount.
        EXPECT_EQ(marzo("SALAJUSTES", 1), QStringLiteral("200 2000 98000"));
        EXPECT_EQ(marzo("SALAJUSTESNIIF", 1), QStringLiteral("500 5000 90000"));
        EXPECT_EQ(marca("FEC_DEPRE", 1), QDate(2024, 3, 1));
        // The second book stands at 9,000 + 500 = 9,500 hours, short of its life, so it gets no
        // mark, while the local book reached 10,000.
        EXPECT_FALSE(marca("FEC_DEPRENIIF", 1).isValid());
    }
    // Audit rows are not deleted between the passes: two passes over two books give four.
    EXPECT_EQ(auditoria().size(), 4);
    EXPECT_TRUE(advertencias().isEmpty());
    EXPECT_EQ(m_ui.progress().front(), QStringLiteral("progress \"Calculando depreciación bienes...\" \"\" 0/1"))
        << m_ui.progress().join(u'\n').toStdString();
}

TEST_F(DepreciacionProduccionTest, NoProductionOrALifeUsedUpLeavesTheBookAsItWas) {
    horas(1, 100, 100);
    // A2 has no hours left in the local book and 9,900 in the second, so the same 50 must be
    // ignored by one and taken whole by the other.
    horas(2, 10000, 100);
    m_dialogo.Preparar(Marzo());
    entrar("A1", 0);
    entrar("A2", 50);
    EXPECT_TRUE(m_dialogo.Aceptar());
    EXPECT_EQ(marzo("SALAJUSTES", 1), QStringLiteral("7 70 0"));
    EXPECT_EQ(marzo("SALAJUSTESNIIF", 1), QStringLiteral("7 70 0"));
    EXPECT_EQ(valor("SALAJUSTES", "SALDODEPRECIADO", 2).toDouble(), 7);
    EXPECT_EQ(valor("SALAJUSTESNIIF", "SALDODEPRECIADO", 2).toDouble(), 50);
}

TEST_F(DepreciacionProduccionTest, ANegativeProductionIsResetReportedAndTheFileShown) {
    horas(1, 100, 100);
    horas(2, 100, 100);
    m_dialogo.Preparar(Marzo());
    entrar("A1", -5);
    entrar("A2", 10);
    // A negative entry does not stop the run: A1 goes back to 0 in the list and keeps its March
    // row, and A2 still gets 10 x 10 = 100.
    EXPECT_TRUE(m_dialogo.Aceptar());
    EXPECT_EQ(advertencias(), QStringList{QStringLiteral("La Producción No puede Ser Negativa en el Bien: A1-Bien 1")});
    EXPECT_EQ(m_dialogo.Lista()
                  .lookup(QStringLiteral("CODIGO"), {QStringLiteral("A1")}, QStringLiteral("SALDODEPRECIADO"))
                  .toDouble(),
              0);
    EXPECT_EQ(marzo("SALAJUSTES", 1), QStringLiteral("7 70 0"));
    EXPECT_EQ(marzo("SALAJUSTES", 2), QStringLiteral("10 100 1000"));
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(m_ui.calls().back().kind, Call::Kind::Program);
}

TEST_F(DepreciacionProduccionTest, TheListOfEachCompanyType) {
    // A1 plain; A2 excluded within the month; A3 excluded after it; A4 in the warehouse; A5
    // without second book; A6 straight line.
    horas(1, 0, 0);
    horas(2, 0, 0, true, QDate(2024, 3, 20));
    horas(3, 0, 0, true, QDate(2024, 5, 1));
    horas(4, 0, 0);
    sql(QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = 31 WHERE MATID = ?"), {matid(4)});
    horas(5, 0, 0, false);
    activo({.n = 6});
    filas({.n = 6});
    // A2, excluded on 20 March, is listed for P alone, and A3, excluded on 1 May, for E and O. A4
    // is listed for P alone, and A5 for O alone.
    const struct {
        const char* tipo;
        QStringList codigos;
    } casos[] = {
        {"P", {"A1", "A2", "A4"}},
        {"E", {"A1", "A3"}},
        {"O", {"A1", "A3", "A5"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        variable("GAF_GTIPOEMPRESA", c.tipo);
        m_global.EmpresaId = QString::fromLatin1(c.tipo);
        m_dialogo.Preparar(Marzo());
        EXPECT_EQ(Columna(m_dialogo.Lista(), "CODIGO"), c.codigos);
    }
    EXPECT_EQ(Columna(m_dialogo.Lista(), "TIPODEPRECIACION").front(), QStringLiteral("Horas de Trabajo"));
}

TEST_F(DepreciacionProduccionTest, AGovernmentEntityDepreciatesItsProductionInTheLocalBookOnly) {
    variable("GAF_GTIPOEMPRESA", "O");
    horas(1, 100, 0, false);
    m_dialogo.Preparar(Marzo());
    entrar("A1", 30);
    EXPECT_TRUE(m_dialogo.Aceptar());
    EXPECT_EQ(marzo("SALAJUSTES", 1), QStringLiteral("30 300 1000"));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTESNIIF")).toInt(), 0);
}

TEST_F(DepreciacionProduccionTest, ShowingClearsNothingAndAceptarClearsOnlyTheListedAssetsMarks) {
    horas(1, 0, 0);
    sql(QStringLiteral("UPDATE MATERIAL SET FEC_DEPRE = '2024-03-01', FEC_DEPRENIIF = '2024-03-01' WHERE MATID = ?"),
        {matid(1)});
    activo({.n = 2, .marca = QDate(2024, 3, 1)});
    filas({.n = 2});
    const QString antes = estado();
    m_dialogo.Preparar(Marzo());
    EXPECT_EQ(estado(), antes);
    // Zero production writes no depreciation, yet Aceptar still clears both marks of A1. A2 is not
    // in the hours list, so its mark has to stay.
    entrar("A1", 0);
    EXPECT_TRUE(m_dialogo.Aceptar());
    EXPECT_FALSE(marca("FEC_DEPRE", 1).isValid());
    EXPECT_FALSE(marca("FEC_DEPRENIIF", 1).isValid());
    EXPECT_EQ(marca("FEC_DEPRE", 2), QDate(2024, 3, 1));
}

TEST_F(DepreciacionProduccionTest, TheKeptListIsReadAgainOnlyForAnotherMonthOrCompany) {
    horas(1, 0, 0);
    m_dialogo.Preparar(Marzo());
    // The 44 is never accepted, so it lives in the list alone; a fresh read brings back the stored
    // 7.
    entrar("A1", 44);
    m_dialogo.Preparar(Marzo());
    EXPECT_EQ(Columna(m_dialogo.Lista(), "SALDODEPRECIADO"), QStringList{QStringLiteral("44")});
    m_global.EmpresaId = QStringLiteral("2");
    m_dialogo.Preparar(Marzo());
    EXPECT_EQ(Columna(m_dialogo.Lista(), "SALDODEPRECIADO"), QStringList{QStringLiteral("7")});
}

TEST_F(DepreciacionProduccionTest, AFailureInTheSecondBookLeavesBothBooksAndTheMarksAsTheyWere) {
    horas(1, 100, 100);
    sql(QStringLiteral("UPDATE MATERIAL SET FEC_DEPRE = '2024-03-01' WHERE MATID = ?"), {matid(1)});
    sql(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'libro bloqueado para la prueba'"));
    // The trigger fires on updates, so the rows already inserted do not raise it. The 20 hours
    // typed below give 200, above the limit of 100, and the write to the second book fails.
    sql(QStringLiteral("CREATE TRIGGER NIIF_PRUEBA FOR SALAJUSTESNIIF ACTIVE BEFORE UPDATE POSITION 0 AS "
                       "BEGIN IF (NEW.DEPRECIACION > 100) THEN EXCEPTION E_PRUEBA; END"));
    const QString antes = estado();
    m_dialogo.Preparar(Marzo());
    entrar("A1", 20);
    EXPECT_FALSE(m_dialogo.Aceptar());
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_TRUE(m_ui.messages()[0].text.contains(QStringLiteral("libro bloqueado para la prueba")));
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(DepreciacionProduccionTest, TheMenuChecksTheMonthBeforeTheDialogShows) {
    m_ui.answer(interaction::Result::Yes).answerModal(QStringLiteral("TDepreciacionNoLineal"), {});
    DepreciacionOtrosMetodos(m_global, m_ac);
    ASSERT_EQ(m_ui.calls().size(), 2u);
    EXPECT_EQ(m_ui.calls()[0].message.text, QStringLiteral("Calcular Depreciación Para el Año 2024 y Mes Marzo ?"));
    EXPECT_EQ(m_ui.calls()[1].name, QStringLiteral("TDepreciacionNoLineal"));
    EXPECT_EQ(m_ui.calls()[1].arguments, Marzo());

    m_ui.clearCalls();
    // With "01" as the closed period, February is still open for a March calculation, so the
    // refusal is the one message given and the question is not asked.
    variable("GAF_PERIODOCERRADO", "01");
    DepreciacionOtrosMetodos(m_global, m_ac);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Año y Periodo Anteriores Debe Estar Cerrado Para "
                                                              "Realizar el Calculo de la Depreciacion")});
}

} // namespace
