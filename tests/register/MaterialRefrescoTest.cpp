/*
 * Checks what the asset card displays after a refresh: codes, names, balances, titles, tabs and
 * appraisal fields. A typical test writes an asset with agregar(), keeps its id in m_matId,
 * adjusts the rows with SQL assignments, and calls mostrar() to search for it and open its record
 * before reading the widgets. Settings that shape the card, such as the company type, are stored
 * before the card is built, or the card is thrown away and built again. The balances come from the
 * row of the working month, so several tests change either that row or the month.
 */
#include "tests/register/MaterialPrueba.h"
#include "tests/support/Disposicion.h"

#include <QGroupBox>
#include <QTabWidget>

namespace {

using I = TItemBusqueda;

// One asset A001 of 03/2024, found by code and shown in record mode.
class MaterialRefrescoTest : public MaterialPrueba {
protected:
    void SetUp() override {
        MaterialPrueba::SetUp();
        m_global.UsuarioNombre = QStringLiteral("ADMIN");
    }
    // The assignments go into the statement as SQL text, so the caller quotes its own strings.
    // m_matId has to be set first, and a month without a row changes nothing and raises no
    // complaint here. The year is not in the condition because fila() writes 2024 alone.
    void actualizarFila(const char* tabla, const QString& asignaciones, const QString& mes = QStringLiteral("03")) {
        m_datos.BDActual.execute(
            QStringLiteral("UPDATE %1 SET %2 WHERE MATID = ? AND MES = ?").arg(QLatin1String(tabla), asignaciones),
            {m_matId, mes});
    }
    void actualizar(const QString& asignaciones) {
        m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET %1 WHERE MATID = ?").arg(asignaciones), {m_matId});
    }
    // Searches the asset and opens its record, which refreshes the card.
    void mostrar() {
        // Expects the card in list mode, since the Return sent to the grid below is what opens the
        // record. A failing ASSERT leaves this helper but not the test that called it, so later
        // expectations still run and may fail as a consequence.
        buscar(I::Codigo, QStringLiteral("A001"));
        ASSERT_EQ(codigos(), QStringList{QStringLiteral("A001")});
        QTest::keyClick(hijo<QWidget>("DBGdDatos"), Qt::Key_Return);
        ASSERT_FALSE(card().ModoLista());
    }

    int m_matId = 0;
};

// A null leasing stands for SQL NULL in the month row, which is a different case from an empty
// text.
struct CasoTenencia {
    const char* leasing;
    const char* etiqueta;
};

class Tenencias : public MaterialRefrescoTest, public ::testing::WithParamInterface<CasoTenencia> {};

TEST_P(Tenencias, LabelFollowsTheMonthRowServer) {
    m_matId = agregar({.codigo = "A001", .nombre = "SILLA"});
    const char* l = GetParam().leasing;
    // NULL is written without quotes; quoting it would store the four-letter word and test another
    // case.
    actualizarFila("SALAJUSTES", QStringLiteral("LEASING = ") +
                                     (l ? QStringLiteral("'%1'").arg(QLatin1String(l)) : QStringLiteral("NULL")));
    mostrar();
    EXPECT_EQ(etiqueta("lblTenencia"), QString::fromLatin1(GetParam().etiqueta));
}

// The expected rule: no value means inventory, L or EL delivered on leasing, C or EC delivered on
// loan, RL received on leasing. The remaining values, here RC and the unknown X, read as received
// on loan. The entry " L" shows that a leading space makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Valores, Tenencias,
    ::testing::Values(CasoTenencia{nullptr, "INVENTARIO"}, CasoTenencia{"L", "ENTREGADO EN LEASING"},
                      CasoTenencia{" L", "ENTREGADO EN LEASING"}, CasoTenencia{"EL", "ENTREGADO EN LEASING"},
                      CasoTenencia{"C", "ENTREGADO EN COMODATO"}, CasoTenencia{"EC", "ENTREGADO EN COMODATO"},
                      CasoTenencia{"RL", "RECIBIDO EN LEASING"}, CasoTenencia{"RC", "RECIBIDO EN COMODATO"},
                      CasoTenencia{"X", "RECIBIDO EN COMODATO"}));

