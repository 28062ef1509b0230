/*
 * Scripts a user's actions on the modal dialog "TEncabezados" and checks what it leaves behind. A
 * test seeds settings with GrabaVariable, then calls mostrar with a document code and a step that
 * types, presses keys and clicks while the dialog is up. The outcome is read from two places:
 * Encabezado.Lineas, which keeps the lines for printing, and the settings, whose keys end in the
 * document code, as in GENCAB1_TR. Lineas outlives a single showing, so the order of showings
 * within a test matters.
 */
#include "documents/U_Encabezado.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "posting/U_GlobalAC.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The print-header dialog on a company, shown for a document code as the document windows do.
class EncabezadoTest : public EmpresaPrueba {
protected:
    // The base goes first because the registration is handed m_global; without the registration
    // the dialog could not be shown by name.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        RegistrarEncabezado(m_ventanas, m_global, m_globalAC);
    }

    // The code is set and the step queued before show, which gives its result only once the dialog
    // is closed. That is why each step ends by clicking BtnAceptar or pressing Escape.
    interaction::ModalResult mostrar(const char* codigo, std::function<void(QWidget&)> paso) {
        m_globalAC.Encabezado.Documento = QString::fromLatin1(codigo);
        AlMostrarModal(std::move(paso));
        return m_ventanas.show(QStringLiteral("TEncabezados"), {});
    }
    // Boxes count from 1 but Encabezado.Lineas counts from 0, so linea(v, 3) goes with
    // Lineas.at(2). The result is null if no box has that name.
    static QLineEdit* linea(QWidget& v, int i) {
        return v.findChild<QLineEdit*>(QStringLiteral("EdEncabeza%1").arg(i));
    }
    // Uses key events, as a user would, instead of setting the text directly. Delete removes the
    // selected content first, so an empty texto leaves the box blank.
    static void escribir(QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
    }
    QString ajuste(const char* clave) { return m_global.LeeVariable(QString::fromLatin1(clave)); }

    // Declared before m_ventanas so that it is destroyed after it, because the registered dialog
    // was given this object.
    TGLobalAC m_globalAC{m_global};
    interaction::ModalWindows m_ventanas;
};

TEST_F(EncabezadoTest, AcceptedTransferLinesPrintAsTypedAndAreStoredTrimmed) {
    m_global.GrabaVariable(QStringLiteral("GENCAB1_TR"), QStringLiteral("ALCALDIA"));
    m_global.GrabaVariable(QStringLiteral("GENCAB2_TR"), QStringLiteral("SECRETARIA"));
    EXPECT_TRUE(mostrar("TR", [&](QWidget& v) {
                    // A transfer has no signatories, so their group is hidden and the dialog is
                    // 239 high, against 524 for the exit, which shows them.
                    EXPECT_FALSE(Hijo<QGroupBox>(v, "GBPersonal")->isVisible());
                    EXPECT_EQ(v.height(), 239);
                    EXPECT_EQ(QApplication::focusWidget(), linea(v, 1));
                    EXPECT_EQ(linea(v, 1)->text(), QStringLiteral("ALCALDIA"));
                    EXPECT_EQ(linea(v, 2)->text(), QStringLiteral("SECRETARIA"));
                    escribir(linea(v, 2), QString()); // left blank: stored empty
                    // The surrounding blanks tell the two results apart: Lineas keeps them, the
                    // setting loses them.
                    escribir(linea(v, 3), QStringLiteral("  RESOLUCION 12 "));
                    // Return walks the six lines, then goes to "&Aceptar".
                    for (int i = 3; i <= 6; ++i)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                    EXPECT_EQ(QApplication::focusWidget(), Hijo<QPushButton>(v, "BtnAceptar"));
                    Hijo<QPushButton>(v, "BtnAceptar")->click();
                }).accepted);
    EXPECT_EQ(m_globalAC.Encabezado.Lineas.at(0), QStringLiteral("ALCALDIA"));
    EXPECT_EQ(m_globalAC.Encabezado.Lineas.at(1), QString());
    EXPECT_EQ(m_globalAC.Encabezado.Lineas.at(2), QStringLiteral("  RESOLUCION 12 "));
    EXPECT_EQ(ajuste("GENCAB3_TR"), QStringLiteral("RESOLUCION 12"));
    EXPECT_EQ(ajuste("GENCAB2_TR"), QString());
    EXPECT_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM VARIOS WHERE VARIAB LIKE 'GENCAB%'")).toInt(), 6);

    // The exclusion's act right after shows the transfer's lines (they are not blank) and stores
    // them under its own keys.
    m_global.GrabaVariable(QStringLiteral("GENCAB1_EX"), QStringLiteral("OTRA"));
    mostrar("EX", [&](QWidget& v) {
        EXPECT_EQ(linea(v, 1)->text(), QStringLiteral("ALCALDIA"));
        EXPECT_EQ(linea(v, 2)->text(), QString()) << "a blank line without a setting stays blank";
        Hijo<QPushButton>(v, "BtnAceptar")->click();
    });
    // The seeded OTRA is replaced, because the line carried over from the transfer was shown in
    // its place and then accepted.
    EXPECT_EQ(ajuste("GENCAB1_EX"), QStringLiteral("ALCALDIA"));
    EXPECT_EQ(ajuste("GENCAB3_EX"), QStringLiteral("RESOLUCION 12"));
}

