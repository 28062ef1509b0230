/*
 * Tests the rules for physical inventory counts and their lines against a real database, with a
 * scripted view and message service in place of a window. A test stores counts with conteo, opens
 * the data sets with abrir, types through nuevo, linea or setText, and then posts or removes. It
 * compares the messages, the focus, the data set's state and the rows, counter and audit entries
 * in the database. Posting a new count or line throws data::Abort even when it was stored, so
 * success is read from those results and not from the exception. Rows written behind the data sets
 * need another abrir or refresh to be seen.
 */
#include "tests/operations/InvFisicoPrueba.h"

#include "app/U_AbrirEmpresa.h"
#include "platform/data/Errors.h"

#include <gtest/gtest.h>

#include <functional>

using interaction::Result;

// Opens the data sets over the base fixture and adds the two ways of saving a new count. rechazada
// demands a refusal with one message, while guardar leaves the outcome to the caller, because the
// same abort ends a stored count and a refused one.
class InvFisico : public InvFisicoPrueba {
protected:
    void SetUp() override {
        InvFisicoPrueba::SetUp();
        abrir();
    }
    // Refused with the message alone and the focus in the box; the count still being typed.
    void rechazada(const QString& mensaje, const QString& foco) {
        // Drops earlier messages, so the comparison below covers this post alone.
        m_ui.clearCalls();
        EXPECT_THROW(cabecera().post(), data::Abort);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{mensaje});
        // The whole table must still be empty after the refusal, so this helper suits tests that
        // have stored no count beforehand.
        EXPECT_EQ(m_vista.focused(), foco);
        EXPECT_EQ(cabecera().state(), data::State::Insert);
        EXPECT_TRUE(numeros().isEmpty());
    }
    // Saves the count being typed: the post always ends in the rules' abort.
    void guardar() {
        m_ui.clearCalls();
        // A stored count and a duplicate both throw here; callers tell them apart by the messages,
        // numeros() or the state.
        EXPECT_THROW(cabecera().post(), data::Abort);
    }
};

TEST_F(InvFisico, NumbersStartAtOneAndFollowTheLastStoredNumberKeptOrTyped) {
    // The proposal is the stored counter plus one, padded to three digits. Asking for it does not
    // use the number up: after proposing 001 the counter holds 000.
    EXPECT_EQ(m_ventana.NumeroNuevo(), QStringLiteral("001"));
    EXPECT_EQ(contador(), QStringLiteral("000")) << "the pair is created on the first proposal";
    // Spelling out the first pair fixes the element type, so the second can be a bare brace list.
    // Saving 007 moves the counter from 000 to 007 and the next proposal is 008; jumping on to 050
    // gives 051.
    for (const auto& [numero, siguiente] : {std::pair{"007", "008"}, {"050", "051"}}) {
        nuevo(QString::fromLatin1(numero));
        guardar();
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        EXPECT_EQ(contador(), QString::fromLatin1(numero));
        EXPECT_EQ(m_ventana.NumeroNuevo(), QString::fromLatin1(siguiente));
    }
}

