/*
 * Drives the console's users window through its own buttons, boxes and keys, and checks the
 * outcome in three places: the window's dataset, the tables read by direct SQL, and the messages
 * the service double recorded. The fixture prepares three users, opens the window over them and
 * forgets whatever was recorded meanwhile. A test then moves to a user by name, acts on the window
 * and compares. Answers to a question or a scripted dialog have to be queued before the click that
 * asks for them. Recorded messages pile up until they are cleared, so a test that checks them in
 * rounds clears them between rounds.
 */
#include "app/U_Clave.h"
#include "app/U_Password.h"
#include "console/U_CambiarClaveUsu.h"
#include "console/U_CopiarUsuario.h"
#include "console/U_Datos.h"
#include "console/U_Usuario.h"
#include "tests/console/ServicioVentanas.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using interaction::MessageKind;

// The users window over a company with ADMIN (5), ANA (7) and LUIS (8); the copy and password
// dialogs are shown for real unless a test answers them.
class UsuariosTest : public EmpresaPrueba {
protected:
    // The order matters: the rows are written, the rules installed and the password dialog
    // registered before the window is built over them, and the recorded calls are cleared last, so
    // that a test counts only what it causes itself.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        db::Attachment& e = m_datos.BDActual;
        e.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE, DESCRIPCION, INACTIVO) VALUES "
                                 "(5, 'ADMIN', 'ADMINISTRADOR', 'N')"));
        // Users 7 and 8 are only changed here, so they must already exist after
        // EmpresaPrueba::SetUp. An UPDATE that matches no row raises no error; the tests would
        // simply find the users missing.
        e.execute(QStringLiteral("UPDATE USUARIOS SET DESCRIPCION = 'ZONA ANALISTA', INACTIVO = 'S' WHERE USUID = 7"));
        e.execute(QStringLiteral("UPDATE USUARIOS SET DESCRIPCION = 'LUIS PEREZ', INACTIVO = 'N' WHERE USUID = 8"));
        m_consolaDatos.InstalarReglasUsuarios(m_global);
        // Only the password dialog is registered for every test. ServicioVentanas looks in
        // `ventanas` before the script, so registering the copy dialog here as well would make the
        // answers scripted in TheCopyCases go unused.
        RegistrarCambiarClaveUsu(m_servicio.ventanas, m_global, m_consolaDatos);
        m_ventana = std::make_unique<TUsuario>(m_global, m_consolaDatos);
        MostrarActiva(*m_ventana);
        m_servicio.clearCalls();
    }
    // The window was built over m_global and m_consolaDatos, so it is destroyed here while both
    // are still alive.
    void TearDown() override { m_ventana.reset(); }

    data::ClientDataSet& usuarios() { return m_consolaDatos.TUsuarios; }
    // Moves the dataset the window shows, not a separate query. A failed ASSERT leaves only this
    // helper: the failure is recorded, but the calling test goes on with whatever row is current.
    void ir(const char* nombre) {
        ASSERT_TRUE(usuarios().locate(QStringLiteral("NOMBRE"), {QString::fromLatin1(nombre)}));
    }
    // Reads the tables and not the window's dataset, so a check made with it sees what was really
    // stored, not what the form is showing.
    QVariant valor(const QString& consulta, std::initializer_list<QVariant> parametros = {}) {
        return m_datos.BDActual.scalar(consulta, parametros);
    }
    // The table name is joined into the text because an SQL parameter can stand only for a value;
    // the user id is bound as one. Any table passed here needs a USUID column.
    int cuenta(const char* tabla, int usuid) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla) +
                         QStringLiteral(" WHERE USUID = ?"),
                     {usuid})
            .toInt();
    }
    // A new user typed into the record: Ins, the name, Return, the description, Return.
    void insertar(const QString& nombre, const QString& descripcion) {
        m_ventana->DBNavigator->btnClick(ui::NavigateButton::Insert);
        // The keys below are sent to a named box whether or not it has the focus, so the focus
        // order is checked separately, here and after the first Return.
        ASSERT_EQ(m_ventana->focusWidget(), m_ventana->EdCampo1);
        QTest::keyClicks(m_ventana->EdCampo1, nombre);
        QTest::keyClick(m_ventana->EdCampo1, Qt::Key_Return);
        ASSERT_EQ(m_ventana->focusWidget(), m_ventana->EdDescripcion);
        QTest::keyClicks(m_ventana->EdDescripcion, descripcion);
        // This last Return is what saves. The callers press no Post, and then expect the dataset
        // in Browse, or still in Insert when the save was refused.
        QTest::keyClick(m_ventana->EdDescripcion, Qt::Key_Return);
    }
    // The text typed over the box's own, as the user replaces it.
    static void escribir(QLineEdit* caja, const QString& texto) {
        // Selecting everything and pressing Delete empties the box even when the new text is
        // empty. With "" keyClicks types nothing, and the box is left blank, which the cases of a
        // missing name or description depend on.
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
    }
    QStringList mensajes() { return m_servicio.messageTexts(); }

    // The order of these members counts: m_alcance takes m_servicio and so follows it. Destruction
    // runs backwards, so the service is still alive when its scope ends, and the datasets outlast
    // both.
    TDatos m_consolaDatos{m_datos};
    ServicioVentanas m_servicio;
    interaction::ScopedService m_alcance{m_servicio};
    std::unique_ptr<TUsuario> m_ventana;
};

