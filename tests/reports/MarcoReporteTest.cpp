/*
 * Tests the parts that the asset reports share: the conditions added to a query, the look of a
 * sheet, the filter line, the variables a layout asks for, and the opening and printing of a
 * report. Conditions are judged by their effect, as codigos puts them into one fixed query and
 * returns the asset codes that remain. Variables are asked for by name against rows held in
 * memory. Printing runs against layouts written on the spot, and the text of the preview tells
 * which copy was used.
 */
#include "platform/report/DataSource.h"
#include "reports/U_LibroReporte.h"
#include "reports/U_MarcoReporte.h"
#include "tests/support/InformePrueba.h"
#include "tests/support/VistaPdf.h"

#include <QDir>
#include <QFile>

namespace {

using interaction::MessageKind;

class MarcoReporteTest : public InformePrueba {
protected:
    // The codes of the assets the conditions added by `condiciones` leave.
    QStringList codigos(const std::function<void(TSentencia&)>& condiciones) {
        TSentencia s;
        // The conditions rely on the aliases m, s, se and gm of this query, and WHERE 1 = 1 lets
        // each of them begin with AND. The balance rows are those of March 2024 whatever a
        // condition asks, and the left join keeps assets without a group.
        s.agregar(QStringLiteral("SELECT m.CODIGO FROM MATERIAL m INNER JOIN SALAJUSTES s ON s.MATID = m.MATID"
                                 " AND s.ANO = 2024 AND s.MES = '03' INNER JOIN SERVICIO se ON se.SERVICIOID ="
                                 " s.SERVICIOID LEFT JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID WHERE 1 = 1"));
        // The conditions go in before the ORDER BY, which has to close the statement.
        condiciones(s);
        s.agregar(QStringLiteral(" ORDER BY 1"));
        // A condition that yields invalid SQL fails here, so an empty list cannot pass for a range
        // without matches.
        EXPECT_TRUE(AbrirReporte(m_datos.QGeneral, s, QStringLiteral("CODIGO")));
        return Columna(m_datos.QGeneral, "CODIGO");
    }
    // A layout whose title is the text.
    static void escribirLayout(const QString& ruta, const char* texto) {
        // A failed assertion leaves only this helper, not the test that called it. The text goes
        // into the XML as it is, so it must hold no markup characters.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><report format=\"bienor-report\" version=\"1\" "
                           "name=\"P\"><page paper=\"A4\"/><title height=\"6\"><text x=\"0\" y=\"0\" width=\"100\" "
                           "height=\"5\">") +
                texto + "</text></title></report>");
    }
};

TEST_F(MarcoReporteTest, RangesBoundAsTypedTrimmedWithTheGroupAndServiceEndsBoundingUnlessZZ) {
    // An empty end sets no limit when finSiempre is false, so A011 onwards gives three codes. When
    // it is true the empty end does limit, and no code sorts at or below it. The quotes in the
    // last case must travel as bound values, since inside the SQL text they would break the
    // statement.
    const struct {
        const char *inicio, *fin;
        bool finSiempre;
        const char* esperados;
    } casos[] = {
        {"", "ZZ", false, "A001 A002 A003 A004 A005 A006 A007 A008 A009 A010 A011 A012 A013"},
        {" A002 ", " A003", false, "A002 A003"},
        {"A011", "", false, "A011 A012 A013"},
        {"", "", true, ""},
        {"A012", "ZZ", true, "A012 A013"},
        {"A'01", "A'02", false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.inicio) + "|" + c.fin);
        const QStringList obtenidos = codigos([&](TSentencia& s) {
            TCondicionesReporte::Rango(s, QStringLiteral("m.CODIGO"), QString::fromLatin1(c.inicio),
                                       QString::fromLatin1(c.fin), c.finSiempre);
        });
        EXPECT_EQ(obtenidos.join(u' '), QString::fromLatin1(c.esperados));
    }
    TOpcionesReporte o;
    o.grupoIni = QStringLiteral("GM02");
    const TCondicionesReporte condiciones(m_global, o);
    EXPECT_EQ(codigos([&](TSentencia& s) { condiciones.Grupos(s); }), QStringList{QStringLiteral("A012")})
        << "an untouched group end sets no bound";
}

