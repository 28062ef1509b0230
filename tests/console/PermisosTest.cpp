/*
 * Drives the console's windows for user rights, menu access and permitted groups and warehouses
 * over a test company, and checks the rows, marks and messages they leave. A test grants codes by
 * SQL, shows a window, clicks or types, and reads the tables back. The position of the shared user
 * table decides whose rights are edited, and the codes read by UDerechosUsuario::Cargar are shared
 * by the rights and menu windows. Messages and requests for modal windows end in one recording
 * service, so the answer to a modal window must be queued before the action that opens it.
 */
#include "app/U_DatosC.h"
#include "app/U_Permisos.h"
#include "app/U_PrincipalAc.h"
#include "console/U_Datos.h"
#include "console/U_DerechosUsuario.h"
#include "console/U_GrupmatPermitidos.h"
#include "console/U_Menus.h"
#include "console/U_MenusUsuario.h"
#include "console/U_Permisos.h"
#include "console/U_Usuario.h"
#include "tests/console/ServicioVentanas.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The rights window of LUIS (8), shown for real, over a company with ADMIN (5), ANA (7) holding
// some codes, and the prefixes "01" and "02".
class PermisosTest : public EmpresaPrueba {
protected:
    // The rows go in before the user table is opened, and locate() comes last because it leaves
    // the table on LUIS, the user whose rights the window edits. If it fails, the fatal assertion
    // keeps the test body from running.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        db::Attachment& e = m_datos.BDActual;
        e.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE, DESCRIPCION) VALUES (5, 'ADMIN', 'ADMIN')"));
        // ANA holds a code that some tests also grant to LUIS, so a statement that forgot to
        // filter by user would show in her rows or in his.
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
        // The rows go straight to the table, so a window or code list that has already read the
        // rights does not learn of them until it reads again.
        for (const char* c : codigos)
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (8, ?)"),
                                     {QString::fromLatin1(c)});
    }
    // The lists come sorted by the database: digits, then upper case, then lower case, as in
    // "119", "X06", "x03". Expected lists must be written in that order.
    QStringList codigos(int usuid = 8) {
        return PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT CODIGO FROM DEUSUARIOS WHERE USUID = ") +
                                                    QString::number(usuid) + QStringLiteral(" ORDER BY CODIGO"));
    }
    void mostrar() { MostrarActiva(m_ventana); }
    // A failed assertion here leaves only this helper, not the calling test, which would go on
    // with the former entry still selected.
    void elegir(const char* titulo) {
        const QList<QListWidgetItem*> items =
            m_ventana.lstTablas->findItems(QString::fromUtf8(titulo), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << titulo;
        m_ventana.lstTablas->setCurrentItem(items.front());
    }
    int cuentaFilas(const char* tabla, int usuid) {
        // The table name is joined into the text because SQL takes no parameter for a name; the
        // user number is bound.
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla) + QStringLiteral(" WHERE USUID = ?"),
                    {usuid})
            .toInt();
    }
    QCheckBox* caja(const char* nombre) { return Hijo<QCheckBox>(m_ventana, nombre); }
    // The visible action boxes and whether each is ticked.
    QStringList marcas() {
        QStringList r;
        // isVisible() is false for every child of a window that is not shown, so mostrar() must
        // have run or the list comes out empty. Boxes hidden for the current entry are left out:
        // "Salidas" gives six, "Terceros" four.
        for (QCheckBox* c : m_ventana.Acciones)
            if (c->isVisible())
                r << c->text() + (c->isChecked() ? QStringLiteral("+") : QStringLiteral("-"));
        return r;
    }

    // Members are built in this order and before SetUp(), so the window exists before LUIS is
    // located and can take the user only later, when shown. They are destroyed in reverse, so the
    // window goes while its data and the service still stand.
    TDatos m_consolaDatos{m_datos};
    ServicioVentanas m_servicio;
    interaction::ScopedService m_alcance{m_servicio};
    TPermisos m_ventana{m_global, m_consolaDatos};
};

