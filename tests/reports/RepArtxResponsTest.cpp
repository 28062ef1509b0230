/*
 * Checks the assets-by-responsible report at two levels: the rows and filter text that
 * UDatosArtxRespons makes from a TOpciones, and the TRepArtxRespons dialog that prints them. The
 * data tests open a listing into the shared dataset QGeneral and read codes and amounts back, so a
 * value read belongs to the latest opening. The dialog tests click and type as a user does and
 * read the previews, report names and messages that m_vista records. The working month, the
 * warehouse variable and the options must be set before an opening, since they decide its rows.
 */
#include "reports/U_DatosArtxRespons.h"
#include "reports/U_RepArtxRespons.h"
#include "tests/reports/InventarioPrueba.h"
#include "tests/support/VentanaPrueba.h"

#include "platform/report/PreparedReport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using UDatosArtxRespons::TOpciones;

// Besides the fixture's assets: a bookcase in service in the main warehouse's service, and an
// asset whose code sorts after "ZZ"; the old table's write-off is confirmed.
class RepArtxResponsTest : public InventarioPrueba {
protected:
    // The base set-up runs first because the statements after it change rows it supplies, such as
    // asset 106.
    void SetUp() override {
        InventarioPrueba::SetUp();
        activos({{.id = 118, .codigo = "A018", .desmat = "BIBLIOTECA EN SERVICIO DE BODEGA", .servicio = 102},
                 {.id = 119, .codigo = "ZZA1", .desmat = "CODIGO DESPUES DE ZZ"}});
        db::Attachment& b = m_datos.BDActual;
        // Responsible 201 goes into the balances of both books, so the two assets have a holder
        // whichever table is read; the cut-off test shows 201 as NIT 1001.
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            b.execute(QStringLiteral("UPDATE ") + QString::fromLatin1(tabla) +
                      QStringLiteral(" SET RESPONSABLE = 201 WHERE MATID IN (118, 119)"));
        // The confirmation sets A006 apart from A005: showing write-offs lists A005, and A006
        // joins it once confirmed write-offs are included too.
        b.execute(QStringLiteral("UPDATE MATERIAL SET CONFIRMABAJA = 'S' WHERE MATID = 106"));
    }
    QStringList abrir(const TOpciones& o) {
        EXPECT_TRUE(UDatosArtxRespons::Abrir(m_global, o)) << m_vista.transcript().join(u'\n').toStdString();
        return codigos();
    }
    // Emptying the recorded texts first ties the result to this click: an empty string means that
    // no preview came out, for instance because the dialog refused a field.
    QString imprimir(TRepArtxRespons& dialogo) {
        m_vista.m_textos.clear();
        Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
        return m_vista.m_textos.isEmpty() ? QString() : m_vista.m_textos.last();
    }
};

