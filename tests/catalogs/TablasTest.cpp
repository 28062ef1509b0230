/*
 * Drives six catalogue windows by keyboard and checks what reaches the data tables, the audit log
 * and the messages shown. A table describes how the windows differ, so the shared tests loop over
 * it, while the narrower ones pick one entry by position. In a loop, a pass opens a window, sends
 * keys with any answers queued beforehand, compares results and closes the window. The passes
 * share one database and one log, so rows, granted rights and audit entries carry over unless a
 * test clears them. The last two tests go through the window registry instead, once as pickers and
 * once from the main menu.
 */
#include "app/U_DatosAc.h"
#include "app/U_PrincipalAc.h"
#include "catalogs/U_Aread.h"
#include "catalogs/U_Catalogos.h"
#include "catalogs/U_Centros.h"
#include "catalogs/U_Grupmat.h"
#include "catalogs/U_Prefijo.h"
#include "catalogs/U_ubicacion.h"
#include "catalogs/U_unidadf.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_GlobalI.h"
#include "tests/support/CatalogoPrueba.h"

#include <QAction>
#include <QLabel>
#include <QToolButton>

namespace {

using interaction::MessageKind;
using interaction::Result;

// Expected both when a saved row was changed meanwhile and when a new row repeats an existing
// code, so the two cases share one text.
const QString kModificados = QStringLiteral("Los datos han sido modificados por otro usuario");

// One catalogue of the family, as its tests need it.
struct MiembroTabla {
    // Labels failures in the loops, and is also the name the window is looked up by in the modal
    // registry, so it must match the registered name exactly.
    const char* clase;
    // A plain function pointer, which lets one array hold windows whose constructors take
    // different arguments.
    std::unique_ptr<TfrmCatalogo> (*crear)(TGlobalC&, TDatosAc&);
    // The table and the two columns below fill %1, %2 and %3 in the statements passed to sql().
    const char* tabla;
    const char* campoCodigo;
    const char* campoNombre;
    // The object name of the name box, which differs between windows; the code box is EdCampo1 in
    // the tests that look it up.
    const char* cajaNombre;
    const char* faltaCodigo;
    const char* faltaNombre; // nullptr: a name is not required
    // The three audit texts are prefixes: the code is appended with nothing between, so the
    // trailing space is part of the value. "Insertar Grupo " with K1 gives "Insertar Grupo K1".
    const char* insertado;
    const char* editado;
    const char* borrado;
    const char* confirmar;
    const char* rechazado;   // a delete of a row still in use
    const char* operaciones; // what the refusal of a right names; nullptr: no right is checked
    const char* menu;        // the pop-up menu's right and what its refusal names; nullptr: none
    const char* menuNombre;
    bool sistemaFijo;       // the row "00" is neither edited nor deleted (else only not deleted)
    // Takes the code as its one bound parameter. The literal keys in these statements (M1 and M2
    // in MATERIAL, 1 to 3 in TRANSA) differ because one test runs them all against the same
    // database.
    const char* referencia; // makes the row whose code is bound a row in use
};

// Both factories have the same signature so that either fits the crear field. This one is for
// windows that also need the data module.
template <class V> std::unique_ptr<TfrmCatalogo> conModulo(TGlobalC& g, TDatosAc& d) {
    return std::make_unique<V>(g, d);
}
// Takes the data module only to match the signature and leaves it unused.
template <class V> std::unique_ptr<TfrmCatalogo> sinModulo(TGlobalC& g, TDatosAc&) {
    return std::make_unique<V>(g);
}

// The order matters: single-window tests use index 1 for TUbicacion, 4 for TAread and 5 for
// TPrefijo. New entries belong at the end, or those indexes must be changed too.
const MiembroTabla kMiembrosTablas[] = {
    {"TUnidadF", conModulo<TUnidadF>, "UNIDADF", "CODIGO", "NOMBRE", "Dbnombre",
     "Debe asignar un código a la Unidad Funcional  ", "Debe asignar un nombre a la Unidad Funcional  ",
     "Insertar Unidad Funcional ", "Editar Unidad Funcional ", "Borrar Unidad Funicional No. ", "Eliminar el UnidadF ",
     "La Unidad Funcional tiene movimiento. No se puede Eliminar!!!", "Unidad Funcional", nullptr, nullptr, true,
     "UPDATE SERVICIO SET UNIDADFID = (SELECT UNIDADFID FROM UNIDADF WHERE CODIGO = ?)"},
    {"TUbicacion", conModulo<TUbicacion>, "UBICACION", "CODUBICA", "NOMUBICA", "Dbnomubica",
     "Debe asignar un código a la Ubicacion  ", "Debe asignar un nombre a la Ubicacion  ", "Insertar Ubicacion ",
     "Editar Ubicacion ", "Borrar Ubicacion No. ", "Eliminar la Ubicacion ",
     "La Ubicacion  tiene movimiento. No se puede Eliminar!!!", nullptr, nullptr, nullptr, true,
     "INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, UBICACIONID) SELECT 'NOW', 'EN', '1', UBICACIONID FROM UBICACION "
     "WHERE CODUBICA = ?"},
    {"TGrupmat", conModulo<TGrupmat>, "GRUPMAT", "CODIGO", "DESCRIP", "Dbnombre", "Debe asignar un código al Grupo  ",
     "Debe asignar un nombre al Grupo  ", "Insertar Grupo ", "Editar Grupo No. ", "Borrar Grupo No. ",
     "Eliminar el Grupo ", "El Grupo tiene movimiento. No se puede Eliminar!!!", "Grupo de Articulos", nullptr, nullptr,
     true, "INSERT INTO MATERIAL (CODIGO, GRUPMATID) SELECT 'M1', GRUPMATID FROM GRUPMAT WHERE CODIGO = ?"},
    {"TCentros", sinModulo<TCentros>, "CENTROS", "CODCEN", "DESCEN", "dbDESCEN",
     "Debe asignar un Código al Centro de Costo", nullptr, "Insertar Centro de Costo No. ",
     "Edita Centro de Costo No. ", "Borrar Centro de Costo No. ", "Eliminar Centro de Costo",
     "Centro de Costo tiene movimiento. No se puede Eliminar!!!", "Centros", "056", "Pop Menu Centros de costo", false,
     "INSERT INTO MATERIAL (CODIGO, CENID) SELECT 'M2', CENID FROM CENTROS WHERE CODCEN = ?"},
    {"TAread", sinModulo<TAread>, "AREAD", "CODAREAD", "NOMAREAD", "EdNombre", "Debe asignar un Código al Area",
     nullptr, "Insertar Area Admin. No. ", "Edita Area Admin. No. ", "Borrar Area Admin. No. ", "Eliminar Area Admin.",
     "Area Administrativa tiene movimiento. No se puede Eliminar!!!", "Areas Administrativas", "296",
     "Pop Menu Areas Administrativas", false,
     "INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, AREADID) SELECT 'NOW', 'EN', '2', AREADID FROM AREAD WHERE CODAREAD "
     "= ?"},
    {"TPrefijo", sinModulo<TPrefijo>, "PREFIJO", "CODPREFIJO", "DESPREFIJO", "DBDescripcion",
     "Debe asignar un Código al Prefijo", nullptr, "Grabar Prefijo No. ", "Grabar Prefijo No. ", "Borrar Prefijo No. ",
     "Eliminar Prefijo", "Prefijo tiene movimiento. No se puede Eliminar!!!", nullptr, "146",
     "Pop Menu Traslados entre servicios", false,
     "INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, CODPREFIJO) VALUES ('NOW', 'EN', '3', ?)"},
};

// Builds the refusal of a right from the operation and the entity: "Insertar" and "Centros" give
// "Operación de Insertar Centros No Válida para el Usuario". The entity is read as UTF-8, so it
// may carry accents; the operation is read as Latin-1 and should stay plain ASCII.
QString rechazo(const char* operacion, const char* entidad) {
    return QStringLiteral("Operación de ") + QString::fromLatin1(operacion) + u' ' + QString::fromUtf8(entidad) +
           QStringLiteral(" No Válida para el Usuario");
}

class TablasTest : public CatalogoPrueba {
protected:
    // The window is inherited while m_datosAc belongs to this class, so by C++ rules m_datosAc is
    // destroyed first. Closing the window here keeps it from outliving the module it was built
    // with, also when an ASSERT left the test early.
    void TearDown() override { m_ventana.reset(); }