TEST_F(EncabezadoTest, CancelChangesNeitherTheLinesNorTheSettings) {
    m_global.GrabaVariable(QStringLiteral("GENCAB1_TR"), QStringLiteral("ALCALDIA"));
    // The first act of a run, cancelled, prints empty lines.
    EXPECT_FALSE(mostrar("TR", [&](QWidget& v) {
                     escribir(linea(v, 1), QStringLiteral("CAMBIADO"));
                     QTest::keyClick(linea(v, 1), Qt::Key_Escape);
                 }).accepted);
    // Neither the typed CAMBIADO nor the stored ALCALDIA may reach the lines when the dialog is
    // cancelled.
    for (const QString& l : m_globalAC.Encabezado.Lineas)
        EXPECT_EQ(l, QString());
    EXPECT_EQ(ajuste("GENCAB1_TR"), QStringLiteral("ALCALDIA"));
}

TEST_F(EncabezadoTest, ATransferBetweenWarehousesOnlyPassesTheLines) {
    // The seeded text checks both directions: the box opens blank, so the setting is not read, and
    // the text is still there after accepting, so it is not written.
    m_global.GrabaVariable(QStringLiteral("GENCAB1_TB"), QStringLiteral("NUNCA LEIDO"));
    mostrar("TB", [&](QWidget& v) {
        EXPECT_EQ(linea(v, 1)->text(), QString());
        escribir(linea(v, 1), QStringLiteral("BODEGAS"));
        Hijo<QPushButton>(v, "BtnAceptar")->click();
    });
    EXPECT_EQ(m_globalAC.Encabezado.Lineas.at(0), QStringLiteral("BODEGAS"));
    EXPECT_EQ(ajuste("GENCAB1_TB"), QStringLiteral("NUNCA LEIDO"));
    // The one row is the seeded one; accepting has added none.
    EXPECT_EQ(
        m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM VARIOS WHERE VARIAB LIKE 'GENCAB%'")).toInt(), 1);
}

TEST_F(EncabezadoTest, TheExitShowsAndStoresItsSignatories) {
    m_global.GrabaVariable(QStringLiteral("GENTREGA1_SA"), QStringLiteral("PEDRO"));
    m_global.GrabaVariable(QStringLiteral("GSOLICITA_SA"), QStringLiteral("MARIA"));
    mostrar("SA", [&](QWidget& v) {
        EXPECT_TRUE(Hijo<QGroupBox>(v, "GBPersonal")->isVisible());
        EXPECT_EQ(v.height(), 524);
        EXPECT_EQ(Hijo<QLineEdit>(v, "EdEntrega1")->text(), QStringLiteral("PEDRO"));
        EXPECT_EQ(Hijo<QLineEdit>(v, "EdSolicita")->text(), QStringLiteral("MARIA"));
        // From the sixth line Return goes to the first deliverer.
        linea(v, 6)->setFocus();
        QTest::keyClick(linea(v, 6), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), Hijo<QLineEdit>(v, "EdEntrega1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), Hijo<QLineEdit>(v, "EdCargo1"));
        // escribir moves the focus to EdCargoRefr, so the Return that follows starts from there.
        escribir(Hijo<QLineEdit>(v, "EdCargoRefr"), QStringLiteral(" JEFE "));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), Hijo<QLineEdit>(v, "EdResolucion"));
        Hijo<QPushButton>(v, "BtnAceptar")->click();
    });
    EXPECT_EQ(ajuste("GCARGOREFR_SA"), QStringLiteral("JEFE"));
    EXPECT_EQ(ajuste("GENTREGA1_SA"), QStringLiteral("PEDRO"));
    EXPECT_EQ(ajuste("GENCAB1_SA"), QString());
}

} // namespace
