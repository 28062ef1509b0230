/*
 * Runs the whole program start with scripted windows and then tests the main window: menu, rights,
 * company, user and period changes, documents, help and the work folder. Template databases are
 * built once per suite and copied into a fresh installation folder for each test. arrancar()
 * queues an answer for each start-up window, runs TArranque and opens the main window on the
 * shared m_global. The rights, company type and registered windows are applied when the window is
 * shown, so tests that change them hide and show it again before checking the menu.
 */
#include "app/U_AbrirEmpresa.h"
#include "app/U_Arranque.h"
#include "app/U_AsesoresZarn.h"
#include "app/U_Clave.h"
#include "app/U_DatosC.h"
#include "app/U_DisenoInformes.h"
#include "app/U_Excel.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Password.h"
#include "app/U_Periodo.h"
#include "app/U_PrincipalAc.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/ScriptedService.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_GlobalI.h"
#include "schema/Structure.h"
#include "tests/support/CasaPrueba.h"
#include "tests/support/TemplateDatabase.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

using namespace testsupport;

namespace {

// Stored for both users by the template and typed again by usuario(), so the two sides always
// agree.
const QString Clave = QStringLiteral("Secreta-2024");

// The double answers the start-up windows as the real ones act: the company selection opens the
// company named by the answer's "codigo", the login checks "usuario" and "clave", the working
// period accepts "ano" and "mes".
class Ventanas : public interaction::ScriptedService {
public:
    // Set by the fixture's SetUp; it has to be in place before a window that opens a company, a
    // login or a period is answered.
    TGlobalC* global = nullptr;
    // Keyed by the company code that the selection answer carries, and filled by crearEmpresa().
    QHash<QString, TEmpresaActual> empresas;
    // Run while the window is shown, before it answers.
    std::function<void(const QString& name)> alMostrar;

    // The base class records the call and supplies the queued answer. The hook then runs before
    // the answer takes effect, so it sees the state as it is while the window is open.
    interaction::ModalResult showModal(const QString& name, const QVariantMap& arguments) override {
        interaction::ModalResult r = ScriptedService::showModal(name, arguments);
        if (alMostrar)
            alMostrar(name);
        // A key missing from the answer gives an empty string, so a cancelled answer can be left
        // without values.
        const auto valor = [&r](const char* k) { return r.values.value(QString::fromLatin1(k)).toString(); };
        if ((name == u"TfrmSelEmpresaSig" || name == u"TfrmSelEmpresa") && r.accepted)
            UAbrirEmpresa::AbrirEmpresa(*global, empresas.value(valor("codigo")));
        // A queued acceptance is not enough: the name and password must also pass the real check.
        // The && stops a cancelled login before that check is called.
        if (name == u"TPassword")
            r.accepted = r.accepted &&
                         TPassword::Aceptar(*global, valor("usuario"), valor("clave")) == TPassword::Foco::Aceptado;
        // The real period rules have the last word, so an answer that names a period they refuse
        // comes back as not accepted. The month "02" is passed on as the number 2.
        if (name == u"TSelPeriodo" && r.accepted)
            r.accepted = UPeriodo::AceptarSelPeriodo(*global, valor("ano"), valor("mes").toInt());
        return r;
    }
};

// The databases every test starts from, made once: an administration database and a company
// ready for the checks (initial and created periods, January 2024 locked, its identity and the
// system third party), with ADMIN and LUIS, who holds a few codes, both with the password Clave.
class Plantilla {
public:
    Plantilla() {
        const db::Credentials credenciales = TDatosC().Credenciales();
        // The attachments are local to the constructor, so they are gone before any test copies
        // the database files.
        db::Attachment a(m_folder.file(QStringLiteral("QUIBEL.gdb")), credenciales);
        testsupport::createFromTemplate(a, schema::Database::Admin);
        db::Attachment log(m_folder.file(QStringLiteral("EMPRESA.LOG")), credenciales);
        testsupport::createFromTemplate(log, schema::Database::Log);
        db::Attachment e(m_folder.file(QStringLiteral("EMPRESA.GDB")), credenciales);
        testsupport::createFromTemplate(e, schema::Database::Company);
        const QString hoy = TLib::TextoFecha(QDate::currentDate());
        // Together these bound the usable periods: 01/2024 is the last locked one and 12/2024 the
        // last created, so February 2024, where the tests start, is open while January is not.
        const QList<std::pair<const char*, QString>> variables = {{"GFECULCOP", hoy},
                                                                  {"GFECBASEOK", hoy},
                                                                  {"GAF_NITEMP", QStringLiteral("900123")},
                                                                  {"GAF_CIUDADEMP", QStringLiteral("BOGOTA")},
                                                                  {"GAF_PERIODOCERRADO", QStringLiteral("01")},
                                                                  {"GAF_ANOCERRADO", QStringLiteral("2024")},
                                                                  {"GAF_ULTPERIODOCREA", QStringLiteral("12")},
                                                                  {"GAF_ULTANOCREA", QStringLiteral("2024")},
                                                                  {"GAF_MESINI", QStringLiteral("01")},
                                                                  {"GAF_ANOINI", QStringLiteral("2020")}};
        for (const auto& [clave, valor] : variables)
            TGlobalC::GrabaVariableEn(e, QString::fromLatin1(clave), valor);
        // ADMIN first, as the first opening makes it, with every right.
        e.execute(QStringLiteral("INSERT INTO USUARIOS (NOMBRE) VALUES ('ADMIN')"));
        // The join has no condition between the two tables, so ADMIN gets one row for each
        // operation. It has to run after the user is inserted, because the id is taken from
        // USUARIOS.
        e.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) SELECT U.USUID, O.CODIGO FROM USUARIOS U, "
                                 "OPERACION O WHERE U.NOMBRE = 'ADMIN'"));
        e.execute(QStringLiteral("INSERT INTO USUARIOS (NOMBRE) VALUES ('LUIS')"));
        for (const char* nombre : {"ADMIN", "LUIS"}) {
            // The database assigns the id, so it is read back by name. Both the password and the
            // notice variable depend on it.
            const int id =
                e.scalar(QStringLiteral("SELECT USUID FROM USUARIOS WHERE NOMBRE = ?"), {QString::fromLatin1(nombre)})
                    .toInt();
            TClave::AsignarClave(e, id, Clave);
            // The weekly customer-service notice was shown today.
            TGlobalC::GrabaVariableEn(e, QStringLiteral("GMOSTRARINFOSAC") + QString::number(id), hoy);
        }
        // The choice covers codes that serve several menu items: A40 and A98 have two each and A62
        // has three, so one grant must show them all.
        for (const char* codigo : {"A07", "A40", "A98", "A62", "I24", "A14", "A15"})
            e.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) SELECT USUID, ? FROM USUARIOS WHERE "
                                     "NOMBRE = 'LUIS'"),
                      {QString::fromLatin1(codigo)});
    }
    QString file(const char* nombre) const { return m_folder.file(QString::fromLatin1(nombre)); }