TEST_F(UsuariosTest, TheListShowsTheUsersAndTheBoxFollowsTheCurrentOne) {
    EXPECT_EQ(m_ventana->windowTitle(), QStringLiteral("Listado de Usuarios"));
    EXPECT_EQ(Columna(usuarios(), "NOMBRE"), (QStringList{"ADMIN", "ANA", "LUIS"}));
    EXPECT_EQ(m_ventana->cboxBuscar->currentText(), QStringLiteral("Nombre"));
    EXPECT_FALSE(m_ventana->ChkInactivo->isEnabled());
    // The descriptions are chosen so that the two orders differ: ADMINISTRADOR, LUIS PEREZ, ZONA
    // ANALISTA puts LUIS before ANA, while by name ANA comes before LUIS. F5 then leaves the
    // description order before the cases below.
    QTest::keyClick(m_ventana->DBGdDatos, Qt::Key_F6);
    EXPECT_EQ(Columna(usuarios(), "NOMBRE"), (QStringList{"ADMIN", "LUIS", "ANA"})) << "by description";
    QTest::keyClick(m_ventana->DBGdDatos, Qt::Key_F5);
    // ANA is inactive ('S') and LUIS active ('N'). Visiting ANA twice makes the box go on, off and
    // on again, so a box that keeps its first value, or is only ever cleared, fails.
    const struct {
        const char* usuario;
        bool inactivo;
    } casos[] = {{"ANA", true}, {"LUIS", false}, {"ANA", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        ir(c.usuario);
        m_ventana->DBNavigator->btnClick(ui::NavigateButton::Refresh);
        EXPECT_EQ(m_ventana->ChkInactivo->isChecked(), c.inactivo);
        EXPECT_FALSE(m_ventana->ChkInactivo->isEnabled());
    }
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Edit);
    EXPECT_TRUE(m_ventana->ChkInactivo->isEnabled()) << "enabled while editing";
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Cancel);
    EXPECT_FALSE(m_ventana->ChkInactivo->isEnabled());
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(UsuariosTest, ASaveNeedsANameAndADescription) {
    const struct {
        const char* nombre;
        const char* descripcion;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {"", "SIN NOMBRE", "Debe asignar Nombre al Usuario", "EdCampo1"},
        {"PEDRO", "", "Debe Digitar la Descripción del Usuario", "EdDescripcion"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // Each round counts its own messages; without this the second case would find two and fail
        // the size check.
        m_servicio.clearCalls();
        m_ventana->DBNavigator->btnClick(ui::NavigateButton::Insert);
        escribir(m_ventana->EdCampo1, QString::fromLatin1(c.nombre));
        escribir(m_ventana->EdDescripcion, QString::fromUtf8(c.descripcion));
        // F11 asks for the save straight from the description box, with no Return that would move
        // the focus first, so the focus checked below is the one the refusal sets.
        QTest::keyClick(m_ventana->EdDescripcion, Qt::Key_F11);
        // An ASSERT and not an EXPECT, because front() on an empty list is undefined.
        ASSERT_EQ(m_servicio.messages().size(), 1u);
        EXPECT_EQ(m_servicio.messages().front().text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(m_servicio.messages().front().kind, MessageKind::Warning);
        EXPECT_EQ(m_ventana->focusWidget()->objectName(), QString::fromLatin1(c.foco));
        EXPECT_EQ(usuarios().state(), data::State::Insert) << "the record stays open";
        // The refused record is still open in Insert, so it is cancelled before the next round
        // inserts again. That is also why the count after the loop is still the three starting
        // users.
        m_ventana->DBNavigator->btnClick(ui::NavigateButton::Cancel);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), 3);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(UsuariosTest, ANewUserIsStoredWithItsMarkAndItsAuditRow) {
    // Typed in lower case and expected in upper case everywhere below. The apostrophe shows that a
    // quote in the text reaches the table as part of the value and does not end the SQL string.
    insertar(QStringLiteral("pedro"), QStringLiteral("pedro o'neil"));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
    EXPECT_EQ(usuarios().state(), data::State::Browse);
    EXPECT_EQ(usuarios().value(u"NOMBRE").toString(), QStringLiteral("PEDRO")) << "on the new user";
    // The id is not typed by anyone, so it is read from the table and compared with the dataset's:
    // the current record must carry the stored key, not a blank or provisional one.
    const QVariant id = valor(QStringLiteral("SELECT USUID FROM USUARIOS WHERE NOMBRE = 'PEDRO'"));
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(usuarios().value(u"USUID"), id);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM USUARIOS WHERE NOMBRE = 'PEDRO'")).toString(),
              QStringLiteral("PEDRO O'NEIL"));
    EXPECT_EQ(valor(QStringLiteral("SELECT INACTIVO FROM USUARIOS WHERE NOMBRE = 'PEDRO'")).toString(),
              QStringLiteral("N"));
    // A null turns into an empty string here, so this accepts a CLAVE that is null or empty: the
    // new user has no password yet.
    EXPECT_EQ(valor(QStringLiteral("SELECT CLAVE FROM USUARIOS WHERE NOMBRE = 'PEDRO'")).toString(), QString());
    // The mark's name is GUSUNUEVO followed by the stored, upper-case name, so "pedro" gives
    // GUSUNUEVOPEDRO.
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GUSUNUEVOPEDRO")), QStringLiteral("S"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar Usuario PEDRO")});
    EXPECT_EQ(usuarios().recordCount(), 4);
}

