/*
 * Exercises the payroll import from end to end: employees are written to a payroll database, the
 * import runs against the company's database, and the tests read back rows, warnings, messages,
 * audit entries and progress. The fixture joins the two sides through the GAF_SERVIDORNOMINA and
 * GAF_RUTANOMINA settings, which must be written before an import runs or a dialog shows them.
 * Employees have to be inserted before the run that should see them, because each run reads the
 * payroll table as it stands. The last tests drive the same import through its dialog and its menu
 * registration.
 */
#include "exchange/U_ImportarDatosNomina.h"

#include "app/U_Lib.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/LibroPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/RevisarVentana.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// A company and a payroll database with its PERSONAL table, named by the payroll settings.
class ImportarNomina : public EmpresaPrueba {
protected:
    // The base set-up has to run first, since the folder, credentials and settings used here come
    // from it. The payroll attachment is a local, so it is destroyed before a test opens its own
    // or starts the import.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_rutaNomina = m_folder.file(QStringLiteral("NOMINA.GDB"));
        db::Attachment nomina(m_rutaNomina, m_datos.Credenciales());
        nomina.create();
        // CEDULA may be NULL here, so an employee without an identity number can be stored in the
        // payroll and is refused only when the company's table is written.
        nomina.execute(QStringLiteral(
            "CREATE TABLE PERSONAL (CODIGO VARCHAR(13), CEDULA VARCHAR(13), CEDULA_DE VARCHAR(20), TIPODOC CHAR(1), "
            "NOMBRE VARCHAR(100), DIRECCION VARCHAR(80), TELEFONO VARCHAR(40), EMAIL VARCHAR(40), INACTIVO "
            "VARCHAR(1), FECINGRESO DATE, CODCIUDAD VARCHAR(8), NOMCIUDAD VARCHAR(25), CODCARGO VARCHAR(6), NOMCARGO "
            "VARCHAR(40), CODSECCION VARCHAR(8), NOMSECCION VARCHAR(40))"));
        // The server is left empty and only the path is set. Tests that need another server or
        // file overwrite these two settings after the set-up.
        m_global.GrabaVariable(QStringLiteral("GAF_SERVIDORNOMINA"), QString());
        m_global.GrabaVariable(QStringLiteral("GAF_RUTANOMINA"), m_rutaNomina);
    }
    // One employee: code, identity number, name, date of joining (yyyy-mm-dd or empty), city code
    // and name, position code and name, section code and name.
    void empleado(const QStringList& v) {
        // The list is read by position and must hold ten texts, v[0] to v[9]; an absent value is
        // passed as an empty text, not left out.
        db::Attachment nomina(m_rutaNomina, m_datos.Credenciales());
        nomina.open();
        // Empty texts are stored as NULL, so a test can write "" for an employee with no city,
        // position, section or identity number.
        const auto nulo = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
        // The columns not taken from the list get fixed values. They matter to the assertions:
        // BOGOTA and C close each imported row in terceros(), and the address, telephone and mail
        // appear in the refused statement.
        db::Statement s(nomina,
                        QStringLiteral("INSERT INTO PERSONAL (CODIGO, CEDULA, CEDULA_DE, TIPODOC, NOMBRE, "
                                       "DIRECCION, TELEFONO, EMAIL, INACTIVO, FECINGRESO, CODCIUDAD, "
                                       "NOMCIUDAD, CODCARGO, NOMCARGO, CODSECCION, NOMSECCION) VALUES (?, ?, "
                                       "'BOGOTA', 'C', ?, 'CALLE 1', '555', 'a@b.co', 'N', ?, ?, ?, ?, ?, ?, ?)"));
        // The ten values follow the order of the question marks. A date such as 2024-01-10 is
        // bound as midnight of that day, and an empty one as NULL.
        s.bind(nulo(v[0]), nulo(v[1]), nulo(v[2]),
               v[3].isEmpty() ? QVariant() : QVariant(QDateTime(QDate::fromString(v[3], Qt::ISODate), QTime(0, 0))),
               nulo(v[4]), nulo(v[5]), nulo(v[6]), nulo(v[7]), nulo(v[8]), nulo(v[9]));
        s.execute();
    }
    // Recorded messages and progress are cleared first, so what a test reads afterwards belongs to
    // the latest run alone. With both dates omitted no filter is asked for.
    void importar(bool terceros, bool actualizar, const QString& desde = {}, const QString& hasta = {}) {
        m_ui.clearCalls();
        ImportarDatosNomina(m_global,
                            {.actualizar = actualizar, .terceros = terceros, .fechaIni = desde, .fechaFin = hasta});
    }
    // Every third party but the system's: tax number, second number, name, city, position, section.
    QStringList terceros() {
        // Each row becomes one text, for example E3|3000|SIN LUGAR|-|-|-|BOGOTA|C, whose last two
        // parts are CIUDADREXP and TIPODOCIDEN. The left joins keep people without city, position
        // or section, and a dash marks the NULL. The first three columns have no such fallback, so
        // a NULL in one of them would make the whole text NULL.
        return PrimeraColumna(
            m_datos.BDActual,
            QStringLiteral("SELECT t.NIT || '|' || t.NITTRI || '|' || t.NOMBRE || '|' || COALESCE(TRIM(c.NOMBRE), '-') "
                           "|| '|' || COALESCE(TRIM(g.NOMCARGO), '-') || '|' || COALESCE(s.NOMSECCIONTER, '-') || '|' "
                           "|| COALESCE(t.CIUDADREXP, '-') || '|' || COALESCE(t.TIPODOCIDEN, '-') FROM TERCEROS t "
                           "LEFT JOIN CIUDANE c ON c.CIUDANEID = t.CIUDANEID LEFT JOIN CARGO g ON g.CARGOID = "
                           "t.CARGOID LEFT JOIN SECCIONTER s ON s.SECCIONTERID = t.SECCIONTERID WHERE t.NIT <> '00' "
                           "ORDER BY t.NIT"));
    }
    // Cities come back in the order of their ids, not of their codes, and the row with code 00 is
    // left out.
    QStringList ciudades() {
        return PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT TRIM(CODIGO) || ':' || TRIM(NOMBRE) FROM "
                                                               "CIUDANE WHERE CODIGO <> '00' ORDER BY CIUDANEID"));
    }
    // Shared by the set-up, the employee inserts and the expected audit text, which must name this
    // same file.
    QString m_rutaNomina;
};

