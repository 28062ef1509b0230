/*
 * Exercises the renumbering of a company's chart of accounts from a spreadsheet whose rows give
 * old code, new code and new name. The fixture rebuilds a small chart for each test, and
 * actualizar() writes the rows to a workbook, queues the confirmation phrase and runs the import.
 * Results are read back through the returned outcome, the chart, the warnings, the messages shown
 * and the audit trail. Other tests cover runs stopped before or during the work, the dialog with
 * its menu entry, and the upgrade of a company that lacks the needed column and tables.
 */
#include "app/U_AbrirEmpresa.h"
#include "exchange/U_ActualizaCuentas.h"
#include "exchange/U_ActualizarCodContables.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/LibroPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/RevisarVentana.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// A company whose chart holds 1105 CAJA, 1110 BANCOS, 1120 OTROS, 2205 PROVEEDORES and 9999 SIN HOJA,
// with the third party 100 whose supplier account is 1110.
class ActualizaCuentas : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM PLANCUENTAS"));
        for (const auto& [codigo, nombre] : {std::pair{"1105", "CAJA"},
                                             {"1110", "BANCOS"},
                                             {"1120", "OTROS"},
                                             {"2205", "PROVEEDORES"},
                                             {"9999", "SIN HOJA"}})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)"),
                                     {QString::fromLatin1(codigo), QString::fromLatin1(nombre)});
        // CTAPRO stores the account's PUCID and not its code, so account 1110 has to be inserted
        // before this row.
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, CTAPRO) VALUES ('100', '100', 'ANA', ?)"),
            {pucId("1110")});
    }
    // Searches by the code as it stands now. Once a run has renumbered or merged an account its
    // old code finds nothing, so a test that needs the old id must take it before the run.
    QVariant pucId(const char* codigo) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?"),
                                       {QString::fromLatin1(codigo)});
    }
    // Every account as "current code:name:code before", by id.
    QStringList plan() {
        // Concatenating NULL yields NULL in SQL, so COALESCE keeps accounts with no earlier code
        // in the list, marked "-". Ordering by PUCID keeps each account in its place when its code
        // changes, which lets tests use first() and mid().
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT TRIM(CODIGO) || ':' || TRIM(NOMBRE) || ':' || "
                                             "COALESCE(CODIGOANT, '-') FROM PLANCUENTAS ORDER BY PUCID"));
    }
    // Clears the recorded calls first, so messageTexts() afterwards holds only what this run
    // showed. The workbook name is fixed, so a second call in one test writes to the same path.
    TFinRecodificacion actualizar(const TFilasLibro& filas, const QString& frase = kFraseRecodificacion) {
        m_ui.clearCalls();
        m_ui.answerText(frase);
        return ActualizarCodigosContables(m_global,
                                          EscribirLibro(m_folder.file(QStringLiteral("cuentas.xlsx")), filas));
    }
    QStringList advertencias() { return LineasAdvertencias(m_global); }
    // The "-" matters as much as the codes: a finished run fills CODIGOANT even for accounts the
    // workbook doesn't name, so matching this list proves that step left no trace either.
    const QStringList kAntes{"1105:CAJA:-", "1110:BANCOS:-", "1120:OTROS:-", "2205:PROVEEDORES:-", "9999:SIN HOJA:-"};
};

TEST_F(ActualizaCuentas, RenumbersMergesRenamesAndRestoresWithItsWarnings) {
    const QVariant bancos = pucId("1110");
    // The second row asks for 110501, which the first has just given to 1105, so 1110 is merged
    // into that account and BANCOS NUEVO is dropped. The third row keeps its code and changes only
    // the name. 7777 is not in the chart and yields a warning.
    EXPECT_EQ(actualizar({{"1105", "110501", "CAJA GENERAL"},
                          {"1110", "110501", "BANCOS NUEVO"},
                          {"1120", "1120", "OTROS INGRESOS"},
                          {"2205", "A2205", "PROVEEDORES NACIONALES"},
                          {"7777", "8888", "NADA"}}),
              TFinRecodificacion::Terminada);
    EXPECT_EQ(plan(), (QStringList{"110501:CAJA GENERAL:1105", "1120:OTROS INGRESOS:1120",
                                   "2205:PROVEEDORES NACIONALES:2205", "9999:SIN HOJA:9999"}))
        << "the merged account gone, the name of the one kept; a new code beginning with A reverted";
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT CTAPRO FROM TERCEROS WHERE NIT = '100'")), pucId("110501"))
        << "the references moved to the account kept";
    // Uses the id saved before the run, since code 1110 no longer leads to any account.
    EXPECT_TRUE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM PLANCUENTAS WHERE PUCID = ?"), {bancos}).toInt() ==
        0);
    // The list opens with a heading, so the first real warning is at index 1, where the other
    // tests look for it.
    EXPECT_EQ(advertencias(), (QStringList{"SUCEDIERON LAS SIGUIENTES INCONSISTENCIAS AL ACTUALIZAR CUENTAS:",
                                           "Código Contable 7777 no Existe!!!.  "}));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Se Produjeron Advertencias o Inconsistencias al Actualizar Datos")});
    // One warning is enough to change the audit text, even though the run finishes and its other
    // rows are kept.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("No se Pudo Actualizar los Codigos Contables")});
}

