/*
 * Posts and reverses maintenance programmes and executions through m_motor and reads the outcome
 * back from the tables. A test starts from the pending execution that SetUp stores, adds what it
 * needs, calls asentar or asentarProgramacion, then compares novelties, links, posting date,
 * counter and the messages shown. The counter starts at 0041, so the first novelty is 0042 and the
 * other expected numbers follow from the order of the postings. The last two tests run a second
 * connection from a thread, to see how simultaneous postings share a document and a counter.
 */
#include "tests/operations/MantenimientoPrueba.h"

#include "documents/U_DatosDocumentos.h"
#include "documents/U_ReglasVentanaNovedad.h"
#include "posting/U_AsentarMantenimiento.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Posting and reversal of maintenance programmes and executions.
class AsentarMantenimiento : public MantenimientoPrueba {
protected:
    void SetUp() override {
        MantenimientoPrueba::SetUp();
        // An execution of 15/03 by 100, reviewed by 200, of three lines, one of February.
        m_ejecucion = documento({.tipo = "EJ", .numero = "0001", .fecha = dia(15, 3)});
        // The quotes must come back unchanged in the novelty's text. The February date must
        // survive a posting made in March: the novelty keeps 28/2 as its date but takes month 03.
        linea(m_ejecucion, m_silla, dia(28, 2), 150.5, QStringLiteral("Cambio de 'rodachinas'"));
        // No value is given here, which the novelty shows as 0.00; the line after it has a value
        // and no text, which shows as an empty text.
        linea(m_ejecucion, m_mesa, dia(10, 3), {}, QStringLiteral("Ajuste"));
        linea(m_ejecucion, m_pc, dia(12, 3), 20.0);
        fijarContador("NV", "0041");
    }
    // The engine takes the id as text; false in the second argument asks for the reversal.
    bool asentar(int id, bool asentarlo = true) {
        return m_motor.AsentarEjecucionMantenimiento(QString::number(id), asentarlo);
    }
    bool asentarProgramacion(int id, bool asentarlo = true) {
        return m_motor.AsentarProgramacionMantenimiento(QString::number(id), asentarlo);
    }
    // A null result means the document is pending, a date that it is posted.
    QVariant asentado(int id) {
        return m_datos.BDActual.scalar(
            QStringLiteral("SELECT FECHASENTAD FROM MANTENIMIENTO WHERE MANTENIMIENTOID = ?"), {id});
    }
    // Each novelty: number, date, month, text, type, asset, reviewer, responsible, posting date,
    // value and mark, in the order of the lines.
    QStringList novedades() {
        // One null operand would make the whole concatenation null, hence the COALESCE on the
        // text. The inner joins drop a novelty whose type, asset, reviewer or responsible is not
        // found, so a wrong reference shows as a missing row. The cast fixes two decimals: 150.5
        // reads 150.50.
        return PrimeraColumna(
            m_datos.BDActual,
            QStringLiteral("SELECT n.NUMERO || '|' || n.CODPREFIJO || '|' || EXTRACT(DAY FROM n.FECHA) || '/' || "
                           "EXTRACT(MONTH FROM n.FECHA) || '|' || n.MES || '|' || COALESCE(CAST(n.NOVEDAD AS "
                           "VARCHAR(200)), '') || '|' || "
                           "t.CODIGO || '|' || m.CODIGO || '|' || r.NIT || '|' || e.NIT || '|' || "
                           "EXTRACT(DAY FROM n.FECHASENTAD) || '/' || EXTRACT(MONTH FROM n.FECHASENTAD) || '|' || "
                           "CAST(n.VALOR AS NUMERIC(9, 2)) || '|' || n.IMPORTADO FROM NOVEDAD n INNER JOIN "
                           "TIPONOVEDAD t ON t.TIPONOVEDADID = n.TIPONOVEDADID INNER JOIN MATERIAL m ON m.MATID = "
                           "n.MATID INNER JOIN TERCEROS r ON r.TERID = n.REVISADO INNER JOIN TERCEROS e ON e.TERID "
                           "= n.TERID ORDER BY n.NUMERO"));
    }
    // The novelty each line of the execution links to, by its number.
    QStringList enlaces(int id) {
        // The left join keeps a line without a novelty in the list, shown as "-", so the result
        // has one entry per line whether the execution is posted or not.
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT COALESCE(n.NUMERO, '-') FROM DEMANTENIMIENTO d LEFT JOIN NOVEDAD "
                                             "n ON n.NOVEDADID = d.NOVEDADID WHERE d.MANTENIMIENTOID = %1 ORDER BY "
                                             "d.DEMANTENIMIENTOID")
                                  .arg(id));
    }
    // A second workstation of the same company.
    struct TOtraEstacion {
        // It opens a connection of its own to the same database, since two postings can only
        // compete from separate connections. Year and month are copied so that both work in the
        // same period; the user differs.
        TOtraEstacion(const TGlobalC& modelo, const TDatosC& datos) {
            datosC.BDActual.setCredentials(datos.Credenciales());
            datosC.BDActual.setLocation(datos.BDActual.location());
            datosC.BDActual.open();
            global.AnoTrabajo = modelo.AnoTrabajo;
            global.MesTrabajo = modelo.MesTrabajo;
            global.UsuarioId = QStringLiteral("8");
            global.UsuarioNombre = QStringLiteral("LUIS");
        }
        TDatosC datosC;
        // Declared after datosC because it is built over it, and members are built in the order of
        // their declaration.
        TGlobalC global{datosC};
    };
    TGLobalAC m_motor{m_global};
    int m_ejecucion = 0;
};

