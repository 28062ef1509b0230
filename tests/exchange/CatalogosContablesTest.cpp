/*
 * Runs the data import against databases built for the test and checks what reaches the company's
 * tables, the warning list, the messages shown to the user and the audit trail. The fixture fills
 * both databases with rows chosen so that some accounts and third parties match, some are unknown
 * to the company and some are missing altogether. A test then picks the groups, the catalogue
 * boxes and add or update mode through importar, and reads the outcome back with filas, cuenta and
 * advertencias. Ids differ between the two databases, so references are compared by account code
 * or tax number.
 */
#include "exchange/U_ImportacionDatos.h"

#include "tests/support/EmpresaPrueba.h"
#include "tests/support/LibroPrueba.h"

#include <gtest/gtest.h>

// The catalogues of the accounting database imported into a company whose chart holds 1105, 1110
// and 1635 and whose third parties hold 800; the accounting database's chart also has 9999.
class ImportarCatalogos : public EmpresaPrueba {
protected:
    // The base SetUp has to run first: everything below works on m_datos and its company database.
    // The accounting connection needs its credentials and location before it is opened, and must
    // be open before the rows can be inserted.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        const QString ruta = crearContable();
        m_datos.BDContable.setCredentials(m_datos.Credenciales());
        m_datos.BDContable.setLocation(ruta);
        m_datos.BDContable.open();
        // The run connects the sibling database first; these groups read nothing of it.
        m_rutaZarn = crearZarn();
        // The last column of SERVICIO is the TERID of its responsible: 10 has the number 800 that
        // the company knows, 11 has a blank number, 12 has 900 that the company lacks, 99 is no
        // third party at all, and S5 has none. In GCMAT the last two columns are PUCIDs, first the
        // warehouse inventory account and then the inventory account, so G1 is complete, G2 lacks
        // the first, G3 points at 9999 for the second and G4 fails on both.
        for (const char* sql : {
                 "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (1, '1105', 'CAJA')",
                 "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (2, '1110', 'BANCOS')",
                 "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (3, '1635', 'EQUIPO')",
                 "INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (4, '9999', 'SOLO OFICIAL')",
                 "INSERT INTO TERCEROS (TERID, NIT, NOMBRE) VALUES (10, '800', 'ANA')",
                 "INSERT INTO TERCEROS (TERID, NIT, NOMBRE) VALUES (11, ' ', 'SIN NIT')",
                 "INSERT INTO TERCEROS (TERID, NIT, NOMBRE) VALUES (12, '900', 'OTRA')",
                 "INSERT INTO SERVICIO VALUES (1, 'S1', 'SERVICIO \"UNO\"', 10)",
                 "INSERT INTO SERVICIO VALUES (2, 'S2', 'DOS', 11)",
                 "INSERT INTO SERVICIO VALUES (3, 'S3', 'TRES', 99)",
                 "INSERT INTO SERVICIO VALUES (4, 'S4', 'CUATRO', 12)",
                 "INSERT INTO SERVICIO VALUES (5, 'S5', 'CINCO', NULL)",
                 "INSERT INTO GCMAT VALUES (1, 'G1', 'COMPLETO', 1, 3)",
                 "INSERT INTO GCMAT VALUES (2, 'G2', 'SIN BODEGA', NULL, 3)",
                 "INSERT INTO GCMAT VALUES (3, 'G3', 'SERVICIO AJENO', 1, 4)",
                 "INSERT INTO GCMAT VALUES (4, 'G4', 'NINGUNA', NULL, 4)",
                 "INSERT INTO GRUPMAT VALUES (1, '00', 'SISTEMA')",
                 "INSERT INTO GRUPMAT VALUES (2, '01', 'MUEBLES')",
                 "INSERT INTO AREAD (AREADID, CODAREAD, NOMAREAD) VALUES (2, '00', 'SISTEMA')",
                 "INSERT INTO AREAD (AREADID, CODAREAD, NOMAREAD) VALUES (3, 'A1', 'AREA UNO')",
                 "INSERT INTO TIPOICA2 VALUES (1, '00', 'SISTEMA', 0, NULL, '00')",
                 "INSERT INTO TIPOICA2 VALUES (2, 'I1', 'COMERCIO', 0.5, 2, 'A1')",
                 "INSERT INTO TIPOICA2 VALUES (3, 'I2', 'SIN CUENTA', 1.25, 4, 'A2')",
                 "INSERT INTO CENTROS (CENID, NRO, DESCRIP) VALUES (2, 'C2', 'CENTRO DOS')",
                 "INSERT INTO BANCO VALUES (1, 'B1', 'BANCO UNO', '123', 4)",
                 "INSERT INTO BANCO VALUES (2, 'B2', 'BANCO DOS', '456', 2)",
                 "INSERT INTO CONCEPTO VALUES (1, 'K1', 'I', 'CONCEPTO', 1, 'S', 2)",
                 "INSERT INTO CALIBRE VALUES (1, 'C9', 'NUEVE MM')",
                 "INSERT INTO MODELOARM VALUES (1, 'M1', 'MODELO')",
                 "INSERT INTO MARCAARM VALUES (1, 'A1', 'MARCA ARMA')",
                 "INSERT INTO MARCAVEH VALUES (1, 'V1', 'MARCA CARRO')",
                 "INSERT INTO CLASEVEH VALUES (1, 'K1', 'CAMPERO')",
                 "INSERT INTO COLOR VALUES (1, 'R', 'ROJO')",
                 "INSERT INTO ZONAS VALUES (1, 'Z1', 'NORTE')",
                 "INSERT INTO CIUDANE VALUES (1, '05001', 'MEDELLIN', 'ANTIOQUIA')",
             })
            m_datos.BDContable.execute(QString::fromUtf8(sql));
        // No PUCID or TERID is given here, so the company assigns its own and the import has to
        // match by CODIGO and NIT. Account 9999 and number 900 are left out so that references to
        // them find nothing.
        for (const char* sql : {"INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('1105', 'CAJA')",
                                "INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('1110', 'BANCOS')",
                                "INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('1635', 'EQUIPO')",
                                "INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('800', '800', 'ANA')"})
            m_datos.BDActual.execute(QString::fromUtf8(sql));
    }

    // Built from the importer's own list of catalogues, so a catalogue added there is also checked
    // in the tests that use this set.
    QSet<QString> todos() const {
        QSet<QString> c;
        for (const TCatalogoContable& t : CatalogosContables())
            c.insert(QString::fromLatin1(t.casilla));
        return c;
    }
    // The recorded calls are cleared first, so the messages and progress a test reads afterwards
    // belong to this run alone, even when the test imports twice.
    void importar(bool otros, bool hojaVida, const QSet<QString>& catalogos, bool actualizar = false) {
        m_ui.clearCalls();
        ImportarDatos(m_global,
                      {.actualizar = actualizar, .otros = otros, .hojaVida = hojaVida, .catalogos = catalogos});
    }
    QStringList filas(const QString& sql) { return PrimeraColumna(m_datos.BDActual, sql); }
    // Turns a PUCID stored in the company into its account code, because the number itself cannot
    // be predicted from the source. A NULL reference becomes "-", which keeps a missing account
    // apart from a real code.
    QString cuenta(const QVariant& pucId) {
        return pucId.isNull()
                   ? QStringLiteral("-")
                   : m_datos.BDActual.scalar(QStringLiteral("SELECT CODIGO FROM PLANCUENTAS WHERE PUCID = ?"), {pucId})
                         .toString();
    }
    QString m_rutaZarn;
    // The first line of a non-empty list is dropped so that sizes and positions count the warnings
    // themselves. A run without warnings gives an empty list.
    QStringList advertencias() {
        QStringList a = LineasAdvertencias(m_global);
        if (!a.isEmpty())
            a.removeFirst();
        return a;
    }
};

