/*
 * Tests the general configuration dialog from its registration and menu item to the settings it
 * writes. The fixture prepares a small company, and each test changes stored settings or session
 * copies, shows the dialog through abrir, fills boxes and presses Aceptar. The outcome is then
 * checked in several places: the VARIOS table, the copies in m_global, m_ac and m_gi, the recorded
 * messages, and the focus or tab in front. Refused saves are proved by comparing a snapshot of
 * VARIOS taken before with one taken after. Replies to messages, pickers and file dialogs have to
 * be queued in m_ui before the action that asks for them.
 */
#include "app/U_ConfiguracionGeneral.h"
#include "app/U_ConfigurarAf.h"
#include "app/U_EstadoEmpresa.h"
#include "app/U_Lib.h"
#include "app/U_PrincipalAc.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/interaction/qt/WidgetService.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_GlobalI.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include "platform/db/Statement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <map>

namespace {

using Valores = std::map<QString, QString>;

// Reads the literal as UTF-8, which the accented captions and messages need; plain ASCII keys can
// go through fromLatin1.
QString S(const char* texto) {
    return QString::fromUtf8(texto);
}

// A company of type "P" with a warehouse "B1", an employee "E1", the prefix "AD" and a few
// accounts, its session copies loaded as the company opening loads them, and ADMIN logged in.
class ConfigurarAfTest : public EmpresaPrueba {
protected:
    // The rows come first, because settings such as GAF_SERBODEGA refer to them, and the copies
    // are loaded last, because they are taken from the settings. GAF_SERBODEGA is B1, so the
    // warehouse box starts out locked in tests that do not change it.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.UsuarioNombre = QStringLiteral("ADMIN");
        db::Attachment& e = m_datos.BDActual;
        e.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES ('B1', 'BODEGA', 'S')"));
        e.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, EMPLEADO) VALUES ('E1', 'E1', "
                                 "'EMPLEADO UNO', 'S')"));
        e.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('AD', 'ADICIONALES')"));
        // No PUCID is given here. The settings store that identifier while the dialog shows
        // CODIGO, so the tests ask pucId for the value to expect.
        for (const char* c : {"2205", "2365", "2367", "2408", "5105", "5110"})
            e.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)"),
                      {QVariant(QString::fromLatin1(c)), QVariant(QStringLiteral("CUENTA ") + QString::fromLatin1(c))});
        grabar({{"GAF_GTIPOEMPRESA", "P"},
                {"GAF_SERBODEGA", "B1"},
                {"GAF_EMPRESA", "ENTIDAD"},
                {"GAF_MESINI", "01"},
                {"GAF_ANOINI", "2020"},
                {"GMOSTRARINFOSAC7", TLib::TextoFecha(QDate::currentDate())}});
        cargarCopias();
    }

    // Writes stored settings one by one through m_global. Loading the session copies is a separate
    // step, cargarCopias, and several tests leave it out on purpose so that setting and copy
    // differ.
    void grabar(std::initializer_list<std::pair<const char*, QString>> valores) {
        for (const auto& [k, v] : valores)
            m_global.GrabaVariable(QString::fromLatin1(k), v);
    }
    QString leer(const char* clave) const { return m_global.LeeVariable(QString::fromLatin1(clave)); }
    // Translates an account code into the PUCID that the settings hold, looking it up in
    // PLANCUENTAS by CODIGO.
    QString pucId(const char* codigo) const {
        return m_global.BuscarCampo(QString::fromLatin1(codigo), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
                                    QStringLiteral("CODIGO"));
    }
    // The company opening's load of the session settings.
    void cargarCopias() {
        CargarConfiguracion(m_global, m_ac, m_gi);
        // Drops whatever the load reported, so that a test counts only the messages of its own
        // actions.
        m_ui.clearCalls();
    }
    // Every row of VARIOS.
    Valores varios() {
        // Being a map, the result does not depend on row order, and two snapshots can be compared
        // whole: a value changed, added or removed anywhere in the table makes them differ.
        Valores v;
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT VARIAB, CONTENIDO FROM VARIOS"));
        q.execute();
        while (q.next())
            v[q.asString(0)] = q.asString(1);
        return v;
    }

    // The dialog shown as the menu shows it, and active.
    TConfigurarAf& abrir() {
        // The dialog is built at the first call and then kept, so a test can prepare settings and
        // copies beforehand. The callback it receives only counts, which lets the period tests see
        // whether the main window would have been told.
        if (!m_dialogo)
            m_dialogo = std::make_unique<TConfigurarAf>(m_global, m_ac, m_gi, [this] { ++m_periodos; });
        // Hiding first makes each call a new showing, even when the dialog is still open. A new
        // showing reloads the boxes, so calling abrir after a save reads back what was stored.
        m_dialogo->hide();
        MostrarActiva(*m_dialogo);
        return *m_dialogo;
    }
    // Needs a dialog already built by abrir. The temporary byte array with the name lives until
    // Hijo has returned.
    QLineEdit* ed(const QString& clave) const { return Hijo<QLineEdit>(*m_dialogo, ("Ed" + clave).toLatin1()); }
    QCheckBox* chk(const QString& clave) const { return Hijo<QCheckBox>(*m_dialogo, ("chk" + clave).toLatin1()); }
    template <class W> W* hijo(const char* nombre) const { return Hijo<W>(*m_dialogo, nombre); }
    // Replaces a box's text as the user does: the focus in it, everything selected, the new text typed.
    void escribir(const QString& clave, const QString& texto) {
        // Unlike a plain setText, this moves the focus and sends real keys, so upper-casing and
        // the checks on leaving the previous box take part. Tests use setText where they want a
        // value in place without those checks.
        QLineEdit* caja = ed(clave);
        caja->setFocus();
        caja->selectAll();
        // Typing an empty string sends no key at all, so emptying the box needs Delete on the
        // selection.
        if (texto.isEmpty())
            QTest::keyClick(caja, Qt::Key_Delete);
        else
            QTest::keyClicks(caja, texto);
    }
    // A click does not mean a save: a refused one leaves the dialog visible, and tests look at
    // result() or isVisible() to tell which happened.
    void aceptar() { QTest::mouseClick(m_dialogo->BtnAceptar, Qt::LeftButton); }
    QWidget* foco() const { return QApplication::focusWidget(); }
    // What the dialog left for later (the focus put back after a refused field) is done.
    static void procesar() { QCoreApplication::processEvents(); }
    QWidget* paginaActual() const { return m_dialogo->PageControl1->currentWidget(); }

    // The dialog is built on m_ac and m_gi and is declared after them, so it is destroyed before
    // them.
    TGLobalAC m_ac{m_global};
    TGlobalI m_gi;
    std::unique_ptr<TConfigurarAf> m_dialogo;
    int m_periodos = 0;
};

