/*
 * Drives the context menu of an asset card through its dialogs and checks what ends up in the
 * database and on the card. A service double shows the windows registered with it and leaves other
 * windows and the messages to a script, so a test gives its answers in advance and then works the
 * dialog with key strokes. The fixture adds the asset, registers entries and dialogs on the card's
 * datasets and opens the card in record mode. A test then triggers entries by object name and
 * compares stored columns, message texts and the card's controls.
 */
#include "register/U_DialogosBien.h"
#include "register/U_EntradasBien.h"
#include "tests/register/MaterialPrueba.h"

#include <QAction>
#include <QPushButton>

namespace {

using interaction::Result;

// The test double with the single-asset dialogs registered: those are shown as the user sees
// them, every other window and every message box is scripted.
class ConDialogos : public interaction::ScriptedService {
public:
    explicit ConDialogos(const interaction::ModalWindows& ventanas) : m_ventanas(ventanas) {}
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        return m_ventanas.contains(name) ? m_ventanas.show(name, arguments)
                                         : interaction::ScriptedService::showModal(name, arguments);
    }
    bool hasModal(const QString& name) const override {
        return m_ventanas.contains(name) || interaction::ScriptedService::hasModal(name);
    }

private:
    // Held by reference, so dialogs registered after this object was built are found too: the
    // fixture fills the set in SetUp, when its members already exist. The set has to outlive the
    // double.
    const interaction::ModalWindows& m_ventanas;
};

// A001 of 03/2024 in good condition at U1, shown in record mode on the card, whose context menu
// holds the single-asset entries; the user holds their rights.
class TarjetaBienTest : public MaterialPrueba {
protected:
    void SetUp() override {
        MaterialPrueba::SetUp();
        conceder({"041", "X02", "X03"});
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES ('U2', 'PISO DOS')"));
        m_matId = agregar({.codigo = "A001", .nombre = "SILLA"});
        fila("UBICACIONID = (SELECT UBICACIONID FROM UBICACION WHERE CODUBICA = 'U1')");
        const TBienTarjeta tarjeta{m_datosAc.TMaterial, m_datosAc.QSalajustes};
        RegistrarEntradasBien(m_entradas, tarjeta);
        RegistrarDialogosBien(m_ventanas, m_global, tarjeta);
        // The asset's row is changed before the search because the card goes on showing what it
        // loaded until its next refresh. Return on the grid leaves list mode; if it did not, the
        // fatal assertion in SetUp would keep the test body from running.
        buscar(TItemBusqueda::Codigo, QStringLiteral("A001"));
        QTest::keyClick(hijo<QWidget>("DBGdDatos"), Qt::Key_Return);
        ASSERT_FALSE(card().ModoLista());
    }
    void fila(const QString& asignaciones) {
        // The assignments are spliced in as SQL text and the condition names no month, so the
        // asset's balance rows of every month change.
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET %1 WHERE MATID = ?").arg(asignaciones),
                                 {m_matId});
    }
    // The card's context-menu entry, with `paso` run in the dialog it opens (which it must close).
    void entrada(const char* objeto, std::function<void(QWidget&)> paso = {}) {
        auto* accion = card().findChild<QAction*>(QString::fromLatin1(objeto));
        ASSERT_NE(accion, nullptr) << objeto;
        if (paso)
            AlMostrarModal(std::move(paso));
        // A modal dialog keeps trigger() from returning until it closes, so the step is armed
        // before this call and its effects can be checked right after entrada.
        accion->trigger();
    }
    QVariant columna(const char* sql) { return m_datos.BDActual.scalar(QString::fromLatin1(sql), {m_matId}); }

    int m_matId = 0;
    interaction::ModalWindows m_ventanas;
    // Declared after m_ventanas, to which it binds a reference, and before m_alcance, which is
    // built on it; destruction runs in reverse order, so the scope ends while both still exist.
    ConDialogos m_dialogos{m_ventanas};
    interaction::ScopedService m_alcance{m_dialogos};
};

