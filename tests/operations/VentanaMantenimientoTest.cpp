/*
 * Runs the maintenance programme rules against a real test database and a scripted user interface,
 * then compares the return value, the messages shown and the rows left behind. The fixture stores
 * three programmes, opens the rules and puts the header list on the first one, because the
 * operations under test work on the current record. Tests change the working month, the closed
 * period and the rights through the shared globals and tables, so a test that loops over cases has
 * to restore them itself. Documents written straight to the database appear in the list only after
 * it is opened, searched or refreshed again.
 */
#include "operations/U_ReglasVentanaMantenimiento.h"
#include "tests/operations/MantenimientoPrueba.h"

#include <gtest/gtest.h>

#include <functional>

using interaction::Result;

// The decisions of the maintenance programme form: its list, searches, guards, year generation
// and posting, with every right of the documents granted to ANA.
class VentanaProgramacion : public MantenimientoPrueba {
protected:
    // The documents are stored before Abrir so that the first read already finds them. Two are
    // dated in March 2024, the working month, and the third in February, so that month filtering
    // has something to leave out. The final locate makes 0001 the current header, and a failure
    // there stops the test before it can act on another document.
    void SetUp() override {
        MantenimientoPrueba::SetUp();
        derechosProgramacion();
        m_programa = documento({.numero = "0001", .fecha = dia(5, 3)}, {{m_silla, dia(15, 3)}});
        documento({.numero = "0002", .fecha = dia(6, 3)}, {{m_mesa, dia(16, 3)}});
        documento({.numero = "0003", .fecha = dia(7, 2)}, {{m_pc, dia(17, 2)}});
        m_ventana.Abrir();
        ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {m_programa}));
    }
    QStringList lista() { return Columna(prog(), "NUMERO"); }
    // Reads the stored line dates past the dataset, so a test sees what was really written.
    // EXTRACT yields numbers, hence no leading zeros: 14 April 2024 reads 14/4/2024. Sorting is by
    // the date column and not by the text, which would put 10/12 before 14/4.
    QStringList fechasDe(int doc) {
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT EXTRACT(DAY FROM FECHAMNTO) || '/' || EXTRACT(MONTH FROM "
                                             "FECHAMNTO) || '/' || EXTRACT(YEAR FROM FECHAMNTO) FROM DEMANTENIMIENTO "
                                             "WHERE MANTENIMIENTOID = %1 ORDER BY FECHAMNTO")
                                  .arg(doc));
    }
    // Takes the right away from whoever holds it, as the statement names no user. A test that goes
    // on afterwards must insert the row again.
    void quitarDerecho(const char* codigo) {
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = ?"),
                                 {QString::fromLatin1(codigo)});
    }
    // Members are constructed in the order they are declared, and m_ventana receives m_motor in
    // its constructor, so m_motor has to stay above it.
    TGLobalAC m_motor{m_global};
    TReglasVentanaMantenimiento m_ventana{m_global, m_datosAc, m_motor, kVentanaProgramacion};
    int m_programa = 0;
};

