/*
 * Exercises the constructions catalogue window and the dialog that prints its report, against an
 * accounting database built anew for each test. The first fixture seeds the rows and opens the
 * window on demand; its tests compare the shared dataset QContable1, the widgets and the table
 * itself, so that what is shown and what is stored are judged apart. The second fixture derives
 * from the first, so the same rows feed the report, whose printed text is collected by a preview
 * object installed as the interaction service. Both fixtures destroy their window before the base
 * teardown runs.
 */
#include "app/U_Reporte.h"
#include "catalogs/U_Construcciones.h"
#include "catalogs/U_RepConstrucciones.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportOutput.h"
#include "tests/support/CatalogoPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/VistaPdf.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

namespace {

// The accounting database of the working year with two accounts and three constructions, C2
// without an account; the company's catalogue of constructions shown over it.
class ConstruccionesTest : public CatalogoPrueba {
protected:
    // The database has to exist before ConectarContable() can open it, and the accounts go in
    // before the constructions that refer to them by PUCID. If the connection fails, the ASSERT
    // leaves this function before the first INSERT touches an unopened attachment.
    void SetUp() override {
        CatalogoPrueba::SetUp();
        m_ruta = crearContable();
        ASSERT_TRUE(m_global.ConectarContable());
        db::Attachment& conta = m_datos.BDContable;
        conta.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (1, '1615', 'OBRAS')"));
        conta.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (2, '1640', 'EDIF')"));
        construccion("C1", "PUENTE", 1, {}, "01");
        construccion("C2", "SIN CUENTA", {}, {}, "02");
        // C3 is the one seeded row with a liquidation date; the 30/06/2024 expected in the record
        // panel and in the printed report comes from here.
        construccion("C3", "COLEGIO", 2, QDateTime(QDate(2024, 6, 30), QTime(0, 0)), "03");
    }
    void TearDown() override {
        // The window was built on m_global and shows a dataset of the fixture, so it goes while
        // those objects are still up.
        m_construcciones.reset();
        CatalogoPrueba::TearDown();
    }
    // The bound values follow the column list of the INSERT, so liquidada comes last there
    // although it is the fourth parameter. FECHA is fixed at 1 March 2024, which puts a row inside
    // the 2024 report range unless a test updates it. Callers pass {} for a column that is to stay
    // without a value.
    void construccion(const char* codigo, const char* nombre, const QVariant& pucid, const QVariant& liquidada,
                      const char* prefijo) {
        m_datos.BDContable.execute(
            QStringLiteral("INSERT INTO CONSTRUCCIONES (CODIGO, NOMBRE, PUCID, FECHA, CODPREFIJO, FEC_LIQUI) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(codigo), QString::fromLatin1(nombre), pucid, QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
             QString::fromLatin1(prefijo), liquidada});
    }
    // Builds the window on the first call and shows the same object again on later ones, which is
    // how a test checks a second showing. It waits for activation because focus and typed keys
    // depend on an active window. EXPECT is used since ASSERT cannot stand in a function that
    // returns a value.
    TConstrucciones& mostrarLista() {
        if (!m_construcciones)
            m_construcciones = std::make_unique<TConstrucciones>(m_global);
        m_construcciones->show();
        m_construcciones->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_construcciones.get()));
        return *m_construcciones;
    }
    data::ClientDataSet& lista() { return m_datos.QContable1; }
    // Reads the table with a statement of its own instead of the dataset, so a comparison before
    // and after an action reveals stored changes. A row comes out as "C1|PUENTE|01"; without
    // COALESCE a null name or prefix would turn the whole concatenation into null. Changes in
    // other columns go unnoticed here.
    QStringList filasContables() {
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT CODIGO || '|' || COALESCE(NOMBRE, '') || '|' || "
                                       "COALESCE(CODPREFIJO, '') FROM CONSTRUCCIONES ORDER BY CODIGO"));
        q.execute();
        QStringList filas;
        while (q.next())
            filas << q.asString(0);
        q.close();
        return filas;
    }

    QString m_ruta;
    std::unique_ptr<TConstrucciones> m_construcciones;
    // Starts empty: a test has to register the catalogue in it before opening that catalogue by
    // name.
    interaction::ModalWindows m_ventanas;
};