TEST_F(ImportarNomina, AddsEmployeesAsThirdPartiesWithTheirCitiesPositionsAndSections) {
    // E4 exists beforehand under another name, so an adding run that overwrote the name would show
    // NOMBRE NUEVO instead of YA ESTABA.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('E4', '4000', "
                                            "'YA ESTABA')"));
    empleado({"E1", "1000", "ANA", "2024-01-10", "05001", "MEDELLIN", "C1", "AUXILIAR", "S1", "CONTABILIDAD"});
    // The code 05999 differs from E1's 05001 but the name is the same. Only 05001:MEDELLIN is
    // expected among the cities, with both employees linked to it.
    empleado({"E2", "2000", "LUIS", "2024-02-10", "05999", "MEDELLIN", "C1", "AUXILIAR", "", ""});
    // No date of joining and no codes: the employee must still be added, with nothing linked.
    empleado({"E3", "3000", "SIN LUGAR", "", "", "", "", "", "", ""});
    empleado({"E4", "4000", "NOMBRE NUEVO", "2024-03-01", "08001", "BARRANQUILLA", "C2", "JEFE", "", ""});
    // The identity number becomes NULL and feeds NITTRI, and this is the one row whose insert is
    // expected to be refused. The other four show that a refusal does not stop the run.
    empleado({"E5", "", "SIN CEDULA", "2024-01-15", "", "", "", "", "", ""});
    importar(true, false);

    EXPECT_EQ(terceros(), (QStringList{"E1|1000|ANA|MEDELLIN|AUXILIAR|CONTABILIDAD|BOGOTA|C",
                                       "E2|2000|LUIS|MEDELLIN|AUXILIAR|-|BOGOTA|C", "E3|3000|SIN LUGAR|-|-|-|BOGOTA|C",
                                       "E4|4000|YA ESTABA|BARRANQUILLA|JEFE|-|-|-"}))
        << "the payroll code is the tax number and the identity number the second one; the second employee of a "
           "new city finds it by name; one already there only gets its city, position and section";
    EXPECT_EQ(ciudades(), (QStringList{"05001:MEDELLIN", "08001:BARRANQUILLA"}));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM CARGO WHERE CODCARGO IN ('C1', 'C2')")),
              QVariant(2));
    const QStringList avisos = LineasAdvertencias(m_global);
    // One refusal gives three lines: the heading, the statement and the reason. The size is
    // asserted first because the lines are then read by index.
    ASSERT_EQ(avisos.size(), 3) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(avisos[0], QStringLiteral("SUCEDIERON LAS SIGUIENTES ADVERTENCIAS AL IMPORTAR LA INFORMACION:"));
    // Dates in the statement are written month first: joining on 2024-01-15 appears as 01/15/2024.
    // FECHACT holds the day of the run, so the expected text is built from the current date, and
    // the missing identity number shows as an unquoted NULL.
    EXPECT_EQ(avisos[1],
              QStringLiteral("SQL  : INSERT INTO TERCEROS (FECHCREAC, NIT, INACTIVO, FECHACT, NITTRI, "
                             "CIUDADREXP, NOMBRE, DIRECC1, TELEF1, EMAIL, TIPODOCIDEN) VALUES ('01/15/2024', "
                             "'E5', 'N', '") +
                  TLib::FechaMDA(QDate::currentDate()) +
                  QStringLiteral("', NULL, 'BOGOTA', 'SIN CEDULA', 'CALLE 1', '555', 'a@b.co', 'C')"))
        << "the refused statement with the row's values";
    EXPECT_TRUE(avisos[2].startsWith(QStringLiteral("Advertencia: "))) << avisos[2].toStdString();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se Produjeron Advertencias al Importar Datos")});
    // A run that ends with warnings is still audited, with one entry.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Importar Datos de ") + m_rutaNomina});
    EXPECT_TRUE(m_ui.progress().contains(QStringLiteral("progress item \"Importando Personal desde Nomina\"")))
        << m_ui.progress().join(u'\n').toStdString();

    // The third parties, cities and positions now exist, so repeating the same run checks that
    // they are found and not inserted again.
    importar(true, false);
    EXPECT_EQ(terceros().size(), 4) << "a second run adds nothing";
    EXPECT_EQ(ciudades().size(), 2);
}