TEST_F(ActualizaCuentas, ACleanRunIsReportedAndAuditedAndATitleRowIsAnUnknownCode) {
    // The fourth cell of the second row is ignored and raises no warning.
    EXPECT_EQ(actualizar({{"1105", "1", "UNO"}, {"1110", "2", "DOS", "ignorada"}}), TFinRecodificacion::Terminada);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Se Actualizaron los Codigos Contables")});
    EXPECT_EQ(plan().mid(0, 3), (QStringList{"1:UNO:1105", "2:DOS:1110", "1120:OTROS:1120"}));

    // The first row gets no special treatment: its title is looked up as an account code, warned
    // about, and the next row is still applied.
    actualizar({{"Codigo Ant.", "Codigo Nuevo", "Nombre Nuevo"}, {"1", "10", "DIEZ"}});
    EXPECT_EQ(advertencias().value(1), QStringLiteral("Código Contable Codigo Ant. no Existe!!!.  "));
    // CODIGOANT holds only the code before the latest run: 1105 became 1 and then 10, so it now
    // reads 1.
    EXPECT_EQ(plan().first(), QStringLiteral("10:DIEZ:1"));
}

TEST_F(ActualizaCuentas, EachStopBeforeTheRunChangesNothing) {
    const QString ausente = m_folder.file(QStringLiteral("no.xlsx"));
    EXPECT_EQ(ActualizarCodigosContables(m_global, ausente), TFinRecodificacion::Detenida);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No Existe el Archivo \n") + ausente +
                                               QStringLiteral("\nNo se pueden Actualizar Cuentas")});

    m_ui.clearCalls();
    // Rows with just two cells, lacking the name, don't count as new accounts.
    EXPECT_EQ(ActualizarCodigosContables(
                  m_global, EscribirLibro(m_folder.file(QStringLiteral("dos.xlsx")), {{"1105", "1"}, {"1110", "2"}})),
              TFinRecodificacion::Detenida);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El Archivo \n") + m_folder.file(QStringLiteral("dos.xlsx")) +
                          QStringLiteral("\nNo tiene cuentas Nuevas para Actualizar")});

    QFile falso(m_folder.file(QStringLiteral("falso.xlsx")));
    ASSERT_TRUE(falso.open(QIODevice::WriteOnly));
    // Plain text under an .xlsx name exists on disk but can't be opened as a workbook, which
    // separates this stop from the missing file.
    falso.write("texto");
    falso.close();
    m_ui.clearCalls();
    EXPECT_EQ(ActualizarCodigosContables(m_global, falso.fileName()), TFinRecodificacion::Detenida);
    EXPECT_TRUE(m_ui.messageTexts().value(0).startsWith(QStringLiteral("No fue Posible abrir el Archivo \n")));

    // The phrase must match exactly: a change of case or one trailing space is refused.
    for (const QString& frase : QStringList{kFraseRecodificacion.toLower(), kFraseRecodificacion + u' '}) {
        EXPECT_EQ(actualizar({{"1105", "1", "UNO"}}, frase), TFinRecodificacion::FraseIncorrecta);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El texto digitado no es el correcto.")});
    }
    // Checked once at the end, so it covers all the stops above together.
    EXPECT_EQ(plan(), kAntes);
    EXPECT_EQ(auditoria(), QStringList());
}

namespace {
// The double, failing once the progress bar reaches a position.
class FallaEnProgreso : public interaction::ScriptedService {
public:
    // Throws only at position 2 and passes other positions to the base class, so the scripted
    // answers and recorded messages keep working.
    void setProgressPosition(int posicion) override {
        if (posicion == 2)
            throw std::runtime_error("falla del equipo");
        ScriptedService::setProgressPosition(posicion);
    }
};
} // namespace

