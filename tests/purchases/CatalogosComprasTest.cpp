/*
 * Drives the purchase catalogue windows for banks, concept groups, concepts and payment forms,
 * plus the exchange rate dialog, by keystrokes and box entries, then compares the messages, the
 * focus, the dataset state, the stored rows and the audit lines. Most tests open a window with
 * abrir, start a record with nuevo or editar, fill boxes, save, and read the table back through
 * columna. The recorder m_ui supplies queued answers and keeps the messages, so answers are queued
 * before the key that needs them and clearCalls comes before the step being measured. A refused
 * save leaves the dataset in Insert, so cancelar must follow before the next record.
 */
#include "app/U_AbrirEmpresa.h"
#include "app/U_DatosAc.h"
#include "app/U_PrincipalAc.h"
#include "purchases/U_Bancos.h"
#include "purchases/U_Conceptos.h"
#include "purchases/U_FormaPago.h"
#include "purchases/U_GrupoCon.h"
#include "purchases/U_RegistroCompras.h"
#include "purchases/U_TasaCambio.h"
#include "tests/purchases/ComprasPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include <QAction>
#include <QComboBox>
#include <QRadioButton>

#include <functional>

namespace {

using interaction::Button;
using interaction::MessageKind;
using interaction::Result;

// Adds nothing to ComprasPrueba; it gives these tests a suite name of their own, and GoogleTest
// builds a fresh fixture object for each of them.
class CatalogosComprasTest : public ComprasPrueba {};

// DetalleDeLlaveForanea gets an error text and a flag saying whether it was a foreign key refusal.
// With the flag set it finds the table name in either letter case and keeps the quotes as they
// came, so On Table DEKARDEXDTO gives " en la tabla DEKARDEXDTO". The program's own Spanish
// message, with the name as (tabla DEKARDEXDTO), gives the name in quotes. A false flag gives an
// empty part even when the text names a table, and so does a text with no table in it.
TEST(LlaveForanea, TheTablePartNamesTheReferencingTableOfAForeignKeyRefusalOnly) {
    const struct {
        const char* texto;
        bool llave;
        const char* parte;
    } casos[] = {
        {"violation of FOREIGN KEY constraint \"FK_X\" on table \"FORMAPAGO\"\nForeign key references are present",
         true, " en la tabla \"FORMAPAGO\""},
        {"violation of foreign key constraint \"FK_X\" On Table DEKARDEXDTO", true, " en la tabla DEKARDEXDTO"},
        {"violation of FOREIGN KEY constraint \"FK_X\" on table \"FORMAPAGO\"", false, ""},
        {"lock conflict on no wait transaction", true, ""},
        {"El registro no se puede borrar ni cambiar porque otros datos lo usan (tabla DEKARDEXDTO).", true,
         " en la tabla \"DEKARDEXDTO\""},
        {"", false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TGlobalC::DetalleDeLlaveForanea(QString::fromUtf8(c.texto), c.llave), QString::fromUtf8(c.parte));
    }
}

// Registers the windows once, checks their menu items, then picks the same code P1 from four of
// them. The exchange rate window must be registered too, but its menu item is not checked, since
// the payment form window is what opens it.
TEST_F(CatalogosComprasTest, TheFourMenuItemsAreEnabledAndEachWindowAnswersItsCodeAsAPicker) {
    interaction::ModalWindows ventanas;
    RegistrarCatalogosCompras(ventanas, m_global, m_datosAc);
    for (const char* clase : {"TBancos", "TGrupoCon", "TConceptos", "TFormaPago"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
    EXPECT_TRUE(ventanas.contains(QStringLiteral("TTasaCambio")));
    db::Attachment& b = m_datos.BDActual;
    // The group has to go in before the concept: the concept's INSERT takes its GRUPOCONCEPTOID
    // from a SELECT on group P1, and without that row it would insert nothing and raise no error.
    // Code and description are both P1, so the search finds the row whichever column it tries
    // first.
    b.execute(QStringLiteral("INSERT INTO GRUPOCONCEPTO (CODIGO, DESCRIP) VALUES ('P1', 'P1')"));
    // The concepts and the banks are searched by description and name first.
    b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, GRUPOCONCEPTOID) "
                             "SELECT 'P1', 'I', 'P1', GRUPOCONCEPTOID FROM GRUPOCONCEPTO WHERE CODIGO = 'P1'"));
    b.execute(QStringLiteral("INSERT INTO BANCO (CODIGO, NOMBRE) VALUES ('P1', 'P1')"));
    b.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO) VALUES ('P1', 'P1', '2')"));
    for (const char* clase : {"TGrupoCon", "TConceptos", "TBancos", "TFormaPago"}) {
        SCOPED_TRACE(clase);
        const auto r = elegir(ventanas, QString::fromLatin1(clase), QStringLiteral("P1"));
        EXPECT_TRUE(r.accepted);
        // The whole map is compared, so a picker that returned a further value besides codigo
        // would fail here.
        EXPECT_EQ(r.values, (QVariantMap{{QStringLiteral("codigo"), QStringLiteral("P1")}}));
    }
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

