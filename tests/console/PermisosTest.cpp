#include "console/U_Datos.h"
#include "console/U_DerechosUsuario.h"
#include "console/U_Permisos.h"
#include "console/U_Usuario.h"
#include "tests/console/ServicioVentanas.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The rights window of LUIS (8), shown for real, over a company with ADMIN (5), ANA (7) holding
// some codes, and the prefixes "01" and "02".
class PermisosTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        db::Attachment& e = m_datos.BDActual;
        e.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE, DESCRIPCION) VALUES (5, 'ADMIN', 'ADMIN')"));
        e.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '131')"));
        for (const char* prefijo : {"01", "02"})
            e.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES (?, 'PREFIJO')"),
                      {QString::fromLatin1(prefijo)});
        m_consolaDatos.InstalarReglasUsuarios(m_global);
        TDatos::Abrir(m_consolaDatos.TUsuarios);
        ASSERT_TRUE(m_consolaDatos.TUsuarios.locate(QStringLiteral("NOMBRE"), {QStringLiteral("LUIS")}));
    }
    // Grants codes to LUIS directly, as another console would.
    void otorgar(std::initializer_list<const char*> codigos) {
        for (const char* c : codigos)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (8, ?)"),
                                     {QString::fromLatin1(c)});
    }
    QStringList codigos(int usuid = 8) {
        return PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT CODIGO FROM DEUSUARIOS WHERE USUID = ") +
                                                    QString::number(usuid) + QStringLiteral(" ORDER BY CODIGO"));
    }
    void mostrar() { MostrarActiva(m_ventana); }
    void elegir(const char* titulo) {
        const QList<QListWidgetItem*> items =
            m_ventana.lstTablas->findItems(QString::fromUtf8(titulo), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << titulo;
        m_ventana.lstTablas->setCurrentItem(items.front());
    }
    QCheckBox* caja(const char* nombre) { return Hijo<QCheckBox>(m_ventana, nombre); }
    // The visible action boxes and whether each is ticked.
    QStringList marcas() {
        QStringList r;
        for (QCheckBox* c : m_ventana.Acciones)
            if (c->isVisible())
                r << c->text() + (c->isChecked() ? QStringLiteral("+") : QStringLiteral("-"));
        return r;
    }

    TDatos m_consolaDatos{m_datos};
    ServicioVentanas m_servicio;
    interaction::ScopedService m_alcance{m_servicio};
    TPermisos m_ventana{m_global, m_consolaDatos};
};