TEST_F(PermisosTest, SelectingAnEntryShowsItsBoxesAndWritesNothing) {
    otorgar({"131", "137", "024"});
    mostrar();
    EXPECT_EQ(m_ventana.windowTitle(), QStringLiteral("Permisos de Usuario: LUIS")) << "names the user edited";
    ASSERT_EQ(m_ventana.lstTablas->count(), 31);
    EXPECT_EQ(m_ventana.lstTablas->currentRow(), 0);
    EXPECT_EQ(m_ventana.lstTablas->item(0)->text(), QStringLiteral("Articulos"));
    EXPECT_EQ(m_ventana.lstTablas->item(30)->text(), QStringLiteral("Avaluos"));
    // The last digit of a code picks the box and the digits before it the entry: 131 ticks
    // Insertar and 137 Asentar under "Salidas", 024 ticks Borrar under "Terceros". "Entradas" has
    // no held code, so a mark left over from an earlier entry would show there.
    const struct {
        const char* entrada;
        QStringList marcas;
    } casos[] = {
        {"Salidas", {"Insertar+", "Modificar-", "Borrar-", "Pop Menu-", "Asentar+", "Reversar-"}},
        {"Terceros", {"Insertar-", "Modificar-", "Borrar+", "Pop Menu-"}},
        {"Entradas", {"Insertar-", "Modificar-", "Borrar-", "Pop Menu-", "Asentar-", "Reversar-"}},
    };
    // The order takes the boxes from six to four and back to six, so the last two have to be
    // hidden and then shown again.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        elegir(c.entrada);
        EXPECT_EQ(marcas(), c.marcas);
    }
    // By the arrow keys too.
    m_ventana.lstTablas->setFocus();
    for (int vez = 0; vez < 5; ++vez)
        QTest::keyClick(m_ventana.lstTablas, Qt::Key_Down);
    // Moving to another entry changes the ticks from code; if that counted as a click by the user,
    // codes would be inserted or deleted here.
    EXPECT_EQ(codigos(), (QStringList{"024", "131", "137"})) << "selecting writes nothing";
    EXPECT_TRUE(m_servicio.messageTexts().isEmpty());
}

TEST_F(PermisosTest, TickingGrantsAndUntickingWithdrawsOneCode) {
    otorgar({"141"});
    mostrar();
    elegir("Traslados entre servicios");
    // Each click writes at once, with no save step: the first inserts 147 and the second deletes
    // it again, leaving 141, which belongs to the same entry.
    caja("chkAsentar")->click();
    EXPECT_EQ(codigos(), (QStringList{"141", "147"}));
    caja("chkAsentar")->click();
    EXPECT_EQ(codigos(), QStringList{"141"}) << "that row only";
    EXPECT_EQ(codigos(7), QStringList{"131"}) << "another user's codes stay";

    // "Seleccionar Todos" on a partly granted entry writes only the missing codes.
    m_ventana.btntodo->click();
    EXPECT_EQ(codigos(), (QStringList{"141", "142", "144", "146", "147", "148"}));
    // Every box is ticked by now, so a second press finds nothing missing and the count stays at
    // six.
    m_ventana.btntodo->click();
    EXPECT_EQ(codigos().size(), 6) << "no second row";
    elegir("Articulos");
    m_ventana.btntodo->click();
    EXPECT_EQ(codigos().mid(0, 4), (QStringList{"041", "042", "044", "046"})) << "a table: four codes";
    // The six codes of the transfers entry plus the four of "Articulos".
    EXPECT_EQ(codigos().size(), 10);
}

TEST_F(PermisosTest, ACodeAlreadyHeldIsNotInsertedTwice) {
    mostrar();
    elegir("Salidas");
    otorgar({"131"}); // granted elsewhere after the window read the codes
    // This renews the list of held codes but leaves the box on screen unticked, so the click below
    // is a grant of a code that is already in the list. The grant has to consult that list before
    // it inserts.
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
    // The tick of chkEstado was checked before turning to this page, so the marks must be loaded
    // when the window is shown, not when the page is opened.
    m_ventana.PageControl1->setCurrentIndex(1);
    for (const char* n : nombres)
        caja(n)->click();
    EXPECT_EQ(codigos(), (QStringList{"119", "X01", "X02", "X04", "X05", "X06", "x03"}));
    // The stored row is "x03" in lower case, so withdrawing must find it without regard to case,
    // just as ticking the box did.
    caja("chkEstado")->click();
    EXPECT_FALSE(codigos().contains(QStringLiteral("x03")));
}