TEST_F(MarcoReporteTest, PermittedGroupsWarehouseAndTypeConditions) {
    TOpcionesReporte o;
    {
        // The same condition is asked before and after restringir. The thirteen codes become
        // twelve, with A012 the one that goes.
        const TCondicionesReporte admin(m_global, o);
        EXPECT_EQ(codigos([&](TSentencia& s) { admin.Permitidos(s); }).size(), 13) << "ADMIN sees every group";
    }
    restringir();
    {
        const TCondicionesReporte ana(m_global, o);
        EXPECT_FALSE(codigos([&](TSentencia& s) { ana.Permitidos(s); }).contains(QStringLiteral("A012")));
        EXPECT_EQ(codigos([&](TSentencia& s) { ana.Permitidos(s); }).size(), 12);
    }
    o.incluirBodega = false;
    // A004 can be left out for two reasons, which are tested apart. With ENSERVICIO at S only the
    // main warehouse setting can drop it, so it stays when that setting is empty. With N it goes
    // under either value.
    for (const char* bodega : {"B00", ""}) {
        SCOPED_TRACE(bodega);
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QString::fromLatin1(bodega));
        // The main warehouse row of A004 is also out of service; both leave it out.
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET ENSERVICIO = 'S' WHERE MATID = 104"));
        const TCondicionesReporte c(m_global, o);
        const QStringList quedan = codigos([&](TSentencia& s) { c.Bodega(s); });
        EXPECT_FALSE(quedan.contains(QStringLiteral("A012"))) << "a service kept as a warehouse";
        // The comparison is true only for the empty setting, the one case in which A004 is
        // expected to stay.
        EXPECT_EQ(quedan.contains(QStringLiteral("A004")), *bodega == '\0') << "the main warehouse by its id";
        m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET ENSERVICIO = 'N' WHERE MATID = 104"));
        EXPECT_FALSE(codigos([&](TSentencia& s) { c.Bodega(s); }).contains(QStringLiteral("A004"))) << "out of service";
    }
    o.tipo = TTipoBien::Inmueble;
    const TCondicionesReporte inmuebles(m_global, o);
    EXPECT_EQ(codigos([&](TSentencia& s) { inmuebles.Tipo(s); }), QStringList{QStringLiteral("A003")});
}

TEST_F(MarcoReporteTest, HeldInTheMonthTakesEachConditionAtTheMonthsBounds) {
    // With its start moved to April 2024, A001 is not yet held in February or March.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET ANOINI = 2024, MESINI = '04' WHERE MATID = 101"));
    using C = TEnElMes;
    // With all three conditions on, March loses A001 by its start, A006 by its write-off and A013
    // by its purchase. February still has A006, and April gains A001 and A013 but loses A005,
    // written off on 15 March. So a write-off counts from the month after it. The last two cases
    // switch conditions off: A001 and A013 return without start and purchase, and A001 and A006
    // without start and write-off.
    const struct {
        int mes;
        C condiciones;
        const char* esperados;
    } casos[] = {
        {3, {}, "A002 A003 A004 A005 A007 A008 A009 A010 A011 A012"},
        {2, {}, "A002 A003 A004 A005 A006 A007 A008 A009 A010 A011 A012"},
        {4, {}, "A001 A002 A003 A004 A007 A008 A009 A010 A011 A012 A013"},
        {3, {.compra = false, .inicio = false}, "A001 A002 A003 A004 A005 A007 A008 A009 A010 A011 A012 A013"},
        {3,
         {.compra = true, .baja = false, .inicio = false},
         "A001 A002 A003 A004 A005 A006 A007 A008 A009 A010 A011 A012"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperados);
        EXPECT_EQ(
            codigos([&](TSentencia& s) { TCondicionesReporte::EnElMes(s, 2024, c.mes, c.condiciones); }).join(u' '),
            QString::fromLatin1(c.esperados));
    }
    // Months outside the calendar are brought to the nearest one, so 00 gives 1 and 13 gives 12.
    const struct {
        const char* trabajo;
        int mes;
    } meses[] = {{"00", 1}, {"01", 1}, {"07", 7}, {"12", 12}, {"13", 12}};
    for (const auto& m : meses)
        EXPECT_EQ(TCondicionesReporte::MesDeTrabajo(QString::fromLatin1(m.trabajo)), m.mes) << m.trabajo;
}

