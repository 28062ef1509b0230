/*
 * Checks the three maintenance reports, for programmed work, carried out work and the reminder of
 * what is due, over one set of programmes and executions. An execution line can name the programme
 * line it carries out, and that link decides most results. The first tests call the row functions
 * and compare chosen columns as text, without printing. The dialog tests then copy the layouts,
 * print to PDF and look for the same facts on paper. Layouts are copied on demand, so that a test
 * can first see the message about a missing one.
 */
#include "operations/U_DatosRepMantenimiento.h"
#include "operations/U_RepEjecMantenimiento.h"
#include "operations/U_RepProgMantenimiento.h"
#include "tests/operations/MantenimientoPrueba.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"
#include "tests/support/VistaPdf.h"

#include "platform/report/DataSource.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The maintenance reports over these documents of 2024 (working month March):
// - programme 0001 of 100, posted: A001 on 5/3, carried out by the posted executions 0001 (on 6/3,
//   reviewed by 200) and 0002 (on 8/3, reviewed by 100); A002 on 10/3, carried out by the pending
//   execution 0003; B001 on 12/3 and A001 on 20/12, not carried out;
// - programme 0002 of 100, pending: A002 on 7/3;
// - programmes 0003 of 200 (A001 on 9/3) and 0004 of 300 (B001 on 11/3), posted;
// - execution 0004 of 100, posted without reviewer: A002 on 15/3.
class RepMantenimiento : public MantenimientoPrueba {
protected:
    // The ids l1 and l2 are kept because the execution lines below refer to them as the programme
    // line they carry out.
    void SetUp() override {
        MantenimientoPrueba::SetUp();
        const int p1 = documento({.numero = "0001", .asentado = true});
        const int l1 = linea(p1, m_silla, dia(5, 3));
        const int l2 = linea(p1, m_mesa, dia(10, 3));
        linea(p1, m_pc, dia(12, 3));
        linea(p1, m_silla, dia(20, 12));
        // Still pending, so its line of 7 March must not turn up in the programmed rows or in the
        // reminder.
        documento({.numero = "0002"}, {{m_mesa, dia(7, 3)}});
        documento({.numero = "0003", .responsable = "200", .asentado = true}, {{m_silla, dia(9, 3)}});
        documento({.numero = "0004", .responsable = "300", .asentado = true}, {{m_pc, dia(11, 3)}});
        const int e1 = documento({.tipo = "EJ", .numero = "0001", .asentado = true});
        linea(e1, m_silla, dia(6, 3), 25.0, {}, l1);
        const int e2 = documento({.tipo = "EJ", .numero = "0002", .asentado = true});
        // A second execution of the same programme line. The programmed report has to show that
        // line once, not once for each execution.
        linea(e2, m_silla, dia(8, 3), 30.0, {}, l1);
        // Gives this execution a different reviewer from 0001, so the reviewer printed tells which
        // of the two was taken.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET REVISADO = ? WHERE MANTENIMIENTOID = ?"),
                                 {tercero("100"), e2});
        const int e3 = documento({.tipo = "EJ", .numero = "0003"});
        // The link to l2 exists although the document is pending. That is enough to count the line
        // as carried out, but not to show a date or a reviewer.
        linea(e3, m_mesa, dia(10, 3), {}, {}, l2);
        const int e4 = documento({.tipo = "EJ", .numero = "0004", .asentado = true});
        // No programme line is given, so this execution changes nothing in the programmed rows or
        // in the reminder.
        linea(e4, m_mesa, dia(15, 3), 5.0);
        // Posted but without a reviewer: the one condition that keeps 0004 out of the executed
        // rows.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET REVISADO = NULL WHERE MANTENIMIENTOID = ?"),
                                 {e4});
        m_global.Rutas = TRutas(m_folder.path());
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
    }
    // Dates are shortened to day and month, so 5 March reads "5/3" and a time of day can't upset
    // the comparison. The year is lost, which the rows of 2024 can bear.
    static QString Texto(const QVariant& v) {
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date().toString(QStringLiteral("d/M"));
        return v.toString();
    }
    // Each row's columns joined by "|".
    static QStringList Filas(report::MemoryDataSource& filas, const QStringList& columnas) {
        QStringList r;
        for (filas.first(); !filas.eof(); filas.next()) {
            QStringList f;
            for (const QString& c : columnas)
                f << Texto(filas.value(c));
            r << f.join(u'|');
        }
        return r;
    }
    // "ninguna" stands for a filter that gave no result at all, so that it can't be confused with
    // a valid filter that found no rows, which gives an empty list.
    QStringList programado(const TFiltroMantenimiento& filtro) {
        std::optional<report::MemoryDataSource> f =
            FilasMantenimiento(m_global, TReporteMantenimiento::Programado, filtro);
        if (!f)
            return {QStringLiteral("ninguna")};
        return Filas(*f, {"nit", "nombre", "codigo", "fechamnto", "numero", "ejecutado", "fechaejec", "reviso"});
    }
    // Same convention as programado, but with the value and the reviewer's name and number among
    // the columns.
    QStringList ejecutado(const TFiltroMantenimiento& filtro) {
        std::optional<report::MemoryDataSource> f =
            FilasMantenimiento(m_global, TReporteMantenimiento::Ejecutado, filtro);
        if (!f)
            return {QStringLiteral("ninguna")};
        return Filas(*f, {"nit", "codigo", "fechamnto", "numero", "valor", "nomreviso", "reviso"});
    }
    // Takes the day to count from as an argument, so the tests don't depend on the clock, and it
    // has no "ninguna" case.
    QStringList recordatorio(const QDate& hoy) {
        report::MemoryDataSource f = FilasRecordatorio(m_global, hoy);
        return Filas(f, {"nit", "nombre", "codigo", "fechamnto", "numero"});
    }
    // Kept out of SetUp because two tests first need the folder without layouts. QFile::copy
    // doesn't overwrite, so a second call in the same test would fail.
    void copiarLayouts() {
        for (const char* archivo :
             {"RepAF_ProgMantenimiento.fr3", "RepAF_EjecMantenimiento.fr3", "RepAF_RecordatorioMnto.fr3"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/") + QString::fromLatin1(archivo),
                                    m_folder.file(QString::fromLatin1(archivo))));
    }
    static TFiltroMantenimiento Anual() {
        return {.fechaIni = QStringLiteral("01/01/2024"), .fechaFin = QStringLiteral("31/12/2024")};
    }
};