TEST_F(PermisosTest, ThePrefixIsStoredWhenItExists) {
    // The prefix is kept in a variable whose name ends in the user's name. It must be stored
    // before the window is shown, which is when the field is filled.
    m_global.GrabaVariable(QStringLiteral("GAF_PREF_LUIS"), QStringLiteral("01"));
    mostrar();
    m_ventana.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(m_ventana.Edprefijo->text(), QStringLiteral("01"));
    // Imitates typing a prefix and leaving the field: the check runs when the focus moves on.
    // Calls are cleared first so that the messages seen afterwards belong to this attempt alone.
    // The focus goes to a box on the same page, since a hidden widget cannot take it.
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
    // LeeVariable() gives an empty text here, which alone does not tell an empty value from a
    // missing row. The direct query does: it is null only if the row is gone.
    EXPECT_FALSE(
        m_datos.BDActual.scalar(QStringLiteral("SELECT 1 FROM VARIOS WHERE VARIAB = 'GAF_PREF_LUIS'")).isNull())
        << "stored empty";

    // The picker: Space opens it; left without a choice the text stays, a choice replaces it.
    m_ventana.Edprefijo->setFocus();
    m_ventana.Edprefijo->setText(QStringLiteral("01"));
    // The first value of an answer says whether a choice was made, the second carries the chosen
    // values by name.
    m_servicio.answerModal(QStringLiteral("TPrefijo"), {false, {}});
    QTest::keyClick(m_ventana.Edprefijo, Qt::Key_Space);
    EXPECT_EQ(m_ventana.Edprefijo->text(), QStringLiteral("01"));
    m_servicio.answerModal(QStringLiteral("TPrefijo"), {true, {{QStringLiteral("codigo"), QStringLiteral("02")}}});
    m_ventana.Btnprefijo->click();
    EXPECT_EQ(m_ventana.Edprefijo->text(), QStringLiteral("02"));
    EXPECT_EQ(m_ventana.focusWidget(), m_ventana.Edprefijo);
    // Both answers were used, so both Space and the button did open the picker. Without this, the
    // unchanged "01" above would also pass if Space did nothing.
    EXPECT_TRUE(m_servicio.unusedAnswers().isEmpty());
}

TEST_F(PermisosTest, TheUsersWindowOpensTheRightsOfAnyUserButAdmin) {
    TUsuario usuarios(m_global, m_consolaDatos);
    MostrarActiva(usuarios);
    // The button acts on the current row of the user table that the window shares with the
    // fixture, so locate() is what chooses the user.
    ASSERT_TRUE(m_consolaDatos.TUsuarios.locate(QStringLiteral("NOMBRE"), {QStringLiteral("ADMIN")}));
    usuarios.btnPermisos->click();
    EXPECT_EQ(m_servicio.messageTexts(),
              QStringList{QStringLiteral("No se pueden modificar los permisos del Usuario ADMIN")});
    EXPECT_TRUE(m_servicio.pedidas.empty()) << "opens nothing";
    ASSERT_TRUE(m_consolaDatos.TUsuarios.locate(QStringLiteral("NOMBRE"), {QStringLiteral("ANA")}));
    m_servicio.answerModal(QStringLiteral("TPermisos"), {false, {}});
    usuarios.btnPermisos->click();
    // Exactly one request in all: the refusal for ADMIN added none, and ANA's click added this
    // one.
    ASSERT_EQ(m_servicio.pedidas.size(), 1u);
    EXPECT_EQ(m_servicio.pedidas.front().first, QStringLiteral("TPermisos"));
    EXPECT_EQ(usuarios.focusWidget(), usuarios.DBGdDatos);
}