TEST_F(UsuariosTest, ARepeatedNameIsRefusedAndTheRecordStaysInInsert) {
    // The name clashes only after it is put in upper case: "ana" becomes ANA, which user 7 already
    // has.
    insertar(QStringLiteral("ana"), QStringLiteral("OTRA ANA"));
    ASSERT_EQ(m_servicio.messages().size(), 1u);
    EXPECT_EQ(m_servicio.messages().front().text,
              QStringLiteral("Error al insertar Usuario ANA, posiblemente ya Existe!!!"));
    EXPECT_EQ(usuarios().state(), data::State::Insert);
    EXPECT_EQ(m_ventana->focusWidget(), m_ventana->EdCampo1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE NOMBRE = 'ANA'")).toInt(), 1);
    // The copy behaves differently: in TheCopyCases a copy refused because the name exists still
    // leaves its mark.
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GUSUNUEVOANA")), QString()) << "rolled back with the insert";
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(UsuariosTest, AChangeStoresTheStateAndIsAuditedExceptForAdmin) {
    ir("LUIS");
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Edit);
    m_ventana->ChkInactivo->setChecked(true);
    escribir(m_ventana->EdDescripcion, QStringLiteral("LUIS P."));
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Post);
    EXPECT_EQ(valor(QStringLiteral("SELECT INACTIVO FROM USUARIOS WHERE USUID = 8")).toString(), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM USUARIOS WHERE USUID = 8")).toString(),
              QStringLiteral("LUIS P."));
    EXPECT_TRUE(m_ventana->ChkInactivo->isChecked());
    EXPECT_FALSE(m_ventana->ChkInactivo->isEnabled());

    // ADMIN is saved after LUIS so that one comparison of the whole audit list at the end proves
    // both halves: the row for LUIS is there, and the second save added none.
    ir("ADMIN");
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Edit);
    escribir(m_ventana->EdDescripcion, QStringLiteral("SUPERVISOR"));
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Post);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM USUARIOS WHERE USUID = 5")).toString(),
              QStringLiteral("SUPERVISOR"));
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Usuario No. LUIS")}) << "none for ADMIN";
}