TEST_F(MaterialRefrescoTest, CodesNamesAndBalancesOfTheMonthServer) {
    m_matId = agregar({.codigo = "A001", .nombre = "SILLA", .proveedor = "900"});
    // The local book starts from the cost of 1000. Adding SAAUMENTO 5 gives the earlier adjusted
    // value 1,005.00, and AUMENTO 20 brings it to 1,025.00. Depreciation is 50 + 100.005 =
    // 150.005, shown as 150.01. The net is 1025 - 150.005 = 874.995, shown as 875.00; subtracting
    // the already rounded 150.01 would give 874.99, so rounding has to come last.
    actualizarFila("SALAJUSTES", QStringLiteral("UBICACIONID = (SELECT UBICACIONID FROM UBICACION WHERE CODUBICA = "
                                                "'U1'), ESTADO = 'R', VUTIL = 60, SALVAMENTO = 10, "
                                                "SADEPRECIACION = 50, DEPRECIACION = 100.005, AUMENTO = 20, "
                                                "SAAUMENTO = 5"));
    // Different figures in the second book reveal a label that reads the wrong table: 800 - 10
    // gives the net 790.00, and the useful life is 48 against 60.
    actualizarFila("SALAJUSTESNIIF", QStringLiteral("VALORCOMPNIIF = 800, SADEPRECIACION = 10, VUTIL = 48"));
    // DEPRECIACION exists in the asset row as well as in the month row. Eddepreciacion must show
    // this 1234.5 and not the month's 100.005, just as EdAumento stays at 0.00 although the month
    // row holds 20. With a donation date and no disposal date, the date's title changes to the
    // donation one.
    actualizar(QStringLiteral("DEPRECIACION = 1234.5, CONFIRMABAJA = 'S', FEC_DONA = '2024-01-05'"));
    mostrar();
    const std::pair<const char*, const char*> esperados[] = {
        {"EdGrupmat", "G1"},   {"EdGcmat", "GC1"},
        {"Edservicio", "S1"},  {"EdNitTer", "111"},
        {"Edubicacion", "U1"}, {"Edproveedor", "900"},
        {"edvutil", "60"},     {"edSalvamento", "10"},
        {"edvutilNIIF", "48"}, {"Eddepreciacion", "1,234.50"},
        {"EdAumento", "0.00"},
    };
    for (const auto& [nombre, valor] : esperados)
        EXPECT_EQ(caja(nombre), QString::fromLatin1(valor)) << nombre;
    const std::pair<const char*, const char*> etiquetas[] = {
        {"Lblgrupmat", "MUEBLES"},      {"lblgcmat", "GRUPO GC1"},       {"lblservicio", "SALUD"},
        {"lblNomTer", "PEREZ JUAN"},    {"lblubicacion", "PISO UNO"},    {"LBLproveedor", "PROVEEDORA ANDINA"},
        {"lblAjustadoAnt", "1,005.00"}, {"lblAjustado", "1,025.00"},     {"lblDepAjustadaAnt", "50.00"},
        {"lblDepAjustada", "150.01"},   {"lblCostoNeto", "875.00"},      {"lblAjustadoAntNIIF", "800.00"},
        {"lblCostoNetoNIIF", "790.00"}, {"lblFecBaja", "Fec. Donación"}, {"lblConfirmada", "Confirmada"},
        {"lblTenencia", "INVENTARIO"},
    };
    // These texts are decoded as UTF-8 because one of them has an accent; the box values above are
    // plain ASCII, where Latin-1 gives the same result.
    for (const auto& [nombre, valor] : etiquetas)
        EXPECT_EQ(etiqueta(nombre), QString::fromUtf8(valor)) << nombre;
    EXPECT_EQ(hijo<QComboBox>("cmbestado")->currentText(), QStringLiteral("Regular"));
    EXPECT_EQ(hijo<QComboBox>("cmbtipo")->currentText(), QStringLiteral("Bien Mueble"));
    // isHidden() reports the widget's own hidden state, so the check does not depend on which tab
    // is in front, as isVisible() would.
    EXPECT_TRUE(hijo<QGroupBox>("gbInmueble")->isHidden());
}

// The disposal date lies in the working month. Without it the nets would be 1000 and 800, so the
// two zeros can be put down to the disposal, while the adjusted value keeps its 1,000.00.
TEST_F(MaterialRefrescoTest, DisposalGivesNetZeroInBothBooksServer) {
    m_matId = agregar({.codigo = "A001", .nombre = "SILLA", .baja = QDate(2024, 3, 20)});
    actualizarFila("SALAJUSTESNIIF", QStringLiteral("VALORCOMPNIIF = 800"));
    mostrar();
    EXPECT_EQ(etiqueta("lblCostoNeto"), QStringLiteral("0.00"));
    EXPECT_EQ(etiqueta("lblCostoNetoNIIF"), QStringLiteral("0.00"));
    EXPECT_EQ(etiqueta("lblAjustado"), QStringLiteral("1,000.00")) << "the adjusted value stays";
    EXPECT_EQ(etiqueta("lblFecBaja"), QStringLiteral("Fecha de Baja"));
}