private:
    TempFolder m_folder;
};

// An installation with the administration database and two companies copied from the template:
// "01" private and "02" a government entity.
class PrincipalAcTest : public ::testing::Test {
protected:
    // The derived CarpetaUsuarioTest is a suite of its own and runs this pair again. The pointer
    // is shared between them, which is why it is cleared after the delete.
    static void SetUpTestSuite() { s_plantilla = new Plantilla; }
    static void TearDownTestSuite() {
        delete s_plantilla;
        s_plantilla = nullptr;
    }

    void SetUp() override {
        testsupport::writeInstallationTemplates(m_folder.path());
        // The paths must be set before the data folder is made and before the companies are copied
        // into it.
        m_global.Rutas = TRutas(m_folder.path());
        QDir().mkpath(m_global.Rutas.Datos());
        const QString admin = m_folder.file(QStringLiteral("QUIBEL.gdb"));
        // QFile::copy does not overwrite, so a database already at that path would make the copy
        // fail.
        QFile::remove(admin);
        ASSERT_TRUE(QFile::copy(s_plantilla->file("QUIBEL.gdb"), admin));
        QFile inf(m_folder.file(QStringLiteral("ADMINBD.inf")));
        ASSERT_TRUE(inf.open(QIODevice::WriteOnly));
        // Tells the program where the administration database is. The file is closed at once so
        // that its content is on disk before the start-up reads it.
        inf.write("RUTABD=" + admin.toUtf8() + "\n");
        inf.close();
        crearEmpresa(QStringLiteral("01"), QStringLiteral("EMPRESA"), QStringLiteral("P"));
        crearEmpresa(QStringLiteral("02"), QStringLiteral("OTRA"), QStringLiteral("O"));
        m_ui.global = &m_global;
    }
    // The window uses the globals and the databases, so it is destroyed while they still exist.
    void TearDown() override { m_principal.reset(); }

    QString ubicacion(const QString& nombre) const { return m_global.Rutas.Datos() + nombre + QStringLiteral(".GDB"); }

    // Copies the template database and its log under the company's name, writes the name and type
    // into the copy, and registers the company with the double. The type decides which menu items
    // the company shows: "P" for private, "O" for government.
    void crearEmpresa(const QString& codigo, const QString& nombre, const QString& tipo) {
        ASSERT_TRUE(QFile::copy(s_plantilla->file("EMPRESA.GDB"), ubicacion(nombre)));
        ASSERT_TRUE(QFile::copy(s_plantilla->file("EMPRESA.LOG"), TRutas::RutaLog(ubicacion(nombre))));
        db::Attachment e(ubicacion(nombre), m_datos.Credenciales());
        e.open();
        TGlobalC::GrabaVariableEn(e, QStringLiteral("GAF_EMPRESA"), QStringLiteral("ENTIDAD ") + nombre);
        TGlobalC::GrabaVariableEn(e, QStringLiteral("GAF_GTIPOEMPRESA"), tipo);
        TEmpresaActual empresa;
        empresa.EmpresaId = codigo;
        empresa.Codigo = codigo;
        empresa.Nombre = nombre;
        empresa.AnoFis = QStringLiteral("2024");
        empresa.UltPeriodo = QStringLiteral("02");
        // The stored path is a Windows one, while the tests expect the database to be opened from
        // the installation's data folder, so opening a company has to translate it.
        empresa.Archivo = QStringLiteral("C:\\DATOS ZARN\\") + nombre + QStringLiteral(".GDB");
        m_ui.empresas.insert(codigo, empresa);
    }

    static inline Plantilla* s_plantilla = nullptr;

    static QVariantMap usuario(const QString& nombre) {
        return {{QStringLiteral("usuario"), nombre}, {QStringLiteral("clave"), Clave}};
    }

    // The whole start-up with each window answered, then the main window opened as the program
    // does.
    void arrancar(const QString& nombre, const QString& mes = QStringLiteral("02")) {
        m_ui.answerModal(QStringLiteral("TPresentaSig"), {true, {}});
        m_ui.answerModal(QStringLiteral("TfrmSelEmpresaSig"),
                         {true, {{QStringLiteral("codigo"), QStringLiteral("01")}}});
        m_ui.answerModal(QStringLiteral("TPassword"), {true, usuario(nombre)});
        m_ui.answerModal(QStringLiteral("TSelInicioAct"), {true, {}});
        m_ui.answerModal(QStringLiteral("TSelPeriodo"),
                         {true, {{QStringLiteral("ano"), QStringLiteral("2024")}, {QStringLiteral("mes"), mes}}});
        // A failed ASSERT returns from this helper only, and the main window is then not created.
        ASSERT_TRUE(TArranque(m_global).Ejecutar());
        m_principal = std::make_unique<TPrincipalAc>(m_global, m_ac, m_gi);
        // The files are opened and the period label filled before the window is shown, as the
        // showing applies rights that depend on the open company.
        m_principal->AbrirArchivos(true);
        m_principal->MostrarPeriodo();
        m_principal->show();
        // An answer left over means that one of the start-up windows was never shown.
        ASSERT_TRUE(m_ui.unusedAnswers().isEmpty()) << m_ui.unusedAnswers().join(u'\n').toStdString();
    }