TEST_F(ConstruccionesTest, ListsOnlyConstructionsWithAnAccount) {
    TConstrucciones& v = mostrarLista();
    // C2 was stored without a PUCID and so stays off the list; the CUENTA codes are reached
    // through the PUCID values 1 and 2 of the other rows.
    EXPECT_EQ(Columna(lista(), "CODIGO"), (QStringList{QStringLiteral("C1"), QStringLiteral("C3")}));
    EXPECT_EQ(Columna(lista(), "CUENTA"), (QStringList{QStringLiteral("1615"), QStringLiteral("1640")}));
    // The record panel of the second row.
    lista().next();
    // The button switches from the list to the record panel, which follows the dataset's current
    // row, by now C3.
    v.btnLista->click();
    EXPECT_EQ(v.EdCuenta->text(), QStringLiteral("1640"));
    EXPECT_EQ(v.LbCuenta->text(), QStringLiteral("EDIF"));
    EXPECT_EQ(v.DBNOMBRE->text(), QStringLiteral("COLEGIO"));
    EXPECT_EQ(v.DBCODPREFIJO->text(), QStringLiteral("03"));
    EXPECT_EQ(v.LbFec_liqui->text(), QStringLiteral("30/06/2024"));
    EXPECT_TRUE(v.LbAsentad->text().isEmpty());
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
}

TEST_F(ConstruccionesTest, ASearchKeepsTheAccountsAndAMissKeepsTheRowsShown) {
    TConstrucciones& v = mostrarLista();
    // The first character goes to the grid and the rest to the search box: for "C3" the grid gets
    // "C" and EdBuscar gets "3". The search therefore works only if the grid hands its character
    // over to the box. Return then runs it.
    const auto buscar = [&](const QString& texto) {
        v.DBGdDatos->setFocus();
        QTest::keyClicks(v.DBGdDatos, texto.left(1));
        QTest::keyClicks(v.EdBuscar, texto.mid(1));
        QTest::keyClick(v.EdBuscar, Qt::Key_Return);
    };
    buscar(QStringLiteral("C3"));
    EXPECT_EQ(Columna(lista(), "CODIGO"), QStringList{QStringLiteral("C3")});
    EXPECT_EQ(Columna(lista(), "CUENTA"), QStringList{QStringLiteral("1640")});
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    buscar(QStringLiteral("ZZ"));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Dato no Encontrado!!!")});
    // The row left is the result of the previous search, not the full list: a miss does not reset
    // the filter.
    EXPECT_EQ(Columna(lista(), "CODIGO"), QStringList{QStringLiteral("C3")});
}

TEST_F(ConstruccionesTest, ReadsTheRowsAgainAtEveryShowing) {
    TConstrucciones& v = mostrarLista();
    // The row is added behind the window's back, so it can appear only if the second showing
    // queries the table again.
    construccion("C4", "HOSPITAL", 1, {}, "04");
    v.hide();
    mostrarLista();
    EXPECT_EQ(Columna(lista(), "CODIGO"),
              (QStringList{QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("C4")}));
}