TEST_F(MaterialRefrescoTest, EmptyKindIsShownAsRealEstateServer) {
    m_matId = agregar({.codigo = "A001", .nombre = "LOTE", .tipobien = nullptr});
    // The property details are in a table of their own, joined by MATID, whereas MATRICULA_PPAL
    // below is a column of MATERIAL. No location is written for this asset, hence the empty
    // Edubicacion2 among the expected values.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO MATERIALSELF (MATID, CODIDENTIF, ESCRITURA, MATRICULA, "
                                            "CEDULA) VALUES (?, '7', 'E-15', 'M-20', 'C-45')"),
                             {m_matId});
    actualizar(QStringLiteral("MATRICULA_PPAL = 'NO'"));
    mostrar();
    EXPECT_EQ(hijo<QComboBox>("cmbtipo")->currentText(), QStringLiteral("Bien Inmueble"));
    EXPECT_FALSE(hijo<QGroupBox>("gbInmueble")->isHidden());
    EXPECT_FALSE(hijo<QWidget>("DBAvacatastral")->isHidden());
    for (const auto& [nombre, valor] :
         {std::pair{"Edcodidentif", "7"}, std::pair{"Edescritura", "E-15"}, std::pair{"Edmatricula", "M-20"},
          std::pair{"Edcedula", "C-45"}, std::pair{"Edubicacion2", ""}})
        EXPECT_EQ(caja(nombre), QString::fromLatin1(valor)) << nombre;
    EXPECT_EQ(hijo<QComboBox>("CmbMatricula")->currentText(), QStringLiteral("NO"));
}

// Working months outside 01 to 12 fall back to the nearest real month: 00 reads the row of 01 and
// 13 the row of 12. The useful lives 11 and 22 tell which row was used.
TEST_F(MaterialRefrescoTest, MonthsZeroAndThirteenShowJanuaryAndDecemberServer) {
    m_matId = agregar(
        {.codigo = "A001", .nombre = "SILLA", .mesini = "01", .meses = {QStringLiteral("01"), QStringLiteral("12")}});
    actualizarFila("SALAJUSTES", QStringLiteral("VUTIL = 11"), QStringLiteral("01"));
    actualizarFila("SALAJUSTES", QStringLiteral("VUTIL = 22"), QStringLiteral("12"));
    for (const auto& [mes, vida] : {std::pair{"00", "11"}, std::pair{"13", "22"}}) {
        SCOPED_TRACE(mes);
        m_global.MesTrabajo = QString::fromLatin1(mes);
        // The second pass finds the card still showing the record from the first, so Escape takes
        // it back to the list before mostrar() searches again.
        if (!card().ModoLista())
            QTest::keyClick(hijo<QWidget>("EdBuscar"), Qt::Key_Escape);
        mostrar();
        EXPECT_EQ(caja("edvutil"), QString::fromLatin1(vida));
    }
}

TEST_F(MaterialRefrescoTest, WithoutAMonthRowCodesAreEmptyAndTheConditionStaysServer) {
    m_matId = agregar({.codigo = "A001", .nombre = "SILLA"});
    // The condition is changed from the 'B' that fila() writes, so that a value kept from March
    // can be told from the one a new asset starts with.
    actualizarFila("SALAJUSTES", QStringLiteral("ESTADO = 'M'"));
    mostrar();
    ASSERT_EQ(hijo<QComboBox>("cmbestado")->currentText(), QStringLiteral("Malo"));
    // The asset has a row for 03 and none for 04. Leaving the record and opening it again makes
    // the card refresh under the new month.
    m_global.MesTrabajo = QStringLiteral("04");
    QTest::keyClick(hijo<QWidget>("EdBuscar"), Qt::Key_Escape);
    QTest::keyClick(hijo<QWidget>("DBGdDatos"), Qt::Key_Return);
    // Codes and useful life become empty text while the amounts become 0.00. The condition box is
    // the exception: it still shows "Malo" from the March row, since a refresh without a row
    // leaves it as it was.
    for (const char* nombre : {"EdGcmat", "Edservicio", "EdNitTer", "Edubicacion", "edvutil"})
        EXPECT_EQ(caja(nombre), QString()) << nombre;
    EXPECT_EQ(caja("EdGrupmat"), QStringLiteral("G1")) << "the asset's own group";
    for (const char* nombre : {"lblAjustado", "lblAjustadoAnt", "lblDepAjustada", "lblCostoNeto"})
        EXPECT_EQ(etiqueta(nombre), QStringLiteral("0.00")) << nombre;
    EXPECT_EQ(hijo<QComboBox>("cmbestado")->currentText(), QStringLiteral("Malo"));
}

