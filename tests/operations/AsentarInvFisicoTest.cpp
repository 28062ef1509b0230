/*
 * Exercises the decisions of the physical count window against a real database: posting and
 * reversing a count, what a posted count still allows, the rights each action needs, and the
 * searches and look-ups. The window acts on the count where the header list stands, so a test
 * first moves the list with locate and then calls the action. Results are checked in three places:
 * the stored FECASENTAD, the messages gathered by m_ui and the audit entries. The list is a copy
 * that can fall behind the database, and several tests depend on that difference.
 */
#include "tests/operations/InvFisicoPrueba.h"

#include <gtest/gtest.h>

// Posting, reversal and the searches and boxes of the count window's decisions.
class AsentarInvFisico : public InvFisicoPrueba {
protected:
    // Both counts are created before abrir so that the list it opens includes them. Count 001 has
    // one line and 002 has none, and the list is left on 001, which is the count the tests act on
    // unless they move it.
    void SetUp() override {
        InvFisicoPrueba::SetUp();
        m_id = conteo("001", QDate(2024, 3, 5), "S1", {{m_silla, "B"}});
        m_vacio = conteo("002", QDate(2024, 3, 6));
        abrir();
        ASSERT_TRUE(cabecera().locate(QStringLiteral("NUMERO"), {QStringLiteral("001")}));
    }
    // Reads the stored stamp directly, past the list, so it shows what was really saved. A null
    // means that the count is not posted.
    QVariant fechaAsentado(int fisicoId) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FECASENTAD FROM FISICO WHERE FISICOID = ?"), {fisicoId});
    }
    int m_id = 0, m_vacio = 0;
};

TEST_F(AsentarInvFisico, PostingStampsTodayAloneAndReversalClearsItAnyNumberOfTimes) {
    // The lines are taken as one text of asset and state before posting and compared at the end,
    // which shows that posting and reversing leave them alone.
    const QString lineasAntes =
        PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT MATID || ESTADO FROM DEFISICO")).join(u',');
    EXPECT_TRUE(m_ventana.Asentar(true));
    EXPECT_EQ(fechaAsentado(m_id).toDateTime().date(), QDate::currentDate());
    EXPECT_FALSE(cabecera().value(u"FECASENTAD").isNull()) << "the list read again";
    EXPECT_TRUE(m_ventana.Asentar(false));
    EXPECT_TRUE(fechaAsentado(m_id).isNull());
    EXPECT_TRUE(m_ventana.Asentar(true));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT MATID || ESTADO FROM DEFISICO")).join(u','),
              lineasAntes);
    EXPECT_TRUE(fechaAsentado(m_vacio).isNull()) << "no other count is touched";
    // Each successful change leaves one entry, in order, so posting again after a reversal is
    // audited again.
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Asentar Inv. Físico No. 001"),
                                        QStringLiteral("Reversar Inv. Físico No. 001"),
                                        QStringLiteral("Asentar Inv. Físico No. 001")}));
}

