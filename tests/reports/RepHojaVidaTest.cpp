/*
 * Checks the life sheet reports of the assets: the technology list, the four sheets that share one
 * dialog class, the sheet by kind of equipment and the computers inventory. The fixture adds sheet
 * types, items and responsibles to the inventory data, and each test changes the tables further
 * with SQL before opening a query. The opening functions leave their rows in the shared dataset
 * m_datos.QGeneral, so a new opening replaces the earlier rows and anything reading the current
 * row has to be positioned again. Item texts for the list and the inventory travel apart from
 * those rows, in a TItemsListados filled by the same call. The dialog tests press the print button
 * and read the text captured by the test view.
 */
#include "reports/U_DatosHojaVida.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepHojaVida.h"
#include "reports/U_RepHojaVidaClase.h"
#include "reports/U_RepHojaVidaRecTec2.h"
#include "reports/U_RepInvSoftware.h"
#include "tests/reports/InventarioPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include "app/U_DatosAc.h"
#include "app/U_Reporte.h"
#include "platform/data/ClientDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The report company with life sheets: the desk A001 and the pickup A002 are technology assets
// (A001 with processor, network and three programs, one without version; A002 without items), the
// building A003 is a weapon, the chair A004 a vest and the impressor A008 a vehicle; A014 is a
// technology asset without balance rows. ANA GOMEZ (201) is responsible of every balance row but
// A002's.
class RepHojaVidaTest : public InventarioPrueba {
protected:
    void SetUp() override {
        // The base data has to exist first, since the statements below update and extend its
        // assets and balance rows.
        InventarioPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        activos({{.id = 114, .codigo = "A014", .desmat = "PORTATIL SIN SALDOS"}});
        // The order matters. A014 must be added before its balance rows are removed, and
        // responsible 201 is given to every row before A002's is cleared; the other way round A002
        // would get it back. Program names 3001 to 3003 pair with versions 3101 to 3103 by their
        // last two digits: 3001 WINDOWS goes with 3101 11 PRO, while 3003 NAVEGADOR has no 3103
        // and must not be printed.
        const char* sentencias[] = {
            "DELETE FROM SALAJUSTES WHERE MATID = 114",
            "UPDATE SALAJUSTES SET RESPONSABLE = 201",
            "UPDATE SALAJUSTES SET RESPONSABLE = NULL WHERE MATID = 102",
            "UPDATE MATERIAL SET TIPOHOJAVIDA = 'RT' WHERE MATID IN (101, 102, 105, 107, 114)",
            "UPDATE MATERIAL SET TIPOHOJAVIDA = 'AR' WHERE MATID = 103",
            "UPDATE MATERIAL SET TIPOHOJAVIDA = 'CH' WHERE MATID = 104",
            "UPDATE MATERIAL SET TIPOHOJAVIDA = 'VE' WHERE MATID = 108",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (101, '0101', 'INTEL')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (101, '0402', '500GB')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (101, '1306', '10.0.0.7')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (101, '1401', 'SAMSUNG')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (101, '3001', 'WINDOWS')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (101, '3101', '11 PRO')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (101, '3002', 'OFFICE')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (101, '3102', '2021')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (101, '3003', 'NAVEGADOR')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (105, '3002', 'LINUX')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (105, '3102', '6')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (107, '0101', 'AMD')",
            "INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (114, '0101', 'ARM')",
            "INSERT INTO TIPONOVEDAD (TIPONOVEDADID, CODIGO, DESCRIPCION) VALUES (1, 'MT', 'MANTENIMIENTO')",
        };
        for (const char* s : sentencias)
            b.execute(QString::fromUtf8(s));
        for (const char* layout :
             {"RepAF_HojaVidaLista.fr3", "RepAF_HojaVidaListaEst.fr3", "RepAF_HojaVidaArm.fr3", "RepAF_HojaVidaCha.fr3",
              "RepAF_HojaVidaVeh.fr3", "RepAF_HojaVidaRecTec2.fr3", "RepAF_InvSoftware.fr3", "pictures.png"})
            copiarLayout(QString::fromLatin1(layout));
    }

    // Stores a novelty of type 1, the MANTENIMIENTO row inserted by SetUp. Person 201 carries it
    // out and 202 reviews it, which the reports show as ANA GOMEZ and LUIS PEREZ. The number is
    // the id itself, so ids must differ within a test.
    void novedad(int id, int matId, const QDate& fecha, const char* texto) {
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO NOVEDAD (NOVEDADID, NUMERO, FECHA, TIPONOVEDADID, MATID, TERID, REVISADO, "
                           "NOVEDAD) VALUES (?, ?, ?, 1, ?, 201, 202, ?)"),
            {id, QString::number(id), Fecha(fecha), matId, QString::fromLatin1(texto)});
    }

    // Presses the dialog's print button and returns the last text the view received, or an empty
    // string when nothing was printed. The earlier texts are cleared first, so a refused print
    // cannot be mistaken for the one before it. Being a template, it serves every dialog whose
    // button is called Btnimprimir.
    template <class D> QString imprimir(D& dialogo) {
        m_vista.m_textos.clear();
        Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
        return m_vista.m_textos.isEmpty() ? QString() : m_vista.m_textos.last();
    }
};