// The system rows of each catalogue, refused before any right is asked: with every right and with
// none the message is the same single one and the row stays.
TEST_F(CatalogosComprasTest, SystemRecordsAreNeverDeletedWhateverTheRights) {
    db::Attachment& b = m_datos.BDActual;
    const QStringList conceptos{"EA",  "IA",  "CP",  "DECADA", "DPP", "MOR", "CX",
                                "CPE", "ICP", "ICC", "CGCP",   "DIA", "DEA", "00"};
    // Group GC must already exist in the test data, because the SELECT takes the group id from it.
    // The code is bound twice, once as CODIGO and once as DESCRIP.
    for (const QString& c : conceptos)
        b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, GRUPOCONCEPTOID) SELECT ?, 'E', ?, "
                                 "GRUPOCONCEPTOID FROM GRUPOCONCEPTO WHERE CODIGO = 'GC'"),
                  {c, c});
    const QStringList bancos{"00", "BIA", "BEA", "BCP", "BDE", "BCPE", "BCXC", "BICP", "BICC", "BXC", "BXP"};
    for (const QString& c : bancos)
        b.execute(QStringLiteral("INSERT INTO BANCO (CODIGO, NOMBRE) VALUES (?, ?)"), {c, c});
    const QStringList formas{"00", "CIA", "CNC", "CEA", "CC", "CT"};
    for (const QString& c : formas)
        b.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO) VALUES (?, ?, '1')"), {c, c});
    // Windows are kept as factories, not as objects, because each one is opened twice, once per
    // pass of rights. The messages differ in small ways that count: the group says "del Sistema"
    // where the others say "de Sistema", and only the bank's ends in a full stop.
    const struct {
        const char* tabla;
        std::function<std::unique_ptr<TfrmCatalogo>()> crear;
        QStringList codigos;
        const char* mensaje;
    } casos[] = {
        {"GRUPOCONCEPTO",
         [&] { return std::make_unique<TGrupoCon>(m_global, m_datosAc); },
         {"00"},
         "Registro del Sistema. No se puede Borrar"},
        {"CONCEPTO", [&] { return std::make_unique<TConceptos>(m_global, m_datosAc); }, conceptos,
         "Registro de Sistema. No se puede Borrar"},
        {"BANCO", [&] { return std::make_unique<TBancos>(m_global, m_datosAc); }, bancos,
         "Registro de Sistema. No se puede Borrar."},
        {"FORMAPAGO", [&] { return std::make_unique<TFormaPago>(m_global, m_datosAc); }, formas,
         "Registro de Sistema. No se puede Borrar"},
    };
    // The pass with rights must run first: the second one empties DEUSUARIOS and nothing puts the
    // rows back. The windows are created after that deletion, so they open with the rights already
    // gone.
    for (const bool derechos : {true, false}) {
        if (!derechos)
            b.execute(QStringLiteral("DELETE FROM DEUSUARIOS"));
        for (const auto& c : casos) {
            abrir(c.crear());
            for (const QString& codigo : c.codigos) {
                SCOPED_TRACE(
                    QString(QString::fromLatin1(c.tabla) + u' ' + codigo + (derechos ? u'+' : u'-')).toStdString());
                m_ui.clearCalls();
                // A failed locate has to stop the test, since the Delete key acts on the current
                // row and would otherwise be tried on a different record.
                ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {codigo}));
                QTest::keyClick(grid(), Qt::Key_Delete);
                // Exactly one message means that no confirmation question came before the refusal.
                // No answer is queued here either.
                ASSERT_EQ(m_ui.messages().size(), 1U);
                EXPECT_EQ(m_ui.messages()[0].kind, MessageKind::Information);
                EXPECT_EQ(m_ui.messages()[0].text, QString::fromUtf8(c.mensaje));
                // columna takes an SQL expression in place of a column name, so COUNT(*) gives the
                // number of rows with that code: 1 while the record is still there.
                EXPECT_EQ(columna(c.tabla, "COUNT(*)", codigo).toInt(), 1);
            }
        }
    }
    // Checked once after both passes, so a single audit line from any of the refused deletions
    // would fail the test.
    EXPECT_EQ(auditoria(), QStringList());
}

