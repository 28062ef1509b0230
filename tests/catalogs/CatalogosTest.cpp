/*
 * Drives the catalogue windows by keystrokes and checks the stored rows, the messages and the
 * audit log after each step. A table describes five catalogues that behave alike, so one test body
 * runs over all of them, while the picker tests reach the windows through a registry filled as the
 * program fills it. The positions catalogue has its own fixture because of its grade list.
 * Statements run straight on the database play the part of another user, or set up references that
 * make a delete fail.
 */
#include "app/U_DatosAc.h"
#include "catalogs/U_Cargos.h"
#include "catalogs/U_Ciudane.h"
#include "catalogs/U_Clasificacion.h"
#include "catalogs/U_GrupoInt.h"
#include "catalogs/U_RegistroCatalogos.h"
#include "catalogs/U_SeccionTer.h"
#include "catalogs/U_Zonas.h"
#include "platform/ui/DBGrid.h"
#include "tests/catalogs/ModuloPrueba.h"
#include "tests/support/MensajesPrueba.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>

#include <functional>

namespace {

using interaction::MessageKind;
using interaction::Result;

using testsupport::kOtroUsuario;

// One catalogue of the family, as its tests need it.
struct Miembro {
    // Labels a failure with its catalogue and is also the name under which the window is found in
    // the registry.
    const char* clase;
    std::function<std::unique_ptr<TfrmCatalogo>(TGlobalC&, TModuloCatalogos&)> crear;
    // The table with its code and name columns, which the tests' queries take as %1, %2 and %3, so
    // one statement serves every catalogue.
    const char* tabla;
    const char* campoCodigo;
    const char* campoNombre;
    // Object name of the box holding the name. It differs between catalogues, so the tests cannot
    // write it out themselves.
    const char* cajaNombre;
    const char* faltaCodigo;
    const char* faltaNombre; // nullptr: a name is not required
    // Start of the audit text. The code is appended directly, so the final blank counts: "Insertar
    // Zona No. " and K1 give "Insertar Zona No. K1".
    const char* insertado;
    const char* editado;
    const char* borrado;
    // The question put before a delete. A system row is refused without it.
    const char* confirmar;
    const char* permisoInsertar; // nullptr: no right is checked
    bool sistema;                // the row "00" is protected
};

// Gives every window class the same signature, so that a table row can hold its construction as a
// plain function: crear<TZonas> builds a TZonas and hands it over as its base class.
template <class V> std::unique_ptr<TfrmCatalogo> crear(TGlobalC& g, TModuloCatalogos& catalogos) {
    return std::make_unique<V>(g, catalogos);
}

// Some tests take the cities as entry 0 and the zones as entry 1, so these two must keep their
// places. The texts are compared character by character with what the windows show and what the
// audit log stores.
const Miembro kMiembros[] = {
    {"TCiudane", crear<TCiudane>, "CIUDANE", "CODIGO", "NOMBRE", "DBDescripcion", "Debe asignar un Código a la Ciudad",
     "Debe asignar un Nombre a la Ciudad", "Insertar Ciudad No. ", "Editar Ciudad No. ", "Borrar Ciudad No. ",
     "Eliminar Ciudad", nullptr, true},
    {"TZonas", crear<TZonas>, "ZONAS", "CODIGO", "NOMBRE", "DBNombre", "Debe asignar un Código a la Zona",
     "Debe asignar un Nombre a la Zona", "Insertar Zona No. ", "Editar Zona No. ", "Borrar Zona No. ", "Eliminar Zona",
     "Operación de Insertar Grupo Contable No Válida para el Usuario", true},
    {"TSeccionTer", crear<TSeccionTer>, "SECCIONTER", "CODSECCIONTER", "NOMSECCIONTER", "DBDescripcion",
     "Debe asignar un Código a la Sección del Tercero", nullptr, "Insertar Sección de Tercero No. ",
     "Editar Sección Tercero No. ", "Borrar Sección de Tercero No. ", "Eliminar Sección de Tercero", nullptr, false},
    {"TGrupoInt", crear<TGrupoInt>, "GRUPOINT", "CODGRUPOINT", "NOMGRUPOINT", "DBDescripcion",
     "Debe asignar un Código al Grupo Interno", nullptr, "Insertar Grupo Interno No. ", "Editar Grupo Interno No. ",
     "Borrar Grupo Interno No. ", "Eliminar Grupo Interno", nullptr, false},
    {"TClasificacion", crear<TClasificacion>, "CLASIFICA", "CODIGO", "NOMBRE", "DBDescripcion",
     "Debe asignar un Código a la Clasificación de Tercero", nullptr, "Insertar Clasificación de Tercero No. ",
     "Editar Clasificación de Tercero No. ", "Borrar Clasificación de Tercero No. ",
     "Eliminar Clasificación de Tercero", "Operación de Insertar Articulos No Válida para el Usuario", true},
};

class CatalogosTest : public ModuloPrueba {
protected:
    // The base class is named because this overload hides its abrir, which takes the finished
    // window.
    void abrir(const Miembro& m) { CatalogoPrueba::abrir(m.crear(m_global, m_catalogos)); }
};

// Takes the record K1 through refused saves, insert, edit and delete in each catalogue. The
// expected messages gather in the order they appear and are compared once at the end, so an extra
// message at any step fails too.
TEST_F(CatalogosTest, EachCatalogueRequiresItsFieldsAndAuditsEveryStoredChange) {
    // Zones and classifications refuse a user without rights. Without this grant their loop rounds
    // would stop at the first Insert.
    conceder({"031", "032", "034", "041", "042", "044"});
    for (const Miembro& m : kMiembros) {
        SCOPED_TRACE(m.clase);
        abrir(m);
        m_ui.clearCalls();
        const QString codigo = QStringLiteral("K1");
        QStringList mensajes = insertarConRechazos(m, codigo);

        // The record just inserted is still the current one, so F9 edits it without a search, and
        // F11 saves.
        tecla(Qt::Key_F9);
        reemplazar(m.cajaNombre, QStringLiteral("OTRO"));
        tecla(Qt::Key_F11);
        EXPECT_EQ(ds().state(), data::State::Browse);
        // Read from the table and not from the window's dataset, which proves that the change was
        // stored. The trim removes the blanks a fixed-width column adds.
        EXPECT_EQ(m_datos.BDActual.scalar(sql(m, "SELECT %3 FROM %1 WHERE %2 = ?"), {codigo}).toString().trimmed(),
                  QStringLiteral("OTRO"));

        // The answer is queued first, because the question is put and answered while the key is
        // being handled.
        m_ui.answer(Result::Yes);
        tecla(Qt::Key_Delete);
        mensajes << QString::fromUtf8(m.confirmar);
        EXPECT_EQ(cuantas(m, codigo), 0);
        EXPECT_EQ(m_ui.messageTexts(), mensajes);
        // Three stored changes give three audit rows, in the order they were made. The refused
        // saves before them must add none.
        const QStringList esperadas{QString::fromUtf8(m.insertado) + codigo, QString::fromUtf8(m.editado) + codigo,
                                    QString::fromUtf8(m.borrado) + codigo};
        EXPECT_EQ(auditoria(), esperadas);
        // The log is emptied and the window closed, so that the next catalogue's comparison sees
        // its own rows alone.
        m_datos.BDLog.execute(QStringLiteral("DELETE FROM LOGAUDI"));
        m_ventana.reset();
    }
}

// No right is granted in this test, so a catalogue that checks them must refuse, and the others
// must start the insert without a word. R1 gives edit and delete an ordinary row to act on.
TEST_F(CatalogosTest, OnlyZonesAndClassificationsCheckRights) {
    for (const Miembro& m : kMiembros) {
        SCOPED_TRACE(m.clase);
        agregar(m, QStringLiteral("R1"));
        abrir(m);
        m_ui.clearCalls();
        tecla(Qt::Key_Insert);
        if (m.permisoInsertar) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(m.permisoInsertar)});
            EXPECT_EQ(ds().state(), data::State::Browse);
            // Moves to the ordinary row, since on the system row "00" a delete could be refused
            // for another reason than the missing right.
            ir(m, QStringLiteral("R1"));
            tecla(Qt::Key_F9);
            tecla(Qt::Key_Delete);
            // One message from Insert, one from F9 and one from Delete. The record never left
            // Browse and the row is still there, so none of the three keys had an effect.
            EXPECT_EQ(m_ui.messageTexts().size(), 3);
            EXPECT_EQ(ds().state(), data::State::Browse);
            EXPECT_EQ(cuantas(m, QStringLiteral("R1")), 1);
        } else {
            EXPECT_EQ(m_ui.messageTexts(), QStringList());
            EXPECT_EQ(ds().state(), data::State::Insert);
        }
        m_ventana.reset();
    }
}