// Two halves: the registered window is shown twice under its name, then a main window is built to
// look at its menu item.
TEST_F(ConfigurarAfTest, RegisteredTheMenuItemIsEnabledAndTheKeptDialogReloadsAtEveryShowing) {
    interaction::WidgetService servicio;
    RegistrarConfigurarAf(servicio.windows(), m_global, m_ac, m_gi, [] {});
    QWidget* primero = nullptr;
    for (const char* empresa : {"PRIMERA", "SEGUNDA"}) {
        // The company name changes between the two showings. Since the dialog object stays the
        // same, reading SEGUNDA the second time proves that the boxes are loaded at the showing
        // and not at construction.
        grabar({{"GAF_EMPRESA", QString::fromLatin1(empresa)}});
        QString mostrado;
        // The title, identity and text are checked inside the step, while the dialog is open;
        // Escape then closes it so that show can return.
        AlMostrarModal([&](QWidget& ventana) {
            if (!primero)
                primero = &ventana;
            EXPECT_EQ(&ventana, primero) << "the same dialog at every showing";
            EXPECT_EQ(ventana.windowTitle(), S("Configuración General"));
            mostrado = Hijo<QLineEdit>(ventana, "EdGAF_EMPRESA")->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        EXPECT_FALSE(servicio.windows().show(QStringLiteral("TConfigurarAf"), {}).accepted) << "Esc cancels";
        EXPECT_EQ(mostrado, QString::fromLatin1(empresa));
    }

    // The scope puts the service holding the registration in use before the main window is
    // created, and stays alive while its menu item is examined.
    interaction::ScopedService alcance(servicio);
    TPrincipalAc principal(m_global, m_ac, m_gi);
    principal.show();
    QAction* generales = principal.Accion(QStringLiteral("TConfigurarAf"));
    ASSERT_NE(generales, nullptr);
    EXPECT_EQ(generales->text(), QStringLiteral("Generales"));
    EXPECT_TRUE(generales->isEnabled());
}

TEST_F(ConfigurarAfTest, TheTabsButtonsAndIdentityAreShownInTheirOrder) {
    // Blanks the opening month and year stored by SetUp, to see what the dialog proposes for a
    // company that has none: the first month and the working year.
    grabar({{"GAF_MESINI", ""}, {"GAF_ANOINI", ""}});
    abrir();
    const QTabWidget* tabs = m_dialogo->PageControl1;
    QStringList titulos;
    for (int i = 0; i < tabs->count(); ++i)
        titulos << tabs->tabText(i);
    EXPECT_EQ(titulos, (QStringList{QStringLiteral(" Generales"), QStringLiteral("Compras"),
                                    QStringLiteral(" Informes"), QStringLiteral("Adicionales"), S("Integración")}));
    EXPECT_EQ(m_dialogo->BtnAceptar->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(m_dialogo->BtnCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(paginaActual(), m_dialogo->tsGenerales);
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_EMPRESA")));
    EXPECT_EQ(ed(QStringLiteral("GAF_EMPRESA"))->text(), QStringLiteral("ENTIDAD"));
    EXPECT_EQ(hijo<QComboBox>("CbGAF_MESINI")->currentText(), QStringLiteral("Enero")) << "no opening month yet";
    EXPECT_EQ(ed(QStringLiteral("GAF_ANOINI"))->text(), QStringLiteral("2024")) << "the working year";
    // Nothing was stored for this amount, yet the box shows 0 rather than blank.
    EXPECT_EQ(ed(QStringLiteral("GAF_VREXCLUSION"))->text(), QStringLiteral("0"));
    // End drops any selection, so the typed text is added after ENTIDAD instead of replacing it.
    QTest::keyClick(ed(QStringLiteral("GAF_EMPRESA")), Qt::Key_End);
    QTest::keyClicks(ed(QStringLiteral("GAF_EMPRESA")), QStringLiteral(" nueva"));
    EXPECT_EQ(ed(QStringLiteral("GAF_EMPRESA"))->text(), QStringLiteral("ENTIDAD NUEVA")) << "upper case";
    EXPECT_TRUE(m_ui.messages().empty());
}

// A user other than ADMIN sees every value and may browse the other tabs, but neither the dialog
// nor a direct call of the save writes anything.
TEST_F(ConfigurarAfTest, AUserOtherThanAdminSeesEverythingAndSavesNothing) {
    // These two values are set only in the session copies, while the three below are stored
    // settings. The dialog must show both kinds, which tells where it takes the purchase account
    // and the additional costs from.
    m_gi.CuentaProveedor = pucId("2205");
    m_ac.GastosAdicionales[0] = QStringLiteral("FLETE");
    grabar({{"GAF_NITEMP", "900"}, {"GAF_FIRMA1INF", "ANA"}, {"GAF_INTEGRACONTA", "S"}});
    m_global.UsuarioNombre = QStringLiteral("ANA");
    abrir();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{S("Opción Disponible solo para usuario ADMIN.\nNo se podrán editar "
                                                 "los valores")});
    EXPECT_EQ(ed(QStringLiteral("GAF_NITEMP"))->text(), QStringLiteral("900"));
    EXPECT_EQ(ed(QStringLiteral("GAF_FIRMA1INF"))->text(), QStringLiteral("ANA"));
    EXPECT_EQ(ed(QStringLiteral("GCTAPRO"))->text(), QStringLiteral("2205"));
    EXPECT_EQ(ed(QStringLiteral("GGASAD1"))->text(), QStringLiteral("FLETE"));
    // Two pages are disabled whole along with the accept button; the loop below checks that the
    // other three can still be brought to the front.
    EXPECT_FALSE(m_dialogo->tsGenerales->isEnabled());
    EXPECT_FALSE(m_dialogo->tsInformes->isEnabled());
    EXPECT_FALSE(m_dialogo->BtnAceptar->isEnabled());
    for (QWidget* pagina : {m_dialogo->tsCompras, m_dialogo->tsAdicionales, m_dialogo->tsIntegracion}) {
        m_dialogo->PageControl1->setCurrentWidget(pagina);
        EXPECT_EQ(paginaActual(), pagina);
        EXPECT_TRUE(pagina->isEnabled());
    }

    const Valores antes = varios();
    m_ui.clearCalls();
    // Goes past the dialog, whose button is disabled, and calls the rules themselves. Guardar has
    // to refuse by its own check of the user: a message, no write and an unchanged session copy.
    TConfiguracionGeneral reglas(m_global, m_ac, m_gi);
    TConfiguracionGeneral::Valores valores = reglas.Cargar();
    valores[QStringLiteral("GAF_EMPRESA")] = QStringLiteral("OTRA");
    EXPECT_FALSE(reglas.Guardar(valores).guardado);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{TConfiguracionGeneral::MensajeSoloAdmin()});
    EXPECT_EQ(varios(), antes);
    EXPECT_EQ(m_global.EmpresaNombre, QStringLiteral("ENTIDAD"));
}

// A complete save writes what the dialog shows, closes with its advice and puts the saved values
// into the session copies at once.
TEST_F(ConfigurarAfTest, ASaveWritesEverySettingAndTheSessionCopies) {
    abrir();
    escribir(QStringLiteral("GAF_EMPRESA"), QStringLiteral("hospital"));
    escribir(QStringLiteral("GAF_NITEMP"), QStringLiteral("800"));
    escribir(QStringLiteral("GAF_CIUDADEMP"), QStringLiteral("cali"));
    // The areas must be ticked before the areas per line, because that second box is disabled
    // without them and a click on a disabled box does nothing.
    chk(QStringLiteral("GMANAREA"))->click();
    chk(QStringLiteral("GAREAADMMULNIVEL"))->click();
    chk(QStringLiteral("GMANCEN"))->click();
    chk(QStringLiteral("GREDONDEARRETINV"))->click();
    chk(QStringLiteral("GMANIMPORT"))->click();
    // Accounts are entered by their code, as the user knows them; the table further down expects
    // their PUCID in the settings.
    ed(QStringLiteral("GCTAPRO"))->setText(QStringLiteral("2205"));
    ed(QStringLiteral("GCTARETEIVARS"))->setText(QStringLiteral("2367"));
    ed(QStringLiteral("GGASAD1"))->setText(QStringLiteral("FLETE"));
    ed(QStringLiteral("GCTACOSTOAD1"))->setText(QStringLiteral("2408"));
    ed(QStringLiteral("GCTACOSTOADD1"))->setText(QStringLiteral("5105"));
    ed(QStringLiteral("GPREFIJOAD"))->setText(QStringLiteral("AD"));
    chk(QStringLiteral("GMANRECTEC2"))->click();
    hijo<QRadioButton>("rbCantidad")->click();
    // With the escapes resolved, the text is \\SRV\FOTOS with two blanks on each side, which the
    // save trims.
    ed(QStringLiteral("GNOMCARPIMAGNOV"))->setText(QStringLiteral("  \\\\SRV\\FOTOS  "));
    escribir(QStringLiteral("GAF_EMPRESA"), QStringLiteral("hospital"));
    aceptar();

    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Es Recomendable Cerrar y Volver a Iniciar la "
                                                              "Aplicacion !!")});
    EXPECT_EQ(m_dialogo->result(), QDialog::Accepted);
    EXPECT_FALSE(m_dialogo->isVisible());
    // Besides the values entered, the table covers what was left alone: unticked flags are written
    // as N, blank accounts as empty text, and the accounting path under a key that ends in the
    // working year, 2024.
    const struct {
        const char* clave;
        QString valor;
    } esperados[] = {{"GAF_EMPRESA", QStringLiteral("HOSPITAL")},
                     {"GAF_NITEMP", QStringLiteral("800")},
                     {"GAF_CIUDADEMP", QStringLiteral("CALI")},
                     {"GAF_SERBODEGA", QStringLiteral("B1")},
                     {"GAF_VREXCLUSION", QStringLiteral("0")},
                     {"GMANAREA", QStringLiteral("S")},
                     {"GAREAADMMULNIVEL", QStringLiteral("S")},
                     {"GMANCEN", QStringLiteral("S")},
                     {"GREDONDEARRETINV", QStringLiteral("S")},
                     {"GTASACONVMON", QStringLiteral("N")},
                     {"GMANIMPORT", QStringLiteral("S")},
                     {"GCTAPRO", pucId("2205")},
                     {"GCTARETPRO", QString()},
                     {"GCTARETEIVARS", pucId("2367")},
                     {"GGASAD1", QStringLiteral("FLETE")},
                     {"GCTACOSTOAD1", pucId("2408")},
                     {"GCTACOSTOADD1", pucId("5105")},
                     {"GGASAD2", QString()},
                     {"GPREFIJOAD", QStringLiteral("AD")},
                     {"GDISCOSTOSVAL", QStringLiteral("N")},
                     {"GMANRECTEC2", QStringLiteral("S")},
                     {"GMOSTRARSERART", QStringLiteral("N")},
                     {"GNOMCARPIMAGNOV", QStringLiteral("\\\\SRV\\FOTOS")},
                     {"GAF_INTEGRACONTA", QStringLiteral("N")},
                     {"GAF_RUTACONTA2024", QString()}};
    for (const auto& e : esperados)
        EXPECT_EQ(leer(e.clave), e.valor) << e.clave;
    // Guards the comparisons above: if the lookup returned nothing, a setting left empty would
    // match it and the test would pass without proving anything.
    EXPECT_FALSE(pucId("2205").isEmpty());

    EXPECT_EQ(m_global.EmpresaNombre, QStringLiteral("HOSPITAL"));
    EXPECT_EQ(m_global.EmpresaNit, QStringLiteral("800"));
    EXPECT_EQ(m_global.EmpresaCiudad, QStringLiteral("CALI"));
    EXPECT_TRUE(m_global.ManejaAreas);
    EXPECT_TRUE(m_global.AreasMultinivel);
    EXPECT_TRUE(m_global.ManejaCentros);
    EXPECT_TRUE(m_gi.RedondearRetenciones);
    EXPECT_TRUE(m_gi.ManejaImportaciones);
    EXPECT_FALSE(m_gi.ConversionMoneda);
    EXPECT_EQ(m_gi.CuentaProveedor, pucId("2205"));
    EXPECT_EQ(m_gi.CuentaReteIvaRS, pucId("2367"));
    EXPECT_EQ(m_ac.GastosAdicionales[0], QStringLiteral("FLETE"));
    EXPECT_EQ(m_ac.CuentasCostoAd[0], pucId("2408"));
    EXPECT_EQ(m_ac.CuentasCostoAdd[0], pucId("5105"));
    EXPECT_EQ(m_ac.PrefijoAdicional, QStringLiteral("AD"));
    // SetUp already stored 2020 as the opening year, so this is not the first save with a year and
    // the working period is not touched.
    EXPECT_EQ(m_periodos, 0);

    // Shown back: accounts as codes with the purchase accounts' names, the prefix's description.
    m_ui.clearCalls();
    abrir();
    EXPECT_EQ(ed(QStringLiteral("GCTAPRO"))->text(), QStringLiteral("2205"));
    EXPECT_EQ(hijo<QLabel>("lblGCTAPRO")->text(), QStringLiteral("CUENTA 2205"));
    EXPECT_EQ(ed(QStringLiteral("GCTACOSTOAD1"))->text(), QStringLiteral("2408"));
    EXPECT_EQ(ed(QStringLiteral("GCTACOSTOADD1"))->text(), QStringLiteral("5105"));
    EXPECT_EQ(hijo<QLabel>("lblGPREFIJOAD")->text(), QStringLiteral("ADICIONALES"));
    // The choice of Cantidad comes back from GDISCOSTOSVAL, which the save wrote as N.
    EXPECT_TRUE(hijo<QRadioButton>("rbCantidad")->isChecked());
    EXPECT_TRUE(chk(QStringLiteral("GAREAADMMULNIVEL"))->isEnabled());

    // Unchecking the areas unchecks and disables the areas per line.
    chk(QStringLiteral("GMANAREA"))->click();
    EXPECT_FALSE(chk(QStringLiteral("GAREAADMMULNIVEL"))->isChecked());
    EXPECT_FALSE(chk(QStringLiteral("GAREAADMMULNIVEL"))->isEnabled());
}