TEST_F(TarjetaBienTest, TheConditionChangedFromTheCardShowsAtTheCardsNextRefresh) {
    ASSERT_EQ(hijo<QComboBox>("cmbestado")->currentText(), QStringLiteral("Bueno"));
    m_dialogos.answer(Result::Yes);
    entrada("ModificarEstado1", [](QWidget& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Material:A001"));
        EXPECT_EQ(Hijo<QLabel>(v, "LbEstadoActual")->text(), QStringLiteral("BUENO"));
        Hijo<QComboBox>(v, "cmbestado")->setCurrentIndex(2);
        QTest::keyClick(Hijo<QComboBox>(v, "cmbestado"), Qt::Key_Return);
        // Return in the combo moves the focus on, so the next key goes to whatever control has it
        // now instead of to a named button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(columna("SELECT ESTADO FROM SALAJUSTESNIIF WHERE MATID = ? AND MES = '03'").toString(),
              QStringLiteral("M"));
    EXPECT_EQ(hijo<QComboBox>("cmbestado")->currentText(), QStringLiteral("Bueno")) << "not refreshed yet";
    QTest::keyClick(hijo<QWidget>("EdBuscar"), Qt::Key_Escape);
    QTest::keyClick(hijo<QWidget>("DBGdDatos"), Qt::Key_Return);
    EXPECT_EQ(hijo<QComboBox>("cmbestado")->currentText(), QStringLiteral("Malo"));
}

TEST_F(TarjetaBienTest, TheLocationDialogShowsTheCardsRowAndTheCopyStartsAtTheAssetsCode) {
    m_dialogos.answer(Result::Yes);
    entrada("ModificarUbicacion1", [](QWidget& v) {
        EXPECT_EQ(Hijo<QLabel>(v, "LbCodActual")->text(), QStringLiteral("U1"));
        EXPECT_EQ(Hijo<QLabel>(v, "LbNomActual")->text(), QStringLiteral("PISO UNO"));
        QTest::keyClicks(Hijo<QLineEdit>(v, "EdUbicacion"), QStringLiteral("u2"));
        QTest::keyClick(Hijo<QLineEdit>(v, "EdUbicacion"), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(columna("SELECT CODUBICA FROM SALAJUSTES S JOIN UBICACION U ON U.UBICACIONID = S.UBICACIONID "
                      "WHERE MATID = ? AND MES = '03'")
                  .toString(),
              QStringLiteral("U2"));
    EXPECT_EQ(m_dialogos.messageTexts().last(), QStringLiteral("La ubicación fue Actualizada Exitosamente"));
    entrada("Copiarartculocomo1", [](QWidget& v) {
        EXPECT_EQ(Hijo<QLineEdit>(v, "EdCodigo")->text(), QStringLiteral("A001"));
        Hijo<QLineEdit>(v, "EdCodigo")->setText(QStringLiteral("A005"));
        QTest::keyClick(Hijo<QLineEdit>(v, "EdCodigo"), Qt::Key_Return);
        QTest::keyClick(Hijo<QLineEdit>(v, "Edcantidad"), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM MATERIAL WHERE CODIGO = 'A005'")).toInt(),
              1);
}

TEST_F(TarjetaBienTest, TheLoanEntryOpensOnTheStoredContractOfAnAssetDeliveredInLoanForUse) {
    entrada("InfComodato");
    // No step is passed because no dialog opens here. Comparing the whole list also proves that
    // this was the one message so far.
    EXPECT_EQ(m_dialogos.messageTexts(), QStringList{QStringLiteral("El activo NO fue entregado en COMODATO!!!")});
    fila(QStringLiteral("LEASING = 'EC'"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET NUMDOCSM = 'D-1' WHERE MATID = ?"), {m_matId});
    // The card's row was loaded before; the entry refreshes the card first.
    entrada("InfComodato", [](QWidget& v) {
        auto* documento = Hijo<QLineEdit>(v, "EdDocumento");
        EXPECT_EQ(documento->text(), QStringLiteral("D-1"));
        // The field opens on D-1; without the selection the typed text would be added to it. The
        // lower-case d-2 is stored as D-2.
        documento->selectAll();
        QTest::keyClicks(documento, QStringLiteral("d-2"));
        QTest::keyClick(documento, Qt::Key_Return);
        QTest::keyClick(Hijo<QLineEdit>(v, "MEFechaIni"), Qt::Key_Return);
        QTest::keyClick(Hijo<QLineEdit>(v, "MEFechaFin"), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(columna("SELECT NUMDOCSM FROM MATERIAL WHERE MATID = ?").toString(), QStringLiteral("D-2"));
    EXPECT_EQ(m_dialogos.messageTexts().last(),
              QStringLiteral("La información del Comodato fue Actualizada Exitosamente"));
}

} // namespace