TEST_F(RepHojaVidaTest, TheTechnologyListCarriesEachAssetsItemsAndOnlyAssetsWithABalanceRow) {
    // Filled by AbrirLista beside the dataset. The column reader below keeps a reference to it, so
    // it has to outlive that reader.
    UDatosHojaVida::TItemsListados items;
    ASSERT_TRUE(UDatosHojaVida::AbrirLista(m_global, UDatosHojaVida::TOpciones{}, items));
    EXPECT_EQ(codigos(), QStringList({"A001", "A002", "A005", "A007"})) << "RT only, with a row in March";
    TDatasetReporte filas(m_datos.QGeneral);
    // Adds two columns to the rows without touching the query. For an added column the function
    // receives the asset's id and the column's position in the list, so 0 stands for C0101 and 1
    // for C1306. It then turns the code into its index within CodigosHojaVidaPC, which is what
    // Atributo expects. Names outside the list, such as NOMBRE, come from the row underneath.
    UDatosHojaVida::TColumnasAgregadas hv(
        filas, {QStringLiteral("C0101"), QStringLiteral("C1306")}, [&items](qint64 matId, int c) {
            const QString codigo = c == 0 ? QStringLiteral("0101") : QStringLiteral("1306");
            return items.Atributo(matId, static_cast<int>(CodigosHojaVidaPC().indexOf(codigo)));
        });
    hv.first();
    EXPECT_EQ(hv.value(QStringLiteral("C0101")).toString(), QStringLiteral("INTEL"));
    EXPECT_EQ(hv.value(QStringLiteral("C1306")).toString(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(hv.value(QStringLiteral("NOMBRE")).toString(), QStringLiteral("ANA GOMEZ")) << "the balance row's";
    EXPECT_EQ(hv.value(QStringLiteral("NIT")).toString(), QStringLiteral("800100")) << "the supplier's";
    EXPECT_EQ(hv.value(QStringLiteral("NOMSERVI")).toString(), QStringLiteral("SISTEMAS"));
    // The second row is A002, which SetUp left without items and without a responsible, so both
    // kinds of column must give null.
    hv.next();
    EXPECT_TRUE(hv.value(QStringLiteral("C0101")).isNull()) << "an asset without items";
    EXPECT_TRUE(hv.value(QStringLiteral("NOMBRE")).isNull());

    // Working months "00" and "13" read January and December.
    m_datos.BDActual.execute(QStringLiteral("DELETE FROM SALAJUSTES WHERE MATID = 102 AND MES = '01'"));
    const struct {
        const char* mes;
        QStringList codigos;
    } meses[] = {{"00", {"A001", "A005", "A007"}}, {"13", {}}};
    for (const auto& m : meses) {
        SCOPED_TRACE(m.mes);
        m_global.MesTrabajo = QString::fromLatin1(m.mes);
        // The month is taken from m_global at each opening, so the list has to be opened again
        // after every change.
        ASSERT_TRUE(UDatosHojaVida::AbrirLista(m_global, UDatosHojaVida::TOpciones{}, items));
        EXPECT_EQ(codigos(), m.codigos);
    }
}

TEST_F(RepHojaVidaTest, EachAssetPrintsItsOwnSoftwareAndPeripheralsAndItsOperatingSystem) {
    TRepHojaVida dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(foco(), QStringLiteral("EdcodArtIni"));
    const QString texto = imprimir(dialogo);
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    const QString simple = texto.simplified();
    // The positions of the codes cut the print into one piece per asset, so a program or a monitor
    // can be pinned to its owner. The ASSERT below confirms the order, without which the lengths
    // passed to mid would be meaningless. The third piece runs to the end of the text and so
    // includes A007.
    const qsizetype a001 = simple.indexOf(QStringLiteral("A001")), a002 = simple.indexOf(QStringLiteral("A002")),
                    a005 = simple.indexOf(QStringLiteral("A005"));
    ASSERT_TRUE(a001 >= 0 && a002 > a001 && a005 > a002) << texto.toStdString();
    const QString primero = simple.mid(a001, a002 - a001), segundo = simple.mid(a002, a005 - a002),
                  tercero = simple.mid(a005);
    // A001 has two programs with a version, 3001 and 3002, and the lower number wins, so WINDOWS
    // stands beside the IP.
    EXPECT_TRUE(primero.contains(QStringLiteral("10.0.0.7 WINDOWS"))) << "VSO beside the IP";
    EXPECT_TRUE(primero.contains(QStringLiteral("Software: WINDOWS 11 PRO")));
    EXPECT_TRUE(primero.contains(QStringLiteral("Software: OFFICE 2021")));
    EXPECT_TRUE(primero.contains(QStringLiteral("Monitor SAMSUNG")));
    EXPECT_TRUE(primero.contains(QStringLiteral("Proveedor PROVEEDOR UNO"))) << "DataEX names the supplier";
    // Searched in the whole print and not just in the piece of A001, so the program without
    // version may not turn up under another asset either.
    EXPECT_FALSE(simple.contains(QStringLiteral("NAVEGADOR"))) << "a name without version";
    EXPECT_FALSE(segundo.contains(QStringLiteral("Software:"))) << segundo.toStdString();
    EXPECT_FALSE(segundo.contains(QStringLiteral("SAMSUNG")));
    EXPECT_TRUE(tercero.contains(QStringLiteral("Software: LINUX 6")));
    EXPECT_TRUE(tercero.contains(QStringLiteral("LINUX"))) << "VSO: the lowest-numbered program with a version";
    EXPECT_EQ(m_vista.m_paginas.last(), QSizeF(356, 210));
}

TEST_F(RepHojaVidaTest, TheRangesOfTheLifeSheets) {
    // Equal ends select one code and different ends a closed range: A002 to ZZ leaves out A001.
    // A014 lies inside that range too but stays absent, having no balance row.
    const struct {
        const char *ini, *fin;
        QStringList codigos;
    } casos[] = {
        {"A002", "A002", {"A002"}},
        {"A002", "ZZ", {"A002", "A005", "A007"}},
        {"", "A002", {"A001", "A002"}},
        {"", "", {}},
    };
    UDatosHojaVida::TItemsListados items;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ini + std::string("-") + c.fin);
        UDatosHojaVida::TOpciones o;
        o.articuloIni = QString::fromLatin1(c.ini), o.articuloFin = QString::fromLatin1(c.fin);
        ASSERT_TRUE(UDatosHojaVida::AbrirLista(m_global, o, items));
        EXPECT_EQ(codigos(), c.codigos);
    }
    // A start typed and left copies itself into the end; an emptied one leaves the end alone.
    TRepHojaVida dialogo(m_global);
    MostrarActiva(dialogo);
    // The walk goes through the article fields only. The service fields below are not part of it,
    // so the test gives them the focus directly.
    EXPECT_EQ(recorrido(), QStringList({"EdcodArtIni", "EdCodArtFin", "Btnimprimir"}));
    Hijo<QLineEdit>(dialogo, "Edservini")->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("s01"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edservfin")->text(), QStringLiteral("S01"));
    // Leaves the field a second time, now emptied. The end must keep the S01 of the first pass, so
    // the copy happens only when the start has a text.
    Hijo<QLineEdit>(dialogo, "Edservini")->clear();
    Hijo<QLineEdit>(dialogo, "Edservini")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edservfin")->text(), QStringLiteral("S01"));
}

TEST_F(RepHojaVidaTest, TheFourMembersOfTheFamily) {
    // For each dialog class: an asset it must list, a column its query must offer, its layout file
    // and the name under which it prints. Three members put a title before the file name, whereas
    // the standard sheet prints under the file name alone.
    const struct {
        const char *clase, *codigo, *columna, *layout, *nombre;
    } casos[] = {
        {"TRepHojaVidaEst", "A009", "FECHANOV", "RepAF_HojaVidaListaEst.fr3", "RepAF_HojaVidaListaEst.fr3"},
        {"TRepHojaVidaArm", "A003", "NOMCAL", "RepAF_HojaVidaArm.fr3",
         "Hoja de Vida Armamento - RepAF_HojaVidaArm.fr3"},
        {"TRepHojaVidaCha", "A004", "NUMCAJACHA", "RepAF_HojaVidaCha.fr3",
         "Hoja de Vida Chaleco - RepAF_HojaVidaCha.fr3"},
        {"TRepHojaVidaVeh", "A008", "TIPOCOMB", "RepAF_HojaVidaVeh.fr3",
         "Hoja de Vida Vehículo - RepAF_HojaVidaVeh.fr3"},
    };
    // Assets whose sheet type belongs to one particular report. A member may list its own and none
    // of the others; A009 is left out because it belongs to the standard sheet, which must list
    // none of these five.
    const QStringList especiales{"A001", "A002", "A003", "A004", "A008"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clase);
        const UDatosHojaVida::TMiembroHojaVida& miembro = UDatosHojaVida::Miembro(QString::fromLatin1(c.clase));
        // Confirms that the lookup returned the member asked for before its other fields are
        // compared; otherwise the later failures would concern the wrong report.
        ASSERT_EQ(miembro.clase, QString::fromLatin1(c.clase));
        EXPECT_EQ(miembro.layout, QString::fromLatin1(c.layout));
        ASSERT_TRUE(UDatosHojaVida::AbrirMiembro(m_global, miembro, UDatosHojaVida::TOpciones{}));
        const QStringList lista = codigos();
        EXPECT_TRUE(lista.contains(QString::fromLatin1(c.codigo))) << lista.join(u',').toStdString();
        for (const QString& otro : especiales)
            if (otro != QString::fromLatin1(c.codigo)) {
                EXPECT_FALSE(lista.contains(otro)) << otro.toStdString();
            }
        EXPECT_GE(m_datos.QGeneral.fieldIndex(QString::fromLatin1(c.columna)), 0);
        // The four members share this dialog class and differ only by the member passed in, which
        // also supplies the window title checked at the end.
        TRepHojaVidaClase dialogo(m_global, miembro);
        MostrarActiva(dialogo);
        EXPECT_FALSE(imprimir(dialogo).isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
        EXPECT_EQ(m_vista.m_nombres.last(), QString::fromUtf8(c.nombre));
        EXPECT_EQ(dialogo.windowTitle(), miembro.titulo);
    }
}

TEST_F(RepHojaVidaTest, ANoveltyPerRowTheVariablesAndTheEqualRange) {
    novedad(1, 103, QDate(2021, 3, 5), "LIMPIEZA");
    novedad(2, 103, QDate(2024, 1, 20), "CAMBIO DE CANON");
    novedad(3, 103, QDate(2024, 2, 2), "REVISION");
    // State R must read REGULAR. Further down the same asset gets M for MALO, and the vest, which
    // has no companion row, reads BUENO.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIALSELF SET ESTADO = 'R' WHERE MATID = 103"));
    const UDatosHojaVida::TMiembroHojaVida& armas = UDatosHojaVida::Miembro(QStringLiteral("TRepHojaVidaArm"));
    UDatosHojaVida::TOpciones o;
    o.articuloIni = o.articuloFin = QStringLiteral("A003");
    ASSERT_TRUE(UDatosHojaVida::AbrirMiembro(m_global, armas, o));
    data::ClientDataSet& q = m_datos.QGeneral;
    QStringList fechas;
    // One row is expected per novelty. The dates are sorted as text because the row order is not
    // under test, which is why the expected list is not chronological: "2/2/2024" precedes
    // "20/1/2024" since the slash sorts before the digit 0.
    for (int r = 0; r < q.recordCount(); ++r)
        fechas << q.valueAt(r, q.fieldIndex(u"FECHANOV")).toString();
    fechas.sort();
    EXPECT_EQ(fechas, QStringList({"2/2/2024", "20/1/2024", "5/3/2021"}));
    // The three novelties have the same two people, so the first row will do whatever the order.
    EXPECT_EQ(q.valueAt(0, q.fieldIndex(u"REALIZANOV")).toString(), QStringLiteral("ANA GOMEZ"));
    EXPECT_EQ(q.valueAt(0, q.fieldIndex(u"REVISANOV")).toString(), QStringLiteral("LUIS PEREZ"));
    TDatasetReporte filas(q);
    // The handler answers from the current row of filas and is created once for the whole test. It
    // also serves the later openings because they refill the same dataset, but each needs a
    // first() before values are asked for.
    report::VariableHandler v = UDatosHojaVida::VariablesFamilia(filas, true);
    filas.first();
    EXPECT_EQ(v(QStringLiteral("VESTADO"))->toString(), QStringLiteral("REGULAR"));
    EXPECT_EQ(v(QStringLiteral("VUBICACION"))->toString(), QStringLiteral("SISTEMAS")) << "the service";
    EXPECT_EQ(v(QStringLiteral("VRESPONSABLE"))->toString(), QStringLiteral("ANA GOMEZ"));
    EXPECT_TRUE(v(QStringLiteral("VNOVEDADES"))->toBool());
    EXPECT_TRUE(v(QStringLiteral("VARTXHOJA"))->toBool());
    // An unknown name yields no value at all, which differs from a known name whose value is
    // empty.
    EXPECT_FALSE(v(QStringLiteral("vestado")).has_value()) << "names compared exactly";

    // An asset without novelties nor companion row: one row, an empty date, "BUENO".
    const UDatosHojaVida::TMiembroHojaVida& chalecos = UDatosHojaVida::Miembro(QStringLiteral("TRepHojaVidaCha"));
    ASSERT_TRUE(UDatosHojaVida::AbrirMiembro(m_global, chalecos, UDatosHojaVida::TOpciones{}));
    // The asset is kept although it has no novelty to join, and VNOVEDADES is what tells this lone
    // row from a real novelty.
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.valueAt(0, q.fieldIndex(u"FECHANOV")).toString(), QString());
    filas.first();
    EXPECT_EQ(v(QStringLiteral("VESTADO"))->toString(), QStringLiteral("BUENO"));
    EXPECT_FALSE(v(QStringLiteral("VNOVEDADES"))->toBool());
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIALSELF SET ESTADO = 'M' WHERE MATID = 103"));
    ASSERT_TRUE(UDatosHojaVida::AbrirMiembro(m_global, armas, o));
    filas.first();
    EXPECT_EQ(v(QStringLiteral("VESTADO"))->toString(), QStringLiteral("MALO"));
}