// One scenario for the opening period. The first two years are the input; the rest is what must be
// found after the save, first in the stored last period and then in the session. The name becomes
// part of the test's name, so it may hold only letters and digits.
struct CasoPeriodo {
    const char* nombre;
    const char* anoGuardado; // GAF_ANOINI before the save
    const char* anoEscrito;  // typed in "Año"
    const char* ultPeriodo;  // ULTPERIODO and ULTANO after it
    const char* ultAno;
    const char* mes; // the working period after it
    const char* ano;
};

// Adds the parameter to the company fixture, so each scenario runs with its own freshly prepared
// company.
class PeriodoInicial : public ConfigurarAfTest, public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(PeriodoInicial, TheFirstSaveWithAYearSetsTheWorkingPeriod) {
    const CasoPeriodo& c = GetParam();
    // A last period of March 2024 is stored beforehand, so a save that must not touch it can be
    // told from one that sets it.
    grabar({{"GAF_ANOINI", QString::fromLatin1(c.anoGuardado)}, {"ULTPERIODO", "03"}, {"ULTANO", "2024"}});
    abrir();
    // The indexes count from zero, so index 3 is April and is stored as 04.
    hijo<QComboBox>("CbGAF_MESINI")->setCurrentIndex(2); // Marzo
    hijo<QComboBox>("CbGAF_MESINI")->setCurrentIndex(3); // Abril
    escribir(QStringLiteral("GAF_ANOINI"), QString::fromLatin1(c.anoEscrito));
    aceptar();
    ASSERT_EQ(m_dialogo->result(), QDialog::Accepted) << m_ui.transcript().join(u'\n').toStdString();
    EXPECT_EQ(leer("GAF_MESINI"), QStringLiteral("04"));
    // The opening month and year themselves are saved in all three scenarios; what varies is
    // whether the working period moves with them.
    EXPECT_EQ(leer("GAF_ANOINI"), QString::fromLatin1(c.anoEscrito).trimmed());
    EXPECT_EQ(leer("ULTPERIODO"), QString::fromLatin1(c.ultPeriodo));
    EXPECT_EQ(leer("ULTANO"), QString::fromLatin1(c.ultAno));
    EXPECT_EQ(m_global.MesTrabajo, QString::fromLatin1(c.mes));
    EXPECT_EQ(m_global.AnoTrabajo, QString::fromLatin1(c.ano));
    // The callback is expected once when the working year moved away from 2024, as with 2021 in
    // the first scenario, and not at all when the year stayed.
    EXPECT_EQ(m_periodos, m_global.AnoTrabajo == u"2024" ? 0 : 1) << "the main window's period follows";
}