// The menu window of LUIS, after the rights window read his codes.
class MenusTest : public PermisosTest {
protected:
    // This first read finds LUIS without codes. Tests that grant some afterwards call Cargar again
    // before they show the menu window, which takes its marks from what was read.
    void SetUp() override {
        PermisosTest::SetUp();
        UDerechosUsuario::Cargar(m_consolaDatos, 8);
    }
    // Lists the ticked items by the code stored in each action. That is the tree's own spelling,
    // so a right held as "a01" is listed as "A01".
    QStringList marcadas() {
        QStringList r;
        for (const QAction* a : m_menus.Items)
            if (a->isChecked())
                r << a->data().toString();
        return r;
    }
    static QStringList codigosArbol() {
        QStringList r;
        // A header has an empty code, not a null one: the first character is read without a null
        // check, so every entry of the tree must have a string.
        for (const UMenusUsuario::TItem& i : UMenusUsuario::Arbol())
            if (*i.codigo)
                r << QString::fromLatin1(i.codigo);
        return r;
    }
    TMenus m_menus{m_consolaDatos};
};

TEST_F(MenusTest, AUserWithoutCodesOpensClearedAndSavingUnchangedWritesNothing) {
    // 131 is not a code of the menu tree, so it must neither mark an item nor be withdrawn when
    // the window saves.
    otorgar({"131"});
    UDerechosUsuario::Cargar(m_consolaDatos, 8);
    MostrarActiva(m_menus);
    EXPECT_EQ(m_menus.windowTitle(), QStringLiteral("Acceso a Menu Dozaviv Izuvi"));
    EXPECT_TRUE(marcadas().isEmpty());
    m_menus.btnAceptar->click();
    EXPECT_FALSE(m_menus.isVisible()) << "Guardar closes";
    EXPECT_EQ(codigos(), QStringList{"131"});
}

TEST_F(MenusTest, SelectAllThenCancelWritesNothingAndThenSaveInsertsTheMissingCodes) {
    otorgar({"a01", "B09", "131"});
    UDerechosUsuario::Cargar(m_consolaDatos, 8);
    MostrarActiva(m_menus);
    EXPECT_EQ(marcadas(), (QStringList{"A01", "B09"})) << "codes compared without regard to case";
    m_menus.btnMarcarTodas->click();
    EXPECT_EQ(marcadas().size(), static_cast<qsizetype>(m_menus.Items.size()));
    m_menus.btnCancelar->click();
    EXPECT_EQ(codigos(), (QStringList{"131", "B09", "a01"}));
    // The window object is the same one that was cancelled with everything ticked, so showing it
    // has to replace all its marks with the codes held.
    MostrarActiva(m_menus);
    EXPECT_EQ(marcadas(), (QStringList{"A01", "B09"})) << "the marks are read again";
    m_menus.btnMarcarTodas->click();
    m_menus.btnAceptar->click();
    QStringList esperados = codigosArbol();
    esperados << QStringLiteral("131");
    // LUIS holds this right in lower case and it must not be inserted again, so the tree's
    // spelling is swapped for his. The total is the 109 codes of the tree plus 131, that is 110.
    esperados.removeAll(QStringLiteral("A01"));
    esperados << QStringLiteral("a01");
    // This sort compares character codes, which gives the same order in which codigos() reads the
    // table.
    esperados.sort();
    EXPECT_EQ(codigos(), esperados) << "each missing code once, none deleted";
    EXPECT_EQ(codigos().size(), 110);
}

TEST_F(MenusTest, AClickTurnsOverACodedItemOnlyAndSavingWithdrawsIt) {
    otorgar({"A24", "A78"});
    UDerechosUsuario::Cargar(m_consolaDatos, 8);
    MostrarActiva(m_menus);
    for (QMenu* menu : m_menus.MainMenu1->findChildren<QMenu*>()) {
        SCOPED_TRACE(menu->title().toStdString());
        EXPECT_FALSE(menu->menuAction()->isCheckable()) << "menus and submenu headers carry no mark";
    }
    // Each action carries its code as object name, which is how the tests find it.
    auto* a24 = m_menus.findChild<QAction*>(QStringLiteral("A24"));
    ASSERT_NE(a24, nullptr);
    // Triggering a checkable action turns its mark over. Nothing reaches the table until the
    // window is accepted, and then A24 alone is deleted.
    a24->trigger();
    EXPECT_FALSE(a24->isChecked());
    m_menus.btnAceptar->click();
    EXPECT_EQ(codigos(), QStringList{"A78"});
}