TEST_F(ImportarNomina, UpdatesOnlyTheThirdPartiesOfItsCodesAndStillCreatesTheirCities) {
    // The second number and the name both differ from the payroll's, so the expected 1000 and ANA
    // NUEVA can only come from the update.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('E1', '1', 'VIEJO')"));
    empleado({"E1", "1000", "ANA NUEVA", "2024-01-10", "", "", "C1", "AUXILIAR", "", ""});
    // E9 has no third party in the company. An update must not create one, yet its city is
    // expected to appear.
    empleado({"E9", "9000", "SOLO NOMINA", "2024-01-10", "76001", "CALI", "", "", "", ""});
    importar(true, true);
    EXPECT_EQ(terceros(), QStringList{"E1|1000|ANA NUEVA|-|AUXILIAR|-|BOGOTA|C"});
    // The update also sets the creation date, which the row lacked, from the date of joining.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT FECHCREAC FROM TERCEROS WHERE NIT = 'E1'")).toDateTime(),
              QDateTime(QDate(2024, 1, 10), QTime(0, 0)));
    EXPECT_EQ(ciudades(), QStringList{"76001:CALI"}) << "the city of an employee with no third party";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
}

TEST_F(ImportarNomina, BothDatesFilterByTheDateOfJoiningAndOneDateDoesNot) {
    // The joining dates sit at the edges of the February range: 31 January is one day before it, 1
    // February is its first day and 1 March is one day after 29 February. Only E2 may pass, which
    // also shows that the first day is included.
    empleado({"E1", "1000", "ENERO", "2024-01-31", "", "", "", "", "", ""});
    empleado({"E2", "2000", "FEBRERO", "2024-02-01", "", "", "", "", "", ""});
    empleado({"E3", "3000", "MARZO", "2024-03-01", "", "", "", "", "", ""});
    importar(true, false, QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"));
    EXPECT_EQ(terceros(), QStringList{"E2|2000|FEBRERO|-|-|-|BOGOTA|C"});
    // The second date is an empty mask, slashes without digits, and counts as no date. Were the
    // first date applied alone, only E3 would join E2 and the count would be 2; the expected 3
    // shows that E1 came in as well.
    importar(true, false, QStringLiteral("01/03/2024"), QStringLiteral("  /  /    "));
    EXPECT_EQ(terceros().size(), 3);
}

TEST_F(ImportarNomina, ADateThatIsNoneStopsTheRunWithItsOwnText) {
    empleado({"E1", "1000", "ANA", "2024-01-31", "", "", "", "", "", ""});
    // Dates are day first, so this asks for 31 February. The single message must quote the text as
    // typed, and the lack of a second message shows that the run did not go on to report success.
    importar(true, false, QStringLiteral("31/02/2024"), QStringLiteral("01/03/2024"));
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts()[0].contains(QStringLiteral("31/02/2024"))) << m_ui.messageTexts()[0].toStdString();
    EXPECT_TRUE(terceros().isEmpty());
}