// A null metodo is stored as SQL NULL. local and segundo are the titles of the useful life in the
// first and the second book.
struct CasoTitulos {
    const char* tipoEmpresa;
    const char* metodo;
    const char* local;
    const char* segundo;
};

class TitulosVida : public MaterialRefrescoTest, public ::testing::WithParamInterface<CasoTitulos> {};

TEST_P(TitulosVida, FollowTheMethodAndTheCompanyTypeServer) {
    const CasoTitulos& c = GetParam();
    // Stored before mostrar(), whose search is the first use of the card here, so the card is
    // built with this company type already in place.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(c.tipoEmpresa));
    m_matId = agregar({.codigo = "A001", .nombre = "SILLA"});
    actualizar(QStringLiteral("TIPODEPRE = ") +
               (c.metodo ? QStringLiteral("'%1'").arg(QLatin1String(c.metodo)) : QStringLiteral("NULL")));
    mostrar();
    EXPECT_EQ(etiqueta("lblVutil"), QString::fromLatin1(c.local));
    EXPECT_EQ(etiqueta("lblVutilNIIF"), QString::fromLatin1(c.segundo));
}

// The method picks the unit: none or 1 gives months, 2 hours, and 3 as well as the unknown 9
// units. The company type picks the name of the second book, NIIF for P and NICSP for E and O,
// independently of the unit.
INSTANTIATE_TEST_SUITE_P(Metodos, TitulosVida,
                         ::testing::Values(CasoTitulos{"P", nullptr, "Vida Util en Meses", "Vida Util NIIF en Meses"},
                                           CasoTitulos{"P", "1", "Vida Util en Meses", "Vida Util NIIF en Meses"},
                                           CasoTitulos{"P", "2", "Vida Util en Horas", "Vida Util NIIF en Horas"},
                                           CasoTitulos{"P", "3", "Vida Util en Unidades", "Vida Util NIIF en Unidades"},
                                           CasoTitulos{"P", "9", "Vida Util en Unidades", "Vida Util NIIF en Unidades"},
                                           CasoTitulos{"E", "1", "Vida Util en Meses", "Vida Util NICSP en Meses"},
                                           CasoTitulos{"O", "2", "Vida Util en Horas", "Vida Util NICSP en Horas"}));

TEST_F(MaterialRefrescoTest, CompanyTypeSetsTheSecondBooksServer) {
    // Reads the titles of the columns being shown, in order, so the comparison below catches a
    // missing, an extra and a misplaced column alike.
    const auto titulos = [](const TMaterial& v) {
        QStringList t;
        for (const ui::GridColumn& c : Hijo<ui::DBGrid>(v, "DBGdDatos")->shownColumns())
            t << c.title;
        return t;
    };
    struct Caso {
        const char* tipo;
        bool pestana;
        QStringList columnas;
        const char* valorActual;
    };
    const QStringList comunes{QStringLiteral("Servicio"), QStringLiteral("Estado Adm"), QStringLiteral("Proveedor")};
    // Type P has local and NIIF values, type E has NICSP and NIIF, and type O has NICSP alone, so
    // O loses both a value column and the second book's tab.
    const Caso casos[] = {
        {"P", true, QStringList{"Código", "Comp", "Descripción", "Valor", "Valor NIIF"} + comunes, "Valor Actual NIIF"},
        {"E", true, QStringList{"Código", "Comp", "Descripción", "Valor NICSP", "Valor NIIF"} + comunes,
         "Valor Actual NICSP"},
        {"O", false, QStringList{"Código", "Comp", "Descripción", "Valor NICSP"} + comunes, "Valor Actual NICSP"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(c.tipo));
        // A new card is built for each type, because this test checks the layout a card has from
        // the start, not a change in one already open.
        m_card.reset();
        TMaterial& v = card();
        EXPECT_EQ(titulos(v), c.columnas);
        auto* pestanas = hijo<QTabWidget>("pcDatos");
        // Tab indexes count from zero, so 5 is the sixth tab. Its text is checked for type O too,
        // where the tab is hidden but still carries the NICSP title.
        EXPECT_EQ(pestanas->isTabVisible(5), c.pestana);
        EXPECT_EQ(pestanas->tabText(5),
                  QString::fromUtf8(c.tipo == std::string_view("P") ? "  Acum Depreciación y Ajustes  NIIF"
                                                                    : "Depreciación-Ajus NICSP"));
        EXPECT_EQ(etiqueta("lblTitValorActualNIIF"), QString::fromLatin1(c.valorActual));
        EXPECT_EQ(hijo<QWidget>("edvutilNIIF")->isHidden(), !c.pestana);
    }
    // The company type is still O from the last pass, whose expected columns had no "Serial"; its
    // presence now comes from this setting.
    m_global.GrabaVariable(QStringLiteral("GMOSTRARSERART"), QStringLiteral("S"));
    m_card.reset();
    EXPECT_TRUE(titulos(card()).contains(QStringLiteral("Serial")));
}

