// The custom events' table editor driven with keys from an event that opens it, on a company
// database: every insert, edit and delete goes to the event the script names.
#include "scripting/U_HostEventos.h"
#include "scripting/Zarn_FSMaestra.h"
#include "tests/console/ServicioVentanas.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"

#include <QLineEdit>
#include <QTest>

namespace {

using interaction::Result;

// The event LISTA opens the editor over the users (or over a statement of them) with the event
// EV_USU, which notes each action in parameter 5, inserts user 9 on "INSERT", answers "N" when
// parameter 4 says so and fails when parameter 4 is "E".
class FSMaestraTest : public EmpresaPrueba {
protected:
    // The base SetUp comes first because the paths, the window registration and the scripts stored
    // below all use the folder, globals and database it prepares. LISTA starts out over the table;
    // a test that wants the statement form calls `sobreConsulta` afterwards.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        RegistrarFSMaestra(m_ui.ventanas, m_global, m_host.EditorTabla());
        // Parameter 1 holds the action and parameter 2 field 1 of the row, so editing user 8
        // appends "EDIT:8;" to parameter 5. The text accumulates over a whole test, which lets one
        // comparison check both the actions and their order.
        evento(QStringLiteral("EV_USU"),
               QStringLiteral("begin\n"
                              "  Zarn_GE_GrabaParam(5, Zarn_GE_LeeParam(5) + Zarn_GE_LeeParam(1) + ':' +\n"
                              "    Zarn_GE_LeeParam(2) + ';');\n"
                              "  if Zarn_GE_LeeParam(1) = 'INSERT' then\n"
                              "    Zarn_BD_sql(1, 'INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (9, ''EVA'')');\n"
                              "  if Zarn_GE_LeeParam(4) = 'N' then Zarn_GE_Retorna('N');\n"
                              "  if Zarn_GE_LeeParam(4) = 'E' then raise Exception.Create('Falla del evento');\n"
                              "end."));
        sobreTabla();
    }
    // Deleting first lets a test replace an event that SetUp has already stored, as
    // `sobreConsulta` does with LISTA. The name is compared exactly as given, so pass it in the
    // same case each time.
    void evento(const QString& nombre, const QString& texto) {
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM SCRIPTS WHERE NOMSCRIPT = ?"), {nombre});
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SCRIPTS (NOMSCRIPT, CONSCRIPT) VALUES (?, ?)"),
                                 {nombre, texto});
    }
    // The editor's answer is saved in parameter 3, where `editar` picks it up. The last argument
    // names the event that receives the inserts, edits and deletes.
    void sobreTabla() {
        evento(QStringLiteral("LISTA"), QStringLiteral("begin\n"
                                                       "  Zarn_GE_GrabaParam(3, Zarn_GE_EditarTabla('usuarios', "
                                                       "'Usuarios', 'USUID', 'NOMBRE', '', 'Código', 'Nombre', '', "
                                                       "'EV_USU'));\n"
                                                       "end."));
    }
    // Shows the same columns and uses the same event, but from a SELECT instead of a table name.
    // That difference changes what the Delete key does.
    void sobreConsulta() {
        evento(QStringLiteral("LISTA"),
               QStringLiteral("begin\n"
                              "  Zarn_GE_GrabaParam(3, Zarn_GE_EditarQTabla('SELECT USUID, NOMBRE FROM USUARIOS', "
                              "'Usuarios', 'USUID', 'NOMBRE', '', 'Código', 'Nombre', '', 'EV_USU'));\n"
                              "end."));
    }
    // Opens the editor from the event, runs `pasos` in it and leaves it with `salida`; the answer
    // is the code the script got back.
    QString editar(const std::function<void(TFSMaestra&)>& pasos, Qt::Key salida = Qt::Key_Escape) {
        // A marker that the script must overwrite. Without it, an editor that never opened could
        // not be told from one that returned an empty answer.
        m_global.Parametro3 = QStringLiteral("sin respuesta");
        // The handler is set before the event runs, because the script waits inside the modal
        // window until the exit key closes it. The captured references stay valid, as all of this
        // happens before `editar` returns.
        AlMostrarModal([&, salida](QWidget& w) {
            auto& ventana = static_cast<TFSMaestra&>(w);
            EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Seleccionar"));
            pasos(ventana);
            QTest::keyClick(grid(ventana), salida);
        });
        EXPECT_TRUE(m_global.EjecutarEvento(QStringLiteral("LISTA")));
        return m_global.Parametro3;
    }
    static QWidget* grid(TFSMaestra& v) { return v.findChild<QWidget*>(QStringLiteral("DBGdDatos")); }
    // The dataset behind the grid, so tests can move the current row and count rows directly, and
    // the next key pressed in the window acts on that row.
    data::ClientDataSet& filas() { return m_datos.FsEditarTabla; }
    QStringList usuarios() {
        return PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT NOMBRE FROM USUARIOS ORDER BY USUID"));
    }
    // Goes to the row of the user in the list.
    void ir(const char* nombre) {
        // A fatal assertion leaves only this helper, not the test. If the user is not found, the
        // calling step still goes on with whatever row is current.
        ASSERT_TRUE(filas().locate(QStringLiteral("NOMBRE"), {QString::fromLatin1(nombre)}));
    }

    ServicioVentanas m_ui;
    // Declared after `m_ui` because it is built on it, and so destroyed before it.
    interaction::ScopedService m_alcance{m_ui};
    THostEventos m_host{m_global};
};