// Being protected from deletion and having a locked code are separate rules. DV and DC reach the
// delete question like ordinary concepts, while ICP, which cannot be deleted, still has a writable
// code and type when edited.
TEST_F(CatalogosComprasTest, SkippedConceptCodesStayDeletableAndProtectedCodesAreReadOnlyOnlyWhileEdited) {
    db::Attachment& b = m_datos.BDActual;
    for (const char* c : {"DV", "DC", "IA", "ICP"})
        b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, GRUPOCONCEPTOID) SELECT ?, 'E', ?, "
                                 "GRUPOCONCEPTOID FROM GRUPOCONCEPTO WHERE CODIGO = 'GC'"),
                  {QString::fromLatin1(c), QString::fromLatin1(c)});
    abrir(std::make_unique<TConceptos>(m_global, m_datosAc));
    for (const char* c : {"DV", "DC"}) {
        SCOPED_TRACE(c);
        m_ui.clearCalls();
        // Answering No keeps the row, and DV is needed again by the edit cases below. Reaching the
        // question at all is the proof that the code is not treated as a system record.
        m_ui.answer(Result::No);
        ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QString::fromLatin1(c)}));
        QTest::keyClick(grid(), Qt::Key_Delete);
        ASSERT_EQ(m_ui.messages().size(), 1U);
        EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Desea eliminar el Concepto?"));
        EXPECT_EQ(m_ui.messages()[0].defaultButton, Button::No);
    }
    // Three behaviours are told apart: IA locks code and type and starts in the description; ICP
    // and DV lock neither but still start in the description; C1, an ordinary concept, starts in
    // the code box.
    const struct {
        const char* codigo;
        bool codigoFijo, tipoFijo;
        const char* foco;
    } casos[] = {{"IA", true, true, "DBDescrip"},
                 {"ICP", false, false, "DBDescrip"}, // skips the code box on entry, its type editable
                 {"DV", false, false, "DBDescrip"},
                 {"C1", false, false, "EdCampo1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        editar(QString::fromLatin1(c.codigo));
        EXPECT_EQ(caja<QLineEdit>("EdCampo1")->isReadOnly(), c.codigoFijo);
        EXPECT_EQ(caja<QRadioButton>("rbIngreso")->isEnabled(), !c.tipoFijo);
        EXPECT_EQ(foco(), caja(c.foco));
        cancelar();
    }
    // Group "00" keeps its code in an edit; the next insert has a writable code box.
    abrir(std::make_unique<TGrupoCon>(m_global, m_datosAc));
    editar(QStringLiteral("00"));
    EXPECT_TRUE(caja<QLineEdit>("EdCampo1")->isReadOnly());
    EXPECT_EQ(foco(), caja("DBDescrip"));
    cancelar();
    nuevo();
    EXPECT_FALSE(caja<QLineEdit>("EdCampo1")->isReadOnly());
    EXPECT_EQ(foco(), caja("EdCampo1"));
}

// The audit list is compared whole, so it also shows that the refused attempts wrote nothing: the
// three lines all concern G2, and none comes from the repeated code GC.
TEST_F(CatalogosComprasTest, ConceptGroupsRefuseARepeatedCodeAndAuditOnceStored) {
    abrir(std::make_unique<TGrupoCon>(m_global, m_datosAc));
    // The helper tries the refusals for an empty code and an empty description, stores G2 at the
    // end and returns the messages to expect. G2 is the record edited further down.
    const QStringList mensajes =
        insertarConRechazos(ConfigSimple{"GRUPOCONCEPTO", "CODIGO", "DESCRIP", "DBDescrip",
                                         "El Código es un dato obligatorio", "La descripción es un dato obligatorio"},
                            QStringLiteral("G2"));
    EXPECT_EQ(m_ui.messageTexts(), mensajes);
    nuevo();
    poner("EdCampo1", QStringLiteral("GC"));
    poner("DBDescrip", QStringLiteral("OTRO"));
    m_ui.clearCalls();
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El codigo ya Existe")});
    EXPECT_EQ(ds().state(), data::State::Insert);
    cancelar();
    editar(QStringLiteral("G2"));
    poner("DBDescrip", QStringLiteral("NUEVO"));
    grabar();
    EXPECT_EQ(columna("GRUPOCONCEPTO", "DESCRIP", QStringLiteral("G2")).toString(), QStringLiteral("NUEVO"));
    EXPECT_EQ(auditoria(), (QStringList{QStringLiteral("Insertar Grupo de conceptos G2"),
                                        QStringLiteral("Se edito el Grupo de conceptos G2"),
                                        QStringLiteral("Se edito el Grupo de conceptos con Codigo. G2")}));
}