    // This overload hides the inherited one, hence the qualified call.
    void abrir(const MiembroTabla& m) { CatalogoPrueba::abrir(m.crear(m_global, m_datosAc)); }
    // Reads the name from the database and not from the window's dataset, so it proves what was
    // stored. Trimming makes the comparison ignore blanks around the value.
    QString nombre(const MiembroTabla& m, const QString& codigo) {
        return m_datos.BDActual.scalar(sql(m, "SELECT %3 FROM %1 WHERE %2 = ?"), {codigo}).toString().trimmed();
    }
    // Gives user 7 a right for each row of OPERACION. The tests that call it depend on 7 being the
    // user the windows run under.
    void concederTodo() {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) SELECT 7, CODIGO FROM "
                                                "OPERACION"));
    }
    // The log lives in its own database, BDLog. Loops that write audit rows call this at the end
    // of a pass, since the next pass compares the whole log.
    void limpiarAuditoria() { m_datos.BDLog.execute(QStringLiteral("DELETE FROM LOGAUDI")); }
    // The audit rows in the order of their texts: rows written within the same second keep none.
    QStringList auditoriaOrdenada() {
        QStringList filas = auditoria();
        filas.sort();
        return filas;
    }

    // Built from the inherited m_datos, which already exists because base members are constructed
    // first.
    TDatosAc m_datosAc{m_datos};
};