TEST_F(RepHojaVidaTest, TheVehicleTextsByTheirCodes) {
    // The vehicle has no companion row yet, and without one the updates in the loop would change
    // nothing.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID) VALUES (108)"));
    // One code is written to both stored columns, so each case checks two translations: 1 gives
    // "Nivel III" and "Gasolina", 4 gives "Convecional" and "Otro". Codes outside 1 to 4, as well
    // as null, give empty texts and not an error.
    const struct {
        QVariant codigo;
        const char *blindaje, *combustible;
    } casos[] = {{1, "Nivel III", "Gasolina"},
                 {2, "Nivel IV", "Acpm"},
                 {3, "Nivel V", "Gas"},
                 {4, "Convecional", "Otro"},
                 {0, "", ""},
                 {5, "", ""},
                 {QVariant(), "", ""}};
    const UDatosHojaVida::TMiembroHojaVida& vehiculos = UDatosHojaVida::Miembro(QStringLiteral("TRepHojaVidaVeh"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.blindaje);
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE MATERIALSELF SET TIPOBLIN = ?, TIPOCOMBU = ? WHERE MATID = 108"),
            {c.codigo, c.codigo});
        // The texts are worked out when the query is opened, so it has to be opened again after
        // each update.
        ASSERT_TRUE(UDatosHojaVida::AbrirMiembro(m_global, vehiculos, UDatosHojaVida::TOpciones{}));
        EXPECT_EQ(valor("A008", "TIPOBLIN").toString(), QString::fromLatin1(c.blindaje));
        EXPECT_EQ(valor("A008", "TIPOCOMB").toString(), QString::fromLatin1(c.combustible));
    }
}

