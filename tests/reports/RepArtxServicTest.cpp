/*
 * Checks the assets-by-service report: UDatosArtxServic, which turns a TOpciones into detailed or
 * summed rows and a filter line, and TRepArtxServic, the dialog that refuses unknown codes, keeps
 * its boxes consistent and prints. The data tests open rows into QGeneral, which the next opening
 * replaces, and read them back from there. The dialog tests drive the controls and read the
 * recorded messages, report names and preview text. The last test registers the reports and looks
 * at three menu items.
 */
#include "reports/U_DatosArtxServic.h"
#include "reports/U_InventarioBienes.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepArtxServic.h"
#include "tests/reports/InventarioPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include "app/U_Reporte.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class RepArtxServicTest : public InventarioPrueba {
protected:
    // Clears the recorded previews first, so an empty result means that this click printed
    // nothing.
    QString imprimir(TRepArtxServic& dialogo) {
        m_vista.m_textos.clear();
        Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
        return m_vista.m_textos.isEmpty() ? QString() : m_vista.m_textos.last();
    }
    QStringList abrir(const UDatosArtxServic::TOpciones& o) {
        EXPECT_TRUE(UDatosArtxServic::Abrir(m_global, o)) << m_vista.transcript().join(u'\n').toStdString();
        return codigos();
    }
};

TEST_F(RepArtxServicTest, EachMissingCodeIsToldInTurnWithTheFocusOnItsField) {
    TRepArtxServic dialogo(m_global);
    MostrarActiva(dialogo);
    const struct {
        const char *campo, *codigo, *mensaje;
    } casos[] = {
        {"EdGrupoSer", "GX", "Código de servicio GX no existe!"},
        {"Edservini", "SX", "Código de servicio SX no existe!"},
        {"Edservfin", "SY", "Código de servicio SY no existe!"},
        {"EdGrupoini", "GMX", "Código de grupo de material GMX no existe!"},
        {"Edgrupofin", "GMY", "Código de grupo de material GMY no existe!"},
        {"Edcontable", "9999", "Código contable no existe!"},
    };
    // Every code wrong: the checks go in order, the last field first corrected.
    for (const auto& c : casos)
        Hijo<QLineEdit>(dialogo, c.campo)->setText(QString::fromLatin1(c.codigo));
    // Each pass expects one warning, because the dialog stops at the first wrong code, and then
    // corrects that field so that the next pass reaches the next check. The order of the table is
    // therefore the order of the dialog's checks, and six passes lead to the print that succeeds.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        m_vista.clearCalls();
        EXPECT_TRUE(imprimir(dialogo).isEmpty());
        ASSERT_EQ(m_vista.messages().size(), 1u);
        EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Warning);
        EXPECT_EQ(m_vista.messages()[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(foco(), QString::fromLatin1(c.campo));
        const QByteArray campo(c.campo);
        // The two range ends are put back to ZZ, their open value, while the starts and the single
        // codes are cleared.
        Hijo<QLineEdit>(dialogo, c.campo)
            ->setText(campo == "Edservfin" || campo == "Edgrupofin" ? QStringLiteral("ZZ") : QString());
    }
    m_vista.clearCalls();
    EXPECT_FALSE(imprimir(dialogo).isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Bienes por Servicio - RepAF_ArtxServicio.fr3"));
}

TEST_F(RepArtxServicTest, TheServiceGroupKeepsItsServicesAndAnAssetWithoutAccountGoesUnder00) {
    UDatosArtxServic::TOpciones o;
    QStringList todos = abrir(o);
    EXPECT_TRUE(todos.contains(QStringLiteral("A004"))) << "the main warehouse's chair";
    EXPECT_TRUE(todos.contains(QStringLiteral("A012")));
    // A011's account is read while the group is set and A004's after it is cleared, because valor
    // looks in the latest opening and A004 is not among the rows of G1.
    o.grupoServicio = QStringLiteral("G1");
    const QStringList grupo = abrir(o);
    EXPECT_TRUE(grupo.contains(QStringLiteral("A001")));
    EXPECT_FALSE(grupo.contains(QStringLiteral("A004"))) << "services without a group are left out";
    EXPECT_FALSE(grupo.contains(QStringLiteral("A012")));
    // An asset without an account gets code 00 and the name SIN CUENTA, which gives it a group of
    // its own when the print is grouped by account.
    EXPECT_EQ(valor("A011", "codcuenta").toString(), QStringLiteral("00"));
    EXPECT_EQ(valor("A011", "nomcuenta").toString(), QStringLiteral("SIN CUENTA"));
    EXPECT_EQ(valor("A001", "codcuenta").toString(), QStringLiteral("167001"));
    EXPECT_EQ(valor("A001", "nomcuenta").toString(), QStringLiteral("EQUIPO PROPIO"));
    o.grupoServicio.clear();
    abrir(o);
    EXPECT_EQ(valor("A004", "codcuenta").toString(), QStringLiteral("163501"))
        << "out of service: the warehouse account";

    TRepArtxServic dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QCheckBox>(dialogo, "chkAgrupCodContable")->setChecked(true);
    const QString texto = imprimir(dialogo).simplified();
    // Positions in the text stand for the print order: the 00 heading, then its total, then the
    // heading of 167001. The later searches start from the first heading, so an earlier match
    // cannot be taken for them.
    const qsizetype sinCuenta = texto.indexOf(QStringLiteral("00 SIN CUENTA"));
    ASSERT_GE(sinCuenta, 0) << texto.toStdString();
    const qsizetype total = texto.indexOf(QStringLiteral("Total Cuenta 00"), sinCuenta);
    ASSERT_GT(total, sinCuenta);
    EXPECT_LT(texto.indexOf(QStringLiteral("LAMPARA SIN CUENTAS"), sinCuenta), total);
    EXPECT_GT(texto.indexOf(QStringLiteral("167001 EQUIPO PROPIO"), sinCuenta), total);
}

TEST_F(RepArtxServicTest, TheExclusionAndDepreciationOptionsChooseTheAssets) {
    const struct {
        const char* nombre;
        void (*marcar)(UDatosArtxServic::TOpciones&);
        QStringList presentes, ausentes;
    } casos[] = {
        {"ninguna", [](UDatosArtxServic::TOpciones&) {}, {"A001", "A005", "A008"}, {"A006", "A007", "A013", "A014"}},
        {"existencia 0", [](UDatosArtxServic::TOpciones& o) { o.existenciaCero = true; }, {"A001", "A014"}, {"A007"}},
        {"solo excluidos", [](UDatosArtxServic::TOpciones& o) { o.soloExcluidos = true; }, {"A007"}, {"A001"}},
        {"todos", [](UDatosArtxServic::TOpciones& o) { o.todos = true; }, {"A001", "A007"}, {"A006"}},
        {"totalmente depreciados",
         [](UDatosArtxServic::TOpciones& o) { o.totalmenteDepreciados = true; },
         {"A008"},
         {"A001", "A007"}},
        {"no depreciados", [](UDatosArtxServic::TOpciones& o) { o.noDepreciados = true; }, {"A001"}, {"A008"}},
    };
    // The asset must exist before its stock can be set to 0. With stock 0, A014 is left out of the
    // plain listing and comes in with existenciaCero.
    activos({{.id = 114, .codigo = "A014", .desmat = "ESTANTE SIN EXISTENCIA"}});
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 0 WHERE MATID = 114"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // New options for each case keep one case's flags out of the next.
        UDatosArtxServic::TOpciones o;
        c.marcar(o);
        listados(abrir(o), c.presentes, c.ausentes);
    }
}