// Having no lines is no obstacle: 002 is posted and reversed without a message.
TEST_F(AsentarInvFisico, ACountWithoutLinesIsPostedAndReversed) {
    ASSERT_TRUE(cabecera().locate(QStringLiteral("NUMERO"), {QStringLiteral("002")}));
    EXPECT_TRUE(m_ventana.Asentar(true));
    EXPECT_FALSE(fechaAsentado(m_vacio).isNull());
    EXPECT_TRUE(m_ventana.Asentar(false));
    EXPECT_TRUE(fechaAsentado(m_vacio).isNull());
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// The four cases cross what the list shows with what is asked, and the stored state always refuses
// it. When the list already showed that state the message says YA; when it did not, another user
// must have changed it. In the second case the list shows the count open, the database has it
// posted, and posting reports the other user.
TEST_F(AsentarInvFisico, TheStoredStateIsReadAgainAndAnotherUsersPostingOrReversalIsReported) {
    const struct {
        bool asentadoEnLista;
        bool asentadoGuardado;
        bool asentar;
        const char* mensaje;
    } casos[] = {
        {true, true, true, "Inv. Físico YA ASENTADO!!!"},
        {false, true, true, "Inv. Físico Asentado por otro Usuario"},
        {true, false, false, "Inv. Físico Reversado por otro Usuario"},
        {false, false, false, "Inv. Físico YA REVERSADO!!!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // The list shows the count in one state; then another user's connection leaves it in the other.
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE FISICO SET FECASENTAD = ? WHERE FISICOID = ?"),
            {c.asentadoEnLista ? QVariant(QDateTime(QDate(2024, 3, 7), QTime())) : QVariant(), m_id});
        // The refresh belongs between the two updates: it fixes the first state in the list, and
        // the second update then makes the list out of date. Refreshing later would hide the
        // difference under test.
        cabecera().refresh();
        // A connection of its own plays the other user, and it is closed before the window acts.
        db::Attachment otro(m_datos.BDActual.location(), m_datos.Credenciales());
        otro.open();
        otro.execute(QStringLiteral("UPDATE FISICO SET FECASENTAD = ? WHERE FISICOID = ?"),
                     {c.asentadoGuardado ? QVariant(QDateTime(QDate(2024, 3, 8), QTime())) : QVariant(), m_id});
        otro.close();
        m_ui.clearCalls();
        EXPECT_FALSE(m_ventana.Asentar(c.asentar));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        // A refusal also reads the list again, so the user sees the state that caused it.
        EXPECT_EQ(cabecera().value(u"FECASENTAD").isNull(), !c.asentadoGuardado) << "the list shows the stored state";
    }
    // Refused attempts are not audited.
    EXPECT_EQ(auditoria(), QStringList());
}

// The same call made twice stands for two users who both saw the count open. The first one stamps
// it; the second finds the stamp, changes nothing and is told about the other user. Reversal
// behaves alike, so four calls leave two audit entries.
TEST_F(AsentarInvFisico, TheEngineStampsACountOnceWhenTwoUsersPostItFromTheSameState) {
    EXPECT_TRUE(m_motor.AsentarInvFisico(QString::number(m_id), true, true));
    EXPECT_FALSE(m_motor.AsentarInvFisico(QString::number(m_id), true, true));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Inv. Físico Asentado por otro Usuario")});
    EXPECT_TRUE(m_motor.AsentarInvFisico(QString::number(m_id), false, true));
    m_ui.clearCalls();
    EXPECT_FALSE(m_motor.AsentarInvFisico(QString::number(m_id), false, true));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Inv. Físico Reversado por otro Usuario")});
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Asentar Inv. Físico No. 001"),
                                        QStringLiteral("Reversar Inv. Físico No. 001")}));
}