// What each catalogue leaves in the company, with every box of both groups checked, in add mode.
TEST_F(ImportarCatalogos, EveryCatalogueAddsItsRowsWithTheirAccountsAndWarnings) {
    // No catalogue row of the source has been imported before this run, so the lists below hold
    // just what it adds plus the rows a new company already has, such as "1:GENERAL".
    importar(true, true, todos());
    // Each query joins the columns of a row with ':' into one text, with "-" for a reference that
    // may be NULL, so a whole row is compared as one string.
    struct Caso {
        const char* consulta;
        QStringList filas;
    };
    // An unknown reference is treated differently by catalogue. Services S4 and S5 arrive without
    // a responsible, and I2 and B1 arrive without the account 9999, all of them silently, but a
    // group missing either account is left out, so only G1 remains. The source row C2 of CENTROS
    // appears in both UNIDADF and CENTROS. Quotes are removed from the name of S1, and PORCICA is
    // read times 100, so 0.5 shows as 50 and 1.25 as 125.
    const Caso casos[] = {
        {"SELECT CODIGO || ':' || NOMBRE FROM UNIDADF WHERE CODIGO <> '00' ORDER BY CODIGO",
         {"1:GENERAL", "C2:CENTRO DOS"}},
        {"SELECT s.CODSERVI || ':' || s.NOMSERVI || ':' || COALESCE(t.NIT, '-') FROM SERVICIO s LEFT JOIN TERCEROS t "
         "ON t.TERID = s.TERID WHERE s.CODSERVI <> '00' ORDER BY s.CODSERVI",
         {"S1:SERVICIO UNO:800", "S4:CUATRO:-", "S5:CINCO:-"}},
        {"SELECT g.CODIGO || ':' || g.DESCRIP || ':' || i.CODIGO || ':' || b.CODIGO FROM GCMAT g JOIN PLANCUENTAS i ON "
         "i.PUCID = g.CTA_INV JOIN PLANCUENTAS b ON b.PUCID = g.CTA_INV_BO ORDER BY g.CODIGO",
         {"G1:COMPLETO:1635:1105"}},
        {"SELECT CODIGO || ':' || DESCRIP FROM GRUPMAT ORDER BY CODIGO", {"00:SISTEMA", "01:MUEBLES"}},
        // The source rows of code "00" are never read.
        {"SELECT COUNT(*) FROM AREAD WHERE CODAREAD = '00'", {"1"}},
        {"SELECT COUNT(*) FROM TIPOICA2 WHERE CODICA = '00'", {"0"}},
        {"SELECT TRIM(CODAREAD) || ':' || NOMAREAD FROM AREAD WHERE CODAREAD <> '00' ORDER BY CODAREAD",
         {"1:GENERAL", "A1:AREA UNO"}},
        {"SELECT i.CODICA || ':' || TRIM(i.ACTIVIDAD) || ':' || CAST(i.PORCICA * 100 AS INTEGER) || ':' || "
         "COALESCE(p.CODIGO, '-') || ':' || i.CODACT FROM TIPOICA2 i LEFT JOIN PLANCUENTAS p ON p.PUCID = i.PUCID "
         "WHERE i.CODICA <> '00' ORDER BY i.CODICA",
         {"I1:COMERCIO:50:1110:A1", "I2:SIN CUENTA:125:-:A2"}},
        {"SELECT TRIM(CODCEN) || ':' || TRIM(DESCEN) FROM CENTROS WHERE CODCEN <> '00' ORDER BY CODCEN",
         {"1:GENERAL", "C2:CENTRO DOS"}},
        {"SELECT b.CODIGO || ':' || b.NOMBRE || ':' || b.NROCTABCO || ':' || COALESCE(p.CODIGO, '-') FROM BANCO b "
         "LEFT JOIN PLANCUENTAS p ON p.PUCID = b.PUCID ORDER BY b.CODIGO",
         {"B1:BANCO UNO:123:-", "B2:BANCO DOS:456:1110"}},
        {"SELECT CODIGO FROM CONCEPTO", {}},
        {"SELECT CODIGO || ':' || NOMBRE FROM CALIBRE", {"C9:NUEVE MM"}},
        {"SELECT CODIGO || ':' || NOMBRE FROM MODELOARM", {"M1:MODELO"}},
        {"SELECT CODIGO || ':' || NOMBRE FROM MARCAARM", {"A1:MARCA ARMA"}},
        {"SELECT CODIGO || ':' || NOMBRE FROM MARCAVEH", {"V1:MARCA CARRO"}},
        {"SELECT CODIGO || ':' || NOMBRE FROM CLASEVEH", {"K1:CAMPERO"}},
        {"SELECT CODIGO || ':' || NOMBRE FROM COLOR", {"R:ROJO"}},
        {"SELECT TRIM(CODIGO) || ':' || TRIM(NOMBRE) FROM ZONAS WHERE CODIGO <> '00'", {"Z1:NORTE"}},
        {"SELECT TRIM(CODIGO) || ':' || TRIM(NOMBRE) || ':' || DEPARTAMENTO FROM CIUDANE WHERE CODIGO <> '00'",
         {"05001:MEDELLIN:ANTIOQUIA"}},
    };
    // The query is put in the trace because one failing comparison would otherwise not tell which
    // catalogue it belongs to.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.consulta);
        EXPECT_EQ(filas(QString::fromUtf8(c.consulta)), c.filas);
    }
    // Seven warnings: two services, four from the groups and one concept. The size is asserted
    // before the positions below are read, since reading past the end of the list would be
    // invalid.
    const QStringList avisos = advertencias();
    ASSERT_EQ(avisos.size(), 7) << avisos.join(u'\n').toStdString();
    // S3 shows an empty name where S2 shows SIN NIT, because TERID 99 has no row to take a name
    // from. S4 gives no warning although the company lacks number 900: the warning depends on the
    // source having a usable tax number.
    EXPECT_EQ(avisos.mid(0, 2),
              (QStringList{" Para el Servicio S2 en la Base de Datos Oficial  DOS no Existe  El Responsable  SIN NIT "
                           "Como Tercero En La Base De Datos de Dozaviv Izuvi ",
                           " Para el Servicio S3 en la Base de Datos Oficial  TRES no Existe  El Responsable   Como "
                           "Tercero En La Base De Datos de Dozaviv Izuvi "}))
        << "a responsible with no tax number, and one the accounting database does not have";
    // G2 fails on its empty warehouse account and G3 on 9999. G4 fails on both and gives both
    // texts, in that order. The text about 9999 does not name the group, so only its position ties
    // it to G3 or G4.
    EXPECT_EQ(avisos.mid(2, 4),
              (QStringList{"El grupo contable G2 No tiene configurada la cuenta Inventario en Bodega en la Base de "
                           "Datos Oficial",
                           "No existe la cuenta 9999 en la base de datos de Dozaviv Izuvi",
                           "El grupo contable G4 No tiene configurada la cuenta Inventario en Bodega en la Base de "
                           "Datos Oficial",
                           "No existe la cuenta 9999 en la base de datos de Dozaviv Izuvi"}))
        << "both accounts checked, so a group can give two warnings";
    // Only the start is compared, since what follows is the reason the insertion failed. The
    // refused concept does not stop the run: the other catalogues still have their rows.
    EXPECT_TRUE(avisos[6].startsWith(QStringLiteral(" No Puede Insertar o Actualizar el Concepto K1 Por la Siguiente "
                                                    "Razón: ")))
        << avisos[6].toStdString();
    // However many warnings there are, the user gets a single message, and the progress display is
    // hidden at the end of the run.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se Produjeron Advertencias al Importar Datos")});
    EXPECT_EQ(m_ui.progress().last(), QStringLiteral("progress hidden"));

    // The code lists with a unique code, added again: skipped without a warning.
    importar(false, true, {QStringLiteral("chkZona"), QStringLiteral("chkCiudad")});
    // Still one zone after the second import, so the repeated code was skipped. The warning list
    // is empty too, which shows that the seven warnings of the first run are not carried over.
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM ZONAS WHERE CODIGO <> '00'")).size(), 1);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
    EXPECT_TRUE(advertencias().isEmpty());
}