// Needs no database, as it compares two fixed lists. The check goes one way: each code of the main
// menu must be in the tree, while the tree may hold more.
TEST(ArbolMenus, HoldsEachCodeOnceAndEveryCodeOfTheMainMenu) {
    QStringList codigos;
    for (const UMenusUsuario::TItem& i : UMenusUsuario::Arbol())
        if (*i.codigo)
            codigos << QString::fromLatin1(i.codigo);
    EXPECT_EQ(codigos.size(), 109);
    // A set drops duplicates, so equal sizes mean that no code occurs twice.
    EXPECT_EQ(QSet<QString>(codigos.begin(), codigos.end()).size(), codigos.size());
    QStringList faltan;
    for (const TOpcionMenu& o : OpcionesMenu())
        if (*o.codigo && !codigos.contains(QString::fromLatin1(o.codigo)))
            faltan << QString::fromLatin1(o.codigo);
    EXPECT_EQ(faltan, QStringList());
}

TEST_F(MenusTest, EveryCodeOfTheTreeButA49IsAnOperation) {
    // Collects the codes rather than counting them, so a failure names the ones without a row. A
    // new tree code needs its row in OPERACION or this list grows.
    QStringList sinOperacion;
    for (const UMenusUsuario::TItem& i : UMenusUsuario::Arbol())
        if (*i.codigo &&
            m_datos.BDActual
                .scalar(QStringLiteral("SELECT 1 FROM OPERACION WHERE CODIGO = ?"), {QString::fromLatin1(i.codigo)})
                .isNull())
            sinOperacion << QString::fromLatin1(i.codigo);
    EXPECT_EQ(sinOperacion, QStringList{"A49"});
}

TEST_F(MenusTest, CodesGrantedHereShowTheMainMenuItemsToTheUser) {
    // The main menu as its rights walk sees it.
    std::vector<TMenuItem> menu;
    for (const TOpcionMenu& o : OpcionesMenu()) {
        // The flat list is grouped by looking only at the last menu made, so options of one menu
        // must stand together. A caption that came back later would open a second menu.
        if (menu.empty() || menu.back().Caption != QString::fromUtf8(o.menu))
            menu.push_back({.Caption = QString::fromUtf8(o.menu), .Codigo = {}, .Visible = true, .Hijos = {}});
        // This pointer is good for one option only: adding to the vectors may move their elements,
        // so it is taken afresh on each pass.
        std::vector<TMenuItem>* nivel = &menu.back().Hijos;
        if (*o.submenu) {
            // The last item is reused only if it is a header, that is, has no code. An option that
            // happens to have the same caption must not receive children.
            if (nivel->empty() || nivel->back().Caption != QString::fromUtf8(o.submenu) ||
                !nivel->back().Codigo.isEmpty())
                nivel->push_back({.Caption = QString::fromUtf8(o.submenu), .Codigo = {}, .Visible = true, .Hijos = {}});
            nivel = &nivel->back().Hijos;
        }
        nivel->push_back({.Caption = QString::fromUtf8(o.titulo),
                          .Codigo = QString::fromLatin1(o.codigo),
                          .Visible = true,
                          .Hijos = {}});
    }
    const auto visibles = [&] {
        // The rights walk changes Visible in the items it is given, so it works on a copy and each
        // call starts from a menu with everything shown.
        std::vector<TMenuItem> copia = menu;
        m_global.AplicarPermisosMenu(copia, QStringLiteral("8"));
        QStringList r;
        // A std::function is used because the lambda calls itself by name. It goes into the
        // children of hidden items too, so an option is judged by its own Visible alone.
        const std::function<void(const std::vector<TMenuItem>&)> recorrer = [&](const std::vector<TMenuItem>& items) {
            for (const TMenuItem& i : items) {
                if (i.Visible && !i.Codigo.isEmpty())
                    r << i.Codigo;
                recorrer(i.Hijos);
            }
        };
        recorrer(copia);
        return r;
    };
    MostrarActiva(m_menus);
    for (const char* c : {"A16", "A78", "I24"})
        m_menus.findChild<QAction*>(QString::fromLatin1(c))->trigger();
    m_menus.btnAceptar->click();
    const QStringList concedidos = visibles();
    for (const char* c : {"A16", "A78", "I24"})
        EXPECT_TRUE(concedidos.contains(QString::fromLatin1(c))) << c;
    // An option that was not granted must be hidden; otherwise a walk that hid nothing would pass
    // the checks above.
    EXPECT_FALSE(concedidos.contains(QStringLiteral("A17")));
    // The window opens with A78 ticked from the save before, so the same trigger now takes the
    // right away.
    MostrarActiva(m_menus);
    m_menus.findChild<QAction*>(QStringLiteral("A78"))->trigger();
    m_menus.btnAceptar->click();
    EXPECT_FALSE(visibles().contains(QStringLiteral("A78"))) << "withdrawn";
    EXPECT_TRUE(visibles().contains(QStringLiteral("A16")));
}