TEST_F(RepHojaVidaTest, APagePerAssetWithItsTitle) {
    // Only A009 gets a novelty. The other three assets of the range must print the "Sin novedades
    // registradas" text.
    novedad(1, 109, QDate(2024, 1, 20), "CAMBIO DE DISCO");
    TRepHojaVidaClase dialogo(m_global, UDatosHojaVida::Miembro(QStringLiteral("TRepHojaVidaEst")));
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(), QStringList({"EdcodArtIni", "EdCodArtFin", "chkArtxHoja", "Btnimprimir"}));
    Hijo<QLineEdit>(dialogo, "EdcodArtIni")->setText(QStringLiteral("A009"));
    Hijo<QLineEdit>(dialogo, "EdCodArtFin")->setText(QStringLiteral("A012"));
    QString texto = imprimir(dialogo);
    // Without the check box the title appears once for the whole report, not once per asset.
    EXPECT_EQ(texto.count(QStringLiteral("HOJA DE VIDA ESTANDAR")), 1) << texto.toStdString();
    EXPECT_TRUE(
        texto.simplified().contains(QStringLiteral("20/1/2024 MANTENIMIENTO ANA GOMEZ LUIS PEREZ CAMBIO DE DISCO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Sin novedades registradas")));
    // Pages are separated by form feeds, and skipping the empty parts keeps a feed at either end
    // from counting as a page. The count is kept to prove below that the check box is what brings
    // the report to four pages.
    const int paginas = static_cast<int>(texto.split(u'\f', Qt::SkipEmptyParts).size());
    Hijo<QCheckBox>(dialogo, "chkArtxHoja")->setChecked(true);
    texto = imprimir(dialogo);
    const QStringList hojas = texto.split(u'\f', Qt::SkipEmptyParts);
    EXPECT_EQ(hojas.size(), 4) << "A009 to A012, one page each";
    EXPECT_LT(paginas, 4);
    // Every page must carry the title exactly once, so a page starting without it, or two sheets
    // sharing one page, would fail.
    for (const QString& h : hojas)
        EXPECT_EQ(h.count(QStringLiteral("HOJA DE VIDA ESTANDAR")), 1) << h.toStdString();
}