// Each case fills a complete, valid concept and then spoils one field, so the single message can
// only come from that field. Account 1110 exists but is not an auxiliary one, while 9999.99 does
// not exist, and the two get different messages.
TEST_F(CatalogosComprasTest, ConceptSaveRefusalsComeInOrderWithTheirFocusAndWriteNothing) {
    abrir(std::make_unique<TConceptos>(m_global, m_datosAc));
    const struct {
        const char* caja;
        const char* valor;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {"EdCampo1", "", "Debe asignar un Código al Concepto", "EdCampo1"},
        {"rbIngreso", "", "Debe asignar un Tipo al Concepto", "rbIngreso"},
        {"Edctaval", "1110", "Debe asignar una Cuenta Auxiliar.", "Edctaval"},
        {"Edctaval", "9999.99", "Cuenta NO EXISTE!!!", "Edctaval"},
        {"EdGrupCon", "", "Grupo de Concepto NO EXISTE, el dato es obligatorio!!!", "EdGrupCon"},
        {"EdGrupCon", "ZZ", "Grupo de Concepto NO EXISTE, el dato es obligatorio!!!", "EdGrupCon"},
        {"Edctaretiva", "9999.99", "Cuenta de Acreedor NO EXISTE!!!", "Edctaretiva"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        nuevo();
        poner("EdCampo1", QStringLiteral("N1"));
        poner("DBDescrip", QStringLiteral("NUEVO"));
        clic("rbEgreso");
        poner("Edctaval", QStringLiteral("2367.01"));
        caja<QComboBox>("cmbRetTipo")->setFocus();
        // The arrow key is used because QComboBox emits activated for a choice made by the user,
        // not for setCurrentIndex. One step down from "Ninguna" at index 0 selects index 1.
        QTest::keyClick(caja("cmbRetTipo"), Qt::Key_Down); // "Retención en la Fuente"
        poner("EdGrupCon", QStringLiteral("GC"));
        // A radio button in a group cannot be unchosen by clicking, so the missing type is made by
        // setting TIPOIE to null in the dataset, after rbEgreso has already filled it.
        if (QLatin1String(c.caja) == QLatin1String("rbIngreso"))
            ds().setValue(u"TIPOIE", QVariant());
        else if (QLatin1String(c.caja) == QLatin1String("Edctaretiva")) {
            // The creditor account box is shown only for a VAT withholding, so the kind has to
            // change before the box can be filled: index 1, then one step down to index 2.
            caja<QComboBox>("cmbRetTipo")->setCurrentIndex(1);
            QTest::keyClick(caja("cmbRetTipo"), Qt::Key_Down); // "Retención de IVA"
            ASSERT_TRUE(caja("Edctaretiva")->isVisible());
            poner(c.caja, QString::fromLatin1(c.valor));
        } else
            poner(c.caja, QString::fromLatin1(c.valor));
        m_ui.clearCalls();
        QTest::keyClick(caja("DBDescrip"), Qt::Key_F11);
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(foco(), caja(c.foco));
        EXPECT_EQ(ds().state(), data::State::Insert);
        // The count stays at 1, the concept present before the test began, so none of the refused
        // saves left a row behind.
        EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM CONCEPTO")), 1);
        cancelar();
    }
    EXPECT_EQ(auditoria().filter(QStringLiteral("Grabar")), QStringList());
}

TEST_F(CatalogosComprasTest, AConceptKeepsItsKindEmptyUntilChosenAndOnlyAVatWithholdingItsCreditor) {
    abrir(std::make_unique<TConceptos>(m_global, m_datosAc));
    nuevo();
    EXPECT_EQ(caja<QComboBox>("cmbRetTipo")->currentText(), QStringLiteral("Ninguna"));
    EXPECT_FALSE(caja("Edctaretiva")->isVisible());
    poner("EdCampo1", QStringLiteral("n2"));
    poner("DBDescrip", QStringLiteral("sin tipo"));
    clic("rbIngreso");
    poner("Edctaval", QStringLiteral("2367.01"));
    poner("EdGrupCon", QStringLiteral("GC"));
    m_ui.clearCalls();
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    // An unchosen kind is stored as null, not as an empty string. The record typed as n2 is looked
    // up as N2, because code and description are stored in upper case.
    EXPECT_TRUE(columna("CONCEPTO", "RETTIPO", QStringLiteral("N2")).isNull());
    EXPECT_EQ(columna("CONCEPTO", "TIPOIE", QStringLiteral("N2")).toString(), QStringLiteral("I"));
    // The column holds the account's id and not the typed code, so the expected value is looked up
    // with cuenta.
    EXPECT_EQ(columna("CONCEPTO", "CTAVAL", QStringLiteral("N2")).toLongLong(), cuenta("2367.01"));
    EXPECT_EQ(columna("CONCEPTO", "DESCRIP", QStringLiteral("N2")).toString(), QStringLiteral("SIN TIPO"));

    editar(QStringLiteral("N2"));
    auto* lista = caja<QComboBox>("cmbRetTipo");
    lista->setFocus();
    lista->setCurrentIndex(1);
    QTest::keyClick(lista, Qt::Key_Down); // "Retención de IVA"
    poner("Edctaretiva", QStringLiteral("1110.05"));
    grabar();
    EXPECT_EQ(columna("CONCEPTO", "RETTIPO", QStringLiteral("N2")).toString(), QStringLiteral("I"));
    EXPECT_EQ(columna("CONCEPTO", "CTAIVARSIMP", QStringLiteral("N2")).toLongLong(), cuenta("1110.05"));
    EXPECT_EQ(texto("Edctaretiva"), QStringLiteral("1110.05")) << "shown again from the stored id";

    editar(QStringLiteral("N2"));
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Down); // "Retención de ICA"
    EXPECT_FALSE(caja("Edctaretiva")->isVisible());
    grabar();
    EXPECT_EQ(columna("CONCEPTO", "RETTIPO", QStringLiteral("N2")).toString(), QStringLiteral("C"));
    // Hiding the box is not enough: the save must also drop the stored id, or an ICA concept would
    // keep the creditor of its earlier VAT kind.
    EXPECT_TRUE(columna("CONCEPTO", "CTAIVARSIMP", QStringLiteral("N2")).isNull());
    const QStringList filasAuditoria = auditoria();
    EXPECT_EQ(filasAuditoria.count(QStringLiteral("Grabar Concepto No. N2")), 3);
    EXPECT_TRUE(filasAuditoria.contains(QStringLiteral("Insertar Concepto")));
    EXPECT_TRUE(filasAuditoria.contains(QStringLiteral("Editar Concepto No. N2")));
}