// The permitted groups and warehouses of LUIS, edited by ANA (7), who holds the rights needed.
class PermitidosTest : public PermisosTest {
protected:
    void SetUp() override {
        PermisosTest::SetUp();
        db::Attachment& e = m_datos.BDActual;
        for (const char* c : {"011", "012", "014", "061", "062", "064"})
            e.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, ?)"), {QString::fromLatin1(c)});
        e.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('G1', 'MUEBLES')"));
        e.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES ('B1', 'BODEGA UNO', 'S')"));
        // A service that is not a warehouse, used to prove both the refusal of such a code and the
        // filter of the picker.
        e.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES ('S1', 'OFICINA', NULL)"));
        m_datos.InstalarReglasPermitidos(m_global);
    }
    // The window shown for the user, with a new row typed and Return.
    void nuevo(TPermitidosUsuario& v, const char* codigo) {
        v.DBNavigator->btnClick(ui::NavigateButton::Insert);
        EXPECT_EQ(v.focusWidget(), v.EdCodigo);
        QTest::keyClicks(v.EdCodigo, QString::fromLatin1(codigo));
        // Return tries to store the row. When a rule refuses it the insert stays open, so callers
        // press Cancel before they start another row.
        QTest::keyClick(v.EdCodigo, Qt::Key_Return);
    }
    void mostrarPara(TPermitidosUsuario& v, int usuid) {
        v.Preparar({{QStringLiteral("usuid"), usuid}});
        // A window still showing the last user is closed, so that showing it again opens it for
        // the user just set.
        if (v.isVisible())
            v.close();
        MostrarActiva(v);
    }
};

TEST_F(PermitidosTest, ANewRowCarriesTheEditedUserAndEachUserSeesOnlyHisRows) {
    TGrupmatPermitidos grupos(m_global, m_consolaDatos);
    mostrarPara(grupos, 8);
    EXPECT_EQ(grupos.windowTitle(), QStringLiteral("Grupos de Artículos Permitidos"));
    EXPECT_TRUE(m_datos.TGrupMatPermitidos.isEmpty());
    nuevo(grupos, "G1");
    EXPECT_TRUE(m_servicio.messageTexts().isEmpty()) << m_servicio.messageTexts().join(u'\n').toStdString();
    // Only the group was typed, yet the row must carry 8, the edited user, and not 7, the one who
    // is working.
    EXPECT_EQ(cuentaFilas("GRUPMATPERMITIDOS", 8), 1);
    EXPECT_EQ(Columna(m_datos.TGrupMatPermitidos, "CODGRUPO"), QStringList{"G1"});
    mostrarPara(grupos, 7);
    EXPECT_TRUE(m_datos.TGrupMatPermitidos.isEmpty()) << "another user's rows never show";
    EXPECT_EQ(grupos.EdCodigo->text(), QString());
}

