/*
 * Drives the small code-table windows by simulated keys and then checks the database, the messages
 * shown and the audit rows. A test first prepares rows and rights, then opens a window through the
 * inherited fixture, clears the recorded messages and starts typing. Rights are granted per test,
 * so leaving them out is how the refusals are provoked, while the life sheet lists are expected to
 * work without them. One parameterised suite runs the same two tests over entries of a shared list
 * table, and the last test checks that the windows can be reached by name.
 */
#include "app/U_DatosAc.h"
#include "catalogs/U_Catalogos.h"
#include "catalogs/U_ListasHojaVida.h"
#include "catalogs/U_TipoEquipo.h"
#include "catalogs/U_TipoPoliza.h"
#include "platform/data/Errors.h"
#include "tests/support/CatalogoPrueba.h"
#include "tests/support/MensajesPrueba.h"
#include "tests/support/Registradas.h"

#include <QComboBox>
#include <QToolButton>

namespace {

using interaction::MessageKind;
using interaction::Result;

using testsupport::kOtroUsuario;

// Builds the full refusal text around an operation name, so "Insertar Tipo Poliza" gives
// "Operación de Insertar Tipo Poliza No Válida para el Usuario". The argument is read as UTF-8,
// and tests compare the result exactly.
QString rechazo(const char* operacion) {
    return QStringLiteral("Operación de ") + QString::fromUtf8(operacion) +
           QStringLiteral(" No Válida para el Usuario");
}

// A table of the asset data module seen by the fixture's statements.
struct Tabla {
    // Instances are filled by position: table, code column, name column. The pointers are not
    // owned, so they must refer to literals or other storage that outlives the test.
    const char* tabla;
    const char* campoCodigo;
    const char* campoNombre;
};

class TiposTest : public CatalogoPrueba {
protected:
    // The window is built over m_datosAc, which belongs to this class and is destroyed before the
    // inherited members. Dropping the window here keeps it from outliving the data module it was
    // given.
    void TearDown() override { m_ventana.reset(); }

    // Gives user 7 a row for each operation in OPERACION. Tests that expect a refusal leave this
    // call out; the others make it before opening the window.
    void concederTodo() {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) SELECT 7, CODIGO FROM "
                                                "OPERACION"));
    }
    // Reads one column straight from the database, past the window's dataset, so it shows what was
    // really saved. A column name cannot be a bound parameter and is joined into the text, while
    // the code is bound: "SELECT TIPO FROM TIPOEQUIPO WHERE CODIGO = ?". A null comes out as an
    // empty string.
    QString valor(const Tabla& t, const char* columna, const QString& codigo) {
        return m_datos.BDActual
            .scalar(sql(t, "SELECT ") + QString::fromLatin1(columna) + sql(t, " FROM %1 WHERE %2 = ?"), {codigo})
            .toString();
    }
    QComboBox* tipos() { return caja<QComboBox>("cmbTipoHV"); }
    // The user's choice of an entry in the kind list.
    void elegirTipo(int entrada) {
        // Setting the index from code does not make Qt emit activated, which is reserved for a
        // user's choice, so the signal is sent by hand afterwards. At that moment the box already
        // shows the new entry.
        tipos()->setCurrentIndex(entrada);
        Q_EMIT tipos()->activated(entrada);
    }
    // From the list to the record of the current row.
    void verRegistro() {
        // Return acts on the focused widget, so the grid needs the focus first. A failed assertion
        // here leaves this helper but does not stop the calling test.
        caja("DBGdDatos")->setFocus();
        tecla(Qt::Key_Return);
        ASSERT_FALSE(m_ventana->ModoLista());
    }

    void verLista() {
        // The button is clicked only from the record view, so calling this with the list already
        // showing changes nothing.
        if (!m_ventana->ModoLista())
            m_ventana->btnLista->click();
        ASSERT_TRUE(m_ventana->ModoLista());
    }

    TDatosAc m_datosAc{m_datos};
    // The name column differs by table: DESCRIP here, DESCRIPCION for policies and NOMBRE for the
    // life sheet lists.
    const Tabla m_equipos{"TIPOEQUIPO", "CODIGO", "DESCRIP"};
    const Tabla m_polizas{"TIPOPOLIZA", "CODIGO", "DESCRIPCION"};
};

// ---- equipment types ----