// The company starts with old versions of S4, G1, G3, K1 and B1, and the source has further
// services and groups that it lacks. B1 begins with a real account so that its replacement by NULL
// can be seen.
TEST_F(ImportarCatalogos, UpdateChangesTheMatchingRowsOnlyAndStillSkipsAGroupWithAWarning) {
    for (const char* sql : {"INSERT INTO SERVICIO (CODSERVI, NOMSERVI) VALUES ('S4', 'VIEJO')",
                            "INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES ('G1', 'VIEJA')",
                            "INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES ('G3', 'VIEJA')",
                            "INSERT INTO GRUPOCONCEPTO (GRUPOCONCEPTOID) VALUES (1)",
                            "INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, GRUPOCONCEPTOID) VALUES ('K1', 'E', "
                            "'VIEJO', 1)",
                            "INSERT INTO BANCO (CODIGO, NOMBRE, PUCID) SELECT 'B1', 'VIEJO', MIN(PUCID) FROM "
                            "PLANCUENTAS"})
        m_datos.BDActual.execute(QString::fromUtf8(sql));
    // The four boxes belong to the first group, so the second can stay off. The last argument
    // selects update mode.
    importar(true, false,
             {QStringLiteral("chkservicios"), QStringLiteral("chkgrupos"), QStringLiteral("chkConceptos"),
              QStringLiteral("chkBancos")},
             true);
    EXPECT_EQ(filas(QStringLiteral("SELECT CODSERVI || ':' || NOMSERVI FROM SERVICIO WHERE CODSERVI <> '00'")),
              QStringList{"S4:CUATRO"})
        << "a service the company lacks is not created";
    // G3 exists in both databases, but its inventory account is 9999, so its old description
    // stays. G2 and G4 are not created.
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO || ':' || DESCRIP FROM GCMAT WHERE CODIGO <> '00' ORDER BY 1")),
              (QStringList{"G1:COMPLETO", "G3:VIEJA"}))
        << "a group with a warning is skipped also when only its description would change";
    // TIPOIE and DESCRIP are read as one text: 'E' and VIEJO have become 'I' and CONCEPTO. The
    // same concept that add mode refused is accepted here.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT TIPOIE || DESCRIP FROM CONCEPTO WHERE CODIGO = 'K1'")),
              QVariant(QStringLiteral("ICONCEPTO")));
    EXPECT_EQ(cuenta(m_datos.BDActual.scalar(QStringLiteral("SELECT CTAVAL FROM CONCEPTO WHERE CODIGO = 'K1'"))),
              QStringLiteral("1105"));
    EXPECT_EQ(cuenta(m_datos.BDActual.scalar(QStringLiteral("SELECT PUCID FROM BANCO WHERE CODIGO = 'B1'"))),
              QStringLiteral("-"))
        << "an account the company's chart lacks is stored as NULL";
    // Two for the services S2 and S3 and four for the groups G2, G3 and G4, the last giving two.
    // Source rows are checked even when the company has no row to update, as with S2 and S3.
    EXPECT_EQ(advertencias().size(), 6);
}