TEST_F(AsentarMantenimiento, PostingCreatesOnePostedNoveltyPerLineNumberedFromThePrefixsCounterAndLinksIt) {
    EXPECT_TRUE(asentar(m_ejecucion));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // The novelty takes its posting date from the line (28/2, 10/3, 12/3), while the execution
    // itself gets today's date, as checked below.
    EXPECT_EQ(novedades(),
              (QStringList{QStringLiteral("0042|00|28/2|03|Cambio de 'rodachinas'|T1|A001|200|100|28/2|150.50|S"),
                           QStringLiteral("0043|00|10/3|03|Ajuste|T1|A002|200|100|10/3|0.00|S"),
                           QStringLiteral("0044|00|12/3|03||T1|B001|200|100|12/3|20.00|S")}));
    EXPECT_EQ(enlaces(m_ejecucion), (QStringList{"0042", "0043", "0044"}));
    // The counter holds the last number given, not the next free one: 0041 plus three lines is
    // 0044.
    EXPECT_EQ(contador("NV"), QStringLiteral("0044"));
    EXPECT_EQ(asentado(m_ejecucion).toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(auditoria(), QStringList()) << "the form writes the audit row";
}

TEST_F(AsentarMantenimiento, ReversalUnlinksAndDeletesTheNoveltiesAndARepostNumbersAnew) {
    // A second execution, posted after the first, takes 0045. It is there to show that a reversal
    // deletes the novelties of its own execution and no others.
    const int otra = documento({.tipo = "EJ", .numero = "0002", .fecha = dia(16, 3)});
    linea(otra, m_silla, dia(16, 3));
    ASSERT_TRUE(asentar(m_ejecucion));
    ASSERT_TRUE(asentar(otra));
    EXPECT_TRUE(asentar(m_ejecucion, false));
    EXPECT_EQ(enlaces(m_ejecucion), (QStringList{"-", "-", "-"}));
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT NUMERO FROM NOVEDAD")), QStringList{"0045"});
    EXPECT_TRUE(asentado(m_ejecucion).isNull());
    EXPECT_EQ(contador("NV"), QStringLiteral("0045")) << "never stepped back";
    EXPECT_TRUE(asentar(m_ejecucion));
    // The numbers 0042 to 0044 are not given again: the counter stood at 0045, so the three lines
    // now take 0046 to 0048.
    EXPECT_EQ(enlaces(m_ejecucion), (QStringList{"0046", "0047", "0048"}));
    EXPECT_EQ(contador("NV"), QStringLiteral("0048"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(AsentarMantenimiento, APrefixWithoutCounterStartsAtOneAndAnExecutionWithoutLinesPostsAlone) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'NORTE')"));
    // It repeats the number 0001 of the execution made in SetUp, under another prefix.
    const int norte = documento({.tipo = "EJ", .numero = "0001", .prefijo = "01"});
    linea(norte, m_silla, dia(1, 3));
    const int vacia = documento({.tipo = "EJ", .numero = "0002"});
    EXPECT_TRUE(asentar(norte));
    // Without a stored counter the first number has three digits, 001; with one, the width of the
    // stored text is kept, as in 0041 and 0042.
    EXPECT_EQ(enlaces(norte), QStringList{"001"});
    EXPECT_EQ(contador("NV", "01"), QStringLiteral("001"));
    EXPECT_TRUE(asentar(vacia));
    EXPECT_FALSE(asentado(vacia).isNull());
    EXPECT_EQ(contador("NV"), QStringLiteral("0041"));
}

TEST_F(AsentarMantenimiento, AnAssetStartingAfterTheWorkingPeriodRefusesThePostingNamingItWithNothingWritten) {
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MESINI = '04', ANOINI = 2024 WHERE MATID = ?"),
                             {m_mesa});
    // Validation with true passes although A002 starts after the period, so this call does not
    // show the late asset; with false it refuses the same pending execution.
    EXPECT_TRUE(m_motor.ValidarEjecucionMantenimiento(QString::number(m_ejecucion), true));
    EXPECT_FALSE(m_motor.ValidarEjecucionMantenimiento(QString::number(m_ejecucion), false));
    // Drops whatever the two validations showed, so that the list below holds the posting's
    // message alone.
    m_ui.clearCalls();
    EXPECT_FALSE(asentar(m_ejecucion));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Advertencia al Asentar, la Fecha de Creacion del "
                                                              "Material: A002, es Superior al Periodo y Año "
                                                              "Seleccionados")});
    // A002 is on the second line. The first line, whose asset is not late, must not leave a
    // novelty or a used number behind either.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM NOVEDAD"), 0);
    EXPECT_TRUE(asentado(m_ejecucion).isNull());
    EXPECT_EQ(contador("NV"), QStringLiteral("0041"));
    // The same month of the working year is not after it.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET MESINI = '03' WHERE MATID = ?"), {m_mesa});
    // False here means that no late asset was found.
    EXPECT_FALSE(m_motor.VerificarFechaCreacionMantenimiento(QString::number(m_ejecucion), QStringLiteral("Asentar")));
}

