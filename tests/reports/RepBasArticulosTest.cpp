/*
 * Checks the general asset list: UDatosBasArticulos, which builds rows, order, layout, filter
 * lines, row variables and a spreadsheet from a TOpcionesBas, and TRepBasArticulos, the dialog
 * over it. Data goes from the options through Abrir into the shared QGeneral, and the row
 * variables, the sheet and the balance checks read those open rows, so an opening must come before
 * them. Many expected amounts rest on the statements in SetUp. The dialog tests cover focus order,
 * boxes that enable or clear one another, refused codes, printing and the real-estate workbook.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/sheet/XlsxReader.h"
#include "posting/U_GlobalAC.h"
#include "reports/U_DatosBasArticulos.h"
#include "reports/U_DatosSIGA.h"
#include "reports/U_LibroReporte.h"
#include "reports/U_RegistroReportes.h"
#include "reports/U_RepBasArticulos.h"
#include "tests/reports/DialogoInformePrueba.h"
#include "tests/support/Disposicion.h"
#include "tests/support/Registradas.h"
#include "tests/support/VentanaPrueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using UDatosBasArticulos::TOpcionesBas;

// The fixture's March with what the list reads besides: an asset on loan for use (A014), an
// immovable with its companion row (A015, deed "0012", registration "050-12"), a warehouse
// service B00, a second supplier (A012's), a location (A001's), an equipment type (A009's), the
// write-off accounts, A010 without stock, A012 out of service, A008 held for sale since 5 March,
// A004 reintegrated, A001 increased by 100 in March, A008 in bad state, and posted exits: A005 a
// transfer in February and a write-off in March, A006 a loss with the implementation flag.
class RepBasArticulosTest : public DialogoInformePrueba {
protected:
    // The order matters: the base data first, then assets 114 and 115, then the statements that
    // point at them, then the documents, and last the flag on document 502, which must exist to be
    // updated.
    void SetUp() override {
        DialogoInformePrueba::SetUp();
        // The posting routines read the state module the program installs.
        m_global.RutaUsuario = m_folder.path() + u'/';
        for (const QString& layout :
             {UDatosBasArticulos::kLayout, UDatosBasArticulos::kLayoutDep, UDatosBasArticulos::kLayoutAgrup,
              UDatosBasArticulos::kLayoutAgrupSinDet, UDatosSIGA::kPlantilla})
            copiarLayout(layout);
        activos({{.id = 114, .codigo = "A014", .desmat = "PROYECTOR EN COMODATO", .leasing = "C"},
                 {.id = 115, .codigo = "A015", .desmat = "LOTE URBANO", .valor = 50000, .tipobien = "I"}});
        db::Attachment& b = m_datos.BDActual;
        // Rows come before the references to them: accounts 130 and 131 before the group that uses
        // them, supplier 102 before asset 112, location 201 before the balance. The increase names
        // March because the same update over the desk's three monthly rows would add 300 instead
        // of 100.
        const char* sentencias[] = {
            "INSERT INTO MATERIALSELF (MATID, CODIDENTIF, ESCRITURA, CODNOTARIA, MATRICULA, AREA, CEDULA,"
            " CODDEPARTAMENTO2, CODMUNICIPIO2, TIPOI, UNI_MEDIDA_CONSTRU, CHIP) VALUES (115, '0077', '0012', 'N5',"
            " '050-12', '300', '00123', '11', '001', 'T', 'MT2', '0099')",
            "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (130, '831510', 'BIENES INSERVIBLES')",
            "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (131, '831520', 'BIENES PERDIDOS')",
            "UPDATE GCMAT SET CTA_BNINSDB = 130, CTA_BNPERDDB = 131 WHERE GCMATID = 101",
            "UPDATE SERVICIO SET BODEGA = 'S' WHERE SERVICIOID = 102",
            "INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, TIPOT) VALUES (102, '900200', '900200', 'PROVEEDOR DOS',"
            " 'P')",
            "UPDATE MATERIAL SET PROVEEDOR = 102 WHERE MATID = 112",
            "INSERT INTO UBICACION (UBICACIONID, CODUBICA, NOMUBICA) VALUES (201, 'U01', 'BODEGA NORTE')",
            "UPDATE SALAJUSTES SET UBICACIONID = 201 WHERE MATID = 101",
            "INSERT INTO TIPOEQUIPO (TIPOEQUIPOID, CODIGO, DESCRIP) VALUES (301, 'te1', 'PORTATIL')",
            "UPDATE MATERIAL SET TIPOEQUIPOID = 301 WHERE MATID = 109",
            "UPDATE MATERIAL SET EXISTENCIA = 0 WHERE MATID = 110",
            "UPDATE SALAJUSTES SET ENSERVICIO = 'N' WHERE MATID = 112",
            "UPDATE SALAJUSTES SET BIEN_VTA = 'S', FECHABIEN_VTA = '2024-03-05' WHERE MATID = 108 AND MES = '03'",
            "UPDATE MATERIAL SET REINTEGRADO = 'S' WHERE MATID = 104",
            "UPDATE SALAJUSTES SET AUMENTO = 100 WHERE MATID = 101 AND MES = '03'",
            "UPDATE SALAJUSTES SET ESTADO = 'M' WHERE MATID = 108",
            "UPDATE SALAJUSTES SET ESTADO = 'B' WHERE MATID = 101",
            "UPDATE MATERIAL SET MARCA = 'HP', MODELO = 'Z1', NROCOMPRA = 'F-7' WHERE MATID = 101",
        };
        for (const char* s : sentencias)
            b.execute(QString::fromLatin1(s));
        // Asset 105 gets two posted exits, a transfer and a later write-off, to show that two
        // exits make one row and that the account is the write-off's. Asset 106 gets a single
        // exit, the loss.
        documento(500, "SA", QDate(2024, 2, 10), {{.activo = 105}}, "TR");
        documento(501, "SA", QDate(2024, 3, 15), {{.activo = 105}}, "BJ");
        documento(502, "SA", QDate(2024, 2, 28), {{.activo = 106}}, "PE");
        b.execute(QStringLiteral("UPDATE TRANSA SET IMPLEMENTACION = 'S' WHERE TRANSAID = 502"));
    }

    // The options as the dialog starts: the account and service ends empty.
    static TOpcionesBas Inicial() {
        // The account end matters for the row counts: an end of ZZ drops the rows without an
        // account, such as A011, so the listing cases start with that end cleared.
        TOpcionesBas o;
        o.base.cuentaFin.clear();
        o.base.servicioFin.clear();
        return o;
    }

    // The codes of the rows the options list, in the client order.
    QString codigos(const TOpcionesBas& o) {
        // Opens the rows as a side effect that valor and variable rely on afterwards. The walk
        // uses the dataset's own cursor, so the codes come out in the client order and the cursor
        // ends past the last row.
        EXPECT_TRUE(UDatosBasArticulos::Abrir(m_global, o)) << m_vista.transcript().join(u'\n').toStdString();
        data::ClientDataSet& q = m_datos.QGeneral;
        QStringList lista;
        const int c = q.fieldIndex(QStringLiteral("CODIGO"));
        for (q.first(); !q.eof(); q.next())
            lista << q.value(c).toString();
        return lista.join(u' ');
    }

    // The variable over the open rows, on the row of `codigo`.
    QVariant variable(const TOpcionesBas& o, const char* codigo, const char* nombre) {
        // Opens nothing: the rows are those of the latest codigos call, while the options are
        // passed anew. A test can thus switch a display option, such as the characteristics,
        // without reading the data again.
        data::ClientDataSet& q = m_datos.QGeneral;
        TDatasetReporte filas(q);
        const report::VariableHandler v = UDatosBasArticulos::Variables(m_global, o, filas);
        const int c = q.fieldIndex(QStringLiteral("CODIGO"));
        // The handler reads the row the cursor stands on, so it is called inside the loop, at the
        // match. A variable it gives no value for comes back as an invalid QVariant; a missing
        // code is a test failure.
        for (filas.first(); !filas.eof(); filas.next())
            if (q.valueAt(filas.row(), c).toString() == QString::fromLatin1(codigo))
                return v(QString::fromLatin1(nombre)).value_or(QVariant());
        ADD_FAILURE() << "no row " << codigo;
        return {};
    }

    // The sheet the options write, read back.
    sheet::XlsxReader hoja(const TOpcionesBas& o) {
        // Excel works on the open rows, so Abrir comes first, with the same options.
        EXPECT_TRUE(UDatosBasArticulos::Abrir(m_global, o));
        return sheet::XlsxReader(UDatosBasArticulos::Excel(m_global, o));
    }

    QString imprimir(TRepBasArticulos& dialogo) {
        m_vista.m_textos.clear();
        Hijo<QPushButton>(dialogo, "Btnimprimir")->click();
        return m_vista.m_textos.isEmpty() ? QString() : m_vista.m_textos.last();
    }
};

TEST_F(RepBasArticulosTest, EachOptionKeepsItsRowsFromATableOfCases) {
    // The expected strings are whole listings in code order, so a row too many fails as well as
    // one missing. In the wildcard cases 05_ and % are to be taken as plain text; as LIKE patterns
    // they would match the registration 050-12 and the deed 0012 of A015.
    const struct {
        const char* caso;
        std::function<void(TOpcionesBas&)> opciones;
        const char* esperado;
    } casos[] = {
        {"every part", [](TOpcionesBas&) {}, "A001 A002 A005 A008 A009 A011 A014 A015"},
        {"leasing alone", [](TOpcionesBas& o) { o.soloLeasing = true; }, "A002"},
        {"loan for use alone", [](TOpcionesBas& o) { o.soloComodato = true; }, "A014"},
        {"written off, whatever the date", [](TOpcionesBas& o) { o.soloBajas = true; }, "A005 A006"},
        {"written off without implementations",
         [](TOpcionesBas& o) {
             // Document 502 of A006 carries the implementation flag, so excluding implementations
             // leaves A005.
             o.soloBajas = true;
             o.excluirConfImpl = true;
         },
         "A005"},
        {"excluded", [](TOpcionesBas& o) { o.soloExcluidos = true; }, "A007"},
        {"in a warehouse service", [](TOpcionesBas& o) { o.servicioBodega = true; }, "A004 A012"},
        {"with stock 0", [](TOpcionesBas& o) { o.existenciaCero = true; },
         "A001 A002 A005 A008 A009 A010 A011 A014 A015"},
        {"every asset", [](TOpcionesBas& o) { o.todos = true; },
         "A001 A002 A004 A005 A007 A008 A009 A010 A011 A012 A014 A015"},
        {"every asset keeps reading the write-off box",
         [](TOpcionesBas& o) {
             o.todos = true;
             o.soloBajas = true;
             o.excluirConfImpl = true;
         },
         "A001 A002 A004 A005 A006 A007 A008 A009 A010 A011 A012 A014 A015"},
        {"valued", [](TOpcionesBas& o) { o.soloValorizados = true; }, "A001"},
        {"with a deed", [](TOpcionesBas& o) { o.soloConEscritura = true; }, "A015"},
        {"without a deed", [](TOpcionesBas& o) { o.sinEscritura = true; }, "A001 A002 A005 A008 A009 A011 A014"},
        {"registration prefix", [](TOpcionesBas& o) { o.matricula = QStringLiteral("050"); }, "A015"},
        {"registration wildcard as text", [](TOpcionesBas& o) { o.matricula = QStringLiteral("05_"); }, ""},
        {"deed prefix", [](TOpcionesBas& o) { o.escritura = QStringLiteral("%"); }, ""},
        {"supplier", [](TOpcionesBas& o) { o.proveedorId = QStringLiteral("102"), o.todos = true; }, "A012"},
        {"state", [](TOpcionesBas& o) { o.estado = QStringLiteral("Malo"); }, "A008"},
        {"type", [](TOpcionesBas& o) { o.base.tipo = TTipoBien::Inmueble; }, "A015"},
        {"location", [](TOpcionesBas& o) { o.ubicacionId = QStringLiteral("201"); }, "A001"},
        {"equipment type", [](TOpcionesBas& o) { o.tipoEquipoId = QStringLiteral("301"); }, "A009"},
        {"administrative state",
         [](TOpcionesBas& o) {
             // The write-off box alone gives A005 and A006; the administrative state Baja then
             // narrows them to A006.
             o.soloBajas = true;
             o.estadoAdm = QStringLiteral("Baja");
         },
         "A006"},
        {"group from a start with an open end", [](TOpcionesBas& o) { o.base.grupoIni = QStringLiteral("GM02"); },
         "A015"},
        {"account end ZZ drops the rows without account",
         [](TOpcionesBas& o) { o.base.cuentaFin = QStringLiteral("ZZ"); }, "A001 A002 A005 A008 A009 A014 A015"},
        {"asset range",
         [](TOpcionesBas& o) {
             // Both ends are included. A004, A006 and A007 lie inside the range and still stay
             // out, because the plain list's conditions go on applying.
             o.base.articuloIni = QStringLiteral("A002"), o.base.articuloFin = QStringLiteral("A008");
         },
         "A002 A005 A008"},
    };
    // A015 is in GM02 for the group case.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET GRUPMATID = 102 WHERE MATID = 115"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TOpcionesBas o = Inicial();
        c.opciones(o);
        EXPECT_EQ(codigos(o), QString::fromLatin1(c.esperado));
    }
}

TEST_F(RepBasArticulosTest, TheAccountFollowsTheStateAndTheExitKindAndAnAssetWithTwoExitsIsListedOnce) {
    TOpcionesBas o = Inicial();
    o.todos = true;
    o.soloBajas = true;
    ASSERT_FALSE(codigos(o).isEmpty());
    // One asset for each source of the account: in service, leasing, loan for use, reintegrated,
    // out of service, held for sale, write-off, loss, and none. A005 takes 831510 from its
    // write-off although a transfer came before it; A006 takes 831520, the account for losses.
    const struct {
        const char *codigo, *cuenta;
    } casos[] = {{"A001", "167001"}, {"A002", "167002"}, {"A014", "167003"}, {"A004", "163502"}, {"A012", "163501"},
                 {"A008", "150501"}, {"A005", "831510"}, {"A006", "831520"}, {"A011", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(valor(c.codigo, "CODCONTABLE").toString(), QString::fromLatin1(c.cuenta));
    }
    EXPECT_EQ(codigos(o).count(QStringLiteral("A005")), 1) << "two posted exits, one row";
}

TEST_F(RepBasArticulosTest, TheBalanceColumnAddsTheMovementsAndOpeningValuesAsCountedByHand) {
    // Gives A009 opening values on the asset itself: 1,200 - 30 + 40 - 15 makes the 1,195 expected
    // below.
    m_datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET AUMENTO = 40, DEPRECIACION = 15 WHERE MATID = 109"));
    TOpcionesBas o = Inicial();
    o.agrupado = true;
    o.sinDetalle = true;
    codigos(o);
    // A001 comes to 1,270, A002 to 5,850 and A014 to 1,170. A008 is the exception: held for sale,
    // it takes one month's depreciation and comes to 1,190, where three months would give 1,170.
    const struct {
        const char* codigo;
        double saldo;
    } casos[] = {
        {"A001", 1200 + 100 - 10 - 10 - 10}, // three months' depreciation and March's increase
        {"A002", 6000 - 50 * 3},             // leasing: every row before April
        {"A008", 1200 - 10},                 // held for sale: March's row alone, no opening values
        {"A009", 1200 - 30 + 40 - 15},       // the opening values of the asset
        {"A014", 1200 - 30},                 // loan for use
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_DOUBLE_EQ(valor(c.codigo, "SALDOS").toDouble(), c.saldo);
    }
    // The second books: their purchase value, their rows, the asset's own value in them.
    o.base.niif = true;
    // Reopened because the choice of books decides which balances are read. The increase of 100
    // was written to SALAJUSTES alone, so the second books give 1,320 - 60 = 1,260.
    codigos(o);
    EXPECT_DOUBLE_EQ(valor("A001", "VALORCOMP").toDouble(), 1320);
    EXPECT_DOUBLE_EQ(valor("A001", "SALDOS").toDouble(), 1320 - 20 * 3);
}

TEST_F(RepBasArticulosTest, TheClientOrderAndTheLayoutFollowTheOptions) {
    // Two precedences show in the cases. For the layout, grouping beats the extended list, and
    // sinDetalle then picks a grouped layout of its own. For the order, detailing components
    // overrides grouping and alphabet and returns to CODIGO, while the layout stays the grouped
    // one.
    const struct {
        const char* caso;
        std::function<void(TOpcionesBas&)> opciones;
        const char *orden, *layout;
    } casos[] = {
        {"plain", [](TOpcionesBas&) {}, "CODIGO", "RepAF_BasArticulos.fr3"},
        {"alphabetical", [](TOpcionesBas& o) { o.alfabetico = true; }, "DESMAT", "RepAF_BasArticulos.fr3"},
        {"by service", [](TOpcionesBas& o) { o.porServicio = o.alfabetico = true; }, "NOMSERVI;DESMAT",
         "RepAF_BasArticulos.fr3"},
        {"extended", [](TOpcionesBas& o) { o.extendido = true; }, "CODIGO", "RepAF_BasArticulosDep.fr3"},
        {"grouped", [](TOpcionesBas& o) { o.agrupado = o.extendido = o.porServicio = true; },
         "CODCONTABLE;CODIGO;NOMSERVI", "RepAF_BasArticulosAgrup.fr3"},
        {"grouped alphabetical", [](TOpcionesBas& o) { o.agrupado = o.alfabetico = true; },
         "CODCONTABLE;DESMAT;NOMSERVI", "RepAF_BasArticulosAgrup.fr3"},
        {"grouped without detail", [](TOpcionesBas& o) { o.agrupado = o.sinDetalle = true; },
         "CODCONTABLE;CODIGO;NOMSERVI", "RepAF_BasArticulosAgrupSinDet.fr3"},
        {"components", [](TOpcionesBas& o) { o.agrupado = o.alfabetico = o.detallarComponentes = true; }, "CODIGO",
         "RepAF_BasArticulosAgrup.fr3"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TOpcionesBas o;
        c.opciones(o);
        // Orden and Layout take the options alone, so no rows are opened for these cases.
        EXPECT_EQ(UDatosBasArticulos::Orden(o), QString::fromLatin1(c.orden));
        EXPECT_EQ(UDatosBasArticulos::Layout(o), QString::fromLatin1(c.layout));
    }
    TOpcionesBas o = Inicial();
    o.alfabetico = true;
    // Real rows confirm the key: LOTE URBANO of A015 comes before PROYECTOR EN COMODATO of A014,
    // which code order would reverse.
    EXPECT_EQ(codigos(o), QStringLiteral("A005 A002 A001 A008 A011 A015 A014 A009"));
}

TEST_F(RepBasArticulosTest, TheFilterLinesFromATableOfCases) {
    const struct {
        std::function<void(TOpcionesBas&)> opciones;
        const char *filtros, *filtros2;
    } casos[] = {
        {[](TOpcionesBas&) {},
         "Grupo de bienes: Todos        Servicios: Todos        Artículos: Todos        Tipo bienes: Todos     Estado "
         "de "
         "bienes: Todos     Ubicación: Todos",
         "    Proveedor: Todos    Estado Adm: Todos"},
        {[](TOpcionesBas& o) {
             // Ignoring case, g1 and G1 are the same group, so the line shows one value, written
             // as the start was typed.
             o.base.grupoIni = QStringLiteral("g1"), o.base.grupoFin = QStringLiteral("G1");
             // Inicial clears the service end, so a start alone reads Desde S1. The group end is
             // not cleared, which is why the last case prints G1 a ZZ.
             o.base.servicioIni = QStringLiteral("S1");
             o.base.articuloIni = QStringLiteral("A1"), o.base.articuloFin = QStringLiteral("A9");
             o.base.tipo = TTipoBien::Mueble;
             o.estado = QStringLiteral("Regular");
             o.ubicacion = QStringLiteral("U01");
             o.proveedor = QStringLiteral("900200");
             o.estadoAdm = QStringLiteral("Baja");
         },
         "Grupo de bienes: g1        Servicios: Desde S1        Artículos: A1 a A9        Tipo bienes: Muebles     "
         "Estado "
         "de bienes: Regular     Ubicación: U01",
         "  Proveedor: 900200    Estado Adm: Baja"},
        {[](TOpcionesBas& o) {
             o.base.grupoIni = QStringLiteral("G1");
             o.base.servicioFin = QStringLiteral("S9");
             // An asset range without a start keeps its separator and leaves the start blank,
             // unlike the service, which changes its wording to Hasta.
             o.base.articuloFin = QStringLiteral("A9");
             o.base.tipo = TTipoBien::Inmueble;
         },
         "Grupo de bienes: G1 a ZZ        Servicios: Hasta S9        Artículos:  a A9        Tipo bienes: Inmuebles    "
         " "
         "Estado de bienes: Todos     Ubicación: Todos",
         "    Proveedor: Todos    Estado Adm: Todos"},
    };
    for (const auto& c : casos) {
        TOpcionesBas o = Inicial();
        c.opciones(o);
        EXPECT_EQ(UDatosBasArticulos::Filtros(o), QString::fromUtf8(c.filtros));
        EXPECT_EQ(UDatosBasArticulos::Filtros2(o), QString::fromUtf8(c.filtros2));
    }
}

TEST_F(RepBasArticulosTest, TheRowVariablesCharacteristicsStateLocationAndNetValue) {
    TOpcionesBas o = Inicial();
    o.caracteristicas = true;
    codigos(o);
    EXPECT_EQ(variable(o, "A001", "vcaract").toString(),
              QStringLiteral("Factura Compra :F-7 -  Fecha Compra :01/06/2023\nMarca    : HP\nModelo   : Z1\n"));
    // The kind of asset chooses the lines: A015, an immovable, shows its deed data, and A001 its
    // make and model. The purchase line stays even without an invoice number.
    EXPECT_EQ(variable(o, "A015", "vcaract").toString(),
              QStringLiteral("Factura Compra : -  Fecha Compra :01/06/2023\nIdentificación : 0077\nEscritura : "
                             "0012\nNotaría : N5  Dpto.: 11  Mpio: 001\nMatrícula : 050-12\nArea : 300\nCédula : "
                             "00123\n"));
    // Changed without reopening, because the text depends on the options handed to variable and
    // not on the rows read.
    o.caracteristicas = false;
    EXPECT_EQ(variable(o, "A001", "vcaract").toString(), QString());
    o.vidaUtil = true;
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET VUTIL = 60, SALVAMENTO = 0 WHERE MATID = 101"));
    // Here the rows are read again, since the useful life and the residual value were changed in
    // the database after the last opening.
    codigos(o);
    EXPECT_EQ(variable(o, "A001", "vcaract").toString(), QStringLiteral(" Vida Util: 60 Meses\n Valor Residual: 0\n"));
    // A state ends in a blank and a carriage return, while an asset without a state gives an empty
    // text and not a bare line end.
    EXPECT_EQ(variable(o, "A001", "vestado").toString(), QStringLiteral("Bueno \r"));
    EXPECT_EQ(variable(o, "A008", "vestado").toString(), QStringLiteral("Malo \r"));
    EXPECT_EQ(variable(o, "A002", "vestado").toString(), QString());
    EXPECT_EQ(variable(o, "A001", "vubicacion").toString(), QStringLiteral("BODEGA NORTE"));
    EXPECT_EQ(variable(o, "A002", "vubicacion").toString(), QString());
    EXPECT_EQ(variable(o, "A001", "vano").toString(), QStringLiteral("2024"));
    EXPECT_EQ(variable(o, "A001", "vtitulo").toString(), QStringLiteral("LISTADO DE BIENES "));
    o.base.niif = true;
    EXPECT_EQ(variable(o, "A001", "vtitulo").toString(), QStringLiteral("LISTADO NIIF DE BIENES "));
    o.sinDetalle = true;
    EXPECT_EQ(variable(o, "A001", "vbandavisible").toString(), QStringLiteral("N"));

    // Working month 00 stands for January and 13 for December, so the posting routine must be
    // asked with the month translated: a list made in month 13 is compared with month 12.
    const struct {
        const char* trabajo;
        const char* mes;
    } meses[] = {{"03", "03"}, {"00", "01"}, {"13", "12"}, {"12", "12"}};
    // December's rows of the desk and the excluded computer, carrying March's movements forward.
    m_datos.BDActual.execute(QStringLiteral(
        "INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, DEPRECIACION, SADEPRECIACION, SAAUMENTO, GCMATID,"
        " SERVICIOID, ENSERVICIO) SELECT MATID, 2024, '12', VALORCOMP, 10, COALESCE(SADEPRECIACION, 0) +"
        " COALESCE(DEPRECIACION, 0), COALESCE(SAAUMENTO, 0) + COALESCE(AUMENTO, 0), GCMATID, SERVICIOID, 'S' FROM"
        " SALAJUSTES WHERE MES = '03' AND MATID IN (101, 107)"));
    for (const auto& m : meses) {
        SCOPED_TRACE(m.trabajo);
        m_global.MesTrabajo = QString::fromLatin1(m.trabajo);
        TOpcionesBas p = Inicial();
        ASSERT_TRUE(codigos(p).startsWith(QStringLiteral("A001")));
        // The expected figure is the posting routine's own result for asset 101 and not a
        // constant, so the list and the postings are held to the same net cost.
        EXPECT_DOUBLE_EQ(variable(p, "A001", "vcostoneto").toDouble(),
                         TGLobalAC(m_global).CostoNetoActivo(QString::fromLatin1(m.mes), QStringLiteral("101")));
    }
    // December: the desk, and the computer excluded in March compared with 31 January of the next year.
    TOpcionesBas p = Inicial();
    // The working month is still 12 from the last pass, and December has rows for assets 101 and
    // 107 alone; 107 is the excluded A007, so the plain list keeps A001.
    EXPECT_EQ(codigos(p), QStringLiteral("A001"));
    p.soloExcluidos = true;
    EXPECT_EQ(codigos(p), QStringLiteral("A007"));
    m_global.MesTrabajo = QStringLiteral("13");
    EXPECT_EQ(codigos(p), QStringLiteral("A007"));
}

TEST_F(RepBasArticulosTest, TheListSheetOfEachLayoutWithItsHeadersWidthsFormatsAndTotals) {
    const struct {
        const char* caso;
        std::function<void(TOpcionesBas&)> opciones;
        // The last column of the title's merge in row 3 tells the column set. Valuations add two
        // columns, E to G and AQ to AS. The asset type picks a narrower set than the general one,
        // ending at AI for movables and, valuations included, at U for immovables.
        const char* ultima;
        std::vector<std::pair<const char*, const char*>> encabezados;
    } casos[] = {
        {"plain", [](TOpcionesBas&) {}, "E", {{"A6", "CODIGO"}, {"B6", "DESCRIPCIÓN"}, {"E6", "COSTO COMPRA"}}},
        {"plain with valuations",
         [](TOpcionesBas& o) { o.valorizaciones = true; },
         "G",
         {{"F6", "VALORIZACION / DETERIORO"}, {"G6", "VALOR TOTAL"}}},
        {"general",
         [](TOpcionesBas& o) { o.extendido = true; },
         "AQ",
         {{"F6", "CODIGO IDENTIFICADOR"}, {"AF6", "DEPRECIACION"}, {"AQ6", "VALOR SALVAMENTO NIIF"}}},
        {"general with valuations",
         [](TOpcionesBas& o) { o.extendido = o.valorizaciones = true; },
         "AS",
         {{"AR6", "VALORIZACION / DETERIORO"}, {"AS6", "VALOR TOTAL"}}},
        {"movable",
         [](TOpcionesBas& o) {
             o.extendido = true;
             o.base.tipo = TTipoBien::Mueble;
         },
         "AI",
         {{"F6", "CODIGO GRUPO ARTICULO"}, {"K6", "NOMBRE RESPONSABLE"}, {"X6", "DEPRECIACION"}}},
        {"immovable with valuations",
         [](TOpcionesBas& o) {
             o.extendido = o.valorizaciones = true;
             o.base.tipo = TTipoBien::Inmueble;
         },
         "U",
         {{"P6", "AVALÚO CATASTRAL"}, {"Q6", "FECHA AVALÚO CATASTRAL"}, {"T6", "VALORIZACION / DETERIORO"}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TOpcionesBas o = Inicial();
        c.opciones(o);
        const sheet::XlsxReader h = hoja(o);
        EXPECT_TRUE(h.merges().contains(QStringLiteral("A3:") + QString::fromLatin1(c.ultima) + u'3'))
            << h.merges().join(u' ').toStdString();
        EXPECT_EQ(h.cell(QStringLiteral("A3")).text, QStringLiteral("LISTADO DE BIENES"));
        EXPECT_EQ(h.cell(QStringLiteral("A3")).style.fill, std::optional<unsigned>(0x008080u));
        EXPECT_TRUE(h.cell(QStringLiteral("A4")).text.startsWith(QStringLiteral("Grupo de bienes: Todos")));
        EXPECT_EQ(h.cell(QStringLiteral("A5")).text, QStringLiteral("    Proveedor: Todos    Estado Adm: Todos"));
        for (const auto& [celda, texto] : c.encabezados)
            EXPECT_EQ(h.cell(QString::fromLatin1(celda)).text, QString::fromUtf8(texto)) << celda;
        // A workbook stores a date as a number, so a text here would mean that today was written
        // as a string.
        EXPECT_EQ(h.cell(QStringLiteral("E1")).kind, sheet::CellValue::Kind::Number) << "today as a date";
        EXPECT_EQ(h.cell(QStringLiteral("A1")).text, QStringLiteral("MUNICIPIO DE PRUEBA"));
        EXPECT_EQ(h.cell(QStringLiteral("A2")).text, QStringLiteral("NIT 890123456"));
        EXPECT_NEAR(h.columnWidth(1).value_or(0), 58, 1) << "the writer pads the width it is given";
        // The headings are in row 6, so the first asset is in row 7: A001, or A015 when immovables
        // alone are listed.
        EXPECT_EQ(h.cell(QStringLiteral("A7")).text,
                  o.base.tipo == TTipoBien::Inmueble ? QStringLiteral("A015") : QStringLiteral("A001"));
    }

    // The plain sheet with valuations: the desk's increase, the principal asset's zero cost, the totals.
    TOpcionesBas o = Inicial();
    o.valorizaciones = true;
    sheet::XlsxReader h = hoja(o);
    // Rows 7 to 14: A001 A002 A005 A008 A009 A011 A014 A015; the totals in row 15.
    EXPECT_EQ(h.cell(QStringLiteral("E7")).number, 1200);
    EXPECT_EQ(h.cell(QStringLiteral("E7")).style.numberFormat, QStringLiteral("###,###,###,##0.00"));
    EXPECT_EQ(h.cell(QStringLiteral("F7")).number, 100);
    EXPECT_EQ(h.cell(QStringLiteral("G7")).number, 1300);
    EXPECT_EQ(h.cell(QStringLiteral("A11")).text, QStringLiteral("A009"));
    EXPECT_EQ(h.cell(QStringLiteral("E11")).number, 0) << "a principal asset costs 0.00";
    EXPECT_EQ(h.cell(QStringLiteral("D15")).text.isEmpty() ? h.cell(QStringLiteral("C15")).text
                                                           : h.cell(QStringLiteral("D15")).text,
              QStringLiteral("TOTAL"));
    // Five assets of 1,200, the 6,000 of A002 and the 50,000 of A015 make 62,000; A009 adds
    // nothing.
    EXPECT_EQ(h.cell(QStringLiteral("E15")).number, 1200 + 6000 + 1200 + 1200 + 1200 + 1200 + 50000)
        << "the principal asset left out";
    EXPECT_EQ(h.cell(QStringLiteral("F15")).number, 100);
    // In the total value A009 does count: 62,000 + 1,200 + 100 = 63,300, the sum the landscape
    // print shows too.
    EXPECT_EQ(h.cell(QStringLiteral("G15")).number, 1200 + 6000 + 1200 + 1200 + 1200 + 1200 + 1200 + 50000 + 100)
        << "the principal asset's value counts in the total value";
    EXPECT_TRUE(h.cell(QStringLiteral("E15")).style.bold);

    // Leading zeros kept in the text columns of the immovable layout.
    o = Inicial();
    // The extended immovable sheet has code columns in the text format @, without which 0077 could
    // be taken for the number 77.
    o.extendido = true;
    o.base.tipo = TTipoBien::Inmueble;
    h = hoja(o);
    EXPECT_EQ(h.cell(QStringLiteral("F7")).text, QStringLiteral("0077"));
    EXPECT_EQ(h.cell(QStringLiteral("F7")).style.numberFormat, QStringLiteral("@"));
    EXPECT_EQ(h.cell(QStringLiteral("K7")).text, QStringLiteral("00123"));
}

TEST_F(RepBasArticulosTest, GroupHeadingsCharacteristicsRowsAndAnEmptyList) {
    TOpcionesBas o = Inicial();
    o.agrupado = true;
    o.base.tipo = TTipoBien::Mueble;
    o.base.articuloIni = QStringLiteral("A001"), o.base.articuloFin = QStringLiteral("A011");
    // Order by account: A011 (none) first without heading, then 167001 (A001, A009), 167002 (A002),
    // 831510 (A005), 150501 (A008) in text order: 150501, 167001, 167002, 831510.
    sheet::XlsxReader h = hoja(o);
    EXPECT_EQ(h.cell(QStringLiteral("A7")).text, QStringLiteral("A011")) << "no heading for an empty account";
    // A heading appears when the account changes and takes a row of its own, so the assets move
    // down: heading in 8, A008 in 9, heading in 10, then A001 and A009 in 11 and 12 under the same
    // one.
    EXPECT_EQ(h.cell(QStringLiteral("A8")).text, QStringLiteral("150501"));
    EXPECT_TRUE(h.cell(QStringLiteral("A8")).style.bold);
    EXPECT_EQ(h.cell(QStringLiteral("B8")).text, QStringLiteral("BIENES PARA LA VENTA"));
    EXPECT_EQ(h.cell(QStringLiteral("A9")).text, QStringLiteral("A008"));
    EXPECT_EQ(h.cell(QStringLiteral("A10")).text, QStringLiteral("167001"));
    EXPECT_EQ(h.cell(QStringLiteral("A11")).text, QStringLiteral("A001"));
    EXPECT_EQ(h.cell(QStringLiteral("A12")).text, QStringLiteral("A009"));

    o = Inicial();
    o.caracteristicas = true;
    o.base.articuloIni = o.base.articuloFin = QStringLiteral("A001");
    h = hoja(o);
    // The characteristics take a merged row below their asset. The sheet's text has no line end
    // after the model, where the row variable has one.
    EXPECT_TRUE(h.merges().contains(QStringLiteral("B8:D8")));
    EXPECT_EQ(h.cell(QStringLiteral("B8")).text,
              QStringLiteral("Factura Compra :F-7 -  Fecha Compra :01/06/2023\nMarca    : HP\nModelo   : Z1"));
    EXPECT_EQ(h.rowHeight(7), std::optional<double>(102));
    // Row 7 is the asset, 8 its characteristics and 9 is blank, which puts the totals in 10.
    EXPECT_EQ(h.cell(QStringLiteral("E10")).number, 1200) << "one empty row, then the totals";
    o.extendido = true;
    h = hoja(o);
    // The extended list writes no characteristics row or gap, so the totals follow the asset
    // directly.
    EXPECT_EQ(h.cell(QStringLiteral("C8")).text, QStringLiteral("TOTAL")) << "no characteristics when extended";

    // The options start from the type's own defaults here and not from Inicial. No asset matches,
    // so the totals move up to row 7 and must be numbers, 0 for the cost, and not empty cells.
    o = {};
    o.base.articuloIni = o.base.articuloFin = QStringLiteral("NADA");
    o.valorizaciones = true;
    h = hoja(o);
    EXPECT_EQ(h.cell(QStringLiteral("C7")).text, QStringLiteral("TOTAL"));
    EXPECT_EQ(h.cell(QStringLiteral("E7")).number, 0);
    EXPECT_EQ(h.cell(QStringLiteral("G7")).kind, sheet::CellValue::Kind::Number);
}

TEST_F(RepBasArticulosTest, TheDialogWalksItsFieldsAndOptionsAndItsRulesEnableAndClear) {
    TRepBasArticulos dialogo(m_global);
    MostrarActiva(dialogo);
    QStringList orden{foco()};
    // The limit of 50 steps ends the walk if the focus goes round without reaching the print
    // button; the comparison then fails instead of the test hanging.
    while (orden.last() != u"Btnimprimir" && orden.size() < 50) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        orden << foco();
    }
    EXPECT_EQ(
        orden,
        QStringList({"EdArticuloini",  "EdArticulofin",   "EdPUCini",           "EdPUCfin",         "Edservini",
                     "Edservfin",      "EdGrupoini",      "Edgrupofin",         "edTipoEquipo",     "cmbtipo",
                     "cmbEstado",      "EdUbicacion",     "Edmatricula",        "EdEscritura",      "Edproveedor",
                     "CmbEstadoAdm",   "chkcaract",       "chkalfabeticamente", "chkServicio",      "Chkartagrupcc",
                     "ChkSinDetArt",   "ChkMostrarBajas", "ChkSoloArtExc",      "ChKArtServBod",    "Chkexist0",
                     "chkSoloLeasing", "chkSoloComodato", "chktodos",           "chkValdesval",     "chkVutilSal",
                     "chkNIIF",        "chkDetComp",      "ChkSoloValyDes",     "ChkListExtendido", "Edtitulo",
                     "Btnimprimir"}));
    // Without the NIIF box, the useful-life box goes on to the components box.
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    // The second dialog is built after the variable is written, so it opens with the changed set
    // of boxes; the first one was built under the old value.
    TRepBasArticulos oficial(m_global);
    MostrarActiva(oficial);
    Hijo<QCheckBox>(oficial, "chkVutilSal")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("chkDetComp"));
}

TEST_F(RepBasArticulosTest, TheDialogsRulesOfTypeRealEstateWriteOffsAndTenure) {
    TRepBasArticulos dialogo(m_global);
    MostrarActiva(dialogo);
    auto* tipo = Hijo<QComboBox>(dialogo, "cmbtipo");
    auto* zavo = Hijo<QCheckBox>(dialogo, "ChkZAVO");
    auto* soloNumero = Hijo<QCheckBox>(dialogo, "ChkSoloNumero");
    auto* sinNumero = Hijo<QCheckBox>(dialogo, "ChkSinNumero");
    EXPECT_FALSE(zavo->isEnabled());
    EXPECT_FALSE(Hijo<QCheckBox>(dialogo, "chkExcluirConfImpl")->isEnabled());
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "EdPUCfin")->text(), QString());
    EXPECT_EQ(Hijo<QLineEdit>(dialogo, "Edgrupofin")->text(), QStringLiteral("ZZ"));
    // Codes in capitals but the group and the equipment type; the asset, account and group starts
    // copy themselves into their ends ("ZZ" when empty), the service start does not.
    const struct {
        // The columns are the start field, its end, what is typed, what the start then shows and
        // what the end holds after leaving. edTipoEquipo has no end, so it names itself and must
        // keep its code unchanged.
        const char *inicio, *fin, *tecleado, *queda, *alSalir;
    } campos[] = {{"EdArticuloini", "EdArticulofin", "a1", "A1", "A1"},
                  {"EdPUCini", "EdPUCfin", "", "", "ZZ"},
                  {"Edservini", "Edservfin", "s1", "S1", ""},
                  {"EdGrupoini", "Edgrupofin", "g1", "g1", "g1"},
                  {"edTipoEquipo", "edTipoEquipo", "te1", "te1", "te1"}};
    for (const auto& c : campos) {
        SCOPED_TRACE(c.inicio);
        auto* inicio = Hijo<QLineEdit>(dialogo, c.inicio);
        inicio->setFocus();
        // The capitals must show while typing, a1 as A1 before Return is pressed; leaving the
        // field with Return is what fills the end.
        QTest::keyClicks(inicio, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(inicio->text(), QString::fromLatin1(c.queda));
        QTest::keyClick(inicio, Qt::Key_Return);
        EXPECT_EQ(Hijo<QLineEdit>(dialogo, c.fin)->text(), QString::fromLatin1(c.alSalir));
        inicio->clear();
    }
    // The answer is queued before Space opens the search window, since the modal call takes its
    // result from here.
    m_vista.answerModal(QStringLiteral("TTipoEquipo"), {true, {{QStringLiteral("codigo"), QStringLiteral("te1")}}});
    auto* tipoEquipo = Hijo<QLineEdit>(dialogo, "edTipoEquipo");
    tipoEquipo->clear();
    tipoEquipo->setFocus();
    QTest::keyClick(tipoEquipo, Qt::Key_Space);
    EXPECT_EQ(tipoEquipo->text(), QStringLiteral("te1"));
    tipoEquipo->clear();
    EXPECT_FALSE(soloNumero->isEnabled()) << "disabled at creation";
    EXPECT_FALSE(sinNumero->isEnabled());
    // The deed boxes were disabled at creation and react to a change of type. Setting the index to
    // 2 first makes the return to 0 a change; a combo box signals nothing when its index stays the
    // same.
    tipo->setCurrentIndex(2);
    tipo->setCurrentIndex(0);
    EXPECT_TRUE(soloNumero->isEnabled());
    EXPECT_FALSE(zavo->isEnabled());
    soloNumero->click();
    sinNumero->click();
    EXPECT_FALSE(soloNumero->isChecked()) << "each deed box clears the other";
    // Choosing movables clears the deed box as well as disabling it, so no deed condition stays
    // set behind a disabled box.
    tipo->setCurrentIndex(1);
    EXPECT_FALSE(sinNumero->isChecked());
    EXPECT_FALSE(sinNumero->isEnabled());
    EXPECT_FALSE(Hijo<QLineEdit>(dialogo, "Edmatricula")->isEnabled());
    tipo->setCurrentIndex(2);
    EXPECT_TRUE(zavo->isEnabled());
    EXPECT_TRUE(Hijo<QLineEdit>(dialogo, "EdEscritura")->isEnabled());
    auto* extendido = Hijo<QCheckBox>(dialogo, "ChkListExtendido");
    extendido->setChecked(true);
    // With the real-estate box set the spreadsheet button stays enabled and the print button does
    // not. The extended box is disabled but keeps its mark, which is still there when the
    // real-estate box is released.
    zavo->click();
    EXPECT_FALSE(Hijo<QPushButton>(dialogo, "Btnimprimir")->isEnabled());
    EXPECT_TRUE(Hijo<QPushButton>(dialogo, "BtnImpExcel")->isEnabled());
    EXPECT_FALSE(extendido->isEnabled());
    EXPECT_TRUE(extendido->isChecked()) << "no box changes its checked state";
    zavo->click();
    EXPECT_TRUE(extendido->isEnabled());
    EXPECT_TRUE(Hijo<QPushButton>(dialogo, "Btnimprimir")->isEnabled());

    auto* bajas = Hijo<QCheckBox>(dialogo, "ChkMostrarBajas");
    auto* excluir = Hijo<QCheckBox>(dialogo, "chkExcluirConfImpl");
    bajas->click();
    EXPECT_TRUE(excluir->isEnabled());
    excluir->click();
    // Releasing the write-off box clears the dependent one too, unlike the real-estate box above,
    // which keeps the state of what it disables.
    bajas->click();
    EXPECT_FALSE(excluir->isEnabled());
    EXPECT_FALSE(excluir->isChecked());

    auto* leasing = Hijo<QCheckBox>(dialogo, "chkSoloLeasing");
    auto* comodato = Hijo<QCheckBox>(dialogo, "chkSoloComodato");
    comodato->setChecked(true);
    EXPECT_FALSE(leasing->isEnabled());
    comodato->setChecked(false);
    leasing->setFocus();
    // Space toggles the box as a user would. While one tenure box is checked the other is
    // disabled, so leasing alone and loan alone cannot both be asked for.
    QTest::keyClick(leasing, Qt::Key_Space);
    EXPECT_TRUE(leasing->isChecked());
    EXPECT_FALSE(comodato->isEnabled());
    QTest::keyClick(leasing, Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("Edtitulo")) << "the loan box disabled: on to the title";
    QTest::keyClick(leasing, Qt::Key_Space);
    EXPECT_FALSE(leasing->isChecked());

    auto* todos = Hijo<QCheckBox>(dialogo, "chktodos");
    auto* agrupado = Hijo<QCheckBox>(dialogo, "Chkartagrupcc");
    agrupado->setChecked(true);
    // chktodos disables the grouping box without clearing it. Return from chkServicio then passes
    // over the disabled boxes and lands on chktodos.
    todos->click();
    EXPECT_FALSE(agrupado->isEnabled());
    EXPECT_TRUE(agrupado->isChecked());
    Hijo<QCheckBox>(dialogo, "chkServicio")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(foco(), QStringLiteral("chktodos")) << "the disabled boxes skipped";
}

TEST_F(RepBasArticulosTest, EachUnknownCodeIsRefusedWithItsFieldFocusedAndNothingPrinted) {
    TRepBasArticulos dialogo(m_global);
    MostrarActiva(dialogo);
    const struct {
        const char *campo, *mensaje;
    } casos[] = {{"edTipoEquipo", "Código de Tipo de Equipo Invalido."},
                 {"Edproveedor", "Código de Proveedor Invalido."},
                 {"EdUbicacion", "Código de Ubicación Invalido."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        Hijo<QLineEdit>(dialogo, c.campo)->setText(QStringLiteral("NOEXISTE"));
        m_vista.clearCalls();
        EXPECT_EQ(imprimir(dialogo), QString());
        EXPECT_EQ(m_vista.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
        ASSERT_EQ(m_vista.messages().size(), 1u);
        EXPECT_EQ(m_vista.messages()[0].kind, interaction::MessageKind::Warning);
        EXPECT_EQ(foco(), QString::fromLatin1(c.campo));
        // The field is emptied so that the next pass meets its own wrong code and one message; a
        // code left behind could be refused again.
        Hijo<QLineEdit>(dialogo, c.campo)->clear();
    }
    // The known codes: the equipment type as typed, the supplier by its tax number, the location.
    Hijo<QLineEdit>(dialogo, "edTipoEquipo")->setText(QStringLiteral("te1"));
    // A009 is a principal asset, whose row the print hides unless components are detailed, so the
    // box is set before looking for it.
    Hijo<QCheckBox>(dialogo, "chkDetComp")->setChecked(true);
    const QString texto = imprimir(dialogo);
    EXPECT_TRUE(texto.contains(QStringLiteral("A009"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("A001")));
}

TEST_F(RepBasArticulosTest, ThePrintHidesPrincipalRowsUnlessDetailedAndTurnsLandscapeWithValuations) {
    TRepBasArticulos dialogo(m_global);
    MostrarActiva(dialogo);
    // The first print takes the dialog as it opens: portrait, principal assets hidden and out of
    // the total, no total value column.
    QString texto = imprimir(dialogo);
    ASSERT_FALSE(texto.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Listado de Bienes - RepAF_BasArticulos.fr3"));
    EXPECT_LT(m_vista.m_paginas.last().width(), m_vista.m_paginas.last().height()) << "portrait";
    EXPECT_TRUE(texto.contains(QStringLiteral("LISTADO DE BIENES")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Dozaviv Izuvi")));
    EXPECT_FALSE(texto.contains(QStringLiteral("A009"))) << "the principal asset hidden";
    EXPECT_FALSE(texto.contains(QStringLiteral("VALOR TOTAL")));
    // 1,200 × 5 + 6,000 + 50,000, the principal asset out of the total.
    EXPECT_TRUE(texto.contains(QStringLiteral("62,000.00"))) << texto.toStdString();

    // Both boxes change the sums: detailing the components brings in A009, 62,000 + 1,200 =
    // 63,200, and the valuations add the desk's 100, 63,300. The valuations also add the VALOR
    // TOTAL column and turn the page.
    Hijo<QCheckBox>(dialogo, "chkValdesval")->setChecked(true);
    Hijo<QCheckBox>(dialogo, "chkDetComp")->setChecked(true);
    texto = imprimir(dialogo);
    EXPECT_GT(m_vista.m_paginas.last().width(), m_vista.m_paginas.last().height()) << "landscape";
    EXPECT_TRUE(texto.contains(QStringLiteral("VALOR TOTAL")));
    EXPECT_TRUE(texto.contains(QStringLiteral("A009")));
    EXPECT_TRUE(texto.contains(QStringLiteral("63,200.00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("63,300.00"))) << "with the desk's increase";

    // Valuations go off again so that the grouped layout is seen with the characteristics;
    // chkDetComp stays checked from before.
    Hijo<QCheckBox>(dialogo, "chkValdesval")->setChecked(false);
    Hijo<QCheckBox>(dialogo, "chkcaract")->setChecked(true);
    Hijo<QCheckBox>(dialogo, "Chkartagrupcc")->setChecked(true);
    texto = imprimir(dialogo);
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Listado de Bienes - RepAF_BasArticulosAgrup.fr3"));
    EXPECT_TRUE(texto.contains(QStringLiteral("HP")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Z1")));
    EXPECT_TRUE(texto.contains(QStringLiteral("EQUIPO PROPIO")));
    // Without detail the asset rows disappear while the account name stays, so A001 must be gone
    // and EQUIPO PROPIO still present.
    Hijo<QCheckBox>(dialogo, "ChkSinDetArt")->setChecked(true);
    texto = imprimir(dialogo);
    EXPECT_EQ(m_vista.m_nombres.last(), QStringLiteral("Listado de Bienes - RepAF_BasArticulosAgrupSinDet.fr3"));
    EXPECT_FALSE(texto.contains(QStringLiteral("A001")));
    EXPECT_TRUE(texto.contains(QStringLiteral("EQUIPO PROPIO")));
}

TEST_F(RepBasArticulosTest, TheRealEstateBoxWritesTheWorkbookFromTheListsRowsAndClosesTheDialog) {
    // The workbook takes the rows of the list. With LEASING emptied A003 is expected among them,
    // beside A015, which gives two immovables with different units: FAN here, MT2 from SetUp.
    m_datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET LEASING = NULL WHERE MATID = 103"));
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO MATERIALSELF (MATID, TIPOI, UNI_MEDIDA_CONSTRU) VALUES (103, 'C', 'FAN')"));
    TRepBasArticulos dialogo(m_global);
    MostrarActiva(dialogo);
    // The type comes first: the real-estate box is enabled for immovables, and a click on a
    // disabled box does nothing.
    Hijo<QComboBox>(dialogo, "cmbtipo")->setCurrentIndex(2);
    Hijo<QCheckBox>(dialogo, "ChkZAVO")->click();
    // A spreadsheet program is configured so that opening the finished workbook is recorded as a
    // program call, whose first argument is the file's path.
    interaction::ExternalPrograms hojas;
    hojas.setProgram(interaction::ProgramRole::Spreadsheet, QStringLiteral("hoja"));
    m_vista.setPrograms(hojas);
    m_vista.clearCalls();
    Hijo<QPushButton>(dialogo, "BtnImpExcel")->click();
    QString libro;
    for (const interaction::Call& c : m_vista.calls())
        if (c.kind == interaction::Call::Kind::Program)
            libro = c.programArguments.value(0);
    ASSERT_FALSE(libro.isEmpty()) << m_vista.transcript().join(u'\n').toStdString();
    EXPECT_EQ(m_vista.messageTexts(), (QStringList{QStringLiteral("Proceso Finalizado con Exito!!!"),
                                                   QStringLiteral("Se creó el archivo:\n") + libro}));
    EXPECT_TRUE(QFileInfo(libro).fileName().startsWith(QStringLiteral("ZAVO-")));
    const sheet::XlsxReader primera(libro, 0);
    EXPECT_EQ(primera.cell(QStringLiteral("A2")).text, QStringLiteral("A003"));
    EXPECT_EQ(primera.cell(QStringLiteral("A3")).text, QStringLiteral("A015"));
    EXPECT_EQ(primera.cell(QStringLiteral("A4")).kind, sheet::CellValue::Kind::Empty);
    EXPECT_FALSE(dialogo.isVisible()) << "closed once the workbook is written";
    // The built-area unit as stored but "FAN", wherever the real-estate dialog writes it.
    bool fanegadas = false, mt2 = false, cedula = false, chip = false;
    // The flags gather over eight sheets, so the test does not fix the sheet or column where a
    // datum stands. Rows start at 1, past the headings.
    for (int h = 0; h < 8; ++h) {
        const sheet::XlsxReader hoja(libro, h);
        for (int r = 1; r < hoja.rowCount(); ++r)
            for (int c = 0; c < hoja.columnCount(); ++c) {
                fanegadas = fanegadas || hoja.cell(r, c).text == u"FANEGADAS";
                mt2 = mt2 || hoja.cell(r, c).text == u"MT2";
                const sheet::CellValue v = hoja.cell(r, c);
                // Value and format are checked together: the zeros of 00123 must be there, and the
                // cell must be marked as text with @.
                cedula = cedula || (v.text == u"00123" && v.style.numberFormat == u"@");
                chip = chip || (v.text == u"0099" && v.style.numberFormat == u"@");
            }
    }
    EXPECT_TRUE(fanegadas);
    EXPECT_TRUE(mt2) << "MT2 kept as stored";
    EXPECT_TRUE(cedula) << "codes keep their leading zeros as text";
    EXPECT_TRUE(chip);
}

TEST_F(RepBasArticulosTest, TheDialogShowsEveryControlWholeAndItsMenuItemIsEnabled) {
    TRepBasArticulos dialogo(m_global);
    MostrarActiva(dialogo);
    // Revisar returns the faults it finds in the arrangement of the controls, so an empty list is
    // the pass.
    EXPECT_EQ(disposicion::Revisar(dialogo, dialogo.objectName()), QStringList());
    // The picture is saved when the environment variable is set; a plain run skips it.
    if (qEnvironmentVariableIsSet("BIENOR_CAPTURA"))
        dialogo.grab().save(qEnvironmentVariable("BIENOR_CAPTURA"));
    interaction::ModalWindows ventanas;
    RegistrarReportes(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TRepBasArticulos")));
}

} // namespace