TEST_F(TiposTest, TheKindListStoresTheKindsValueOnlyWhileARecordIsChanged) {
    concederTodo();
    abrir(std::make_unique<TTipoEquipo>(m_global, m_datosAc));
    m_ui.clearCalls();
    tecla(Qt::Key_Insert);
    // The code is typed in lower case and looked up below as "PC", so the window is expected to
    // raise it to capitals.
    escribir(QStringLiteral("pc"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), tipos()) << "Return moves from the code to the kind";
    elegirTipo(7);
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("Dbnombre"));
    escribir(QStringLiteral("punto de acceso"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(ds().state(), data::State::Browse) << "Return in the description saves";
    // Entry 7 is stored as "Access Point" while the box shows a differently spelled text, so
    // stored value and visible text are checked separately and must not be assumed equal.
    EXPECT_EQ(valor(m_equipos, "TIPO", QStringLiteral("PC")), QStringLiteral("Access Point"));
    EXPECT_EQ(tipos()->currentText(), QStringLiteral("Access Ponit")) << "the stored row shows its entry";

    // A window shown anew shows the stored kind by its entry.
    abrir(std::make_unique<TTipoEquipo>(m_global, m_datosAc));
    ASSERT_TRUE(m_ventana->ModoLista());
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("PC")}, {}));
    verRegistro();
    EXPECT_EQ(tipos()->currentIndex(), 7);

    elegirTipo(3);
    EXPECT_EQ(ds().state(), data::State::Browse) << "a choice while browsing starts nothing";
    EXPECT_EQ(ds().value(u"TIPO").toString(), QStringLiteral("Access Point"));

    // F9 opens the edit that the earlier choice of entry 3 did not, so this time the choice
    // reaches the field. F11 then saves it, which accounts for the second audit row.
    tecla(Qt::Key_F9);
    elegirTipo(0);
    tecla(Qt::Key_F11);
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_TRUE(valor(m_equipos, "TIPO", QStringLiteral("PC")).isEmpty()) << "\"Ninguno\" empties the kind";
    EXPECT_EQ(tipos()->currentIndex(), 0);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Insertar Tipo de Equipo No. PC"),
                                        QStringLiteral("Editar Tipo de Equipo No. PC")}));
}

TEST_F(TiposTest, TheSystemEquipmentTypeIsNeitherEditedNorDeletedHoweverTheChangeStarts) {
    concederTodo();
    abrir(std::make_unique<TTipoEquipo>(m_global, m_datosAc));
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("00")}, {}));
    verRegistro();
    m_ui.clearCalls();
    tecla(Qt::Key_F9);
    EXPECT_EQ(ds().state(), data::State::Browse);
    // The refusal comes without a confirmation question: the exact list below holds one text each
    // for F9, Delete and the direct edit, and nothing else.
    tecla(Qt::Key_Delete);
    // A bound box that starts an edit passes the same check.
    EXPECT_THROW(ds().edit(), data::Abort);
    EXPECT_EQ(ds().state(), data::State::Browse);
    const QString sistema = QStringLiteral("Registro de Sistema, no se puede editar ni borrar.!!");
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{sistema, sistema, sistema}));
    for (const auto& m : m_ui.messages())
        EXPECT_EQ(m.kind, MessageKind::Information);
    EXPECT_EQ(valor(m_equipos, "DESCRIP", QStringLiteral("00")), QStringLiteral("SISTEMA"));
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(TiposTest, AnEquipmentTypeChangeNeedsItsRightHoweverItStarts) {
    // The row is added before the window opens so that its list already contains it. Standing on
    // R1 instead of "00" later keeps the system record refusal out of this test.
    agregar(m_equipos, QStringLiteral("R1"));
    abrir(std::make_unique<TTipoEquipo>(m_global, m_datosAc));
    m_ui.clearCalls();
    tecla(Qt::Key_Insert);
    EXPECT_EQ(ds().state(), data::State::Browse);
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("R1")}, {}));
    verRegistro();
    tecla(Qt::Key_F9);
    EXPECT_THROW(ds().edit(), data::Abort) << "a bound box that starts an edit";
    EXPECT_EQ(ds().state(), data::State::Browse);
    tecla(Qt::Key_Delete);
    // Four attempts give four refusals in order: Insert, F9, the direct edit and Delete. The
    // direct edit repeats the F9 text because both ask for the right to modify.
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{rechazo("Insertar Grupo de Articulos"), rechazo("Modificar Grupo de Articulos"),
                           rechazo("Modificar Grupo de Articulos"), rechazo("Borrar Grupo de Articulos")}));
    EXPECT_EQ(valor(m_equipos, "DESCRIP", QStringLiteral("R1")), QStringLiteral("FILA"));
    EXPECT_EQ(cuantas(m_equipos, QStringLiteral("R1")), 1);
    EXPECT_EQ(auditoria(), QStringList());
}

// ---- policy types ----