TEST_F(ImportarNomina, WithoutThirdPartiesTheRunConnectsAuditsAndEnds) {
    empleado({"E1", "1000", "ANA", "2024-01-31", "", "", "", "", "", ""});
    // With third parties off, the employee in the payroll must be ignored, while the closing
    // message and the audit entry are still expected.
    importar(false, false);
    EXPECT_TRUE(terceros().isEmpty());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
    EXPECT_EQ(auditoria().size(), 1);
    // Connecting is the first progress shown, with 0/0 as its position and total.
    EXPECT_EQ(m_ui.progress().first(),
              QStringLiteral("progress \"Conectando a la Base de Datos\" \"Un momento por favor...\" 0/0"))
        << m_ui.progress().join(u'\n').toStdString();
    EXPECT_TRUE(m_datos.BDAnterior.isOpen()) << "the second connection stays on the payroll database";
}

TEST_F(ImportarNomina, AnUnreachableDatabaseOrALockedPeriodDoesNothing) {
    empleado({"E1", "1000", "ANA", "2024-01-31", "", "", "", "", "", ""});
    // A server of one blank counts as none: the expected message names only the path.
    m_global.GrabaVariable(QStringLiteral("GAF_SERVIDORNOMINA"), QStringLiteral(" "));
    m_global.GrabaVariable(QStringLiteral("GAF_RUTANOMINA"), m_folder.file(QStringLiteral("NO.GDB")));
    importar(true, false);
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Base de Datos: ") + m_folder.file(QStringLiteral("NO.GDB")) +
                          QStringLiteral(" NO EXISTE!!!")});
    EXPECT_TRUE(auditoria().isEmpty());

    // The path is valid again, so this time the closed period alone can stop the run. The empty
    // progress shows that it stops before the connecting step, and the audit stays empty after
    // both attempts.
    m_global.GrabaVariable(QStringLiteral("GAF_RUTANOMINA"), m_rutaNomina);
    m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("03"));
    m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
    importar(true, false);
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts()[0].startsWith(QStringLiteral("El Periodo se Encuentra Cerrado hasta: ")));
    EXPECT_TRUE(terceros().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(m_ui.progress().isEmpty());
}

