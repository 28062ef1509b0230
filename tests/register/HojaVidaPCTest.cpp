/*
 * Tests the computer life sheet from its stored items up to its window. An asset's attributes and
 * software are rows of one table, told apart by code: a program in grid row 1 has its name under
 * 3001 and its version under 3101. The first fixture saves through the storage functions and
 * checks the rows, the filtered list and the print variables. The second derives from it and
 * builds the window on the same data module and rules, so a test can act on controls and then look
 * at the dataset's state, the stored items and the recorded messages.
 */
#include "app/U_DatosAc.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "register/U_HojaVidaPC.h"
#include "register/U_ReglasHojaVida.h"
#include "tests/register/DialogosBienPrueba.h"
#include "tests/support/VistaPdf.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

using UHojaVida::TSoftware;

// The computer life sheet of A100 (and of a second asset B200), the user ANA holding "012".
class HojaVidaPCTest : public DialogosBienPrueba {
protected:
    void SetUp() override {
        DialogosBienPrueba::SetUp();
        m_otro = crearBien(QStringLiteral("B200"));
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '012')"));
    }
    // The asset's items as "code=value", in code order.
    QStringList items(qint64 matId) {
        // Codes are text and sort as such. An item with an empty description still yields an
        // entry, as in "3101=", so a test can tell a blank version from a missing one.
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT CODIGO, DESCRIPCION FROM HOJAVIDA WHERE MATID = ? ORDER BY CODIGO"));
        q.bind(matId);
        q.execute();
        QStringList l;
        while (q.next())
            l << q.asString(0) + QLatin1Char('=') + q.asString(1);
        return l;
    }
    // Replaces the asset's whole sheet: items of an earlier save that are not passed again are
    // gone afterwards.
    void grabar(qint64 matId, const QVariantMap& atributos, const QList<TSoftware>& software) {
        UHojaVida::GrabarHojaVida(m_datos.BDActual, matId, atributos, software);
    }
    TDatosAc m_datosAc{m_datos};
    // Members are built in the order they are declared, so m_datosAc has to stay above the rules
    // that are constructed from it.
    TReglasHojaVidaPC m_reglas{m_global, m_datosAc};
    qint64 m_otro = 0;
};

TEST_F(HojaVidaPCTest, ASaveStoresFilledAttributesAndNamedSoftwareRowsUnderTheirNumbers) {
    struct Caso {
        const char* nombre;
        QVariantMap atributos;
        QList<TSoftware> software;
        QStringList esperado;
    };
    // Row 100 sits at index 99. The row number is padded to two digits, so row 1 gives 3001 and
    // row 100 gives 30100, one character longer; the versions follow the same pattern after 31.
    QList<TSoftware> cien(100);
    cien[99] = {QStringLiteral("LINUX"), QStringLiteral("6")};
    const Caso casos[] = {
        {"an empty attribute has no item, a filled one exactly one",
         {{QStringLiteral("0101"), QStringLiteral("INTEL")}, {QStringLiteral("0102"), QString()}},
         {},
         {QStringLiteral("0101=INTEL")}},
        {"a name without version stores both rows, a version without name nothing",
         {},
         {{QStringLiteral("OFFICE"), QString()}, {QString(), QStringLiteral("2.0")}},
         {QStringLiteral("3001=OFFICE"), QStringLiteral("3101=")}},
        {"rows keep the numbers they had in the grid",
         {},
         {{QStringLiteral("A"), QStringLiteral("1")},
          {},
          {QStringLiteral("C"), QStringLiteral("3")},
          {QStringLiteral("D'O"), QStringLiteral("4")}},
         {QStringLiteral("3001=A"), QStringLiteral("3003=C"), QStringLiteral("3004=D'O"), QStringLiteral("3101=1"),
          QStringLiteral("3103=3"), QStringLiteral("3104=4")}},
        {"row 100 takes five-character codes", {}, cien, {QStringLiteral("30100=LINUX"), QStringLiteral("31100=6")}},
    };
    // The asset is not emptied between cases, so the second case also shows that a save drops
    // 0101, stored by the first.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        grabar(m_matId, c.atributos, c.software);
        EXPECT_EQ(items(m_matId), c.esperado);
    }
}