TEST_F(AsentarInvFisico, APostedCountRefusesEveryChangeOfItselfAndItsLines) {
    ASSERT_TRUE(m_ventana.Asentar(true));
    EXPECT_TRUE(m_motor.InvFisicoAsentado(m_datosAc));
    // Messages up to here are dropped, so that the list compared below holds just the refusals.
    m_ui.clearCalls();
    using A = TAccionInvFisico;
    EXPECT_FALSE(m_ventana.PermiteCabecera(A::Editar));
    EXPECT_FALSE(m_ventana.PermiteCabecera(A::Borrar));
    EXPECT_FALSE(m_ventana.PermiteLinea(A::Insertar));
    EXPECT_FALSE(m_ventana.PermiteLinea(A::Editar));
    EXPECT_FALSE(m_ventana.PermiteLinea(A::Borrar));
    // A new count does not alter the posted one, so inserting a header is allowed and adds no
    // message: six questions, five messages.
    EXPECT_TRUE(m_ventana.PermiteCabecera(A::Insertar));
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Inventario Físico Asentado. No se puede Modificar!!!"),
                           QStringLiteral("Inventario Físico Asentado. No se puede eliminar!!!"),
                           QStringLiteral("Inventario Físico Asentado. No se puede Insertar!!!"),
                           QStringLiteral("Inventario Físico Asentado. No se puede Modificar!!!"),
                           QStringLiteral("Inventario Físico Asentado. No se puede eliminar!!!")}));
    // Reversing is what opens the count to changes again.
    ASSERT_TRUE(m_ventana.Asentar(false));
    m_ui.clearCalls();
    EXPECT_TRUE(m_ventana.PermiteCabecera(A::Editar));
    EXPECT_TRUE(m_ventana.PermiteLinea(A::Borrar));
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// Each case takes one right from user 7, tries the action and gives the right back, so a refusal
// can only come from the right under test. Right 232 covers both editing the header and inserting
// a line.
TEST_F(AsentarInvFisico, EachActionNeedsItsRight) {
    const struct {
        const char* derecho;
        std::function<bool()> accion;
    } casos[] = {
        {"231", [this] { return m_ventana.PermiteCabecera(TAccionInvFisico::Insertar); }},
        {"232", [this] { return m_ventana.PermiteCabecera(TAccionInvFisico::Editar); }},
        {"232", [this] { return m_ventana.PermiteLinea(TAccionInvFisico::Insertar); }},
        {"234", [this] { return m_ventana.PermiteLinea(TAccionInvFisico::Borrar); }},
        {"236", [this] { return m_ventana.PermiteMenu(); }},
        {"237", [this] { return m_ventana.Asentar(true); }},
        {"238", [this] { return m_ventana.Asentar(false); }},
    };
    // Gives an OPERACION row to each right of user 7 that lacks one, so the rights deleted and
    // inserted again below all name an existing operation.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO OPERACION (CODIGO, DESCRIPCION) SELECT CODIGO, 'PRUEBA' FROM "
                                            "DEUSUARIOS WHERE USUID = 7 AND NOT EXISTS (SELECT 1 FROM OPERACION o "
                                            "WHERE o.CODIGO = DEUSUARIOS.CODIGO)"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.derecho);
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE CODIGO = ?"),
                                 {QString::fromLatin1(c.derecho)});
        m_ui.clearCalls();
        EXPECT_FALSE(c.accion());
        ASSERT_EQ(m_ui.messageTexts().size(), 1);
        // Reversing is tried on a count that is not posted, and still the only message is about
        // the right: it is checked before the state of the count.
        EXPECT_TRUE(m_ui.messageTexts().front().endsWith(QStringLiteral(" No Válida para el Usuario")));
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                                 {QString::fromLatin1(c.derecho)});
    }
    // The refused posting left no stamp.
    EXPECT_TRUE(fechaAsentado(m_id).isNull());
}

// An asset code is accepted at any time, but barcodes only while a line is being changed: 4567
// gives A002 then and nothing otherwise. An unknown text gives nothing in either mode.
TEST_F(AsentarInvFisico, TheAssetBoxTakesACodeABarcodeOrAShortBarcodeWhileTheLineIsChanged) {
    const struct {
        const char* texto;
        bool editando;
        const char* codigo;
    } casos[] = {{"A001", false, "A001"}, {"A001", true, "A001"}, {"7701234567890", true, "A001"},
                 {"4567", true, "A002"},  {"4567", false, ""},    {"7701234567890", false, ""},
                 {"Z999", true, ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + (c.editando ? " editando" : ""));
        const std::optional<TCodigoNombre> a = m_ventana.Articulo(QString::fromLatin1(c.texto), c.editando);
        // No asset is compared as an empty code, which is how the table writes "not found".
        EXPECT_EQ(a ? a->codigo : QString(), QString::fromLatin1(c.codigo));
    }
    EXPECT_EQ(m_ventana.Articulo(QStringLiteral("4567"), true)->nombre, QStringLiteral("MESA"));
}

