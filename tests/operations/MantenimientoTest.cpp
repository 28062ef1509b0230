/*
 * Posts and deletes maintenance records through the datasets and then compares four traces:
 * messages and focus, stored rows, the audit trail and the image files. Posting a new record ends
 * in data::Abort even when the row was stored, so the exception alone does not mean a refusal; the
 * messages and the database decide that. Posting a change that is accepted returns normally, and
 * so does an accepted deletion. The derived fixtures add stored lines or a stored image to the
 * same company and open the datasets again to see them.
 */
#include "tests/operations/MantenimientoPrueba.h"

#include "app/U_AbrirEmpresa.h"
#include "app/U_Adjuntos.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <functional>

using interaction::Result;

// The record rules of the maintenance documents: header and line saves, deletions, numbering and
// the execution's image.
class Mantenimiento : public MantenimientoPrueba {
protected:
    // Refused with the message alone and the focus in the box; the record still being typed.
    void rechazada(data::ClientDataSet& ds, interaction::StubView& vista, const QString& mensaje, const QString& foco) {
        // Earlier messages are cleared so that the exact comparison below sees those of this post
        // alone.
        m_ui.clearCalls();
        EXPECT_THROW(ds.post(), data::Abort);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{mensaje});
        EXPECT_EQ(vista.focused(), foco);
        // The dataset is still inserting or editing, so the caller must cancel, or correct the
        // field and post again.
        EXPECT_NE(ds.state(), data::State::Browse);
    }
    QStringList numeros(const char* tipo) {
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT NUMERO FROM MANTENIMIENTO WHERE TIPOMOV = '%1' ORDER BY NUMERO")
                                  .arg(QLatin1String(tipo)));
    }
};