TEST_F(HojaVidaPCTest, TheSoftwareIsReadBackNumberedFromOneInTheOrderOfItsRows) {
    QList<TSoftware> filas(101);
    filas[0] = {QStringLiteral("A"), QStringLiteral("1")};
    filas[2] = {QStringLiteral("C"), QString()};
    // Index 100 is row 101, so the three programs are stored as rows 1, 3 and 101. Reading drops
    // the gaps: they come back as the first, second and third, and the old row numbers are not
    // kept.
    filas[100] = {QStringLiteral("Z"), QStringLiteral("9")};
    grabar(m_matId, {}, filas);
    const QList<TSoftware> esperado{{QStringLiteral("A"), QStringLiteral("1")},
                                    {QStringLiteral("C"), QString()},
                                    {QStringLiteral("Z"), QStringLiteral("9")}};
    EXPECT_EQ(UHojaVida::LeerSoftware(m_datos.BDActual, m_matId), esperado);
}

TEST_F(HojaVidaPCTest, ARefusedSaveLeavesTheEarlierItemsAndOtherAssetsKeepTheirs) {
    grabar(m_matId, {{QStringLiteral("0101"), QStringLiteral("INTEL")}},
           {{QStringLiteral("OFFICE"), QStringLiteral("1")}});
    grabar(m_otro, {{QStringLiteral("1301"), QStringLiteral("PC-2")}}, {});
    const QStringList antes = items(m_matId);
    // The long program name makes the database refuse the save. The attribute passed with it is
    // not at fault, so finding it absent afterwards shows that the save is undone as a whole,
    // including the removal of the earlier items.
    EXPECT_THROW(grabar(m_matId, {{QStringLiteral("0102"), QStringLiteral("NUEVO")}},
                        {{QString(256, u'X'), QStringLiteral("1")}}),
                 db::Error);
    EXPECT_EQ(items(m_matId), antes);
    grabar(m_matId, {{QStringLiteral("0104"), QStringLiteral("3 GHZ")}}, {});
    EXPECT_EQ(items(m_matId), QStringList{QStringLiteral("0104=3 GHZ")});
    EXPECT_EQ(items(m_otro), QStringList{QStringLiteral("1301=PC-2")});
}

TEST_F(HojaVidaPCTest, TheListFiltersToTheAssetAPrefixOrEveryAsset) {
    grabar(m_matId, {{QStringLiteral("1306"), QStringLiteral("10.0.0.5")}}, {});
    data::ClientDataSet& ds = m_datosAc.THojaVidaPC;
    using T = UHojaVida::TFiltro::Tipo;
    m_reglas.Abrir({.tipo = T::Activo, .matId = m_matId});
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(u"C1306").toString(), QStringLiteral("10.0.0.5"));
    EXPECT_TRUE(ds.value(u"C0101").isNull());
    m_reglas.Abrir({.tipo = T::Prefijo, .texto = QStringLiteral("B2")});
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(u"CODIGO").toString(), QStringLiteral("B200"));
    // Pasted into the statement, this text would make the condition true for the whole table.
    // Taken as a prefix, it matches no code.
    m_reglas.Abrir({.tipo = T::Prefijo, .texto = QStringLiteral("' OR 1=1 --")});
    EXPECT_EQ(ds.recordCount(), 0);
    m_reglas.Abrir({.tipo = T::Todos});
    EXPECT_EQ(ds.recordCount(), 3) << "the system asset, A100 and B200";
}