TEST_F(RepArtxServicTest, TheOptionsClearEachOtherAndTheSummaryDisablesWhatItCannotShow) {
    TRepArtxServic dialogo(m_global);
    MostrarActiva(dialogo);
    EXPECT_EQ(recorrido(),
              QStringList({"EdGrupoSer",    "Edservini",           "Edservfin",        "EdGrupoini",   "Edgrupofin",
                           "Edcontable",    "CmbEstadoAdm",        "Edtitulo",         "chkhoja",      "chkcaract",
                           "Chkexist0",     "ChkSoloArtExc",       "ChkTodos",         "chktotdepre",  "chknodepre",
                           "ChkSinDetalle", "chkAgrupCodContable", "ChkOrdenarCodMat", "chkValdesval", "chkNIIF",
                           "chkDetComp",    "chkDescrip",          "Btnimprimir"}));
    const auto casilla = [&dialogo](const char* nombre) { return Hijo<QCheckBox>(dialogo, nombre); };
    const struct {
        const char* marca;
        QList<const char*> limpias;
    } exclusiones[] = {{"ChkSoloArtExc", {"ChkTodos", "chktotdepre", "chknodepre"}},
                       {"ChkTodos", {"ChkSoloArtExc", "chktotdepre", "chknodepre"}},
                       {"chktotdepre", {"chknodepre", "ChkSoloArtExc", "ChkTodos"}},
                       {"chknodepre", {"chktotdepre", "ChkSoloArtExc", "ChkTodos"}}};
    // The box under test starts a later pass unchecked because the pass before cleared it; a click
    // on a checked box would uncheck it. The other three are set by program, and the click must
    // clear them.
    for (const auto& e : exclusiones) {
        SCOPED_TRACE(e.marca);
        for (const char* otra : e.limpias)
            casilla(otra)->setChecked(true);
        casilla(e.marca)->click();
        EXPECT_TRUE(casilla(e.marca)->isChecked());
        for (const char* otra : e.limpias)
            EXPECT_FALSE(casilla(otra)->isChecked()) << otra;
    }
    // Grouping by account disables the summary, which clears the grouping in its turn.
    casilla("chkAgrupCodContable")->click();
    EXPECT_FALSE(casilla("ChkSinDetalle")->isEnabled());
    casilla("chkAgrupCodContable")->click();
    EXPECT_TRUE(casilla("ChkSinDetalle")->isEnabled());
    const QList<const char*> dependientes{"chkhoja",          "chkcaract", "Chkexist0", "chkAgrupCodContable",
                                          "ChkOrdenarCodMat", "chkDescrip"};
    // The grouping box is not among those set here, because checking it would disable
    // ChkSinDetalle, and a click on a disabled button does nothing.
    for (const char* c : {"chkhoja", "chkcaract", "Chkexist0", "ChkOrdenarCodMat", "chkDescrip"})
        casilla(c)->setChecked(true);
    casilla("ChkSinDetalle")->click();
    for (const char* c : dependientes) {
        EXPECT_FALSE(casilla(c)->isChecked()) << c;
        EXPECT_FALSE(casilla(c)->isEnabled()) << c;
    }
    EXPECT_FALSE(casilla("chkDetComp")->isEnabled());
    casilla("ChkSinDetalle")->setFocus();
    QTest::keyClick(casilla("ChkSinDetalle"), Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("Btnimprimir")) << "the grouping box is disabled";
    // The boxes that follow the title, chkhoja, chkcaract and Chkexist0, are disabled by the
    // summary, so Return passes on to ChkSoloArtExc.
    Hijo<QLineEdit>(dialogo, "Edtitulo")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("ChkSoloArtExc"));
    casilla("ChkSinDetalle")->click();
    for (const char* c : dependientes)
        EXPECT_TRUE(casilla(c)->isEnabled()) << c;
    // This box is kept out of the list of dependants: the summary disables it, but it is expected
    // checked once the summary is released.
    EXPECT_TRUE(casilla("chkDetComp")->isChecked());
}