// Each case starts from a valid header and spoils one thing, so the message can have no other
// cause. The reviewer "C200" is refused although a responsible is accepted by that same second
// identification, and an inactive reviewer is refused too. A blank images folder stops an
// execution even when it names no image.
TEST_F(Mantenimiento, EachHeaderRefusalShowsItsMessageFocusesItsBoxAndStoresNothing) {
    const struct {
        bool ejecucion;
        std::function<void()> preparar;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {false, [this] { prog().setValue(u"NUMERO", QStringLiteral("  ")); }, "Debe asignar un Número al documento",
         "EdCampo1"},
        {false, [this] { prog().setValue(u"FECHA", QVariant()); }, "Debe asignar la fecha al documento", "DBFecha"},
        {false, [this] { m_vistaProg.setText(V::CajaResponsable, QStringLiteral(" ")); },
         "Debe asignar el Responsable al documento", "Edresponsable"},
        {false, [this] { m_vistaProg.setText(V::CajaResponsable, QStringLiteral("999")); },
         "El Responsable no existe!! ", "Edresponsable"},
        {true, [this] { m_vistaEjec.setText(V::CajaRevisa, QString()); }, "Debe digitar el código del que Revisa !",
         "Edrevisa"},
        {true, [this] { m_vistaEjec.setText(V::CajaRevisa, QStringLiteral("C200")); }, "Tercero No existe!",
         "Edrevisa"},
        {true, [this] { m_vistaEjec.setText(V::CajaRevisa, QStringLiteral("300")); },
         "El Tercero PEDRO RUIZ se Encuentra Inactivo", "Edrevisa"},
        {true, [this] { m_vistaEjec.setText(V::CajaTipoNovedad, QString()); }, "Debe asignar la Novedad al documento",
         "edtiponovedad"},
        {true, [this] { m_vistaEjec.setText(V::CajaTipoNovedad, QStringLiteral("T9")); }, "Novedad no existe!! ",
         "edtiponovedad"},
        {true, [this] { m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), QStringLiteral(" ")); },
         "Debe Configurar la Ruta de la Carpeta Imagenes de Ejecución en Configuraciones Generales", "DBArchivo"},
        {false, [this] { prog().setValue(u"FECHA", dia(1, 4)); },
         "La fecha asignada al documento no corresponde al año y periodo seleccionados", "DBFecha"},
        {true, [this] { ejec().setValue(u"FECHA", dia(15, 3, 2023)); },
         "La fecha asignada al documento no corresponde al año y periodo seleccionados", "DBFecha"},
        {false,
         [this] {
             // The field holds 2 March, inside the working month, while the box shows 2 April: the
             // refusal proves that the text on screen is checked as well as the field.
             m_vistaProg.setText(V::CajaFecha, QStringLiteral("02/04/2024"));
             prog().setValue(u"FECHA", dia(2, 3));
         },
         "La fecha asignada al documento no corresponde al año y periodo seleccionados", "DBFecha"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        data::ClientDataSet& ds = c.ejecucion ? ejec() : prog();
        interaction::StubView& vista = c.ejecucion ? m_vistaEjec : m_vistaProg;
        nuevo(ds, QStringLiteral("0001"));
        // Runs after nuevo(), which fills the boxes with valid values and would undo the spoiling.
        c.preparar();
        rechazada(ds, vista, QString::fromUtf8(c.mensaje), QString::fromLatin1(c.foco));
        ds.cancel();
        // Neither cancel() nor nuevo() restores the date box or the configured folder, so a
        // leftover from one case would make the next fail for the wrong reason.
        vista.setText(V::CajaFecha, QString());
        m_global.GrabaVariable(QStringLiteral("GNOMCARPIMAGNOV"), carpeta());
    }
    // Checked once after the loop: a row left by any of the cases would show here.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MANTENIMIENTO"), 0);
    // Not even a counter row may appear, since a refused document must not use up a number.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM CONSECUTIVO WHERE DOCUMENTO IN ('PR', 'EJ')"), 0);
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(Mantenimiento, TheResponsibleIsFoundByItsSecondIdentificationAndMayBeInactiveOnTheHeader) {
    for (const auto& [texto, nit] : {std::pair{"C200", "200"}, {"300", "300"}}) {
        SCOPED_TRACE(texto);
        // The last three characters give the two documents different numbers, 200 and 300.
        nuevo(prog(), QString::fromLatin1(texto).right(3));
        m_vistaProg.setText(V::CajaResponsable, QString::fromLatin1(texto));
        // Both are accepted: this is the Abort that ends a successful insert, as the stored
        // responsible and the empty message list show.
        EXPECT_THROW(prog().post(), data::Abort);
        EXPECT_EQ(prog().value(u"RESPONSABLE").toInt(), tercero(nit));
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// The counter stands at 0009 and the document is typed as 0005; afterwards the counter reads 0005,
// so it follows the last number inserted and not the highest.
TEST_F(Mantenimiento, AnInsertedHeaderSetsItsCounterToItsOwnNumberEvenALowerOneAndShowsItselfAlone) {
    // A second document, there to show that the insert leaves it in the table but out of the
    // dataset, which then holds the new one alone.
    documento({.numero = "0002"});
    fijarContador("PR", "0009");
    abrir();
    nuevo(prog(), QStringLiteral("0005"));
    EXPECT_THROW(prog().post(), data::Abort);
    EXPECT_EQ(contador("PR"), QStringLiteral("0005"));
    EXPECT_EQ(numeros("PR"), (QStringList{"0002", "0005"}));
    EXPECT_EQ(Columna(prog(), "NUMERO"), QStringList{"0005"}) << "the new document alone";
    EXPECT_EQ(prog().state(), data::State::Browse);
    EXPECT_EQ(prog().value(u"TIPOMOV").toString(), QStringLiteral("PR"));
    EXPECT_EQ(prog().value(u"CODPREFIJO").toString(), QStringLiteral("00"));
    // With the lines grid visible the focus goes there, ready for the first line; further down,
    // with the grid hidden, it goes to the lines' search box.
    EXPECT_EQ(m_vistaProg.focused(), QStringLiteral("DBGdDatosDe"));
    EXPECT_EQ(m_llamadas, QStringList{QStringLiteral("ActualizaLookup")});
    // An execution of a prefix without a counter, the lines grid hidden.
    m_grillaVisible = false;
    // The prefix has to exist, because the database refuses a header whose prefix it does not
    // know.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'NORTE')"));
    nuevo(ejec(), QStringLiteral("0001"));
    ejec().setValue(u"CODPREFIJO", QStringLiteral("01"));
    EXPECT_THROW(ejec().post(), data::Abort);
    EXPECT_EQ(contador("EJ", "01"), QStringLiteral("0001"));
    EXPECT_EQ(ejec().value(u"REVISADO").toInt(), tercero("200"));
    EXPECT_EQ(ejec().value(u"TIPONOVEDADID").toInt(), m_tipoNovedad);
    EXPECT_EQ(m_vistaEjec.focused(), QStringLiteral("EdBuscarDe"));
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Insertar Programación de Mantenimiento No. 0005"),
                                        QStringLiteral("Insertar Ejecución de Mantenimiento No. 0001")}));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// The failure comes from the database, after the typed values have passed the rules, so everything
// done up to then has to be undone: the image copy, the counter and the audit row.
TEST_F(Mantenimiento, ARefusedHeaderInsertLeavesNoRowNoAuditRowNoCounterChangeAndNoFile) {
    fijarContador("EJ", "0003");
    const QString elegido = escribir(m_folder.file(QStringLiteral("ORIGEN/foto.jpg")), "nuevo");
    nuevo(ejec(), QStringLiteral("0004"));
    ejec().setValue(u"CODPREFIJO", QStringLiteral("ZZ")); // no such prefix: the database refuses the row
    ejec().setValue(u"IMAGEN", QStringLiteral("foto.jpg"));
    m_reglas.VentanaEjec.ArchivoOrigen = elegido;
    EXPECT_THROW(ejec().post(), data::Abort);
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    // Looks for part of the text, leaving the rest of the message free.
    EXPECT_TRUE(m_ui.messageTexts().front().contains(
        QStringLiteral("El registro hace referencia a un dato que no existe (tabla MANTENIMIENTO).")))
        << m_ui.messageTexts().front().toStdString();
    // Unlike a refusal by the rules, which leaves the record being typed, a refusal by the
    // database ends the insert.
    EXPECT_EQ(ejec().state(), data::State::Browse) << "the insert cancelled";
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MANTENIMIENTO"), 0);
    // An accepted insert would have moved it to 0004.
    EXPECT_EQ(contador("EJ"), QStringLiteral("0003"));
    EXPECT_EQ(auditoria(), QStringList());
    EXPECT_EQ(archivos(), QStringList()) << "the copy removed";
}