TEST_F(MarcoReporteTest, TheAdministrativeStateIsTakenAtTheFirstDayOfTheWorkingPeriod) {
    db::Attachment& b = m_datos.BDActual;
    // These two updates give A012 and A006 states of their own: a service kept as an available
    // warehouse and a confirmed write-off.
    b.execute(QStringLiteral("UPDATE SERVICIO SET TIPOBODEGA = 'Disponible' WHERE SERVICIOID = 103"));
    b.execute(QStringLiteral("UPDATE MATERIAL SET CONFIRMABAJA = 'S' WHERE MATID = 106"));
    EXPECT_EQ(TCondicionesReporte::EstadosAdm().size(), 10);
    // A005 counts as written off on 15 March itself but not on the 14th, so the day passed in
    // belongs to the period. A006 appears only as confirmed and not under plain Baja.
    const struct {
        QDate dia;
        const char *estado, *esperados;
    } casos[] = {
        {QDate(2024, 3, 1), "Disponible", "A012"},
        {QDate(2024, 3, 1), "Baja Confirmada", "A006"},
        {QDate(2024, 3, 1), "Baja", ""},
        {QDate(2024, 3, 15), "Baja", "A005"},
        {QDate(2024, 3, 14), "Baja", ""},
        {QDate(2024, 3, 1), "Todos", "A001 A002 A003 A004 A005 A006 A007 A008 A009 A010 A011 A012 A013"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.estado) + " " + c.dia.toString().toStdString());
        EXPECT_EQ(codigos([&](TSentencia& s) {
                      TCondicionesReporte::FiltroEstadoAdm(s, c.dia, QString::fromLatin1(c.estado));
                  }).join(u' '),
                  QString::fromLatin1(c.esperados));
    }
    // Eleven is what remains of the thirteen once A012 and A006 have the states set above. A005 is
    // still assigned on the first of the month.
    EXPECT_EQ(codigos([](TSentencia& s) {
                  TCondicionesReporte::FiltroEstadoAdm(s, QDate(2024, 3, 1), QStringLiteral("Asignado"));
              }).size(),
              11);
}

TEST(LibroReporteTest, TheSheetLookReadsTheSpreadsheetsColourNumbersAsBlueGreenRed) {
    // Red sits in the lowest byte of the spreadsheet's number and blue in the highest, so 255 is
    // pure red and becomes 0xFF0000. 8421376 is 0x808000, blue and green at half, which turns into
    // 0x008080. Green, white and black read the same both ways.
    const struct {
        unsigned numero, rgb;
    } colores[] = {{8421376, 0x008080u}, {16777215, 0xFFFFFFu}, {255, 0xFF0000u}, {65280, 0x00FF00u}, {0, 0}};
    for (const auto& c : colores)
        EXPECT_EQ(TLibroReporte::ColorHoja(c.numero), c.rgb) << c.numero;
    const sheet::CellStyle titulo = TLibroReporte::EstiloTitulo();
    EXPECT_TRUE(titulo.bold);
    EXPECT_EQ(titulo.fill, 0x008080u);
    EXPECT_EQ(titulo.fontColor, 0xFFFFFFu);
    EXPECT_TRUE(titulo.border);
    EXPECT_EQ(titulo.borderColor, 0x000000u);
    EXPECT_EQ(titulo.align, sheet::HorizontalAlign::Center);
    // The @ format makes a cell text, so a code made of digits keeps its leading zeros.
    EXPECT_EQ(TLibroReporte::EstiloCodigo().numberFormat, QStringLiteral("@"));
    EXPECT_EQ(TLibroReporte::EstiloImporte().numberFormat, QStringLiteral("###,###,###,##0.00"));
    EXPECT_EQ(TLibroReporte::EstiloTotal().numberFormat, QStringLiteral("$ ###,###,###,##0.00"));
}