// With no year stored, typing 2021 moves the last period and the session to 04 of 2021. With 2021
// already stored, typing 2022 saves the year but leaves 03 of 2024 in force. With no year typed,
// there is nothing to move to, so 03 of 2024 stays as well.
INSTANTIATE_TEST_SUITE_P(ConfigurarAf, PeriodoInicial,
                         ::testing::Values(CasoPeriodo{"primera", "", "2021", "04", "2021", "04", "2021"},
                                           CasoPeriodo{"posterior", "2021", "2022", "03", "2024", "03", "2024"},
                                           CasoPeriodo{"sinAno", "", "", "03", "2024", "03", "2024"}),
                         [](const ::testing::TestParamInfo<CasoPeriodo>& i) { return std::string(i.param.nombre); });

// The main warehouse: each refusal writes nothing, neither the identity nor the integration typed
// before it; a code other than "00" locks the field and its picker at every showing.
TEST_F(ConfigurarAfTest, EachMainWarehouseRefusalWritesNothing) {
    const struct {
        const char* codigo;
        const char* mensaje;
    } casos[] = {{"", "Debe seleccionar servicio para bodega"},
                 {"00", "Codigo de servicio bodega 00 no permitido como Bodega/Deposito"},
                 {"ZZ", "Codigo de servicio bodega no existe"}};
    // Code 00 is the one that leaves the warehouse box open; with the B1 from SetUp nothing could
    // be typed in it.
    grabar({{"GAF_SERBODEGA", "00"}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        abrir();
        ASSERT_TRUE(ed(QStringLiteral("GAF_SERBODEGA"))->isEnabled());
        // Taken after the showing and before any typing, so it is the state that a refused save
        // must leave.
        const Valores antes = varios();
        m_ui.clearCalls();
        escribir(QStringLiteral("GAF_EMPRESA"), QStringLiteral("OTRA"));
        escribir(QStringLiteral("GAF_SERBODEGA"), QString::fromLatin1(c.codigo));
        // Changes a setting on a different tab as well, so the snapshot would reveal a save that
        // wrote part of the values before it reached the warehouse check.
        chk(QStringLiteral("GAF_INTEGRACONTA"))->click();
        aceptar();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromLatin1(c.mensaje)});
        EXPECT_TRUE(m_dialogo->isVisible());
        EXPECT_EQ(varios(), antes);
        EXPECT_EQ(m_global.EmpresaNombre, QStringLiteral("ENTIDAD"));
        // Throws away the refused entries; the next pass shows the dialog again and reloads the
        // stored values, 00 among them.
        m_dialogo->reject();
    }

    // The picker opens the services on the code typed and puts the chosen one in the box.
    abrir();
    escribir(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("B"));
    m_ui.clearCalls();
    // The reply is queued before Space is pressed. It stands for an accepted picker that returns
    // B1, while the call recorded below shows that the picker was opened with the B typed so far.
    m_ui.answerModal(QStringLiteral("TServicio"), {true, {{QStringLiteral("codigo"), QStringLiteral("B1")}}});
    QTest::keyClick(ed(QStringLiteral("GAF_SERBODEGA")), Qt::Key_Space);
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls()[0].arguments.value(QStringLiteral("codigo")).toString(), QStringLiteral("B"));
    EXPECT_EQ(ed(QStringLiteral("GAF_SERBODEGA"))->text(), QStringLiteral("B1"));
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_SERBODEGA")));
    // The selection is not left behind in the session, where a later picker could find it.
    EXPECT_TRUE(m_global.CodigoSeleccionado.isEmpty());
    aceptar();
    EXPECT_EQ(leer("GAF_SERBODEGA"), QStringLiteral("B1"));

    // B1 is now stored, so the next showing locks both the box and its picker button.
    abrir();
    EXPECT_FALSE(ed(QStringLiteral("GAF_SERBODEGA"))->isEnabled());
    EXPECT_FALSE(hijo<QToolButton>("BtnGAF_SERBODEGA")->isEnabled());
}

