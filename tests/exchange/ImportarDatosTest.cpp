/*
 * Exercises the import of accounts, third parties and cities from a sibling database into the
 * company's. The fixture fills the sibling with a small, deliberately uneven set of rows; the
 * tests run the import with different options and compare the company's tables, messages, warnings
 * and audit entries with exact texts. Reading goes through filas(), on the company side only,
 * while zarn() adds rows on the sibling side and must be called before the run that should see
 * them. The closing tests reach the same import through its dialog and its menu entry.
 */
#include "exchange/U_ImportarDatos.h"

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

// The sibling product's database with its chart of accounts and third parties, and a company of
// the accounting database's catalogues left alone.
class ImportarDatosZarn : public EmpresaPrueba {
protected:
    // The base set-up comes first because the credentials and the company database belong to it.
    // The sibling is then created, widened with extra columns and filled, in that order, as the
    // inserts name the columns added just before.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_rutaZarn = crearZarn();
        db::Attachment zarn(m_rutaZarn, m_datos.Credenciales());
        zarn.open();
        // The columns of the sibling's third parties and accounts that only this import reads.
        for (const char* sql : {
                 "ALTER TABLE TERCEROS ADD FECHCREAC DATE, ADD CIUDADREXP VARCHAR(20), ADD OBSERV VARCHAR(300), ADD "
                 "CELULAR VARCHAR(40), ADD CLIENTE VARCHAR(1), ADD PROVEED VARCHAR(1), ADD EMPLEADO VARCHAR(1), ADD "
                 "CIUDANEID INTEGER",
                 "ALTER TABLE PLANCUENTAS ADD NOMBRENIIF VARCHAR(80)",
             })
            zarn.execute(QString::fromUtf8(sql));
        // The rows differ on purpose. Account 1105 alone has second-books texts, and 9905 sorts
        // after 99 as text. Third party 100 has a city, quotes in its notes and a companion row
        // with a NULL flag; 200 and 300 have no companion row, and 300 has no dates. The 00 row
        // must not overwrite or duplicate the company's own.
        for (const char* sql : {
                 "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE, CODIGO2649, NOMBRENIIF) VALUES (1, '1105', 'CAJA', "
                 "'110505', 'CAJA NIIF')",
                 "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (2, '1110', 'BANCOS')",
                 "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (3, '2', 'PASIVO')",
                 "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (4, '99', 'ORDEN')",
                 "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (5, '9905', 'ORDEN DEUDORA')",
                 "INSERT INTO CIUDANE VALUES (7, '05001', 'MEDELLIN', 'ANTIOQUIA')",
                 "INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, REPLEG, TELEF1, FECHACT, FECHCREAC, OBSERV, "
                 "CLIENTE, PROVEED, EMPLEADO, CIUDANEID, TIPODOCIDEN) VALUES (1, '100', '100', 'CLIENTE UNO', '', "
                 "'555', '2024-1-10', '2020-5-1', 'DIJO \"HOLA\" Y O''K', 'S', 'N', 'N', 7, 'N')",
                 "INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, FECHACT, CLIENTE, PROVEED, EMPLEADO) VALUES (2, "
                 "'200', '200', 'PROVEEDOR', '2024-2-10', 'N', 'S', 'N')",
                 "INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, CLIENTE, PROVEED, EMPLEADO) VALUES (3, '300', "
                 "'300', 'EMPLEADO', 'N', 'N', 'S')",
                 "INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (4, '00', '00', 'SISTEMA ZARN')",
                 "INSERT INTO TERCEROSSELF (TERID, REGSIMPLIF, AUTORRETEN, GRANCONTRI) VALUES (1, 'S', NULL, 'S')",
             })
            zarn.execute(QString::fromUtf8(sql));
    }
    // Adds to the sibling after the set-up, on an attachment of its own that is gone when the call
    // returns.
    void zarn(const QString& sql) {
        db::Attachment z(m_rutaZarn, m_datos.Credenciales());
        z.open();
        z.execute(sql);
    }
    // Earlier messages and progress are dropped before the run, so a test that imports twice reads
    // only the second run's.
    void importar(const TOpcionesImportarDatos& o) {
        m_ui.clearCalls();
        ImportarDatos(m_global, o);
    }
    QStringList filas(const QString& sql) { return PrimeraColumna(m_datos.BDActual, sql); }
    // NULL and empty text are kept apart: 2:PASIVO:-:- means that the second-books columns are
    // NULL, 2:PASIVO:: that they hold empty texts.
    QStringList cuentas() {
        return filas(QStringLiteral("SELECT CODIGO || ':' || NOMBRE || ':' || COALESCE(CODIGO2649, '-') || ':' || "
                                    "COALESCE(NOMBRENIIF, '-') FROM PLANCUENTAS WHERE CODIGO <> '00' ORDER BY CODIGO"));
    }
    // Every third party but the system's, with its city, flags and dates.
    QStringList terceros() {
        // One text for each third party. The three flags are written together, so SNS means
        // REGSIMPLIF S, AUTORRETEN N and GRANCONTRI S. Dates are built from their parts without
        // leading zeros, as in 2024-1-10. The word NULL marks a missing text, which tells it from
        // an empty one.
        return filas(QStringLiteral(
            "SELECT t.NIT || '|' || t.NOMBRE || '|' || COALESCE(TRIM(c.NOMBRE), '-') || '|' || "
            "COALESCE(t.REGSIMPLIF, '-') || COALESCE(t.AUTORRETEN, '-') || COALESCE(t.GRANCONTRI, '-') || '|' || "
            "COALESCE(t.REPLEG, 'NULL') || '|' || COALESCE(t.TELEF1, 'NULL') || '|' || "
            "COALESCE(EXTRACT(YEAR FROM t.FECHACT) || '-' || EXTRACT(MONTH FROM t.FECHACT) || '-' || EXTRACT(DAY FROM "
            "t.FECHACT), '-') || '|' || "
            "COALESCE(EXTRACT(YEAR FROM t.FECHCREAC) || '-' || EXTRACT(MONTH FROM t.FECHCREAC) || '-' || EXTRACT(DAY "
            "FROM "
            "t.FECHCREAC), '-') || '|' || "
            "COALESCE(t.OBSERV, 'NULL') || '|' || COALESCE(TRIM(t.TIPODOCIDEN), '-') FROM TERCEROS t LEFT JOIN CIUDANE "
            "c ON c.CIUDANEID = t.CIUDANEID WHERE "
            "t.NIT <> '00' ORDER BY t.NIT"));
    }
    QStringList nits() { return filas(QStringLiteral("SELECT NIT FROM TERCEROS WHERE NIT <> '00' ORDER BY NIT")); }
    // Returns the warnings without their heading line. The check for an empty list is needed
    // because removeFirst requires at least one element.
    QStringList advertencias() {
        QStringList a = LineasAdvertencias(m_global);
        if (!a.isEmpty())
            a.removeFirst();
        return a;
    }
    // Set once in the set-up and used to reach the sibling, to restore the path setting and to
    // build the expected audit text.
    QString m_rutaZarn;
};

