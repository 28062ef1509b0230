/*
 * Drives the two month-end dialogs through real key presses and mouse clicks, from registration to
 * the messages they produce. Each test hands mostrar a step that runs while the dialog is open,
 * then checks what is left behind: the state of the pending transfer, the audit entries and the
 * message texts. The services behind the dialogs work on the database the fixture has prepared.
 */
#include "posting/U_AsentarPendientes.h"
#include "posting/U_Pendientes.h"
#include "posting/U_Regeneracion.h"
#include "posting/U_RegenerarCom.h"
#include "tests/posting/AsientoPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Both month-end dialogs registered as the program does, over a company with asset 1 in S1 and a
// pending transfer of it to S2 (right "147" granted).
class DialogosPendientes : public AsientoPrueba {
protected:
    void SetUp() override {
        AsientoPrueba::SetUp();
        activo(1);
        m_traslado = documento({});
        linea(m_traslado, {.activo = 1});
        sql(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '147')"));
        RegistrarPendientes(m_ventanas, m_pendientes);
        RegistrarRegenerarCom(m_ventanas, m_regeneracion);
    }
    // The step has to be set before show, which does not return until the dialog closes. For the
    // same reason the step itself must close the dialog, as these tests do with Esc.
    bool mostrar(const char* nombre, std::function<void(QWidget&)> paso) {
        AlMostrarModal(std::move(paso));
        return m_ventanas.show(QString::fromLatin1(nombre), {}).accepted;
    }
    // Return from each control of the chain lands on the next one.
    static void Cadena(QWidget& ventana, std::initializer_list<const char*> nombres) {
        std::vector<QWidget*> cadena;
        for (const char* n : nombres)
            cadena.push_back(Hijo<QWidget>(ventana, n));
        for (std::size_t i = 0; i + 1 < cadena.size(); ++i) {
            SCOPED_TRACE(nombres.begin()[i]);
            cadena[i]->setFocus();
            QTest::keyClick(cadena[i], i % 2 ? Qt::Key_Enter : Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), cadena[i + 1]);
        }
    }

    int m_traslado = 0;
    TAsentarPendientes m_pendientes{m_global, m_ac};
    TRegeneracion m_regeneracion{m_global, m_ac};
    // Declared last so that it is destroyed first, before the two objects its dialogs were
    // registered with.
    interaction::ModalWindows m_ventanas;
};

TEST_F(DialogosPendientes, TheBatchDialogMovesOnWithReturnPostsTheTickedKindsAndStaysOpenUntilEsc) {
    const bool aceptado = mostrar("TPendientes", [](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Asentar Pendientes"));
        EXPECT_TRUE(Hijo<QRadioButton>(ventana, "RbPeriodoActual")->isChecked());
        Cadena(ventana, {"ChkEntradas", "ChkSalidas", "ChkExclusiones", "ChkTraslados", "ChkAumentos",
                         "ChkReclasificaciones", "ChkReintegros", "RbPeriodoActual", "RbTodosPeriodos", "BtnAceptar"});
        auto* traslados = Hijo<QCheckBox>(ventana, "ChkTraslados");
        EXPECT_EQ(traslados->text(), QStringLiteral("Traslado entre Servicio"));
        // Only transfers are ticked, so the audit list below must hold that single entry.
        traslados->setChecked(true);
        QTest::mouseClick(Hijo<QPushButton>(ventana, "BtnAceptar"), Qt::LeftButton);
        EXPECT_TRUE(ventana.isVisible()) << "the dialog stays open after a run";
        QTest::keyClick(traslados, Qt::Key_Escape);
    });
    // The result tells how the dialog was closed and not whether anything was posted: the transfer
    // is posted although Esc makes it false.
    EXPECT_FALSE(aceptado);
    EXPECT_FALSE(pendiente(m_traslado));
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Asentar Traslado No. 1")});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Proceso de Asentar pendientes ha finalizado.")});
}

TEST_F(DialogosPendientes, EscClosesTheBatchDialogWithoutPosting) {
    // Esc is sent to a control and not to the window, so it also has to work from wherever the
    // focus is.
    EXPECT_FALSE(mostrar("TPendientes", [](QWidget& ventana) {
        QTest::keyClick(Hijo<QRadioButton>(ventana, "RbTodosPeriodos"), Qt::Key_Escape);
    }));
    EXPECT_TRUE(pendiente(m_traslado));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(DialogosPendientes, TheRegenerationDialogMovesOnWithReturnAndHandsOverItsDates) {
    const bool aceptado = mostrar("TRegenerarCom", [](QWidget& ventana) {
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Regenerar Comprobantes a Contabilidad"));
        Cadena(ventana, {"ChkSalida", "ChkExclu", "Chkaumendismi", "chkReclasificacion", "chkreintegro", "edFechaIni",
                         "edFechaFin", "chkReemplazar", "BtnAceptar"});
        auto* aceptar = Hijo<QPushButton>(ventana, "BtnAceptar");
        // The three clicks walk through the checks in order: no dates asks for the first one, a
        // first date alone asks for the last one, and with both the run goes on to the check of
        // the accounting integration. That third message shows that the dates were accepted.
        QTest::mouseClick(aceptar, Qt::LeftButton);
        auto* inicial = Hijo<QLineEdit>(ventana, "edFechaIni");
        inicial->setFocus();
        // Home puts the cursor at the start of the field, so the eight digits, typed without
        // separators, fill it from the first position.
        QTest::keyClick(inicial, Qt::Key_Home);
        QTest::keyClicks(inicial, QStringLiteral("01032024"));
        QTest::mouseClick(aceptar, Qt::LeftButton);
        auto* final_ = Hijo<QLineEdit>(ventana, "edFechaFin");
        final_->setFocus();
        QTest::keyClick(final_, Qt::Key_Home);
        QTest::keyClicks(final_, QStringLiteral("31032024"));
        QTest::mouseClick(aceptar, Qt::LeftButton);
        QTest::keyClick(Hijo<QCheckBox>(ventana, "chkReemplazar"), Qt::Key_Escape);
    });
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Debe especificar una fecha inicial"),
                           QStringLiteral("Debe especificar una fecha final"),
                           QStringLiteral("Debe activar Integracion Contable en Configuracion/Generales")}));
}

} // namespace
