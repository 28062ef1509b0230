#include "operations/U_ImpresionBarras2.h"
#include "tests/operations/Barras2Prueba.h"

#include <QFile>

namespace {

// A run's jobs against the command files kept in tests/data/operations/etiquetas: the geometry of
// the edge cases of the layouts (40 x 30 mm, left margin 2, gap 3, bottom margin 2), 2 labels a row.
struct CasoGolden {
    const char* archivo;
    std::function<void(TEdicionesBarras2&)> preparar;
};

class ImpresionBarras2Golden : public Barras2Prueba, public ::testing::WithParamInterface<CasoGolden> {};

TEST_P(ImpresionBarras2Golden, TheJobsAreTheCommandFilesKept) {
    TEdicionesBarras2 e = Geometria();
    GetParam().preparar(e);
    const bool crudo = e.modelo == static_cast<int>(TModeloZebra::GK420t);
    const QByteArray impreso = crudo ? ImprimirCrudo(e) : Imprimir(e);
    QFile golden(QStringLiteral(BIENOR_SOURCE_DIR "/tests/data/operations/etiquetas/") +
                 QString::fromLatin1(GetParam().archivo));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << GetParam().archivo;
    EXPECT_EQ(impreso, golden.readAll()) << impreso.toStdString();
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
    EXPECT_EQ(m_visible, (QList<bool>{false, true})) << "hidden while the jobs go out, shown after";
}

INSTANTIATE_TEST_SUITE_P(Capas, ImpresionBarras2Golden,
                         ::testing::Values(
                             // Per asset one job of two full rows printed twice, then a partial row of one label.
                             CasoGolden{"epl_2844.txt",
                                        [](TEdicionesBarras2& e) {
                                            e.modelo = static_cast<int>(TModeloZebra::Z2844);
                                            e.cantidad = QStringLiteral("5");
                                        }},
                             // Twelve dots a millimetre and the 3842's additions; the date without the NIT moves by
                             // the long-name addition in the full row and by the NIT's in the partial one.
                             CasoGolden{"epl_3842.txt",
                                        [](TEdicionesBarras2& e) {
                                            e.modelo = static_cast<int>(TModeloZebra::Z3842);
                                            e.cantidad = QStringLiteral("5");
                                            e.fecha = QStringLiteral(" 15/03/2024 ");
                                        }},
                             // Every optional line, in its block, over a name of fifty characters; the partial row
                             // cuts the name shorter and trims the texts; the font is limited to 10.
                             CasoGolden{"epl_opciones.txt",
                                        [](TEdicionesBarras2& e) {
                                            e.codIni = e.codFin = QStringLiteral("C001");
                                            e.cantidad = QStringLiteral("3");
                                            e.fuente = QStringLiteral("12");
                                            e.fecha = QStringLiteral("15/03/2024");
                                            e.descripcion = e.nomEmp = e.nitEmp = e.nomServ = e.codUbi = true;
                                        }},
                             // "BC Condensado": one full-row job and a partial one with its own font and height.
                             CasoGolden{"zpl_2844z.txt",
                                        [](TEdicionesBarras2& e) {
                                            e.modelo = static_cast<int>(TModeloZebra::Z2844Z);
                                            e.codBar = 2;
                                            e.cantidad = QStringLiteral("3");
                                        }},
                             // Two full rows are two jobs; the long name, service, location and the date in the
                             // ZPL positions.
                             CasoGolden{"zpl_opciones.txt",
                                        [](TEdicionesBarras2& e) {
                                            e.modelo = static_cast<int>(TModeloZebra::S4M);
                                            e.codIni = e.codFin = QStringLiteral("C001");
                                            e.cantidad = QStringLiteral("5");
                                            e.fecha = QStringLiteral("15/03/2024");
                                            e.descripcion = e.codServ = e.nomUbi = true;
                                        }},
                             // The 2844-Z's cardboard rows: one row an asset, margin 40, the big company line.
                             CasoGolden{"zpl_carton_2844z.txt",
                                        [](TEdicionesBarras2& e) {
                                            e.modelo = static_cast<int>(TModeloZebra::Z2844Z);
                                            e.carton = true;
                                            e.cantidad = QStringLiteral("7");
                                            e.descripcion = e.nomEmp = e.nitEmp = true;
                                        }},
                             // The Stripe S600's cardboard labels: one job a label, its own module, a 40 mm label
                             // raising the texts by 32 dots, the cardboard margin of 5 mm.
                             CasoGolden{"carton_s600.txt",
                                        [](TEdicionesBarras2& e) {
                                            e.modelo = static_cast<int>(TModeloZebra::StripeS600);
                                            e.carton = true;
                                            e.codBar = 1;
                                            e.modulo = QStringLiteral(" 3 ");
                                            e.carAlto = QStringLiteral("40");
                                            e.carMargIzq = QStringLiteral("5");
                                            e.cantidad = QStringLiteral("2");
                                            e.fecha = QStringLiteral("15/03/2024");
                                        }},
                             // The S4M's cardboard labels without a barcode: the barcode value in text, an empty
                             // quantity printing one, the empty cardboard edits (margin 24 dots, no raise), the date as
                             // typed.
                             CasoGolden{"carton_s4m.txt",
                                        [](TEdicionesBarras2& e) {
                                            e.modelo = static_cast<int>(TModeloZebra::S4M);
                                            e.carton = e.sinCodBar = e.descripcion = e.codigoBarras = true;
                                            e.cantidad.clear();
                                            e.fecha = QStringLiteral("MAR 2024 ");
                                        }},
                             // The GK420t's labels flow across the two assets of the range (A, A; A, B; B, B), with the
                             // barcodes; the fifty-character name takes a second line and pushes the company down;
                             // its backslash prints as it is.
                             CasoGolden{"gk420t.txt",
                                        [](TEdicionesBarras2& e) {
                                            e.modelo = static_cast<int>(TModeloZebra::GK420t);
                                            e.codIni = QStringLiteral("C001");
                                            e.codFin = QStringLiteral("C002");
                                            e.cantidad = QStringLiteral("3");
                                            e.codigoBarras = e.descripcion = e.nomEmp = true;
                                        }}),
                         [](const ::testing::TestParamInfo<CasoGolden>& i) {
                             const std::string nombre = i.param.archivo;
                             return nombre.substr(0, nombre.find('.'));
                         });

// The worked examples, line by line, beside the kept files.
TEST_F(Barras2Prueba, TheEplAndZplRowsPlaceTheirLabelsInDots) {
    TEdicionesBarras2 e = Geometria();
    e.modelo = static_cast<int>(TModeloZebra::Z2844);
    e.cantidad = QStringLiteral("5");
    const auto trabajos = [&] {
        const std::optional<TValoresBarras2> v = ValoresBarras2(e, QString(), QString());
        EXPECT_TRUE(v.has_value());
        return TrabajosConfigurables(*v, {{.codigo = QStringLiteral("A001"), .nombre = QStringLiteral("SILLA")}});
    };
    auto t = trabajos();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], (QStringList{"N", "q640", "Q240,16", "R0,0", "B16,10,0,1,1,1,60,B,\"A001\"",
                                 "B360,10,0,1,1,1,60,B,\"A001\"", "A16,110,0,1,1,2,N,\"SILLA\"",
                                 "A360,110,0,1,1,2,N,\"SILLA\"", "P2", ""}));
    EXPECT_EQ(t[1].mid(4), (QStringList{"B16,10,0,1,1,1,60,B,\"A001\"", "A16,110,0,1,1,2,N,\"SILLA\"", "P0", ""}));
    e.modelo = static_cast<int>(TModeloZebra::Z3842);
    t = trabajos();
    EXPECT_EQ(t[0].mid(0, 6), (QStringList{"N", "q960", "Q360,24", "R0,0", "B24,10,0,1,1,1,80,B,\"A001\"",
                                           "B540,10,0,1,1,1,80,B,\"A001\""}));
    EXPECT_EQ(t[0].at(6), QStringLiteral("A24,130,0,1,1,3,N,\"SILLA\""));
    e.modelo = static_cast<int>(TModeloZebra::Z2844Z);
    e.codBar = 2;
    e.cantidad = QStringLiteral("3");
    t = trabajos();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].mid(0, 5),
              (QStringList{"^XA", "^LH0,0", "^BY1,3.1", "^FO16,16^BCN,60^FDA001^FS", "^FO360,16^BCN,60^FDA001^FS"}));
    EXPECT_EQ(t[1].mid(0, 5), (QStringList{"^XA", "^LH0,0", "^CFB,18,9", "^BY1,3.1", "^FO16,24^BCN,60^FDA001^FS"}));
}