// Buscar replaces the list with the matches, and each search starts from all the counts, not from
// the previous result: S2 finds 010 after the date search had left only 011.
TEST_F(AsentarInvFisico, TheHeaderSearchFindsByDayNumberAndServiceAndKeepsTheListWhenNothingIsFound) {
    conteo("010", QDate(2024, 3, 5), "S2");
    conteo("011", QDate(2024, 4, 5), "S2");
    // A day alone is completed to a full date: 5 finds the two counts of 5 March 2024 and not the
    // one of 5 April. A full date is read day first, so 05/04/2024 is 5 April.
    m_global.AnoFiscal = 2024;
    using R = TReglasVentanaInvFisico;
    m_ventana.Ordenar(R::Fecha);
    EXPECT_TRUE(m_ventana.Buscar(R::Fecha, QStringLiteral("5")));
    EXPECT_EQ(Columna(cabecera(), "NUMERO"), (QStringList{"001", "010"}));
    EXPECT_TRUE(m_ventana.Buscar(R::Fecha, QStringLiteral("05/04/2024")));
    EXPECT_EQ(Columna(cabecera(), "NUMERO"), QStringList{"011"});
    m_ventana.Ordenar(R::Bodega);
    EXPECT_TRUE(m_ventana.Buscar(R::Bodega, QStringLiteral("S2")));
    EXPECT_EQ(Columna(cabecera(), "NUMERO"), (QStringList{"010", "011"}));
    m_ventana.Ordenar(R::Numero);
    EXPECT_TRUE(m_ventana.Buscar(R::Numero, QStringLiteral("00")));
    EXPECT_EQ(Columna(cabecera(), "NUMERO"), (QStringList{"001", "002"}));
    // A search without matches returns false, says so and leaves the previous two counts in the
    // list. An asterisk brings back all four.
    EXPECT_FALSE(m_ventana.Buscar(R::Numero, QStringLiteral("9")));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Inv. Físico no Encontrado!!!")});
    EXPECT_EQ(Columna(cabecera(), "NUMERO"), (QStringList{"001", "002"})) << "the previous list back";
    EXPECT_TRUE(m_ventana.Buscar(R::Numero, QStringLiteral("*")));
    EXPECT_EQ(Columna(cabecera(), "NUMERO"), (QStringList{"001", "002", "010", "011"}));
    m_ui.clearCalls();
    // 45 cannot be a day, so the search is refused with its own message instead of "no
    // Encontrado".
    EXPECT_FALSE(m_ventana.Buscar(R::Fecha, QStringLiteral("45")));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("'45' no es una fecha válida")});
}

TEST_F(AsentarInvFisico, TheLineSearchGivesTheMatchesInTheLinesOrder) {
    const int id = conteo("020", QDate(2024, 3, 9), "S1", {{m_pc, "B"}, {m_mesa, "B"}, {m_silla, "R"}});
    // The list was opened in SetUp, before count 020 existed, so it is opened again before moving
    // to it.
    abrir();
    ASSERT_TRUE(cabecera().locate(QStringLiteral("FISICOID"), {id}));
    // The flag chooses which text is searched: with false A0 matches two of the three lines, with
    // true DE OFICINA matches all three.
    EXPECT_EQ(m_ventana.BuscarLineas(false, QStringLiteral("A0")).size(), 2u);
    EXPECT_EQ(m_ventana.BuscarLineas(true, QStringLiteral("DE OFICINA")).size(), 3u);
    EXPECT_TRUE(m_ventana.BuscarLineas(true, QStringLiteral("ESCRITORIO")).empty());
}

TEST_F(AsentarInvFisico, TheServiceBoxProposesItsResponsibleAndTheBoxesNameTheStoredIds) {
    // Blanks around the typed code are ignored.
    const auto s1 = m_ventana.Servicio(QStringLiteral(" S1 "));
    ASSERT_TRUE(s1);
    EXPECT_EQ(s1->nombre, QStringLiteral("SISTEMAS"));
    EXPECT_EQ(s1->responsable.codigo, QStringLiteral("100"));
    EXPECT_EQ(s1->responsable.nombre, QStringLiteral("ANA PEREZ"));
    // A service without a responsible person is still found, with an empty code for the person; an
    // unknown service gives nothing.
    EXPECT_TRUE(m_ventana.Servicio(QStringLiteral("S2"))->responsable.codigo.isEmpty());
    EXPECT_FALSE(m_ventana.Servicio(QStringLiteral("S9")));
    EXPECT_EQ(m_ventana.NombreTercero(QStringLiteral("200")), QStringLiteral("LUIS GOMEZ"));
    EXPECT_EQ(m_ventana.ServicioDeId(servicio("S1")).codigo, QStringLiteral("S1"));
    EXPECT_EQ(m_ventana.TerceroDeId(tercero("100")).nombre, QStringLiteral("ANA PEREZ"));
    EXPECT_EQ(m_ventana.ArticuloDeId(m_mesa).codigo, QStringLiteral("A002"));
    // A null id gives an empty code, so a box with nothing stored can be shown as blank.
    EXPECT_TRUE(m_ventana.ArticuloDeId(QVariant()).codigo.isEmpty());
}