TEST_F(MarcoReporteTest, TheFilterLineNamesEachRangeAndTheType) {
    const struct {
        const char *ini1, *fin1, *ini2, *fin2;
        TTipoBien tipo;
        const char* texto;
    } casos[] = {
        {"", "ZZ", "", "ZZ", TTipoBien::Todos, "Bienes: Todos       Codigo Contable: Todos        Tipo Bien: Todos "},
        {"A05", "a05", "1685", "1686", TTipoBien::Mueble,
         "Bienes: A05       Codigo Contable: 1685 - 1686        Tipo Bien: Muebles "},
        {"", "B", "16", "16", TTipoBien::Inmueble,
         "Bienes:  - B       Codigo Contable: 16        Tipo Bien: InMuebles "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(TextoFiltros(
                      {{QStringLiteral("Bienes: "), QString::fromLatin1(c.ini1), QString::fromLatin1(c.fin1)},
                       {QStringLiteral("Codigo Contable: "), QString::fromLatin1(c.ini2), QString::fromLatin1(c.fin2)}},
                      c.tipo),
                  QString::fromLatin1(c.texto));
    }
}

TEST_F(MarcoReporteTest, CommonVariablesReadTheCurrentRowAndAMissingColumnIsEmpty) {
    m_global.GrabaVariable(QStringLiteral("GAF_FIRMA2INF"), QStringLiteral("LUISA PEREZ"));
    // Row 0 fills every column. Row 1 has only a code, and so brings out the texts used when
    // account, group and description are null.
    report::MemoryDataSource filas(
        {QStringLiteral("codcuenta"), QStringLiteral("cuenta"), QStringLiteral("grupo"), QStringLiteral("grupodesc"),
         QStringLiteral("codigo"), QStringLiteral("DESCRIP")},
        {{QStringLiteral("168501"), QStringLiteral("DEP EDIF"), QStringLiteral("GC01"), QStringLiteral("EQUIPO"),
          QStringLiteral("168501"), QStringLiteral(" Mesa,\r\n\tgrande ")},
         {QString(), QString(), QString(), QString(), QStringLiteral("99"), QVariant()}});
    TOpcionesReporte o;
    o.nombreMes = QStringLiteral("Marzo");
    // Without an account or group the code falls back to 00, with a name that depends on the
    // grouping, and with no grouping the name is empty even on the full row. The description loses
    // its comma, its line break and tab shrink to one space, and its ends are trimmed. The title
    // is the report's own because the options carry none yet.
    const struct {
        TAgrupacion agrupacion;
        int fila;
        const char *variable, *valor;
    } casos[] = {
        {TAgrupacion::Cuenta, 0, "vcodcuenta", "168501"},
        {TAgrupacion::Cuenta, 0, "vnomcuenta", "DEP EDIF"},
        {TAgrupacion::Cuenta, 1, "vcodcuenta", "00"},
        {TAgrupacion::Cuenta, 1, "vnomcuenta", "Sin cuenta"},
        {TAgrupacion::Grupo, 0, "vcodcuenta", "GC01"},
        {TAgrupacion::Grupo, 0, "vnomcuenta", "EQUIPO"},
        {TAgrupacion::Grupo, 1, "vcodcuenta", "00"},
        {TAgrupacion::Grupo, 1, "vnomcuenta", "Sin Grupo Contable"},
        {TAgrupacion::Ninguna, 0, "vcodcuenta", "00"},
        {TAgrupacion::Ninguna, 0, "vnomcuenta", ""},
        {TAgrupacion::Cuenta, 0, "vnomMayorcuenta", "DEPRECIACION ACUMULADA"},
        {TAgrupacion::Cuenta, 1, "vnomMayorcuenta", ""},
        {TAgrupacion::Cuenta, 0, "vdescripcion", "Mesa grande"},
        {TAgrupacion::Cuenta, 1, "vdescripcion", ""},
        {TAgrupacion::Cuenta, 0, "vmes", "MES: Marzo - 2024"},
        {TAgrupacion::Cuenta, 0, "vtitulo", "TITULO PROPIO"},
        {TAgrupacion::Cuenta, 0, "vfirma2", "LUISA PEREZ"},
        {TAgrupacion::Cuenta, 0, "vnomemp", "MUNICIPIO DE PRUEBA"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.variable) + " " + std::to_string(c.fila));
        o.agrupacion = c.agrupacion;
        const report::VariableHandler v =
            VariablesComunes(m_global, o, {.tituloPropio = QStringLiteral("TITULO PROPIO")}, filas);
        // The row is chosen after the handler is built, so the handler has to read the source when
        // it is asked and not keep the row it was built on.
        filas.seek(c.fila);
        // A variable with no value and one with a null value both read as empty text here.
        EXPECT_EQ(v(QString::fromLatin1(c.variable)).value_or(QVariant()).toString(), QString::fromUtf8(c.valor));
    }
    // A title in the options wins over the report's own and is trimmed.
    o.titulo = QStringLiteral("  OTRO TITULO ");
    const report::VariableHandler v =
        VariablesComunes(m_global, o, {.tituloPropio = QStringLiteral("TITULO PROPIO"), .conAgrupacion = false}, filas,
                         [](const QString& n) -> std::optional<QVariant> {
                             if (n == u"vpropia")
                                 return QStringLiteral("PROPIA");
                             // No value from the report's own function means the name is not its
                             // own, and the search goes on to the common variables, as vtitulo and
                             // vano show.
                             return std::nullopt;
                         });
    EXPECT_EQ(v(QStringLiteral("vtitulo"))->toString(), QStringLiteral("OTRO TITULO"));
    EXPECT_EQ(v(QStringLiteral("vpropia"))->toString(), QStringLiteral("PROPIA"));
    // A name that is not handled gives no value at all, unlike vcaract below, which is known and
    // gives an empty text.
    EXPECT_FALSE(v(QStringLiteral("vagrupar")).has_value()) << "a report without grouping";
    EXPECT_FALSE(v(QStringLiteral("vdesconocida")).has_value());
    EXPECT_EQ(v(QStringLiteral("vano"))->toString(), QStringLiteral("2024"));
    EXPECT_FALSE(v(QStringLiteral("vimpcarac"))->toBool());
    EXPECT_EQ(v(QStringLiteral("vcaract"))->toString(), QString());
    // A year given by the report replaces the working year, and the characteristics function
    // receives the source at its current row, counted from 0.
    const report::VariableHandler propio = VariablesComunes(
        m_global, o,
        {.ano = QStringLiteral("2023"),
         .imprimirCaracteristicas = true,
         .caracteristicas = [](const report::DataSource& f) { return QStringLiteral("FILA %1").arg(f.row()); }},
        filas);
    filas.seek(1);
    EXPECT_EQ(propio(QStringLiteral("vano"))->toString(), QStringLiteral("2023"));
    EXPECT_TRUE(propio(QStringLiteral("vimpcarac"))->toBool());
    EXPECT_EQ(propio(QStringLiteral("vcaract"))->toString(), QStringLiteral("FILA 1"));
}