TEST_F(RepMantenimiento, TheProgrammedRowsTellTheLinesCarriedOutOnceEachWithTheirLatestPostedExecution) {
    // A001 of 5 March was carried out on the 6th and the 8th: one row, with the 8th and that
    // execution's reviewer. A002 has "S" from the pending execution 0003, but the two last columns
    // stay empty. The numbers come out with six digits, 0001 as 000001.
    EXPECT_EQ(programado(Anual()),
              (QStringList{"100|ANA PEREZ|A001|5/3|000001|S|8/3|ANA PEREZ", "100|ANA PEREZ|A002|10/3|000001|S||",
                           "100|ANA PEREZ|B001|12/3|000001|N||", "100|ANA PEREZ|A001|20/12|000001|N||",
                           "200|LUIS GOMEZ|A001|9/3|000003|N||", "300|PEDRO RUIZ|B001|11/3|000004|N||"}));
}

TEST_F(RepMantenimiento, TheProgrammedFiltersTakeTheLaterTaxNumbersTheAssetTheDatesAndThePendingLines) {
    // The responsible's number is a lower limit, not an exact match: "200" brings 300 as well. The
    // asset is exact, as A002 doesn't bring B001. Both dates are included: from 9 to 11 March the
    // lines of the 9th and the 11th are in. The number with quotes is compared as plain text; it
    // sorts after "100" and before "200", so the rows of 100 drop out.
    const struct {
        TFiltroMantenimiento filtro;
        QStringList filas;
    } casos[] = {
        {{.responsable = QStringLiteral("200"),
          .fechaIni = QStringLiteral("01/01/2024"),
          .fechaFin = QStringLiteral("31/12/2024")},
         {"200|LUIS GOMEZ|A001|9/3|000003|N||", "300|PEDRO RUIZ|B001|11/3|000004|N||"}},
        {{.activo = QStringLiteral("A002"),
          .fechaIni = QStringLiteral("01/01/2024"),
          .fechaFin = QStringLiteral("31/12/2024")},
         {"100|ANA PEREZ|A002|10/3|000001|S||"}},
        {{.fechaIni = QStringLiteral("09/03/2024"), .fechaFin = QStringLiteral("11/03/2024")},
         {"100|ANA PEREZ|A002|10/3|000001|S||", "200|LUIS GOMEZ|A001|9/3|000003|N||",
          "300|PEDRO RUIZ|B001|11/3|000004|N||"}},
        {{.responsable = QStringLiteral("100' OR '1'='1"),
          .fechaIni = QStringLiteral("01/01/2024"),
          .fechaFin = QStringLiteral("31/12/2024")},
         {"200|LUIS GOMEZ|A001|9/3|000003|N||", "300|PEDRO RUIZ|B001|11/3|000004|N||"}},
        {{.fechaIni = QStringLiteral("01/01/2024"), .fechaFin = QStringLiteral("31/12/2024"), .soloPendientes = true},
         {"100|ANA PEREZ|B001|12/3|000001|N||", "100|ANA PEREZ|A001|20/12|000001|N||",
          "200|LUIS GOMEZ|A001|9/3|000003|N||", "300|PEDRO RUIZ|B001|11/3|000004|N||"}},
    };
    // The row order is part of the check: by the responsible's number first, so the line of 20
    // December for 100 precedes that of 9 March for 200.
    for (const auto& c : casos)
        EXPECT_EQ(programado(c.filtro), c.filas)
            << c.filtro.responsable.toStdString() << c.filtro.fechaIni.toStdString();
}