// Payment form F1 points at C1, so the database refuses to delete that concept; C2 has no
// references and goes. Both deletions are confirmed with Yes, so the difference comes from the
// foreign key alone.
TEST_F(CatalogosComprasTest, AReferencedConceptIsKeptWithTheTablePartAndAnAcceptedDeleteAuditsOnce) {
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, GRUPOCONCEPTOID) SELECT 'C2', 'E', "
                             "'LIBRE', GRUPOCONCEPTOID FROM GRUPOCONCEPTO WHERE CODIGO = 'GC'"));
    b.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO, CONCID) "
                             "SELECT 'F1', 'FORMA', '2', CONCID FROM CONCEPTO WHERE CODIGO = 'C1'"));
    abrir(std::make_unique<TConceptos>(m_global, m_datosAc));
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("C1")}));
    m_ui.answer(Result::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    const QStringList textos = m_ui.messageTexts();
    ASSERT_EQ(textos.size(), 2);
    // The first text is the confirmation question and the second the refusal. Its middle, " en la
    // tabla "FORMAPAGO"", has the form that the LlaveForanea test expects from
    // DetalleDeLlaveForanea.
    EXPECT_EQ(textos[1],
              QStringLiteral("Concepto tiene movimiento en la tabla \"FORMAPAGO\". No se puede Eliminar!!!"));
    EXPECT_EQ(columna("CONCEPTO", "COUNT(*)", QStringLiteral("C1")).toInt(), 1);
    EXPECT_EQ(auditoria(), QStringList());

    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("C2")}));
    m_ui.answer(Result::Yes);
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(columna("CONCEPTO", "COUNT(*)", QStringLiteral("C2")).toInt(), 0);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Concepto No. C2")});
}