TEST_F(ConstruccionesTest, TheChangingKeysChangeNothing) {
    TConstrucciones& v = mostrarLista();
    const QStringList antes = filasContables();
    EXPECT_TRUE(lista().isReadOnly());
    EXPECT_FALSE(v.DBNavigator->isEnabled());
    const Qt::Key teclas[] = {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F2, Qt::Key_F11};
    // The first pass presses the keys on the list, the second on the record panel. The order
    // matters, because btnLista is clicked once and nothing switches back.
    for (bool registro : {false, true}) {
        if (registro)
            v.btnLista->click();
        for (Qt::Key k : teclas) {
            SCOPED_TRACE(QStringLiteral("key %1, record %2").arg(k).arg(registro).toStdString());
            tecla(k);
            EXPECT_EQ(lista().state(), data::State::Browse);
        }
    }
    // Typing into the shown record starts no edit either.
    v.DBNOMBRE->setFocus();
    // Both boxes are tried because a data-aware box could put the dataset into Edit at the first
    // character. F11, the saving key, follows to show that nothing typed gets stored.
    escribir(QStringLiteral("X"));
    v.EdCampo1->setFocus();
    escribir(QStringLiteral("Z"));
    tecla(Qt::Key_F11);
    EXPECT_EQ(lista().state(), data::State::Browse);
    EXPECT_EQ(Columna(lista(), "CODIGO"), (QStringList{QStringLiteral("C1"), QStringLiteral("C3")}));
    EXPECT_EQ(filasContables(), antes);
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.transcript().join(u'\n').toStdString();
}

TEST_F(ConstruccionesTest, AnUnreachableAccountingDatabaseIsWarnedOfAndNothingRead) {
    // SetUp has already connected to the good database, so the warning shows that opening the
    // window looks the route up again. The variable's name ends in the working year, and the
    // message repeats the path it holds.
    const QString falta = m_folder.file(QStringLiteral("NOESTA.GDB"));
    m_global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), falta);
    m_global.GrabaVariable(QStringLiteral("GAF_SERVIDORCONTA"), QString());
    mostrarLista();
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Base de Datos: :") + falta + QStringLiteral(" de Oficial NO EXISTE!!!")}));
    EXPECT_FALSE(lista().isActive());
    EXPECT_FALSE(m_datos.BDAnterior.isOpen());
}

TEST_F(ConstruccionesTest, ThePrefixPickerShowsItsChoiceAndStoresNothing) {
    TConstrucciones& v = mostrarLista();
    v.btnLista->click();
    const QStringList antes = filasContables();
    // The answer is queued beforehand, so the click gets its result from the script and no real
    // picker has to be operated. The second answer has accepted set to false and must leave the 07
    // of the first in the box.
    m_ui.answerModal(QStringLiteral("TPrefijo"), {true, {{QStringLiteral("codigo"), QStringLiteral("07")}}});
    v.BtnPrefijo1->click();
    EXPECT_EQ(v.DBCODPREFIJO->text(), QStringLiteral("07"));
    // Closed without a choice, the prefix shown stays.
    m_ui.answerModal(QStringLiteral("TPrefijo"), {false, {{QStringLiteral("codigo"), QString()}}});
    v.BtnPrefijo1->click();
    EXPECT_EQ(v.DBCODPREFIJO->text(), QStringLiteral("07"));
    // An empty list proves that both clicks really asked for the picker; otherwise the second
    // check of 07 would pass without testing anything.
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
    EXPECT_EQ(filasContables(), antes);
    EXPECT_EQ(lista().state(), data::State::Browse);
}

TEST_F(ConstruccionesTest, AsAPickerItAnswersTheChosenCodeAndItsMenuItemIsEnabled) {
    // Registration has to come first: both the opening by name and the menu check look the window
    // up in m_ventanas.
    RegistrarConstrucciones(m_ventanas, m_global);
    const interaction::ModalResult r = elegir(m_ventanas, QStringLiteral("TConstrucciones"), QStringLiteral("C3"));
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.values.value(QStringLiteral("codigo")).toString(), QStringLiteral("C3"));
    EXPECT_TRUE(MenuHabilitado(m_global, m_ventanas, QStringLiteral("TConstrucciones")));
}