TEST_F(RepArtxResponsTest, TheConditionsOfThePeriodListing) {
    const struct {
        const char* nombre;
        void (*marcar)(TOpciones&);
        QStringList presentes, ausentes;
        const char* bodega = "B00";
    } casos[] = {
        {"por omisión",
         [](TOpciones&) {},
         {"A001", "A002", "A012"},
         {"A004", "A005", "A006", "A007", "A013", "A018", "ZZA1"}},
        {"todos", [](TOpciones& o) { o.todos = true; }, {"A004", "A007", "A018"}, {"A005", "A006"}},
        {"todos con bajas", [](TOpciones& o) { o.todos = o.mostrarBajas = true; }, {"A005"}, {"A006"}},
        {"bajas confirmadas",
         [](TOpciones& o) { o.todos = o.mostrarBajas = o.incluirBajaConfirmada = true; },
         {"A005", "A006"},
         {}},
        {"bodega", [](TOpciones& o) { o.incluirBodega = true; }, {"A004", "A018"}, {"A007"}},
        {"excluidos", [](TOpciones& o) { o.incluirExcluidos = true; }, {"A007"}, {"A004"}},
        {"sin bodega configurada", [](TOpciones&) {}, {"A018"}, {"A004"}, ""},
        {"responsable",
         [](TOpciones& o) { o.responsableIni = o.responsableFin = QStringLiteral("1002"); },
         {"A002", "A003"},
         {"A001"}},
        {"ciudad", [](TOpciones& o) { o.ciudad = QStringLiteral("11001"); }, {"A001"}, {"A002"}},
        {"zona", [](TOpciones& o) { o.zona = QStringLiteral("Z1"); }, {"A001"}, {"A003"}},
        {"ciudad inexistente", [](TOpciones& o) { o.ciudad = QStringLiteral("99999"); }, {}, {"A001", "A002"}},
        {"empleados", [](TOpciones& o) { o.soloEmpleados = true; }, {"A001"}, {"A002", "A003"}},
        {"grupo", [](TOpciones& o) { o.comunes.grupoIni = QStringLiteral("GM02"); }, {"A012"}, {"A001"}},
        {"bienes hasta ZZ",
         [](TOpciones& o) {
             o.comunes.articuloIni = QStringLiteral("A002");
             o.comunes.articuloFin = QStringLiteral("A003");
         },
         {"A002", "A003"},
         {"A001", "A012"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The variable outlives a pass, so it is written again for each case; otherwise the case
        // that overrides it would change the warehouse for the cases after it.
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QString::fromLatin1(c.bodega));
        TOpciones o;
        c.marcar(o);
        listados(abrir(o), c.presentes, c.ausentes);
    }
}

// Working month 00 is read as January and 13 as December, so a listing made in either looks for
// that calendar month's balances and not for a month 0 or 13.
TEST_F(RepArtxResponsTest, TheWorkingMonths00And13ReadJanuaryAndDecember) {
    m_global.MesTrabajo = QStringLiteral("00");
    const QStringList enero = abrir({});
    EXPECT_TRUE(enero.contains(QStringLiteral("A005"))) << "written off in March, held in January";
    EXPECT_FALSE(abrir({}).contains(QStringLiteral("A013")));
    m_global.MesTrabajo = QStringLiteral("13");
    // Sentencia returns the statement with its bound values, which lets month 12 and the limit of
    // 31 December 2024 be checked although the fixture has no balances for that month.
    const TSentencia s = UDatosArtxRespons::Sentencia(m_global, {});
    EXPECT_TRUE(s.valores.contains(QVariant(QStringLiteral("12"))));
    EXPECT_TRUE(s.valores.contains(QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 0)))));
    EXPECT_TRUE(abrir({}).isEmpty()) << "no balance rows of December";
}

