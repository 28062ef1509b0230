// The user menu through the main window: the entries of Especificos/MENU.txt built into its menu
// after the rights walk, each running its custom event when clicked.
#include "app/U_PrincipalAc.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_GlobalI.h"
#include "tests/support/Disposicion.h"
#include "tests/support/EventoPrueba.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// Each test starts with the main window already configured and shown, and reads its live QAction
// tree instead of the file behind it.
class MenuUsuarioVentana : public EventoPrueba {
protected:
    // The rights row, the menu file and the two events are in place before the window is made and
    // configured, so its first pass already finds them.
    void SetUp() override {
        EventoPrueba::SetUp();
        // ANA holds the change of period only: Terceros is hidden from her.
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, 'A14')"));
        // The weekly customer-service notice was shown today.
        m_global.GrabaVariable(QStringLiteral("GMOSTRARINFOSAC7"), TLib::TextoFecha(QDate::currentDate()));
        QDir().mkpath(m_folder.file(QStringLiteral("Especificos")));
        QFile f(m_folder.file(QStringLiteral("Especificos/Menu.txt")));
        // A fatal failure here leaves SetUp early, and the framework then skips the test body,
        // which would otherwise dereference a null m_principal.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Fields are split by colons: in the second line Eventos is the parent, SUB the kind,
        // Saludo the caption and SALUDO the event. An empty parent puts the heading on the menu
        // bar, and the Tesmar line must yield no entry.
        f.write("Bienor::SUB:&Eventos:\r\n"
                "Bienor:Eventos:SUB:Saludo:SALUDO\r\n"
                "Bienor:Eventos:SUB:Fallido:FALLIDO\r\n"
                "Bienor:Terceros:ITEM:Terceros Especiales:TERCEROS\r\n"
                "Bienor:Herramientas:SUB:Utilidades del Cliente:\r\n"
                "Bienor:Utilidades del Cliente:SUB:Copiar Datos:COPIAR\r\n"
                "Tesmar:Herramientas:ITEM:Solo Consola:CONSOLA\r\n");
        // Closing flushes the buffered text, so the window reads a complete file.
        f.close();
        evento(QStringLiteral("SALUDO"), QStringLiteral("begin Zarn_GE_Retorna(Zarn_GE_LeeParam(1) + '-hecho'); end."));
        evento(QStringLiteral("FALLIDO"), QStringLiteral("begin Zarn_BD_sql(1, 'select nada from noexiste'); end."));
        m_principal = std::make_unique<TPrincipalAc>(m_global, m_ac, m_gi);
        m_principal->AplicarConfiguracion();
        m_principal->show();
    }
    QMenuBar* barra() const { return m_principal->menuBar(); }
    // The visible captions of a level, the user menu's entries marked with "+".
    static QStringList Titulos(const QList<QAction*>& acciones) {
        QStringList t;
        for (QAction* a : acciones)
            if (a->isVisible() && !a->isSeparator())
                t << (a->property("evento").isValid() ? QStringLiteral("+") : QString()) + a->text().trimmed();
        return t;
    }
    // Looks only at the menu bar's own actions and compares captions without the mnemonic mark, so
    // "&Eventos" answers to "Eventos". Gives null when no caption matches or the action has no
    // submenu.
    QMenu* menu(const char* titulo) const {
        for (QAction* a : barra()->actions())
            if (a->text().remove(u'&').trimmed() == QLatin1String(titulo))
                return a->menu();
        return nullptr;
    }
    // The search is recursive and includes hidden actions and separators, so an entry built twice
    // at any depth raises the count.
    int cuantas() const { return static_cast<int>(m_principal->findChildren<QAction*>().size()); }

    // Declared before m_principal, and so destroyed after the window that was constructed with
    // them.
    TGLobalAC m_ac{m_global};
    TGlobalI m_gi;
    std::unique_ptr<TPrincipalAc> m_principal;
};