// Runs the report dialog over the constructions seeded by the base fixture. Messages, modal
// answers and printed texts go through m_vista here, so these tests read them there and not from
// m_ui.
class RepConstruccionesTest : public ConstruccionesTest {
protected:
    void SetUp() override {
        ConstruccionesTest::SetUp();
        // Folder, year and company are set before the dialog is built. The date boxes are expected
        // to open at 01/01/2024 and 31/12/2024, the limits of AnoFiscal, and the company's name
        // and number must reach the page.
        m_global.Rutas = TRutas(m_folder.path());
        m_global.AnoFiscal = 2024;
        m_global.EmpresaNombre = QStringLiteral("MUNICIPIO DE PRUEBA");
        m_global.EmpresaNit = QStringLiteral("890123456");
        // The layout is copied into the test's own folder, so a test can delete it without
        // touching the source tree.
        QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_Construcciones.fr3"),
                    m_folder.file(QStringLiteral("RepAF_Construcciones.fr3")));
        m_dialogo = std::make_unique<TRepConstrucciones>(m_global);
        m_dialogo->show();
        m_dialogo->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialogo.get()));
    }
    void TearDown() override {
        m_dialogo.reset();
        ConstruccionesTest::TearDown();
    }
    void fechas(const QString& desde, const QString& hasta) {
        m_dialogo->edFecInicial->setText(desde);
        m_dialogo->edFecFinal->setText(hasta);
    }
    // Returns the texts gathered since the fixture began, not just the latest print: after a
    // second successful print the new text is at index 1.
    QStringList imprimir() {
        m_dialogo->BtnImprimir->click();
        return m_vista.m_textos;
    }
    VistaPdf m_vista{m_folder.file(QStringLiteral("vista.pdf"))};
    // Declared after m_vista on purpose of lifetime: members are destroyed in reverse order, so
    // the scope ends before the service it refers to.
    interaction::ScopedService m_alcance{m_vista};
    std::unique_ptr<TRepConstrucciones> m_dialogo;
};

TEST_F(RepConstruccionesTest, PrintsTheConstructionsWithAnAccountInTheRangeWithItsVariables) {
    EXPECT_EQ(m_dialogo->edFecInicial->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(m_dialogo->edFecFinal->text(), QStringLiteral("31/12/2024"));
    const QStringList textos = imprimir();
    ASSERT_EQ(textos.size(), 1) << m_vista.transcript().join(u'\n').toStdString();
    const QString& t = textos.front();
    // The range is printed as typed in the dialog, 1615 is the code behind PUCID 1, and 30/06/2024
    // is the liquidation date of C3.
    for (const char* esperado : {"MUNICIPIO DE PRUEBA", "890123456", "01/01/2024 - 31/12/2024",
                                 "REPORTE DE CONSTRUCCIONES EN CURSO", "PUENTE", "COLEGIO", "1615", "30/06/2024"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(esperado))) << esperado << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("SIN CUENTA")));
    EXPECT_TRUE(m_dialogo->isVisible()) << "the dialog stays open";
}

TEST_F(RepConstruccionesTest, EqualDatesPrintThatDayAndACodeOnlyItsConstruction) {
    construccion("C5", "PARQUE", 1, {}, "05");
    // The time 15:30 is the point of this row: with equal dates the range has to cover the whole
    // day, since an upper limit at midnight would drop it. PUENTE, dated 1 March, falls outside.
    m_datos.BDContable.execute(QStringLiteral("UPDATE CONSTRUCCIONES SET FECHA = ? WHERE CODIGO = 'C5'"),
                               {QDateTime(QDate(2024, 5, 10), QTime(15, 30))});
    fechas(QStringLiteral("10/05/2024"), QStringLiteral("10/05/2024"));
    QStringList textos = imprimir();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].contains(QStringLiteral("PARQUE")));
    EXPECT_FALSE(textos[0].contains(QStringLiteral("PUENTE")));
    fechas(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    // C1 also lies within this range, so the absence of PUENTE can come only from the code filter.
    m_dialogo->EdConstruccion->setText(QStringLiteral("C3"));
    textos = imprimir();
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[1].contains(QStringLiteral("COLEGIO")));
    EXPECT_FALSE(textos[1].contains(QStringLiteral("PUENTE")));
}