// The responsible comes before the chosen key in the four expected lists: A002 and A003, of 1002,
// close them whatever box is set. By service, A012 leads the assets of 1001 and the others follow
// by code; with components detailed the service order gives way to plain code order.
TEST_F(RepArtxResponsTest, TheClientOrderFollowsTheOrderBoxes) {
    const struct {
        const char* nombre;
        void (*marcar)(TOpciones&);
        QStringList orden;
    } casos[] = {
        // ANA GOMEZ (1001) first, by description: desk, server disc, printer, lamp, file, server,
        // fridge; then LUIS PEREZ (1002): pickup, building.
        {"descripción", [](TOpciones&) {}, {"A010", "A001", "A008", "A011", "A012", "A009", "A002", "A003"}},
        {"código",
         [](TOpciones& o) { o.ordenarCodigo = true; },
         {"A001", "A008", "A009", "A010", "A011", "A012", "A002", "A003"}},
        {"servicio",
         [](TOpciones& o) { o.ordenarServicio = true; },
         {"A012", "A001", "A008", "A009", "A010", "A011", "A002", "A003"}},
        {"componentes",
         [](TOpciones& o) { o.ordenarServicio = o.comunes.detallarComponentes = true; },
         {"A001", "A008", "A009", "A010", "A011", "A012", "A002", "A003"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        TOpciones o;
        c.marcar(o);
        // The second opening, in the message, runs on a failure alone, since the streamed part of
        // a gtest check is not evaluated when the check passes.
        EXPECT_EQ(abrir(o), c.orden) << abrir(o).join(u' ').toStdString();
    }
}

// An asset's latest line is found first and then compared with the cut-off. A002 moved on 10
// January and 25 March, so at 20 March it is missing rather than shown with its January
// responsible, and at 31 March it appears. A003, whose latest line is the CG one of 1 March, is in
// none of the lists.
TEST_F(RepArtxResponsTest, TheCutOffListingTakesEachAssetsLatestLine) {
    movimiento(1, "EN", QDate(2024, 1, 10), 101, 201, true, {101, 102, 103});
    movimiento(2, "TR", QDate(2024, 3, 25), 101, 202, true, {102});
    movimiento(3, "CG", QDate(2024, 3, 1), 101, 202, true, {103});
    movimiento(4, "TR", QDate(2024, 3, 5), 101, 202, false, {108});
    TOpciones o;
    o.conFecha = true;
    o.fechaCorte = QStringLiteral("20/03/2024");
    EXPECT_EQ(abrir(o), QStringList({"A001", "A008"}));
    EXPECT_EQ(valor("A001", "NIT").toString(), QStringLiteral("1001"));
    EXPECT_EQ(valor("A001", "ESTADO").toString(), QStringLiteral("BUENO"));
    EXPECT_EQ(valor("A008", "NIT").toString(), QStringLiteral("1002")) << "a pending document counts";
    EXPECT_EQ(valor("A008", "ESTADO").toString(), QStringLiteral("MALO"));
    o.fechaCorte = QStringLiteral("31/03/2024");
    EXPECT_EQ(abrir(o), QStringList({"A001", "A002", "A008"})) << "sorted by responsible, then description";
    o.fechaCorte = QStringLiteral("09/01/2024");
    EXPECT_TRUE(abrir(o).isEmpty());
}

TEST_F(RepArtxResponsTest, TheNetValueInBothBooks) {
    db::Attachment& b = m_datos.BDActual;
    // Opening and month columns add up: 5 in SADETERIORO and 1 in DETERIORO make the 6 impaired.
    // The month in the condition keeps the change to March's row.
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET SAAUMENTO = 100, SADETERIORO = 5, DETERIORO = 1 WHERE MATID = 101 "
                             "AND MES = '03'"));
    TOpciones o;
    o.valorNeto = true;
    abrir(o);
    // 1,200 + 100 valued - 20 and 10 depreciated - 6 impaired.
    EXPECT_DOUBLE_EQ(valor("A001", "NETO").toDouble(), 1264);
    EXPECT_DOUBLE_EQ(valor("A002", "NETO").toDouble(), 6000 - 150);
    // The second book has its own balances, untouched by the update above: 1,320 less 60 of
    // depreciation gives 1,260, with neither the 100 valued nor the 6 impaired.
    o.comunes.niif = true;
    abrir(o);
    EXPECT_DOUBLE_EQ(valor("A001", "NETO").toDouble(), 1320 - 60);
    EXPECT_DOUBLE_EQ(valor("A001", "VALORCOMP").toDouble(), 1320);
    o.valorNeto = false;
    abrir(o);
    EXPECT_LT(m_datos.QGeneral.fieldIndex(u"NETO"), 0);
}