// The record's tabs all stand in the bar at the card's size, the second books' tab shown or not.
TEST_F(MaterialRefrescoTest, EveryTabOfTheRecordIsInReachWhateverTheCompanyTypeServer) {
    for (const char* tipo : {"P", "E", "O"}) {
        SCOPED_TRACE(tipo);
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(tipo));
        m_card.reset();
        TMaterial& v = card();
        // The tabs belong to the record, so a card that starts in list mode is switched over
        // before it is measured.
        if (v.ModoLista())
            v.btnLista->click();
        // Pending layout and show events are handled first, so that the positions examined are the
        // final ones. Of the findings, those that mention the tabs count here.
        QCoreApplication::processEvents();
        EXPECT_EQ(disposicion::Faltas(v).filter(QStringLiteral("pestañas")), QStringList());
    }
}

// The appraisals are whole amounts grouped by thousands, shown plain while they are typed; an
// appraisal date takes the date mask on entering it only while its amount holds text.
TEST_F(MaterialRefrescoTest, AppraisalsAreGroupedExceptWhileTypedAndTheirDateTakesTheMaskServer) {
    m_matId = agregar({.codigo = "A001", .nombre = "LOTE", .tipobien = "I"});
    actualizar(QStringLiteral("AVACATASTRAL = 1234567"));
    // The grant is written before buscar() builds the card, so it is already there when the card
    // is created and when editing is requested.
    conceder({"042"});
    buscar(I::Codigo, QStringLiteral("A001"));
    auto* catastral = hijo<QLineEdit>("DBAvacatastral");
    auto* fechaCatastral = hijo<QLineEdit>("DBFechaavacat");
    auto* fechaComercial = hijo<QLineEdit>("DBFechaavacom");
    EXPECT_EQ(catastral->text(), QStringLiteral("1,234,567"));

    // A widget on a page that is not in front cannot take the focus. Each tab widget is therefore
    // turned to the page containing the field, which also covers tab widgets nested in one
    // another.
    for (auto* paginas : card().findChildren<QTabWidget*>())
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->widget(i)->isAncestorOf(catastral))
                paginas->setCurrentIndex(i);
    QTest::keyClick(hijo<QWidget>("DBGdDatos"), Qt::Key_F9);
    // If editing is refused, the messages collected so far are printed, which helps to show why.
    ASSERT_EQ(ds().state(), data::State::Edit) << m_ui.messageTexts().join(u'|').toStdString();
    catastral->setFocus();
    ASSERT_TRUE(catastral->hasFocus());
    QApplication::processEvents();
    EXPECT_EQ(catastral->text(), QStringLiteral("1234567"));
    // One move of the focus checks two things: the amount left behind gets its separators back,
    // and the date entered gets its mask because that amount holds text.
    fechaCatastral->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(catastral->text(), QStringLiteral("1,234,567"));
    // The start of the mask is compared, since a Qt input mask may carry a blank character after
    // the date pattern.
    EXPECT_TRUE(fechaCatastral->inputMask().startsWith(QStringLiteral("00/00/0000")))
        << fechaCatastral->inputMask().toStdString();
    // The commercial appraisal was never given an amount, so its date stays without a mask even
    // while it has the focus.
    fechaComercial->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(fechaCatastral->inputMask(), QString()) << "the mask goes on leaving the date";
    EXPECT_EQ(fechaComercial->inputMask(), QString()) << "the commercial appraisal is empty";
    QTest::keyClick(fechaComercial, Qt::Key_Escape);
}

} // namespace