TEST_F(InvFisico, EachSaveCheckRefusesWithItsMessageAndFocusAndTheCountStaysTyped) {
    using V = TVentanaInvFisico;
    // Each case spoils one field of a count that nuevo has just typed validly, so the message can
    // only come from the check on that field. Blank text counts as missing: two spaces in the
    // number or one in the responsible box are refused like an empty box, with a message other
    // than the one for an unknown code.
    const struct {
        std::function<void()> preparar;
        const char* mensaje;
        QString foco;
    } casos[] = {
        {[this] { cabecera().setValue(u"NUMERO", QStringLiteral("  ")); },
         "Debe asignar un Número al Inventario Físico", V::CajaNumero},
        {[this] { cabecera().setValue(u"FECHA", QVariant()); }, "Debe asignar una Fecha al Inventario Físico",
         V::CajaFecha},
        {[this] { m_vista.setText(V::CajaServicio, QString()); }, "Debe asignar un servicio", V::CajaServicio},
        {[this] { m_vista.setText(V::CajaServicio, QStringLiteral("S9")); }, "El Servicio No. S9 no existe",
         V::CajaServicio},
        {[this] { m_vista.setText(V::CajaResponsable, QStringLiteral(" ")); },
         "Debe asignar un Responsable del servicio", V::CajaResponsable},
        {[this] { m_vista.setText(V::CajaResponsable, QStringLiteral("999")); }, "El Responsable 999 no existe",
         V::CajaResponsable},
        {[this] { m_vista.setText(V::CajaResponsable, QStringLiteral("300")); },
         "El Tercero PEDRO RUIZ se Encuentra Inactivo", V::CajaResponsable},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // The number 001 can serve in each round because no refused count is stored, so it never
        // becomes a duplicate.
        nuevo(QStringLiteral("001"));
        c.preparar();
        rechazada(QString::fromUtf8(c.mensaje), c.foco);
        // The refusal leaves the data set in Insert; cancelling discards that count so the next
        // round starts from a fresh one.
        cabecera().cancel();
    }
    // Empty and not 000: neither typing a count through nuevo nor a refused save creates the
    // counter pair.
    EXPECT_EQ(contador(), QString());
}

TEST_F(InvFisico, ANewCountIsStoredWithItsCounterAndTheListHoldsTheCountsOfItsDate) {
    conteo("001", QDate(2024, 3, 10));
    conteo("002", QDate(2024, 3, 11));
    // Opened again so the list is read with the two counts stored since SetUp.
    abrir();
    nuevo(QStringLiteral("003"), QDate(2024, 3, 10), "S2", "200");
    // Cleared first, so that finding it true further down proves the save raised it.
    m_global.OmitirEdicion = false;
    guardar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(numeros(), (QStringList{"001", "002", "003"}));
    EXPECT_EQ(contador(), QStringLiteral("003"));
    EXPECT_EQ(cabecera().state(), data::State::Browse);
    // After the save the list holds the counts dated like the new one: 001 and 003 are of 10
    // March, while 002 of 11 March is stored but left out.
    EXPECT_EQ(Columna(cabecera(), "NUMERO"), (QStringList{"001", "003"}));
    // The cursor rests on the count just saved, not on the first of the list, so the values below
    // are those of 003.
    EXPECT_EQ(cabecera().value(u"NUMERO").toString(), QStringLiteral("003"));
    // The boxes take codes but the record keeps keys; S2 and 200 must have been turned into the
    // keys of their rows.
    EXPECT_EQ(cabecera().value(u"SERVICIOID").toInt(), servicio("S2"));
    EXPECT_EQ(cabecera().value(u"RESPONS").toInt(), tercero("200"));
    EXPECT_EQ(cabecera().value(u"Codservi").toString().trimmed(), QStringLiteral("S2"));
    EXPECT_EQ(cabecera().value(u"Nomrespon").toString().trimmed(), QStringLiteral("LUIS GOMEZ"));
    EXPECT_EQ(m_llamadas, QStringList{QStringLiteral("ActualizaLookup")});
    EXPECT_EQ(auditoria(), QStringList()) << "inserting a count writes no audit row";
    // The one-shot flag drops the next edit silently, and only that one.
    EXPECT_TRUE(m_global.OmitirEdicion);
    // Dropping an edit means throwing the abort without a message. The same call lowers the flag,
    // which is why the second edit goes through.
    EXPECT_THROW(cabecera().edit(), data::Abort);
    EXPECT_FALSE(m_global.OmitirEdicion);
    cabecera().edit();
    EXPECT_EQ(cabecera().state(), data::State::Edit);
}