// A statement's assets: only those it lists have items read, an asset it lists without items has
// none, and the software comes in the same pass only when asked for.
TEST_F(HojaVidaPCTest, AStatementsAssetsHaveTheirItemsReadAndNoOthers) {
    // Two controls for the filter: C300 is named by the statement but has no items, and B200 has
    // items but is not named.
    const qint64 sinItems = crearBien(QStringLiteral("C300"));
    grabar(m_matId,
           {{QStringLiteral("0101"), QStringLiteral("INTEL")}, {QStringLiteral("1306"), QStringLiteral("10.0.0.5")}},
           {{QStringLiteral("OFFICE"), QStringLiteral("1")}});
    grabar(m_otro, {{QStringLiteral("0101"), QStringLiteral("AMD")}}, {{QStringLiteral("LINUX"), QStringLiteral("6")}});
    const UHojaVida::TFiltro filtro{.tipo = UHojaVida::TFiltro::Tipo::Consulta,
                                    .texto = QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO IN (?, ?)"),
                                    .parametros = {QStringLiteral("A100"), QStringLiteral("C300")}};
    for (const bool conProgramas : {false, true}) {
        SCOPED_TRACE(conProgramas ? "with the programs" : "without the programs");
        QHash<qint64, UHojaVida::TProgramas> programas;
        // A null pointer means the programs are not wanted; the attributes have to be the same
        // either way.
        const UHojaVida::TAtributos a =
            UHojaVida::LeerAtributos(m_datos.BDActual, filtro, conProgramas ? &programas : nullptr);
        EXPECT_EQ(a.keys(), QList<qint64>{m_matId});
        ASSERT_TRUE(a.contains(m_matId));
        const QStringList& valores = a.value(m_matId);
        // Values are held by position, so the index is looked up in the list of codes; a fixed
        // number could break when a code is added.
        EXPECT_EQ(valores.at(CodigosHojaVidaPC().indexOf(QStringLiteral("0101"))), QStringLiteral("INTEL"));
        EXPECT_EQ(valores.at(CodigosHojaVidaPC().indexOf(QStringLiteral("1306"))), QStringLiteral("10.0.0.5"));
        EXPECT_FALSE(a.contains(sinItems));
        EXPECT_FALSE(a.contains(m_otro));
        if (conProgramas) {
            EXPECT_EQ(programas.keys(), QList<qint64>{m_matId});
            // Programs are found by the number in their code: OFFICE, the first row, was stored as
            // 3001 and 3101.
            EXPECT_EQ(programas.value(m_matId).nombres.value(1), QStringLiteral("OFFICE"));
            EXPECT_EQ(programas.value(m_matId).versiones.value(1), QStringLiteral("1"));
        }
    }
}

// The printed sheet's variables read the working month's row, "00" as "01" and "13" as "12".
TEST_F(HojaVidaPCTest, ThePrintVariablesReadTheWorkingMonthsRow) {
    db::Attachment& b = m_datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('800', '800', 'ANA PEREZ')"));
    // Months 01 and 12 get the responsible and the service, so the result shows which row was
    // read: 00 has to reach the row of 01, 13 that of 12, and 03 finds neither value. The
    // statement is an update, so the rows of those months have to exist already.
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = (SELECT TERID FROM TERCEROS WHERE NIT = '800'), "
                             "SERVICIOID = 1 WHERE MATID = ? AND ANO = 2024 AND MES IN ('01', '12')"),
              {m_matId});
    grabar(m_matId, {}, {{QStringLiteral("WINDOWS"), QStringLiteral("11")}, {QStringLiteral("OFFICE"), QString()}});
    const QString servicio =
        b.scalar(QStringLiteral("SELECT CODSERVI || ' ' || NOMSERVI FROM SERVICIO WHERE SERVICIOID = 1")).toString();
    for (const char* mes : {"00", "13", "03"}) {
        SCOPED_TRACE(mes);
        m_global.MesTrabajo = QString::fromLatin1(mes);
        const QVariantMap v = UHojaVida::VariablesImpresion(m_global, m_matId);
        const bool conFila = QByteArray(mes) != "03";
        // A comma and a blank follow each name, the last one too. The programs do not depend on
        // the month, so the text is the same in the three rounds.
        EXPECT_EQ(v.value(QStringLiteral("VSOFTWARELISTA")).toString(), QStringLiteral("WINDOWS, OFFICE, "));
        EXPECT_EQ(v.value(QStringLiteral("VRESPONSABLE")).toString(),
                  conFila ? QStringLiteral("800 ANA PEREZ") : QString());
        EXPECT_EQ(v.value(QStringLiteral("VUBICACION")).toString(), conFila ? servicio : QString());
    }
    EXPECT_EQ(UHojaVida::VariablesImpresion(m_global, m_otro).value(QStringLiteral("VSOFTWARELISTA")).toString(),
              QString());
}