// Takes one row through insert, cancelled edit, saved edit and delete. The messages are collected
// along the way and compared once at the end, so an unexpected message at any step fails the test.
TEST_F(TablasTest, EachCatalogueRequiresItsFieldsAndAuditsOnlyWhatIsStored) {
    concederTodo();
    for (const MiembroTabla& m : kMiembrosTablas) {
        SCOPED_TRACE(m.clase);
        abrir(m);
        m_ui.clearCalls();
        // The code is typed as k1 and looked up as K1, because the window stores upper case.
        const QString codigo = QStringLiteral("K1");
        QStringList mensajes = insertarConRechazos(m, QStringLiteral("k1"));

        // The row just inserted is still the current one, so no search is needed before editing.
        // The only audit row at this point is the one from the insert.
        tecla(Qt::Key_F9);
        reemplazar(m.cajaNombre, QStringLiteral("cancelado"));
        tecla(Qt::Key_Escape);
        EXPECT_EQ(ds().state(), data::State::Browse);
        EXPECT_EQ(auditoria().size(), 1) << "a cancelled edit writes no audit row";

        tecla(Qt::Key_F9);
        reemplazar(m.cajaNombre, QStringLiteral("otro"));
        tecla(Qt::Key_F11);
        EXPECT_EQ(ds().state(), data::State::Browse);
        EXPECT_EQ(nombre(m, codigo), QStringLiteral("OTRO"));

        // The answer is queued before the key, because the confirmation is asked while the key is
        // being handled.
        m_ui.answer(Result::Yes);
        tecla(Qt::Key_Delete);
        mensajes << QString::fromUtf8(m.confirmar);
        EXPECT_EQ(cuantas(m, codigo), 0);
        EXPECT_EQ(m_ui.messageTexts(), mensajes);
        // For TGrupmat the sorted list is "Borrar Grupo No. K1", "Editar Grupo No. K1", "Insertar
        // Grupo K1". For TPrefijo insert and edit share one text, so the same line must appear
        // twice.
        QStringList esperadas{QString::fromUtf8(m.insertado) + codigo, QString::fromUtf8(m.editado) + codigo,
                              QString::fromUtf8(m.borrado) + codigo};
        esperadas.sort();
        EXPECT_EQ(auditoriaOrdenada(), esperadas);
        limpiarAuditoria();
        m_ventana.reset();
    }
}