TEST_F(InvFisico, ADuplicateNumberStoresNeitherTheCountNorTheCounter) {
    conteo("001", QDate(2024, 3, 1));
    // The counter starts at 004, away from the typed 001, so a counter written despite the refusal
    // would show as a changed value.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES "
                                            "('IF', '00', '004')"));
    abrir();
    nuevo(QStringLiteral("001"));
    guardar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Número de Inv. Físico YA EXISTE !!!")});
    EXPECT_EQ(numeros(), QStringList{"001"});
    EXPECT_EQ(contador(), QStringLiteral("004"));
    EXPECT_EQ(cabecera().state(), data::State::Insert) << "the count typed is kept";
    // The flag is raised on a duplicate as well, so it does not prove that the count was stored.
    EXPECT_TRUE(m_global.OmitirEdicion);
}

TEST_F(InvFisico, AChangedCountIsWrittenWithItsNewServiceAndResponsible) {
    const int id = conteo("001", QDate(2024, 3, 1));
    abrir();
    // Changing a stored count follows another path than a new one: its post returns normally, so
    // it is called directly and an abort would fail the test.
    cabecera().edit();
    cabecera().setValue(u"OBSERV", QStringLiteral("SEGUNDO PISO"));
    // Service and responsible change through their boxes, as codes; the observation goes straight
    // into the field. The post has to gather both kinds of change.
    m_vista.setText(TVentanaInvFisico::CajaServicio, QStringLiteral("S2"));
    m_vista.setText(TVentanaInvFisico::CajaResponsable, QStringLiteral("200"));
    cabecera().post();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(cabecera().state(), data::State::Browse);
    // Read with a separate statement, so the check rests on what the table holds and not on values
    // still kept by the data set.
    db::Statement q(m_datos.BDActual,
                    QStringLiteral("SELECT OBSERV, SERVICIOID, RESPONS FROM FISICO WHERE FISICOID = ?"));
    q.bind(id);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(0), QStringLiteral("SEGUNDO PISO"));
    EXPECT_EQ(q.asInt(1), servicio("S2"));
    EXPECT_EQ(q.asInt(2), tercero("200"));
    q.close();
    EXPECT_EQ(cabecera().value(u"Codservi").toString().trimmed(), QStringLiteral("S2")) << "read again";
}

TEST_F(InvFisico, ACountIsDeletedWithItsLinesOnYesAndItsAuditRowFollows) {
    // The two counts hold two lines and one line, so the single line left after deleting 001 must
    // be that of 002.
    conteo("001", QDate(2024, 3, 1), "S1", {{m_silla, "B"}, {m_mesa, "R"}});
    conteo("002", QDate(2024, 3, 2), "S1", {{m_silla, "M"}});
    abrir();
    ASSERT_TRUE(cabecera().locate(QStringLiteral("NUMERO"), {QStringLiteral("001")}));
    // remove throws the abort for No and for Yes alike; whether the count was deleted shows only
    // in the tables.
    m_ui.answer(Result::No);
    EXPECT_THROW(cabecera().remove(), data::Abort);
    EXPECT_EQ(numeros(), (QStringList{"001", "002"}));
    m_ui.answer(Result::Yes);
    EXPECT_THROW(cabecera().remove(), data::Abort);
    EXPECT_EQ(numeros(), QStringList{"002"});
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM DEFISICO")).toInt(), 1);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Inventario Fisico No. 001")});
    EXPECT_EQ(Columna(cabecera(), "NUMERO"), QStringList{"002"}) << "the list read again";
    // Two questions, one for each remove, and nothing else: a completed delete gives no message of
    // its own.
    const QStringList preguntas = m_ui.messageTexts();
    EXPECT_EQ(preguntas, (QStringList{QStringLiteral("Eliminar Inv. Físico"), QStringLiteral("Eliminar Inv. Físico")}));
}