// The window on A100, shown as the card shows it, its printed sheet previewed as text.
class VentanaHojaVidaTest : public HojaVidaPCTest {
protected:
    void SetUp() override {
        HojaVidaPCTest::SetUp();
        // Points the program at the test's own folder, where a copy of the layout is put next, so
        // the test that deletes the layout does not touch the source tree.
        m_global.Rutas = TRutas(m_folder.path());
        QFile::copy(QStringLiteral(BIENOR_SOURCE_DIR "/layouts/RepAF_HojaVida.fr3"),
                    m_folder.file(QStringLiteral("RepAF_HojaVida.fr3")));
        m_ventana = std::make_unique<THojaVidaPC>(m_global, m_datosAc, m_reglas);
    }
    void TearDown() override {
        // The window was built on the fixture's globals, data module and rules, so it goes before
        // the base tears its part down.
        m_ventana.reset();
        HojaVidaPCTest::TearDown();
    }
    void abrir(const QString& codigo) {
        m_ventana->AsignarCodigo(codigo);
        m_ventana->show();
        m_ventana->activateWindow();
        // A widget reports focus only in an active window, and the tests ask for hasFocus. A
        // failed ASSERT leaves just this helper; the test itself would run on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_ventana.get()));
    }
    // Goes through the window's own buttons, so the check of the user's right applies and the
    // record may stay in Browse.
    void editar() {
        m_ventana->btnLista->click();
        m_ventana->DBNavigator->btnClick(ui::NavigateButton::Edit);
    }
    ui::DBEdit* atributo(const char* codigo) {
        const QByteArray nombre = QByteArray("DB") + codigo;
        return Hijo<ui::DBEdit>(*m_ventana, nombre.constData());
    }
    void celda(int fila, int columna, const QString& texto) {
        QTableWidget* g = m_ventana->StringGrid1;
        // item() returns null for a cell that was not set before, so it is created first; the
        // table takes ownership. Rows count from 0, so row 0 is program number 1, and columns 1
        // and 2 are name and version.
        if (!g->item(fila, columna))
            g->setItem(fila, columna, new QTableWidgetItem);
        g->item(fila, columna)->setText(texto);
    }
    QStringList numeros() {
        QStringList l;
        for (int f = 0; f < m_ventana->StringGrid1->rowCount(); ++f)
            l << m_ventana->StringGrid1->item(f, 0)->text();
        return l;
    }
    std::unique_ptr<THojaVidaPC> m_ventana;
};