TEST_F(VentanaProgramacion, TheYearIsGeneratedForwardFromTheLineByItsPeriodicityWithinTheWorkingYear) {
    // Each case gives the item and date of the starting line, the answer to the question, and the
    // messages and dates expected. With 30 days, 15/3 leads to 14/4, 14/5 and so on up to 10/12;
    // the next step would be 9/1/2025, outside the working year, so nine lines are added to the
    // original one. From 20/12 the first step is already 19/1/2025, so nothing is added and no
    // further message appears.
    const struct {
        const char* caso;
        int matId;
        QVariant desde;
        Result respuesta;
        QStringList mensajes;
        QStringList fechas;
    } casos[] = {
        {"every 30 days",
         m_silla,
         dia(15, 3),
         Result::Yes,
         {QStringLiteral("Desea Insertar Programación del Año 2024")},
         {"15/3/2024", "14/4/2024", "14/5/2024", "13/6/2024", "13/7/2024", "12/8/2024", "11/9/2024", "11/10/2024",
          "10/11/2024", "10/12/2024"}},
        {"the first date past the year",
         m_silla,
         dia(20, 12),
         Result::Yes,
         {QStringLiteral("Desea Insertar Programación del Año 2024")},
         {"20/12/2024"}},
        {"no periodicity",
         m_mesa,
         dia(15, 3),
         Result::Yes,
         {QStringLiteral("Desea Insertar Programación del Año 2024"),
          QStringLiteral("Articulo A002 no tiene Periodicidad!! ")},
         {"15/3/2024"}},
        {"No",
         m_silla,
         dia(15, 3),
         Result::No,
         {QStringLiteral("Desea Insertar Programación del Año 2024")},
         {"15/3/2024"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The document is posted, so these cases also show that generating the year is not held
        // back by posting.
        const int doc = documento({.numero = "0100", .asentado = true});
        linea(doc, c.matId, c.desde);
        // The document was inserted behind the list's back; searching for its number reads it and
        // makes it and its line current for GenerarAno.
        m_ventana.Buscar(TReglasVentanaMantenimiento::Numero, QStringLiteral("0100"));
        m_ui.clearCalls();
        m_ui.answer(c.respuesta);
        // The result counts the lines added, so the starting line is subtracted: ten dates stored
        // means nine generated.
        EXPECT_EQ(m_ventana.GenerarAno(), static_cast<int>(c.fechas.size()) - 1);
        EXPECT_EQ(m_ui.messageTexts(), c.mensajes);
        EXPECT_EQ(fechasDe(doc), c.fechas);
        EXPECT_EQ(dprog().recordCount(), static_cast<int>(c.fechas.size())) << "the lines read again";
        // The number 0100 is used again by the next case, whose search must find that case's
        // document and not this one.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?"), {doc});
    }
    // Generating lines leaves no audit row, unlike posting and reversing.
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(VentanaProgramacion, ARepeatedYearGenerationDuplicatesItsDatesAndAFailureWritesNone) {
    // One answer is queued for each of the two runs that follow, since each run asks its question
    // again.
    m_ui.answer(Result::Yes).answer(Result::Yes);
    EXPECT_EQ(m_ventana.GenerarAno(), 9);
    // Generation starts from the current line, so the cursor goes back to 15/3 to make the second
    // run produce the same nine dates. Nothing filters out dates already present: 1 + 9 + 9 gives
    // 19 lines.
    ASSERT_TRUE(dprog().locate(QStringLiteral("FECHAMNTO"), {dia(15, 3)}));
    EXPECT_EQ(m_ventana.GenerarAno(), 9);
    EXPECT_EQ(fechasDe(m_programa).size(), 19);
    m_datos.BDActual.execute(QStringLiteral("CREATE EXCEPTION FALLO_PRUEBA 'Fallo de prueba'"));
    // The exception has to exist before the trigger that raises it. From 15/3 the run gets through
    // seven dates, 14/4 to 11/10, and fails on the eighth, 10/11, so there are lines already
    // inserted that must be undone.
    m_datos.BDActual.execute(QStringLiteral("CREATE TRIGGER DEMNTO_FALLO FOR DEMANTENIMIENTO ACTIVE BEFORE INSERT "
                                            "AS BEGIN IF (NEW.FECHAMNTO > '2024-11-01') THEN EXCEPTION FALLO_PRUEBA; "
                                            "END"));
    ASSERT_TRUE(dprog().locate(QStringLiteral("FECHAMNTO"), {dia(15, 3)}));
    m_ui.answer(Result::Yes);
    m_ui.clearCalls();
    EXPECT_EQ(m_ventana.GenerarAno(), 0);
    // The first message is the question and the second carries the database's own error text; the
    // failure is reported to the user and does not leave GenerarAno as an exception.
    ASSERT_EQ(m_ui.messageTexts().size(), 2);
    EXPECT_TRUE(m_ui.messageTexts().at(1).contains(QStringLiteral("Fallo de prueba")));
    EXPECT_EQ(fechasDe(m_programa).size(), 19) << "none of the run's lines";
}

TEST_F(VentanaProgramacion, TheListShowsTheWorkingMonthOrEveryMonthAndOnlyTheUsersFixedPrefix) {
    EXPECT_EQ(lista(), (QStringList{"0001", "0002"}));
    EXPECT_TRUE(m_ventana.Prefijo().isEmpty());
    // Switching to all months brings in 0003, the February document, and switching back drops it
    // again; the title follows the mode.
    m_ventana.AlternarPeriodo();
    EXPECT_FALSE(m_ventana.MesActual());
    EXPECT_EQ(lista(), (QStringList{"0001", "0002", "0003"}));
    EXPECT_EQ(m_ventana.Titulo(), QStringLiteral("Modo Filtrado: PREF+NUMERO='*'.  TODOS LOS MESES"));
    m_ventana.AlternarPeriodo();
    EXPECT_EQ(lista(), (QStringList{"0001", "0002"}));
    EXPECT_EQ(m_ventana.Titulo(), QStringLiteral("Modo Filtrado: PREF+NUMERO='*'.  MES ACTUAL"));
    // A user bound to the prefix 01 sees only its documents.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'NORTE')"));
    // This document repeats the number 0001 under another prefix, so the check below reads the
    // prefix column, as the number would not tell the two apart.
    documento({.numero = "0001", .fecha = dia(9, 3), .prefijo = "01"});
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_ANA"), QStringLiteral("01"));
    // The fixed prefix is picked up when the rules are opened, so the variable must be stored
    // before this call.
    m_ventana.Abrir();
    EXPECT_EQ(m_ventana.Prefijo(), QStringLiteral("01"));
    EXPECT_EQ(Columna(prog(), "CODPREFIJO"), QStringList{"01"});
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(VentanaProgramacion, TheHeaderSearchFiltersByItsFieldAndKeepsTheListWhenNothingIsFound) {
    using R = TReglasVentanaMantenimiento;
    // The search runs over prefix and number joined, so 000 is the beginning of both 000001 and
    // 000002.
    EXPECT_TRUE(m_ventana.Buscar(R::PrefijoNumero, QStringLiteral("000")));
    EXPECT_EQ(lista(), (QStringList{"0001", "0002"}));
    EXPECT_TRUE(m_ventana.Buscar(R::Fecha, QStringLiteral("06/03/2024")));
    EXPECT_EQ(lista(), QStringList{"0002"});
    EXPECT_EQ(m_ventana.Titulo(), QStringLiteral("Modo Filtrado: FECHA='06/03/2024'.  MES ACTUAL"));
    // A search stays inside the period mode in force: 0003 exists but belongs to February, so it
    // counts as not found while the list shows the current month.
    EXPECT_FALSE(m_ventana.Buscar(R::Numero, QStringLiteral("0003"))) << "of another month";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Programación de Mantenimiento no Encontrada!!!")});
    EXPECT_EQ(lista(), QStringList{"0002"}) << "the previous list back";
    EXPECT_EQ(m_ventana.Titulo(), QStringLiteral("Modo Filtrado: FECHA='06/03/2024'.  MES ACTUAL"));
    EXPECT_TRUE(m_ventana.Buscar(R::Numero, QStringLiteral("*")));
    EXPECT_EQ(lista(), (QStringList{"0001", "0002"}));
    // The message of the failed search above is still recorded and would spoil the exact
    // comparison that follows.
    m_ui.clearCalls();
    EXPECT_FALSE(m_ventana.Buscar(R::Fecha, QStringLiteral("45")));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("'45' no es una fecha válida")});
    ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {m_programa}));
    // The line search covers the current programme alone. A002 also begins with A0 but belongs to
    // 0002, so a single line is found, and for the same reason the search by name for MESA finds
    // none.
    EXPECT_EQ(m_ventana.BuscarLineas(false, QStringLiteral("A0")).size(), 1u);
    EXPECT_TRUE(m_ventana.BuscarLineas(true, QStringLiteral("MESA")).empty());
}