TEST_F(InvFisico, ARefusedCountDeleteIsReportedAndWritesNoAuditRow) {
    conteo("001", QDate(2024, 3, 1), "S1", {{m_silla, "B"}});
    abrir();
    // A company whose lines still restrict the delete of their count.
    m_datos.BDActual.execute(QStringLiteral("ALTER TABLE DEFISICO DROP CONSTRAINT FK_DEFISICO_FISICOID"));
    // The same constraint comes back without ON DELETE CASCADE, so the database refuses to delete
    // a count while a line refers to it. Count 001 has one line, which is enough.
    m_datos.BDActual.execute(QStringLiteral("ALTER TABLE DEFISICO ADD CONSTRAINT FK_DEFISICO_FISICOID FOREIGN KEY "
                                            "(FISICOID) REFERENCES FISICO (FISICOID)"));
    m_ui.answer(Result::Yes);
    EXPECT_THROW(cabecera().remove(), data::Abort);
    // First the question, then the warning. This is an ASSERT because at(1) below needs a second
    // entry.
    ASSERT_EQ(m_ui.messageTexts().size(), 2);
    // Only the fixed beginning is compared; what follows the colon is left open.
    EXPECT_TRUE(m_ui.messageTexts().at(1).startsWith(
        QStringLiteral("Ocurrió la siguiente Advertencia al eliminar el Inventario Físico: ")));
    EXPECT_EQ(numeros(), QStringList{"001"});
    // The audit row depends on the delete having succeeded, so a refusal must leave none behind.
    EXPECT_EQ(auditoria(), QStringList());
}

// Stores two counts and rests on 001, so the lines a test types belong to m_id. Count 002 is there
// to show that a check on the lines of one count does not reach into another.
class LineasInvFisico : public InvFisico {
protected:
    void SetUp() override {
        InvFisico::SetUp();
        m_id = conteo("001", QDate(2024, 3, 1));
        conteo("002", QDate(2024, 3, 2));
        // The inherited SetUp opened the data sets before these counts existed, so they are opened
        // again. If the locate below fails, the fatal assertion keeps the test body from running
        // on the wrong count.
        abrir();
        ASSERT_TRUE(cabecera().locate(QStringLiteral("NUMERO"), {QStringLiteral("001")}));
    }
    // Saves the line being typed; the post of a new line always ends in the rules' abort.
    void guardarLinea() {
        m_ui.clearCalls();
        EXPECT_THROW(lineas().post(), data::Abort);
    }
    // Gives the stored lines of a count as code and condition letter, such as A001:R, in the order
    // of their keys. It reads the tables and not the data set, so a line that was typed but not
    // stored does not appear. Both parts are trimmed so that padding cannot upset a comparison.
    QStringList guardadas(int fisicoId) {
        QStringList r;
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT m.CODIGO, d.ESTADO FROM DEFISICO d JOIN MATERIAL m "
                                                         "ON m.MATID = d.MATID WHERE d.FISICOID = ? ORDER BY "
                                                         "d.DEFISICOID"));
        q.bind(fisicoId);
        q.execute();
        while (q.next())
            r << q.asString(0).trimmed() + u':' + q.asString(1).trimmed();
        q.close();
        return r;
    }
    // Key of count 001, set in SetUp once the count is stored.
    int m_id = 0;
};

TEST_F(LineasInvFisico, ANewLineProposesBuenoAndIsStoredWithTheConditionChosen) {
    // Malo is put in the list beforehand, so that finding Bueno after append proves a reset and
    // not a leftover.
    m_vista.setText(TVentanaInvFisico::ListaEstado, QStringLiteral("Malo"));
    lineas().append();
    EXPECT_EQ(m_vista.text(TVentanaInvFisico::ListaEstado), QStringLiteral("Bueno"));
    m_vista.setText(TVentanaInvFisico::CajaArticulo, QStringLiteral("A001"));
    m_vista.setText(TVentanaInvFisico::ListaEstado, QStringLiteral("Regular"));
    guardarLinea();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // The condition is chosen by its word and stored as one letter: Regular becomes R and, further
    // down, Malo becomes M.
    EXPECT_EQ(guardadas(m_id), QStringList{"A001:R"});
    EXPECT_EQ(lineas().state(), data::State::Browse);
    EXPECT_EQ(lineas().recordCount(), 1);
    EXPECT_EQ(lineas().value(u"MATID").toInt(), m_silla);
    EXPECT_EQ(m_llamadas, QStringList{QStringLiteral("ActualizaLookupDe")});
    EXPECT_EQ(auditoria(), QStringList()) << "inserting a line writes no audit row";
    linea("A002", "Malo");
    guardarLinea();
    EXPECT_EQ(guardadas(m_id), (QStringList{"A001:R", "A002:M"}));
    EXPECT_EQ(lineas().value(u"MATID").toInt(), m_mesa) << "on the new line, the last";
}