// SUCPER holds branch codes separated by commas, checked one by one. In 01,09 the first passes and
// 09 is named in the message; in 01,,02 the empty middle entry is refused, which leaves two spaces
// in the text; the trailing comma of 01,02, is accepted.
TEST_F(CatalogosComprasTest, BankSaveRefusalsAndTheBranchesAllowed) {
    abrir(std::make_unique<TBancos>(m_global, m_datosAc));
    const struct {
        const char* cuenta;
        const char* tercero;
        const char* sucursales;
        const char* mensaje; // nullptr: stored
        const char* foco;
    } casos[] = {
        {"1110", "", "", "Debe asignar una Cuenta Auxiliar.", "Edcodcta"},
        {"9999.99", "", "", "Cuenta NO EXISTE!!!", "Edcodcta"},
        {"1110.05", "123", "", "Cliente NO EXISTE!!!", "EdNitTer"},
        // The branches' box is hidden: the cursor stays where it was.
        {"1110.05", "", "01,09", "Sucursal 09 NO EXISTE!!!", nullptr},
        {"1110.05", "", "01,,02", "Sucursal  NO EXISTE!!!", nullptr},
        {"1110.05", "900", "01,02,", nullptr, nullptr},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(QString(c.sucursales + QString::fromLatin1(c.cuenta)).toStdString());
        // The counter gives the cases the codes N1 to N6, so the one accepted case, the last, is
        // the N6 looked for in the audit.
        const QString codigo = QStringLiteral("N%1").arg(++n);
        nuevo();
        poner("EdCampo1", codigo);
        poner("DBNombre", QStringLiteral("NUEVO"));
        poner("Edcodcta", QString::fromLatin1(c.cuenta));
        // QLineEdit::setText emits neither textEdited nor editingFinished, so a lookup tied to
        // those signals does not run before the save. The branches go straight into the dataset
        // because their box is hidden.
        caja<QLineEdit>("EdNitTer")->setText(QString::fromLatin1(c.tercero));
        ds().setValue(u"SUCPER", QString::fromLatin1(c.sucursales));
        m_ui.clearCalls();
        QTest::keyClick(caja("Edcodcta"), Qt::Key_Return);
        if (c.mensaje) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
            if (c.foco) {
                EXPECT_EQ(foco(), caja(c.foco));
            }
            EXPECT_EQ(ds().state(), data::State::Insert);
            EXPECT_EQ(columna("BANCO", "COUNT(*)", codigo).toInt(), 0);
            cancelar();
        } else {
            EXPECT_EQ(m_ui.messageTexts(), QStringList());
            EXPECT_EQ(columna("BANCO", "PUCID", codigo).toLongLong(), cuenta("1110.05"));
            // The test never sets FORMATOCE, so 3 is the value a new bank gets by default.
            EXPECT_EQ(columna("BANCO", "FORMATOCE", codigo).toInt(), 3);
            EXPECT_FALSE(columna("BANCO", "TERBAN", codigo).isNull());
        }
    }
    EXPECT_TRUE(auditoria().contains(QStringLiteral("Grabar Banco No. N6")));
    EXPECT_EQ(auditoria().filter(QStringLiteral("Grabar")).size(), 1);
}