TEST_F(VentanaProgramacion, TheNavigatorsGuardsRefuseInOrderWithTheirMessages) {
    using A = TAccionMantenimiento;
    const int asentado = documento({.numero = "0004", .fecha = dia(8, 3), .asentado = true});
    m_ventana.Abrir();
    // Each case sets up one obstacle with preparar, tries one guard, and gives the beginning of
    // the message expected. The text is compared by its start because some messages go on with
    // variable data, such as the date of the closed period.
    const struct {
        const char* caso;
        std::function<void()> preparar;
        std::function<bool()> accion;
        const char* mensaje;
    } casos[] = {
        {"locked period",
         [this] {
             m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("03"));
             m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2024"));
         },
         [this] { return m_ventana.PermiteCabecera(A::Insertar); }, "El Periodo se Encuentra Cerrado hasta: "},
        {"out of period", [this] { m_global.MesTrabajo = QStringLiteral("04"); },
         [this] { return m_ventana.PermiteCabecera(A::Editar); },
         "La Fecha no Corresponde al Periodo y Año Seleccionados"},
        {"insert right", [this] { quitarDerecho("431"); }, [this] { return m_ventana.PermiteCabecera(A::Insertar); },
         "Operación de PRUEBA No Válida para el Usuario"},
        {"closing month", [this] { m_global.MesTrabajo = QStringLiteral("13"); },
         [this] { return m_ventana.PermiteCabecera(A::Insertar); },
         "No puede Insertar Programación de Mantenimiento en este periodo."},
        {"delete posted", [&] { prog().locate(QStringLiteral("MANTENIMIENTOID"), {asentado}); },
         [this] { return m_ventana.PermiteCabecera(A::Borrar); },
         "Programación de Mantenimiento de bienes No se puede Borrar"},
        {"edit posted", [&] { prog().locate(QStringLiteral("MANTENIMIENTOID"), {asentado}); },
         [this] { return m_ventana.PermiteCabecera(A::Editar); },
         "Programación de Mantenimiento Asentado. No se puede Modificar"},
        {"line right", [this] { quitarDerecho("432"); }, [this] { return m_ventana.PermiteLinea(A::Insertar); },
         "Operación de PRUEBA No Válida para el Usuario"},
        {"line insert posted", [&] { prog().locate(QStringLiteral("MANTENIMIENTOID"), {asentado}); },
         [this] { return m_ventana.PermiteLinea(A::Insertar); },
         "Programación de Mantenimiento Asentado. No se pueden insertar artículos"},
        {"line delete posted", [&] { prog().locate(QStringLiteral("MANTENIMIENTOID"), {asentado}); },
         [this] { return m_ventana.PermiteLinea(A::Borrar); },
         "Programación de Mantenimiento Asentado. No puede eliminar el artículo."},
        {"line edit posted", [&] { prog().locate(QStringLiteral("MANTENIMIENTOID"), {asentado}); },
         [this] { return m_ventana.PermiteLinea(A::Editar); },
         "Programación de Mantenimiento Asentado. No puede modificar el artículo."},
        {"line a pending execution imported",
         [this] {
             // The execution's line refers to the programme's line by its id, and that link is
             // what blocks the deletion. The row stays in the database for the rest of the test,
             // which is harmless because the remaining checks do not delete lines.
             const int ejecucion = documento({.tipo = "EJ", .numero = "0001"});
             linea(ejecucion, m_silla, dia(15, 3), {}, {},
                   m_datos.BDActual.scalar(
                       QStringLiteral("SELECT DEMANTENIMIENTOID FROM DEMANTENIMIENTO WHERE MANTENIMIENTOID = ?"),
                       {m_programa}));
         },
         [this] { return m_ventana.PermiteLinea(A::Borrar); },
         "Programación Tiene Ejecución de Mantenimiento. No puede eliminar el artículo."},
        {"menu right", [this] { quitarDerecho("436"); }, [this] { return m_ventana.PermiteMenu(); },
         "Operación de PRUEBA No Válida para el Usuario"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A previous case may have left the list on the posted document, so each one starts from
        // the unposted programme before preparar moves it elsewhere.
        prog().locate(QStringLiteral("MANTENIMIENTOID"), {m_programa});
        c.preparar();
        m_ui.clearCalls();
        EXPECT_FALSE(c.accion());
        // Exactly one message: a guard stops at the first reason it finds and does not pile up the
        // others.
        ASSERT_EQ(m_ui.messageTexts().size(), 1);
        EXPECT_TRUE(m_ui.messageTexts().front().startsWith(QString::fromUtf8(c.mensaje)))
            << m_ui.messageTexts().front().toStdString();
        // Back to an open March with every right.
        m_global.MesTrabajo = QStringLiteral("03");
        m_global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), QStringLiteral("01"));
        m_global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), QStringLiteral("2020"));
        // UPDATE OR INSERT with MATCHING puts a missing right back and leaves an existing one as a
        // single row, so it can run after each case whichever right was removed.
        for (const char* codigo : {"431", "432", "436"})
            m_datos.BDActual.execute(QStringLiteral("UPDATE OR INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?) "
                                                    "MATCHING (USUID, CODIGO)"),
                                     {QString::fromLatin1(codigo)});
    }
    m_ui.clearCalls();
    // With the obstacles cleared and the unposted programme current, the same guards let the
    // action through silently, which shows that the refusals came from the cases and not from the
    // setup.
    EXPECT_TRUE(m_ventana.PermiteCabecera(A::Insertar));
    EXPECT_TRUE(m_ventana.PermiteCabecera(A::Editar));
    EXPECT_TRUE(m_ventana.PermiteLinea(A::Insertar));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(VentanaProgramacion, ANewHeaderTakesTheNextNumberOfItsPrefixAndADayOfTheWorkingMonth) {
    // The counter holds the last number used, so 0009 yields 0010 with its leading zeros kept.
    fijarContador("PR", "0009");
    EXPECT_EQ(m_ventana.NumeroNuevo(QStringLiteral("00")), QStringLiteral("0010"));
    m_global.MesTrabajo = QStringLiteral("04");
    // The day comes from the date passed in, the month and year from the working period. Day 31
    // does not exist in April, so it is cut to 30; working month 13 counts as December, where 31
    // is valid.
    EXPECT_EQ(m_ventana.FechaNueva(QDate(2026, 5, 31)), QDate(2024, 4, 30));
    m_global.MesTrabajo = QStringLiteral("13");
    EXPECT_EQ(m_ventana.FechaNueva(QDate(2026, 5, 31)), QDate(2024, 12, 31));
    // The working month is still 13 here, and the item is found through its balance row of month
    // 12, so the closing month reads December's balances.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES) VALUES (?, 2024, '12')"),
                             {m_silla});
    EXPECT_EQ(m_ventana.NombreArticuloMes(m_silla), QStringLiteral("SILLA"));
    EXPECT_TRUE(m_ventana.NombreArticuloMes(m_mesa).isEmpty()) << "no balance row of the month";
}

