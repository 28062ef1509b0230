// The migration window at its default size, driven with its keys.
#include "app/U_Rutas.h"
#include "migration/U_PrincipalMigra.h"
#include "tests/migration/MigracionPrueba.h"
#include "tests/support/Disposicion.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The window works on the fixture's own m_datos, so what its buttons run can be checked with filas
// and m_ui as in the tests without a window.
class VentanaMigra : public MigracionPrueba {
protected:
    // Finds a control by object name and type. A value-returning function cannot use ASSERT, so a
    // missing control is recorded as a failure and the caller receives null.
    template <class W> W* hijo(const char* nombre) {
        W* w = m_ventana.findChild<W*>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }

    // Declared before m_ventana because members are built in this order and the window needs the
    // paths in its constructor.
    TRutas m_rutas{m_folder.path()};
    TPrincipalMigra m_ventana{m_datos, m_rutas};
};

TEST_F(VentanaMigra, ShowsItsControlsAndDefaultsUncutAtItsDefaultSize) {
    m_ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_ventana));
    EXPECT_EQ(m_ventana.windowTitle(), QStringLiteral("Migrador de Dozaviv Izuvi"));
    EXPECT_EQ(disposicion::Revisar(m_ventana, QStringLiteral("PrincipalMigra")), QStringList{});
    const TEntradaMigracion e = m_ventana.Entrada();
    // The expected path goes through the same m_rutas the window was given, so the test does not
    // depend on where the temporary folder lies.
    EXPECT_EQ(e.RutaGDB, m_rutas.Ruta(QStringLiteral("C:\\Datos Zarn\\Activos.GDB")));
    EXPECT_EQ(e.CarpetaLog, m_rutas.Ruta(QStringLiteral("C:\\Tempo\\")));
    EXPECT_EQ(e.AnoIni, QStringLiteral("2009"));
    EXPECT_EQ(e.MesIni, QStringLiteral("05"));
    EXPECT_EQ(e.BodegaGDB, QStringLiteral("101"));
    EXPECT_EQ(e.BodegaDOS, QStringLiteral("101"));
    EXPECT_FALSE(e.AlmacenDOS || e.Centros || e.Grupos || e.Unidades || e.Ubicaciones || e.Servicios ||
                 e.GruposContables || e.Materiales);
    // The box for the new warehouse is hidden, yet Entrada() still reports 101 for it.
    EXPECT_FALSE(hijo<QLineEdit>("Edbodgdb")->isVisible());
    EXPECT_TRUE(hijo<QLineEdit>("Edboddos")->isVisible());
    EXPECT_EQ(hijo<QLineEdit>("EdRutaGDB")->toolTip(), QStringLiteral("Ruta de la base de datos nueva de Activos"));
}

// The group starts disabled and each press of Space switches the button, so a test that needs the
// group enabled presses it once.
TEST_F(VentanaMigra, TheOldDataGroupFollowsTheWarehouseButton) {
    m_ventana.show();
    auto* grupo = hijo<QGroupBox>("PnDOS");
    auto* almacen = hijo<QRadioButton>("RbtnAlmacen");
    EXPECT_FALSE(grupo->isEnabled());
    almacen->setFocus();
    QTest::keyClick(almacen, Qt::Key_Space);
    EXPECT_TRUE(grupo->isEnabled());
    QTest::keyClick(almacen, Qt::Key_Space);
    EXPECT_FALSE(grupo->isEnabled());
}

TEST_F(VentanaMigra, TheBrowseButtonPutsTheChosenDatabaseInItsBox) {
    m_ventana.show();
    QTest::keyClick(hijo<QRadioButton>("RbtnAlmacen"), Qt::Key_Space);
    // The answer has to be waiting before the button is pressed, as the file question is asked
    // while the key is handled.
    m_ui.answerFile(QStringLiteral("/datos/OTRA.GDB"));
    auto* buscar = hijo<QPushButton>("BtnrutaGDB");
    buscar->setFocus();
    QTest::keyClick(buscar, Qt::Key_Space);
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls()[0].file.title, QStringLiteral("Ruta de Base Datos Activos"));
    EXPECT_EQ(hijo<QLineEdit>("EdRutaGDB")->text(), QStringLiteral("/datos/OTRA.GDB"));
    // The focus moves to the filled box, ready for correcting the path.
    EXPECT_EQ(m_ventana.focusWidget(), hijo<QLineEdit>("EdRutaGDB"));
}

TEST_F(VentanaMigra, AcceptRunsTheTickedStepsAndCancelCloses) {
    testsupport::EscribirDbf(dos(QStringLiteral("CENTROS.DBF")), "LDID/87",
                             {{"CODCEN", FTString, 2}, {"DESCEN", FTString, 40}}, {{"01", "ADMINISTRACION"}});
    m_ventana.show();
    QTest::keyClick(hijo<QRadioButton>("RbtnAlmacen"), Qt::Key_Space);
    const TEntradaMigracion e = entrada();
    // The defaults are cleared and the fixture's paths typed in, so the run reads the table
    // written above and writes to the test database.
    for (const auto& [nombre, valor] :
         {std::pair{"EdRutaGDB", e.RutaGDB}, std::pair{"EdRutaDOS", e.RutaDOS}, std::pair{"Edlog", e.CarpetaLog}}) {
        auto* caja = hijo<QLineEdit>(nombre);
        caja->clear();
        QTest::keyClicks(caja, valor);
    }
    auto* centros = hijo<QCheckBox>("ChkCentros");
    centros->setFocus();
    QTest::keyClick(centros, Qt::Key_Space);
    auto* aceptar = hijo<QPushButton>("BtnAceptar");
    aceptar->setFocus();
    QTest::keyClick(aceptar, Qt::Key_Space);
    // No message at all means the run ended without warnings or errors.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{});
    // The table holds centre 01 alone; 00 is in the database without coming from it.
    EXPECT_EQ(filas(QStringLiteral("SELECT CODCEN FROM CENTROS ORDER BY 1")), (QStringList{"00", "01"}));
    auto* cancelar = hijo<QPushButton>("BtnCancelar");
    cancelar->setFocus();
    QTest::keyClick(cancelar, Qt::Key_Space);
    EXPECT_FALSE(m_ventana.isVisible());
}

} // namespace