// Kinds 1 and 3 are refused without a bank, and a bank of blanks counts as none. Kind 8 needs a
// code starting with CIA, and the rule works the other way too: CIAX saved with kind 2 chosen is
// stored as 8. The third party may be left empty, but a number that is given must exist.
TEST_F(CatalogosComprasTest, PaymentFormRulesOfKindBankAdvanceAndCreditThirdParty) {
    abrir(std::make_unique<TFormaPago>(m_global, m_datosAc));
    const struct {
        const char* codigo;
        const char* tipo; // the kind button chosen
        const char* banco;
        const char* tercero;
        const char* mensaje;  // nullptr: stored
        const char* guardado; // the TIPO stored
    } casos[] = {
        {"N1", "rbTipo1", "", "", "Debe Asignar Banco a esta Forma Pago!!!", nullptr},
        {"N2", "rbTipo3", "  ", "", "Debe Asignar Banco a esta Forma Pago!!!", nullptr},
        {"N3", "rbTipo1", "ZZ", "", "Banco NO EXISTE!!!", nullptr},
        {"N4", "rbTipo8", "", "", "El codigo para este tipo de forma de pago debe comenzar con la palabra CIA ",
         nullptr},
        {"N5", "rbTipo2", "", "123", "Cliente NO EXISTE!!!", nullptr},
        {"N6", "rbTipo2", "", "900", nullptr, "2"},
        {"CIAX", "rbTipo2", "", "", nullptr, "8"},
        {"N7", "rbTipo7", "B1", "", nullptr, "7"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        nuevo();
        // Checked on every pass, so the kind clicked in the previous case must not carry over into
        // a new record.
        EXPECT_TRUE(caja<QRadioButton>("rbTipo1")->isChecked());
        poner("EdCampo1", QString::fromLatin1(c.codigo));
        poner("DBDescrip", QStringLiteral("Nueva"));
        clic(c.tipo);
        // The commission box is open for kind 3 and for no other kind tried here.
        EXPECT_EQ(caja("DBPorComi")->isEnabled(), QLatin1String(c.tipo) == QLatin1String("rbTipo3"));
        poner("EdBanco", QString::fromLatin1(c.banco));
        caja<QLineEdit>("EdNitTer")->setText(QString::fromLatin1(c.tercero));
        m_ui.clearCalls();
        grabar();
        if (c.mensaje) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_EQ(ds().state(), data::State::Insert);
            EXPECT_EQ(columna("FORMAPAGO", "COUNT(*)", QString::fromLatin1(c.codigo)).toInt(), 0);
            cancelar();
        } else {
            EXPECT_EQ(m_ui.messageTexts(), QStringList());
            EXPECT_EQ(columna("FORMAPAGO", "TIPO", QString::fromLatin1(c.codigo)).toString(),
                      QString::fromLatin1(c.guardado));
            EXPECT_EQ(columna("FORMAPAGO", "MONEDAEXT", QString::fromLatin1(c.codigo)).toString(), QStringLiteral("N"));
        }
    }
    // The typed bank code and third party number are stored as ids, so they are compared with the
    // ids read from their own tables.
    EXPECT_EQ(columna("FORMAPAGO", "BCOID", QStringLiteral("N7")), columna("BANCO", "BCOID", QStringLiteral("B1")));
    const QVariant tercero = m_datos.BDActual.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '900'"));
    EXPECT_EQ(columna("FORMAPAGO", "TERID", QStringLiteral("N6")), tercero);
    // Three lines for the three stored forms N6, CIAX and N7; the five refused ones add none.
    EXPECT_EQ(auditoria().filter(QStringLiteral("Insertar Forma de Pago No. ")).size(), 3);

    // An unknown credit third party in an edit keeps the stored one.
    m_ventana->Preparar({{QStringLiteral("todas"), true}});
    editar(QStringLiteral("N6"));
    caja<QLineEdit>("EdNitTer")->setText(QStringLiteral("123"));
    m_ui.clearCalls();
    grabar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Cliente NO EXISTE!!!")});
    cancelar();
    EXPECT_EQ(columna("FORMAPAGO", "TERID", QStringLiteral("N6")), tercero);
}