TEST_F(MenuUsuarioVentana, TheEntriesAreBuiltIntoTheMenuAfterTheRightsWalk) {
    const QStringList superiores = Titulos(barra()->actions());
    ASSERT_FALSE(superiores.isEmpty());
    EXPECT_EQ(superiores.first(), QStringLiteral("+&Eventos")) << "a submenu heading first on the menu bar";
    ASSERT_NE(menu("Eventos"), nullptr);
    // Saludo comes first in the file, but Fallido is then inserted ahead of it, so the order is
    // reversed: index 0 is Fallido and index 1 is Saludo.
    EXPECT_EQ(Titulos(menu("Eventos")->actions()), (QStringList{QStringLiteral("+Fallido"), QStringLiteral("+Saludo")}))
        << "each submenu entry placed first inside its item";
    QAction* saludo = menu("Eventos")->actions().at(1);
    EXPECT_EQ(saludo->property("evento").toString(), QStringLiteral("SALUDO"));
    EXPECT_EQ(saludo->property("imagen").toInt(), 20);
    EXPECT_FALSE(saludo->icon().isNull());
    EXPECT_TRUE(barra()->actions().first()->icon().isNull()) << "the menu bar shows the caption";

    const QStringList archivo = Titulos(menu("Archivo")->actions());
    // The list is searched for whole captions, so "+Terceros Especiales" cannot count as
    // "Terceros".
    EXPECT_FALSE(archivo.contains(QStringLiteral("Terceros"))) << "hidden by the rights walk";
    EXPECT_TRUE(archivo.contains(QStringLiteral("+Terceros Especiales")))
        << "an entry is not subject to menu rights: " << archivo.join(u'|').toStdString();
    const QStringList herramientas = Titulos(menu("Herramientas")->actions());
    ASSERT_FALSE(herramientas.isEmpty());
    EXPECT_EQ(herramientas.first(), QStringLiteral("+Utilidades del Cliente"));
    EXPECT_FALSE(herramientas.contains(QStringLiteral("+Solo Consola")));
    // Utilidades del Cliente has no event of its own; it gains a menu because the Copiar Datos
    // line names it as parent.
    QMenu* utilidades = menu("Herramientas")->actions().first()->menu();
    ASSERT_NE(utilidades, nullptr) << "a heading given an entry becomes a submenu";
    EXPECT_EQ(Titulos(utilidades->actions()), QStringList{QStringLiteral("+Copiar Datos")});

    // SetUp has already applied the settings once, so this baseline includes the user entries.
    const int antes = cuantas();
    m_principal->AplicarConfiguracion();
    EXPECT_EQ(cuantas(), antes) << "a second application of the settings adds nothing";
    EXPECT_TRUE(Titulos(menu("Archivo")->actions()).contains(QStringLiteral("+Terceros Especiales")))
        << "the next rights walk leaves the entries shown";

    EXPECT_TRUE(disposicion::Revisar(*m_principal, QStringLiteral("PrincipalAc con menu de usuario")).isEmpty());
    for (const char* nombre : {"Eventos", "Archivo", "Herramientas"}) {
        QMenu* m = menu(nombre);
        // popup() returns at once, unlike exec(), which lets the loop wait for the menu, check its
        // layout and hide it before the next one.
        m->popup(m_principal->mapToGlobal(QPoint(0, barra()->height())));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
        EXPECT_TRUE(disposicion::Revisar(*m, QStringLiteral("Menu de usuario ") + QLatin1String(nombre)).isEmpty());
        m->hide();
    }
}

TEST_F(MenuUsuarioVentana, AClickRunsTheEventWithTheParametersAsTheyAre) {
    // SALUDO reads this through Zarn_GE_LeeParam(1) and appends '-hecho', so "P1" comes back as
    // "P1-hecho" in Retorno.
    m_global.Parametro1 = QStringLiteral("P1");
    menu("Eventos")->actions().at(1)->trigger();
    EXPECT_EQ(m_global.Retorno, QStringLiteral("P1-hecho"));
    EXPECT_EQ(m_global.Parametro1, QStringLiteral("P1"));
    // Also proves that the single message counted below comes from the failing event.
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());

    menu("Eventos")->actions().at(0)->trigger();
    ASSERT_EQ(m_ui.messageTexts().size(), 1) << "the event's error is told";
    EXPECT_EQ(m_ui.messages().at(0).kind, interaction::MessageKind::Error);
    EXPECT_TRUE(m_ui.messageTexts().at(0).contains(QStringLiteral("NOEXISTE")))
        << m_ui.messageTexts().at(0).toStdString();

    // Drops the error just recorded, so the empty list below speaks for the last click alone.
    // COPIAR was never registered in SetUp.
    m_ui.clearCalls();
    menu("Herramientas")->actions().first()->menu()->actions().first()->trigger();
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << "an entry whose event does not exist runs nothing";
}

} // namespace