// Holding every right rules out a refusal for lack of rights, so what stops the change here is the
// rule on row "00".
TEST_F(TablasTest, TheSystemRowStaysForAUserHoldingEveryRight) {
    concederTodo();
    for (const MiembroTabla& m : kMiembrosTablas) {
        SCOPED_TRACE(m.clase);
        // The two groups of windows word this refusal differently, down to the punctuation.
        const QString sistema = m.sistemaFijo ? QStringLiteral("Registro de Sistema, no se puede editar ni borrar.!!")
                                              : QStringLiteral("Registro de Sistema. No se puede Editar ni Borrar");
        abrir(m);
        m_ui.clearCalls();
        ir(m, QStringLiteral("00"));
        tecla(Qt::Key_F9);
        if (m.sistemaFijo) {
            EXPECT_EQ(ds().state(), data::State::Browse);
        } else {
            // In this group the name of "00" may change but its code may not, so the code box is
            // read-only and passes the focus on.
            ASSERT_EQ(ds().state(), data::State::Edit);
            EXPECT_TRUE(caja<QLineEdit>("EdCampo1")->isReadOnly());
            EXPECT_EQ(foco(), caja(m.cajaNombre));
            caja("EdCampo1")->setFocus();
            EXPECT_EQ(foco(), caja(m.cajaNombre)) << "entering the code moves on to the name";
            reemplazar(m.cajaNombre, QStringLiteral("central"));
            tecla(Qt::Key_F11);
            EXPECT_EQ(ds().state(), data::State::Browse);
            EXPECT_EQ(nombre(m, QStringLiteral("00")), QStringLiteral("CENTRAL"));
            // The lock must end with the edit, otherwise the code box would stay closed for
            // ordinary rows.
            EXPECT_FALSE(caja<QLineEdit>("EdCampo1")->isReadOnly());
        }
        // No answer is queued: the refusal has to come before any confirmation is asked.
        tecla(Qt::Key_Delete);
        const auto mensajes = m_ui.messages();
        // With sistemaFijo both F9 and Delete are refused, giving two messages; otherwise F9 opens
        // the edit and only Delete is refused, giving one.
        ASSERT_EQ(mensajes.size(), m.sistemaFijo ? 2u : 1u);
        for (const auto& mensaje : mensajes) {
            EXPECT_EQ(mensaje.kind, MessageKind::Information);
            EXPECT_EQ(mensaje.text, sistema);
        }
        EXPECT_EQ(cuantas(m, QStringLiteral("00")), 1);
        EXPECT_EQ(auditoria(),
                  m.sistemaFijo ? QStringList() : QStringList{QString::fromUtf8(m.editado) + QStringLiteral("00")});
        limpiarAuditoria();
        m_ventana.reset();
    }
}

// No right is granted here. Entries with operaciones must refuse all three operations; the two
// without it, TUbicacion and TPrefijo, must carry them out.
TEST_F(TablasTest, AUserWithoutRightsKeepsOnlyLocationsAndPrefixes) {
    for (const MiembroTabla& m : kMiembrosTablas) {
        SCOPED_TRACE(m.clase);
        // Added directly to the table before the window opens, so the row is there to be edited
        // and deleted without using the insert under test.
        agregar(m, QStringLiteral("R1"));
        abrir(m);
        m_ui.clearCalls();
        if (m.operaciones) {
            tecla(Qt::Key_Insert);
            EXPECT_EQ(ds().state(), data::State::Browse);
            ir(m, QStringLiteral("R1"));
            tecla(Qt::Key_F9);
            EXPECT_EQ(ds().state(), data::State::Browse);
            tecla(Qt::Key_Delete);
            // The list follows the order of the keys pressed: Insert, F9, Delete. Its exact match
            // also shows that Delete was refused before asking for confirmation.
            EXPECT_EQ(m_ui.messageTexts(),
                      (QStringList{rechazo("Insertar", m.operaciones), rechazo("Modificar", m.operaciones),
                                   rechazo("Borrar", m.operaciones)}));
            EXPECT_EQ(cuantas(m, QStringLiteral("R1")), 1);
            EXPECT_EQ(auditoria(), QStringList());
        } else {
            ir(m, QStringLiteral("R1"));
            tecla(Qt::Key_F9);
            reemplazar(m.cajaNombre, QStringLiteral("cambiada"));
            tecla(Qt::Key_F11);
            EXPECT_EQ(nombre(m, QStringLiteral("R1")), QStringLiteral("CAMBIADA"));
            m_ui.answer(Result::Yes);
            tecla(Qt::Key_Delete);
            EXPECT_EQ(cuantas(m, QStringLiteral("R1")), 0);
            tecla(Qt::Key_Insert);
            escribir(QStringLiteral("L1"));
            tecla(Qt::Key_Return);
            escribir(QStringLiteral("nueva"));
            // In these two windows the name is the last box, so Return there saves the row.
            tecla(Qt::Key_Return);
            EXPECT_EQ(cuantas(m, QStringLiteral("L1")), 1);
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(m.confirmar)});
            // One row each for the edit, the delete and the insert.
            EXPECT_EQ(auditoria().size(), 3);
        }
        limpiarAuditoria();
        m_ventana.reset();
    }
}