TEST_F(VentanaProgramacion, PostAndReverseReadTheStoredStateAgainAndAuditOnlyACompletedRun) {
    EXPECT_TRUE(m_ventana.Asentar(true));
    EXPECT_FALSE(prog().value(u"FECHASENTAD").isNull()) << "the list read again";
    EXPECT_TRUE(m_ventana.Asentar(false));
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Asentar Programación de Mantenimiento No. 0001"),
                                        QStringLiteral("Reversar Programación de Mantenimiento No. 0001")}));
    // enLista is the posted state the list shows, guardado the state really stored, and asentarlo
    // whether posting or reversing is asked for. When the stored state already matches the request
    // the call is refused, and the message depends on whether the list had shown it: list
    // unposted, stored posted, post requested gives the message about another user.
    const struct {
        bool enLista;
        bool guardado;
        bool asentarlo;
        const char* mensaje;
    } casos[] = {
        {true, true, true, "Programación de Mantenimiento YA ASENTADO!!!"},
        {false, true, true, "Programación de Mantenimiento Asentado por otro Usuario"},
        {true, false, false, "ProgMnto Reversado por otro Usuario"},
        {false, false, false, "ProgMnto YA REVERSADA!!!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // The first update and the refresh fix what the list shows; the second update, made on
        // another connection with no refresh after it, creates the difference between list and
        // database.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = ? WHERE MANTENIMIENTOID = ?"),
                                 {c.enLista ? dia(7, 3) : QVariant(), m_programa});
        prog().refresh();
        // Another workstation leaves it in the other state.
        db::Attachment otra(m_datos.BDActual.location(), m_datos.Credenciales());
        otra.open();
        otra.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = ? WHERE MANTENIMIENTOID = ?"),
                     {c.guardado ? dia(8, 3) : QVariant(), m_programa});
        otra.close();
        m_ui.clearCalls();
        EXPECT_FALSE(m_ventana.Asentar(c.asentarlo));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        // Even a refused call reads the list again, so the user ends up seeing the stored state.
        EXPECT_EQ(prog().value(u"FECHASENTAD").isNull(), !c.guardado) << "the list shows the stored state";
    }
    // Every document goes back to unposted, since the cases above left this one in the state of
    // the last of them.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = NULL"));
    prog().refresh();
    // Without lines, out of the period, refused by the routine: no audit row.
    const int vacio = documento({.numero = "0005", .fecha = dia(9, 3)});
    // This document does have a line, so it gets past the check on details and is refused because
    // of its responsible person.
    const int inactivo = documento({.numero = "0006", .fecha = dia(9, 3), .responsable = "300"}, {{m_pc, dia(9, 3)}});
    m_ventana.Abrir();
    for (const auto& [doc, mensaje] :
         {std::pair{vacio, "Programación de Mantenimiento no tiene detalles. No se puede asentar"},
          {inactivo, "El Tercero PEDRO RUIZ se Encuentra Inactivo"}}) {
        SCOPED_TRACE(mensaje);
        ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {doc}));
        m_ui.clearCalls();
        EXPECT_FALSE(m_ventana.Asentar(true));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(mensaje)});
    }
    ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {m_programa}));
    m_global.MesTrabajo = QStringLiteral("04");
    m_ui.clearCalls();
    EXPECT_FALSE(m_ventana.Asentar(true));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("La Fecha no Corresponde al Periodo y Año Seleccionados")});
    // The two rows are those of the completed post and reversal at the start; the refused calls
    // since then added none.
    EXPECT_EQ(auditoria().size(), 2);
}

TEST_F(VentanaProgramacion, OnlyAPostedProgrammePrintsItsLinesByResponsible) {
    // A second item gives the printout more than one row, and the refresh makes the open form read
    // it before it is posted.
    linea(m_programa, m_mesa, dia(20, 3));
    prog().refresh();
    EXPECT_FALSE(m_ventana.PuedeImprimir());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe Asentar la Programación de Mantenimiento ")});
    ASSERT_TRUE(m_ventana.Asentar(true));
    EXPECT_TRUE(m_ventana.PuedeImprimir());
    data::ClientDataSet& filas = m_ventana.AbrirImpresion();
    EXPECT_EQ(Columna(filas, "CODIGO"), (QStringList{"A001", "A002"}));
    // Header data is repeated on each printed line: prefix 00 and number 0001 joined as 000001,
    // together with the responsible person's name.
    EXPECT_EQ(Columna(filas, "numero"), (QStringList{"000001", "000001"}));
    EXPECT_EQ(Columna(filas, "NOMBRE"), (QStringList{"ANA PEREZ", "ANA PEREZ"}));
    EXPECT_EQ(Columna(filas, "DESMAT"), (QStringList{"SILLA", "MESA"}));
}