TEST_F(ActualizaCuentas, AFailureMidRunLeavesTheChartAsItWas) {
    FallaEnProgreso falla;
    // The run now talks to this double instead of m_ui, so the phrase is queued and the messages
    // are read on falla. That is why actualizar(), which uses m_ui, isn't called here.
    interaction::ScopedService alcance(falla);
    falla.answerText(kFraseRecodificacion);
    EXPECT_EQ(ActualizarCodigosContables(
                  m_global, EscribirLibro(m_folder.file(QStringLiteral("c.xlsx")),
                                          {{"1105", "1", "UNO"}, {"1110", "2", "DOS"}, {"1120", "3", "TRES"}})),
              TFinRecodificacion::Detenida);
    EXPECT_EQ(falla.messageTexts(), QStringList{QStringLiteral("falla del equipo")});
    // Unlike a refused row, an exception undoes the whole run, including the filling of CODIGOANT.
    EXPECT_EQ(plan(), kAntes);
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(ActualizaCuentas, ARefusedRowIsUndoneAloneAndReported) {
    // A rename too long for NOMBRE is refused by the database; the other rows go through.
    EXPECT_EQ(actualizar({{"1105", "1", QString(90, u'X')}, {"1110", "2", "DOS"}}), TFinRecodificacion::Terminada);
    EXPECT_EQ(advertencias().value(1), QStringLiteral("Cuenta con Código 1105  no se Puede Actualizar!!!. "));
    // The refused row loses both its new code and its new name, yet CODIGOANT still reads 1105, as
    // for any account a finished run leaves unchanged.
    EXPECT_EQ(plan().mid(0, 2), (QStringList{"1105:CAJA:1105", "2:DOS:1110"})) << "restored as it was";
}

TEST_F(ActualizaCuentas, TheDialogShowsItsStructureAndIsReachedFromTheMenu) {
    TActualizarCodContables d(m_global);
    EXPECT_EQ(revision::Ventana(d, QStringLiteral("TActualizarCodContables")), QStringList());
    EXPECT_EQ(QApplication::focusWidget(), d.EdArchivo);
    d.btninfo->click();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Estructura del archivo:\nCodigo Ant.\nCodigo Nuevo\nNombre Nuevo")});
    QTest::keyClick(d.EdArchivo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.btnImportar);

    // Queues two answers for the file dialog: a path, then nullopt for a cancelled choice. The
    // edit is cleared between the clicks, so the path seen after the cancel can't be leftover
    // text.
    m_ui.answerFile(QStringLiteral("/datos/plan.xlsx")).answerFile(std::nullopt);
    d.btnDirec->click();
    EXPECT_EQ(d.EdArchivo->text(), QStringLiteral("/datos/plan.xlsx"));
    d.EdArchivo->clear();
    d.btnDirec->click();
    EXPECT_EQ(d.EdArchivo->text(), QStringLiteral("/datos/plan.xlsx")) << "a cancelled dialog gives the last choice";

    d.EdArchivo->setText(EscribirLibro(m_folder.file(QStringLiteral("p.xlsx")), {{"1105", "1", "UNO"}}));
    // A wrong phrase keeps the dialog open and returns the focus to the file name, so the same
    // workbook can be tried again with the right one.
    m_ui.answerText(QStringLiteral("otra cosa"));
    d.btnImportar->click();
    EXPECT_EQ(QApplication::focusWidget(), d.EdArchivo);
    EXPECT_TRUE(d.isVisible());
    m_ui.answerText(kFraseRecodificacion);
    d.btnImportar->click();
    EXPECT_FALSE(d.isVisible()) << "closed once the run went through";
    QTest::keyClick(d.EdArchivo, Qt::Key_Escape);

    interaction::ModalWindows ventanas;
    // The menu entry is enabled only once the window is registered, so it is checked on both sides
    // of the registration.
    EXPECT_FALSE(MenuHabilitado(m_global, ventanas, QStringLiteral("TActualizarCodContables")));
    RegistrarActualizarCodContables(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TActualizarCodContables")));
}

TEST_F(ActualizaCuentas, AnOlderCompanyGainsTheCodeBeforeAndTheCompanionTablesAtOpening) {
    // Takes the schema back to one without the companion tables and CODIGOANT, then reopens the
    // database and calls the upgrade directly.
    for (const char* paso :
         {"DROP TABLE TERCEROSSELF", "DROP TABLE PLANCUENTASSELF", "ALTER TABLE PLANCUENTAS DROP CODIGOANT"})
        m_datos.BDActual.execute(QString::fromLatin1(paso));
    m_datos.BDActual.close();
    m_datos.BDActual.open();
    UAbrirEmpresa::ActualizarTablasIntercambio(m_global);
    // These inserts need the tables dropped above, so they must follow the upgrade. They also give
    // the accounts companion rows, so the renumbering below runs with those tables filled.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROSSELF (TERID, REGSIMPLIF) SELECT TERID, 'S' FROM "
                                            "TERCEROS WHERE NIT = '100'"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PLANCUENTASSELF (PUCID) SELECT PUCID FROM PLANCUENTAS"));
    EXPECT_EQ(actualizar({{"1105", "1", "UNO"}}), TFinRecodificacion::Terminada);
    EXPECT_EQ(plan().first(), QStringLiteral("1:UNO:1105"));
}