TEST_F(RepHojaVidaTest, TheSixteenKindsAndTheirLines) {
    db::Attachment& b = m_datos.BDActual;
    b.execute(
        QStringLiteral("INSERT INTO TIPOEQUIPO (TIPOEQUIPOID, CODIGO, DESCRIP, TIPO) VALUES (901, 'T1', 'EQ', 'CPU')"));
    b.execute(QStringLiteral("INSERT INTO TIPOPUERTO (TIPOPUERTOID, CODIGO, NOMBRE) VALUES (901, 'RJ', 'RJ45')"));
    // A009 is the only asset given an equipment type, so the openings below can list it or
    // nothing.
    b.execute(QStringLiteral("UPDATE MATERIAL SET TIPOEQUIPOID = 901 WHERE MATID = 109"));
    // All the columns are filled at once, so the kind alone decides which of them are shown. The
    // second port type and the WIFI mark are left unset on purpose: the first must print an empty
    // name beside a count of 2, and the second must read NO.
    b.execute(QStringLiteral(
        "INSERT INTO MATERIALSELF (MATID, PROCESADORRT, RAMRT, DISCODURORT, CDDVD, TIPORT, TAMANORT, CAPACIDADRT,"
        " TIPOPUERTO1ID, CANTPUERTO1, CANTPUERTO2, UNIDADEXTRT, LUMENSRT, RESOLUCIONRT, AUDIOVIDEORT, ACCESORIOSRT,"
        " VELOCIDADRT, CONEXIONRT) VALUES (109, 'I7', '16GB', '1TB', 'S', 'LED', '24', '2TB', 901, 24, 2, 'S', '3000',"
        " 'FHD', 'V', 'CABLES', '30PPM', 'USB')"));
    // Each case holds the stored kind, the heading it must give and five lines, each made of a
    // title, a blank and a value. A line of one blank therefore means that both are empty. Unused
    // lines usually come last, but the firewall leaves its first one empty and keeps its ports in
    // the positions the switch uses. The final case, in lower case, is still listed but gets no
    // heading and no lines.
    const struct {
        const char* tipo;
        const char* vtipo;
        QStringList lineas;
    } casos[] = {
        {"CPU", "CPU", {"Procesador: I7", "Ram: 16GB", "Disco Duro: 1TB", "CD/DVD: SI", "WIFI: NO"}},
        {"Monitor", "MONITOR", {"Tipo: LED", "Tamaño: 24", " ", " ", " "}},
        {"Switch",
         "SWITCH",
         {"Capacidad: 2TB", "Tipo Puerto 1: RJ45", "Cant. Puertos 1: 24", "Tipo Puerto 2: ", "Cant. Puertos 2: 2"}},
        {"Servidor", "SERVIDOR", {"Tipo: LED", "Procesador: I7", "Ram: 16GB", "Disco Duro: 1TB", "Unidad Externa: SI"}},
        {"Aire Acondicionado", "AIRE ACONDICIONADO", {"Tipo: LED", "Capacidad: 2TB", " ", " ", " "}},
        {"Firewall",
         "FIREWALL",
         {" ", "Tipo Puerto 1: RJ45", "Cant. Puertos 1: 24", "Tipo Puerto 2: ", "Cant. Puertos 2: 2"}},
        {"Access Point", "ACCESS POINT", {"Tipo: LED", " ", " ", " ", " "}},
        {"Televisor", "TELEVISOR", {"Tipo: LED", "Tamaño: 24", " ", " ", " "}},
        {"Video Beam", "VIDEO BEAM", {"Lumens: 3000", "Resolución: FHD", " ", " ", " "}},
        {"Equipo de Conferencia",
         "EQUIPO DE CONFERENCIA",
         {"Audio o Video: Video", "Tipo: LED", "Accesorios: CABLES", " ", " "}},
        {"Equipo de Video", "EQUIPO DE VIDEO", {"Tipo: LED", "Resolución: FHD", "Accesorios: CABLES", " ", " "}},
        {"Equipo de Audio", "EQUIPO DE AUDIO", {"Tipo: LED", "Accesorios: CABLES", " ", " ", " "}},
        {"Equipo de Comunicación", "EQUIPO DE COMUNICACION", {"Tipo: LED", "Accesorios: CABLES", " ", " ", " "}},
        {"Equipo de Almacenamiento Extrahible",
         "EQUIPO DE ALMACENAMIENTO EXTRAHIBLE",
         {"Tipo: LED", "Capacidad: 2TB", "Accesorios: CABLES", " ", " "}},
        {"Impresora - Fotocopiadora",
         "IMPRESORA - FOTOCOPOIADORA",
         {"Tipo: LED", "Velocidad: 30PPM", "Accesorios: CABLES", "Conexión: USB", " "}},
        {"Escaner", "ESCANER", {"Tipo: LED", "Velocidad: 30PPM", "Accesorios: CABLES", "Conexión: USB", " "}},
        {"cpu", "", {" ", " ", " ", " ", " "}},
    };
    TDatasetReporte filas(m_datos.QGeneral);
    // Created before any query is opened, since it reads filas only when a name is asked for. That
    // lets one handler serve all the kinds, provided the rows are positioned with first() after
    // each opening.
    const report::VariableHandler v = UDatosHojaVida::VariablesRecTec2(filas, false);
    for (const auto& c : casos) {
        const QString tipo = QString::fromUtf8(c.tipo);
        SCOPED_TRACE(c.tipo);
        b.execute(QStringLiteral("UPDATE TIPOEQUIPO SET TIPO = ? WHERE TIPOEQUIPOID = 901"), {tipo});
        UDatosHojaVida::TOpciones o;
        ASSERT_TRUE(UDatosHojaVida::AbrirRecTec2(m_global, o));
        ASSERT_EQ(codigos(), QStringList{QStringLiteral("A009")}) << "listed under Todos";
        filas.first();
        EXPECT_EQ(v(QStringLiteral("VTIPO"))->toString(), QString::fromUtf8(c.vtipo));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(v(QStringLiteral("VTIT%1").arg(i + 1))->toString() + u' ' +
                          v(QStringLiteral("VNOM%1").arg(i + 1))->toString(),
                      c.lineas.at(i))
                << i + 1;
        // Filters by the kind itself, which must find A009. The lower case case asks for "CPU"
        // instead, and finding nothing proves that the filter does not ignore case.
        o.tipo = tipo == u"cpu" ? QStringLiteral("CPU") : tipo;
        ASSERT_TRUE(UDatosHojaVida::AbrirRecTec2(m_global, o));
        EXPECT_EQ(codigos().size(), tipo == u"cpu" ? 0 : 1) << "chosen by its item, compared exactly";
    }
    // The two-valued columns with their companion values missing or foreign.
    b.execute(QStringLiteral("UPDATE MATERIALSELF SET CDDVD = NULL, AUDIOVIDEORT = 'X' WHERE MATID = 109"));
    ASSERT_TRUE(UDatosHojaVida::AbrirRecTec2(m_global, UDatosHojaVida::TOpciones{}));
    EXPECT_EQ(valor("A009", "CDDVD2").toString(), QStringLiteral("NO"));
    EXPECT_EQ(valor("A009", "AUDIOVIDEORT2").toString(), QString());
    EXPECT_EQ(valor("A009", "MATID").toInt(), 109) << "the asset's id comes first";
    // No type, or a type with an empty kind: never listed.
    b.execute(QStringLiteral("UPDATE TIPOEQUIPO SET TIPO = '' WHERE TIPOEQUIPOID = 901"));
    ASSERT_TRUE(UDatosHojaVida::AbrirRecTec2(m_global, UDatosHojaVida::TOpciones{}));
    EXPECT_TRUE(codigos().isEmpty());
    // The kind is made valid again first, so the missing link set next is the only thing that can
    // empty the list.
    b.execute(QStringLiteral("UPDATE TIPOEQUIPO SET TIPO = 'CPU' WHERE TIPOEQUIPOID = 901"));
    b.execute(QStringLiteral("UPDATE MATERIAL SET TIPOEQUIPOID = NULL WHERE MATID = 109"));
    ASSERT_TRUE(UDatosHojaVida::AbrirRecTec2(m_global, UDatosHojaVida::TOpciones{}));
    EXPECT_TRUE(codigos().isEmpty());

    // Restores the link, without which the dialog would have no asset to print.
    b.execute(QStringLiteral("UPDATE MATERIAL SET TIPOEQUIPOID = 901 WHERE MATID = 109"));
    TRepHojaVidaRecTec2 dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(), QStringList({"EdcodArtIni", "EdCodArtFin", "cmbtipo", "chkArtxHoja", "Btnimprimir"}));
    // The sixteen kinds and the entry for all of them.
    EXPECT_EQ(Hijo<QComboBox>(dialogo, "cmbtipo")->count(), 17);
    const QString texto = imprimir(dialogo).simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("HOJA DE VIDA CPU"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Procesador: I7")));
}