TEST_F(UsuariosTest, AChangeAnotherUserMadeFirstIsWarnedAbout) {
    ir("LUIS");
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Edit);
    // A second attachment to the same database plays the other user. Its update comes after Edit,
    // so the window is working on a record that still says LUIS PEREZ while the table already says
    // CAMBIADA.
    db::Attachment otro(m_datos.BDActual.location(), m_datos.Credenciales());
    otro.open();
    otro.execute(QStringLiteral("UPDATE USUARIOS SET DESCRIPCION = 'CAMBIADA' WHERE USUID = 8"));
    escribir(m_ventana->EdDescripcion, QStringLiteral("MIA"));
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Post);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Posiblemente otro usuario está editando este registro. Si no es "
                                                     "así pulse el botón refrescar antes de editarlo")});
    // The conflicting edit is dropped rather than left open, unlike the refused inserts above,
    // which stay in Insert.
    EXPECT_EQ(usuarios().state(), data::State::Browse);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM USUARIOS WHERE USUID = 8")).toString(),
              QStringLiteral("CAMBIADA"));
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(UsuariosTest, ADeleteTakesTheUsersRightsGroupsAndWarehousesWithIt) {
    // Everything is prepared for LUIS (8), with one row for ANA (7) under the same code '011', so
    // that a delete that goes by code instead of by user would be noticed.
    db::Attachment& e = m_datos.BDActual;
    // The group and the warehouse must exist before the permission rows, which look up their ids
    // by code. An INSERT from a SELECT that finds nothing adds no row and gives no error, and the
    // zero counts at the end would then prove nothing.
    e.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('G9', 'GRUPO')"));
    e.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES ('B9', 'BODEGA', 'S')"));
    e.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (8, '011')"));
    e.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '011')"));
    e.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) SELECT 8, GRUPMATID FROM GRUPMAT "
                             "WHERE CODIGO = 'G9'"));
    e.execute(QStringLiteral("INSERT INTO SERVPERMITIDOS (USUID, SERVICIOID) SELECT 8, SERVICIOID FROM SERVICIO "
                             "WHERE CODSERVI = 'B9'"));
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_LUIS"), QStringLiteral("01"));

    // ADMIN first: refused before any question.
    ir("ADMIN");
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Delete);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No puede borrar el Usuario ADMIN")});
    // No keeps the user.
    ir("LUIS");
    // Drops the message about ADMIN, so that the single message expected below is the question
    // about LUIS.
    m_servicio.clearCalls();
    m_servicio.answer(interaction::Result::No);
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Delete);
    ASSERT_EQ(m_servicio.messages().size(), 1u);
    EXPECT_EQ(m_servicio.messages().front().text, QStringLiteral("Eliminar Usuario"));
    EXPECT_EQ(m_servicio.messages().front().defaultButton, interaction::Button::No);
    EXPECT_EQ(cuenta("USUARIOS", 8), 1);
    EXPECT_TRUE(auditoria().isEmpty());

    // The position is not set again: after the No the window must still be on LUIS, or this delete
    // would reach another user.
    m_servicio.answer(interaction::Result::Yes);
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Delete);
    for (const char* tabla : {"USUARIOS", "DEUSUARIOS", "GRUPMATPERMITIDOS", "SERVPERMITIDOS"}) {
        SCOPED_TRACE(tabla);
        EXPECT_EQ(cuenta(tabla, 8), 0);
    }
    EXPECT_EQ(cuenta("DEUSUARIOS", 7), 1) << "another user's rights stay";
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_PREF_LUIS")), QStringLiteral("01")) << "the settings stay";
    EXPECT_EQ(Columna(usuarios(), "NOMBRE"), (QStringList{"ADMIN", "ANA"}));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Usuario LUIS")});
}