TEST_F(RepArtxResponsTest, TheFilterLineAndTheResponsibleOfTheStart) {
    const struct {
        const char *ini, *fin, *artIni, *artFin, *ciudad, *zona, *esperado;
    } casos[] = {
        {"", "ZZ", "", "ZZ", "", "", "Responsable: Todos       Bienes: Todos      Ciudad: Todas      Zonas: Todas"},
        {"1001", "1001", "A1", "A9", "11001", "Z1",
         "Responsable: 1001      Bienes: A1 - A9      Ciudad: 11001 - BOGOTA      Zona: Z1 - NORTE"},
        {"1001", "1002", "a1", "A1", "", "",
         "Responsable: 1001 - 1002      Bienes: a1      Ciudad: Todas      Zonas: Todas"},
    };
    // Filtros takes the global state as well as the options because city and zone are printed with
    // their names, 11001 as BOGOTA and Z1 as NORTE. Ends that differ in case alone count as one
    // value: a1 and A1 print as a1, the start as typed.
    for (const auto& c : casos) {
        TOpciones o;
        o.responsableIni = QString::fromLatin1(c.ini), o.responsableFin = QString::fromLatin1(c.fin);
        o.comunes.articuloIni = QString::fromLatin1(c.artIni), o.comunes.articuloFin = QString::fromLatin1(c.artFin);
        o.ciudad = QString::fromLatin1(c.ciudad), o.zona = QString::fromLatin1(c.zona);
        EXPECT_EQ(UDatosArtxRespons::Filtros(m_global, o), QString::fromLatin1(c.esperado));
    }
    // The name and identity lines depend on the responsible given at the start: the first print
    // has no name, the second names the holder of 1002 although its range runs on to ZZ.
    TRepArtxRespons dialogo(m_global);
    MostrarActiva(dialogo);
    QString texto = imprimir(dialogo);
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Resumen de Bienes por Responsable RepAF_ArtxResponsable.fr3"));
    EXPECT_FALSE(texto.contains(QStringLiteral("Nombre:")));
    Hijo<QLineEdit>(dialogo, "Edresponsableini")->setText(QStringLiteral("1002"));
    Hijo<QLineEdit>(dialogo, "Edresponsablefin")->setText(QStringLiteral("ZZ"));
    texto = imprimir(dialogo).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("Nombre: LUIS PEREZ"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::fromUtf8("Cédula: 1002")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Responsable: 1002 - ZZ")));
    EXPECT_TRUE(texto.contains(QStringLiteral("INVENTARIO DE BIENES POR RESPONSABLE")));
}

TEST_F(RepArtxResponsTest, TheDialogsKeysOptionsAndCutOffDate) {
    TRepArtxRespons dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(),
              QStringList({"Edresponsableini", "Edresponsablefin",  "EdArticuloini",     "EdArticulofin", "EdGrupoini",
                           "Edgrupofin",       "Edtitulo",          "EdCiudad",          "EdZona",        "chkhoja",
                           "chkcaract",        "chkOrdenarCodMat",  "chkOrdenarServMat", "chkValdesval",  "chktodos",
                           "ChkSoloArtExc",    "chkArtBod",         "chkNIIF",           "chkDetComp",    "ChkFecha",
                           "chkSoloEmpleados", "chkReenviarCorreo", "chkDescrip",        "Btnimprimir"}));
    const auto casilla = [&dialogo](const char* nombre) { return Hijo<QCheckBox>(dialogo, nombre); };
    EXPECT_FALSE(casilla("ChkMostrarBajas")->isEnabled());
    // The three boxes form a chain: chktodos enables ChkMostrarBajas, which enables
    // ChkIncluirBajaConf. Releasing the first clears and disables the other two, so no write-off
    // option stays set behind a disabled box.
    casilla("chktodos")->click();
    EXPECT_TRUE(casilla("ChkMostrarBajas")->isEnabled());
    EXPECT_FALSE(casilla("ChkSoloArtExc")->isEnabled());
    EXPECT_FALSE(casilla("chkArtBod")->isEnabled());
    casilla("ChkMostrarBajas")->click();
    EXPECT_TRUE(casilla("ChkIncluirBajaConf")->isEnabled());
    casilla("ChkIncluirBajaConf")->setChecked(true);
    casilla("chktodos")->click();
    EXPECT_FALSE(casilla("ChkMostrarBajas")->isChecked());
    EXPECT_FALSE(casilla("ChkIncluirBajaConf")->isChecked());
    EXPECT_FALSE(casilla("ChkIncluirBajaConf")->isEnabled());
    casilla("chkOrdenarServMat")->click();
    EXPECT_FALSE(casilla("chkOrdenarCodMat")->isEnabled());
    casilla("chkOrdenarServMat")->click();
    casilla("chkOrdenarCodMat")->click();
    EXPECT_FALSE(casilla("chkOrdenarServMat")->isEnabled());
    casilla("chkOrdenarCodMat")->setFocus();
    QTest::keyClick(casilla("chkOrdenarCodMat"), Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("Btnimprimir"));

    // City and zone name themselves on leaving.
    auto* ciudad = Hijo<QLineEdit>(dialogo, "EdCiudad");
    // The name is looked up when the focus leaves the field, hence the typed keys and Return
    // instead of setText alone.
    ciudad->setFocus();
    QTest::keyClicks(ciudad, QStringLiteral("11001"));
    QTest::keyClick(ciudad, Qt::Key_Return);
    EXPECT_EQ(Hijo<QLabel>(dialogo, "lbnomciudad")->text(), QStringLiteral("BOGOTA"));
    ciudad->clear();

    auto* fecha = Hijo<QLineEdit>(dialogo, "EdFecha");
    casilla("ChkFecha")->click();
    EXPECT_TRUE(fecha->isEnabled());
    EXPECT_EQ(fecha->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    fecha->setText(QStringLiteral("32/13/2024"));
    m_vista.clearCalls();
    EXPECT_TRUE(imprimir(dialogo).isEmpty());
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Formato de Fecha Incorrecto!!!")});
    EXPECT_EQ(foco(), QStringLiteral("EdFecha"));
    // The calls are cleared so that the message counted next comes from leaving the field and not
    // from the refused print.
    m_vista.clearCalls();
    Hijo<QLineEdit>(dialogo, "Edtitulo")->setFocus();
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("Formato de Fecha Incorrecto!!!")})
        << "leaving the date checks it";
    EXPECT_EQ(foco(), QStringLiteral("EdFecha"));
    fecha->setText(QStringLiteral("31/03/2024"));
    EXPECT_TRUE(imprimir(dialogo).simplified().contains(QStringLiteral("Fecha de Corte : 31/03/2024")));
    casilla("ChkFecha")->click();
    EXPECT_FALSE(fecha->isEnabled());
    EXPECT_TRUE(FechaVacia(fecha->text()));
}