TEST_F(RepHojaVidaTest, TheComputersInventoryAndItsRangeRule) {
    // A005 is written off, A007 excluded, A002 has no items and no responsible, A014 no balance row.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = 201 WHERE MATID = 102"));
    // Asset 106 is the opposite case: the statements give it an item, the technology type and no
    // write-off, but take its responsible away. It must stay out for that reason alone.
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (106, '0101', 'VIA')"));
    m_datos.BDActual.execute(
        QStringLiteral("UPDATE MATERIAL SET TIPOHOJAVIDA = 'RT', FEC_BAJA = NULL WHERE MATID = 106"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = NULL WHERE MATID = 106"));
    // A012 has a single item and still keeps the responsible from SetUp, which is enough to be
    // listed beside A001.
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (112, '3001', 'UBUNTU')"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET TIPOHOJAVIDA = 'RT' WHERE MATID = 112"));
    // The range rule is not that of the technology list: the last pair selects nothing there but
    // both computers here, so the two tables cannot share their expectations.
    const struct {
        const char *ini, *fin;
        QStringList codigos;
    } casos[] = {
        {"", "ZZ", {"A001", "A012"}}, {"", "A001", {"A001", "A012"}}, {"A002", "ZZ", {"A012"}}, {"A002", "", {}},
        {"A001", "A001", {"A001"}},   {"", "", {"A001", "A012"}},
    };
    UDatosHojaVida::TItemsListados items;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ini + std::string("-") + c.fin);
        UDatosHojaVida::TOpciones o;
        o.articuloIni = QString::fromLatin1(c.ini), o.articuloFin = QString::fromLatin1(c.fin);
        ASSERT_TRUE(UDatosHojaVida::AbrirInventario(m_global, o, items));
        // The inventory is ordered by service name and not by asset code, so the codes are sorted
        // before they are compared.
        QStringList lista = codigos();
        lista.sort();
        EXPECT_EQ(lista, c.codigos);
    }
    TRepInvSoftware dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(), QStringList({"EdcodArtIni", "EdCodArtFin", "EdcodServIni", "EdcodServFin", "Btnimprimir"}));
    QString texto = imprimir(dialogo).simplified();
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Inventario de Equipos - RepAF_InvSoftware.fr3"));
    EXPECT_TRUE(texto.contains(QStringLiteral("A001"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("10.0.0.7 WINDOWS INTEL")));
    EXPECT_TRUE(texto.contains(QStringLiteral("UBUNTU")));
    EXPECT_TRUE(texto.contains(QStringLiteral("MUNICIPIO DE PRUEBA")));
    EXPECT_LT(texto.indexOf(QStringLiteral("BODEGA AUXILIAR")), texto.indexOf(QStringLiteral("SISTEMAS")))
        << "by service name";

    // Report parameter 0 names the folder looked in first.
    QDir(m_folder.path()).mkdir(QStringLiteral("CLIENTE"));
    // The client's copy differs from the original only in its title, so the printed title tells
    // which of the two files was used.
    QFile original(m_folder.file(QStringLiteral("RepAF_InvSoftware.fr3")));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QFile propio(m_folder.path() + QStringLiteral("/CLIENTE/RepAF_InvSoftware.fr3"));
    ASSERT_TRUE(propio.open(QIODevice::WriteOnly));
    propio.write(original.readAll().replace("Inventario de Equipos</text>", "Inventario del Cliente</text>"));
    // The copy must be closed, and so fully written, before the dialog looks for it.
    propio.close();
    m_global.ParRep = {QStringLiteral("CLIENTE")};
    EXPECT_TRUE(imprimir(dialogo).contains(QStringLiteral("Inventario del Cliente")));
    // The folder is dropped before the original is deleted. With the parameter still set, the
    // client's copy would be found and the message for a missing layout would not appear.
    m_global.ParRep.clear();
    QFile::remove(m_folder.file(QStringLiteral("RepAF_InvSoftware.fr3")));
    // Forgets the earlier calls, so the message list compared below holds only what the failed
    // print raised.
    m_vista.clearCalls();
    EXPECT_TRUE(imprimir(dialogo).isEmpty());
    EXPECT_EQ(m_vista.messageTexts(), QStringList{QStringLiteral("No se encuentra el archivo RepAF_InvSoftware.fr3")});
}