// The accounting link is tried at the path and server typed, before anything is written; the
// live link follows only what was saved.
TEST_F(ConfigurarAfTest, TheAccountingLinkIsTriedAsTypedAndFollowsOnlyASave) {
    // Opens a real accounting database and links to it first, because the test is about what
    // happens to a link that is already live.
    const QString viva = crearContable();
    ASSERT_TRUE(m_global.ConectarContable());
    grabar({{"GAF_INTEGRACONTA", "S"}});
    const QString perdida = m_folder.file(QStringLiteral("NO_ESTA.GDB"));

    // Yes: back to the path, nothing written, the live link as it was.
    abrir();
    EXPECT_EQ(ed(TConfiguracionGeneral::kRutaContable)->text(), viva);
    EXPECT_TRUE(m_dialogo->gbContable->isEnabled());
    const Valores antes = varios();
    // The path names a database that was never created, so the trial made by the save has to fail.
    ed(TConfiguracionGeneral::kRutaContable)->setText(perdida);
    escribir(QStringLiteral("GAF_EMPRESA"), QStringLiteral("OTRA"));
    m_ui.clearCalls();
    // Answers the question that follows the connection error. Yes means going back to correct the
    // path, so the save stops there with the company name unwritten too.
    m_ui.answer(interaction::Result::Yes);
    aceptar();
    ASSERT_EQ(m_ui.messages().size(), 2u);
    EXPECT_TRUE(m_ui.messages()[0].text.startsWith(
        QStringLiteral("Imposible conectar con la base de datos Contable: ") + perdida));
    EXPECT_EQ(m_ui.messages()[1].text, QStringLiteral("Desea volver a Configurar la Ruta Contable?"));
    EXPECT_EQ(m_ui.messages()[1].defaultButton, interaction::Button::No);
    EXPECT_EQ(varios(), antes);
    EXPECT_EQ(foco(), ed(TConfiguracionGeneral::kRutaContable));
    EXPECT_EQ(paginaActual(), m_dialogo->tsIntegracion);
    // The failed trial did not disturb the live link: it is open and still at the old location.
    EXPECT_TRUE(m_datos.BDContable.isOpen());
    EXPECT_EQ(m_datos.BDContable.location(), viva);

    // No: everything saved; the link no longer points at the year's former database.
    m_ui.clearCalls();
    // The dialog is still open with the lost path in its box. No accepts that path as it is, so
    // the save goes ahead and the link is closed, since the stored path can no longer be reached.
    m_ui.answer(interaction::Result::No);
    aceptar();
    EXPECT_EQ(m_dialogo->result(), QDialog::Accepted);
    EXPECT_EQ(leer("GAF_RUTACONTA2024"), perdida);
    EXPECT_EQ(leer("GAF_EMPRESA"), QStringLiteral("OTRA"));
    EXPECT_FALSE(m_datos.BDContable.isOpen());
    EXPECT_FALSE(m_global.ContaConectada);

    // A reachable path asks nothing, and the link moves to it once saved.
    const QString otra = crearContable(QStringLiteral("OTRA2024.GDB"));
    // Puts the lost path back as the stored one, so the link can get to the new database only
    // through the path typed in the dialog.
    grabar({{"GAF_RUTACONTA2024", perdida}});
    abrir();
    ed(TConfiguracionGeneral::kRutaContable)->setText(otra);
    m_ui.clearCalls();
    aceptar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Es Recomendable Cerrar y Volver a Iniciar la "
                                                              "Aplicacion !!")});
    EXPECT_TRUE(m_datos.BDContable.isOpen());
    EXPECT_EQ(m_datos.BDContable.location(), otra);
    EXPECT_TRUE(m_global.ContaConectada);
}

// The accounting path belongs to the working year: shown and written under that year's key only.
TEST_F(ConfigurarAfTest, TheAccountingPathIsTheWorkingYears) {
    // Two years are stored with different paths, while the working year is 2024, so a mix-up of
    // the keys would show in the box or in the saved values.
    grabar({{"GAF_RUTACONTA2023", "C:\\CONTA\\2023.GDB"}, {"GAF_RUTACONTA2024", "C:\\CONTA\\2024.GDB"}});
    abrir();
    EXPECT_EQ(ed(TConfiguracionGeneral::kRutaContable)->text(), QStringLiteral("C:\\CONTA\\2024.GDB"));
    EXPECT_FALSE(m_dialogo->gbContable->isEnabled()) << "integration off";
    EXPECT_FALSE(m_dialogo->gbCuentas->isEnabled());
    // Setting the text works although the group is disabled; typing would not reach the box.
    ed(TConfiguracionGeneral::kRutaContable)->setText(QStringLiteral("C:\\CONTA\\NUEVA.GDB"));
    aceptar();
    EXPECT_EQ(leer("GAF_RUTACONTA2024"), QStringLiteral("C:\\CONTA\\NUEVA.GDB")) << "written though disabled";
    EXPECT_EQ(leer("GAF_RUTACONTA2023"), QStringLiteral("C:\\CONTA\\2023.GDB"));

    // Changing the session's year is enough: the next showing builds the key from it. For 2025
    // there is no such setting, and the box comes up blank.
    m_global.AnoTrabajo = QStringLiteral("2023");
    abrir();
    EXPECT_EQ(ed(TConfiguracionGeneral::kRutaContable)->text(), QStringLiteral("C:\\CONTA\\2023.GDB"));
    m_global.AnoTrabajo = QStringLiteral("2025");
    abrir();
    EXPECT_EQ(ed(TConfiguracionGeneral::kRutaContable)->text(), QString());

    // The file button: a cancelled dialog leaves the path, a chosen file replaces it.
    m_dialogo->PageControl1->setCurrentWidget(m_dialogo->tsIntegracion);
    // Ticks the integration so that the group is enabled; otherwise the clicks on the file button
    // below would do nothing.
    chk(QStringLiteral("GAF_INTEGRACONTA"))->click();
    ed(TConfiguracionGeneral::kRutaContable)->setText(QStringLiteral("C:\\A.GDB"));
    m_ui.clearCalls();
    // The two replies are used in order: the first click gets the cancelled dialog, the second the
    // chosen file.
    m_ui.answerFile(std::nullopt);
    m_ui.answerFile(QStringLiteral("/datos/conta/B.GDB"));
    QToolButton* boton = hijo<QToolButton>("BtnGAF_RUTACONTA");
    boton->click();
    EXPECT_EQ(ed(TConfiguracionGeneral::kRutaContable)->text(), QStringLiteral("C:\\A.GDB"));
    boton->click();
    EXPECT_EQ(ed(TConfiguracionGeneral::kRutaContable)->text(), QStringLiteral("/datos/conta/B.GDB"));
    ASSERT_EQ(m_ui.calls().size(), 2u);
    EXPECT_EQ(m_ui.calls()[0].file.title, QStringLiteral("Abrir Archivo"));
    EXPECT_EQ(m_ui.calls()[0].file.filters, QStringList{QStringLiteral("Todos los Archivos (*.gdb)")});
    // Asks the dialog for its own focus widget, which is known even when the window is not the
    // active one.
    EXPECT_EQ(m_dialogo->focusWidget(), ed(TConfiguracionGeneral::kRutaContable));
}