TEST_F(TablasTest, ThePopUpMenuOpensOnlyWithItsRight) {
    for (const MiembroTabla& m : kMiembrosTablas) {
        SCOPED_TRACE(m.clase);
        abrir(m);
        m_ui.clearCalls();
        // The menu key is Space pressed in the grid, so the grid needs the focus first.
        caja("DBGdDatos")->setFocus();
        tecla(Qt::Key_Space);
        if (!m.menu) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList());
            m_ventana.reset();
            continue;
        }
        // Spelled out instead of calling rechazo(), because this text names no separate operation
        // between "Operación de" and the menu.
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Operación de ") + QString::fromLatin1(m.menuNombre) +
                                                   QStringLiteral(" No Válida para el Usuario")});
        // The right arrives while the window is already open, so the second Space passes only if
        // the right is looked up after opening.
        conceder({m.menu});
        m_ui.clearCalls();
        tecla(Qt::Key_Space);
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        m_ventana.reset();
    }
}

TEST_F(TablasTest, ARowInUseIsNotDeletedAndItsDeleteIsNotAudited) {
    concederTodo();
    for (const MiembroTabla& m : kMiembrosTablas) {
        SCOPED_TRACE(m.clase);
        agregar(m, QStringLiteral("R1"));
        // Creates the row that refers to R1; without it the delete would succeed.
        m_datos.BDActual.execute(QString::fromLatin1(m.referencia), {QStringLiteral("R1")});
        abrir(m);
        m_ui.clearCalls();
        ir(m, QStringLiteral("R1"));
        m_ui.answer(Result::Yes);
        tecla(Qt::Key_Delete);
        const auto mensajes = m_ui.messages();
        // The confirmation is still asked and answered Yes; the refusal follows only when the
        // delete is tried.
        ASSERT_EQ(mensajes.size(), 2u);
        EXPECT_EQ(mensajes[0].text, QString::fromUtf8(m.confirmar));
        EXPECT_EQ(mensajes[1].text, QString::fromUtf8(m.rechazado));
        EXPECT_EQ(cuantas(m, QStringLiteral("R1")), 1);
        EXPECT_TRUE(ds().locate(QString::fromLatin1(m.campoCodigo), {QStringLiteral("R1")}, data::PartialKey))
            << "the rows are read again with the row still there";
        EXPECT_EQ(auditoria(), QStringList());
        m_ventana.reset();
    }
}

TEST_F(TablasTest, AnEditAnotherUserChangedFirstIsRefused) {
    concederTodo();
    for (const MiembroTabla& m : kMiembrosTablas) {
        SCOPED_TRACE(m.clase);
        agregar(m, QStringLiteral("R1"));
        abrir(m);
        m_ui.clearCalls();
        ir(m, QStringLiteral("R1"));
        tecla(Qt::Key_F9);
        // Must run after F9: the window then holds the old name, and the save finds a different
        // one in the table. Run before opening, the window would load DE OTRO and the save would
        // go through.
        m_datos.BDActual.execute(sql(m, "UPDATE %1 SET %3 = 'DE OTRO' WHERE %2 = 'R1'"));
        reemplazar(m.cajaNombre, QStringLiteral("mio"));
        tecla(Qt::Key_F11);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{kModificados});
        EXPECT_EQ(ds().state(), data::State::Browse);
        // The other user's value stands, and "mio" is dropped.
        EXPECT_EQ(nombre(m, QStringLiteral("R1")), QStringLiteral("DE OTRO"));
        EXPECT_EQ(auditoria(), QStringList());
        m_ventana.reset();
    }
}

// Types past each limit: eight letters leave ABCDEF, and 45 leave 40. The final read checks that
// the full 40 characters are also stored.
TEST_F(TablasTest, TheLocationBoxesTakeSixAndFortyCharacters) {
    abrir(kMiembrosTablas[1]);
    tecla(Qt::Key_Insert);
    escribir(QStringLiteral("abcdefgh"));
    EXPECT_EQ(texto("EdCampo1"), QStringLiteral("ABCDEF"));
    tecla(Qt::Key_Return);
    escribir(QString(45, u'x'));
    EXPECT_EQ(texto("Dbnomubica"), QString(40, u'X'));
    tecla(Qt::Key_F11);
    EXPECT_EQ(nombre(kMiembrosTablas[1], QStringLiteral("ABCDEF")), QString(40, u'X'));
}