TEST_F(RepHojaVidaTest, ThePermittedGroupsRestrictTheLifeSheets) {
    // Moves A002 and A003 out of the permitted group. A002 must then leave the technology list,
    // and as A003 is the only weapon, that sheet ends up empty.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET GRUPMATID = 102 WHERE MATID IN (102, 103)"));
    restringir();
    UDatosHojaVida::TItemsListados items;
    ASSERT_TRUE(UDatosHojaVida::AbrirLista(m_global, UDatosHojaVida::TOpciones{}, items));
    EXPECT_EQ(codigos(), QStringList({"A001", "A005", "A007"}));
    ASSERT_TRUE(UDatosHojaVida::AbrirMiembro(m_global, UDatosHojaVida::Miembro(QStringLiteral("TRepHojaVidaArm")),
                                             UDatosHojaVida::TOpciones{}));
    EXPECT_TRUE(codigos().isEmpty());
}

TEST_F(RepHojaVidaTest, TheTechnologyItemOpensTheDialogOfTheSettingAndTheItemsAreEnabled) {
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    for (const char* clase : {"HojaVidaRecTec", "TRepHojaVidaEst", "TRepHojaVidaArm", "TRepHojaVidaCha",
                              "TRepHojaVidaVeh", "TRepInvSoftware"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
    // Stands in front of the registered windows and records what is opened. The scoped service
    // keeps it in place until the test ends, so the menu action reaches it and no real dialog
    // waits for the user.
    Registradas registradas(ventanas);
    interaction::ScopedService alcance(registradas);
    TGLobalAC contable{m_global};
    TGlobalI compras;
    TPrincipalAc principal(m_global, contable, compras);
    principal.show();
    // The main window is built once, before the loop, and both values must take effect. The
    // setting is therefore read when the item is triggered, not when the menu is made.
    for (const char* valor : {"N", "S"}) {
        m_global.GrabaVariable(QStringLiteral("GMANRECTEC2"), QString::fromLatin1(valor));
        const QString esperado =
            QString::fromLatin1(valor) == u"S" ? QStringLiteral("TRepHojaVidaRecTec2") : QStringLiteral("TRepHojaVida");
        // The answer has to be prepared before the trigger, because the modal call is made during
        // it. Clearing the calls afterwards leaves in the transcript only what the trigger opens,
        // which must be exactly one dialog.
        registradas.answerModal(esperado, {false, {}});
        registradas.clearCalls();
        principal.Accion(QStringLiteral("HojaVidaRecTec"))->trigger();
        EXPECT_EQ(registradas.transcript().filter(QStringLiteral("modal")),
                  QStringList{QStringLiteral("modal ") + esperado});
    }
}

} // namespace
