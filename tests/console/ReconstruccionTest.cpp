/*
 * Checks the rebuild of a company database, which copies its rows into a temporary database of a
 * newer structure. ConectarTemporal() makes that database through the callback given by nueva(),
 * Reconstruir() copies the tables and closes it, and the test then opens it on its own to compare
 * rows and generators. Messages and progress are read from the recorded interface, and rows
 * refused or altered from errores.log in the test's folder. Structure changes must be set before
 * ConectarTemporal(), and the customer's files written before Reconstruir().
 */
#include "console/U_Reconstruccion.h"
#include "platform/db/Error.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDir>
#include <QFile>

namespace {

// A company made from the structure scripts in an installation made from its templates; the
// temporary database is made from the same kept template, then changed by `m_cambiosTemporal`
// (a newer structure), and the console's work folder is the test's folder.
class ReconstruccionTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        testsupport::writeInstallationTemplates(m_folder.path());
        m_global.Rutas = TRutas(m_folder.path());
        m_global.GrabaVariable(QStringLiteral("GRUTAUSUADMIN"), m_folder.path());
    }
    // The callback runs inside ConectarTemporal(), not here, and reads the fixture through this.
    // The list of changes may therefore be filled until that call, and the fixture must outlive
    // the object.
    std::unique_ptr<TReconstruccion> nueva() {
        return std::make_unique<TReconstruccion>(m_global, [this](db::Attachment& temporal) {
            testsupport::createFromTemplate(temporal, schema::Database::Company);
            for (const QString& sql : std::as_const(m_cambiosTemporal))
                temporal.execute(sql);
        });
    }
    void escribir(const QString& nombre, const QByteArray& texto) {
        // Makes subfolders such as "Especificos" when needed. Truncating lets a test write the
        // same file twice and leave only the second text.
        QDir().mkpath(QFileInfo(m_folder.file(nombre)).path());
        QFile f(m_folder.file(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    QString errores() {
        QFile f(m_folder.file(QStringLiteral("errores.log")));
        // A log that does not exist reads as empty text, so a test that expects errors has to look
        // for their wording.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Every row of the query, its columns joined by "|".
    static QStringList Filas(db::Attachment& base, const QString& consulta) {
        QStringList filas;
        // The transaction is declared before the statement so that the statement is destroyed
        // first, while its transaction still exists.
        db::Transaction tr(base);
        db::Statement q(base, consulta);
        q.execute(tr);
        while (q.next()) {
            QStringList campos;
            // A null is written out so that it differs from an empty text. Values are trimmed, so
            // the blanks that pad a CHAR column make no difference between two databases.
            for (int i = 0; i < q.columnCount(); ++i)
                campos << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString().trimmed());
            filas << campos.join(u'|');
        }
        return filas;
    }
    // The temporary database opened on its own after a rebuild closed it.
    std::unique_ptr<db::Attachment> temporal(const TReconstruccion& r) {
        auto t = std::make_unique<db::Attachment>(r.UbicacionTemporal(), m_datos.Credenciales());
        t->open();
        return t;
    }

    // Run in list order once the template is loaded. In the first test ZONAS is emptied before
    // required columns are added to it.
    QStringList m_cambiosTemporal;
};

TEST_F(ReconstruccionTest, ARebuildCopiesEveryRowAndValueIntoTheNewStructure) {
    db::Attachment& e = m_datos.BDActual;
    // The company lacks a table of the list and has a column the new structure lacks.
    e.execute(QStringLiteral("DROP TABLE IMPUTACI"));
    // VIEJA has no place in the new structure, so its values must be left behind without an error.
    e.execute(QStringLiteral("ALTER TABLE ZONAS ADD VIEJA VARCHAR(10)"));
    // Left null in the rows below, while the new structure requires it: the copy has to supply a
    // value although the company does have the column.
    e.execute(QStringLiteral("ALTER TABLE ZONAS ADD NREQ VARCHAR(5)"));
    // Keys below 1 and beyond two ranges.
    e.execute(QStringLiteral("DELETE FROM ZONAS"));
    // The copy goes by ranges of 50000 keys, so 50000 and 50001 stand on both sides of the first
    // border and 100001 just past the second. The doubled quotes store a name with quotes in it,
    // which must arrive unchanged.
    for (const int id : {-3, 0, 1, 50000, 50001, 100001, 120000})
        e.execute(QStringLiteral("INSERT INTO ZONAS (ZONAID, CODIGO, NOMBRE, VIEJA) VALUES (?, ?, 'Zona ''uno''', "
                                 "'vieja')"),
                  {id, QString::number(id)});
    // The time of day matters here: a copy that treated the column as a date alone would lose
    // 14:35:10.
    e.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, TIPOMOV, NUMERO, FECHA, DETALLE) VALUES (5, 'TR', '1', ?, "
                             "'con hora')"),
              {QDateTime(QDate(2024, 3, 12), QTime(14, 35, 10))});
    // A variable that belongs to this company, covered by the comparison of VARIOS below.
    m_global.GrabaVariable(QStringLiteral("GAF_PROPIA"), QStringLiteral("valor de la empresa"));
    // The new structure: required columns the company lacks, one it has as optional.
    m_cambiosTemporal = {QStringLiteral("DELETE FROM ZONAS"),
                         QStringLiteral("ALTER TABLE ZONAS ADD NTEXTO VARCHAR(5) NOT NULL"),
                         QStringLiteral("ALTER TABLE ZONAS ADD NFECHA TIMESTAMP NOT NULL"),
                         QStringLiteral("ALTER TABLE ZONAS ADD NNUMERO INTEGER NOT NULL"),
                         QStringLiteral("ALTER TABLE ZONAS ADD NOPCIONAL VARCHAR(5)"),
                         QStringLiteral("ALTER TABLE ZONAS ADD NREQ VARCHAR(5) NOT NULL")};

    auto r = nueva();
    ASSERT_TRUE(r->ConectarTemporal());
    // Cleared after connecting, so that what is checked next comes from the rebuild alone.
    m_ui.clearCalls();
    ASSERT_TRUE(r->Reconstruir(false));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_FALSE(r->HayErrores()) << errores().toStdString();
    // The rebuild has to close its connection, as the test now opens the same database itself.
    EXPECT_FALSE(r->Temporal().isOpen());

    auto t = temporal(*r);
    const QStringList zonas =
        Filas(*t, QStringLiteral("SELECT ZONAID, CODIGO, NOMBRE, NTEXTO, NFECHA, NNUMERO, NOPCIONAL, NREQ FROM ZONAS "
                                 "ORDER BY ZONAID"));
    QStringList esperadas;
    // Key 50001 becomes "50001|50001|Zona 'uno'|00|2000-01-01T00:00:00.000|1|<null>|00". A
    // required column without a value gets 00 for text, the first day of 2000 for a timestamp and
    // 1 for a number; an optional one stays null.
    for (const int id : {-3, 0, 1, 50000, 50001, 100001, 120000})
        esperadas << QStringLiteral("%1|%1|Zona 'uno'|00|2000-01-01T00:00:00.000|1|<null>|00").arg(id);
    EXPECT_EQ(zonas, esperadas);
    // Adding 0 reads a generator without moving it. It must stand at the highest key copied, so
    // that the next new row gets 120001 and not a key in use.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT GEN_ID(ZONAID_GEN, 0) FROM RDB$DATABASE")).toLongLong(), 120000);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT FECHA FROM TRANSA WHERE TRANSAID = 5")).toDateTime(),
              QDateTime(QDate(2024, 3, 12), QTime(14, 35, 10)));
    for (const char* consulta :
         {"SELECT * FROM VARIOS ORDER BY VARIAB", "SELECT * FROM USUARIOS ORDER BY USUID",
          "SELECT * FROM TERCEROS ORDER BY TERID", "SELECT * FROM OPERACION ORDER BY CODIGO",
          "SELECT * FROM PLANCUENTAS ORDER BY PUCID", "SELECT * FROM TRANSA ORDER BY TRANSAID"}) {
        SCOPED_TRACE(consulta);
        EXPECT_EQ(Filas(*t, QString::fromLatin1(consulta)), Filas(e, QString::fromLatin1(consulta)));
    }
    // The ranges of the big table, each announced, the rows below the first one included.
    const QStringList progreso = m_ui.progress().filter(QStringLiteral("Optimización parcial: "));
    // The highest key, 120000, over ranges of 50000 gives three steps.
    EXPECT_EQ(progreso.size(), 3) << m_ui.progress().join(u'\n').toStdString();
    // The progress counts keys, not rows: the table has seven rows, yet the last step reports
    // 120000.
    EXPECT_TRUE(
        m_ui.progress().join(u'\n').contains(QStringLiteral("Optimización parcial: 120000 Registros de 120000")))
        << m_ui.progress().join(u'\n').toStdString();
}