TEST_F(CatalogosTest, TheSystemRowIsNotDeletedWhereTheCatalogueHasOne) {
    // Lets zones and classifications get past their check of rights, so that the refusal seen
    // below is the one for the system row.
    conceder({"034", "044"});
    for (const Miembro& m : kMiembros) {
        SCOPED_TRACE(m.clase);
        // Catalogues without a system row get an ordinary row with the same code. Its delete goes
        // through, which shows that the protection belongs to the catalogue and not to the code
        // "00".
        if (!m.sistema)
            agregar(m, QStringLiteral("00"));
        abrir(m);
        m_ui.clearCalls();
        ir(m, QStringLiteral("00"));
        // The system row is refused before any question is put, so an answer is queued only for
        // the others.
        if (!m.sistema)
            m_ui.answer(Result::Yes);
        tecla(Qt::Key_Delete);
        const auto mensajes = m_ui.messages();
        // One message in either case: the refusal for a system row, the question for an ordinary
        // one. It is an assertion because the lines below index the list.
        ASSERT_EQ(mensajes.size(), 1u);
        if (m.sistema) {
            EXPECT_EQ(mensajes[0].kind, MessageKind::Information);
            EXPECT_EQ(mensajes[0].text, QStringLiteral("Registro de Sistema. No se puede Borrar"));
        } else {
            EXPECT_EQ(mensajes[0].text, QString::fromUtf8(m.confirmar));
        }
        EXPECT_EQ(cuantas(m, QStringLiteral("00")), m.sistema ? 1 : 0);
        m_ventana.reset();
    }
}