TEST_F(RepMantenimiento, TheExecutedRowsArePostedExecutionsWithAReviewer) {
    // Both executions of the same programme line are listed here, each with its own value, where
    // the programmed report folds them into one.
    EXPECT_EQ(ejecutado(Anual()),
              (QStringList{"100|A001|6/3|000001|25|LUIS GOMEZ|200", "100|A001|8/3|000002|30|ANA PEREZ|100"}));
    TFiltroMantenimiento otros = Anual();
    // "101" is above the only responsible with executions, so the lower limit leaves nothing. The
    // result is an empty list and not "ninguna", since the filter itself is valid.
    otros.responsable = QStringLiteral("101");
    EXPECT_EQ(ejecutado(otros), QStringList());
}

TEST_F(RepMantenimiento, TheReminderListsTheDueLinesNoExecutionNamesWhateverTheWorkingPeriod) {
    // A002 of 10 March is already due on the 12th but is missing, because the pending execution
    // 0003 names it.
    const QStringList marzo{"100|ANA PEREZ|B001|12/3|000001", "200|LUIS GOMEZ|A001|9/3|000003",
                            "300|PEDRO RUIZ|B001|11/3|000004"};
    EXPECT_EQ(recordatorio(QDate(2024, 3, 12)), marzo) << "due today included";
    // On the 10th the lines of the 11th and 12th are not due yet.
    EXPECT_EQ(recordatorio(QDate(2024, 3, 10)), (QStringList{"200|LUIS GOMEZ|A001|9/3|000003"}));
    // A different year and the closing month "13" must change nothing: the reminder goes by the
    // given day alone.
    m_global.AnoTrabajo = QStringLiteral("2023");
    m_global.MesTrabajo = QStringLiteral("13");
    EXPECT_EQ(recordatorio(QDate(2024, 3, 12)), marzo);
    // Lines of the past year stay on the list until an execution names them, and now that of 20
    // December is due too.
    EXPECT_EQ(recordatorio(QDate(2025, 1, 1)),
              (QStringList{"100|ANA PEREZ|B001|12/3|000001", "100|ANA PEREZ|A001|20/12|000001",
                           "200|LUIS GOMEZ|A001|9/3|000003", "300|PEDRO RUIZ|B001|11/3|000004"}));
}

// The dialogs, printing to PDF.
class RepMantenimientoDialogo : public RepMantenimiento {
protected:
    // Declared before m_alcance, so the view outlives the scope that uses it.
    VistaPdf m_vistaPdf{m_folder.file(QStringLiteral("vista.pdf"))};
    interaction::ScopedService m_alcance{m_vistaPdf};
};