TEST_F(MarcoReporteTest, AnOpeningErrorIsShownAndLeavesTheRowsClosed) {
    // NADA is not a column of the table, so the statement fails on opening and the error text
    // names it.
    EXPECT_FALSE(AbrirReporte(m_datos.QGeneral, {QStringLiteral("SELECT NADA FROM MATERIAL")}, {}));
    EXPECT_FALSE(m_datos.QGeneral.isActive());
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(m_ui.messages()[0].text.contains(QStringLiteral("NADA"))) << m_ui.messages()[0].text.toStdString();
}

TEST_F(MarcoReporteTest, ThePrintEntryLooksInEspecificosFirstWhenAskedAndTellsAMissingLayoutInItsBox) {
    VistaPdf vista(m_folder.file(QStringLiteral("vista.pdf")));
    // From here on messages and previews go to vista, so the boxes are looked up there and not in
    // the fixture's m_ui.
    interaction::ScopedService alcance(vista);
    const QString archivo = QStringLiteral("RepAF_Prueba.fr3");
    QDir(m_folder.path()).mkdir(QStringLiteral("ESPECIFICOS"));
    // The name on disk differs in case from the one asked for, so the copy is found only if case
    // is ignored.
    escribirLayout(m_folder.file(QStringLiteral("ESPECIFICOS/repaf_prueba.FR3")), "COPIA ESPECIFICA");
    escribirLayout(m_folder.file(archivo), "COPIA GENERAL");
    // Both copies exist, so the especificos flag alone decides which one is printed.
    const struct {
        bool especificos;
        const char* texto;
    } busquedas[] = {{true, "COPIA ESPECIFICA"}, {false, "COPIA GENERAL"}};
    for (const auto& b : busquedas) {
        SCOPED_TRACE(b.texto);
        vista.m_textos.clear();
        EXPECT_TRUE(ImprimirArchivoReporte(
            m_global,
            {.archivo = archivo, .nombre = QStringLiteral("Nombre - ") + archivo, .especificos = b.especificos}, {},
            {}));
        ASSERT_EQ(vista.m_textos.size(), 1);
        EXPECT_TRUE(vista.m_textos[0].contains(QString::fromLatin1(b.texto)));
    }
    EXPECT_EQ(vista.m_nombres.last(), QStringLiteral("Nombre - RepAF_Prueba.fr3"));

    // Only the general copy is removed. The one in ESPECIFICOS is still there, but the calls below
    // switch that folder off and so count the layout as missing.
    QFile::remove(m_folder.file(archivo));
    const struct {
        TCajaFaltante caja;
        MessageKind tipo;
    } cajas[] = {{TCajaFaltante::Error, MessageKind::Error},
                 {TCajaFaltante::Advertencia, MessageKind::Warning},
                 {TCajaFaltante::Informacion, MessageKind::Information}};
    // The missing layout gives one box whose kind follows caja and whose text is the given phrase
    // with the file name added, and no preview appears.
    for (const auto& c : cajas) {
        vista.clearCalls();
        vista.m_textos.clear();
        EXPECT_FALSE(ImprimirArchivoReporte(m_global,
                                            {.archivo = archivo,
                                             .faltante = QStringLiteral("No se encuentra el archivo "),
                                             .caja = c.caja,
                                             .especificos = false},
                                            {}, {}));
        ASSERT_EQ(vista.messages().size(), 1u);
        EXPECT_EQ(vista.messages()[0].kind, c.tipo);
        EXPECT_EQ(vista.messages()[0].text, QStringLiteral("No se encuentra el archivo RepAF_Prueba.fr3"));
        EXPECT_TRUE(vista.m_textos.isEmpty());
    }
}