TEST_F(UsuariosTest, ARefusedDeleteWritesNoAuditRow) {
    db::Attachment& e = m_datos.BDActual;
    // The foreign key makes the database itself refuse to delete user 7, through a table that only
    // this test creates.
    e.execute(QStringLiteral("CREATE TABLE FIRMAS (USUID INTEGER REFERENCES USUARIOS (USUID))"));
    e.execute(QStringLiteral("INSERT INTO FIRMAS (USUID) VALUES (7)"));
    // A right of the same user shows whether the delete is all or nothing: it must still be there
    // after USUARIOS refuses its row.
    e.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '011')"));
    ir("ANA");
    m_servicio.answer(interaction::Result::Yes);
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Delete);
    // Both texts in this order: the question is asked first, and the refusal is known only once
    // the delete is tried.
    EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("Eliminar Usuario"),
                                       QStringLiteral("Usuario tiene movimiento. No se puede Eliminar!!!")}));
    EXPECT_EQ(cuenta("USUARIOS", 7), 1);
    EXPECT_EQ(cuenta("DEUSUARIOS", 7), 1) << "nothing of it is deleted";
    EXPECT_EQ(usuarios().recordCount(), 3);
    EXPECT_TRUE(auditoria().isEmpty());
}

TEST_F(UsuariosTest, TheCopyDialogHandsBackItsTrimmedTexts) {
    // With the dialog registered, ServicioVentanas shows the real one instead of looking for a
    // scripted answer.
    RegistrarCopiarUsuario(m_servicio.ventanas);
    ir("ANA");
    // The steps are handed over before the click, because btnCopiar returns only when the modal
    // dialog has closed; nothing written after the click could type into it.
    AlMostrarModal([](QWidget& v) {
        auto& d = static_cast<TCopiarUsuario&>(v);
        EXPECT_EQ(d.GroupBox1->title(), QStringLiteral("Copiar Usuario ANA como..."));
        EXPECT_EQ(d.EdClave->echoMode(), QLineEdit::Password);
        d.EdNombre->setFocus();
        // The blank at the end has to be trimmed: the user is looked up below as 'ANA2', in upper
        // case and without it.
        QTest::keyClicks(d.EdNombre, QStringLiteral("ana2 "));
        QTest::keyClick(d.EdNombre, Qt::Key_Return);
        QTest::keyClicks(d.EdDescripcion, QStringLiteral("segunda ana"));
        QTest::keyClick(d.EdDescripcion, Qt::Key_Return);
        QTest::keyClicks(d.EdClave, QStringLiteral("Clave2024"));
        QTest::keyClick(d.EdClave, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), d.BtnAceptar);
        // Space presses the focused button, which closes the dialog with the three texts accepted.
        QTest::keyClick(d.BtnAceptar, Qt::Key_Space);
    });
    m_ventana->btnCopiar->click();
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'\n').toStdString();
    const QVariant id = valor(QStringLiteral("SELECT USUID FROM USUARIOS WHERE NOMBRE = 'ANA2'"));
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRIPCION FROM USUARIOS WHERE USUID = ?"), {id}).toString(),
              QStringLiteral("SEGUNDA ANA"));
    // Typed in upper case: the password is the upper-case text.
    EXPECT_EQ(TPassword::Aceptar(m_global, QStringLiteral("ANA2"), QStringLiteral("CLAVE2024")),
              TPassword::Foco::Aceptado);
    EXPECT_EQ(m_ventana->focusWidget(), m_ventana->DBGdDatos) << "back to the list";
}