// The row "00" already exists with the name SISTEMA. The duplicate is refused at save time, the
// dataset leaves insert mode, and the existing row keeps its name.
TEST_F(TablasTest, ANewPrefixWithAnExistingCodeIsNotStored) {
    const MiembroTabla& prefijos = kMiembrosTablas[5];
    abrir(prefijos);
    m_ui.clearCalls();
    tecla(Qt::Key_Insert);
    escribir(QStringLiteral("00"));
    tecla(Qt::Key_Return);
    escribir(QStringLiteral("repetido"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kModificados});
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(cuantas(prefijos, QStringLiteral("00")), 1);
    EXPECT_EQ(nombre(prefijos, QStringLiteral("00")), QStringLiteral("SISTEMA"));
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(TablasTest, APrefixSearchFindsADescriptionStoredInLowerCase) {
    // Inserted by SQL because the window would turn the text into upper case, and the search must
    // be shown to ignore case.
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('FV', 'factura de venta')"));
    abrir(kMiembrosTablas[5]);
    tecla(Qt::Key_F6);
    // Typed in two calls to check that later letters add to the first one, giving FACT, and do not
    // replace it.
    escribir(QStringLiteral("f"));
    escribir(QStringLiteral("act"));
    EXPECT_EQ(texto("EdBuscar"), QStringLiteral("FACT"));
    tecla(Qt::Key_Return);
    ASSERT_EQ(ds().recordCount(), 1);
    EXPECT_EQ(ds().value(u"CODPREFIJO").toString(), QStringLiteral("FV"));
    EXPECT_EQ(caja<QLabel>("lbltitulo")->text(), QStringLiteral("Modo Filtrado: DESCRIPCION"));
    // Typed without pressing F6 again: after a search, letters still go to the search box.
    escribir(QStringLiteral("z"));
    escribir(QStringLiteral("z"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Prefijo no Encontrado!!!")});
    EXPECT_EQ(ds().recordCount(), 1) << "the previous list stays";

    // A search made on a shown record names its filter once the list is back.
    escribir(QStringLiteral("*"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    ASSERT_FALSE(m_ventana->ModoLista());
    EXPECT_EQ(caja<QLabel>("lbltitulo")->text(), QStringLiteral("Prefijos de Documentos"));
    escribir(QStringLiteral("SISTEMA"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(ds().value(u"CODPREFIJO").toString(), QStringLiteral("00"));
    tecla(Qt::Key_Escape);
    ASSERT_TRUE(m_ventana->ModoLista());
    EXPECT_EQ(caja<QLabel>("lbltitulo")->text(), QStringLiteral("Modo Filtrado: DESCRIPCION"));
}

TEST_F(TablasTest, AnAreaTakesAnyPrefixFromItsPickerAndAClearedOneAsNull) {
    concederTodo();
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO AREAD (CODAREAD, NOMAREAD, CODPREFIJO) VALUES ('A1', 'COMPRAS', '00')"));
    abrir(kMiembrosTablas[4]);
    // Valid because entry 4 creates a TAread; the cast gives access to its prefix box and button.
    auto* area = static_cast<TAread*>(m_ventana.get());
    // Returns the variant itself, so that a null column can be told from an empty text.
    const auto prefijo = [this] {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT CODPREFIJO FROM AREAD WHERE CODAREAD = 'A1'"));
    };
    ir(kMiembrosTablas[4], QStringLiteral("A1"));
    m_ui.clearCalls();
    area->btnPrefijo->click();
    EXPECT_TRUE(m_ui.calls().empty()) << "the picker acts only while the area is edited";

    tecla(Qt::Key_F9);
    // Two Returns move from the code to the name and from the name to the prefix.
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), area->EdCodPrefijo);
    // The flag is whether the picker was accepted. Space in the box and the button are two ways to
    // the same picker, and each is tried once.
    m_ui.answerModal(QStringLiteral("TPrefijo"), {false, {}});
    tecla(Qt::Key_Space);
    EXPECT_EQ(texto("EdCodPrefijo"), QStringLiteral("00")) << "a cancelled picker leaves the prefix";
    // No PREFIJO row is added for Q7, so saving it shows that the code is not checked against that
    // table.
    m_ui.answerModal(QStringLiteral("TPrefijo"), {true, {{QStringLiteral("codigo"), QStringLiteral("Q7")}}});
    area->btnPrefijo->click();
    EXPECT_EQ(foco(), area->EdCodPrefijo);
    EXPECT_EQ(texto("EdCodPrefijo"), QStringLiteral("Q7"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(ds().state(), data::State::Browse) << "Return in the prefix saves";
    EXPECT_EQ(prefijo().toString(), QStringLiteral("Q7")) << "a prefix no PREFIJO row holds is accepted";

    tecla(Qt::Key_F9);
    reemplazar("EdCodPrefijo", QString());
    // An empty replacement types no characters, so a real key press makes sure that the box ends
    // up cleared.
    QTest::keyClick(area->EdCodPrefijo, Qt::Key_Backspace);
    tecla(Qt::Key_F11);
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_TRUE(prefijo().isNull());
    // One for Space and one for the second click; the click made outside an edit adds none.
    EXPECT_EQ(m_ui.transcript().filter(QStringLiteral("modal")).size(), 2);
    EXPECT_EQ(auditoria(),
              (QStringList{QStringLiteral("Edita Area Admin. No. A1"), QStringLiteral("Edita Area Admin. No. A1")}));
}

// Only the name is edited, yet the save also turns the stored empty prefix into null.
TEST_F(TablasTest, AnAreaStoredWithAnEmptyPrefixIsSavedWithNone) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO AREAD (CODAREAD, NOMAREAD, CODPREFIJO) VALUES ('A2', 'BODEGA', '')"));
    concederTodo();
    abrir(kMiembrosTablas[4]);
    ir(kMiembrosTablas[4], QStringLiteral("A2"));
    tecla(Qt::Key_F9);
    reemplazar("EdNombre", QStringLiteral("almacen"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT NOMAREAD FROM AREAD WHERE CODAREAD = 'A2'")).toString(),
              QStringLiteral("ALMACEN"));
    EXPECT_TRUE(m_datos.BDActual.scalar(QStringLiteral("SELECT CODPREFIJO FROM AREAD WHERE CODAREAD = 'A2'")).isNull());
}

// No rights are granted, and the message list must be empty after all the windows: choosing a row
// needs no right.
TEST_F(TablasTest, EachWindowReturnsItsCodeAsAPicker) {
    interaction::ModalWindows ventanas;
    RegistrarCatalogosTablas(ventanas, m_global, m_datosAc);
    for (const MiembroTabla& m : kMiembrosTablas) {
        SCOPED_TRACE(m.clase);
        agregar(m, QStringLiteral("P1"));
        const auto r = elegir(ventanas, QString::fromLatin1(m.clase), QStringLiteral("P1"));
        EXPECT_TRUE(r.accepted);
        // The result holds the code alone, under "codigo", the same key the area's prefix test
        // supplies in its scripted picker answer.
        EXPECT_EQ(r.values, (QVariantMap{{QStringLiteral("codigo"), QStringLiteral("P1")}}));
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// The interaction service of the program: it has the windows of its registry.
class ConRegistro : public interaction::ScriptedService {
public:
    explicit ConRegistro(const interaction::ModalWindows& ventanas) : m_ventanas(ventanas) {}
    // Replaces the scripted reply with a lookup in the real registry, made at each call, so
    // windows registered after this object is built are found too.
    bool hasModal(const QString& name) const override { return m_ventanas.contains(name); }

private:
    // Held by reference and not owned: the registry must outlive the service.
    const interaction::ModalWindows& m_ventanas;
};

TEST_F(TablasTest, TheMenuOpensTheRegisteredCatalogues) {
    interaction::ModalWindows ventanas;
    ConRegistro servicio(ventanas);
    // Puts the service in place for this scope. The catalogues are registered and the main window
    // is built after it, so the menu sees both.
    interaction::ScopedService alcance(servicio);
    RegistrarCatalogosTablas(ventanas, m_global, m_datosAc);
    TGLobalAC contable{m_global};
    TGlobalI compras;
    // Declared last so that it is destroyed first, before the objects it was given.
    TPrincipalAc principal(m_global, contable, compras);
    principal.show();
    for (const char* clase : {"TUnidadF", "TGrupmat", "TPrefijo", "TUbicacion", "TCentros", "TAread"}) {
        SCOPED_TRACE(clase);
        const QAction* accion = principal.Accion(QString::fromLatin1(clase));
        ASSERT_NE(accion, nullptr);
        EXPECT_TRUE(accion->isEnabled());
    }
    // TServicio is not registered by this call, so its menu entry stays disabled; this shows that
    // the enabled ones depend on the registry.
    EXPECT_FALSE(principal.Accion(QStringLiteral("TServicio"))->isEnabled());
}

} // namespace