TEST_F(RepArtxServicTest, TheSummaryHasALinePerServiceAndConditionAndTheFooterNamesTheResponsible) {
    UDatosArtxServic::TOpciones o;
    o.sinDetalle = true;
    ASSERT_TRUE(UDatosArtxServic::Abrir(m_global, o));
    data::ClientDataSet& q = m_datos.QGeneral;
    QStringList lineas;
    // A row becomes one line of service, state, principal flag, administrative state and value;
    // without a state two blanks stand together. The lines are sorted afterwards so that the check
    // does not depend on the dataset's order.
    for (int r = 0; r < q.recordCount(); ++r)
        lineas << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(q.valueAt(r, q.fieldIndex(u"CODSERVI")).toString(),
                           q.valueAt(r, q.fieldIndex(u"ESTADO")).toString(),
                           q.valueAt(r, q.fieldIndex(u"PRINCIPAL")).toString(),
                           q.valueAt(r, q.fieldIndex(u"estadoadm")).toString())
                      .arg(q.valueAt(r, q.fieldIndex(u"valorcomp")).toDouble());
    lineas.sort();
    // S01: the desk in good condition apart; the principal server apart; the rest summed.
    EXPECT_EQ(lineas, QStringList({"B00  N Asignado 1200", "B01  N Disponible 1200", "S01  N Asignado 33900",
                                   "S01  S Asignado 1200", "S01 B N Asignado 1200"}))
        << lineas.join(u'|').toStdString();

    TRepArtxServic dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QCheckBox>(dialogo, "ChkSinDetalle")->click();
    // The total looked for is that of S01: 33,900 + 1,200 = 35,100, the line without a state plus
    // the line in good condition. The 1,200 of the principal line stays out.
    QString texto = imprimir(dialogo);
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Bienes por Servicio - RepAF_ArtxServicioSinDetalle.fr3"));
    EXPECT_TRUE(texto.contains(QStringLiteral("35,100.00")))
        << "principal assets out of the totals" << texto.toStdString();
    // The second click releases the summary, so the next print is the detailed one, with the
    // responsible in the footer.
    Hijo<QCheckBox>(dialogo, "ChkSinDetalle")->click();
    texto = imprimir(dialogo);
    EXPECT_TRUE(texto.contains(QStringLiteral("ANA GOMEZ")));
    EXPECT_EQ(texto.count(QStringLiteral("RESPONSABLE")), 1) << "only the service with a responsible";
}