TEST_F(AsentarMantenimiento, AnInactiveResponsibleRefusesPostingAndReversalOfBothKinds) {
    const int programa = documento({.numero = "0001", .responsable = "300"}, {{m_silla, dia(15, 3)}});
    // The execution of SetUp belongs to 100, so it is handed to the inactive 300 directly in the
    // table.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET RESPONSABLE = ? WHERE MANTENIMIENTOID = ?"),
                             {tercero("300"), m_ejecucion});
    const QString inactivo = QStringLiteral("El Tercero PEDRO RUIZ se Encuentra Inactivo");
    EXPECT_FALSE(asentarProgramacion(programa));
    EXPECT_FALSE(asentar(m_ejecucion));
    // Both documents are marked posted by hand, as the posting itself was just refused. Otherwise
    // the reversals below could be refused for being pending instead of for the inactive
    // responsible.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = FECHA"));
    EXPECT_FALSE(asentarProgramacion(programa, false));
    EXPECT_FALSE(asentar(m_ejecucion, false));
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{inactivo, inactivo, inactivo, inactivo}));
    // No null posting date is left to count: neither refused reversal cleared one.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MANTENIMIENTO WHERE FECHASENTAD IS NULL"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM NOVEDAD"), 0);
}

TEST_F(AsentarMantenimiento, AProgrammesReversalIsBlockedByAPostedExecutionOfItsLinesOnly) {
    const int programa = documento({.numero = "0001"}, {{m_silla, dia(20, 3)}});
    // The programme's line is the newest row at this point, so the maximum is its id. It must be
    // read before the next call adds another line.
    const int programada = cuenta("SELECT MAX(DEMANTENIMIENTOID) FROM DEMANTENIMIENTO");
    // The last argument ties this line of the execution to the programmed line; the execution's
    // three other lines have no such tie.
    linea(m_ejecucion, m_silla, dia(20, 3), {}, {}, programada);
    EXPECT_TRUE(asentarProgramacion(programa));
    EXPECT_EQ(asentado(programa).toDateTime().date(), QDate::currentDate());
    EXPECT_TRUE(asentarProgramacion(programa, false)) << "a pending execution does not block";
    ASSERT_TRUE(asentarProgramacion(programa));
    ASSERT_TRUE(asentar(m_ejecucion));
    EXPECT_FALSE(asentarProgramacion(programa, false));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Programación Tiene Ejecución de Mantenimiento. No puede Reversar!")});
    EXPECT_FALSE(asentado(programa).isNull());
    // Reversing the execution first lifts the block, so the same call that was refused now
    // succeeds.
    ASSERT_TRUE(asentar(m_ejecucion, false));
    EXPECT_TRUE(asentarProgramacion(programa, false));
    EXPECT_TRUE(asentado(programa).isNull());
}

