/*
 * Checks the window of the chart of accounts, where the code itself carries the hierarchy: shorter
 * codes are parents of longer ones, and auxiliaries follow a dot after six characters. Each test
 * types into the window over a small chart and looks at the dataset, the table, the messages and
 * the audit log. The rules behind the window remember the account edited last and propose the next
 * code from it. The tests cover that proposal, the parent a new account needs, the refused deletes
 * and edits, and the choice of an account as a picker.
 */
#include "catalogs/U_codcontable.h"
#include "tests/catalogs/ModuloPrueba.h"

#include <QLabel>

namespace {

using interaction::MessageKind;
using interaction::Result;

// A chart of a few classes, main accounts and auxiliaries, the user holding the chart's rights.
class CodcontableTest : public ModuloPrueba {
protected:
    void SetUp() override {
        CatalogoPrueba::SetUp();
        // The chart holds the cases the tests need: 110510 has an auxiliary 09, 110520 has the
        // last possible one, 99, and 111005 has none. Parents precede their children.
        const char* cuentas[][2] = {
            {"1", "ACTIVO"},
            {"11", "DISPONIBLE"},
            {"1105", "CAJA"},
            {"110505", "CAJA GENERAL"},
            {"110510", "CAJAS MENORES"},
            {"110510.09", "Caja nueve"},
            {"110520", "CAJA DE OBRA"},
            {"110520.99", "Obra noventa y nueve"},
            {"111005", "BANCOS NACIONALES"},
        };
        for (const auto& c : cuentas)
            insertar(QString::fromUtf8(c[0]), QString::fromUtf8(c[1]));
        // Gives 110505 the auxiliaries 01 to 07, so the next free one is 08.
        for (int i = 1; i <= 7; ++i)
            insertar(QStringLiteral("110505.0%1").arg(i), QStringLiteral("Auxiliar %1").arg(i));
        // Rights are granted before the window is shown, so each test starts with a user allowed
        // to insert, edit and delete.
        conceder({"001", "002", "004"});
        m_form = &mostrar<TCodcontable>();
    }
    void insertar(const QString& codigo, const QString& nombre) {
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)"),
                                 {codigo, nombre});
    }
    data::ClientDataSet& plan() { return m_datos.TPlancuentas; }
    // A failed assertion leaves only this helper. The test goes on, with the dataset still on its
    // former row.
    void ir(const char* codigo) { ASSERT_TRUE(plan().locate(QStringLiteral("CODIGO"), {QString::fromLatin1(codigo)})); }
    // Counts in the table and not in the dataset: 1 means stored, 0 means never stored or deleted.
    int cuentas(const QString& codigo) {
        return filas(QStringLiteral("SELECT COUNT(*) FROM PLANCUENTAS WHERE CODIGO = ?"), {codigo});
    }

    TCodcontable* m_form = nullptr;
};

// Each code is typed as a new account. The parent is looked for by shortening the code: 120505
// needs 1205, 110599.01 needs 110599 and 41 needs 4, none of which the chart has.
TEST_F(CodcontableTest, ASavedAccountNeedsItsParent) {
    const struct {
        const char* codigo;
        const char* mensaje; // empty: stored
    } casos[] = {
        {"", "Debe asignar un Código a la Cuenta"},
        {"110520.", "Longitud de Cuenta no Valido. debe ser multiplo de 2 más 1 digito"},
        {"120505", "No Existe Cuenta Mayor para esta Cuenta"},
        {"110599.01", "No Existe Cuenta Mayor para esta Cuenta"},
        {"41", "No Existe Cuenta Mayor para esta Cuenta"},
        {"3", ""},         // a class needs no parent
        {"12", ""},        // two characters: the first one
        {"110515", ""},    // without its last two characters
        {"1105051", ""},   // without its last character
        {"11051", ""},     // an odd length with an existing parent
        {"111005.01", ""}, // an auxiliary: the code before the "."
    };
    // Filled only with the accepted codes, so the final comparison also proves that a refused
    // account leaves no audit row.
    QStringList auditadas;
    for (const auto& c : casos) {
        const QString codigo = QString::fromLatin1(c.codigo);
        SCOPED_TRACE(codigo.toStdString());
        m_ui.clearCalls();
        tecla(Qt::Key_Insert);
        ASSERT_EQ(plan().state(), data::State::Insert);
        EXPECT_EQ(texto("EdCampo1"), QString()) << "no account was edited: nothing is proposed";
        escribir(codigo);
        tecla(Qt::Key_Return);
        escribir(QStringLiteral("CUENTA"));
        tecla(Qt::Key_F11);
        // An empty expected message marks a code that must be stored.
        if (*c.mensaje) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
            EXPECT_EQ(plan().state(), data::State::Insert);
            EXPECT_EQ(foco(), caja("EdCampo1"));
            // A refusal keeps the record open with the focus on the code. Escape drops it, so the
            // next case starts from Browse.
            tecla(Qt::Key_Escape);
        } else {
            EXPECT_EQ(m_ui.messageTexts(), QStringList());
            EXPECT_EQ(plan().state(), data::State::Browse);
            auditadas << QStringLiteral("Insertar Cuenta No. ") + codigo;
        }
        EXPECT_EQ(cuentas(codigo), *c.mensaje ? 0 : 1);
    }
    EXPECT_EQ(auditoria(), auditadas);
}