TEST_F(Barras2Prueba, NoLabelsPerAssetOrAnEmptyRangePrintNothing) {
    struct Caso {
        TModeloZebra modelo;
        const char* cantidad;
        const char* codigo;
    };
    for (const Caso& c : {Caso{TModeloZebra::Z2844, "0", "A001"}, Caso{TModeloZebra::S4M, "", "A001"},
                          Caso{TModeloZebra::Z2844Z, "2", "X999"}, Caso{TModeloZebra::GK420t, "2", "X999"}}) {
        SCOPED_TRACE(static_cast<int>(c.modelo));
        TEdicionesBarras2 e = Geometria();
        e.modelo = static_cast<int>(c.modelo);
        e.cantidad = QString::fromLatin1(c.cantidad);
        e.codIni = e.codFin = QString::fromLatin1(c.codigo);
        m_global.ProgramaTexto = c.modelo == TModeloZebra::GK420t ? QStringLiteral("gk420") : m_pty.dispositivo();
        EXPECT_EQ(Imprimir(e), QByteArray());
        EXPECT_EQ(m_ui.messageTexts(), QStringList());
        EXPECT_FALSE(QFile::exists(m_global.ArchivoFteRep())) << "no job was written, so none was sent";
    }
}

TEST_F(Barras2Prueba, ValuesThatCannotPrintAreRefusedBeforeAnythingIsWritten) {
    struct Caso {
        TModeloZebra modelo;
        QString TEdicionesBarras2::*edicion;
        const char* valor;
        const char* mensaje;
    };
    const Caso casos[] = {
        {TModeloZebra::Z2844, &TEdicionesBarras2::ancho, "4x", "Ancho etiqueta: '4x' no es un valor entero válido"},
        {TModeloZebra::Z2844, &TEdicionesBarras2::margenIzq, "", "Margen Izquierdo: '' no es un valor entero válido"},
        {TModeloZebra::Z2844, &TEdicionesBarras2::cantidad, "1.5",
         "Cantidad de Etiquetas: '1.5' no es un valor entero válido"},
        {TModeloZebra::Z2844, &TEdicionesBarras2::fuente, "x", "Tamaño Fuente: 'x' no es un valor entero válido"},
        {TModeloZebra::Z2844, &TEdicionesBarras2::etiqLinea, "0", "Las Etiquetas por linea deben ser por lo menos 1"},
        {TModeloZebra::Z2844Z, &TEdicionesBarras2::etiqLinea, "-2", "Las Etiquetas por linea deben ser por lo menos 1"},
        {TModeloZebra::GK420t, &TEdicionesBarras2::etiqLinea, "0", "Las Etiquetas por linea deben ser por lo menos 1"},
        {TModeloZebra::GK420t, &TEdicionesBarras2::cantidad, "0", "La Cantidad de Etiquetas debe ser por lo menos 1"},
        {TModeloZebra::StripeS600, &TEdicionesBarras2::carAlto, "a",
         "Altura etiqueta: 'a' no es un valor entero válido"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        m_ui.clearCalls();
        m_visible.clear();
        TEdicionesBarras2 e = Geometria();
        e.modelo = static_cast<int>(c.modelo);
        e.carton = c.modelo == TModeloZebra::StripeS600;
        e.*c.edicion = QString::fromLatin1(c.valor);
        EXPECT_EQ(Imprimir(e), QByteArray());
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_TRUE(m_visible.isEmpty()) << "refused before the dialog hides";
        EXPECT_FALSE(QFile::exists(m_global.ArchivoFteRep()));
    }
}

TEST_F(Barras2Prueba, TheGk420tSuggestsValuesForItsEmptyEditsAndStops) {
    TEdicionesBarras2 e;
    e.modelo = static_cast<int>(TModeloZebra::GK420t);
    e.cantidad.clear();
    e.ancho = QStringLiteral("50");
    e.fuente = QStringLiteral("  ");
    bool enfocado = false;
    ImprimirBarras2(m_global, e, {.mostrar = {}, .enfocarImprimir = [&] { enfocado = true; }});
    EXPECT_EQ(
        m_ui.messageTexts(),
        QStringList{QStringLiteral("Uno o Mas Parametros no Diligenciados se les ha Sugerido Valores por Defecto.")});
    EXPECT_TRUE(enfocado);
    EXPECT_EQ((QStringList{e.cantidad, e.ancho, e.alto, e.margenIzq, e.entretiq, e.margenInf, e.fuente, e.etiqLinea}),
              (QStringList{"1", "50", "30", "2", "3", "2", "22", "2"}));
    EXPECT_FALSE(QFile::exists(m_global.ArchivoFteRep()));
    // Another model has no suggestions: its empty width stops at the conversion.
    m_ui.clearCalls();
    TEdicionesBarras2 otro;
    otro.modelo = static_cast<int>(TModeloZebra::Z2742);
    ImprimirBarras2(m_global, otro, {});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Ancho etiqueta: '' no es un valor entero válido")});
}

TEST_F(Barras2Prueba, TheSelectionTakesTheWorkingMonthsRowWithItsServiceAndLocation) {
    const auto codigos = [this](const char* ini, const char* fin, bool barras = false) {
        QStringList r;
        for (const TArticuloEtiqueta& a :
             SeleccionBarras2(m_global, QString::fromLatin1(ini), QString::fromLatin1(fin), barras))
            r << QStringList{a.codigo, a.nombre.left(10), a.codServi, a.nomServi, a.codUbica, a.nomUbica}.join(u'|');
        return r;
    };
    // A002 has no row in March, B001's row no service, D001 a row in February only.
    EXPECT_EQ(codigos("", "ZZ"),
              (QStringList{"A001|SILLA|S1|SISTEMAS|U1|BODEGA CENTRAL", "C001|ARCHIVADOR|S1|SISTEMAS|U1|BODEGA CENTRAL",
                           "C002|LAMPARA|S2|CONTABILIDAD||"}));
    EXPECT_EQ(codigos("C001", "C001", true), QStringList{"ARCH\\01|ARCHIVADOR|S1|SISTEMAS|U1|BODEGA CENTRAL"});
    EXPECT_EQ(codigos("B", "C001").size(), 1);
    EXPECT_EQ(codigos("", "B").size(), 1) << "an empty first code with another last code bounds the range";
    EXPECT_TRUE(codigos("A001' OR '1'='1", "A001' OR '1'='1").isEmpty()) << "codes are bound, never statement text";
    m_global.MesTrabajo = QStringLiteral("13");
    EXPECT_EQ(codigos("", "ZZ"), QStringList{"C003|MONITOR|S2|CONTABILIDAD||"}) << "month 13 reads December";
}

TEST_F(Barras2Prueba, ACommandFileThatCannotBeOpenedStopsTheRunAndTheDialogComesBack) {
    m_global.RutaUsuario = m_folder.file(QStringLiteral("no/existe/"));
    TEdicionesBarras2 e = Geometria();
    e.modelo = static_cast<int>(TModeloZebra::Z2844);
    e.cantidad = QStringLiteral("5");
    EXPECT_EQ(Imprimir(e), QByteArray());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se puedo Crear el Archivo FteRep.txt")})
        << "said once: the run stops at the first job";
    EXPECT_EQ(m_visible, (QList<bool>{false, true}));
}

} // namespace