TEST_F(Mantenimiento, AChangeIsHeldToTheWorkingMonthAuditedWithoutABlankAndRefusedWhenAnotherUserChangedIt) {
    documento({.numero = "0007"});
    abrir();
    // The responsible is taken from the box and not from the stored row, so it must be filled in
    // before a change is posted.
    m_vistaProg.setText(V::CajaResponsable, QStringLiteral("100"));
    prog().edit();
    prog().setValue(u"FECHA", dia(28, 2));
    rechazada(prog(), m_vistaProg,
              QStringLiteral("La fecha asignada al documento no corresponde al año y periodo seleccionados"),
              QStringLiteral("DBFecha"));
    // The refused edit is still open, so the date is corrected and posted without a new edit().
    prog().setValue(u"FECHA", dia(20, 3));
    m_vistaProg.setText(V::CajaResponsable, QStringLiteral("200"));
    prog().post();
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT RESPONSABLE FROM MANTENIMIENTO")).toInt(), tercero("200"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Programación de Mantenimiento No.0007")});
    // One refresh for two attempts: the refused one asked for none.
    EXPECT_EQ(m_llamadas, QStringList{QStringLiteral("ActualizaLookup")});
    // Another workstation changes the document meanwhile.
    prog().edit();
    prog().setValue(u"FECHA", dia(21, 3));
    // Written straight to the table after the dataset had read the row with 20 March, so the post
    // finds a different value from the one it started with.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHA = ?"), {dia(22, 3)});
    m_ui.clearCalls();
    EXPECT_THROW(prog().post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Los datos han sido modificados por otro usuario")});
    EXPECT_EQ(prog().value(u"FECHA"), dia(22, 3)) << "read again";
    // Still the one row of the first change; the failed one left none.
    EXPECT_EQ(auditoria().size(), 1);
}

// Starts with four lines: two of the first programme, one of the second and one of the execution,
// which points to the second programme's line. That reference is what blocks the second programme,
// while the first goes with its two lines.
TEST_F(Mantenimiento, AHeaderGoesWithItsLinesOnYesUnlessAnExecutionCarriesOutOneOfThem) {
    const int programa = documento({.numero = "0001"}, {{m_silla, dia(15, 3)}, {m_mesa, dia(16, 3)}});
    const int otro = documento({.numero = "0002"}, {{m_pc, dia(17, 3)}});
    const int ejecucion = documento({.tipo = "EJ", .numero = "0001"});
    linea(ejecucion, m_pc, dia(17, 3), {}, {},
          m_datos.BDActual.scalar(QStringLiteral("SELECT DEMANTENIMIENTOID FROM DEMANTENIMIENTO WHERE "
                                                 "MANTENIMIENTOID = ?"),
                                  {otro}));
    abrir();
    ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {programa}));
    // The answer has to be set before remove(), which asks its question during the call.
    m_ui.answer(Result::No);
    EXPECT_THROW(prog().remove(), data::Abort);
    m_ui.answer(Result::Yes);
    prog().remove();
    EXPECT_EQ(numeros("PR"), QStringList{"0002"});
    // Four lines less the two of the deleted programme.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DEMANTENIMIENTO"), 2);
    ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {otro}));
    m_ui.answer(Result::Yes);
    EXPECT_THROW(prog().remove(), data::Abort);
    // Nothing clears the messages between the three attempts, so they add up. The last attempt
    // shows the order: the user is asked first, and the refusal comes after the Yes.
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Desea eliminar la Programación de Mantenimiento?"),
                           QStringLiteral("Desea eliminar la Programación de Mantenimiento?"),
                           QStringLiteral("Desea eliminar la Programación de Mantenimiento?"),
                           QStringLiteral("El documento tiene movimiento. No se puede eliminar !!")}));
    EXPECT_EQ(numeros("PR"), QStringList{"0002"});
    EXPECT_EQ(Columna(prog(), "NUMERO"), QStringList{"0002"}) << "read again";
    // The attempt answered No and the refused one leave no trace in the audit.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Programación de Mantenimiento No. 0001")});
    // The execution goes with its line, which then frees the programme's.
    ASSERT_TRUE(ejec().locate(QStringLiteral("MANTENIMIENTOID"), {ejecucion}));
    m_ui.answer(Result::Yes);
    ejec().remove();
    // What remains is the second programme's own line.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DEMANTENIMIENTO"), 1);
    EXPECT_EQ(auditoria().last(), QStringLiteral("Borrar Ejecución de Mantenimiento No. 0001"));
}