    QAction* accion(const char* clase) const {
        QAction* a = m_principal->Accion(QString::fromLatin1(clase));
        EXPECT_NE(a, nullptr) << clase;
        return a;
    }
    // Reads the action's own flag, which does not depend on its menu being open at the time.
    bool visible(const char* clase) const { return accion(clase)->isVisible(); }

    // Every item of the menu bar, with the captions of the menus it sits in joined by "|".
    struct Item {
        QString ruta;
        QAction* accion;
    };
    // Walks the tree depth first and leaves out separators. The path holds the captions of the
    // enclosing menus and not the item's own, as in "&Archivo   |Configuración" for "Generales".
    static void items(const QMenu* menu, const QString& ruta, QList<Item>& todas) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                items(a->menu(), ruta + u'|' + a->text(), todas);
            else if (!a->isSeparator())
                todas.push_back({ruta, a});
        }
    }
    QList<Item> todas() const {
        QList<Item> lista;
        // Each entry of the menu bar is expected to be a menu, so its caption starts the path.
        for (QAction* a : m_principal->menuBar()->actions())
            items(a->menu(), a->text(), lista);
        return lista;
    }

    int filasLog(const QString& texto) {
        // Opens its own connection to the log, so it counts what has been committed and not what
        // the program's connection still holds.
        db::Attachment log(m_datos.BDLog.location(), m_datos.Credenciales());
        log.open();
        return log.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGAUDI WHERE DOCUMENTO = ?"), {texto}).toInt();
    }

    TempFolder m_folder;
    TGLobalAC m_ac{m_global};
    TGlobalI m_gi;
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    Ventanas m_ui;
    // Declared after m_ui and before m_principal. Members are destroyed in reverse order, so the
    // window goes first, then the scope, and the service outlives both.
    interaction::ScopedService m_scope{m_ui};
    std::unique_ptr<TPrincipalAc> m_principal;
};