TEST_F(PermisosTest, SelectingAnEntryShowsItsBoxesAndWritesNothing) {
    otorgar({"131", "137", "024"});
    mostrar();
    EXPECT_EQ(m_ventana.windowTitle(), QStringLiteral("Permisos de Usuario"));
    ASSERT_EQ(m_ventana.lstTablas->count(), 31);
    EXPECT_EQ(m_ventana.lstTablas->currentRow(), 0);
    EXPECT_EQ(m_ventana.lstTablas->item(0)->text(), QStringLiteral("Articulos"));
    EXPECT_EQ(m_ventana.lstTablas->item(30)->text(), QStringLiteral("Avaluos"));
    const struct {
        const char* entrada;
        QStringList marcas;
    } casos[] = {
        {"Salidas", {"Insertar+", "Modificar-", "Borrar-", "Pop Menu-", "Asentar+", "Reversar-"}},
        {"Terceros", {"Insertar-", "Modificar-", "Borrar+", "Pop Menu-"}},
        {"Entradas", {"Insertar-", "Modificar-", "Borrar-", "Pop Menu-", "Asentar-", "Reversar-"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        elegir(c.entrada);
        EXPECT_EQ(marcas(), c.marcas);
    }
    // By the arrow keys too.
    m_ventana.lstTablas->setFocus();
    for (int vez = 0; vez < 5; ++vez)
        QTest::keyClick(m_ventana.lstTablas, Qt::Key_Down);
    EXPECT_EQ(codigos(), (QStringList{"024", "131", "137"})) << "selecting writes nothing";
    EXPECT_TRUE(m_servicio.messageTexts().isEmpty());
}

TEST_F(PermisosTest, TickingGrantsAndUntickingWithdrawsOneCode) {
    otorgar({"141"});
    mostrar();
    elegir("Traslados entre servicios");
    caja("chkAsentar")->click();
    EXPECT_EQ(codigos(), (QStringList{"141", "147"}));
    caja("chkAsentar")->click();
    EXPECT_EQ(codigos(), QStringList{"141"}) << "that row only";
    EXPECT_EQ(codigos(7), QStringList{"131"}) << "another user's codes stay";

    // "Seleccionar Todos" on a partly granted entry writes only the missing codes.
    m_ventana.btntodo->click();
    EXPECT_EQ(codigos(), (QStringList{"141", "142", "144", "146", "147", "148"}));
    m_ventana.btntodo->click();
    EXPECT_EQ(codigos().size(), 6) << "no second row";
    elegir("Articulos");
    m_ventana.btntodo->click();
    EXPECT_EQ(codigos().mid(0, 4), (QStringList{"041", "042", "044", "046"})) << "a table: four codes";
    EXPECT_EQ(codigos().size(), 10);
}

TEST_F(PermisosTest, ACodeAlreadyHeldIsNotInsertedTwice) {
    mostrar();
    elegir("Salidas");
    otorgar({"131"}); // granted elsewhere after the window read the codes
    UDerechosUsuario::Cargar(m_consolaDatos, 8);
    caja("chkInsertar")->click();
    EXPECT_EQ(codigos(), QStringList{"131"});
}

TEST_F(PermisosTest, EachSpecificBoxWritesItsCode) {
    otorgar({"x03"});
    mostrar();
    EXPECT_TRUE(caja("chkEstado")->isChecked()) << "codes compared without regard to case";
    const char* nombres[] = {"chkSupervisor",    "chkAnular",         "chkUbicacion",
                             "chkMaterialAdmin", "chkActaCompromiso", "chkActaAsignacion"};
    m_ventana.PageControl1->setCurrentIndex(1);
    for (const char* n : nombres)
        caja(n)->click();
    EXPECT_EQ(codigos(), (QStringList{"119", "X01", "X02", "X04", "X05", "X06", "x03"}));
    caja("chkEstado")->click();
    EXPECT_FALSE(codigos().contains(QStringLiteral("x03")));
}

TEST_F(PermisosTest, ThePrefixIsStoredWhenItExists) {
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_LUIS"), QStringLiteral("01"));
    mostrar();
    m_ventana.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(m_ventana.Edprefijo->text(), QStringLiteral("01"));
    const auto salir = [&](const QString& texto) {
        m_servicio.clearCalls();
        m_ventana.Edprefijo->setFocus();
        m_ventana.Edprefijo->setText(texto);
        caja("chkSupervisor")->setFocus(Qt::TabFocusReason);
    };
    salir(QStringLiteral("ZZ"));
    EXPECT_EQ(m_servicio.messageTexts(), QStringList{QStringLiteral("El Prefijo NO Existe.")});
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_PREF_LUIS")), QStringLiteral("01")) << "unchanged";
    EXPECT_EQ(m_ventana.focusWidget(), m_ventana.Edprefijo);
    salir(QStringLiteral("02"));
    EXPECT_TRUE(m_servicio.messageTexts().isEmpty());
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_PREF_LUIS")), QStringLiteral("02"));
    salir(QString());
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_PREF_LUIS")), QString());
    EXPECT_FALSE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT 1 FROM VARIOS WHERE VARIAB = 'GAF_PREF_LUIS'")).isNull())
        << "stored empty";

    // The picker: Space opens it; left without a choice the text stays, a choice replaces it.
    m_ventana.Edprefijo->setFocus();
    m_ventana.Edprefijo->setText(QStringLiteral("01"));
    m_servicio.answerModal(QStringLiteral("TPrefijo"), {false, {}});
    QTest::keyClick(m_ventana.Edprefijo, Qt::Key_Space);
    EXPECT_EQ(m_ventana.Edprefijo->text(), QStringLiteral("01"));
    m_servicio.answerModal(QStringLiteral("TPrefijo"), {true, {{QStringLiteral("codigo"), QStringLiteral("02")}}});
    m_ventana.Btnprefijo->click();
    EXPECT_EQ(m_ventana.Edprefijo->text(), QStringLiteral("02"));
    EXPECT_EQ(m_ventana.focusWidget(), m_ventana.Edprefijo);
    EXPECT_TRUE(m_servicio.unusedAnswers().isEmpty());
}

TEST_F(PermisosTest, TheUsersWindowOpensTheRightsOfAnyUserButAdmin) {
    TUsuario usuarios(m_global, m_consolaDatos);
    MostrarActiva(usuarios);
    ASSERT_TRUE(m_consolaDatos.TUsuarios.locate(QStringLiteral("NOMBRE"), {QStringLiteral("ADMIN")}));
    usuarios.btnPermisos->click();
    EXPECT_EQ(m_servicio.messageTexts(),
              QStringList{QStringLiteral("No se pueden modificar los permisos del Usuario ADMIN")});
    EXPECT_TRUE(m_servicio.pedidas.empty()) << "opens nothing";
    ASSERT_TRUE(m_consolaDatos.TUsuarios.locate(QStringLiteral("NOMBRE"), {QStringLiteral("ANA")}));
    m_servicio.answerModal(QStringLiteral("TPermisos"), {false, {}});
    usuarios.btnPermisos->click();
    ASSERT_EQ(m_servicio.pedidas.size(), 1u);
    EXPECT_EQ(m_servicio.pedidas.front().first, QStringLiteral("TPermisos"));
    EXPECT_EQ(usuarios.focusWidget(), usuarios.DBGdDatos);
}

} // namespace