TEST_F(TiposTest, APolicyCodeIsStoredAsTypedAndFound) {
    concederTodo();
    abrir(std::make_unique<TTipoPoliza>(m_global, m_datosAc));
    m_ui.clearCalls();
    tecla(Qt::Key_Insert);
    escribir(QStringLiteral("ab1"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("edDescripcion"));
    escribir(QStringLiteral("todo riesgo"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(valor(m_polizas, "DESCRIPCION", QStringLiteral("ab1")), QStringLiteral("TODO RIESGO"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar Tipo de Poliza No. ab1")});

    verLista();
    caja("DBGdDatos")->setFocus();
    // Letters typed on the grid gather into a search text that Return runs. Here "a" and "b" form
    // "ab", which is enough to reach "ab1" and narrows the list to that row.
    escribir(QStringLiteral("a"));
    escribir(QStringLiteral("b"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(ds().recordCount(), 1);
    EXPECT_EQ(ds().value(u"CODIGO").toString(), QStringLiteral("ab1"));
    escribir(QStringLiteral("zz"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Tipo de Poliza no Encontrado!!!")});
    EXPECT_EQ(ds().recordCount(), 1) << "the previous rows stay";
}

TEST_F(TiposTest, TheSystemPolicyTypeKeepsItsCodeAndIsNeverDeleted) {
    concederTodo();
    agregar(m_polizas, QStringLiteral("R1"));
    abrir(std::make_unique<TTipoPoliza>(m_global, m_datosAc));
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("00")}, {}));
    verRegistro();
    m_ui.clearCalls();
    tecla(Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    // Unlike the system equipment type, this record may be edited, but its code box is locked
    // while the description stays open.
    EXPECT_TRUE(caja<QLineEdit>("EdCampo1")->isReadOnly());
    reemplazar("edDescripcion", QStringLiteral("general"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(valor(m_polizas, "DESCRIPCION", QStringLiteral("00")), QStringLiteral("GENERAL"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Tipo de Poliza No. 00")});
    tecla(Qt::Key_Delete);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, MessageKind::Information);
    EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Registro de Sistema. No se puede Borrar."));
    EXPECT_EQ(cuantas(m_polizas, QStringLiteral("00")), 1);

    // Another row's code is editable again; its change refused by the database writes no row.
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("R1")}, {}));
    tecla(Qt::Key_F9);
    EXPECT_FALSE(caja<QLineEdit>("EdCampo1")->isReadOnly());
    // The row is changed behind the window after F9 has begun the edit, so the window still holds
    // the old description. Saving must then be refused instead of overwriting "DE OTRO". Run
    // before F9, this statement would not produce the conflict.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TIPOPOLIZA SET DESCRIPCION = 'DE OTRO' WHERE CODIGO = 'R1'"));
    reemplazar("edDescripcion", QStringLiteral("mia"));
    m_ui.clearCalls();
    tecla(Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kOtroUsuario});
    EXPECT_EQ(valor(m_polizas, "DESCRIPCION", QStringLiteral("R1")), QStringLiteral("DE OTRO"));
    // The audit still holds just the earlier edit of "00", so the refused save left no trace.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Tipo de Poliza No. 00")});
}

TEST_F(TiposTest, APolicyTypeChangeNeedsItsRight) {
    abrir(std::make_unique<TTipoPoliza>(m_global, m_datosAc));
    verRegistro();
    m_ui.clearCalls();
    tecla(Qt::Key_Insert);
    // The refused Insert leaves the dataset browsing, so F9 is tried from the same state and
    // yields its own message.
    tecla(Qt::Key_F9);
    EXPECT_THROW(ds().edit(), data::Abort) << "a bound box that starts an edit";
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{rechazo("Insertar Tipo Poliza"), rechazo("Modificar Tipo Poliza"),
                                                rechazo("Modificar Tipo Poliza")}));
}

// ---- the life sheets' code lists ----

class ListasTest : public TiposTest, public ::testing::WithParamInterface<int> {
protected:
    // The parameter is an index into the shared table, so the reference stays valid for the whole
    // test and can be handed to the window.
    const TListaHojaVida& lista() const { return kListasHojaVida[GetParam()]; }
    Tabla tabla() const { return {lista().tabla, "CODIGO", "NOMBRE"}; }
};

TEST_P(ListasTest, EachListChecksItsCodeWidthsAndNameWithoutRights) {
    const TListaHojaVida& l = lista();
    // This one list also demands a name, which adds a message and a second save attempt to the
    // steps below.
    const bool claseArma = QLatin1String(l.tabla) == u"CLASEARM";
    abrir(std::make_unique<TfrmListaHojaVida>(m_global, m_datosAc, l));
    EXPECT_EQ(m_ventana->objectName(), QString::fromLatin1(l.clase));
    EXPECT_EQ(m_ventana->windowTitle(), QString::fromUtf8(l.titulo));
    m_ui.clearCalls();
    tecla(Qt::Key_Insert);
    // Saving with an empty code must be refused with the list's own text and leave the insert
    // open, since typing simply continues afterwards.
    tecla(Qt::Key_F11);
    QStringList mensajes{QString::fromUtf8(l.faltaCodigo)};
    escribir(QStringLiteral("abcdefgh"));
    // Eight letters are typed to overrun the code box. With a width of 3, for example, the box
    // would keep "ABC", and that shortened code is used in the later lookups.
    const QString codigo = QStringLiteral("ABCDEFGH").left(l.largoCodigo);
    EXPECT_EQ(texto("EdCampo1"), codigo);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_F11);
    if (claseArma) {
        mensajes << QStringLiteral("Debe Asignar un Nombre a la Clase de Arma");
        EXPECT_EQ(ds().state(), data::State::Insert);
        EXPECT_EQ(foco(), caja("DBDescripcion"));
        // Forty-five letters overrun the name box in the same way, so exactly largoNombre capitals
        // should remain.
        escribir(QString(45, u'x'));
        EXPECT_EQ(texto("DBDescripcion"), QString(l.largoNombre, u'X'));
        tecla(Qt::Key_F11);
    }
    ASSERT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(cuantas(tabla(), codigo), 1) << "an empty name is accepted but for weapon classes";

    tecla(Qt::Key_F9);
    reemplazar("DBDescripcion", QString(45, u'y'));
    tecla(Qt::Key_F11);
    EXPECT_EQ(valor(tabla(), "NOMBRE", codigo), QString(l.largoNombre, u'Y'));

    verLista();
    caja("DBGdDatos")->setFocus();
    // No code starting with "A" matches "q", so the search fails and the single saved row must
    // remain listed.
    escribir(QStringLiteral("q"));
    tecla(Qt::Key_Return);
    mensajes << QString::fromUtf8(l.noEncontrado);
    EXPECT_EQ(ds().recordCount(), 1) << "the previous rows stay";
    EXPECT_EQ(m_ui.messageTexts(), mensajes) << "no rights message";
    const QString entidad = QString::fromUtf8(l.entidad);
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Insertar ") + entidad + QStringLiteral(" No. ") + codigo,
                                        QStringLiteral("Editar ") + entidad + QStringLiteral(" No. ") + codigo}));
}