// Inserting right after an edit proposes a code that follows the edited account. An auxiliary
// counts as one of its main account, so 110520 and 110520.99 are both refused with a message
// naming 110520.
TEST_F(CodcontableTest, ANewAccountIsProposedFromTheAccountEditedLast) {
    const struct {
        const char* editada;
        const char* propuesta; // nullptr: refused
    } casos[] = {
        {"110505", "110505.08"},    // after its last auxiliary
        {"110510.09", "110510.10"}, // the suffix keeps its width
        {"111005", "111005.01"},    // the first auxiliary
        {"1105", "1105"},           // shorter than 6 characters: the code itself
        {"110520", nullptr},        // ".99" is the last auxiliary: no wrap to ".00"
        {"110520.99", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.editada);
        m_ui.clearCalls();
        ir(c.editada);
        // Starting the edit is enough for the account to be remembered. Escape cancels the edit
        // itself, so nothing is stored.
        tecla(Qt::Key_F9);
        ASSERT_EQ(plan().state(), data::State::Edit);
        tecla(Qt::Key_Escape);
        tecla(Qt::Key_Insert);
        if (c.propuesta) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList());
            EXPECT_EQ(plan().state(), data::State::Insert);
            EXPECT_EQ(texto("EdCampo1"), QString::fromLatin1(c.propuesta));
            tecla(Qt::Key_Escape);
        } else {
            const auto mensajes = m_ui.messages();
            ASSERT_EQ(mensajes.size(), 1u);
            EXPECT_EQ(mensajes[0].kind, MessageKind::Warning);
            EXPECT_EQ(mensajes[0].text,
                      QStringLiteral("No hay más Cuentas Auxiliares disponibles para la Cuenta 110520"));
            EXPECT_EQ(plan().state(), data::State::Browse) << "the new record is not started";
        }
        // Nine accounts from the list, seven auxiliaries and the system account make 17. No
        // proposal was saved.
        EXPECT_EQ(plan().recordCount(), 17);
    }
    // The refused insert has not cleared the remembered account.
    EXPECT_EQ(m_catalogos.ReglasPlancuentas().CodigoRecordado(), QStringLiteral("110520.99"));
    EXPECT_EQ(auditoria(), QStringList());
}

