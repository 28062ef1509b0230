/*
 * Tests the window that keeps text templates, from the keyboard to the PLANTILLA table. Each test
 * opens the window over a rules object and a dataset, sends keys to it and then checks messages,
 * focus, dataset state, stored rows and audit entries. Rights have to be granted before the action
 * that needs them. The last test uses the same window as a picker, opened by name through the
 * registry of modal windows, and checks the values it hands back.
 */
#include "app/U_DatosAc.h"
#include "app/U_Plantilla.h"
#include "platform/ui/DBControls.h"
#include "tests/support/CatalogoPrueba.h"

#include <QTextCursor>

namespace {

using interaction::MessageKind;
using interaction::Result;

class PlantillaTest : public CatalogoPrueba {
protected:
    // P1 joins the system template "00" that the database already has, so the list starts with two
    // rows.
    void SetUp() override {
        CatalogoPrueba::SetUp();
        m_datos.BDActual.execute(QStringLiteral(
            "INSERT INTO PLANTILLA (CODPLANTILLA, DESCRIPCION, CONTENIDO) VALUES ('P1', 'PRIMERA', 'Texto uno')"));
    }
    void abrir() {
        // The window takes the rules by reference, so they are built first and kept in the
        // fixture.
        m_reglas = std::make_unique<TReglasCatalogo>(ConfigPlantilla(), m_datosAc.TPlantilla, m_global);
        m_ventana = std::make_unique<TPlantilla>(m_global, m_datosAc, *m_reglas);
        m_ventana->show();
        m_ventana->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_ventana.get()));
    }
    data::ClientDataSet& ds() { return m_datosAc.TPlantilla; }
    void ir(const QString& codigo) {
        // In a helper ASSERT_TRUE ends only the helper, not the calling test. PartialKey also
        // accepts a code that merely begins with the given one, so test codes should not be
        // prefixes of each other.
        ASSERT_TRUE(ds().locate(QStringLiteral("CODPLANTILLA"), {codigo}, data::PartialKey));
    }
    int cuantas(const QString& codigo) {
        return filas(QStringLiteral("SELECT COUNT(*) FROM PLANTILLA WHERE CODPLANTILLA = ?"), {codigo});
    }

    TDatosAc m_datosAc{m_datos};
    std::unique_ptr<TReglasCatalogo> m_reglas;
};

// No right is granted here. Insert, F9 and Delete must each give exactly one refusal and leave the
// dataset in Browse state, so no edit is started and nothing is audited.
TEST_F(PlantillaTest, EachActionNeedsItsRight) {
    abrir();
    ir(QStringLiteral("P1"));
    for (Qt::Key k : {Qt::Key_Insert, Qt::Key_F9, Qt::Key_Delete}) {
        SCOPED_TRACE(k);
        m_ui.clearCalls();
        tecla(k);
        ASSERT_EQ(m_ui.messageTexts().size(), 1) << m_ui.transcript().join(u'\n').toStdString();
        EXPECT_TRUE(m_ui.messageTexts().front().endsWith(QStringLiteral("No Válida para el Usuario")));
        EXPECT_EQ(ds().state(), data::State::Browse);
    }
    EXPECT_EQ(cuantas(QStringLiteral("P1")), 1);
    EXPECT_EQ(auditoria(), QStringList());
}