TEST_F(ReconstruccionTest, EachTableAloneAndItsGenerator) {
    db::Attachment& e = m_datos.BDActual;
    e.execute(QStringLiteral("INSERT INTO CARGO (CARGOID, CODCARGO, NOMCARGO) VALUES (40, 'C1', 'Uno')"));
    auto r = nueva();
    ASSERT_TRUE(r->ConectarTemporal());
    // Emptied first, so the rows compared below can only have come from Corr_Str().
    r->Temporal().execute(QStringLiteral("DELETE FROM CARGO"));
    // Sets the total shown in the progress, the 80 of "Tabla 1 de 80"; Reconstruir() is not called
    // in this test.
    r->AsignarCantidad(80);
    m_ui.clearCalls();
    // The names are given in lower case and must still find the table, its key and its generator.
    r->Corr_Str(QStringLiteral("cargo"), QStringLiteral("cargoid"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(m_ui.progress().front(),
              QStringLiteral("progress message \"Optimizando Base de Datos....\n Tabla 1 de 80\""))
        << m_ui.progress().join(u'\n').toStdString();
    EXPECT_EQ(Filas(r->Temporal(), QStringLiteral("SELECT CARGOID, CODCARGO, NOMCARGO FROM CARGO ORDER BY CARGOID")),
              Filas(e, QStringLiteral("SELECT CARGOID, CODCARGO, NOMCARGO FROM CARGO ORDER BY CARGOID")));
    EXPECT_EQ(r->Temporal().scalar(QStringLiteral("SELECT GEN_ID(CARGOID_GEN, 0) FROM RDB$DATABASE")).toInt(), 40);

    // The generator alone follows the company's highest key; a key without a generator is passed
    // over.
    e.execute(QStringLiteral("INSERT INTO CARGO (CARGOID, CODCARGO, NOMCARGO) VALUES (77, 'C2', 'Dos')"));
    // No row is copied here: key 77 is in the company alone, so the generator's value must be read
    // from there and not from the temporary database.
    r->ActGenerator(QStringLiteral("CARGO"), QStringLiteral("CARGOID"));
    EXPECT_EQ(r->Temporal().scalar(QStringLiteral("SELECT GEN_ID(CARGOID_GEN, 0) FROM RDB$DATABASE")).toInt(), 77);
    r->ActGenerator(QStringLiteral("CARGO"), QStringLiteral("GRADO"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());

    // A table the company lacks says nothing; a key the table lacks makes it a damaged one.
    r->Corr_Str(QStringLiteral("NOEXISTE"), QStringLiteral("ID"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    r->Corr_Str(QStringLiteral("CARGO"), QStringLiteral("NOHAY"));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("Tabla CARGO Dañada y No se puede Reparar\nReporte este Error a Zarn")});
    EXPECT_TRUE(r->HayErrores());
}

TEST_F(ReconstruccionTest, ADuplicateAndAnOverlongTextAreLoggedWithTableAndKey) {
    db::Attachment& e = m_datos.BDActual;
    // CHAR(60) pads each name with blanks to 60 characters, while the new column holds 40. Both
    // names are therefore too long as stored, but only the one with 55 letters loses any text;
    // "corto" loses blanks and must not be logged.
    e.execute(QStringLiteral("ALTER TABLE CARGO ALTER NOMCARGO TYPE CHAR(60)"));
    e.execute(QStringLiteral("INSERT INTO CARGO (CARGOID, CODCARGO, NOMCARGO) VALUES (41, 'L1', ?)"),
              {QString(55, u'x')});
    e.execute(QStringLiteral("INSERT INTO CARGO (CARGOID, CODCARGO, NOMCARGO) VALUES (42, 'L2', 'corto')"));
    e.execute(QStringLiteral("INSERT INTO ZONAS (ZONAID, CODIGO, NOMBRE) VALUES (51, 'A', 'repetida')"));
    e.execute(QStringLiteral("INSERT INTO ZONAS (ZONAID, CODIGO, NOMBRE) VALUES (52, 'B', 'repetida')"));
    // The index exists only in the new structure, so two zones that the company accepts clash
    // there: 51 is copied first and 52 is refused.
    m_cambiosTemporal = {QStringLiteral("DELETE FROM ZONAS"),
                         QStringLiteral("CREATE UNIQUE INDEX UNQ_ZONAS_NOMBRE ON ZONAS (NOMBRE)")};
    auto r = nueva();
    ASSERT_TRUE(r->ConectarTemporal());
    // A refused row does not stop the rebuild, which still returns true. HayErrores() is what
    // tells the caller that something was logged.
    ASSERT_TRUE(r->Reconstruir(false));
    EXPECT_TRUE(r->HayErrores());
    const QString log = errores();
    EXPECT_TRUE(log.startsWith(QStringLiteral("SUCEDIERON LOS SIGUIENTES ERRORES AL MIGRAR LA INFORMACION:\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("SQL  : INSERT INTO ZONAS ZONAID=52\nError: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("SQL  : INSERT INTO CARGO CARGOID=41\nError: El texto de NOMCARGO (55 "
                                            "caracteres) se cortó a 40 caracteres.")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("CARGOID=42"))) << "trailing blanks are not a cut";
    auto t = temporal(*r);
    // The row with the long name is kept with its first 40 characters, not dropped.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT NOMCARGO FROM CARGO WHERE CARGOID = 41")).toString(), QString(40, u'x'));
}

TEST_F(ReconstruccionTest, CustomerTablesGoBeforeTheirAnchorOrAfterTheLastTable) {
    using T = TReconstruccion::TTabla;
    const std::vector<T> programa = {{.tabla = "VARIOS", .llave = {}},
                                     {.tabla = "TERCEROS", .llave = "TERID"},
                                     {.tabla = "MATERIAL", .llave = "MATID"}};
    // Each entry is "anchor:table,key", with the key optional and blanks around the parts ignored.
    // The comment and the empty line are passed over, so five lines give three entries. NADA is no
    // table of the program, which sends SUELTA to the end.
    const QStringList lista = {QStringLiteral("* las tablas del cliente"), QString(), QStringLiteral("NADA:SUELTA"),
                               QStringLiteral("terceros : PROPIA , PROPIAID"), QStringLiteral("MATERIAL:OTRA")};
    const std::vector<TReconstruccion::TTablaCliente> cliente = TReconstruccion::LeerTablasCliente(lista);
    ASSERT_EQ(cliente.size(), 3u);
    // The anchor keeps the case in which it was written; it is matched with TERCEROS later,
    // without regard to case.
    EXPECT_EQ(cliente[1].ancla, QStringLiteral("terceros"));
    EXPECT_EQ(cliente[1].tabla.tabla, QStringLiteral("PROPIA"));
    EXPECT_EQ(cliente[1].tabla.llave, QStringLiteral("PROPIAID"));
    QStringList orden;
    for (const T& t : TReconstruccion::OrdenCopia(programa, cliente))
        orden << t.tabla;
    EXPECT_EQ(orden, (QStringList{QStringLiteral("VARIOS"), QStringLiteral("PROPIA"), QStringLiteral("TERCEROS"),
                                  QStringLiteral("OTRA"), QStringLiteral("MATERIAL"), QStringLiteral("SUELTA")}));

    // Through a rebuild: the customer's script makes the tables, its list places them.
    escribir(QStringLiteral("Especificos/SCRIPTBIENOR.txt"),
             "CREATE TABLE PROPIA (PROPIAID INTEGER NOT NULL, TERID INTEGER REFERENCES TERCEROS (TERID),\n"
             "  PRIMARY KEY (PROPIAID));\n"
             "CREATE TABLE SUELTA (A INTEGER);\n"
             "CREATE GENERATOR PROPIAID_GEN;\n");
    escribir(QStringLiteral("Especificos/TABLASBIENOR.txt"), "TERCEROS:PROPIA,PROPIAID\nNOHAY:SUELTA\n");
    db::Attachment& e = m_datos.BDActual;
    e.execute(QStringLiteral("CREATE TABLE PROPIA (PROPIAID INTEGER NOT NULL PRIMARY KEY, TERID INTEGER)"));
    e.execute(QStringLiteral("CREATE TABLE SUELTA (A INTEGER)"));
    // PROPIA is copied before TERCEROS, the table it refers to in the new structure. A null
    // reference is allowed by the foreign key, so the row can go in at that point.
    e.execute(QStringLiteral("INSERT INTO PROPIA VALUES (9, NULL)"));
    e.execute(QStringLiteral("INSERT INTO SUELTA VALUES (3)"));
    auto r = nueva();
    ASSERT_TRUE(r->ConectarTemporal());
    m_ui.clearCalls();
    ASSERT_TRUE(r->Reconstruir(false));
    EXPECT_FALSE(r->HayErrores()) << errores().toStdString();
    QStringList tablas;
    // Takes only the lines that carry a table's progress; the general ones begin with "progress
    // message" and do not match.
    for (const QString& l : m_ui.progress())
        if (l.startsWith(QStringLiteral("progress \"")))
            tablas << l;
    const QString copiadas = tablas.join(u'\n');
    // Finds where a table's copy starts, at count 0, and gives -1 if it was never announced. That
    // is why PROPIA is checked to be at least 0 first: -1 would also be less than the position of
    // TERCEROS.
    const auto posicion = [&copiadas](const char* tabla) {
        return copiadas.indexOf(QStringLiteral("\" \"") + QLatin1String(tabla) + QStringLiteral("\" 0/"));
    };
    EXPECT_GE(posicion("PROPIA"), 0) << copiadas.toStdString();
    EXPECT_LT(posicion("PROPIA"), posicion("TERCEROS")) << copiadas.toStdString();
    EXPECT_GT(posicion("SUELTA"), posicion("MATERIAL")) << copiadas.toStdString();
    auto t = temporal(*r);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT PROPIAID FROM PROPIA")).toInt(), 9);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT A FROM SUELTA")).toInt(), 3);
}

TEST_F(ReconstruccionTest, TheCustomersTaxNumberIndexRunsOnlyWhenTickedAndItsRefusalStops) {
    escribir(QStringLiteral("Especificos/SCRIPTBIENOR.txt"),
             "CREATE TABLE PROPIA (A INTEGER NOT NULL, N VARCHAR(10), PRIMARY KEY (A));\n"
             "CREATE UNIQUE INDEX IDX_TER_NITTRI_PROPIA ON PROPIA (N);\n");
    const auto indice = [this](TReconstruccion& r) {
        // Looks in the system table of the finished database, so it can be called only after the
        // rebuild has closed it.
        auto t = temporal(r);
        return !t->scalar(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_TER_NITTRI_PROPIA'"))
                    .isNull();
    };
    // The same script runs both times on a newly made temporary database. Table and index stand in
    // one script, so without the tick only the index statement is passed over.
    for (const bool validar : {false, true}) {
        SCOPED_TRACE(validar);
        auto r = nueva();
        ASSERT_TRUE(r->ConectarTemporal());
        ASSERT_TRUE(r->Reconstruir(validar));
        EXPECT_EQ(indice(*r), validar);
    }
    // The table does not exist, so the statement fails. Unlike a refused row, which is only
    // logged, a failed customer script makes the rebuild return false.
    escribir(QStringLiteral("Especificos/SCRIPTBIENOR.txt"), "CREATE UNIQUE INDEX IDX_TER_NITTRI_MAL ON NOHAY (N);\n");
    auto r = nueva();
    ASSERT_TRUE(r->ConectarTemporal());
    m_ui.clearCalls();
    EXPECT_FALSE(r->Reconstruir(true));
    ASSERT_EQ(m_ui.messageTexts().size(), 1u);
    // Only the end of the message is compared, since other text comes before it.
    EXPECT_TRUE(m_ui.messageTexts().front().endsWith(
        QStringLiteral("\n\nNo se pudo Ejecutar el Script de Actualización Personalizado.")))
        << m_ui.messageTexts().front().toStdString();
}

TEST_F(ReconstruccionTest, AnOlderOrMissingTablesFileStops) {
    // A null file text stands for a file that is removed. The other case gives a version older
    // than the company's, which must stop the rebuild with a single message.
    const struct {
        const char* archivo;
        const char* mensaje;
    } casos[] = {
        {"VERSION=20000101\nTABLAS=1\nVARIOS\n",
         "La Versión de la BD Guia es Inferior a la Versión de la BD Actual.\r\nDebe Instalar la última versión de "
         "Corvana"},
        {nullptr, "No se Puede Abrir el archivo TABLASBIENOR.inf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensaje);
        if (c.archivo)
            escribir(QStringLiteral("TABLASBIENOR.inf"), c.archivo);
        else
            QFile::remove(m_folder.file(QStringLiteral("TABLASBIENOR.inf")));
        // Made anew for each case, once the file is in the state under test.
        auto r = nueva();
        ASSERT_TRUE(r->ConectarTemporal());
        m_ui.clearCalls();
        EXPECT_FALSE(r->Reconstruir(false));
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QString::fromUtf8(c.mensaje)});
    }
}

TEST_F(ReconstruccionTest, TheTablesFileGivesItsVersionCountAndEntries) {
    // Shows what the reader accepts: a keyword in lower case, blanks around values, and comment or
    // empty lines between entries. An entry without a comma is a table without a key.
    const TReconstruccion::TArchivoTablas a = TReconstruccion::LeerTablas(
        {QStringLiteral("* comentario"), QStringLiteral("version= 20261217 "), QString(), QStringLiteral("TABLAS=2"),
         QStringLiteral("VARIOS"), QStringLiteral(" USUARIOS , USUID ")});
    EXPECT_EQ(a.version, QStringLiteral("20261217"));
    EXPECT_EQ(a.cantidad, 2);
    ASSERT_EQ(a.tablas.size(), 2u);
    EXPECT_EQ(a.tablas[0].tabla, QStringLiteral("VARIOS"));
    EXPECT_TRUE(a.tablas[0].llave.isEmpty());
    EXPECT_EQ(a.tablas[1].tabla, QStringLiteral("USUARIOS"));
    EXPECT_EQ(a.tablas[1].llave, QStringLiteral("USUID"));
    // A missing version gives an optional without a value, which a caller can tell from a version
    // that was left empty.
    EXPECT_FALSE(TReconstruccion::LeerTablas({QStringLiteral("VARIOS")}).version.has_value());
}

TEST_F(ReconstruccionTest, ATemporaryDatabaseThatCannotBeMadeIsReported) {
    // The callback fails as a full disk might make it fail. ConectarTemporal() must catch the
    // error, return false and name the database's location; the text of the error itself is not
    // part of the message.
    TReconstruccion r(m_global, [](db::Attachment&) { throw db::Error(QStringLiteral("sin espacio")); });
    EXPECT_FALSE(r.ConectarTemporal());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se puede conectar a ") + r.UbicacionTemporal()});
}

} // namespace