TEST_F(CodcontableTest, AParentIsNotDeletedAndAReferencedAccountStays) {
    ir("1105");
    // Yes is answered and the account still stays: the check for subdivisions comes after the
    // question.
    m_ui.answer(Result::Yes);
    tecla(Qt::Key_Delete);
    auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(mensajes[0].text, QStringLiteral("Eliminar Cuenta"));
    EXPECT_EQ(mensajes[0].defaultButton, interaction::Button::No);
    EXPECT_EQ(mensajes[1].kind, MessageKind::Warning);
    EXPECT_EQ(mensajes[1].text, QStringLiteral("Cuenta Mayor con Subdivisiones No se puede Eliminar!!!"));
    EXPECT_EQ(cuentas(QStringLiteral("1105")), 1);

    m_ui.clearCalls();
    // An auxiliary with nothing below it and nothing referring to it, so the answer alone decides.
    ir("110505.07");
    m_ui.answer(Result::No);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(cuentas(QStringLiteral("110505.07")), 1) << "only Yes deletes";
    m_ui.answer(Result::Yes);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(cuentas(QStringLiteral("110505.07")), 0);
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{"Eliminar Cuenta", "Eliminar Cuenta"}));

    // Makes the third parties refer to this auxiliary. It has no subdivisions, so the refusal
    // comes from the reference.
    m_datos.BDActual.execute(QStringLiteral("UPDATE TERCEROS SET CTAPRO = (SELECT PUCID FROM PLANCUENTAS WHERE "
                                            "CODIGO = '110505.06')"));
    m_ui.clearCalls();
    ir("110505.06");
    m_ui.answer(Result::Yes);
    tecla(Qt::Key_Delete);
    mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[1].kind, MessageKind::Warning);
    EXPECT_EQ(mensajes[1].text, QStringLiteral("Cuenta tiene movimiento. No se puede Eliminar!!!"));
    EXPECT_EQ(cuentas(QStringLiteral("110505.06")), 1);
    EXPECT_TRUE(plan().locate(QStringLiteral("CODIGO"), {QStringLiteral("110505.06")})) << "the rows were read again";
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Cuenta No. 110505.07")})
        << "the refused delete wrote no audit row";
}

// Both codes have their parent in the chart, so they pass the parent rule and fail only because
// they exist already, once as a main account and once as an auxiliary.
TEST_F(CodcontableTest, ARepeatedCodeIsRefusedByTheGenericInsert) {
    for (const char* codigo : {"1105", "110505.07"}) {
        SCOPED_TRACE(codigo);
        m_ui.clearCalls();
        tecla(Qt::Key_Insert);
        escribir(QString::fromLatin1(codigo));
        tecla(Qt::Key_Return);
        escribir(QStringLiteral("OTRA"));
        tecla(Qt::Key_F11);
        const auto mensajes = m_ui.messages();
        ASSERT_EQ(mensajes.size(), 1u);
        EXPECT_EQ(mensajes[0].kind, MessageKind::Error);
        EXPECT_EQ(mensajes[0].text, QStringLiteral("advertencia al Insertar.  Registro ya Existente."));
        // Unlike a save refused because another user changed the row, this one leaves the record
        // open, so the code can be corrected without typing the name again.
        EXPECT_EQ(plan().state(), data::State::Insert) << "the record stays as typed";
        EXPECT_EQ(texto("DBNombre"), QStringLiteral("OTRA"));
        EXPECT_EQ(cuentas(QString::fromLatin1(codigo)), 1);
        tecla(Qt::Key_Escape);
    }
    EXPECT_EQ(auditoria(), QStringList());
}

// The user holds the rights here, so the refusal is due to the row. Both keys give the same
// notice, and Delete puts no question first.
TEST_F(CodcontableTest, TheSystemAccountIsNeitherEditedNorDeleted) {
    ir("00");
    tecla(Qt::Key_F9);
    tecla(Qt::Key_Delete);
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 2u);
    for (const auto& m : mensajes) {
        EXPECT_EQ(m.kind, MessageKind::Information);
        EXPECT_EQ(m.text, QStringLiteral("Registro de Sistema, no se puede editar ni borrar.!!"));
    }
    EXPECT_EQ(plan().state(), data::State::Browse);
    EXPECT_EQ(cuentas(QStringLiteral("00")), 1);
}

TEST_F(CodcontableTest, EachActionNeedsItsRight) {
    // The rights go away while the window is already open. The refusals below show that they are
    // looked up at each action and not once at the start.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = 7"));
    ir("110505.07");
    tecla(Qt::Key_Insert);
    tecla(Qt::Key_F9);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{"Operación de Insertar Códigos Contables No Válida para el Usuario",
                                                "Operación de Modificar Códigos Contables No Válida para el Usuario",
                                                "Operación de Borrar Códigos Contables No Válida para el Usuario"}));
    EXPECT_EQ(plan().state(), data::State::Browse);
    EXPECT_EQ(cuentas(QStringLiteral("110505.07")), 1);
}