TEST_F(LineasInvFisico, EachLineCheckRefusesWithItsMessageAndTheFocusOnTheAsset) {
    // A001 is stored first so that the last case below meets it as a duplicate.
    linea("A001");
    guardarLinea();
    const struct {
        const char* codigo;
        const char* mensaje;
    } casos[] = {{" ", "Debe asignar el Código del Artículo"},
                 {"Z999", "El Artículo No. Z999 NO existe"},
                 {"A001", "El Artículo No. A001 ya habia sido ingresado."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        linea(c.codigo);
        guardarLinea();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(m_vista.focused(), TVentanaInvFisico::CajaArticulo);
        EXPECT_EQ(lineas().state(), data::State::Insert);
        // A refused line stays in Insert and has to be dropped before the next one is begun.
        lineas().cancel();
    }
    // The one line is that saved at the start; the three refusals added nothing.
    EXPECT_EQ(guardadas(m_id), QStringList{"A001:B"});
    // The same asset in another count is accepted.
    ASSERT_TRUE(cabecera().locate(QStringLiteral("NUMERO"), {QStringLiteral("002")}));
    linea("A001");
    guardarLinea();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(guardadas(id("SELECT FISICOID FROM FISICO WHERE NUMERO = ?", "002")), QStringList{"A001:B"});
}

TEST_F(LineasInvFisico, AUserBoundToSomeGroupsCountsOnlyTheirAssetsAndAdminAndAnUnboundUserCountAny) {
    // Binding user 7, the one the fixture acts as, to a single group turns the restriction on. The
    // two saves that follow show B001 outside that group and A001 inside it.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) VALUES (7, ?)"),
                             {m_grupo});
    linea("B001");
    guardarLinea();
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("El Bien Pertenece a Grupo de Artículo no Permitido Para el Usuario!! ")});
    lineas().cancel();
    linea("A001");
    guardarLinea();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // Each round lifts the restriction for a different reason. User 7 still has its binding, so
    // the name ADMIN must be what lets B001 in; user 8 has no row in GRUPMATPERMITIDOS, and having
    // none means no limit.
    for (const auto& [usuario, nombre] : {std::pair{"7", "ADMIN"}, {"8", "LUIS"}}) {
        SCOPED_TRACE(nombre);
        // Removes the B001 line left by the previous round, which would be refused as already
        // entered; the refresh makes the data set forget it too. In the first round there is
        // nothing to delete.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEFISICO WHERE MATID = ?"), {m_pc});
        lineas().refresh();
        m_global.UsuarioId = QString::fromLatin1(usuario);
        m_global.UsuarioNombre = QString::fromLatin1(nombre);
        linea("B001");
        guardarLinea();
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        EXPECT_TRUE(guardadas(m_id).contains(QStringLiteral("B001:B")));
    }
}