TEST_F(PrincipalAcTest, StartUpReachesTheMainWindowOfAdminWithTheWholeMenu) {
    {
        // Written before the start-up, since the menu reads these settings when it is shown. The
        // braces end the connection before the program opens the same database.
        db::Attachment e(ubicacion(QStringLiteral("EMPRESA")), m_datos.Credenciales());
        e.open();
        TGlobalC::GrabaVariableEn(e, QStringLiteral("GAF_AJUSTEXINF"), QStringLiteral("S"));
        TGlobalC::GrabaVariableEn(e, QStringLiteral("GCIRCULAR030"), QStringLiteral("S"));
    }
    arrancar(QStringLiteral("ADMIN"));

    EXPECT_EQ(m_principal->windowTitle(), QStringLiteral("Corvana Dozaviv Izuvi - 2023"));
    EXPECT_TRUE(m_principal->isMaximized());
    EXPECT_EQ(m_principal->lblperiodo->text(), QStringLiteral("FEBRERO - 2024"));
    EXPECT_EQ(m_principal->lbStatePeriodo->text(), QStringLiteral("ABIERTO"));
    EXPECT_EQ(m_principal->lblEmpresa->text(), ubicacion(QStringLiteral("EMPRESA")));
    EXPECT_EQ(m_principal->lblusuario->text(), QStringLiteral("ADMIN"));
    EXPECT_EQ(m_principal->pnlEstado3->text(), QStringLiteral("USUARIO: ADMIN"));
    EXPECT_EQ(m_principal->lblModulo->text(), QStringLiteral("ACTIVOS FIJOS"));
    EXPECT_EQ(m_global.EmpresaNombre, QStringLiteral("ENTIDAD EMPRESA"));
    EXPECT_EQ(m_global.EmpresaCiudad, QStringLiteral("BOGOTA"));
    EXPECT_FALSE(m_global.TerceroSistema.isEmpty());
    EXPECT_EQ(m_ac.NombreNIIF, QStringLiteral("NIIF"));

    QStringList menus;
    for (QAction* a : m_principal->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&Archivo   "), QStringLiteral("&Movimientos   "),
                                  QStringLiteral("&Imprimir   "), QStringLiteral("&Herramientas   "),
                                  QStringLiteral(" A&yuda   ")}));
    const QList<Item> lista = todas();
    QSet<QString> codigos;
    QStringList ocultos;
    for (const Item& i : lista) {
        // An item without the property converts to an empty string and is left out of the set, but
        // it still counts among the hidden ones if it is not visible.
        const QString codigo = i.accion->property("codigo").toString();
        if (!codigo.isEmpty())
            codigos.insert(codigo);
        if (!i.accion->isVisible())
            ocultos << i.accion->text();
    }
    // Every right a user can be given has its item: A01 to A99 but A49, B01 to B09 and I24.
    QSet<QString> derechos{QStringLiteral("I24")};
    for (int n = 1; n <= 99; ++n)
        if (n != 49)
            derechos.insert(QStringLiteral("A%1").arg(n, 2, 10, QLatin1Char('0')));
    for (int n = 1; n <= 9; ++n)
        derechos.insert(QStringLiteral("B%1").arg(n, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(codigos, derechos);
    // The inflation and GCIRCULAR030 settings were switched on above, so the one item still hidden
    // is hidden for a reason other than rights.
    EXPECT_EQ(ocultos, QStringList{QStringLiteral("Traslado de Componentes")}) << "ADMIN holds every code";

    // Where the items of a code sit: the codes that serve more than one item, and a few single ones.
    const auto conCodigo = [&lista](const QString& codigo) {
        QStringList encontrados;
        for (const Item& i : lista)
            if (i.accion->property("codigo").toString() == codigo)
                encontrados << i.ruta + u'|' + i.accion->text();
        return encontrados;
    };
    // The lists are compared in order, so moving an item within its menu changes the expected
    // result as well as renaming it.
    const struct {
        const char* codigo;
        QStringList items;
    } lugares[] = {
        {"A40",
         {QStringLiteral("&Archivo   |Configuración|Generales"), QStringLiteral("&Imprimir   |Historial del Bien")}},
        {"A98",
         {QStringLiteral("&Imprimir   |Relación de|Relación de Bajas"),
          QStringLiteral("&Imprimir   |Relación de|Relación de Bajas entre Fechas")}},
        {"A62",
         {QStringLiteral("&Imprimir   |Códigos de Barras|Diseño Etiquetas para Códigos de Barras (Imp Zebra)"),
          QStringLiteral("&Imprimir   |Códigos de Barras|Diseño Etiquetas para Códigos de Barras (Imp Laser)"),
          QStringLiteral("&Imprimir   |Códigos de Barras|Diseño Etiquetas para Códigos de Barras 2")}},
        {"A01", {QStringLiteral("&Archivo   |Bienes Muebles e Inmuebles")}},
        {"A11", {QStringLiteral("&Archivo   |Tablas |Tabla PAAG")}},
        {"A27",
         {QStringLiteral("&Movimientos   |Especiales|Bloquear Periodo y Generar Comprobante de Depreciaciones ")}},
        {"B03", {QStringLiteral("&Movimientos   |Mantenimiento|Programación de Mantenimiento")}},
        {"B06", {QStringLiteral("&Imprimir   |Mantenimiento|Ejecución de Mantenimiento")}},
        {"A93", {QStringLiteral("&Herramientas   |Inserción Masiva de Inventario Físico")}},
    };
    for (const auto& c : lugares)
        EXPECT_EQ(conCodigo(QString::fromLatin1(c.codigo)), c.items) << c.codigo;
    // Items without a code: no right hides them.
    const QStringList sinCodigo = conCodigo(QString());
    for (const char* item : {"&Archivo   |Tablas |Tipos de ICO", "&Archivo   |Salir", "&Movimientos   |Avaluos",
                             "&Imprimir   |Informes Entes de Control|Informe SIGA", "&Herramientas   |Calculadora",
                             " A&yuda   |Acerca de..."})
        EXPECT_TRUE(sinCodigo.contains(QString::fromUtf8(item))) << item;

    const struct {
        const char* clase;
        const char* atajo;
    } atajos[] = {
        {"Salir", "Ctrl+S"},         {"TTerceros", "Ctrl+W"}, {"TMaterial", "Ctrl+M"},   {"TCodcontable", "Ctrl+T"},
        {"TServicio", "Ctrl+Alt+S"}, {"Periodo", "Ctrl+R"},   {"Calculadora", "Ctrl+L"}, {"Manual", "F1"}};
    for (const auto& c : atajos)
        EXPECT_EQ(accion(c.clase)->shortcut(), QKeySequence(QString::fromLatin1(c.atajo))) << c.clase;
    // Nothing is registered in this test: every window item waits for its window.
    EXPECT_FALSE(accion("TTerceros")->isEnabled());
    EXPECT_FALSE(accion("TEntradas")->isEnabled());
    EXPECT_TRUE(accion("Salir")->isEnabled());
    EXPECT_TRUE(accion("Calculadora")->isEnabled());
}

// The first list mixes items granted through LUIS's codes with items that carry no code, and both
// kinds must be visible. The second holds items whose codes he lacks.
TEST_F(PrincipalAcTest, AUserWithAFewCodesSeesOnlyTheirItemsAndThoseWithoutCode) {
    arrancar(QStringLiteral("LUIS"));
    EXPECT_EQ(m_principal->lblusuario->text(), QStringLiteral("LUIS"));
    for (const char* clase :
         {"TTerceros", "TConfigurarAf", "TRepHistBien", "TRepRelBajas", "TRepRelBajasFechas", "TRepBarras2",
          "TRepLisArtBarras", "TDisenoEtiquetas", "TPiensa", "Periodo", "Login", "TTipoIco", "TGrupoServicio",
          "TRepTraslados", "Calculadora", "TfrmUnifServicio", "Salir", "Manual", "TAcercaDeSig"})
        EXPECT_TRUE(visible(clase)) << clase;
    for (const char* clase : {"TMaterial", "TServicio", "TConsecutivos", "TEntradas", "TCompras", "TRepBasArticulos",
                              "TRepHojaVidaEst", "TfrmUnifTer", "TPaag", "TDeterioro", "AjusteInflacion"})
        EXPECT_FALSE(visible(clase)) << clase;
    // Submenus left with nothing visible are hidden; the others stay.
    EXPECT_FALSE(accion("TRepHojaVidaEst")->associatedObjects().isEmpty());
    // Finds the menu that contains the item and returns the action which stands for that menu in
    // its parent, since that action carries the submenu's visibility.
    const auto submenu = [this](const char* clase) {
        for (QObject* o : accion(clase)->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(o))
                return m->menuAction();
        return static_cast<QAction*>(nullptr);
    };
    EXPECT_FALSE(submenu("TRepHojaVidaEst")->isVisible());
    EXPECT_FALSE(submenu("DepreciacionLineal")->isVisible());
    // These two submenus are kept by single grants: A98 shows the disposals reports and A62 the
    // barcode labels.
    EXPECT_TRUE(submenu("TRepRelBajas")->isVisible());
    EXPECT_TRUE(submenu("TRepBarras2")->isVisible());
}

// The company type and GCIRCULAR030 decide over their items, within the user's rights.
TEST_F(PrincipalAcTest, CompanyTypeShowsOrHidesItsItems) {
    // The purchase items need type "P". The NIIF balances are shown for "P" and "E" but not for
    // "O". TAvaluo follows the circular setting: "S" shows it and "N" or an empty value hides it.
    const struct {
        const char* tipo;
        const char* circular;
        bool compras, niif, avaluos;
    } casos[] = {{"P", "N", true, true, false}, {"E", "S", false, true, true}, {"O", "", false, false, false}};
    // ADMIN holds every code, so whatever is hidden below is hidden by the company settings.
    arrancar(QStringLiteral("ADMIN"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(c.tipo));
        m_global.GrabaVariable(QStringLiteral("GCIRCULAR030"), QString::fromLatin1(c.circular));
        // Showing the window again makes it read the variables just written; otherwise the menu
        // would still reflect the previous case.
        m_principal->hide();
        m_principal->show();
        for (const char* clase : {"TPedidosCompras", "TCompras", "TLineaMat", "TTipoIva", "TArticulos", "TBancos",
                                  "TGrupoCon", "TConceptos", "TFormaPago", "TTipoICA", "TTipoIco"})
            EXPECT_EQ(visible(clase), c.compras) << clase;
        EXPECT_EQ(visible("TSaldosIniNIIF"), c.niif);
        EXPECT_EQ(visible("TAvaluo"), c.avaluos);
        EXPECT_FALSE(visible("TTraslaComponentes"));
        EXPECT_FALSE(visible("TPaag")) << "no inflation adjustment in this company";
    }
}

// The company's type would allow these items. The user's rights must still win, so the type may
// hide items but not bring back refused ones.
TEST_F(PrincipalAcTest, CompanyTypeNeverShowsAnItemTheUserLacks) {
    arrancar(QStringLiteral("LUIS"));
    EXPECT_FALSE(visible("TCompras")) << "company 01 is private, but LUIS does not hold A74";
    EXPECT_FALSE(visible("TSaldosIniNIIF"));
}

TEST_F(PrincipalAcTest, ClosingAsksAndWritesItsAuditRow) {
    arrancar(QStringLiteral("ADMIN"));
    const QString salida = QStringLiteral("E/S Sale de Módulo de Dozaviv Izuvi");
    m_ui.clearCalls();
    // With No, close() returns false and the window stays. The audit row must not exist yet, as it
    // records an exit that really took place.
    m_ui.answer(interaction::Result::No);
    EXPECT_FALSE(m_principal->close());
    EXPECT_TRUE(m_principal->isVisible());
    EXPECT_EQ(filasLog(salida), 0);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().text, QStringLiteral("Salir del Programa"));
    EXPECT_EQ(m_ui.messages().front().defaultButton, interaction::Button::No);

    m_ui.answer(interaction::Result::Yes);
    EXPECT_TRUE(m_principal->close());
    // Exactly one row although closing was asked for twice.
    EXPECT_EQ(filasLog(salida), 1);
}