TEST_F(CodcontableTest, AnEditIsAuditedOnceStoredAndRefusedWhenAnotherUserChangedTheRow) {
    ir("1105");
    tecla(Qt::Key_F9);
    // Return moves from the code to the name with the cursor at its end, so the typed text is
    // appended: CAJA becomes CAJA Y BANCOS.
    tecla(Qt::Key_Return);
    escribir(QStringLiteral(" Y BANCOS"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT NOMBRE FROM PLANCUENTAS WHERE CODIGO = '1105'")),
              QStringLiteral("CAJA Y BANCOS"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Edita Cuenta No. 1105")});

    tecla(Qt::Key_F9);
    // The row changes after F9 has begun the edit, so the name the edit started from no longer
    // matches the table.
    m_datos.BDActual.execute(QStringLiteral("UPDATE PLANCUENTAS SET NOMBRE = 'OTRO' WHERE CODIGO = '1105'"));
    caja("DBNombre")->setFocus();
    escribir(QStringLiteral("S"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Los datos han sido modificados por otro usuario")});
    EXPECT_EQ(plan().state(), data::State::Browse);
    EXPECT_EQ(plan().value(u"NOMBRE").toString(), QStringLiteral("OTRO")) << "the rows were read again";
    // Only the first edit was stored, so only it was audited.
    EXPECT_EQ(auditoria().size(), 1);
}

TEST_F(CodcontableTest, TheDotIsTypedOnceAfterSixCharactersAndTheNameCaseFollowsTheCode) {
    tecla(Qt::Key_Insert);
    // The first dot is dropped because five characters precede it. The 5 makes six, so the next
    // dot is taken, and the two after it are dropped because there is one already.
    escribir(QStringLiteral("11050.5.."));
    EXPECT_EQ(texto("EdCampo1"), QStringLiteral("110505."));
    escribir(QStringLiteral("08"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("DBNombre"));
    // The label shows the name of the parent, 110505, found from the part of the code before the
    // dot.
    EXPECT_EQ(caja<QLabel>("lblCtaMayor")->text(), QStringLiteral("CAJA GENERAL"));
    escribir(QStringLiteral("Caja ocho"));
    EXPECT_EQ(texto("DBNombre"), QStringLiteral("Caja ocho")) << "an auxiliary keeps the case typed";
    // From here Return alone walks through the two remaining boxes, which may stay empty, and
    // saves at the last.
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("DBNomniifM"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), caja("DBCodigo2649"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(plan().state(), data::State::Browse) << "Return in the last box saves";
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT NOMBRE FROM PLANCUENTAS WHERE CODIGO = '110505.08'")),
              QStringLiteral("Caja ocho"));

    tecla(Qt::Key_Insert);
    // The parent's name of the account just saved must not linger over a new record.
    EXPECT_EQ(caja<QLabel>("lblCtaMayor")->text(), QString());
    escribir(QStringLiteral("110530"));
    tecla(Qt::Key_Return);
    escribir(QStringLiteral("caja"));
    EXPECT_EQ(texto("DBNombre"), QStringLiteral("CAJA")) << "a main account's name is upper case";
}

TEST_F(CodcontableTest, AsAPickerItReturnsTheChosenCode) {
    interaction::ModalWindows ventanas;
    RegistrarCodcontable(ventanas, m_global, m_catalogos);
    // The fixture's own window goes first, so that the picker is the only window working on the
    // chart's dataset.
    m_ventana.reset();
    const auto r = elegir(ventanas, QStringLiteral("TCodcontable"), QStringLiteral("110510"));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values, (QVariantMap{{QStringLiteral("codigo"), QStringLiteral("110510")}}));
    // Besides the returned value, the chosen code is left in the shared global object, where other
    // code can read it.
    EXPECT_EQ(m_global.CodigoSeleccionado, QStringLiteral("110510"));
}

} // namespace