TEST_F(AsentarMantenimiento, AFailureAfterTheFirstNoveltyLeavesNothingWritten) {
    db::Attachment& e = m_datos.BDActual;
    // The exception must exist before the trigger that names it is created.
    e.execute(QStringLiteral("CREATE EXCEPTION FALLO_PRUEBA 'Fallo de prueba'"));
    // The trigger counts the rows already there: the first novelty finds 0 and goes in, the second
    // finds 1 and fails. The posting thus breaks off with one novelty already inserted.
    e.execute(QStringLiteral("CREATE TRIGGER NOVEDAD_FALLO FOR NOVEDAD ACTIVE BEFORE INSERT POSITION 5 AS BEGIN IF "
                             "((SELECT COUNT(*) FROM NOVEDAD) > 0) THEN EXCEPTION FALLO_PRUEBA; END"));
    EXPECT_FALSE(asentar(m_ejecucion));
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts().front().contains(QStringLiteral("Fallo de prueba")));
    // Novelty, links, posting date and counter must all be back where they were, which holds only
    // if they are undone together.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM NOVEDAD"), 0);
    EXPECT_EQ(enlaces(m_ejecucion), (QStringList{"-", "-", "-"}));
    EXPECT_TRUE(asentado(m_ejecucion).isNull());
    EXPECT_EQ(contador("NV"), QStringLiteral("0041"));
}

TEST_F(AsentarMantenimiento, ThePostedNoveltiesAreRefusedByTheNoveltyWindowsReversal) {
    ASSERT_TRUE(asentar(m_ejecucion));
    TDatosDocumentos documentos(m_global, &m_motor);
    // The novelty window's rules work on the data set opened below, which holds the three
    // novelties the posting made. They carry the mark S in IMPORTADO, and the refusal speaks of a
    // novelty imported from another module.
    TReglasVentanaNovedad ventana(m_global, documentos.Novedades());
    data::ClientDataSet& n = documentos.Novedades().TNovedad;
    n.setCommandText(QStringLiteral("SELECT * FROM NOVEDAD ORDER BY NUMERO"));
    n.open();
    ASSERT_EQ(n.recordCount(), 3);
    EXPECT_FALSE(ventana.Asentar(false));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Novedad Importada de otro modulo, No se puede Reversar!!!")});
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM NOVEDAD WHERE FECHASENTAD IS NOT NULL"), 3);
}