// All boxes but one are checked while the first group is off, so services and UNIDADF staying
// empty shows that the group switch overrides its boxes. CALIBRE, from the group that is on, is
// imported as usual.
TEST_F(ImportarCatalogos, AnUncheckedGroupRunsNothingOfItsCatalogues) {
    importar(false, true, todos() - QSet<QString>{QStringLiteral("chkZona")});
    EXPECT_EQ(filas(QStringLiteral("SELECT CODSERVI FROM SERVICIO WHERE CODSERVI <> '00'")), QStringList());
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM UNIDADF WHERE CODIGO <> '00'")), QStringList());
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM ZONAS WHERE CODIGO <> '00'")), QStringList())
        << "nor a box left cleared in a checked group";
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM CALIBRE")), QStringList{"C9"});
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
    // The audit row names the path of the sibling database, even though these groups take no data
    // from it.
    EXPECT_EQ(auditoria(), QStringList{QStringLiteral("Importar Datos de ") + m_rutaZarn});
}

// Closing the connection makes the first read fail. The run then ends with one error message
// instead of one for each catalogue, and CALIBRE shows that later catalogues were not imported
// either.
TEST_F(ImportarCatalogos, WithoutTheAccountingDatabaseTheFirstReadingStopsTheRun) {
    m_datos.BDContable.close();
    importar(true, true, todos());
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Error);
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM CALIBRE")), QStringList());
}