// Adds stored lines for the line rules to meet. Both lines of m_programa, A001 and A002 on 15
// March, belong to responsible 100, as does the older programme; the execution 0007 holds A001 on
// 2 March.
class LineasMantenimiento : public Mantenimiento {
protected:
    void SetUp() override {
        Mantenimiento::SetUp();
        // Programmes of 100 with A001 on 15/03/2024 and of 200 with A002 on 15/03/2024; an older one
        // of 100 with A001 on 20/12/2023.
        m_programa = documento({.numero = "0001"}, {{m_silla, dia(15, 3)}, {m_mesa, dia(15, 3)}});
        documento({.numero = "0002", .fecha = dia(1, 12, 2023)}, {{m_silla, dia(20, 12, 2023)}});
        m_ejecucion = documento({.tipo = "EJ", .numero = "0007"}, {{m_silla, dia(2, 3)}});
        // The highest line id before the test; if it is unchanged afterwards, no later line was
        // stored.
        m_ultima = cuenta("SELECT MAX(DEMANTENIMIENTOID) FROM DEMANTENIMIENTO");
        // The base set-up opened the datasets before these documents existed.
        abrir();
    }
    int m_programa = 0, m_ejecucion = 0, m_ultima = 0;
};

// A001 has a period of 30 days, and a date exactly 30 days away is already free: from 15 March, 14
// April and 14 February pass, while 10 April (26 days) and 16 February (28 days) are refused. The
// line of 20 December blocks 5 January (16 days) but not 19 January (30 days). A002 has no period,
// so just the same day clashes. The execution of 2 March does not count, or 14 February, 17 days
// before it, would be refused.
TEST_F(LineasMantenimiento, AProgrammeLineIsKeptOutsideTheAssetsPeriodicityWindowOfTheSameResponsible) {
    const struct {
        const char* responsable;
        const char* codigo;
        QVariant fecha;
        bool aceptada;
    } casos[] = {
        {"100", "A001", dia(20, 3), false}, {"100", "A001", dia(10, 4), false}, {"100", "A001", dia(14, 4), true},
        {"100", "A001", dia(14, 2), true},  {"100", "A001", dia(16, 2), false}, {"100", "A001", dia(15, 3), false},
        {"200", "A001", dia(15, 3), true},  {"100", "A001", dia(5, 1), false},  {"100", "A001", dia(19, 1), true},
        {"100", "A002", dia(15, 3), false}, {"100", "A002", dia(16, 3), true},  {"200", "A002", dia(15, 3), true},
        {"100", "B001", dia(15, 3), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.responsable) + " " + c.codigo + " " +
                     c.fecha.toDateTime().toString(QStringLiteral("dd/MM/yyyy")).toStdString());
        // A programme of that responsible, new, holding the line.
        const int doc = documento({.numero = "0100", .responsable = c.responsable});
        abrir();
        ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {doc}));
        nuevaLinea(dprog(), c.codigo, c.fecha);
        m_ui.clearCalls();
        // Thrown in both outcomes, so the branches below tell them apart by the message and the
        // stored line.
        EXPECT_THROW(dprog().post(), data::Abort);
        if (c.aceptada) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList());
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DEMANTENIMIENTO WHERE MANTENIMIENTOID = (SELECT MAX("
                             "MANTENIMIENTOID) FROM MANTENIMIENTO)"),
                      1);
        } else {
            EXPECT_EQ(m_ui.messageTexts(),
                      QStringList{QStringLiteral("Material ") + QString::fromLatin1(c.codigo) +
                                  QStringLiteral(" tiene Programación asignada entre esas Fechas!!")});
            EXPECT_EQ(m_vistaProg.focused(), QStringLiteral("DBFechaMnto"));
            // The refused line is still being inserted and has to be dropped before the next case
            // opens the datasets again.
            dprog().cancel();
        }
        // Frees the number 0100 and removes the case's line. Left in place, the A001 line accepted
        // on 14 February would lie 26 days from 19 January and refuse that later case.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?"), {doc});
    }
}