TEST_F(RepConstruccionesTest, RefusedDatesShowTheirMessageAndPrintNothing) {
    // Each case breaks one thing: an empty box, a day the calendar does not have (31/02, 45/12),
    // or an end before the start. Equal dates are not among them, as they are a valid range of one
    // day.
    const struct {
        const char *desde, *hasta, *mensaje, *foco;
    } casos[] = {
        {"", "31/12/2024", "Debe asignar una Fecha Desde", "edFecInicial"},
        {"31/02/2024", "31/12/2024", "Formato de Fecha Desde no válido", "edFecInicial"},
        {"01/01/2024", "", "Debe asignar una Fecha Hasta", "edFecFinal"},
        {"01/01/2024", "45/12/2024", "Formato de Fecha Hasta no válido", "edFecFinal"},
        {"02/01/2024", "01/01/2024", "Debe asignar una Fecha Final superior a la Inicial", "edFecFinal"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        // Drops the messages of the previous case, so the comparison below sees exactly one.
        m_vista.clearCalls();
        fechas(QString::fromLatin1(c.desde), QString::fromLatin1(c.hasta));
        EXPECT_TRUE(imprimir().isEmpty());
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.foco));
    }
}

TEST_F(RepConstruccionesTest, TheLayoutOfEspecificosIsPreferredAndAMissingOneIsReported) {
    QDir(m_folder.path()).mkdir(QStringLiteral("Especificos"));
    QFile propio(m_folder.file(QStringLiteral("Especificos/RepAF_Construcciones.fr3")));
    ASSERT_TRUE(propio.open(QIODevice::WriteOnly));
    // A layout with a single text, so finding DISENO PROPIO in the output tells which of the two
    // files was used.
    propio.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><report format=\"bienor-report\" version=\"1\" "
                 "name=\"Propio\"><page paper=\"A4\"/><title height=\"6\"><text x=\"0\" y=\"0\" "
                 "width=\"100\" height=\"5\">DISENO PROPIO</text></title></report>");
    propio.close();
    QStringList textos = imprimir();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].contains(QStringLiteral("DISENO PROPIO")));
    QFile::remove(m_folder.file(QStringLiteral("Especificos/RepAF_Construcciones.fr3")));
    // The general layout has to go as well, since the report would otherwise fall back on it.
    QFile::remove(m_folder.file(QStringLiteral("RepAF_Construcciones.fr3")));
    m_vista.clearCalls();
    textos = imprimir();
    // The one text is still that of the earlier print; the failed attempt added none.
    EXPECT_EQ(textos.size(), 1);
    EXPECT_EQ(m_vista.messageTexts(),
              QStringList{QStringLiteral("No se Encontro el Reporte RepAF_Construcciones.fr3")});
}

TEST_F(RepConstruccionesTest, ThePickerOffersLiquidatedConstructionsAndItsMenuItemIsEnabled) {
    m_vista.answerModal(QStringLiteral("TfrmMaestraSel"),
                        {true, {{QStringLiteral("codigo"), QStringLiteral("C3")}, {QStringLiteral("nombre"), {}}}});
    m_dialogo->BtnConstruccion->click();
    EXPECT_EQ(m_dialogo->EdConstruccion->text(), QStringLiteral("C3"));
    // The picker works on the same dataset as the catalogue, and its rows remain there after the
    // answer: just C3, the construction with a liquidation date.
    EXPECT_EQ(Columna(lista(), "CODIGO"), QStringList{QStringLiteral("C3")});
    RegistrarRepConstrucciones(m_ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, m_ventanas, QStringLiteral("TRepConstrucciones")));
}

} // namespace