TEST_P(ListasTest, ARefusedDeleteShowsAPlainMessageAndLeavesNoDeleteRow) {
    const TListaHojaVida& l = lista();
    agregar(tabla(), QStringLiteral("R1"));
    // The trigger makes the database itself refuse the delete, so the failure arises after the
    // user has confirmed, not in a check made by the window.
    m_datos.BDActual.execute(QStringLiteral("CREATE EXCEPTION EN_USO 'en uso'"));
    m_datos.BDActual.execute(QStringLiteral("CREATE TRIGGER EN_USO FOR ") + QString::fromLatin1(l.tabla) +
                             QStringLiteral(" BEFORE DELETE AS BEGIN EXCEPTION EN_USO; END"));
    abrir(std::make_unique<TfrmListaHojaVida>(m_global, m_datosAc, l));
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("R1")}, {}));
    m_ui.clearCalls();
    // The answer is queued before the key press because the confirmation is asked while Delete is
    // being handled.
    m_ui.answer(Result::Yes);
    tecla(Qt::Key_Delete);
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].text, QString::fromUtf8(l.confirmar));
    EXPECT_EQ(mensajes[1].kind, MessageKind::Custom);
    // The user sees the general text, not the trigger's own "en uso".
    EXPECT_EQ(mensajes[1].text, kOtroUsuario);
    EXPECT_EQ(cuantas(tabla(), QStringLiteral("R1")), 1);
    EXPECT_EQ(auditoria(), QStringList());
}

// Range excludes its end, so indexes 0 to 8 run, and a list added to the table needs a larger
// bound to be tested. The class name becomes the test name, so it must be unique and made of
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Nueve, ListasTest, ::testing::Range(0, 9),
                         [](const auto& info) { return std::string(kListasHojaVida[info.param].clase); });

// ---- registration ----

TEST_F(TiposTest, PolicyTypesHaveTheirMenuItemAndEveryPickerIsFoundByName) {
    interaction::ModalWindows ventanas;
    RegistrarCatalogosTablas(ventanas, m_global, m_datosAc);
    QStringList nombres{QStringLiteral("TTipoEquipo"), QStringLiteral("TTipoPoliza")};
    for (const TListaHojaVida& l : kListasHojaVida)
        nombres << QString::fromLatin1(l.clase);
    for (const QString& n : nombres)
        EXPECT_TRUE(ventanas.contains(n)) << n.toStdString();
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TTipoPoliza")));

    agregar(m_equipos, QStringLiteral("P1"));
    // Opens the picker by its registered name on code P1 and expects a result map with the single
    // key "codigo", so an extra returned value would also fail the comparison.
    const auto r = elegir(ventanas, QStringLiteral("TTipoEquipo"), QStringLiteral("P1"));
    EXPECT_EQ(r.values, (QVariantMap{{QStringLiteral("codigo"), QStringLiteral("P1")}}));
}

} // namespace