TEST_F(VentanaHojaVidaTest, TypedAttributesAndSoftwareAreSavedAndTheGridRenumbered) {
    abrir(QStringLiteral("A100"));
    ASSERT_EQ(m_datosAc.THojaVidaPC.recordCount(), 1);
    EXPECT_EQ(numeros(), QStringList{QStringLiteral("1")}) << "an asset without items: one empty row numbered 1";
    editar();
    ASSERT_EQ(m_datosAc.THojaVidaPC.state(), data::State::Edit);
    EXPECT_TRUE(atributo("1401")->hasFocus());
    // Typed in lower case and stored in capitals, as the item 1401=SAMSUNG below shows.
    QTest::keyClicks(atributo("1401"), QStringLiteral("samsung"));
    QTest::keyClick(atributo("1401"), Qt::Key_Return);
    EXPECT_TRUE(atributo("1402")->hasFocus());
    m_ventana->Button1->click();
    m_ventana->Button1->click();
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    celda(0, 1, QStringLiteral("WINDOWS"));
    // The middle row stays blank on purpose. The save keeps the grid's numbers, hence 3003 and
    // 3103, and the reload then closes the gap, so OFFICE moves to the second row.
    celda(2, 1, QStringLiteral("OFFICE"));
    celda(2, 2, QStringLiteral("365"));
    QTest::keyClick(atributo("1402"), Qt::Key_F11);
    EXPECT_EQ(m_datosAc.THojaVidaPC.state(), data::State::Browse);
    EXPECT_EQ(items(m_matId),
              (QStringList{QStringLiteral("1401=SAMSUNG"), QStringLiteral("3001=WINDOWS"),
                           QStringLiteral("3003=OFFICE"), QStringLiteral("3101="), QStringLiteral("3103=365")}));
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}))
        << "two rows renumbered after the reload, and the empty one";
    EXPECT_EQ(m_ventana->StringGrid1->item(1, 1)->text(), QStringLiteral("OFFICE"));
    // Reads the list again from the database, so the text compared next is the stored value and
    // not what is left of the typing.
    m_datosAc.THojaVidaPC.refresh();
    EXPECT_EQ(atributo("1401")->text(), QStringLiteral("SAMSUNG")) << "the list shows what was stored";
}

TEST_F(VentanaHojaVidaTest, ReturnWalksThePagesAndPostsFromTheLastNetworkField) {
    abrir(QStringLiteral("A100"));
    editar();
    // Return in 1204 has to turn to the second page, index 1, and put the focus on 1301 there.
    atributo("1204")->setFocus();
    QTest::keyClick(atributo("1204"), Qt::Key_Return);
    EXPECT_EQ(m_ventana->Paginas->currentIndex(), 1);
    EXPECT_TRUE(atributo("1301")->hasFocus());
    QTest::keyClicks(atributo("1310"), QStringLiteral("wins"));
    QTest::keyClick(atributo("1310"), Qt::Key_Enter);
    EXPECT_EQ(m_datosAc.THojaVidaPC.state(), data::State::Browse);
    EXPECT_EQ(items(m_matId), QStringList{QStringLiteral("1310=WINS")});
    editar();
    // Esc drops the typed letter: 1401 gets no item and the earlier save stands.
    QTest::keyClicks(atributo("1401"), QStringLiteral("x"));
    QTest::keyClick(atributo("1401"), Qt::Key_Escape);
    EXPECT_EQ(m_datosAc.THojaVidaPC.state(), data::State::Browse);
    EXPECT_EQ(items(m_matId), QStringList{QStringLiteral("1310=WINS")});
}

TEST_F(VentanaHojaVidaTest, WithoutTheRightTheRecordStaysBrowsingAndARefusalKeepsTheEdit) {
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = 7 AND CODIGO = '012'"));
    abrir(QStringLiteral("A100"));
    editar();
    EXPECT_EQ(m_datosAc.THojaVidaPC.state(), data::State::Browse);
    ASSERT_EQ(m_ui.messageTexts().size(), 1) << m_ui.transcript().join(u'\n').toStdString();

    // Given back while the window is open, and the next Edit succeeds: the right is looked up when
    // editing starts.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '012')"));
    grabar(m_matId, {{QStringLiteral("0101"), QStringLiteral("INTEL")}}, {});
    m_ui.clearCalls();
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Edit);
    m_ventana->Paginas->setCurrentIndex(1);
    // The database refuses a name this long. The failed post has to leave the record in Edit and
    // the stored items as they were.
    celda(0, 1, QString(300, u'N'));
    m_ventana->DBNavigator->btnClick(ui::NavigateButton::Post);
    EXPECT_EQ(m_datosAc.THojaVidaPC.state(), data::State::Edit);
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_FALSE(m_ui.messageTexts().front().isEmpty()) << "the database's text";
    EXPECT_EQ(items(m_matId), QStringList{QStringLiteral("0101=INTEL")});
}