// The menu action is tested first with a scripted dialog, to see whether it opens and with which
// title. The real dialog is then run on the same data. MONEDAEXT decides: N is refused with a
// message, S opens the dialog.
TEST_F(CatalogosComprasTest, ExchangeRatesOnlyForAForeignFormAndTypedRatesAreStored) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO, MONEDAEXT) VALUES "
                                            "('LOC', 'LOCAL', '2', 'N')"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO, MONEDAEXT) VALUES "
                                            "('USD', 'DOLARES', '2', 'S')"));
    abrir(std::make_unique<TFormaPago>(m_global, m_datosAc));
    // The cast is valid because the window just handed to abrir is a TFormaPago; it is needed to
    // reach the action TasasdeCambio1.
    auto& formas = static_cast<TFormaPago&>(*m_ventana);
    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("LOC")}));
    formas.TasasdeCambio1->trigger();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("La forma de pago debe ser moneda extranjera")});
    EXPECT_EQ(m_ui.transcript().filter(QStringLiteral("TTasaCambio")), QStringList());

    ASSERT_TRUE(ds().locate(QStringLiteral("CODIGO"), {QStringLiteral("USD")}));
    m_ui.answerModal(QStringLiteral("TTasaCambio"), {});
    m_ui.clearCalls();
    formas.TasasdeCambio1->trigger();
    ASSERT_EQ(m_ui.calls().size(), 1U);
    EXPECT_EQ(m_ui.calls()[0].name, QStringLiteral("TTasaCambio"));
    EXPECT_EQ(m_ui.calls()[0].arguments.value(QStringLiteral("titulo")).toString(),
              QStringLiteral("Tasas de Cambio Forma de Pago DOLARES"));

    // The dialog on the same form: a rate typed, saved with Return, is in the table and reads back.
    TTasaCambio tasas(m_global, m_datosAc);
    tasas.Preparar({{QStringLiteral("titulo"), QStringLiteral("Tasas de Cambio Forma de Pago DOLARES")}});
    MostrarActiva(tasas);
    QTest::keyClick(Hijo<QWidget>(tasas, "DBGdDatos"), Qt::Key_Insert);
    ASSERT_EQ(m_datosAc.TDeFPTasa.state(), data::State::Insert);
    EXPECT_EQ(m_datosAc.TDeFPTasa.value(u"FECHA").toDateTime().date(), QDate::currentDate());
    // A new rate starts with today's date; a fixed one replaces it so that the query below can
    // name it. The SQL literal puts the month first: '03/05/2024' is the same 5 March as
    // QDate(2024, 3, 5).
    m_datosAc.TDeFPTasa.setValue(u"FECHA", QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    auto* factor = Hijo<QLineEdit>(tasas, "DBFactor");
    factor->setFocus();
    QTest::keyClicks(factor, QStringLiteral("4012.5"));
    QTest::keyClick(factor, Qt::Key_Return);
    EXPECT_EQ(m_datosAc.TDeFPTasa.state(), data::State::Browse);
    tasas.close();
    EXPECT_EQ(
        m_datos.BDActual
            .scalar(QStringLiteral("SELECT T.FACTORCONV FROM DEFPTASA T JOIN FORMAPAGO F ON "
                                   "F.FORMAPAGOID = T.FORMAPAGOID WHERE F.CODIGO = 'USD' AND T.FECHA = '03/05/2024'"))
            .toDouble(),
        4012.5);
    // Preparing the dialog again loads the rates afresh. The test never sets DEFPTASAID, so a
    // value there shows that the row received its key when it was stored.
    tasas.Preparar({{QStringLiteral("titulo"), QStringLiteral("x")}});
    ASSERT_EQ(m_datosAc.TDeFPTasa.recordCount(), 1);
    EXPECT_DOUBLE_EQ(m_datosAc.TDeFPTasa.value(u"FACTORCONV").toDouble(), 4012.5);
    EXPECT_FALSE(m_datosAc.TDeFPTasa.value(u"DEFPTASAID").isNull());
}

} // namespace

namespace {

// Dropping SUCURSAL puts the database in the state of a company without the table. The insert then
// serves as the check, since it fails unless ActualizarTablasCompras has created the table with
// these four columns.
TEST_F(CatalogosComprasTest, AnOlderCompanyGetsTheBranchesTableAtOpening) {
    m_datos.BDActual.execute(QStringLiteral("DROP TABLE SUCURSAL"));
    UAbrirEmpresa::ActualizarTablasCompras(m_global);
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO SUCURSAL (SUCID, CODSUC, NOMSUC, CIUDAD) VALUES (5, '05', 'X', 'Y')"));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM SUCURSAL WHERE CODSUC = '05'")), 1);
}

// Return walks a concept's boxes, passing over the type buttons of a protected concept and the
// creditor account unless the kind is a VAT withholding, and saves in the group.
TEST_F(CatalogosComprasTest, ReturnWalksTheConceptAndSavesInTheGroup) {
    abrir(std::make_unique<TConceptos>(m_global, m_datosAc));
    nuevo();
    escribir(QStringLiteral("N9"));
    // Each entry is the box expected after one Return, starting from the code box. The path goes
    // from cmbRetTipo straight to EdGrupCon because the kind is still "Ninguna", so the creditor
    // account is passed over.
    const char* camino[] = {"DBDescrip", "rbIngreso", "Edctaval", "cmbRetTipo", "EdGrupCon"};
    for (const char* siguiente : camino) {
        // The walk fills only what it meets on the way: the type is clicked when the focus reaches
        // it and the description typed when the cursor is there. Edctaval is passed with nothing
        // typed, and the save at the end still gives no message.
        if (foco() == caja("rbIngreso"))
            clic("rbIngreso");
        if (foco() == caja("DBDescrip"))
            escribir(QStringLiteral("RETORNO"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), caja(siguiente)) << siguiente;
    }
    escribir(QStringLiteral("GC"));
    m_ui.clearCalls();
    tecla(Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(columna("CONCEPTO", "TIPOIE", QStringLiteral("N9")).toString(), QStringLiteral("I"));
}

} // namespace