// "Diseño de Informes FR3" opens the designer for a user holding A41 and writes its audit row once
// the designer is closed.
TEST_F(PrincipalAcTest, ReportDesignerItemOpensTheDesignerAndWritesItsAuditRowOnClose) {
    const QString fila = QStringLiteral("Abrir Diseñador de Informes");
    arrancar(QStringLiteral("ADMIN"));
    EXPECT_FALSE(accion("DisenoInformes")->isEnabled()) << "disabled until the designer is registered";
    // Registering alone does not refresh the menu, so the window is hidden and shown again before
    // the item is expected to be enabled.
    RegistrarDisenoInformes(m_principal->Ventanas(), m_global);
    m_principal->hide();
    m_principal->show();
    QAction* item = accion("DisenoInformes");
    EXPECT_EQ(item->text(), QStringLiteral("Diseño de Informes FR3"));
    EXPECT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());

    // Starts at -1 so that a hook which never ran can be told apart from a log without rows.
    int filasAbierto = -1;
    // The hook runs while the designer is on screen, which is the one moment when the missing row
    // can be observed.
    m_ui.alMostrar = [&](const QString& nombre) {
        if (nombre == kDisenadorInformes)
            filasAbierto = filasLog(fila);
    };
    m_ui.clearCalls();
    m_ui.answerModal(kDisenadorInformes, {true, {}});
    item->trigger();
    // The hook refers to local variables, so it is removed once the designer has been closed.
    m_ui.alMostrar = nullptr;
    EXPECT_EQ(m_ui.transcript(), QStringList{QStringLiteral("modal DisenadorInformes")});
    EXPECT_EQ(filasAbierto, 0) << "no row while the designer is open";
    EXPECT_EQ(filasLog(fila), 1);
}

TEST_F(PrincipalAcTest, ReportDesignerItemIsHiddenFromAUserWithoutItsRight) {
    arrancar(QStringLiteral("LUIS"));
    // The designer is registered here too, so a missing window cannot be the cause and the hidden
    // item is down to the missing right.
    RegistrarDisenoInformes(m_principal->Ventanas(), m_global);
    m_principal->hide();
    m_principal->show();
    EXPECT_FALSE(visible("DisenoInformes")) << "LUIS does not hold A41";
}