TEST_F(FSMaestraTest, InsertAndEditRunTheEventAndAddNoRow) {
    const QStringList antes = usuarios();
    editar([&](TFSMaestra& v) {
        const int n = filas().recordCount();
        // The editor only runs the event here. EVA is inserted in the database by the script, so
        // the list keeps its count until it is refreshed.
        QTest::keyClick(grid(v), Qt::Key_Insert);
        EXPECT_EQ(filas().recordCount(), n) << "no empty row is added";
        EXPECT_EQ(filas().state(), data::State::Browse);
        ir("LUIS");
        QTest::keyClick(grid(v), Qt::Key_F9);
        ir("ANA");
        QTest::keyClick(grid(v), Qt::Key_Return);
        EXPECT_EQ(filas().state(), data::State::Browse);
        EXPECT_TRUE(v.ModoLista());
        // Reading the rows again brings in EVA, which takes the count from n to n + 1.
        v.DBNavigator->btnClick(ui::NavigateButton::Refresh);
        EXPECT_EQ(filas().recordCount(), n + 1) << "the event's insert shows after a refresh";
    });
    // Insert passes no key, F9 on LUIS passes 8, and Return on ANA passes 7: in this list Return
    // edits the row just as F9 does.
    EXPECT_EQ(m_global.Parametro5, QStringLiteral("INSERT:;EDIT:8;EDIT:7;"));
    // User 9 sorts after the existing users, so EVA can be expected at the end of the list.
    EXPECT_EQ(usuarios(), antes + QStringList{QStringLiteral("EVA")});
    EXPECT_TRUE(m_ui.messages().empty());
}

TEST_F(FSMaestraTest, TabReturnsFieldOneAndEscReturnsNothing) {
    EXPECT_EQ(editar([&](TFSMaestra&) { ir("LUIS"); }, Qt::Key_Tab), QStringLiteral("8"));
    // Escape gives an empty text rather than leaving the marker, so the script did get an answer
    // back.
    EXPECT_EQ(editar([](TFSMaestra&) {}), QString());
}

TEST_F(FSMaestraTest, DeleteAskedOfTheEventThenOfTheUserOnATable) {
    // The event answers "N": the row stays and nothing is asked.
    m_global.Parametro4 = QStringLiteral("N");
    editar([&](TFSMaestra& v) {
        ir("LUIS");
        QTest::keyClick(grid(v), Qt::Key_Delete);
    });
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_TRUE(usuarios().contains(QStringLiteral("LUIS")));
    // The event received the key of the row before refusing, so it can decide row by row.
    EXPECT_EQ(m_global.Parametro5, QStringLiteral("DELETE:8;"));

    // The event lets it go: the user is asked, No keeps the row, Yes deletes it by its field 1.
    m_global.Parametro4.clear();
    // The answers are used in order: No for the first Delete key and Yes for the second, both
    // within one opening of the editor.
    m_ui.answer(Result::No).answer(Result::Yes);
    editar([&](TFSMaestra& v) {
        ir("LUIS");
        const int n = filas().recordCount();
        QTest::keyClick(grid(v), Qt::Key_Delete);
        EXPECT_EQ(filas().recordCount(), n);
        QTest::keyClick(grid(v), Qt::Key_Delete);
        EXPECT_EQ(filas().recordCount(), n - 1) << "the row leaves the list";
    });
    // Fatal on purpose, since the lines below index into the messages.
    ASSERT_EQ(m_ui.messages().size(), 2u);
    EXPECT_EQ(m_ui.messages().at(0).text, QStringLiteral("Eliminar Registro"));
    EXPECT_EQ(m_ui.messages().at(0).defaultButton, interaction::Button::No);
    EXPECT_FALSE(usuarios().contains(QStringLiteral("LUIS")));
    EXPECT_TRUE(usuarios().contains(QStringLiteral("ANA")));
}