TEST_F(LineasInvFisico, AChangedLineIsAppliedAndAuditedAndADeletedLineIsAuditedOnceGone) {
    linea("A001");
    guardarLinea();
    lineas().edit();
    // The line keeps its own asset, and the check for repeated assets must not take the line being
    // edited for a duplicate of itself.
    m_vista.setText(TVentanaInvFisico::CajaArticulo, QStringLiteral("A001"));
    m_vista.setText(TVentanaInvFisico::ListaEstado, QStringLiteral("Malo"));
    lineas().post();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(guardadas(m_id), QStringList{"A001:M"});
    // A change is audited although the insert before it was not, so this is the only entry so far.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Artículo en Inventario No.001")});
    m_ui.answer(Result::No);
    EXPECT_THROW(lineas().remove(), data::Abort);
    EXPECT_EQ(guardadas(m_id), QStringList{"A001:M"});
    m_ui.answer(Result::Yes);
    // Unlike the delete of a count, a confirmed delete of a line returns normally; the abort comes
    // only with the answer No.
    lineas().remove();
    EXPECT_EQ(guardadas(m_id), QStringList());
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Editar Artículo en Inventario No.001"),
                                        QStringLiteral("Borrar Artículo en Inv. Fisico No. 001")}));
}

TEST_F(LineasInvFisico, ALineChangedOrDeletedByAnotherUserIsReportedAndNotApplied) {
    linea("A001");
    guardarLinea();
    // Changes the row behind the data set, which goes on holding the B it read. The edit then
    // starts from an outdated line, as when two users work on it.
    m_datos.BDActual.execute(QStringLiteral("UPDATE DEFISICO SET ESTADO = 'R'"));
    lineas().edit();
    m_vista.setText(TVentanaInvFisico::CajaArticulo, QStringLiteral("A001"));
    m_vista.setText(TVentanaInvFisico::ListaEstado, QStringLiteral("Malo"));
    m_ui.clearCalls();
    // A conflict raises ApplyRefused and not the Abort of the rules. The R written by the other
    // user must survive.
    EXPECT_THROW(lineas().post(), data::ApplyRefused);
    const QString otro = QStringLiteral("Posiblemente otro usuario está editando este registro. Si no es así pulse el "
                                        "botón refrescar antes de editarlo");
    EXPECT_EQ(m_ui.messageTexts(), QStringList{otro});
    EXPECT_EQ(guardadas(m_id), QStringList{"A001:R"});
    // Now the row itself goes while the data set still shows it, so the confirmed delete finds
    // nothing to remove and is reported with the same message.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEFISICO"));
    m_ui.clearCalls();
    m_ui.answer(Result::Yes);
    EXPECT_THROW(lineas().remove(), data::ApplyRefused);
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("Eliminar Artículo de Inv. Físico"), otro}));
    EXPECT_EQ(auditoria(), QStringList()) << "no audit row for a change or delete not applied";
}

TEST_F(LineasInvFisico, TheLinesNameTheirAssetAndConditionOnlyInDocumentMode) {
    conteo("003", QDate(2024, 3, 3), "S1", {{m_silla, "B"}, {m_mesa, "R"}, {m_pc, "X"}});
    // Set before opening, because the lines are read according to whether the list shows. While it
    // does, the three lines are present but their names stay blank.
    m_listaVisible = true;
    abrir();
    ASSERT_TRUE(cabecera().locate(QStringLiteral("NUMERO"), {QStringLiteral("003")}));
    EXPECT_EQ(Columna(lineas(), "codarticulo"), (QStringList{"", "", ""}));
    m_listaVisible = false;
    lineas().refresh();
    EXPECT_EQ(Columna(lineas(), "codarticulo"), (QStringList{"A001", "A002", "B001"}));
    EXPECT_EQ(Columna(lineas(), "nomarticulo"), (QStringList{"SILLA", "MESA", "PC"}));
    // X is not one of the letters saved for the three conditions, B, R and M, yet it reads as
    // Malo: that name is not tied to M alone.
    EXPECT_EQ(Columna(lineas(), "nomestado"), (QStringList{"Bueno", "Regular", "Malo"}));
}