// The line moves from 15 to 25 March, 10 days from its own stored date and well inside the 30
// days. It is accepted because the search for clashes leaves out the line being changed.
TEST_F(LineasMantenimiento, AChangedLineMeetingOnlyItselfIsAcceptedAndAudited) {
    ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {m_programa}));
    m_listaVisible = false;
    ASSERT_TRUE(dprog().locate(QStringLiteral("MATID"), {m_silla}));
    EXPECT_EQ(dprog().value(u"codmat").toString(), QStringLiteral("A001")) << "named in document mode";
    EXPECT_EQ(dprog().value(u"desmat").toString(), QStringLiteral("SILLA"));
    dprog().edit();
    // The asset is read from the box, so its code must be typed even when it does not change.
    m_vistaProg.setText(V::CajaArticulo, QStringLiteral("A001"));
    dprog().setValue(u"FECHAMNTO", dia(25, 3));
    dprog().post();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Edita Detalle artículo A001")});
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT FECHAMNTO FROM DEMANTENIMIENTO WHERE MANTENIMIENTOID = ? AND "
                                         "MATID = ?"),
                          {m_programa, m_silla})
                  .toDateTime(),
              dia(25, 3).toDateTime());
}

// A programme line must fall in the working year, 2024 here, though not in the working month. An
// execution line is free of that rule and takes a date in 2023.
TEST_F(LineasMantenimiento, AProgrammeLineOfAnotherYearIsRefusedAndAnExecutionLineIsNot) {
    ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {m_programa}));
    nuevaLinea(dprog(), "B001", dia(10, 1, 2025));
    rechazada(dprog(), m_vistaProg, QStringLiteral("Fecha no Pertenece al Año Seleccionado!!"),
              QStringLiteral("DBFechaMnto"));
    // Ends the refused insert, which would otherwise remain open on the programme's lines.
    dprog().cancel();
    ASSERT_TRUE(ejec().locate(QStringLiteral("MANTENIMIENTOID"), {m_ejecucion}));
    nuevaLinea(dejec(), "B001", dia(10, 6, 2023));
    EXPECT_THROW(dejec().post(), data::Abort);
    // One line for B001: the execution's, not the refused programme line.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DEMANTENIMIENTO WHERE MATID = (SELECT MATID FROM MATERIAL WHERE "
                     "CODIGO = 'B001')"),
              1);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Inserta detalle Ejecución de Mantenimiento B001")});
    EXPECT_EQ(m_llamadas, (QStringList{QStringLiteral("ActualizaLookupDe")}));
}

// Executions clash on the same asset and the same day, with no period around it: 3 March is
// accepted one day after the stored line, although A001 has a period of 30 days. The message
// carries the prefix and number of the execution already holding the date.
TEST_F(LineasMantenimiento, AnExecutionLineRepeatingAnotherExecutionsAssetAndDateNamesThatExecution) {
    const int otra = documento({.tipo = "EJ", .numero = "0008"});
    abrir();
    ASSERT_TRUE(ejec().locate(QStringLiteral("MANTENIMIENTOID"), {otra}));
    nuevaLinea(dejec(), "A001", dia(2, 3));
    rechazada(dejec(), m_vistaEjec, QStringLiteral("Material A001 tiene Ejecución 00 0007, asignada en esta Fecha "),
              QStringLiteral("DBFechaMnto"));
    // The refused line is still being inserted, so a new date and a second post are enough.
    dejec().setValue(u"FECHAMNTO", dia(3, 3));
    EXPECT_THROW(dejec().post(), data::Abort);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DEMANTENIMIENTO WHERE MANTENIMIENTOID IN (SELECT MANTENIMIENTOID FROM "
                     "MANTENIMIENTO WHERE TIPOMOV = 'EJ')"),
              2);
}

// The inserted permission limits user 7 to the first group, which leaves out B001 of G2. Without
// such a row the other tests add B001 freely, so an empty list of permitted groups restricts
// nothing.
TEST_F(LineasMantenimiento, TheAssetOfALineMustBeTypedExistAndBeOfTheUsersGroupsAndTheLineDated) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) SELECT 7, MIN(GRUPMATID) "
                                            "FROM GRUPMAT"));
    // Each case fails one check and passes those before it: the last has a valid, permitted asset,
    // so that the missing date is what gets reported.
    const struct {
        const char* codigo;
        QVariant fecha;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {" ", dia(20, 5), "Debe digitar el código del Artículo ", "EdArticulo"},
        {"Z999", dia(20, 5), "El Artículo no existe!! ", "EdArticulo"},
        {"B001", dia(20, 5), "El Bien Pertenece a Grupo de Artículo no Permitido Para el Usuario!! ", "EdArticulo"},
        {"A002", QVariant(), "Debe asignar la fecha de mantenimiento", "DBFechaMnto"},
    };
    ASSERT_TRUE(ejec().locate(QStringLiteral("MANTENIMIENTOID"), {m_ejecucion}));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        nuevaLinea(dejec(), c.codigo, c.fecha);
        rechazada(dejec(), m_vistaEjec, QString::fromUtf8(c.mensaje), QString::fromLatin1(c.foco));
        dejec().cancel();
    }
    // An inserted line would have raised the highest id.
    EXPECT_EQ(cuenta("SELECT MAX(DEMANTENIMIENTOID) FROM DEMANTENIMIENTO"), m_ultima);
}