TEST_F(PrincipalAcTest, ChangeOfCompanyWithACancelledLoginLeavesThePreviousCompany) {
    arrancar(QStringLiteral("ADMIN"));
    // A copy of the state before the change, compared field by field below.
    const QString base = m_datos.BDActual.location();
    const QString log = m_datos.BDLog.location();
    const QString id = m_global.EmpresaId, nombre = m_global.EmpresaNombre, usuarioId = m_global.UsuarioId;
    m_ui.answerModal(QStringLiteral("TfrmSelEmpresa"), {true, {{QStringLiteral("codigo"), QStringLiteral("02")}}});
    // The selection answer has already opened company 02 when this login is cancelled, so the main
    // window has to undo a change that took place, not just skip one.
    m_ui.answerModal(QStringLiteral("TPassword"), {false, {}});
    m_principal->AEmpresaExecute();

    EXPECT_EQ(m_datos.BDActual.location(), base);
    EXPECT_TRUE(m_datos.BDActual.isOpen());
    EXPECT_EQ(m_datos.BDLog.location(), log);
    EXPECT_TRUE(m_datos.BDLog.isOpen());
    EXPECT_EQ(m_global.EmpresaId, id);
    EXPECT_EQ(m_global.EmpresaNombre, nombre);
    EXPECT_EQ(m_global.UsuarioId, usuarioId);
    EXPECT_EQ(m_global.MesTrabajo, QStringLiteral("02"));
    EXPECT_EQ(m_global.AnoTrabajo, QStringLiteral("2024"));
    EXPECT_FALSE(m_global.EmpresaNoAbierta);
    // Read from the database itself, which proves that the connection is back on the first company
    // and not merely the fields in memory.
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_EMPRESA")), QStringLiteral("ENTIDAD EMPRESA"));
    EXPECT_EQ(m_principal->lblEmpresa->text(), base);

    // A login that passes opens the other company.
    m_ui.answerModal(QStringLiteral("TfrmSelEmpresa"), {true, {{QStringLiteral("codigo"), QStringLiteral("02")}}});
    m_ui.answerModal(QStringLiteral("TPassword"), {true, usuario(QStringLiteral("ADMIN"))});
    m_principal->AEmpresaExecute();
    EXPECT_EQ(m_principal->lblEmpresa->text(), ubicacion(QStringLiteral("OTRA")));
    EXPECT_EQ(m_global.EmpresaNombre, QStringLiteral("ENTIDAD OTRA"));
    // The menu was applied again for the new company: type "O" hides the purchases although ADMIN
    // holds their codes.
    EXPECT_FALSE(visible("TCompras")) << "the other company is a government entity";
}

TEST_F(PrincipalAcTest, ChangeOfUser) {
    arrancar(QStringLiteral("ADMIN"));
    const QString cambio = QStringLiteral("Cambiar Usuario de ADMIN a LUIS");
    // Logging in again as the same user is accepted but is not a change, so no audit row is
    // written and the menu keeps its items.
    m_ui.answerModal(QStringLiteral("TPassword"), {true, usuario(QStringLiteral("ADMIN"))});
    m_principal->APasswordExecute();
    EXPECT_EQ(filasLog(QStringLiteral("Cambiar Usuario de ADMIN a ADMIN")), 0);
    EXPECT_TRUE(visible("TMaterial"));

    m_ui.answerModal(QStringLiteral("TPassword"), {true, usuario(QStringLiteral("LUIS"))});
    m_principal->APasswordExecute();
    EXPECT_EQ(filasLog(cambio), 1);
    EXPECT_FALSE(visible("TMaterial"));
    EXPECT_EQ(m_principal->lblusuario->text(), QStringLiteral("LUIS"));

    m_ui.clearCalls();
    // A cancelled login leaves no user, so the program gives its message and closes. That message
    // is the sole one in the list, which shows that the exit question was not asked.
    m_ui.answerModal(QStringLiteral("TPassword"), {false, {}});
    m_principal->APasswordExecute();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No Digitó Usuario.\nEl programa se cerrará.")});
    EXPECT_FALSE(m_principal->isVisible()) << "closed without its question";
}

TEST_F(PrincipalAcTest, MenuItemsRunTheirChecksBeforeTheirWindow) {
    arrancar(QStringLiteral("ADMIN"));
    // Makes both windows known to the double. The items are enabled at the next showing, hence the
    // hide and show below.
    m_ui.offerModal(QStringLiteral("TTerceros"));
    m_ui.offerModal(QStringLiteral("TRegenerarCom"));
    m_principal->hide();
    m_principal->show();
    ASSERT_TRUE(accion("TTerceros")->isEnabled());
    ASSERT_TRUE(accion("TRegenerarCom")->isEnabled());

    m_ui.clearCalls();
    m_ui.answerModal(QStringLiteral("TTerceros"), {false, {}});
    accion("TTerceros")->trigger();
    EXPECT_EQ(m_ui.transcript(), QStringList{QStringLiteral("modal TTerceros")});

    // A locked working period refuses before the window opens.
    m_ui.clearCalls();
    // January 2024 is the locked month. TRegenerarCom checks the working period, and no "modal"
    // entry in the transcript proves that its window was not opened.
    m_global.MesTrabajo = QStringLiteral("01");
    accion("TRegenerarCom")->trigger();
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts().front().startsWith(QStringLiteral("El Periodo se Encuentra Cerrado hasta: ")));
    EXPECT_EQ(m_ui.transcript().filter(QStringLiteral("modal")), QStringList());

    // Without the initial period the configuration check refuses first.
    m_ui.clearCalls();
    // The month is still the locked January, yet TRegenerarCom now gives the configuration
    // message, so that check comes before the one on the period. TTerceros, which opened freely
    // before, is refused too.
    m_global.GrabaVariable(QStringLiteral("GAF_MESINI"), QString());
    accion("TTerceros")->trigger();
    accion("TRegenerarCom")->trigger();
    const QString sinPeriodo = QStringLiteral("Debe acceder al Menu Archivo/Configuracion/Generales y configurar "
                                              "Saldos Iniciales Acumulados al Mes de y Año !!");
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{sinPeriodo, sinPeriodo}));
    EXPECT_EQ(m_ui.transcript().filter(QStringLiteral("modal")), QStringList());
}

