/*
 * Checks how entries from a text file are merged into a menu tree. A test writes the file into a
 * temporary folder, loads it over a sample menu and compares the tree, drawn as one line of text,
 * with the expected drawing. TGlobalC keeps a flag once the file has been read, so a test that
 * loads several files has to clear it before each load.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_MenuUsuario.h"
#include "app/U_Permisos.h"
#include "platform/interaction/ScriptedService.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TMenuItem Item(const char* caption, std::vector<TMenuItem> hijos = {}) {
    TMenuItem item;
    item.Caption = QString::fromUtf8(caption);
    item.Hijos = std::move(hijos);
    return item;
}

// A menu like the main window's, with its captions' ampersands and trailing blanks, two items
// captioned Mantenimiento and a level whose last item holds a Calculadora of its own.
std::vector<TMenuItem> Menu() {
    // Built anew on each call and returned by value, so a test may change its tree without
    // touching another's.
    return {Item("&Archivo   ",
                 {Item("Terceros"), Item("Tablas ", {Item("Bancos"), Item("Ciudades")}), Item("-"), Item("Salir")}),
            Item("&Movimientos   ",
                 {Item("Mantenimiento", {Item("Programación de Mantenimiento")}), Item("Traslado entre Servicios")}),
            Item("&Imprimir   ", {Item("Inventario", {Item("Inventario Físico"), Item("Inventario por Servicio")}),
                                  Item("Mantenimiento", {Item("Ejecución de Mantenimiento")})}),
            Item("&Herramientas   ",
                 {Item("Calculadora"), Item("Importa Archivo Plano"), Item("Utilidades", {Item("Calculadora")})})};
}

// The tree as text: each item's caption without its ampersands, trimmed; an entry of the user menu as "+caption=event
// [image]", the children in brackets.
QString Dibujo(const std::vector<TMenuItem>& items) {
    QStringList partes;
    for (const TMenuItem& i : items) {
        // Ampersands and outer blanks are dropped from the drawing alone; the tree keeps its
        // captions as they are.
        QString p = QString(i.Caption).remove(u'&').trimmed();
        // An added entry looks like +Usuario=USUARIO[20], which sets it apart from an original
        // item with the same caption.
        if (i.Agregado)
            p = u'+' + p + u'=' + i.Evento + u'[' + QString::number(i.Imagen) + u']';
        // Children are drawn by the same function, as in Tablas(Bancos Ciudades); an item without
        // children gets no brackets.
        if (!i.Hijos.empty())
            p += u'(' + Dibujo(i.Hijos) + u')';
        partes << p;
    }
    return partes.join(u' ');
}

class MenuUsuario : public ::testing::Test {
protected:
    // Points the program's paths at the temporary folder, so the menu file is looked for there.
    void SetUp() override { m_global.Rutas = TRutas(m_carpeta.path()); }
    void escribir(const QStringList& lineas, const QString& archivo = QStringLiteral("Especificos/MENU.txt")) {
        QDir().mkpath(QFileInfo(m_carpeta.file(archivo)).path());
        QFile f(m_carpeta.file(archivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is written with CR LF line ends and one byte per character, so an accented
        // caption such as Físico matches only if the reader decodes it as Latin-1.
        f.write(lineas.join(QStringLiteral("\r\n")).toLatin1());
    }
    // Starts from a fresh menu but shares the loaded flag of m_global: once a file has been read,
    // a further call returns the plain menu until the flag is cleared.
    QString cargar() {
        std::vector<TMenuItem> menu = Menu();
        m_global.CargarMenuUsuario(menu, QStringLiteral("Bienor"), 20);
        return Dibujo(menu);
    }

    testsupport::TempFolder m_carpeta;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_alcance{m_ui};
};

const QString kSinCambio = Dibujo(Menu());

TEST_F(MenuUsuario, EachLineOfTheFileIsPlacedAsItsFieldsSay) {
    // The fields of a line are program, path, kind, caption and event. ITEM places the entry after
    // the item the path leads to, SUB places it first among that item's children, and an empty
    // path with SUB means the menu bar.
    const struct {
        const char* caso;
        const char* linea;
        const char* cambio; // the part of the drawing that changes, and what it becomes
        const char* queda;
    } casos[] = {
        {"an item after a menu-bar item", "Bienor:Herramientas:ITEM:Mis Eventos:EVENTO1",
         "Herramientas(Calculadora Importa Archivo Plano Utilidades(Calculadora))",
         "Herramientas(Calculadora Importa Archivo Plano Utilidades(Calculadora)) +Mis Eventos=EVENTO1[20]"},
        {"a submenu heading first inside an item with an ampersand, small letters",
         "bienor:Archivo:sub:Especiales:", "Archivo(Terceros", "Archivo(+Especiales=[20] Terceros"},
        {"a submenu entry first on the menu bar", "BIENOR::SUB:Usuario:USUARIO", "Archivo(Terceros",
         "+Usuario=USUARIO[20] Archivo(Terceros"},
        {"a path reaching deep", "Bienor:Imprimir,Inventario,Inventario Físico:ITEM:Conteo:CONTEO",
         "Inventario Físico Inventario por Servicio", "Inventario Físico +Conteo=CONTEO[20] Inventario por Servicio"},
        {"a first segment naming an item at any depth, the path's captions with ampersands and blanks",
         "Bienor: &tablas ,BANCOS :Item:Cuentas:CUENTAS", "Bancos Ciudades", "Bancos +Cuentas=CUENTAS[20] Ciudades"},
        {"a submenu entry inside a plain item", "Bienor:Archivo,Terceros:SUB:Especiales:", "Terceros Tablas",
         "Terceros(+Especiales=[20]) Tablas"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_global.MenuUsuarioCargado = false;
        escribir({QString::fromUtf8(c.linea)});
        QString esperado = kSinCambio;
        // Guards the replacement below: if the fragment were not in the drawing, nothing would be
        // replaced and the case would expect an unchanged menu.
        ASSERT_TRUE(esperado.contains(QString::fromUtf8(c.cambio)));
        esperado.replace(QString::fromUtf8(c.cambio), QString::fromUtf8(c.queda));
        EXPECT_EQ(cargar(), esperado);
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(MenuUsuario, LinesWithoutExactlyFourColonsOrForAnotherProgramAddNothing) {
    // In turn: five colons, three colons, another program, an empty line, a line without colons,
    // and a well-formed line whose path names no item.
    for (const char* linea :
         {"Bienor:Herramientas:ITEM:Cinco:EVENTO:X", "Bienor:Herramientas:ITEM:Tres",
          "Tesmar:Herramientas:ITEM:Consola:EVENTO", "", "; Bienor menu", "Bienor:No Existe:ITEM:Nada:EVENTO"}) {
        SCOPED_TRACE(linea);
        m_global.MenuUsuarioCargado = false;
        escribir({QString::fromUtf8(linea)});
        EXPECT_EQ(cargar(), kSinCambio);
    }
}

TEST_F(MenuUsuario, EveryMatchGetsAnEntryTheLastItemOfALevelIncluded) {
    // Mantenimiento stands under both Movimientos and Imprimir, and both get the entry.
    // Programación de Mantenimiento gets none, as the whole caption has to match.
    escribir({QStringLiteral("Bienor:Mantenimiento:ITEM:Revisión:REVISAR"),
              QStringLiteral("Bienor:Calculadora:ITEM:Conversor:CONVERTIR")});
    EXPECT_EQ(cargar(), QStringLiteral("Archivo(Terceros Tablas(Bancos Ciudades) - Salir) "
                                       "Movimientos(Mantenimiento(Programación de Mantenimiento) +Revisión=REVISAR[20] "
                                       "Traslado entre Servicios) "
                                       "Imprimir(Inventario(Inventario Físico Inventario por Servicio) "
                                       "Mantenimiento(Ejecución de Mantenimiento) +Revisión=REVISAR[20]) "
                                       "Herramientas(Calculadora +Conversor=CONVERTIR[20] Importa Archivo Plano "
                                       "Utilidades(Calculadora +Conversor=CONVERTIR[20]))"));
}

TEST_F(MenuUsuario, TheFileIsReadOncePerRunAndFoundWhateverItsCase) {
    // One tree is kept through the three calls, so an entry added twice would show in the drawing.
    std::vector<TMenuItem> menu = Menu();
    m_global.CargarMenuUsuario(menu, QStringLiteral("Bienor"), 20);
    // The flag stays false when there is no file, which lets a later call still load one.
    EXPECT_FALSE(m_global.MenuUsuarioCargado) << "no file: nothing read, nothing added";
    EXPECT_EQ(Dibujo(menu), kSinCambio);

    // The second line names the item that the first one adds, so lines must be applied in file
    // order. Folder and file names differ in case from those used elsewhere here, which matters on
    // a case-sensitive file system.
    escribir({QStringLiteral("Bienor::SUB:Usuario:"), QStringLiteral("Bienor:Usuario:ITEM:Listado:LISTADO")},
             QStringLiteral("ESPECIFICOS/menu.TXT"));
    m_global.CargarMenuUsuario(menu, QStringLiteral("Bienor"), 20);
    EXPECT_TRUE(m_global.MenuUsuarioCargado);
    const QString cargado = Dibujo(menu);
    EXPECT_TRUE(cargado.startsWith(QStringLiteral("+Usuario=[20] +Listado=LISTADO[20] Archivo(")))
        << cargado.toStdString() << ": an ordinary entry goes after its item, on the menu bar as well";
    m_global.CargarMenuUsuario(menu, QStringLiteral("Bienor"), 20);
    EXPECT_EQ(Dibujo(menu), cargado) << "a second call adds nothing";
}

TEST_F(MenuUsuario, ACaptionIsComparedWithoutAmpersandsBlanksOrCase) {
    // The ampersand goes even from the middle of a word, and the blanks at both ends go with it.
    EXPECT_EQ(UMenuUsuario::Titulo(QStringLiteral(" A&yuda   ")), QStringLiteral("AYUDA"));
    // A doubled ampersand is dropped whole, not kept as a literal one, and the accented ó gets its
    // capital.
    EXPECT_EQ(UMenuUsuario::Titulo(QStringLiteral("&&Códigos")), QStringLiteral("CÓDIGOS"));
}

} // namespace