// The system city may be edited except for its code. The keyboard path is name, department, save,
// with the code box passing the focus on when it is entered.
TEST_F(CatalogosTest, TheCodeOfTheSystemCityStaysWhileItsNameAndDepartmentChange) {
    abrir(kMiembros[0]);
    ir(kMiembros[0], QStringLiteral("00"));
    tecla(Qt::Key_F9);
    ASSERT_EQ(ds().state(), data::State::Edit);
    EXPECT_TRUE(caja<QLineEdit>("EdCampo1")->isReadOnly());
    EXPECT_EQ(foco(), caja("DBDescripcion"));
    // Focus is set from the program to stand for a user's click or back-tab into the read-only
    // code.
    caja("EdCampo1")->setFocus();
    EXPECT_EQ(foco(), caja("DBDescripcion")) << "entering the code moves on to the name";
    reemplazar("DBDescripcion", QStringLiteral("centro"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("DBdepartamento"));
    escribir(QStringLiteral("todos"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(ds().state(), data::State::Browse) << "Return in the department saves";
    // The name column is 25 characters wide, so CENTRO comes back followed by 19 blanks and then
    // the department. Both were typed in lower case and stored in upper case.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT NOMBRE || DEPARTAMENTO FROM CIUDANE WHERE CODIGO = '00'"))
                  .toString(),
              QStringLiteral("CENTRO").leftJustified(25) + QStringLiteral("TODOS"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Ciudad No. 00")});
}

// Three refusals in one window: a search without a match, a delete of a zone in use, and a save
// over a row changed meanwhile. Rights are granted so that none of them is hidden by a refusal for
// lack of rights.
TEST_F(CatalogosTest, ZoneRefusalsShowTheirMessagesAndWriteNoAuditRow) {
    conceder({"032", "034"});
    const Miembro& zonas = kMiembros[1];
    agregar(zonas, QStringLiteral("NORTE"));
    agregar(zonas, QStringLiteral("SUR"));
    // Makes the third parties refer to SUR, so the database itself refuses to delete that zone.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET ZONAID = (SELECT ZONAID FROM ZONAS WHERE CODIGO = "
                                            "'SUR')"));
    abrir(zonas);

    // The open window has the focus in its search, and N narrows the list to NORTE, one record. Q
    // finds nothing, so the message appears and that one record stays listed.
    escribir(QStringLiteral("N"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(ds().recordCount(), 1);
    escribir(QStringLiteral("Q"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Zona no Encontrada!!!")});
    EXPECT_EQ(ds().recordCount(), 1) << "the previous list stays";
    // Brings the whole list back. It held only NORTE, and SUR has to be found below.
    escribir(QStringLiteral("*"));
    tecla(Qt::Key_Return);

    m_ui.clearCalls();
    ir(zonas, QStringLiteral("SUR"));
    m_ui.answer(Result::Yes);
    tecla(Qt::Key_Delete);
    auto mensajes = m_ui.messages();
    // The first message is the question, answered with Yes, and the second is the refusal that
    // follows the failed delete.
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[1].kind, MessageKind::Custom);
    EXPECT_EQ(mensajes[1].text, kOtroUsuario);
    EXPECT_EQ(cuantas(zonas, QStringLiteral("SUR")), 1);

    m_ui.clearCalls();
    ir(zonas, QStringLiteral("NORTE"));
    tecla(Qt::Key_F9);
    // Changes the row between F9 and F11, as another user's save would. The stored name no longer
    // matches the one the edit began with, so the save is refused.
    m_datos.BDActual.execute(QStringLiteral("UPDATE ZONAS SET NOMBRE = 'OTRA' WHERE CODIGO = 'NORTE'"));
    reemplazar("DBNombre", QStringLiteral("ESTE"));
    tecla(Qt::Key_F11);
    mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].kind, MessageKind::Warning);
    EXPECT_EQ(mensajes[0].text, kOtroUsuario);
    // A refused save does not leave the record open for another try: the edit ends.
    EXPECT_EQ(ds().state(), data::State::Browse);
    // Neither the failed delete nor the failed save may leave an audit row, since these rows
    // record stored changes.
    EXPECT_EQ(auditoria(), QStringList());
}

// Registered as the program registers the catalogues' windows, those over the asset data module
// included.
TEST_F(CatalogosTest, EachCatalogueReturnsItsCodeAsAPicker) {
    TDatosAc datosAc(m_datos);
    interaction::ModalWindows ventanas;
    RegistrarCatalogos(ventanas, m_global, m_catalogos, datosAc);
    // For these eight only the registration is checked. The picking below runs on the five
    // catalogues of the table and three more.
    for (const char* clase :
         {"TUnidadF", "TUbicacion", "TGrupmat", "TCentros", "TAread", "TPrefijo", "TServicio", "TGrupoServicio"})
        EXPECT_TRUE(ventanas.contains(QString::fromLatin1(clase))) << clase;
    // Pairs each window with the step that adds its row P1. The steps are kept and run later, each
    // just before its own window opens.
    std::vector<std::pair<const char*, std::function<void()>>> catalogos;
    for (const Miembro& m : kMiembros)
        catalogos.emplace_back(m.clase, [&, m] { agregar(m, QStringLiteral("P1")); });
    // The statement is captured by copy, because the parameter is gone by the time the stored step
    // runs.
    const auto fila = [&](const char* clase, const char* sql) {
        catalogos.emplace_back(clase, [&, sql] { m_datos.BDActual.execute(QString::fromLatin1(sql)); });
    };
    fila("TCargos", "INSERT INTO CARGO (CODCARGO, NOMCARGO, GRADO) VALUES ('P1', 'X', 1)");
    fila("TCodcontable", "INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('P1', 'X')");
    // The third parties' search starts by name.
    fila("TTerceros", "INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('P1', 'P1', 'P1')");
    for (const auto& [clase, agregarFila] : catalogos) {
        SCOPED_TRACE(clase);
        agregarFila();
        const auto r = elegir(ventanas, QString::fromLatin1(clase), QStringLiteral("P1"));
        EXPECT_TRUE(r.accepted);
        // The result must hold the code and nothing else, without any padding, as the calling
        // window puts it to use.
        EXPECT_EQ(r.values, (QVariantMap{{QStringLiteral("codigo"), QStringLiteral("P1")}}));
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// A double click on a row chooses it where the catalogue is a picker, and opens its record where
// the catalogue is shown from the menu.
TEST_F(CatalogosTest, ADoubleClickChoosesTheRowInAPickerAndOpensItFromTheMenu) {
    TDatosAc datosAc(m_datos);
    interaction::ModalWindows ventanas;
    RegistrarCatalogos(ventanas, m_global, m_catalogos, datosAc);
    const Miembro& zonas = kMiembros[1];
    for (const char* codigo : {"P1", "P2"})
        agregar(zonas, QString::fromLatin1(codigo));
    const QString clase = QString::fromLatin1(zonas.clase);
    // The lambda returns nothing because the ASSERT macros leave the function they stand in. A
    // failure here ends the double click and not the whole test, so the caller still goes on to
    // close the window.
    const auto dobleClic = [](QWidget& ventana, const QString& codigo) {
        auto* grid = ventana.findChild<QAbstractItemView*>(QStringLiteral("DBGdDatos"));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        auto& catalogo = static_cast<TfrmCatalogo&>(ventana);
        // Moving the dataset also moves the grid's current row, which gives the place to click
        // without searching the grid's cells.
        ASSERT_TRUE(catalogo.DataSet()->locate(QStringLiteral("CODIGO"), {codigo}));
        const QModelIndex actual = grid->currentIndex();
        ASSERT_TRUE(actual.isValid());
        // The grid lays its rows out once the window is up.
        QTest::qWait(100);
        // Worked out after the wait, since the layout can move the row. The rectangle is in
        // viewport coordinates, so the clicks go to the viewport and not to the grid.
        const QPoint centro = grid->visualRect(grid->currentIndex()).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centro);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centro);
    };
    const struct {
        const char* caso;
        bool seleccion;
        bool aceptada;
        const char* codigo;
    } casos[] = {{"from the menu", false, false, ""}, {"a picker", true, true, "P2"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        bool abierta = false;
        // The showing below blocks, so the clicks are left to a timer that fires once the modal
        // window's own event loop runs.
        QTimer::singleShot(0, [&] {
            QWidget* ventana = QApplication::activeModalWidget();
            ASSERT_NE(ventana, nullptr);
            dobleClic(*ventana, QStringLiteral("P2"));
            // A picker has closed itself by now. From the menu the window is still up, so its mode
            // is read, where leaving the list means that the record is open, and it is then
            // rejected, or show would not return.
            if (ventana->isVisible()) {
                abierta = !static_cast<TfrmCatalogo*>(ventana)->ModoLista();
                static_cast<QDialog*>(ventana)->reject();
            }
        });
        QVariantMap argumentos;
        // This argument alone turns the window into a picker. From the menu it is left out.
        if (c.seleccion)
            argumentos.insert(QStringLiteral("seleccion"), true);
        const interaction::ModalResult r = ventanas.show(clase, argumentos);
        EXPECT_EQ(r.accepted, c.aceptada);
        // From the menu the result has no code, and a missing value reads as an empty text, which
        // equals the empty code of that case.
        EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(abierta, !c.seleccion) << "from the menu the record opens";
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// The catalogues that show all their columns show their code and name under captions, never a
// table's field name nor the row's internal id.
TEST_F(CatalogosTest, TheCataloguesThatShowAllTheirColumnsShowCodeAndNameUnderCaptions) {
    TDatosAc datosAc(m_datos);
    interaction::ModalWindows ventanas;
    RegistrarCatalogos(ventanas, m_global, m_catalogos, datosAc);
    const struct {
        const char* clase;
        const char* codigo;
        const char* nombre;
    } casos[] = {{"TGrupmat", "CODIGO", "DESCRIP"},
                 {"TPrefijo", "CODPREFIJO", "DESPREFIJO"},
                 {"TUbicacion", "CODUBICA", "NOMUBICA"},
                 {"TCentros", "CODCEN", "DESCEN"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clase);
        // Taken from the registry without showing it, since only the setup of the grid's columns
        // is read.
        QDialog* ventana = ventanas.dialog(QString::fromLatin1(c.clase));
        ASSERT_NE(ventana, nullptr);
        auto* rejilla = ventana->findChild<ui::DBGrid*>(QStringLiteral("DBGdDatos"));
        ASSERT_NE(rejilla, nullptr);
        QStringList campos;
        QStringList titulos;
        for (const ui::GridColumn& columna : rejilla->shownColumns()) {
            campos << columna.field;
            titulos << columna.title;
        }
        // Exact equality also fixes the order and the count, so an internal id showing up as a
        // third column fails.
        EXPECT_EQ(campos, (QStringList{QString::fromLatin1(c.codigo), QString::fromLatin1(c.nombre)}));
        EXPECT_EQ(titulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Descripción")}));
    }
}

// The positions window over a position whose grade, 0, is not in the window's list. The tests read
// the same dataset the window works on, so they see its state change with each key.
class CargosTest : public ModuloPrueba {
protected:
    void SetUp() override {
        CatalogoPrueba::SetUp();
        // Stored before the window is shown, so that it is among the rows the window loads.
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO CARGO (CODCARGO, NOMCARGO, CARGO, GRADO) VALUES ('G0', 'SIN GRADO', 'X', 0)"));
        m_form = &mostrar<TCargos>();
    }
    data::ClientDataSet& cargos() { return m_datos.TCargo; }
    // Reads the grade from the table, past the window and its dataset, to tell a stored value from
    // one merely shown.
    QVariant grado(const char* codigo) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT GRADO FROM CARGO WHERE CODCARGO = ?"),
                                       {QString::fromLatin1(codigo)});
    }
    TCargos* m_form = nullptr;
};

TEST_F(CargosTest, ANewPositionStartsAtGradeOneAndTakesTheGradeChosen) {
    EXPECT_FALSE(m_form->CmbGrado->isEnabled());
    // The list runs from 1 to 99, so a grade stands at its own number less one: entry 98 is "99".
    ASSERT_EQ(m_form->CmbGrado->count(), 99);
    EXPECT_EQ(m_form->CmbGrado->itemText(98), QStringLiteral("99"));
    tecla(Qt::Key_Insert);
    EXPECT_TRUE(m_form->CmbGrado->isEnabled());
    EXPECT_EQ(m_form->CmbGrado->currentText(), QStringLiteral("1"));
    EXPECT_EQ(cargos().value(u"GRADO").toInt(), 1);
    escribir(QStringLiteral("aux"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("DbCargo"));
    escribir(QStringLiteral("ad1234567"));
    EXPECT_EQ(texto("DbCargo"), QStringLiteral("AD1234")) << "at most 6 characters, upper case";
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), m_form->CmbGrado);
    // Four steps down from grade 1 give grade 5.
    for (int i = 0; i < 4; ++i)
        tecla(Qt::Key_Down);
    EXPECT_EQ(m_form->CmbGrado->currentText(), QStringLiteral("5"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("DBNombre"));
    escribir(QStringLiteral("auxiliar"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(cargos().state(), data::State::Browse) << "Return in the name saves";
    // The code is padded to 6 characters and the name to 40. The tail AD12345 is the position
    // AD1234, which fills its 6 characters, followed by grade 5.
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT CODCARGO || NOMCARGO || CARGO || GRADO FROM CARGO "
                                         "WHERE CODCARGO = 'AUX'"))
                  .toString(),
              QStringLiteral("AUX   ") + QStringLiteral("AUXILIAR").leftJustified(40) + QStringLiteral("AD12345"));
    EXPECT_FALSE(m_form->CmbGrado->isEnabled());
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar Cargo No. AUX")});
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// The list cannot show grade 0, so it falls back to "1". That is display only: the stored 0 must
// outlive an edit of another field.
TEST_F(CargosTest, AGradeOutsideTheListShowsAsOneAndStaysUnlessChosen) {
    // The partial key lets G0 match the stored code, which is padded with blanks.
    ASSERT_TRUE(cargos().locate(QStringLiteral("CODCARGO"), {QStringLiteral("G0")}, data::PartialKey));
    EXPECT_EQ(m_form->CmbGrado->currentText(), QStringLiteral("1"));
    // Entry 9 is grade 10. Setting it from the program does not count as a user's choice for the
    // combo box, so the handler is called directly.
    m_form->CmbGrado->setCurrentIndex(9);
    m_form->CmbGradoClick();
    EXPECT_EQ(cargos().state(), data::State::Browse) << "choosing while browsing changes nothing";
    EXPECT_EQ(cargos().value(u"GRADO").toInt(), 0);

    tecla(Qt::Key_F9);
    EXPECT_TRUE(m_form->CmbGrado->isEnabled());
    EXPECT_EQ(m_form->CmbGrado->currentText(), QStringLiteral("1"));
    reemplazar("DBNombre", QStringLiteral("SIN GRADO ASIGNADO"));
    tecla(Qt::Key_F11);
    // The list showed "1" during the whole edit, yet the save kept 0.
    EXPECT_EQ(grado("G0").toInt(), 0);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Editar Cargo No. G0")});

    m_datos.BDActual.execute(QStringLiteral("UPDATE CARGO SET GRADO = 42 WHERE CODCARGO = 'G0'"));
    // F12 reads the rows again, which brings in the grade 42 just written to the table.
    tecla(Qt::Key_F12);
    EXPECT_EQ(m_form->CmbGrado->currentText(), QStringLiteral("42"));
}

TEST_F(CargosTest, RefusalsOfTheDatabaseAndTheSystemRow) {
    // With third parties holding the position G0, the database refuses its delete.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET CARGOID = (SELECT CARGOID FROM CARGO WHERE CODCARGO = "
                                            "'G0')"));
    ASSERT_TRUE(cargos().locate(QStringLiteral("CODCARGO"), {QStringLiteral("G0")}, data::PartialKey));
    // One answer is enough for two deletes, because the system row is refused without a question.
    m_ui.answer(Result::Yes);
    tecla(Qt::Key_Delete);
    ASSERT_TRUE(cargos().locate(QStringLiteral("CODCARGO"), {QStringLiteral("00")}, data::PartialKey));
    tecla(Qt::Key_Delete);
    // The system position refuses only its delete. It can be edited, and here the save fails
    // because the row changes after F9.
    tecla(Qt::Key_F9);
    m_datos.BDActual.execute(QStringLiteral("UPDATE CARGO SET NOMCARGO = 'OTRO' WHERE CODCARGO = '00'"));
    reemplazar("DBNombre", QStringLiteral("JEFE"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{"Eliminar Cargo", kOtroUsuario, "Registro de Sistema. No se puede Borrar",
                           "Los datos han sido modificados por otro usuario"}));
    // Both deletes failed, so G0 and the system position remain.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM CARGO")), 2);
    EXPECT_EQ(auditoria(), QStringList());
}

} // namespace