TEST_F(ImportarDatosZarn, AddingTwiceAddsNothingTheSecondTimeAndWarnsOfNothing) {
    // The final code is 99 but the initial one is empty, and then the range is not applied: 9905,
    // which lies above 99 as text, is expected too.
    const TOpcionesImportarDatos o{.plan = true, .codInicial = {}, .codFinal = QStringLiteral("99"), .terceros = true};
    importar(o);
    EXPECT_EQ(cuentas(), (QStringList{"1105:CAJA:-:-", "1110:BANCOS:-:-", "2:PASIVO:-:-", "99:ORDEN:-:-",
                                      "9905:ORDEN DEUDORA:-:-"}))
        << "no initial code: the whole chart; no second-books columns but for a company of type E";
    EXPECT_EQ(terceros(),
              (QStringList{"100|CLIENTE UNO|MEDELLIN|SNS|NULL|555|2024-1-10|2020-5-1|DIJO HOLA Y OK|N",
                           "200|PROVEEDOR|-|NNN|NULL|NULL|2024-2-10|-||", "300|EMPLEADO|-|NNN|NULL|NULL|-|-||"}))
        << "the flags of the sibling's companion row or N; empty texts and dates NULL; OBSERV without quotes";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Importar Datos de ") + m_rutaZarn});
    const QStringList progreso = m_ui.progress();
    EXPECT_TRUE(progreso.contains(QStringLiteral("progress item \"Plan de Cuentas\"")));
    // The total of 3 matches the sibling's third parties without the 00 row.
    EXPECT_TRUE(progreso.contains(QStringLiteral("progress 3/3"))) << progreso.join(u'\n').toStdString();

    // The same options again. Existing accounts, third parties and cities must be skipped quietly:
    // were they inserted and refused, the message would speak of warnings and the list below would
    // not be empty.
    importar(o);
    EXPECT_EQ(cuentas().size(), 5);
    EXPECT_EQ(nits(), (QStringList{"100", "200", "300"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM CIUDANE WHERE CODIGO <> '00'")), QStringList{"05001"});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
    EXPECT_TRUE(advertencias().isEmpty());
}

TEST_F(ImportarDatosZarn, UpdateChangesOnlyTheMatchingRowsAndStillAddsTheirCities) {
    // The company starts with one account and one third party that the sibling also has, both with
    // old names. The kind C, the year 2019 and the flag S are planted to show which columns an
    // update leaves alone.
    for (const char* sql :
         {"INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('1110', 'VIEJA')",
          "INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, TIPODOCIDEN, FECHCREAC, REGSIMPLIF) VALUES ('200', '200', "
          "'VIEJO', 'C', '2019-1-1', 'S')"})
        m_datos.BDActual.execute(QString::fromUtf8(sql));
    // Type E brings the second-books columns into the update. Account 1110 has none in the
    // sibling, so they change from NULL to empty, giving 1110:BANCOS:: and not 1110:BANCOS:-:-.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));
    importar({.actualizar = true, .plan = true, .terceros = true});
    EXPECT_EQ(cuentas(), QStringList{"1110:BANCOS::"});
    // Only the name and the date of last change differ from the planted row: 2024-2-10 comes from
    // the sibling, while S-- shows that the missing flags were not filled with N.
    EXPECT_EQ(terceros(), QStringList{"200|PROVEEDOR|-|S--|NULL|NULL|2024-2-10|2019-1-1||C"})
        << "the document kind, the creation date and the flags are not updated";
    EXPECT_EQ(filas(QStringLiteral("SELECT TRIM(CODIGO) || ':' || TRIM(NOMBRE) FROM CIUDANE WHERE CODIGO <> '00'")),
              QStringList{"05001:MEDELLIN"})
        << "the city of a third party the company lacks";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
}

TEST_F(ImportarDatosZarn, TheCodeRangeIsComparedAsTextAndTypeECopiesTheSecondBooks) {
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));
    // With an initial code the range does apply. As text, 1105 comes after 1 and 2 comes before
    // 99, but 9905 begins with 99 and is longer, so it falls outside. The blank before the 1 must
    // not shift the range.
    importar({.plan = true, .codInicial = QStringLiteral(" 1"), .codFinal = QStringLiteral("99")});
    EXPECT_EQ(cuentas(), (QStringList{"1105:CAJA:110505:CAJA NIIF", "1110:BANCOS::", "2:PASIVO::", "99:ORDEN::"}))
        << "9905 lies above 99 as text; empty second-books texts stored empty";
    EXPECT_TRUE(nits().isEmpty());
}

TEST_F(ImportarDatosZarn, TheKindsAndBothDatesFilterTheThirdPartiesButOneDateDoesNot) {
    // Pairs a set of options with the tax numbers that the import should leave in an emptied
    // table.
    struct Caso {
        TOpcionesImportarDatos opciones;
        QStringList nits;
    };
    // Several kinds widen the selection: clients and suppliers give 100 and 200. The date range
    // looks at the last change, not the creation: 100 was changed on 2024-1-10, the final day,
    // which is included, but created in 2020. A single date filters nothing, so 100 stays although
    // it is older than 01/02/2024. The last case shows that the account range does not narrow the
    // third parties.
    const Caso casos[] = {
        {{.terceros = true, .clientes = true, .proveedores = true}, {"100", "200"}},
        {{.terceros = true, .empleados = true}, {"300"}},
        {{.terceros = true, .fechaIni = QStringLiteral("01/01/2024"), .fechaFin = QStringLiteral("10/01/2024")},
         {"100"}},
        {{.terceros = true, .fechaIni = QStringLiteral("01/02/2024"), .fechaFin = QStringLiteral("  /  /    ")},
         {"100", "200", "300"}},
        {{.plan = true, .codInicial = QStringLiteral("9"), .codFinal = QStringLiteral("99"), .terceros = true},
         {"100", "200", "300"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nits.join(u',').toStdString());
        // Each case needs an empty table, since the import only adds and rows from the case before
        // would stay in the result. The 00 row is kept.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM TERCEROS WHERE NIT <> '00'"));
        importar(c.opciones);
        EXPECT_EQ(nits(), c.nits);
    }
}

TEST_F(ImportarDatosZarn, ARefusedThirdPartyIsWarnedWithItsStatementAndTheRunGoesOn) {
    // The mobile number has 22 characters, which fit the 40 given to the sibling's column in the
    // set-up, while the company's table is expected to refuse the row. The name carries an
    // apostrophe to test the quoting in the warning.
    zarn(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, CELULAR) VALUES (5, '150', '150', "
                        "'O''BRIEN', '3001234567890123456789')"));
    importar({.terceros = true});
    // The refused 150 is missing and the three others have arrived, so one bad row costs only
    // itself.
    EXPECT_EQ(nits(), (QStringList{"100", "200", "300"}));
    const QStringList avisos = advertencias();
    // Two lines remain once the heading is removed, the statement and the reason; the size is
    // asserted before they are read by index.
    ASSERT_EQ(avisos.size(), 2) << avisos.join(u'\n').toStdString();
    // The statement is shown with its values filled in: the apostrophe is doubled, and missing
    // values appear as NULL in some columns, such as the address, and as empty texts in others,
    // such as OBSERV. The three closing N come from the absence of a companion row.
    EXPECT_EQ(avisos[0],
              QStringLiteral("SQL  : INSERT INTO TERCEROS (NIT, TIPODOCIDEN, NITTRI, NOMBRE, REPLEG, DIRECC1, "
                             "TELEF1, TELEF2, CIUDANEID, FECHACT, FECHCREAC, CIUDADREXP, DIRECC2, OBSERV, "
                             "CELULAR, CLIENTE, PROVEED, EMPLEADO, REGSIMPLIF, AUTORRETEN, GRANCONTRI) "
                             "VALUES ('150', '', '150', 'O''BRIEN', NULL, NULL, NULL, NULL, NULL, NULL, "
                             "NULL, '', '', '', '3001234567890123456789', '', '', '', 'N', 'N', 'N')"));
    EXPECT_TRUE(avisos[1].startsWith(QStringLiteral("Advertencia: "))) << avisos[1].toStdString();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se Produjeron Advertencias al Importar Datos")});
}

TEST_F(ImportarDatosZarn, AnUnreachableDatabaseOrALockedPeriodWritesNothing) {
    m_global.GrabaVariable(QStringLiteral("GAF_SERVIDORZARN"), QStringLiteral(" "));
    // The path names a file that was never created. The run must end with the one message, before
    // any progress or audit entry.
    m_global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), m_folder.file(QStringLiteral("OTRA.GDB")));
    importar({.plan = true, .terceros = true});
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Base de Datos: ") + m_folder.file(QStringLiteral("OTRA.GDB")) +
                          QStringLiteral(" NO EXISTE!!!")});
    EXPECT_TRUE(auditoria().isEmpty());
    EXPECT_TRUE(m_ui.progress().isEmpty());

    // The real path is restored so that only the closed period can stop this second run. The
    // accounts and third parties must both be untouched, as both were asked for.
    m_global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), m_rutaZarn);
    m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("04"));
    m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
    importar({.plan = true, .terceros = true});
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts()[0].startsWith(QStringLiteral("El Periodo se Encuentra Cerrado hasta: ")));
    EXPECT_TRUE(cuentas().isEmpty());
    EXPECT_TRUE(nits().isEmpty());
    EXPECT_TRUE(auditoria().isEmpty());
    // The payroll import leaves this connection open after its run; this one must not open it at
    // all.
    EXPECT_FALSE(m_datos.BDAnterior.isOpen()) << "the second connection of the scripts is not touched";
}