// The checks of the prefix and the fifteen additional costs, and of codes the chart lacks.
TEST_F(ConfigurarAfTest, PrefixCostsAndUnknownAccountsAreCheckedBeforeAnyWrite) {
    // One row of additional costs, numbered from 1 to 15: a description, the account entered
    // through CuentaGasto and the one entered through CuentaGastoD. Empty text leaves a box blank.
    struct Fila {
        int n;
        const char* descripcion;
        const char* credito;
        const char* debito;
    };
    // Together the cases show that a description needs its credit account: with only a debit it is
    // refused, with only a credit it is saved. A debit alone passes without a description. With
    // rows 2 and 5 both incomplete, one message appears and the focus goes to the earlier row. The
    // prefix is checked even when there are no costs.
    const struct {
        const char* caso;
        std::vector<Fila> filas;
        const char* prefijo;
        const char* mensaje; // empty: saved
        const char* foco;
    } casos[] = {
        {"descripción con solo débito",
         {{1, "FLETE", "", "5105"}},
         "",
         "Debe configurar la Descripción y/o la Cuenta.",
         "GGASAD1"},
        {"descripción con solo crédito", {{1, "FLETE", "2408", ""}}, "", "", ""},
        {"solo débito sin descripción", {{3, "", "", "5110"}}, "", "", ""},
        {"filas 2 y 5",
         {{2, "SEGURO", "", ""}, {5, "", "2408", ""}},
         "",
         "Debe configurar la Descripción y/o la Cuenta.",
         "GGASAD2"},
        {"prefijo desconocido sin costos", {}, "ZZ", "Prefijo No Existe.", "GPREFIJOAD"},
        {"crédito desconocido", {{4, "FLETE", "9999", ""}}, "AD", "Cuenta No existe.", "GCTACOSTOAD4"},
        {"débito desconocido", {{4, "FLETE", "2408", "9998"}}, "", "Cuenta No existe.", "GCTACOSTOADD4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        abrir();
        // Empties all 45 boxes, three for each of the 15 rows. Cases that are saved leave their
        // costs stored, and the next showing would bring them back into this case.
        for (int n = 1; n <= 15; ++n)
            for (const QString& k : {TConfiguracionGeneral::Gasto(n), TConfiguracionGeneral::CuentaGasto(n),
                                     TConfiguracionGeneral::CuentaGastoD(n)})
                ed(k)->clear();
        for (const Fila& f : c.filas) {
            ed(TConfiguracionGeneral::Gasto(f.n))->setText(S(f.descripcion));
            ed(TConfiguracionGeneral::CuentaGasto(f.n))->setText(S(f.credito));
            ed(TConfiguracionGeneral::CuentaGastoD(f.n))->setText(S(f.debito));
        }
        ed(QStringLiteral("GPREFIJOAD"))->setText(S(c.prefijo));
        escribir(QStringLiteral("GAF_EMPRESA"), QStringLiteral("CAMBIADA"));
        const Valores antes = varios();
        m_ui.clearCalls();
        aceptar();
        // An empty message marks a case that must be saved; otherwise the refusal, the untouched
        // table and the box holding the focus are checked.
        if (*c.mensaje) {
            EXPECT_EQ(m_ui.messageTexts(), QStringList{S(c.mensaje)});
            EXPECT_EQ(varios(), antes);
            EXPECT_EQ(foco(), ed(S(c.foco)));
            EXPECT_EQ(paginaActual(), m_dialogo->tsAdicionales);
            // The dialog stays open after a refusal, so it is closed here before the next case.
            m_dialogo->reject();
        } else {
            EXPECT_EQ(m_dialogo->result(), QDialog::Accepted) << m_ui.transcript().join(u'\n').toStdString();
            for (const Fila& f : c.filas) {
                // Both accounts must be stored by PUCID. For a side left blank, the setting must
                // equal what the lookup gives for a blank code.
                EXPECT_EQ(m_global.LeeVariable(TConfiguracionGeneral::CuentaGasto(f.n)), pucId(f.credito));
                EXPECT_EQ(m_global.LeeVariable(TConfiguracionGeneral::CuentaGastoD(f.n)), pucId(f.debito));
            }
        }
        // A saved case leaves CAMBIADA stored. Without putting the old name back, a later case
        // would type a name equal to the stored one, and a write made by a refused save would not
        // show in the snapshot.
        grabar({{"GAF_EMPRESA", "ENTIDAD"}});
    }

    // A purchase account the chart lacks: its tab in front, the focus back in it, on leaving the
    // field and again at the save, which writes nothing.
    abrir();
    // The account boxes are off without integration, so it is ticked on its own tab before going
    // back to the purchases.
    m_dialogo->PageControl1->setCurrentWidget(m_dialogo->tsIntegracion);
    chk(QStringLiteral("GAF_INTEGRACONTA"))->click();
    EXPECT_TRUE(m_dialogo->gbCuentas->isEnabled());
    m_dialogo->PageControl1->setCurrentWidget(m_dialogo->tsCompras);
    escribir(QStringLiteral("GCTARETPRO"), QStringLiteral("2365"));
    m_ui.clearCalls();
    // A known account raises no message: its name appears in the label and Return goes on to the
    // next box, which the following lines rely on.
    QTest::keyClick(ed(QStringLiteral("GCTARETPRO")), Qt::Key_Return);
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(hijo<QLabel>("lblGCTARETPRO")->text(), QStringLiteral("CUENTA 2365"));
    EXPECT_EQ(foco(), ed(QStringLiteral("GCTACOMRETEIVA")));
    QTest::keyClicks(ed(QStringLiteral("GCTACOMRETEIVA")), QStringLiteral("7777"));
    // Switching tabs takes the focus out of the box with the unknown code 7777, which sets off its
    // check without any key or button.
    m_dialogo->PageControl1->setCurrentWidget(m_dialogo->tsGenerales);
    // The dialog puts the focus back a moment later, so the pending events have to run before the
    // tab and the focus are looked at. One message in all shows that going back does not raise it
    // again.
    procesar();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Cuenta No existe.")});
    EXPECT_EQ(paginaActual(), m_dialogo->tsCompras);
    EXPECT_EQ(foco(), ed(QStringLiteral("GCTACOMRETEIVA")));
    const Valores antes = varios();
    m_ui.clearCalls();
    // Calls the handler directly instead of clicking. The focus stays where it is, so the message
    // comes from the check made by the save and not from the one on leaving the box.
    m_dialogo->BtnAceptarClick();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Cuenta No existe.")});
    EXPECT_EQ(varios(), antes);
    EXPECT_EQ(foco(), ed(QStringLiteral("GCTACOMRETEIVA")));
}

// Flags are checked only by an exact "S" and written "S" or "N"; the distribution of costs
// selects "Cantidad" only for "N".
TEST_F(ConfigurarAfTest, FlagsAndTheDistributionOfCostsAreReadStrictlyAndWrittenPlain) {
    // Near misses on purpose: a lower-case s and SI must not count as ticked, the empty
    // distribution must fall on Valores, and blanks in the amount must be shown as 0.
    grabar({{"GMANRECTEC2", "s"},
            {"GMOSTRARSERART", "SI"},
            {"GMANBODPERM", "S"},
            {"GDISCOSTOSVAL", ""},
            {"GAF_VREXCLUSION", "  "}});
    abrir();
    EXPECT_FALSE(chk(QStringLiteral("GMANRECTEC2"))->isChecked());
    EXPECT_FALSE(chk(QStringLiteral("GMOSTRARSERART"))->isChecked());
    EXPECT_TRUE(chk(QStringLiteral("GMANBODPERM"))->isChecked());
    EXPECT_TRUE(hijo<QRadioButton>("rbValores")->isChecked());
    EXPECT_FALSE(hijo<QRadioButton>("rbCantidad")->isChecked());
    EXPECT_EQ(ed(QStringLiteral("GAF_VREXCLUSION"))->text(), QStringLiteral("0"));
    aceptar();
    // Saving rewrites the odd values in plain form: s and SI end up as N, the empty distribution
    // as S and the blank amount as 0.
    EXPECT_EQ(leer("GMANRECTEC2"), QStringLiteral("N"));
    EXPECT_EQ(leer("GMOSTRARSERART"), QStringLiteral("N"));
    EXPECT_EQ(leer("GMANBODPERM"), QStringLiteral("S"));
    EXPECT_EQ(leer("GDISCOSTOSVAL"), QStringLiteral("S"));
    EXPECT_EQ(leer("GAF_VREXCLUSION"), QStringLiteral("0"));
    EXPECT_EQ(leer("GSALSERVICIOCORREO"), QStringLiteral("N")) << "a missing flag is written unchecked";
}

// For an entity type other than "P" the purchases tab and the areas per line are hidden, and the
// purchase settings go back as the session holds them.
TEST_F(ConfigurarAfTest, OtherEntityTypesHidePurchasesAndWriteTheirCopiesBack) {
    // The stored values and the copies set below disagree on purpose: 1 against 424242 for the
    // account, N against true for the imports. Whichever is found after the save tells which side
    // was written.
    grabar({{"GAF_GTIPOEMPRESA", "O"}, {"GCTAPRO", "1"}, {"GMANIMPORT", "N"}, {"GAREAADMMULNIVEL", "S"}});
    m_gi.CuentaProveedor = QStringLiteral("424242");
    m_gi.CuentaIvaRS = pucId("2408");
    m_gi.ManejaImportaciones = true;
    abrir();
    // The page is still part of the tab control, so its index can be asked for; only its tab is
    // hidden.
    EXPECT_FALSE(m_dialogo->PageControl1->isTabVisible(m_dialogo->PageControl1->indexOf(m_dialogo->tsCompras)));
    EXPECT_TRUE(chk(QStringLiteral("GAREAADMMULNIVEL"))->isHidden());
    // Ticks the areas while a stored S for the areas per line is waiting, to show at the end that
    // the session still does not turn the latter on.
    chk(QStringLiteral("GMANAREA"))->click();
    aceptar();
    EXPECT_EQ(leer("GCTAPRO"), QStringLiteral("424242")) << "not even looked up";
    EXPECT_EQ(leer("GCTAIVARS"), pucId("2408"));
    EXPECT_EQ(leer("GMANIMPORT"), QStringLiteral("S"));
    // Nothing set this copy in m_gi, so it goes out as N, like any flag that is off.
    EXPECT_EQ(leer("GREDONDEARRETINV"), QStringLiteral("N"));
    EXPECT_EQ(m_gi.CuentaProveedor, QStringLiteral("424242"));
    EXPECT_TRUE(m_global.ManejaAreas);
    EXPECT_FALSE(m_global.AreasMultinivel) << "areas per line hold only for type P";
}

// Paths keep the case they are typed in: folders differ by case on this system. The shared folder
// takes as many characters as a setting holds.
TEST_F(ConfigurarAfTest, PathBoxesKeepTheCaseTyped) {
    abrir();
    // The accounting boxes take what is typed while integration is ticked.
    chk(QStringLiteral("GAF_INTEGRACONTA"))->click();
    // Covers the shared folder and three of the integration boxes. In a box that turns text into
    // capitals, the capital D alone would survive and the comparison would fail.
    for (const char* clave : {"GNOMCARPIMAGNOV", "GAF_RUTACONTA", "GAF_RUTAZARN", "GAF_RUTANOMINA"}) {
        SCOPED_TRACE(clave);
        escribir(QString::fromLatin1(clave), QStringLiteral("/home/usuario/Datos"));
        EXPECT_EQ(ed(QString::fromLatin1(clave))->text(), QStringLiteral("/home/usuario/Datos"));
    }
    EXPECT_EQ(ed(QStringLiteral("GNOMCARPIMAGNOV"))->maxLength(), 255);
    // Ticked again, the integration is now off. Left on, the save would try the accounting link at
    // a path that is not a database and stop to ask.
    chk(QStringLiteral("GAF_INTEGRACONTA"))->click();
    m_ui.clearCalls();
    aceptar();
    EXPECT_EQ(leer("GNOMCARPIMAGNOV"), QStringLiteral("/home/usuario/Datos"))
        << m_ui.transcript().join(u'|').toStdString();
}

// A database error during the writes rolls every one of them back and keeps the dialog open.
TEST_F(ConfigurarAfTest, ADatabaseErrorWritesNothingAndKeepsTheCopies) {
    abrir();
    escribir(QStringLiteral("GAF_EMPRESA"), QStringLiteral("OTRA"));
    // This value is the one the trigger below refuses. The company name in the same save is
    // acceptable by itself, so its absence afterwards proves that the writes stand or fall
    // together.
    ed(QStringLiteral("GNOMCARPIMAGNOV"))->setText(QStringLiteral("/rechazada"));
    // The exception has to exist before the trigger that raises it can be created.
    m_datos.BDActual.execute(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'rechazado por la prueba'"));
    m_datos.BDActual.execute(QStringLiteral("CREATE TRIGGER T_PRUEBA FOR VARIOS BEFORE INSERT OR UPDATE AS BEGIN IF "
                                            "(NEW.CONTENIDO = '/rechazada') THEN EXCEPTION E_PRUEBA; END"));
    // Taken after the database objects are in place and just before the save.
    const Valores antes = varios();
    m_ui.clearCalls();
    aceptar();
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_TRUE(m_ui.messages()[0].text.contains(QStringLiteral("rechazado por la prueba")));
    EXPECT_EQ(varios(), antes);
    EXPECT_TRUE(m_dialogo->isVisible());
    // The copies change after a successful save, so a failed one must leave the old name in the
    // session.
    EXPECT_EQ(m_global.EmpresaNombre, QStringLiteral("ENTIDAD"));
}

// Return walks the chain across the tabs, passing over what is disabled or hidden; the checks on
// leaving a field; Space opens the third party's picker on the employees.
TEST_F(ConfigurarAfTest, ReturnWalksTheTabsAndFieldsAreCheckedOnLeaving) {
    // E1 is the employee created by SetUp; the dialog shows the name beside the code as soon as it
    // opens.
    grabar({{"GAF_TERCOMPROBANTE", "E1"}});
    abrir();
    EXPECT_EQ(hijo<QLabel>("lblGAF_TERCOMPROBANTE")->text(), QStringLiteral("EMPLEADO UNO"));
    // Sends Return to whatever box has the focus, then lets the pending events run, because a
    // refused field gets its focus back only afterwards.
    const auto retorno = [this] {
        QTest::keyClick(foco(), Qt::Key_Return);
        procesar();
    };
    retorno(); // Nit
    retorno(); // Ciudad
    retorno();
    EXPECT_EQ(foco(), hijo<QComboBox>("CbGAF_MESINI"));
    retorno();
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_ANOINI")));
    retorno();
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_VREXCLUSION"))) << "the locked warehouse is passed over";

    m_ui.clearCalls();
    // A word is refused and keeps the focus, while -1 below is let through: the check on leaving
    // asks for a number, not for a positive one.
    escribir(QStringLiteral("GAF_VREXCLUSION"), QStringLiteral("mil"));
    retorno();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{S("Debe digitar un valor numérico!!")});
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_VREXCLUSION")));
    escribir(QStringLiteral("GAF_VREXCLUSION"), QStringLiteral("-1"));
    retorno();
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_TERCOMPROBANTE")));

    m_ui.clearCalls();
    // A picker closed without a choice, with an empty code in its reply; the E1 in the box must
    // not be overwritten by it.
    m_ui.answerModal(QStringLiteral("TTerceros"), {false, {{QStringLiteral("codigo"), QString()}}});
    QTest::keyClick(foco(), Qt::Key_Space);
    ASSERT_EQ(m_ui.calls().size(), 1u);
    EXPECT_EQ(m_ui.calls()[0].name, QStringLiteral("TTerceros"));
    EXPECT_EQ(m_ui.calls()[0].arguments.value(QStringLiteral("terceros")).toString(), QStringLiteral("empleados"));
    EXPECT_EQ(ed(QStringLiteral("GAF_TERCOMPROBANTE"))->text(), QStringLiteral("E1")) << "nothing picked";

    retorno();
    EXPECT_EQ(foco(), chk(QStringLiteral("GINCTERMOVCONTA")));
    retorno();
    retorno();
    EXPECT_EQ(foco(), chk(QStringLiteral("GMANAREA")));
    retorno();
    EXPECT_EQ(foco(), chk(QStringLiteral("GMANCEN"))) << "areas per line only with areas";
    // Walks the remaining boxes of the first tab without naming them. If Return ever fails to move
    // the focus, the assertion ends the test instead of letting the loop run for good.
    for (QWidget* w = foco(); w != chk(QStringLiteral("GASENMOVMISMAFECHA")); w = foco()) {
        retorno();
        ASSERT_NE(foco(), w);
    }
    retorno();
    EXPECT_EQ(foco(), chk(QStringLiteral("GREDONDEARRETINV")));
    // The step from the last box of one tab to the first of the next also brings that tab to the
    // front.
    EXPECT_EQ(paginaActual(), m_dialogo->tsCompras);
    // Four steps cross the whole purchases tab, because its account boxes are disabled and passed
    // over.
    for (int i = 0; i < 4; ++i)
        retorno();
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_FIRMA1INF"))) << "the accounts are off without integration";
    EXPECT_EQ(paginaActual(), m_dialogo->tsInformes);
    retorno();
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_CARGO1INF")));
    for (int i = 0; i < 5; ++i)
        retorno();
    EXPECT_EQ(foco(), chk(QStringLiteral("GSALSERVICIOCORREO")));
    retorno();
    EXPECT_EQ(foco(), ed(QStringLiteral("GGASAD1")));
    retorno();
    EXPECT_EQ(foco(), ed(QStringLiteral("GCTACOSTOAD1")));
    // The 15 rows have three boxes each, 45 in all. The focus is in the second, so 43 steps reach
    // the last one and one more leads to the prefix.
    for (int i = 0; i < 44; ++i)
        retorno();
    EXPECT_EQ(foco(), ed(QStringLiteral("GPREFIJOAD")));
    for (int i = 0; i < 5; ++i)
        retorno();
    EXPECT_EQ(foco(), chk(QStringLiteral("GAF_INTEGRACONTA")));
    EXPECT_EQ(paginaActual(), m_dialogo->tsIntegracion);
    // The path of the accounting database is passed over because the integration is not ticked.
    retorno();
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_RUTAZARN"))) << "the accounting group is off";
    retorno();
    retorno();
    EXPECT_EQ(foco(), m_dialogo->BtnAceptar);
    // Puts the focus back in a box by typing in it, to check that Return from there also leads to
    // the accept button.
    escribir(QStringLiteral("GAF_SERVIDORNOMINA"), QStringLiteral("srv"));
    retorno();
    EXPECT_EQ(foco(), m_dialogo->BtnAceptar);

    // The year must be an integer when the focus leaves it; a blank one passes.
    m_dialogo->PageControl1->setCurrentWidget(m_dialogo->tsGenerales);
    m_ui.clearCalls();
    escribir(QStringLiteral("GAF_ANOINI"), QStringLiteral("20a"));
    retorno();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{S("Digitar un valor numérico válido!!")});
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_ANOINI")));
    // Empties the refused year; with nothing in the box, Return goes on, and the locked warehouse
    // is skipped again.
    escribir(QStringLiteral("GAF_ANOINI"), QString());
    retorno();
    EXPECT_EQ(foco(), ed(QStringLiteral("GAF_VREXCLUSION")));
}

} // namespace