TEST_F(RepMantenimientoDialogo, TheProgrammedDialogIsPresetToTheYearHidesWhilePreviewingAndNoControlIsCut) {
    copiarLayouts();
    TRepProgMantenimiento d(m_global);
    EXPECT_EQ(revision::Ventana(d, QStringLiteral("TRepProgMantenimiento")), QStringList());
    // Shown without a modal loop, so the test keeps control and can check the focus after each
    // key.
    MostrarActiva(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Programación de Mantenimiento"));
    // The dates come from the working year in m_global, first to last day.
    EXPECT_EQ(d.EdfechaIni->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(d.EdfechaFin->text(), QStringLiteral("31/12/2024"));
    EXPECT_EQ(QApplication::focusWidget(), d.Edresponsable);
    // Return walks the boxes to the button.
    QTest::keyClick(d.Edresponsable, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.EdActivo);
    QTest::keyClick(d.EdActivo, Qt::Key_Return);
    QTest::keyClick(d.EdfechaIni, Qt::Key_Return);
    QTest::keyClick(d.EdfechaFin, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.chkMantPend);
    QTest::keyClick(d.chkMantPend, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.BtnImprimir);
    // Starts as true, so the check after the click fails if the preview never came.
    bool visible = true;
    m_vistaPdf.m_alMostrar = [&] { visible = d.isVisible(); };
    // With this box checked the printed rows are the lines marked "N", which is why 10 March must
    // be absent below.
    d.chkMantPend->setChecked(true);
    d.BtnImprimir->click();
    ASSERT_EQ(m_vistaPdf.m_textos.size(), 1) << m_vistaPdf.transcript().join(u'\n').toStdString();
    EXPECT_FALSE(visible);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(m_vistaPdf.m_nombres, QStringList{QStringLiteral("Programación de Mantenimiento")});
    const QString& texto = m_vistaPdf.m_textos.front();
    for (const char* esperado : {"Programación de Mantenimiento", "Desde: 01/01/2024", "Hasta: 31/12/2024", "EJECUTADO",
                                 "PEDRO RUIZ", "B001", "12/03/2024", "20/12/2024"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("10/03/2024"))) << "carried out by a pending execution";
}

TEST_F(RepMantenimientoDialogo, TheExecutedDialogPrintsItsOwnNameAndAMissingLayoutOrDateIsSaid) {
    TRepEjecMantenimiento d(m_global);
    EXPECT_EQ(revision::Ventana(d, QStringLiteral("TRepEjecMantenimiento")), QStringList());
    MostrarActiva(d);
    // This dialog has no box for pending lines, so the member stays null and must not be used.
    // Return goes from the last date straight to the button.
    EXPECT_EQ(d.chkMantPend, nullptr);
    QTest::keyClick(d.EdfechaIni, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.EdfechaFin);
    QTest::keyClick(d.EdfechaFin, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.BtnImprimir);
    // The layouts have not been copied yet. The click has to end in one message, with the dialog
    // still open for another try.
    d.BtnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(),
              QStringList{QStringLiteral("No se encuentra el archivo RepAF_EjecMantenimiento.fr3")});
    EXPECT_TRUE(m_vistaPdf.m_textos.isEmpty());
    EXPECT_TRUE(d.isVisible());
    copiarLayouts();
    m_vistaPdf.clearCalls();
    // A date with the right shape that doesn't exist in the calendar. It is refused with the text
    // quoted, and after the correction the same dialog prints normally.
    d.EdfechaFin->setText(QStringLiteral("31/02/2024"));
    d.BtnImprimir->click();
    EXPECT_EQ(m_vistaPdf.messageTexts(), QStringList{QStringLiteral("'31/02/2024' no es una fecha válida")});
    EXPECT_TRUE(m_vistaPdf.m_textos.isEmpty());
    d.EdfechaFin->setText(QStringLiteral("31/12/2024"));
    d.BtnImprimir->click();
    // Exactly one print shows that the two refused clicks left nothing behind.
    ASSERT_EQ(m_vistaPdf.m_textos.size(), 1) << m_vistaPdf.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vistaPdf.m_nombres, QStringList{QStringLiteral("Ejecución de Mantenimiento")});
    const QString& texto = m_vistaPdf.m_textos.front();
    for (const char* esperado : {"Ejecución de Mantenimiento", "06/03/2024", "08/03/2024", "LUIS GOMEZ", "25.00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("15/03/2024"))) << "an execution without reviewer";
    // Space in the responsible box opens the employees' picker.
    m_vistaPdf.answerModal(QStringLiteral("TTerceros"), {true, {{QStringLiteral("codigo"), QStringLiteral("200")}}});
    d.Edresponsable->setFocus();
    QTest::keyClick(d.Edresponsable, Qt::Key_Space);
    EXPECT_EQ(d.Edresponsable->text(), QStringLiteral("200"));
    bool empleados = false;
    // The prepared answer is found by the picker's name alone, so the argument that limits it to
    // employees has to be looked up among the recorded calls. One matching call is enough, because
    // the flag keeps its value once set.
    for (const interaction::Call& c : m_vistaPdf.calls())
        empleados |= c.kind == interaction::Call::Kind::Modal &&
                     c.arguments.value(QStringLiteral("terceros")).toString() == u"empleados";
    EXPECT_TRUE(empleados);
}

TEST_F(RepMantenimientoDialogo, TheReminderPrintsAtOnceUnderItsName) {
    // There is no dialog here, so the return value tells whether it printed: false while the
    // layout is missing, true once it has been copied.
    EXPECT_FALSE(ImprimirRecordatorio(m_global, QDate(2024, 3, 12)));
    EXPECT_EQ(m_vistaPdf.messageTexts(),
              QStringList{QStringLiteral("No se encuentra el archivo RepAF_RecordatorioMnto.fr3")});
    copiarLayouts();
    EXPECT_TRUE(ImprimirRecordatorio(m_global, QDate(2024, 3, 12)));
    ASSERT_EQ(m_vistaPdf.m_textos.size(), 1);
    EXPECT_EQ(m_vistaPdf.m_nombres, QStringList{QStringLiteral("Recordatorio de Mantenimientos Pendientes")});
    const QString& texto = m_vistaPdf.m_textos.front();
    for (const char* esperado : {"Recordatorio de Mantenimientos Pendientes", "12/03/2024", "09/03/2024", "000004"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Due on 20 December, after the day given, so it is not yet part of the reminder.
    EXPECT_FALSE(texto.contains(QStringLiteral("20/12/2024")));
}

} // namespace