TEST_F(ImportarNomina, TheDialogShowsTheSettingsAndWalksItsKeys) {
    m_global.GrabaVariable(QStringLiteral("GAF_SERVIDORNOMINA"), QStringLiteral("SRV"));
    TImportarDatosNomina d(m_global);
    // Checked before the window is shown, to prove that showing resets the box and does not merely
    // find it cleared.
    d.ChkTerceros->setChecked(true);
    MostrarActiva(d);
    // The window check returns a list, and an empty one is the passing result.
    EXPECT_EQ(revision::Ventana(d, QStringLiteral("TImportarDatosNomina")), QStringList());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Importar Datos Nomina"));
    EXPECT_EQ(d.lservidor->text(), QStringLiteral("SRV"));
    EXPECT_EQ(d.larchivo->text(), m_rutaNomina);
    EXPECT_FALSE(d.ChkTerceros->isChecked()) << "each showing clears it";
    EXPECT_FALSE(d.GroupBox5->isEnabled());
    EXPECT_TRUE(d.optadicionar->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), d.ChkTerceros);

    QTest::keyClick(d.ChkTerceros, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.optadicionar) << "the dates are skipped while the box is cleared";
    d.ChkTerceros->setFocus();
    // Space checks the box and enables the date group, which brings the dates back into the key
    // order walked below.
    QTest::keyClick(d.ChkTerceros, Qt::Key_Space);
    EXPECT_TRUE(d.GroupBox5->isEnabled());
    // Each round checks the focus and then presses Enter, so Enter on one control must lead to the
    // next in the list. The trace names the control where the chain broke.
    for (QWidget* w :
         std::initializer_list<QWidget*>{d.ChkTerceros, d.Edfechaini, d.Edfechafin, d.optadicionar, d.optactualizar}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(QApplication::focusWidget(), w);
        QTest::keyClick(w, Qt::Key_Enter);
    }
    EXPECT_EQ(QApplication::focusWidget(), d.btnImportar);

    d.optactualizar->setChecked(true);
    // Only the eight digits are typed; the options must return them with the slashes in place.
    QTest::keyClicks(d.Edfechaini, QStringLiteral("01022024"));
    const TOpcionesImportarNomina o = d.Opciones();
    EXPECT_TRUE(o.actualizar && o.terceros);
    EXPECT_EQ(o.fechaIni, QStringLiteral("01/02/2024"));
    // Escape is sent to a control inside the window, not to the window itself, and must still
    // close it.
    QTest::keyClick(d.optactualizar, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(ImportarNomina, TheMenuItemOpensTheDialogThatImports) {
    empleado({"E1", "1000", "ANA", "2024-01-31", "", "", "", "", "", ""});
    interaction::ModalWindows ventanas;
    // The menu entry is disabled until the window is registered, so the same question is asked
    // before and after the registration.
    EXPECT_FALSE(MenuHabilitado(m_global, ventanas, QStringLiteral("TImportarDatosNomina")));
    RegistrarImportarDatosNomina(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TImportarDatosNomina")));
    // The clicks are handed over before the window is shown, because a modal showing returns only
    // once the window closes. The last click, on cancel, is what closes it.
    AlMostrarModal([](QWidget& w) {
        auto& d = static_cast<TImportarDatosNomina&>(w);
        d.ChkTerceros->click();
        d.btnImportar->click();
        d.btnCancelar->click();
    });
    ventanas.show(QStringLiteral("TImportarDatosNomina"), {});
    EXPECT_EQ(terceros(), QStringList{"E1|1000|ANA|-|-|-|BOGOTA|C"});
}

TEST_F(ImportarNomina, ANewPositionIsLinkedByItsOwnIdEvenWhenAnotherRowFollowsIt) {
    // Another user's position stored right after the one the run creates, with a higher id.
    m_datos.BDActual.execute(QStringLiteral(
        "CREATE TRIGGER OTRO_USUARIO FOR CARGO ACTIVE AFTER INSERT POSITION 0 AS BEGIN IF (NEW.CODCARGO <> 'X') "
        "THEN INSERT INTO CARGO (CODCARGO, NOMCARGO) VALUES ('X', 'DE OTRO USUARIO'); END"));
    empleado({"E1", "1000", "ANA", "2024-01-10", "", "", "C1", "AUXILIAR", "", ""});
    importar(true, false);
    EXPECT_EQ(terceros(), QStringList{"E1|1000|ANA|-|AUXILIAR|-|BOGOTA|C"});
    // Confirms that the trigger really stored its row, once, without which the link checked above
    // would prove nothing.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM CARGO WHERE CODCARGO = 'X'")), QVariant(1));
}