TEST_F(FSMaestraTest, DeleteRefusedByTheDatabaseKeepsTheRow) {
    // This row refers to user 7, ANA, so the database refuses her deletion even after the event
    // and the user have both agreed.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (DEUSUID, USUID, CODIGO) VALUES (1, 7, '231')"));
    m_ui.answer(Result::Yes);
    editar([&](TFSMaestra& v) {
        ir("ANA");
        const int n = filas().recordCount();
        QTest::keyClick(grid(v), Qt::Key_Delete);
        EXPECT_EQ(filas().recordCount(), n);
    });
    // The question comes first and the warning only after the Yes, once the DELETE has failed. The
    // row must then remain in the list as well as in the table.
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Eliminar Registro"),
                           QStringLiteral("No se puede borrar el Registro porque está relacionado con otra tabla")}));
    EXPECT_EQ(m_ui.messages().at(1).kind, interaction::MessageKind::Warning);
    EXPECT_TRUE(usuarios().contains(QStringLiteral("ANA")));
}

TEST_F(FSMaestraTest, OverAStatementDeleteAsksNothingAndLeavesTheDatabase) {
    sobreConsulta();
    editar([&](TFSMaestra& v) {
        ir("LUIS");
        const int n = filas().recordCount();
        QTest::keyClick(grid(v), Qt::Key_Delete);
        // The row leaves the list in memory only. The event did not answer "N", and over a
        // statement there is neither a question nor a DELETE.
        EXPECT_EQ(filas().recordCount(), n - 1);
    });
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_TRUE(usuarios().contains(QStringLiteral("LUIS")));
}

TEST_F(FSMaestraTest, AnEventErrorIsShownWithItsText) {
    m_global.Parametro4 = QStringLiteral("E");
    // An error raised by the event counts as a refusal: Delete keeps the row. F9 then fails the
    // same way, which gives the second message, and the window stays usable in between.
    editar([&](TFSMaestra& v) {
        ir("LUIS");
        const int n = filas().recordCount();
        QTest::keyClick(grid(v), Qt::Key_Delete);
        EXPECT_EQ(filas().recordCount(), n);
        QTest::keyClick(grid(v), Qt::Key_F9);
    });
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Falla del evento"), QStringLiteral("Falla del evento")}));
    EXPECT_TRUE(usuarios().contains(QStringLiteral("LUIS")));
}

TEST_F(FSMaestraTest, TheSameCallKeepsThePositionAndF8DoesNothing) {
    editar([&](TFSMaestra& v) {
        ir("LUIS");
        QTest::keyClick(grid(v), Qt::Key_F8);
        EXPECT_EQ(v.ColumnaBusqueda(), 0);
    });
    // Nothing moves the row in this second call, so the 8 can only come from the position left on
    // LUIS by the first one.
    EXPECT_EQ(editar([](TFSMaestra&) {}, Qt::Key_Tab), QStringLiteral("8"))
        << "the second call shows the list where the user left it";
}

TEST_F(FSMaestraTest, TypedSearchFindsAPrefixAndTabOnAnEmptyListGivesNothing) {
    editar([&](TFSMaestra& v) {
        // A digit typed on the grid goes to the search box. Return then looks it up in the first
        // column, USUID, where 8 is LUIS, and empties the box for the next search.
        QTest::keyClick(grid(v), Qt::Key_8);
        auto* busca = v.findChild<QLineEdit*>(QStringLiteral("EdBuscar"));
        EXPECT_EQ(busca->text(), QStringLiteral("8"));
        QTest::keyClick(busca, Qt::Key_Return);
        EXPECT_EQ(busca->text(), QString());
        EXPECT_EQ(filas().value(u"NOMBRE").toString().trimmed(), QStringLiteral("LUIS"));
    });
    evento(QStringLiteral("LISTA"),
           QStringLiteral("begin\n"
                          "  Zarn_GE_GrabaParam(3, Zarn_GE_EditarQTabla('SELECT USUID, NOMBRE FROM USUARIOS WHERE "
                          "USUID < 0', 'Nadie', 'USUID', 'NOMBRE', '', 'Código', 'Nombre', '', 'EV_USU'));\n"
                          "end."));
    // No user has a negative USUID, so there is no current row to take field 1 from, and Tab must
    // answer with an empty text instead of failing.
    EXPECT_EQ(editar([](TFSMaestra&) {}, Qt::Key_Tab), QString());
}

TEST_F(FSMaestraTest, ShowsEveryControlWholeWithTheEditingButtons) {
    editar([&](TFSMaestra& v) {
        // An empty list means that the window check found nothing to report.
        EXPECT_EQ(revision::Una(v, QStringLiteral("TFSMaestra")), QStringList());
        using B = ui::NavigateButton;
        for (B b : {B::Insert, B::Delete, B::Edit, B::Refresh})
            EXPECT_TRUE(v.DBNavigator->isButtonVisible(b));
        EXPECT_FALSE(v.DBNavigator->isButtonVisible(B::Post));
        // The heading comes from the script's second argument, while the window title stays
        // "Seleccionar", as `editar` checks on each opening.
        EXPECT_EQ(v.lbltitulo->text(), QStringLiteral("Usuarios"));
    });
}

} // namespace