TEST_F(LineasMantenimiento, ALineIsDeletedOnYesAndAuditedOnceTheDatabaseAccepted) {
    ASSERT_TRUE(ejec().locate(QStringLiteral("MANTENIMIENTOID"), {m_ejecucion}));
    ASSERT_EQ(dejec().recordCount(), 1);
    m_ui.answer(Result::No);
    // A No leaves by the exception, with the line kept; a Yes, when the database agrees, returns
    // normally.
    EXPECT_THROW(dejec().remove(), data::Abort);
    m_ui.answer(Result::Yes);
    dejec().remove();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DEMANTENIMIENTO WHERE MANTENIMIENTOID IN (SELECT MANTENIMIENTOID FROM "
                     "MANTENIMIENTO WHERE TIPOMOV = 'EJ')"),
              0);
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Eliminar Artículo ?"), QStringLiteral("Eliminar Artículo ?")}));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar detalle Ejecución de Mantenimiento No. A001")});
    // A programme line that an execution line carries out is still referenced: refused, not audited.
    const int programada =
        m_datos.BDActual
            .scalar(QStringLiteral("SELECT DEMANTENIMIENTOID FROM DEMANTENIMIENTO WHERE MANTENIMIENTOID = ? AND "
                                   "MATID = ?"),
                    {m_programa, m_mesa})
            .toInt();
    // The execution line points to the programme's A002 line, so the database will not let that
    // one go.
    linea(m_ejecucion, m_mesa, dia(15, 3), {}, {}, programada);
    ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {m_programa}));
    ASSERT_TRUE(dprog().locate(QStringLiteral("DEMANTENIMIENTOID"), {programada}));
    m_ui.clearCalls();
    m_ui.answer(Result::Yes);
    EXPECT_THROW(dprog().remove(), data::Abort);
    // The question comes first; the database's refusal then reaches the user as the general
    // message about changes by another user.
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Eliminar Artículo ?"),
                                                QStringLiteral("Los datos han sido modificados por otro usuario")}));
    // The one row is from the execution line deleted above.
    EXPECT_EQ(auditoria().size(), 1);
    EXPECT_EQ(dprog().recordCount(), 2) << "read again";
}

// In list mode the lines carry no asset code, and the first scroll moves the focus to the list's
// grid. The flag GrillaEnfocada is what keeps later scrolls from moving it again.
TEST_F(LineasMantenimiento, TheLinesAreNamedOnlyInDocumentModeAndTheFirstScrollOfTheListFocusesIt) {
    m_listaVisible = true;
    m_global.GrillaEnfocada = false;
    // abrir() skips a line dataset that is already open, so this one is closed to be read afresh
    // in list mode.
    dprog().close();
    abrir();
    ASSERT_TRUE(prog().locate(QStringLiteral("MANTENIMIENTOID"), {m_programa}));
    EXPECT_TRUE(dprog().value(u"codmat").isNull());
    EXPECT_EQ(m_vistaProg.focusMoves(), (QStringList{QStringLiteral("EdBuscar"), QStringLiteral("DBGdDatos")}));
    EXPECT_TRUE(m_global.GrillaEnfocada);
    prog().first();
    EXPECT_EQ(m_vistaProg.focusMoves().size(), 2) << "once only";
    m_listaVisible = false;
    // Changing the flag does not touch the lines already loaded; they get their names when they
    // are read again.
    dprog().refresh();
    EXPECT_EQ(Columna(dprog(), "codmat"), (QStringList{"A001", "A002"}));
}

// Starts from an execution whose row and file agree on FOTO.JPG. The contents "viejo" and "nuevo"
// mark the stored file and the chosen one, so a test can tell which of them ended up under a name.
class ImagenEjecucion : public Mantenimiento {
protected:
    void SetUp() override {
        Mantenimiento::SetUp();
        m_id = documento({.tipo = "EJ", .numero = "0001", .imagen = "FOTO.JPG"});
        escribir(carpeta() + QStringLiteral("/FOTO.JPG"), "viejo");
        m_elegido = escribir(m_folder.file(QStringLiteral("ORIGEN/otra.png")), "nuevo");
        abrir();
        ASSERT_TRUE(ejec().locate(QStringLiteral("MANTENIMIENTOID"), {m_id}));
        // The post checks these boxes, and opening the stored execution here is not relied on to
        // fill them.
        for (const auto& [caja, texto] :
             {std::pair{V::CajaResponsable, "100"}, {V::CajaRevisa, "200"}, {V::CajaTipoNovedad, "T1"}})
            m_vistaEjec.setText(caja, QString::fromLatin1(texto));
    }
    // The stored execution edited: its image name typed and maybe a file chosen.
    void editar(const QString& nombre, const QString& elegido = {}) {
        ejec().edit();
        ejec().setValue(u"IMAGEN", nombre);
        // An empty path means that a name was typed without choosing a file, which makes the
        // change a rename, a clearing or nothing at all.
        m_reglas.VentanaEjec.ArchivoOrigen = elegido;
        // Tells the rules which file the row had before the edit, so that they can rename or
        // remove it.
        m_reglas.VentanaEjec.ImagenAnterior = QStringLiteral("FOTO.JPG");
    }
    QVariant imagen() {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT IMAGEN FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?"),
                                       {m_id});
    }
    int m_id = 0;
    QString m_elegido;
};