TEST_F(InvFisico, TheFirstScrollAfterAResizeFocusesTheListWhileItShows) {
    conteo("001", QDate(2024, 3, 1));
    conteo("002", QDate(2024, 3, 2));
    m_listaVisible = true;
    // Both flags are set before opening, since opening already scrolls the data set and that first
    // scroll is the one that moves the focus.
    m_global.GrillaEnfocada = false;
    abrir();
    EXPECT_TRUE(m_global.GrillaEnfocada);
    EXPECT_EQ(m_vista.focusMoves(), QStringList{QStringLiteral("DBGdDatos")});
    cabecera().next();
    EXPECT_EQ(m_vista.focusMoves().size(), 1) << "only the first scroll";
    // Lowering the flag puts things back as after a resize. With the list hidden, a scroll must
    // neither move the focus nor raise the flag.
    m_global.GrillaEnfocada = false;
    m_listaVisible = false;
    cabecera().first();
    EXPECT_FALSE(m_global.GrillaEnfocada) << "not while one count shows";
}

TEST_F(InvFisico, AnOlderCompanyGetsTheCascadeAndTheUniqueNumberAtOpeningUnlessItHoldsRepeatedNumbers) {
    // Closed, lines before counts, so that no open query is using the tables while their index and
    // constraint are altered.
    lineas().close();
    cabecera().close();
    db::Attachment& e = m_datos.BDActual;
    // The test database already has the index and the cascade; both are taken away to resemble an
    // older company.
    e.execute(QStringLiteral("DROP INDEX UNQ_FISICO_NUMERO"));
    e.execute(QStringLiteral("ALTER TABLE DEFISICO DROP CONSTRAINT FK_DEFISICO_FISICOID"));
    e.execute(QStringLiteral("ALTER TABLE DEFISICO ADD CONSTRAINT FK_DEFISICO_FISICOID FOREIGN KEY (FISICOID) "
                             "REFERENCES FISICO (FISICOID)"));
    conteo("001", QDate(2024, 3, 1), "S1", {{m_silla, "B"}});
    // Copies the only count under a new key, which the dropped index would have prevented. There
    // are now two counts numbered 001, and the line belongs to the first.
    e.execute(QStringLiteral("INSERT INTO FISICO (NUMERO, FECHA, SERVICIOID, RESPONS) SELECT NUMERO, FECHA, "
                             "SERVICIOID, RESPONS FROM FISICO"));
    // The query gives null when the system table has no index of that name.
    const auto indice = [&] {
        return !e.scalar(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UNQ_FISICO_NUMERO'"))
                    .isNull();
    };
    // Reads the delete rule now in force for the constraint, trimmed because the system tables pad
    // their text.
    const auto regla = [&] {
        return e
            .scalar(QStringLiteral("SELECT TRIM(RDB$DELETE_RULE) FROM RDB$REF_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME "
                                   "= 'FK_DEFISICO_FISICOID'"))
            .toString();
    };
    // First pass: the cascade does not depend on the numbers and is put in place, while the
    // repeated 001 keeps the unique index out and is reported with its table, number and row
    // count.
    UAbrirEmpresa::ActualizarTablasOperaciones(m_global);
    UAbrirEmpresa::AgregarCodigosUnicos(m_global);
    EXPECT_EQ(regla(), QStringLiteral("CASCADE"));
    EXPECT_FALSE(indice());
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts().front().contains(QStringLiteral("Tabla FISICO, NUMERO 001: 2 registros")));
    // The copy has the higher key, so this removes it and leaves the count that owns the line.
    e.execute(QStringLiteral("DELETE FROM FISICO WHERE FISICOID = (SELECT MAX(FISICOID) FROM FISICO)"));
    m_ui.clearCalls();
    // Both steps run again over a company already half updated. They must raise no message and now
    // add the index, since no number is repeated.
    UAbrirEmpresa::ActualizarTablasOperaciones(m_global);
    UAbrirEmpresa::AgregarCodigosUnicos(m_global);
    EXPECT_TRUE(indice());
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // Tries the restored cascade in practice: deleting the remaining count has to take its line
    // along.
    e.execute(QStringLiteral("DELETE FROM FISICO"));
    EXPECT_EQ(e.scalar(QStringLiteral("SELECT COUNT(*) FROM DEFISICO")).toInt(), 0);
}