// A new template typed with the keys: Return walks code, description and text; in the text it
// starts a new line, and saves only with the caret at the very start.
TEST_F(PlantillaTest, ANewTemplateIsTypedOverSeveralLinesAndAudited) {
    conceder({"361"});
    abrir();
    tecla(Qt::Key_Insert);
    ASSERT_EQ(ds().state(), data::State::Insert);
    tecla(Qt::Key_Return);
    // Drops whatever the first Return produced, so the next check sees just the message of the
    // attempted save.
    m_ui.clearCalls();
    // No code yet: refused, the focus back on the code.
    auto* contenido = caja<ui::DBMemo>("DBcontenido");
    // The text is still empty, so its caret is at the very start and Return means save. That
    // reaches the check for a missing code.
    contenido->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Debe asignar un Código a la Plantilla.")});
    EXPECT_EQ(foco()->objectName(), QStringLiteral("EdCampo1"));
    EXPECT_EQ(ds().state(), data::State::Insert);

    // Code and description are typed in lower case and stored as P2 and SEGUNDA; the text keeps
    // its case.
    escribir(QStringLiteral("p2"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco()->objectName(), QStringLiteral("DBDescripcion"));
    escribir(QStringLiteral("segunda"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), contenido);
    escribir(QStringLiteral("Linea uno"));
    tecla(Qt::Key_Return);
    escribir(QStringLiteral("Linea dos"));
    EXPECT_EQ(ds().state(), data::State::Insert) << "Return inside the text starts a line";
    // Without this move the caret would be at the end and Return would add a third line instead of
    // saving.
    contenido->moveCursor(QTextCursor::Start);
    tecla(Qt::Key_Return);
    EXPECT_EQ(ds().state(), data::State::Browse);
    EXPECT_EQ(m_datos.BDActual
                  .scalar(QStringLiteral("SELECT CONTENIDO FROM PLANTILLA WHERE CODPLANTILLA = 'P2' AND "
                                         "DESCRIPCION = 'SEGUNDA'"))
                  .toString(),
              QStringLiteral("Linea uno\nLinea dos"));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Insertar Plantilla No. P2")});
}

// Template "00" must give a single information message, which shows that the refusal comes before
// the question. P1 then takes the normal path: No keeps it, Yes deletes it, and one audit entry
// remains.
TEST_F(PlantillaTest, TheSystemTemplateIsRefusedBeforeAnyQuestionAndOthersAreDeletedAndAudited) {
    conceder({"364"});
    abrir();
    ir(QStringLiteral("00"));
    m_ui.clearCalls();
    tecla(Qt::Key_Delete);
    const auto mensajes = m_ui.messages();
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].kind, MessageKind::Information);
    EXPECT_EQ(mensajes[0].text, QStringLiteral("Registro de Sistema. No se puede Borrar"));
    EXPECT_EQ(cuantas(QStringLiteral("00")), 1);

    ir(QStringLiteral("P1"));
    m_ui.clearCalls();
    m_ui.answer(Result::No);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Eliminar Plantilla ")});
    EXPECT_EQ(cuantas(QStringLiteral("P1")), 1);
    m_ui.answer(Result::Yes);
    tecla(Qt::Key_Delete);
    EXPECT_EQ(cuantas(QStringLiteral("P1")), 0);
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Borrar Plantilla Cód. P1")});
}

TEST_F(PlantillaTest, ASearchFindingNothingSaysSoAndKeepsTheList) {
    abrir();
    auto* grid = caja<QWidget>("DBGdDatos");
    auto* busca = caja<QWidget>("EdBuscar");
    grid->setFocus();
    m_ui.clearCalls();
    QTest::keyClicks(grid, QStringLiteral("Z"));
    QTest::keyClicks(busca, QStringLiteral("Z"));
    QTest::keyClick(busca, Qt::Key_Return);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Plantilla no Encontrada!!!")});
    // Both rows, "00" and P1, are still listed: a failed search does not leave the list filtered
    // to nothing.
    EXPECT_EQ(ds().recordCount(), 2);
}

TEST_F(PlantillaTest, ThePickerReturnsTheCodeAndTheWholeText) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO PLANTILLA (CODPLANTILLA, DESCRIPCION, CONTENIDO) VALUES "
                                            "('Q7', 'VARIAS', ?)"),
                             {QStringLiteral("Estimado:\n\nSu inventario.\nAtentamente")});
    interaction::ModalWindows ventanas;
    RegistrarPlantilla(ventanas, m_global, m_datosAc);
    const auto r = elegir(ventanas, QStringLiteral("TPlantilla"), QStringLiteral("Q7"));
    // The value under "nombre" is the template's CONTENIDO and not its DESCRIPCION, and line
    // breaks and blank lines must come through unchanged.
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values,
              (QVariantMap{{QStringLiteral("codigo"), QStringLiteral("Q7")},
                           {QStringLiteral("nombre"), QStringLiteral("Estimado:\n\nSu inventario.\nAtentamente")}}));
}

} // namespace