// A document opens as a maximised child window, and a second command brings the same one back.
TEST_F(PrincipalAcTest, DocumentsOpenOnceAsMaximisedChildWindows) {
    arrancar(QStringLiteral("ADMIN"));
    int creadas = 0;
    // The factory counts its calls: two commands and one creation mean that the second found the
    // open document again.
    m_principal->Ventanas().Registrar(QStringLiteral("TEntradas"), [&creadas](QWidget*) {
        ++creadas;
        return new QWidget;
    });
    m_principal->hide();
    m_principal->show();
    ASSERT_TRUE(accion("TEntradas")->isEnabled());
    accion("TEntradas")->trigger();
    accion("TEntradas")->trigger();
    EXPECT_EQ(creadas, 1);
    ASSERT_EQ(m_principal->Documentos()->subWindowList().size(), 1);
    EXPECT_TRUE(m_principal->Documentos()->subWindowList().front()->isMaximized());
    // The factory sets no object name, so the name found here was given by the main window from
    // the registered one.
    EXPECT_EQ(m_principal->Documentos()->activeSubWindow()->widget()->objectName(), QStringLiteral("TEntradas"));
}

// A movement window that notes each period it is given, as "month/year".
class DocumentoPrueba : public QWidget, public TDocumentoPeriodo {
public:
    QStringList filtros;
    // Notes one entry for each call, so the list shows both how often the document was refreshed
    // and with which period.
    void ReactivarPeriodo(const TPeriodo& periodo) override {
        filtros << periodo.MesTexto() + u'/' + periodo.AnoTexto();
    }
};

TEST_F(PrincipalAcTest, ChangeOfPeriodRefreshesTheHeaderAndTheOpenDocuments) {
    arrancar(QStringLiteral("ADMIN"));
    auto* entradas = new DocumentoPrueba;
    // The factory hands out this one object, which works because a document is created just once.
    // The test keeps the pointer to read the noted periods, while the window shows it as a child.
    m_principal->Ventanas().Registrar(QStringLiteral("TEntradas"), [entradas](QWidget*) { return entradas; });
    m_principal->hide();
    m_principal->show();
    accion("TEntradas")->trigger();

    const auto periodo = [](const char* mes) {
        return interaction::ModalResult{
            true, {{QStringLiteral("ano"), QStringLiteral("2024")}, {QStringLiteral("mes"), QString::fromLatin1(mes)}}};
    };
    const QString marzo = QStringLiteral("03/2024");
    m_ui.answerModal(QStringLiteral("TSelPeriodo"), periodo("03"));
    m_principal->APeriodoExecute();
    EXPECT_EQ(m_principal->lblperiodo->text(), QStringLiteral("MARZO - 2024"));
    EXPECT_EQ(entradas->filtros, QStringList{marzo});

    // Cancelled: the same period is shown and filtered again.
    m_ui.answerModal(QStringLiteral("TSelPeriodo"), {false, {}});
    m_principal->APeriodoExecute();
    EXPECT_EQ(m_principal->lblperiodo->text(), QStringLiteral("MARZO - 2024"));
    EXPECT_EQ(entradas->filtros, (QStringList{marzo, marzo}));

    // January is the locked month; the closings month shows December.
    m_ui.answerModal(QStringLiteral("TSelPeriodo"), periodo("01"));
    m_principal->APeriodoExecute();
    EXPECT_EQ(m_principal->lblperiodo->text(), QStringLiteral("ENERO - 2024"));
    EXPECT_EQ(m_principal->lbStatePeriodo->text(), QStringLiteral("CERRADO"));
    // Month 13 stands for the closings. It has its own caption, but the documents are filtered by
    // a real month, so they get 12/2024. As the field is set directly, the label and the documents
    // have to be refreshed by hand.
    m_global.MesTrabajo = QStringLiteral("13");
    m_principal->MostrarPeriodo();
    m_principal->ReactivarDocumentos();
    EXPECT_EQ(m_principal->lblperiodo->text(), QStringLiteral("CIERRES - 2024"));
    // One entry for each step: March, March again after the cancel, January, and December for the
    // closings.
    EXPECT_EQ(entradas->filtros, (QStringList{marzo, marzo, QStringLiteral("01/2024"), QStringLiteral("12/2024")}));
}

TEST_F(PrincipalAcTest, HelpMenuStartsItsProgramsAndWindows) {
    arrancar(QStringLiteral("ADMIN"));
    interaction::ExternalPrograms programas;
    programas.setProgram(interaction::ProgramRole::PdfReader, QStringLiteral("lector"));
    programas.setProgram(interaction::ProgramRole::Calculator, QStringLiteral("calculadora"));
    programas.setProgram(interaction::ProgramRole::Browser, QStringLiteral("navegador"));
    // The programs are set before the window is shown again, because the items need them to be
    // enabled.
    m_ui.setPrograms(programas);
    m_ui.offerModal(QStringLiteral("TAsesoresZarn"));
    m_ui.offerModal(QStringLiteral("TAcercaDeSig"));
    m_principal->hide();
    m_principal->show();
    m_ui.clearCalls();
    m_ui.answerModal(QStringLiteral("TAsesoresZarn"), {true, {}});
    m_ui.answerModal(QStringLiteral("TAcercaDeSig"), {true, {}});
    for (const char* clase :
         {"Manual", "Calculadora", "Chat", "AsesoresWeb", "ServicioEnLinea", "TAsesoresZarn", "TAcercaDeSig"}) {
        ASSERT_TRUE(accion(clase)->isEnabled()) << clase;
        accion(clase)->trigger();
    }
    const QString carpeta = m_global.Rutas.Instalacion();
    // Builds a transcript entry for a program start: the argument is quoted inside brackets, and a
    // program without one gives "start calculadora []".
    const auto inicio = [](const QString& programa, const QString& argumento) -> QString {
        return QStringLiteral("start ") + programa + QStringLiteral(" [") +
               (argumento.isEmpty() ? QString() : u'"' + argumento + u'"') + u']';
    };
    // The order follows the list of triggers. "Chat" and "AsesoresWeb" both open the web site, so
    // that line appears twice, while "ServicioEnLinea" starts a program from the installation
    // folder by its full path.
    EXPECT_EQ(
        m_ui.transcript(),
        (QStringList{
            inicio(QStringLiteral("lector"), TRutas::Unir(carpeta, QStringLiteral("Manual Dozaviv Izuvi.pdf"))),
            inicio(QStringLiteral("calculadora"), {}), inicio(QStringLiteral("navegador"), TAsesoresZarn::SitioWeb()),
            inicio(QStringLiteral("navegador"), TAsesoresZarn::SitioWeb()),
            inicio(TRutas::Unir(carpeta, QStringLiteral("Servicio_al_cliente_Zarn")), {}),
            QStringLiteral("modal TAsesoresZarn"), QStringLiteral("modal TAcercaDeSig")}));
}