TEST_F(VentanaHojaVidaTest, TheSearchNarrowsTheListAndAMissKeepsIt) {
    // An empty code opens the list unfiltered: the system asset, A100 and B200.
    abrir(QString());
    EXPECT_EQ(m_datosAc.THojaVidaPC.recordCount(), 3);
    m_ventana->EdBuscar->setText(QStringLiteral("B2"));
    m_ventana->bbtnBuscar->click();
    ASSERT_EQ(m_datosAc.THojaVidaPC.recordCount(), 1);
    EXPECT_EQ(m_ventana->lbltitulo->text(), QStringLiteral("Modo Filtrado: CODIGO=B2"));
    // A search without a match shows its message and leaves the earlier result in place, both the
    // record and the title.
    m_ventana->EdBuscar->setText(QStringLiteral("ZZ"));
    m_ventana->bbtnBuscar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Dato no Encontrado!!!")});
    EXPECT_EQ(m_datosAc.THojaVidaPC.value(u"CODIGO").toString(), QStringLiteral("B200"));
    EXPECT_EQ(m_ventana->lbltitulo->text(), QStringLiteral("Modo Filtrado: CODIGO=B2"));
    m_ventana->EdBuscar->setText(QStringLiteral("*"));
    m_ventana->bbtnBuscar->click();
    EXPECT_EQ(m_datosAc.THojaVidaPC.recordCount(), 3);
}

TEST_F(VentanaHojaVidaTest, UnpostedNoveltiesAreLeftOffThePageButPrinted) {
    // The flag tells whether the entry is posted. The page shows just the 2023 entry, while the
    // printed sheet has to carry both.
    novedad("2023-06-01", true, "CAMBIO DE DISCO");
    novedad("2024-02-10", false, "REVISION PENDIENTE");
    grabar(m_matId, {{QStringLiteral("0101"), QStringLiteral("INTEL")}},
           {{QStringLiteral("LINUX"), QStringLiteral("6")}});
    abrir(QStringLiteral("A100"));
    ui::DBGrid* grid = m_ventana->GridNovedades;
    ASSERT_NE(grid->dataSource()->dataSet(), nullptr);
    const data::ClientDataSet& pagina = *grid->dataSource()->dataSet();
    ASSERT_EQ(pagina.recordCount(), 1);
    EXPECT_EQ(pagina.value(u"NOVEDAD1").toString(), QStringLiteral("CAMBIO DE DISCO"));
    EXPECT_EQ(pagina.value(u"TNOVEDAD").toString(), QStringLiteral("MT-MANTENIMIENTO"));

    VistaPdf vista(m_folder.file(QStringLiteral("hv.pdf")));
    // Routes messages and previews to vista until the end of the scope. Declared after vista, it
    // is destroyed first, so the service in use does not outlive its object.
    interaction::ScopedService alcance(vista);
    m_ventana->Imprimir1->trigger();
    ASSERT_EQ(vista.m_textos.size(), 1) << vista.transcript().join(u'\n').toStdString();
    const QString& t = vista.m_textos.front();
    for (const char* texto : {"Hoja de Vida", "INTEL", "LINUX", "CAMBIO DE DISCO", "REVISION PENDIENTE", "A100"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(texto))) << texto;
}

TEST_F(VentanaHojaVidaTest, WithoutTheLayoutNothingIsPrinted) {
    // Undoes the copy made in SetUp. The missing file is then reported through vista, the service
    // in force while printing, and not through m_ui.
    QFile::remove(m_folder.file(QStringLiteral("RepAF_HojaVida.fr3")));
    abrir(QStringLiteral("A100"));
    VistaPdf vista(m_folder.file(QStringLiteral("hv.pdf")));
    interaction::ScopedService alcance(vista);
    m_ventana->Imprimir1->trigger();
    EXPECT_TRUE(vista.m_textos.isEmpty());
    EXPECT_EQ(vista.messageTexts(), QStringList{QStringLiteral("No se Encontro el Reporte RepAF_HojaVida.fr3")});
}

} // namespace