// The name is trimmed and put in capitals for both the row and the file: " golpe.png " becomes
// GOLPE.PNG.
TEST_F(ImagenEjecucion, AChosenFileIsCopiedInUnderTheNameInCapitalsOnInsert) {
    nuevo(ejec(), QStringLiteral("0002"));
    ejec().setValue(u"IMAGEN", QStringLiteral(" golpe.png "));
    m_reglas.VentanaEjec.ArchivoOrigen = m_elegido;
    EXPECT_THROW(ejec().post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT IMAGEN FROM MANTENIMIENTO WHERE NUMERO = '0002'")),
              QStringLiteral("GOLPE.PNG"));
    EXPECT_EQ(archivos(), (QStringList{"FOTO.JPG", "GOLPE.PNG"})) << "the viewed execution's file untouched";
    EXPECT_EQ(leer(carpeta() + QStringLiteral("/GOLPE.PNG")), QByteArray("nuevo"));
    // Emptied once used, so that a later save does not copy the same file again.
    EXPECT_TRUE(m_reglas.VentanaEjec.ArchivoOrigen.isEmpty());
}

// The folder must end up matching the row. A replacement removes the old file, a rename keeps its
// contents, clearing the name deletes the file and stores null, and a new file under the same name
// overwrites the old one.
TEST_F(ImagenEjecucion, AnEditReplacesRenamesClearsOrKeepsTheStoredFile) {
    const struct {
        const char* caso;
        const char* nombre;
        bool elegir;
        QVariant guardado;
        QStringList archivos;
        QByteArray contenido;
    } casos[] = {
        {"kept", "FOTO.JPG", false, QStringLiteral("FOTO.JPG"), {"FOTO.JPG"}, "viejo"},
        {"replaced", "otra.png", true, QStringLiteral("OTRA.PNG"), {"OTRA.PNG"}, "nuevo"},
        {"renamed", "nueva.jpg", false, QStringLiteral("NUEVA.JPG"), {"NUEVA.JPG"}, "viejo"},
        {"cleared", "", false, QVariant(), {}, {}},
        {"same name, new file", "foto.jpg", true, QStringLiteral("FOTO.JPG"), {"FOTO.JPG"}, "nuevo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Row and folder are put back before each case, because the previous one may have renamed
        // or deleted both.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET IMAGEN = 'FOTO.JPG'"));
        for (const QString& f : archivos())
            QFile::remove(carpeta() + u'/' + f);
        escribir(carpeta() + QStringLiteral("/FOTO.JPG"), "viejo");
        // The row was reset by SQL, so the dataset must read it again; otherwise the edit would
        // start from outdated values and count as another user's change.
        ejec().refresh();
        editar(QString::fromLatin1(c.nombre), c.elegir ? m_elegido : QString());
        ejec().post();
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        EXPECT_EQ(imagen(), c.guardado);
        EXPECT_EQ(archivos(), c.archivos);
        // The cleared case leaves no files, and front() on an empty list is not allowed.
        if (!c.archivos.isEmpty()) {
            EXPECT_EQ(leer(carpeta() + u'/' + c.archivos.front()), c.contenido);
        }
    }
}

// A name is taken when a record holds it, whether or not a file exists: OTRA.PNG is in no folder
// here and is still refused. The novelty's "golpe.jpg" blocks GOLPE.JPG, so the check spans both
// tables and ignores case. A name with a folder in it is refused, and so is a source file that
// cannot be copied.
TEST_F(ImagenEjecucion, ANameAnotherRecordHoldsABadNameAndAFailingCopyAreRefusedWithTheFolderAsItWas) {
    documento({.tipo = "EJ", .numero = "0002", .imagen = "OTRA.PNG"});
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO NOVEDAD (NUMERO, CODPREFIJO, FECHA, MES, TIPONOVEDADID, "
                                            "MATID, TERID, IMAGEN) VALUES ('0001', '00', ?, '03', ?, ?, ?, "
                                            "'golpe.jpg')"),
                             {dia(5, 3), m_tipoNovedad, m_silla, tercero("100")});
    const QString perdido = m_folder.file(QStringLiteral("ORIGEN/no-existe.png"));
    const struct {
        const char* nombre;
        QString elegido;
        QString mensaje;
    } casos[] = {
        {"otra.png", m_elegido,
         QStringLiteral("El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Ejecución.")},
        {"GOLPE.JPG", QString(),
         QStringLiteral("El Nombre del Archivo Seleccionado ya fue Utilizado en Otra Ejecución.")},
        {"sub/otra.png", m_elegido, QStringLiteral("El Nombre del Archivo Seleccionado no es Valido.")},
        {"perdida.png", perdido,
         QStringLiteral("No se Pudo Copiar el Archivo ") + perdido + QStringLiteral(" a la Carpeta Compartida")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        editar(QString::fromLatin1(c.nombre), c.elegido);
        rechazada(ejec(), m_vistaEjec, c.mensaje, QStringLiteral("DBArchivo"));
        ejec().cancel();
        EXPECT_EQ(archivos(), QStringList{"FOTO.JPG"});
        // The contents are compared too, since a failed attempt could keep the name and still have
        // overwritten the file.
        EXPECT_EQ(leer(carpeta() + QStringLiteral("/FOTO.JPG")), QByteArray("viejo"));
    }
    EXPECT_EQ(imagen(), QStringLiteral("FOTO.JPG"));
    EXPECT_EQ(auditoria(), QStringList());
    // The other kinds' checks of the shared folder see the execution's name.
    db::Transaction t(m_datos.BDActual);
    EXPECT_TRUE(TReservaAdjunto::NombreUsado(t, QStringLiteral("foto.jpg")));
    // With the execution's own id passed as the one to leave out, its name counts as free; this is
    // what lets a record keep its image when it is saved again.
    EXPECT_FALSE(TReservaAdjunto::NombreUsado(t, QStringLiteral("foto.jpg"), {}, {}, m_id));
}

// A failed copy stops the post, but a failed rename does not: the row is saved with the new name
// and audited, and the user is told that the file could not be updated.
TEST_F(ImagenEjecucion, AFileThatCannotBeRenamedIsReportedWithTheRowKept) {
    QFile::remove(carpeta() + QStringLiteral("/FOTO.JPG"));
    QDir().mkpath(carpeta() + QStringLiteral("/NUEVA.JPG")); // a folder in the way of the new name
    escribir(carpeta() + QStringLiteral("/FOTO.JPG"), "viejo");
    editar(QStringLiteral("nueva.jpg"));
    // Returns normally, because the change itself was accepted.
    ejec().post();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("No se Pudo Actualizar el Archivo FOTO.JPG en la Carpeta Compartida")});
    EXPECT_EQ(imagen(), QStringLiteral("NUEVA.JPG"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Ejecución de Mantenimiento No.0001")});
}

// Turns the current tables into the older form, without the NOVEDADID column and without the
// cascade, then runs the update and checks that both are there.
TEST_F(Mantenimiento, AnOlderCompanyGetsTheLinesNoveltyAndTheCascadeAtOpening) {
    // Closed first, lines before headers, so that no dataset is open on the tables while their
    // structure changes.
    for (auto* ds : {&dprog(), &dejec(), &prog(), &ejec()})
        ds->close();
    db::Attachment& e = m_datos.BDActual;
    // The constraint goes before its column, which could not be dropped while the constraint uses
    // it.
    e.execute(QStringLiteral("ALTER TABLE DEMANTENIMIENTO DROP CONSTRAINT FK_DEMANTENIMIENTO_NOVEDADID"));
    e.execute(QStringLiteral("ALTER TABLE DEMANTENIMIENTO DROP NOVEDADID"));
    e.execute(QStringLiteral("ALTER TABLE DEMANTENIMIENTO DROP CONSTRAINT FK_DEMANTENIMIENTO_1"));
    e.execute(QStringLiteral("ALTER TABLE DEMANTENIMIENTO ADD CONSTRAINT FK_DEMANTENIMIENTO_1 FOREIGN KEY "
                             "(MANTENIMIENTOID) REFERENCES MANTENIMIENTO (MANTENIMIENTOID)"));
    // Stored before the update, to show that it works on a table with rows and keeps them.
    const int doc = documento({}, {{m_silla, dia(15, 3)}});
    UAbrirEmpresa::ActualizarTablasOperaciones(m_global);
    // The system tables pad their names with blanks, hence the TRIM before comparing.
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT TRIM(RDB$DELETE_RULE) FROM RDB$REF_CONSTRAINTS WHERE "
                                      "RDB$CONSTRAINT_NAME = 'FK_DEMANTENIMIENTO_1'"))
                  .toString(),
              QStringLiteral("CASCADE"));
    EXPECT_FALSE(e.scalar(QStringLiteral("SELECT 1 FROM RDB$REF_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = "
                                         "'FK_DEMANTENIMIENTO_NOVEDADID'"))
                     .isNull());
    // The line from before the update gets the new column with no novelty.
    EXPECT_TRUE(e.scalar(QStringLiteral("SELECT NOVEDADID FROM DEMANTENIMIENTO")).isNull());
    // Exercises the cascade itself: the header is deleted by plain SQL, so the database has to
    // remove the line.
    e.execute(QStringLiteral("DELETE FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?"), {doc});
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM DEMANTENIMIENTO"), 0);
}