// The user's work folder as the main window's load leaves it: the setting keeps what is stored (or
// the "C:\\" it writes when there is none) and the state module holds the folder on this machine,
// where the spreadsheet exports and the warnings file go. The home folder is one of the test's.
struct CasoCarpeta {
    const char* caso;
    const char* guardada; // nullptr: no setting
    const char* queda;    // the setting afterwards
    const char* carpeta;  // relative to the home folder ("~/") or to the installation folder
};
// GoogleTest calls this to print a parameter. Without it the struct would be dumped as raw bytes,
// mostly pointer values that tell the reader nothing.
void PrintTo(const CasoCarpeta& c, std::ostream* os) {
    *os << c.caso;
}

class CarpetaUsuarioTest : public PrincipalAcTest, public ::testing::WithParamInterface<CasoCarpeta> {
protected:
    void SetUp() override {
        PrincipalAcTest::SetUp();
        // The home folder lies inside the test's folder, which the base fixture owns. The optional
        // allows it to be made here and ended in TearDown, before the rest is taken down.
        m_casa.emplace(m_folder.file(QStringLiteral("casa")));
    }
    void TearDown() override {
        m_casa.reset();
        PrincipalAcTest::TearDown();
    }
    QString esperada(const QString& carpeta) const {
        // "~/Informes/Ana/" loses its first character and becomes "casa/Informes/Ana/" in the
        // test's folder. Anything else, such as "datos/Informes/", is joined directly to the
        // installation path.
        return carpeta.startsWith(QStringLiteral("~/")) ? m_folder.file(QStringLiteral("casa")) + carpeta.mid(1)
                                                        : m_global.Rutas.Instalacion() + carpeta;
    }
    std::optional<testsupport::CasaPrueba> m_casa;
};

TEST_P(CarpetaUsuarioTest, TheLoadMapsTheWorkFolderWhereExportsAndWarningsGo) {
    const CasoCarpeta& c = GetParam();
    const QString carpeta = esperada(QString::fromUtf8(c.carpeta));
    // The folder is made beforehand, because the export and the warnings file are written into it.
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // A null setting is left unwritten, so the load meets a database without the variable and has
    // to supply the default.
    if (c.guardada) {
        db::Attachment e(ubicacion(QStringLiteral("EMPRESA")), m_datos.Credenciales());
        e.open();
        TGlobalC::GrabaVariableEn(e, QStringLiteral("GRUTAUSUADMIN"), QString::fromUtf8(c.guardada));
    }
    arrancar(QStringLiteral("ADMIN"));
    // The stored value must stay in its Windows form, and only RutaUsuario takes the mapped path.
    // The mapped path ends in a slash, which is why file names can be appended to it directly
    // below.
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GRUTAUSUADMIN")), QString::fromUtf8(c.queda));
    EXPECT_EQ(m_global.RutaUsuario, carpeta);

    interaction::ExternalPrograms programas;
    programas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hojacalculo"));
    m_ui.setPrograms(programas);
    data::ClientDataSet terceros(m_datos.BDActual);
    terceros.setCommandText(QStringLiteral("SELECT NIT, NOMBRE FROM TERCEROS"));
    terceros.open();
    // The returned path must lie in the work folder although just a bare file name was given, and
    // the file must really exist.
    const QString hoja =
        TExcel::ExportarDataset(m_global, terceros, QStringLiteral("Terceros"), QStringLiteral("terceros.xlsx"), true);
    EXPECT_EQ(hoja, carpeta + QStringLiteral("terceros.xlsx"));
    EXPECT_TRUE(QFileInfo(hoja).isFile());

    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.EscribirAdvertencia(QStringLiteral("Cuenta sin grupo"));
    m_global.CerrarAdvertencias();
    // Read after the file is closed, so the whole text has been written. The line ends in CR LF on
    // this platform too.
    QFile advertencias(carpeta + QStringLiteral("advertencias.log"));
    ASSERT_TRUE(advertencias.open(QIODevice::ReadOnly));
    EXPECT_EQ(advertencias.readAll(), QByteArray("Cuenta sin grupo\r\n"));
}

// The drive letter is dropped and the remaining folders go below the home folder, as in
// "D:\Informes\Ana" to "~/Informes/Ana/", with the final slash added. A path in the data folder
// goes to the installation's "datos" instead.
INSTANTIATE_TEST_SUITE_P(Rutas, CarpetaUsuarioTest,
                         ::testing::Values(CasoCarpeta{"none stored", nullptr, "C:\\", "~/"},
                                           CasoCarpeta{"a drive root", "C:\\", "C:\\", "~/"},
                                           CasoCarpeta{"a folder of a drive", "D:\\Informes\\Ana", "D:\\Informes\\Ana",
                                                       "~/Informes/Ana/"},
                                           CasoCarpeta{"the data folder", "C:\\Datos Zarn\\Informes\\",
                                                       "C:\\Datos Zarn\\Informes\\", "datos/Informes/"}),
                         [](const ::testing::TestParamInfo<CasoCarpeta>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the blanks are removed and "a drive root" becomes
                             // "adriveroot". The names must stay different after that.
                             QString nombre = QString::fromLatin1(info.param.caso);
                             nombre.remove(u' ');
                             return nombre.toStdString();
                         });

} // namespace