TEST_F(PermitidosTest, TheRulesRefuseWithTheirMessages) {
    TServiciosPermitidos bodegas(m_global, m_consolaDatos);
    mostrarPara(bodegas, 8);
    // An empty code, a code that does not exist, and one that exists but is no warehouse: each
    // must stop at its own rule, with one message.
    const struct {
        const char* codigo;
        const char* mensaje;
    } casos[] = {
        {"", "Debe Asignar el Código de la Bodega"},
        {"ZZ", "Código de la Bodega Invalido"},
        {"S1", "El Servicio Seleccionado No es Bodega"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_servicio.clearCalls();
        nuevo(bodegas, c.codigo);
        EXPECT_EQ(m_servicio.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(bodegas.focusWidget(), bodegas.EdCodigo);
        bodegas.DBNavigator->btnClick(ui::NavigateButton::Cancel);
    }
    m_servicio.clearCalls();
    nuevo(bodegas, "B1");
    EXPECT_TRUE(m_servicio.messageTexts().isEmpty());
    EXPECT_EQ(bodegas.LblServicio->text(), QStringLiteral("BODEGA UNO"));
    // The same warehouse again for the same user: the second row is refused and the count below
    // stays at one.
    nuevo(bodegas, "B1");
    EXPECT_EQ(m_servicio.messageTexts(),
              QStringList{QStringLiteral("Advertencia al Insertar.  Registro ya Existente.")});
    bodegas.DBNavigator->btnClick(ui::NavigateButton::Cancel);
    EXPECT_EQ(cuentaFilas("SERVPERMITIDOS", 8), 1);
}

TEST_F(PermitidosTest, ACurrentUserWithoutTheRightIsRefused) {
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = 7 AND CODIGO = '061'"));
    TServiciosPermitidos bodegas(m_global, m_consolaDatos);
    mostrarPara(bodegas, 8);
    m_servicio.clearCalls();
    bodegas.DBNavigator->btnClick(ui::NavigateButton::Insert);
    // A fatal check, because front() on an empty list is undefined behaviour.
    ASSERT_EQ(m_servicio.messageTexts().size(), 1);
    EXPECT_TRUE(m_servicio.messageTexts().front().contains(QStringLiteral("No Válida para el Usuario")));
    // The refusal comes before the table enters insert mode, so there is nothing to cancel.
    EXPECT_EQ(m_datos.TServiciosPermitidos.state(), data::State::Browse);
}

TEST_F(PermitidosTest, ThePickerOffersWarehousesOnlyAndLeftWithoutAChoiceEmptiesTheField) {
    TServiciosPermitidos bodegas(m_global, m_consolaDatos);
    mostrarPara(bodegas, 8);
    QTest::keyClick(bodegas.EdCodigo, Qt::Key_Space);
    EXPECT_TRUE(m_servicio.pedidas.empty()) << "inert while browsing";
    bodegas.DBNavigator->btnClick(ui::NavigateButton::Insert);
    // Some text has to be in the field first, or the emptying checked below could not be seen. The
    // prefix field of the rights window differs: it keeps its text when its picker is left.
    QTest::keyClicks(bodegas.EdCodigo, QStringLiteral("ZZ"));
    m_servicio.answerModal(QStringLiteral("TfrmMaestraSel"), {false, {}});
    QTest::keyClick(bodegas.EdCodigo, Qt::Key_Space);
    // The selection query still holds what the picker was given: B1 is there, S1 is not.
    EXPECT_EQ(Columna(m_consolaDatos.QSeleccion, "CODSERVI"), QStringList{"B1"});
    EXPECT_EQ(bodegas.EdCodigo->text(), QString());
    m_servicio.answerModal(QStringLiteral("TfrmMaestraSel"),
                           {true, {{QStringLiteral("codigo"), QStringLiteral("B1")}}});
    bodegas.BtnPicker->click();
    EXPECT_EQ(bodegas.EdCodigo->text(), QStringLiteral("B1"));
    EXPECT_EQ(bodegas.LblServicio->text(), QStringLiteral("BODEGA UNO"));
    ASSERT_FALSE(m_servicio.pedidas.empty());
    EXPECT_EQ(m_servicio.pedidas.back().second.value(QStringLiteral("titulo")).toString(),
              QStringLiteral("Listado de Servicios Bodega"));
}

} // namespace