TEST_F(RepArtxServicTest, TheCharacteristicsOfMovablesAndImmovablesAndANewPagePerService) {
    UDatosArtxServic::TOpciones o;
    ASSERT_TRUE(UDatosArtxServic::Abrir(m_global, o));
    TDatasetReporte filas(m_datos.QGeneral);
    TFichasInventario fichas(m_global);
    QHash<QString, QString> textos;
    // Caracteristicas reads the row the cursor stands on, so it is called inside the walk and its
    // text is kept by asset code. The movable A001 gives make, model and location; the immovable
    // A003 gives identification, deed, notary and registration.
    for (filas.first(); !filas.eof(); filas.next())
        textos.insert(filas.value(filas.fieldIndex(QStringLiteral("CODIGO"))).toString(),
                      fichas.Caracteristicas(filas, {.columnaEstado = QStringLiteral("ESTADO")}));
    EXPECT_EQ(textos.value(QStringLiteral("A001")),
              QString::fromUtf8("Estado : Bueno \nMarca  : HP\nModelo : Z1\nUbicación: OFICINA 1\n"));
    EXPECT_EQ(textos.value(QStringLiteral("A003")),
              QString::fromUtf8("Identificación : ID-77\nEscritura : 123\nNotaría : N5  Dpto.: 05  Mpio: 001\n"
                                "Matrícula : M-9\n"));
    EXPECT_EQ(textos.value(QStringLiteral("A005")), QString()) << "a movable without any characteristic";

    TRepArtxServic dialogo(m_global);
    MostrarActiva(dialogo);
    QString texto = imprimir(dialogo);
    EXPECT_FALSE(texto.contains(QStringLiteral("Marca  :")));
    // A printed page leaves one form feed in the text, so counting them counts the pages.
    EXPECT_EQ(texto.count(u'\f'), 1) << "one page";
    Hijo<QCheckBox>(dialogo, "chkcaract")->setChecked(true);
    Hijo<QCheckBox>(dialogo, "chkhoja")->setChecked(true);
    texto = imprimir(dialogo);
    const QString simple = texto.simplified();
    EXPECT_TRUE(simple.contains(QStringLiteral("Marca : HP"))) << texto.toStdString();
    EXPECT_TRUE(simple.contains(QString::fromUtf8("Notaría : N5 Dpto.: 05 Mpio: 001")));
    // Empty parts are skipped because a form feed at the edge of the text would otherwise count as
    // an extra page. With chkhoja the three services take a page apiece.
    const QStringList paginas = texto.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 3) << texto.toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(paginas[i].contains(QStringList({"ALMACEN GENERAL", "BODEGA AUXILIAR", "SISTEMAS"})[i])) << i;
}

TEST_F(RepArtxServicTest, TheFilterLineAndTheTitle) {
    UDatosArtxServic::TOpciones o;
    EXPECT_EQ(UDatosArtxServic::Filtros(o),
              QString::fromUtf8("Servicio : Todos       Grupo de bien: Todos         Código contable : Todos    "
                                "Estado Adm: Todos"));
    // S01 and s01 differ in case alone, so the line shows one service; GM01 and GM02 are different
    // groups and are printed as a range.
    o.comunes.servicioIni = QStringLiteral("S01"), o.comunes.servicioFin = QStringLiteral("s01");
    o.comunes.grupoIni = QStringLiteral("GM01"), o.comunes.grupoFin = QStringLiteral("GM02");
    o.cuenta = QStringLiteral("167001");
    o.estadoAdm = QStringLiteral("Asignado");
    EXPECT_EQ(UDatosArtxServic::Filtros(o),
              QString::fromUtf8("Servicio : S01       Grupo de bien: GM01 - GM02         Código contable : 167001    "
                                "Estado Adm: Asignado"));
    TRepArtxServic dialogo(m_global);
    MostrarActiva(dialogo);
    Hijo<QCheckBox>(dialogo, "chkNIIF")->setChecked(true);
    EXPECT_TRUE(imprimir(dialogo).contains(QStringLiteral("INVENTARIO NIIF DE BIENES POR SERVICIO/CENTRO")));
}

TEST_F(RepArtxServicTest, TheThreeMenuItemsAreEnabledOnceRegistered) {
    interaction::ModalWindows ventanas;
    // The menu items depend on what is registered in ventanas, so this runs before MenuHabilitado
    // is asked.
    RegistrarReportes(ventanas, m_global);
    for (const char* clase : {"TRepArtxServic", "TRepDevxUbica", "TRepArtxRespons"})
        EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QString::fromLatin1(clase))) << clase;
}

} // namespace