TEST_F(AsentarMantenimiento, AStateAnotherUserLeftMeanwhileIsReportedAndLeftAlone) {
    const int programa = documento({.numero = "0001"});
    const struct {
        bool ejecucion;
        bool asentarlo;
        const char* mensaje;
    } casos[] = {
        {false, true, "Programación de Mantenimiento Asentado por otro Usuario"},
        {false, false, "ProgMnto Reversado por otro Usuario"},
        {true, true, "Ejecución de Mantenimiento Asentado por otro Usuario"},
        {true, false, "Ejecución de Mantenimiento Reversado por otro Usuario"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // A posted state is faked with 14/3 and not today's date, so that a posting that wrote
        // again would show as a changed date in the last check of the loop.
        const int id = c.ejecucion ? m_ejecucion : programa;
        // The document is already in the state the action would leave it in.
        m_datos.BDActual.execute(QStringLiteral("UPDATE MANTENIMIENTO SET FECHASENTAD = ? WHERE MANTENIMIENTOID = ?"),
                                 {c.asentarlo ? dia(14, 3) : QVariant(), id});
        m_ui.clearCalls();
        EXPECT_FALSE(c.ejecucion ? asentar(id, c.asentarlo) : asentarProgramacion(id, c.asentarlo));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(asentado(id), c.asentarlo ? dia(14, 3) : QVariant());
    }
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM NOVEDAD"), 0);
}

TEST_F(AsentarMantenimiento, TwoWorkstationsPostingOneExecutionPostItOnce) {
    TOtraEstacion otra(m_global, m_datos);
    // The reversal round needs the posted state that the posting round leaves, so the order of the
    // two values matters.
    for (const bool asentarlo : {true, false}) {
        SCOPED_TRACE(asentarlo ? "posting" : "reversal");
        m_ui.clearCalls();
        // The main thread waits for this flag, so that its own call starts only once the other
        // thread is running and the two can overlap.
        std::atomic<bool> listo{false};
        bool suyo = false;
        std::thread hilo([&] {
            listo = true;
            // The thread only stores its result; it is compared after the join, when no other
            // thread writes to it.
            suyo = AsentarEjecucionMantenimientoEn(otra.global, QString::number(m_ejecucion), asentarlo);
        });
        while (!listo)
            std::this_thread::yield();
        const bool mio = asentar(m_ejecucion, asentarlo);
        hilo.join();
        EXPECT_NE(mio, suyo) << "one of the two";
        // One message is expected whichever side loses, since the winner shows none.
        EXPECT_EQ(m_ui.messageTexts(),
                  QStringList{asentarlo ? QStringLiteral("Ejecución de Mantenimiento Asentado por otro Usuario")
                                        : QStringLiteral("Ejecución de Mantenimiento Reversado por otro Usuario")});
        // Three and not six: the losing side added no novelties of its own.
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM NOVEDAD"), asentarlo ? 3 : 0);
    }
    // Only one posting took numbers, 0041 + 3, and the reversal gave none back.
    EXPECT_EQ(contador("NV"), QStringLiteral("0044"));
}

TEST_F(AsentarMantenimiento, ExecutionsOfOnePrefixPostedAtOnceTakeDistinctNumbers) {
    TOtraEstacion otra(m_global, m_datos);
    const int segunda = documento({.tipo = "EJ", .numero = "0002"});
    // Forty lines keep the second posting busy for longer, which gives the two more chance to
    // overlap.
    for (int i = 1; i <= 40; ++i)
        linea(segunda, m_silla, dia(1, 1, 2000 + i));
    bool suyo = false;
    std::thread hilo([&] { suyo = AsentarEjecucionMantenimientoEn(otra.global, QString::number(segunda), true); });
    const bool mio = asentar(m_ejecucion);
    hilo.join();
    EXPECT_TRUE(mio);
    EXPECT_TRUE(suyo);
    // Unlike two postings of one execution, these two must both succeed, without a message on
    // either side.
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // 3 + 40 novelties make 43; equal distinct and total counts mean that no number was given
    // twice. With the counter at 0041 + 43 = 0084, none was skipped either.
    EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT NUMERO) FROM NOVEDAD"), 43);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM NOVEDAD"), 43);
    EXPECT_EQ(contador("NV"), QStringLiteral("0084"));
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT MAX(NUMERO) FROM NOVEDAD")).toString(),
              QStringLiteral("0084"));
}