TEST_F(UsuariosTest, TheCopyCases) {
    db::Attachment& e = m_datos.BDActual;
    for (const char* codigo : {"011", "012", "X01"})
        e.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"),
                  {QString::fromLatin1(codigo)});
    e.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('G9', 'GRUPO')"));
    e.execute(QStringLiteral("INSERT INTO GRUPMATPERMITIDOS (USUID, GRUPMATID) SELECT 7, GRUPMATID FROM GRUPMAT "
                             "WHERE CODIGO = 'G9'"));
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_ANA"), QStringLiteral("01"));
    // Copies ANA without showing a dialog: TCopiarUsuario is not registered in this test, so the
    // queued answer, accepted and with its three texts, comes back as if typed. It returns the id
    // of the user who then has that name, or null when nobody has it. For a name already in use
    // that is the earlier user's id, so a value that is not null does not prove a copy.
    const auto copiar = [&](const char* nombre, const char* clave) {
        m_servicio.clearCalls();
        m_servicio.answerModal(QStringLiteral("TCopiarUsuario"),
                               {true,
                                {{QStringLiteral("nombre"), QString::fromLatin1(nombre)},
                                 {QStringLiteral("descripcion"), QStringLiteral("COPIA")},
                                 {QStringLiteral("clave"), QString::fromLatin1(clave)}}});
        // A copy reads the list again and may leave another user current, so each call goes back
        // to ANA first.
        ir("ANA");
        m_ventana->btnCopiar->click();
        return valor(QStringLiteral("SELECT USUID FROM USUARIOS WHERE NOMBRE = ?"), {QString::fromLatin1(nombre)});
    };

    // Without a password: the rights only, no groups, prefix, state, password or audit row.
    const QVariant id = copiar("ANA3", "");
    ASSERT_FALSE(id.isNull());
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(PrimeraColumna(e, QStringLiteral("SELECT CODIGO FROM DEUSUARIOS WHERE USUID = ") + id.toString() +
                                    QStringLiteral(" ORDER BY CODIGO")),
              (QStringList{"011", "012", "X01"}));
    EXPECT_EQ(cuenta("GRUPMATPERMITIDOS", id.toInt()), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT CLAVE FROM USUARIOS WHERE USUID = ?"), {id}).toString(), QString());
    // Null, and not merely 'N': a copy leaves the state unset, whereas a user typed in the window
    // is stored with 'N'.
    EXPECT_TRUE(valor(QStringLiteral("SELECT INACTIVO FROM USUARIOS WHERE USUID = ?"), {id}).isNull());
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_PREF_ANA3")), QString());
    EXPECT_TRUE(
        valor(QStringLiteral("SELECT 1 FROM VARIOS WHERE VARIAB = ?"), {QVariant(QStringLiteral("NV") + id.toString())})
            .isNull());
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GUSUNUEVOANA3")), QStringLiteral("S"));
    EXPECT_TRUE(Columna(usuarios(), "NOMBRE").contains(QStringLiteral("ANA3"))) << "the list is read again";

    // A name that exists: the error, no row, the mark all the same.
    copiar("LUIS", "Clave2024");
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Error al Crear el Usuario. Probablemente ya Exista")});
    EXPECT_EQ(m_servicio.messages().front().kind, MessageKind::Error);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE NOMBRE = 'LUIS'")).toInt(), 1);
    // LUIS had no rights before, so zero shows that ANA's three were not given to the existing
    // user of that name.
    EXPECT_EQ(cuenta("DEUSUARIOS", 8), 0);
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GUSUNUEVOLUIS")), QStringLiteral("S"));
    EXPECT_TRUE(auditoria().isEmpty());

    // An empty name from the dialog: nothing.
    const int antes = valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt();
    // The count is compared with the one taken just before, because ANA3 was added above and there
    // are now four users, not three.
    copiar("", "");
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM USUARIOS")).toInt(), antes);
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(UsuariosTest, ThePasswordCommandWorksOnTheCurrentUser) {
    ir("LUIS");
    // Switches the window to its record mode, which the focus check at the end depends on.
    m_ventana->btnLista->click();
    AlMostrarModal([](QWidget& v) {
        auto& c = static_cast<TCambiarClaveUsu&>(v);
        EXPECT_EQ(c.windowTitle(), QStringLiteral("Cambiar Contraseña: LUIS")) << "names the user whose password";
        QTest::keyClicks(c.EdClave, QStringLiteral("Luis2024x"));
        QTest::keyClick(c.EdClave, Qt::Key_Return);
        QTest::keyClicks(c.EdConfirmar, QStringLiteral("Luis2024x"));
        // No accept button is pressed: this Return in the confirmation box has to be enough to
        // store the password checked below.
        QTest::keyClick(c.EdConfirmar, Qt::Key_Return);
    });
    m_ventana->BitBtn1->click();
    EXPECT_TRUE(mensajes().isEmpty());
    // The value tested is the one read from the CLAVE column, not the text that was typed.
    EXPECT_TRUE(TClave::EsFuerte(valor(QStringLiteral("SELECT CLAVE FROM USUARIOS WHERE USUID = 8")).toString()));
    // The mixed case must be kept as typed here, unlike in the copy dialog, where "Clave2024" is
    // stored as CLAVE2024.
    EXPECT_EQ(TPassword::Aceptar(m_global, QStringLiteral("LUIS"), QStringLiteral("Luis2024x")),
              TPassword::Foco::Aceptado);
    EXPECT_EQ(m_ventana->focusWidget(), m_ventana.get()) << "record mode: the focus goes to the window";
}

} // namespace