// The dialog as it opens, its groups and keys.
TEST_F(ImportarDatosZarn, TheDialogResetsAtEachShowingAndWalksTheCheckedGroups) {
    m_global.GrabaVariable(QStringLiteral("GAF_SERVIDORZARN"), QStringLiteral("SERVIDOR"));
    TImportarDatos d(m_global);
    // A checked box and a final code of 5 are set before the first showing, so that the reset has
    // something to undo.
    d.chkotros->setChecked(true);
    d.Edcodfinal->setText(QStringLiteral("5"));
    MostrarActiva(d);
    // These two boxes are checked only while the window is inspected, and then cleared again.
    d.chkotros->setChecked(true);
    d.chkHojaVida->setChecked(true);
    EXPECT_EQ(revision::Ventana(d, QStringLiteral("TImportarDatos")), QStringList());
    d.chkotros->setChecked(false);
    d.chkHojaVida->setChecked(false);
    // The reset is called directly, without closing and reopening the window. It must bring back
    // the final code 99, the empty initial code, the cleared boxes, the adding option and the
    // focus on the first box.
    d.FormShow();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Importar Datos"));
    EXPECT_EQ(d.lservidor->text(), QStringLiteral("SERVIDOR"));
    EXPECT_EQ(d.larchivo->text(), m_rutaZarn);
    EXPECT_EQ(d.Edcodinicial->text(), QString());
    EXPECT_EQ(d.Edcodfinal->text(), QStringLiteral("99"));
    for (QCheckBox* c : {d.ChkTerceros, d.chkPUC, d.chkotros, d.chkHojaVida})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    // The groups are listed in the order of the boxes above, and each must be disabled while its
    // box is cleared.
    for (QGroupBox* g : {d.GroupBox5, d.GroupBox4, d.GroupBox1, d.GroupBox6})
        EXPECT_FALSE(g->isEnabled()) << g->objectName().toStdString();
    EXPECT_TRUE(d.optadicionar->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), d.ChkTerceros);

    const auto enter = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); };
    const auto foco = [] { return QApplication::focusWidget(); };
    enter(d.ChkTerceros);
    EXPECT_EQ(foco(), d.chkPUC) << "a cleared group is skipped";
    enter(d.chkPUC);
    EXPECT_EQ(foco(), d.chkotros);
    // From here the focus goes straight to the adding option: with chkotros cleared, chkHojaVida
    // is passed over too, although it has its place in the full chain below.
    enter(d.chkotros);
    EXPECT_EQ(foco(), d.optadicionar);

    // Every group checked by Space: the whole chain.
    for (QCheckBox* c : {d.ChkTerceros, d.chkPUC, d.chkotros, d.chkHojaVida}) {
        // Space acts on the control that has the focus, so each box is focused before its key is
        // sent.
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Space);
    }
    for (QGroupBox* g : {d.GroupBox5, d.GroupBox4, d.GroupBox1, d.GroupBox6})
        EXPECT_TRUE(g->isEnabled()) << g->objectName().toStdString();
    // The full order in which Return should move, 30 controls in all: each group's box is followed
    // by the controls it enables, and the two options come last.
    std::vector<QWidget*> cadena{d.ChkTerceros, d.chkcliente, d.chkEmpleado,  d.chkproveedor, d.Edfechaini,
                                 d.Edfechafin,  d.chkPUC,     d.Edcodinicial, d.Edcodfinal,   d.chkotros};
    // These boxes are looked up by object name. A name that the dialog does not know would give a
    // null pointer, which the loop below catches before using it.
    for (const char* n : {"chkservicios", "Chkgrupart", "chkcentros", "ChkAreaAdm", "chkgrupos", "ChkTiposIca",
                          "chkBancos", "chkConceptos", "chkCentroCosto"})
        cadena.push_back(d.Casilla(QString::fromLatin1(n)));
    cadena.push_back(d.chkHojaVida);
    for (const char* n : {"chkCalibre", "chkModeloArma", "chkMarcaArma", "chkMarcaVehiculo", "chkClaseVehiculo",
                          "chkColor", "chkZona", "chkCiudad"})
        cadena.push_back(d.Casilla(QString::fromLatin1(n)));
    cadena.push_back(d.optadicionar);
    cadena.push_back(d.optactualizar);
    d.ChkTerceros->setFocus();
    // The focus is checked before each Return, so the trace names the first control that was not
    // reached. After the last one the focus must rest on the import button.
    for (QWidget* w : cadena) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(foco(), w);
        enter(w);
    }
    EXPECT_EQ(foco(), d.btnImportar);

    QTest::keyClicks(d.Edcodinicial, QStringLiteral("ab1"));
    // One catalogue box is checked, and the set of catalogues must hold just its name. The boxes
    // that head the groups are reported through their own options and must not appear in the set.
    d.Casilla(QStringLiteral("chkBancos"))->setChecked(true);
    d.chkEmpleado->setChecked(true);
    d.optactualizar->setChecked(true);
    const TOpcionesImportarDatos o = d.Opciones();
    EXPECT_EQ(o.codInicial, QStringLiteral("AB1")) << "the codes are upper case";
    // The four group boxes are still checked from the Space keys, which also shows that Return
    // moved the focus along the chain without toggling them.
    EXPECT_TRUE(o.actualizar && o.plan && o.terceros && o.otros && o.hojaVida && o.empleados);
    EXPECT_FALSE(o.clientes || o.proveedores);
    EXPECT_EQ(o.catalogos, QSet<QString>{QStringLiteral("chkBancos")});

    QTest::keyClick(d.chkcliente, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(ImportarDatosZarn, TheMenuItemOpensTheDialogThatImports) {
    interaction::ModalWindows ventanas;
    // Registration is what enables the menu entry, so the check is made on both sides of it.
    EXPECT_FALSE(MenuHabilitado(m_global, ventanas, QStringLiteral("TImportarDatos")));
    RegistrarImportarDatos(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TImportarDatos")));
    // Prepared before the window is shown, because the showing does not return until the window
    // closes; the click on cancel ends it after the import.
    AlMostrarModal([](QWidget& w) {
        auto& d = static_cast<TImportarDatos&>(w);
        d.chkPUC->click();
        // Only the initial code is changed and the final one keeps its default of 99. From 2 to 99
        // as text leaves out 1105 and 1110 below and 9905 above, hence the two accounts expected.
        d.Edcodinicial->setText(QStringLiteral("2"));
        d.btnImportar->click();
        d.btnCancelar->click();
    });
    ventanas.show(QStringLiteral("TImportarDatos"), {});
    EXPECT_EQ(cuentas(), (QStringList{"2:PASIVO:-:-", "99:ORDEN:-:-"}));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
}