TEST_F(MarcoReporteTest, TheParameterFolderLookupTriesReportParameterZeroThenTheInstallationAndNeverEspecificos) {
    VistaPdf vista(m_folder.file(QStringLiteral("vista.pdf")));
    interaction::ScopedService alcance(vista);
    const QString archivo = QStringLiteral("RepAF_Prueba.fr3");
    const TImpresionReporte variante{.archivo = archivo,
                                     .faltante = QStringLiteral("No se encuentra el archivo "),
                                     .caja = TCajaFaltante::Advertencia,
                                     .carpetaParametro = true};
    QDir(m_folder.path()).mkdir(QStringLiteral("Especificos"));
    QDir(m_folder.path()).mkdir(QStringLiteral("CLIENTE"));
    // At this point the layout exists only in Especificos, so the failure below proves that this
    // folder is not searched.
    escribirLayout(m_folder.file(QStringLiteral("Especificos/") + archivo), "COPIA ESPECIFICA");
    EXPECT_FALSE(ImprimirArchivoReporte(m_global, variante, {}, {})) << "Especificos is not read";
    EXPECT_EQ(vista.messageTexts(), QStringList{QStringLiteral("No se encuentra el archivo RepAF_Prueba.fr3")});
    ASSERT_EQ(vista.messages().size(), 1u);
    EXPECT_EQ(vista.messages()[0].kind, MessageKind::Warning);

    escribirLayout(m_folder.file(archivo), "COPIA GENERAL");
    escribirLayout(m_folder.file(QStringLiteral("CLIENTE/repaf_prueba.FR3")), "COPIA DEL CLIENTE");
    // A first parameter that names a folder of the installation selects its copy, whatever the
    // case, so cliente finds CLIENTE. An unknown folder falls back to the general copy. The last
    // value points beside the installation folder, not into it, and gives the general copy too.
    const struct {
        QStringList parametros;
        const char* texto;
    } casos[] = {
        {{}, "COPIA GENERAL"},
        {{QStringLiteral("cliente")}, "COPIA DEL CLIENTE"},
        {{QStringLiteral("OTRA")}, "COPIA GENERAL"},
        {{QStringLiteral("../CLIENTE")}, "COPIA GENERAL"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The parameters are replaced before each print, and the texts are cleared so that the
        // single preview belongs to this case.
        m_global.ParRep = c.parametros;
        vista.m_textos.clear();
        EXPECT_TRUE(ImprimirArchivoReporte(m_global, variante, {}, {}));
        ASSERT_EQ(vista.m_textos.size(), 1);
        EXPECT_TRUE(vista.m_textos[0].contains(QString::fromLatin1(c.texto))) << vista.m_textos[0].toStdString();
    }
}

} // namespace