// While MostrarVista is false the prepared report goes to the callback and no preview opens; while
// it is true, imprimirInven is called here without a callback and gives one preview.
TEST_F(RepArtxResponsTest, ImprimirInvenPrintsOneResponsibleWithoutPreviewWhileTheFlagIsClear) {
    TRepArtxRespons dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_TRUE(dialogo.MostrarVista());
    dialogo.MostrarVista(false);
    int preparados = 0;
    QString nombre;
    EXPECT_TRUE(
        dialogo.imprimirInven(QStringLiteral("1002"), QStringLiteral("1002"), [&](const report::PreparedReport& r) {
            ++preparados;
            nombre = r.name();
            return true;
        }));
    EXPECT_EQ(preparados, 1);
    EXPECT_EQ(nombre, QStringLiteral("Resumen de Bienes por Responsable RepAF_ArtxResponsable.fr3"));
    EXPECT_TRUE(m_vista.m_textos.isEmpty()) << "no preview";
    EXPECT_EQ(codigos(), QStringList({"A002", "A003"}));
    EXPECT_GE(m_datos.QGeneral.fieldIndex(u"DESCRIP"), 0) << "the mailed copy carries the description";
    dialogo.MostrarVista(true);
    EXPECT_TRUE(dialogo.imprimirInven(QStringLiteral("1001"), QStringLiteral("1001")));
    EXPECT_EQ(m_vista.m_textos.size(), 1);
    // Hiding and showing again stands for a new opening, which sets the flag back to true even
    // after a caller cleared it.
    dialogo.hide();
    dialogo.MostrarVista(false);
    MostrarActiva(dialogo);
    EXPECT_TRUE(dialogo.MostrarVista()) << "set at each opening";
}

} // namespace
