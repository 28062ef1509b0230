/*
 * Exercises the import of flat text files into the tables of a company database, through the
 * import function directly and through its dialog. A case usually fills a mapping, writes a small
 * data file, runs the import, then compares three outcomes: the table rows, the lines of the
 * warnings file and the interactions recorded by m_ui. A mapping is kept in the TEMPORAL table
 * under the name of the logged-in user, so changing m_global.UsuarioNombre changes whose rows are
 * used. Recorded calls accumulate, which is why they are cleared just before the action under
 * test, and answers to dialogs have to be queued before the click or key that opens them.
 */
#include "app/U_AbrirEmpresa.h"
#include "exchange/U_ArchivoPlano.h"
#include "exchange/U_ImpArchivoPlano.h"
#include "platform/text/Win1252.h"
#include "platform/ui/DBGrid.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/LibroPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/RevisarVentana.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// A mapping row as typed in the grid: name, key, fixed value, companion, look-up table, compared
// column, returned column ("" for an empty cell).
struct TFilaMapeo {
    // The cases fill these members with designated initializers, which must follow the declaration
    // order, so moving a member breaks the initializers that name it together with one it has
    // passed.
    const char* nombre = "";
    const char* clave = "";
    const char* valor = "";
    const char* paralelo = "";
    const char* tabla = "";
    const char* busca = "";
    const char* retorna = "";
};

// Dataset field names in the same order as the array of values in Mapear: index 3 is PARALELO in
// both. A new column has to be added to both arrays and to the loop bound.
const char* const kCampos[] = {"NOMBRE", "CLAVE", "VALOR", "PARALELO", "TABLA", "BUSCA", "RETORNA"};

} // namespace

// The company of the import tests, with the zones Z1 NORTE and Z2 SUR.
class ArchivoPlano : public EmpresaPrueba {
protected:
    // The base set-up comes first because the inserts need the company database it provides.
    // ZONAID is not given here, so tests that need a zone's id read it back by its code.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        for (const char* z : {"INSERT INTO ZONAS (CODIGO, NOMBRE) VALUES ('Z1', 'NORTE')",
                              "INSERT INTO ZONAS (CODIGO, NOMBRE) VALUES ('Z2', 'SUR')"})
            m_datos.BDActual.execute(QString::fromLatin1(z));
    }

    // Each row appended and posted through the mapping's dataset.
    static void Mapear(TMapeoPlano& mapeo, const std::vector<TFilaMapeo>& filas) {
        // Rows are posted in list order, and that order matters: it decides which column of the
        // data file each field takes.
        for (const TFilaMapeo& f : filas) {
            mapeo.TTemporal.append();
            // Must list the members in the order of kCampos, since the loop below pairs the two
            // arrays by index.
            const char* valores[] = {f.nombre, f.clave, f.valor, f.paralelo, f.tabla, f.busca, f.retorna};
            // Empty cells are skipped rather than stored as empty texts, so those fields stay as
            // append left them.
            for (int i = 0; i < 7; ++i)
                if (*valores[i])
                    mapeo.TTemporal.setValue(QString::fromLatin1(kCampos[i]), QString::fromUtf8(valores[i]));
            mapeo.TTemporal.post();
        }
    }

    // Writes the text as Windows 1252 bytes and returns the full path. Opening for writing
    // truncates, so a second import in the same test replaces the previous datos.csv. The file is
    // closed when f goes out of scope, after the path has been taken, so the caller gets a file
    // already complete on disk.
    QString Archivo(const QString& contenido, const char* nombre = "datos.csv") {
        QFile f(m_folder.file(QString::fromLatin1(nombre)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text::toWin1252(contenido));
        return f.fileName();
    }

    // Imports the lines into the table through a fresh mapping of the logged-in user.
    TFinImportacionPlano Importar(const char* tabla, const std::vector<TFilaMapeo>& mapeo, const QString& lineas,
                                  bool adicionar = true) {
        // Constructing the mapping empties the rows this user had, so a second call to Importar in
        // a test does not inherit the fields of the first.
        TMapeoPlano m(m_global);
        Mapear(m, mapeo);
        // Cleared after the mapping is typed, so that the transcript holds what the import itself
        // shows and nothing earlier.
        m_ui.clearCalls();
        return ImportarArchivoPlano(
            m_global, {.archivo = Archivo(lineas), .tabla = QString::fromLatin1(tabla), .adicionar = adicionar},
            m.Campos());
    }

    QStringList Filas(const char* consulta) { return PrimeraColumna(m_datos.BDActual, QString::fromUtf8(consulta)); }
    // One text per row, with NULL made visible: 'C4||FIJO|-1' has an empty CARGO, while
    // 'C2|<NULL>|FIJO|-1' has none, and -1 stands for a NULL GRADO. CODCARGO and NOMCARGO are
    // trimmed but CARGO is not, so stray blanks in it would show. The row with code 00 is left
    // out.
    QStringList Cargos() {
        return Filas("SELECT TRIM(CODCARGO) || '|' || COALESCE(CARGO, '<NULL>') || '|' || COALESCE(TRIM(NOMCARGO), "
                     "'<NULL>') || '|' || COALESCE(GRADO, -1) FROM CARGO WHERE CODCARGO <> '00' ORDER BY CARGOID");
    }
    // The left join keeps a main row that has no companion row, showing <NULL> in its last three
    // parts. A companion row whose three columns are NULL looks the same, so a test that must tell
    // them apart needs its own query.
    QStringList Terceros() {
        return Filas("SELECT T.NIT || '|' || T.NOMBRE || '|' || COALESCE(S.REGSIMPLIF, '<NULL>') || '|' || "
                     "COALESCE(S.AUTORRETEN, '<NULL>') || '|' || COALESCE(S.GRANCONTRI, '<NULL>') FROM TERCEROS T "
                     "LEFT JOIN TERCEROSSELF S ON S.TERID = T.TERID WHERE T.NIT <> '00' ORDER BY T.TERID");
    }
    // The first line is the heading; after it, each refused statement contributes a line beginning
    // with SQL and then its warning.
    QStringList Advertencias() { return LineasAdvertencias(m_global); }
};

// The order of the checks is proved by mappings that break several rules at once: the expected
// message is that of the first rule checked, and the following case drops the offending row to
// reach the next rule. For example, the four rows of 'key and companion' also contain a key with a
// look-up, a companion field outside its tables and an incomplete look-up, yet one message is
// expected.
TEST_F(ArchivoPlano, TheFileAndTheMappingAreCheckedInOrderAndNothingIsWrittenOnAFailure) {
    // A path in the test folder that is never created.
    const QString ausente = m_folder.file(QStringLiteral("no.csv"));
    const TFilaMapeo codigo{.nombre = "CODCARGO"};
    // Breaks the rule that a key cannot be a companion field.
    const TFilaMapeo llaveParalela{.nombre = "NIT", .clave = "S", .paralelo = "S"};
    // Has all three look-up cells filled, so its fault is being a key and not an incomplete
    // look-up.
    const TFilaMapeo llaveBuscada{
        .nombre = "NIT", .clave = "S", .tabla = "ZONAS", .busca = "CODIGO", .retorna = "NOMBRE"};
    const TFilaMapeo paralelo{.nombre = "REGSIMPLIF", .paralelo = "S"};
    // RETORNA is missing, which makes the look-up incomplete.
    const TFilaMapeo media{.nombre = "NOMCARGO", .tabla = "ZONAS", .busca = "CODIGO"};
    const struct {
        const char* caso;
        // Left null, it asks the loop to write a real file; the path of two blanks is not null and
        // is therefore passed on as it is. The expected result depends on the same distinction.
        QString archivo;
        // Given in lower case for USUARIOS, whose message comes back in capitals: the name is
        // compared and reported in upper case.
        const char* tabla;
        bool adicionar;
        std::vector<TFilaMapeo> mapeo;
        QString mensaje;
    } casos[] = {
        {"no path",
         QStringLiteral("  "),
         "CARGO",
         true,
         {llaveParalela},
         QStringLiteral("Debe asignar la ruta del Archivo a Importar")},
        {"no file",
         ausente,
         "CARGO",
         true,
         {llaveParalela},
         QStringLiteral("No Existe el Archivo ") + ausente + QStringLiteral(", no se puede Importar")},
        {"key and companion",
         {},
         "SERVICIO",
         false,
         {media, paralelo, llaveBuscada, llaveParalela},
         QStringLiteral("Los campos paralelos no pueden ser campos llave")},
        {"key with a look-up",
         {},
         "SERVICIO",
         false,
         {media, paralelo, llaveBuscada},
         QStringLiteral("Un campo Llave no puede estar relacionado con otra Tabla")},
        {"update without key",
         {},
         "SERVICIO",
         false,
         {media, paralelo, codigo},
         QStringLiteral("Debe asignar por lo menos un campo Llave para Actualizar")},
        {"companion elsewhere",
         {},
         "SERVICIO",
         true,
         {media, paralelo},
         QStringLiteral("La TablaSERVICIO no debe tener campos parelos")},
        {"part of a look-up",
         {},
         "CARGO",
         true,
         {codigo, media},
         QStringLiteral("Debe asignar todos los parametros de los campos que estan asociados a otra Tabla")},
        {"no fields", {}, "CARGO", true, {}, QStringLiteral("Debe asignar por lo menos un campo a Importar")},
        {"no table", {}, " ", true, {codigo}, QStringLiteral("Debe asignar el Nombre de la Tabla a Importar")},
        {"protected table",
         {},
         "usuarios",
         true,
         {{.nombre = "NOMBRE"}},
         QStringLiteral("No se permite Importar Datos a la Tabla USUARIOS")},
        {"events",
         {},
         "SCRIPTS",
         true,
         {{.nombre = "NOMBRE"}},
         QStringLiteral("No se permite Importar Datos a la Tabla SCRIPTS")},
        {"unknown table", {}, "NOHAY", true, {codigo}, QStringLiteral("No Existe la Tabla NOHAY")},
        {"unknown column",
         {},
         "CARGO",
         true,
         {codigo, {.nombre = "CODCARGO; DELETE"}},
         QStringLiteral("No Existe el Campo CODCARGO; DELETE en la Tabla CARGO")},
        {"unknown companion column",
         {},
         "TERCEROS",
         true,
         {{.nombre = "NIT"}, {.nombre = "NIT", .paralelo = "S"}},
         QStringLiteral("No Existe el Campo NIT en la Tabla TERCEROSSELF")},
        {"unknown look-up",
         {},
         "CARGO",
         true,
         {{.nombre = "NOMCARGO", .tabla = "ZONAS", .busca = "CODIGO", .retorna = "NOMBRES"}},
         QStringLiteral("No Existe el Campo NOMBRES en la Tabla ZONAS")},
    };
    // Taken before the loop and compared once after it, so a row written to CARGO by any of the
    // cases would show up.
    const QStringList antes = Cargos();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TMapeoPlano m(m_global);
        Mapear(m, c.mapeo);
        m_ui.clearCalls();
        // The line would be importable with a valid mapping, so in these cases the refusal comes
        // from the table or the mapping and not from the data.
        const QString archivo = c.archivo.isNull() ? Archivo(QStringLiteral("X1,UNO\n")) : c.archivo;
        const TFinImportacionPlano fin = ImportarArchivoPlano(
            m_global, {.archivo = archivo, .tabla = QString::fromLatin1(c.tabla), .adicionar = c.adicionar},
            m.Campos());
        // A null path in the case means the file exists, and then the fault lies in the mapping or
        // the table; otherwise the import has to stop at the file.
        EXPECT_EQ(fin, c.archivo.isNull() ? TFinImportacionPlano::MapeoInvalido : TFinImportacionPlano::SinArchivo);
        // A single recorded interaction means that the message was shown and that no progress had
        // been started before it.
        EXPECT_EQ(m_ui.transcript().size(), 1) << m_ui.transcript().join(u'\n').toStdString();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{c.mensaje});
    }
    EXPECT_EQ(Cargos(), antes);
}

// The third field has the fixed value ' FIJO ', stored without its outer blanks. It still uses up
// the third column, whose X is discarded, and it is applied even to the line 'C2', which has no
// such column.
TEST_F(ArchivoPlano, EachMainFieldTakesItsColumnAndAFixedValueStillConsumesOne) {
    // Seven lines on purpose mixing both line endings, with a blank one in the middle and a last
    // one without a line end. The blank line produces no row but counts for the progress.
    const QString lineas = QStringLiteral("C1,uno,X\r\n"
                                          "C2\r\n"
                                          "C3,,X\r\n"
                                          "\r\n"
                                          "C4,   ,X\n"
                                          " C5 , dos ,X,extra,mas\n"
                                          "C6,tres,");
    EXPECT_EQ(Importar("CARGO",
                       {{.nombre = "CODCARGO"}, {.nombre = "CARGO"}, {.nombre = "NOMCARGO", .valor = " FIJO "}},
                       lineas),
              TFinImportacionPlano::Terminada);
    // C3 has nothing between its commas and gives NULL, whereas the three blanks of C4 are trimmed
    // to an empty text. The words extra and mas on the line of C5 have no field and are dropped.
    EXPECT_EQ(Cargos(), (QStringList{"C1|uno|FIJO|-1", "C2|<NULL>|FIJO|-1", "C3|<NULL>|FIJO|-1", "C4||FIJO|-1",
                                     "C5|dos|FIJO|-1", "C6|tres|FIJO|-1"}))
        << "fewer columns and an empty one give NULL, blanks an empty text, extra columns are ignored";
    // value() yields an empty text when the index is out of range, so a missing step fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(m_ui.progress().value(0),
              QStringLiteral("progress \"Importando Archivo CARGO ...\" \"Un momento por Favor\" 0/7"));
    EXPECT_EQ(m_ui.progress().value(7), QStringLiteral("progress 7/7")) << "one step per line, the empty one too";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
    // With nothing refused, the warnings file still holds its heading, and the closing message is
    // the one for a complete import.
    EXPECT_EQ(Advertencias(),
              QStringList{QStringLiteral("SUCEDIERON LAS SIGUIENTES ADVERTENCIAS AL IMPORTAR LA INFORMACION:")});
}

// A value that is not found is replaced by the text 'Valor No Encontrado: ' and the value. Whether
// the line survives then depends on the column: NOMCARGO is a text and stores it for C2, while
// GRADO is a number and refuses it for C4.
TEST_F(ArchivoPlano, ALookUpTranslatesTheValueAndAMissIsWrittenOrRefusedWithTheLinesValues) {
    const TFilaMapeo nombre{.nombre = "NOMCARGO", .tabla = "ZONAS", .busca = "CODIGO", .retorna = "NOMBRE"};
    const TFilaMapeo grado{.nombre = "GRADO", .tabla = "ZONAS", .busca = "CODIGO", .retorna = "ZONAID"};
    // Read from the database because the id is assigned there; the expected rows are then built
    // with it.
    const QString zona =
        m_datos.BDActual.scalar(QStringLiteral("SELECT ZONAID FROM ZONAS WHERE CODIGO = 'Z2'")).toString();
    // For C1, Z1 becomes NORTE and Z2 becomes its ZONAID. C3 has empty look-up values, which give
    // NULL and not the text for a miss. The second C1 repeats an existing code.
    EXPECT_EQ(Importar("CARGO", {{.nombre = "CODCARGO"}, nombre, grado, {.nombre = "CARGO"}},
                       QStringLiteral("C1,Z1,Z2,O'Neil\nC2,Z9,Z2\nC3,,\nC4,Z1,Z9,O'Neil\nC1,Z2,Z2\n")),
              TFinImportacionPlano::Terminada);
    EXPECT_EQ(Cargos(), (QStringList{"C1|O'Neil|NORTE|" + zona, "C2|<NULL>|Valor No Encontrado: Z9|" + zona,
                                     "C3|<NULL>|<NULL>|-1"}))
        << "the repeated code C1 is skipped without a warning";
    const QStringList lineas = Advertencias();
    // Stops the test here if the count differs, because at(1) and at(2) need those lines to exist.
    // The three are the heading, the statement of C4 and its warning.
    ASSERT_EQ(lineas.size(), 3);
    // The statement is reported with the values already looked up, and the quote of O'Neil is
    // doubled as SQL literals require.
    EXPECT_EQ(lineas.at(1), QStringLiteral("SQL  : INSERT INTO CARGO (CODCARGO, NOMCARGO, GRADO, CARGO) VALUES ('C4', "
                                           "'NORTE', 'Valor No Encontrado: Z9', 'O''Neil')"));
    EXPECT_TRUE(lineas.at(2).startsWith(QStringLiteral("Advertencia: "))) << lineas.at(2).toStdString();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se Produjeron Advertencias al Importar Datos")});
    EXPECT_EQ(m_ui.calls().back().kind, interaction::Call::Kind::Program) << "the warnings file opened";
}

// A value longer than its column is refused before it reaches the database, naming the column and
// its size in the warnings file; the line is not stored and the next ones are.
TEST_F(ArchivoPlano, AValueLongerThanItsColumnIsRefusedNamingTheColumnAndItsSize) {
    // DIRECTORES has 10 characters for the 8 of CARGO, and CODIGO7 has 7 for the 6 of CODCARGO.
    // The good line sits between them to show that a refusal does not end the import.
    EXPECT_EQ(Importar("CARGO", {{.nombre = "CODCARGO"}, {.nombre = "CARGO"}},
                       QStringLiteral("C1,DIRECTORES\nC2,JEFE\nCODIGO7,JEFE\n")),
              TFinImportacionPlano::Terminada);
    EXPECT_EQ(Cargos(), QStringList{QStringLiteral("C2|JEFE|<NULL>|-1")});
    // The whole file is compared, so the refusals must come in line order, each statement directly
    // followed by its reason.
    EXPECT_EQ(Advertencias(),
              (QStringList{QStringLiteral("SUCEDIERON LAS SIGUIENTES ADVERTENCIAS AL IMPORTAR LA INFORMACION:"),
                           QStringLiteral("SQL  : INSERT INTO CARGO (CODCARGO, CARGO) VALUES ('C1', 'DIRECTORES')"),
                           QStringLiteral("Advertencia: No se puede guardar el campo CARGO: admite a lo sumo 8 "
                                          "caracteres y el valor tiene 10."),
                           QStringLiteral("SQL  : INSERT INTO CARGO (CODCARGO, CARGO) VALUES ('CODIGO7', 'JEFE')"),
                           QStringLiteral("Advertencia: No se puede guardar el campo CODCARGO: admite a lo sumo 6 "
                                          "caracteres y el valor tiene 7.")}));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se Produjeron Advertencias al Importar Datos")});
}

// Two rows are added first, then the same table is updated with adicionar set to false. The key
// column appears both in the SET list and in the WHERE clause of the reported statement.
TEST_F(ArchivoPlano, AnUpdateSetsTheKeysTooAndTouchesOnlyTheRowsTheyIdentify) {
    Importar("CARGO", {{.nombre = "CODCARGO"}, {.nombre = "NOMCARGO"}, {.nombre = "GRADO"}},
             QStringLiteral("C1,UNO,1\nC2,DOS,2\n"));
    // The fields follow another order here, so the first column is the name and the second the
    // code. CLAVE holds X where other tests use S, and it marks a key just the same. C9 matches no
    // row and is no warning; MAL fails on its grade x, which leaves C2 with its old name as well.
    EXPECT_EQ(Importar("CARGO", {{.nombre = "NOMCARGO"}, {.nombre = "CODCARGO", .clave = "X"}, {.nombre = "GRADO"}},
                       QStringLiteral("PRIMERO,C1,10\nNADIE,C9,9\nMAL,C2,x\nVACIO,,5\n"), false),
              TFinImportacionPlano::Terminada);
    EXPECT_EQ(Cargos(), (QStringList{"C1|<NULL>|PRIMERO|10", "C2|<NULL>|DOS|2"}));
    EXPECT_EQ(Advertencias().value(1),
              QStringLiteral("SQL  : UPDATE CARGO SET NOMCARGO = 'MAL', CODCARGO = 'C2', GRADO = 'x' WHERE CODCARGO = "
                             "'C2'"));
    // Heading plus the two lines for C2. Neither the unknown code C9 nor the empty key adds
    // anything.
    EXPECT_EQ(Advertencias().size(), 3) << "an empty key matches no row";
}

// In the data file the main fields take the first columns and the companion fields the following
// ones, whatever their order in the mapping. The mapping below interleaves both kinds to prove it.
TEST_F(ArchivoPlano, ACompanionRowTakesTheIdItsMainRowWasGivenAndKeepsItsBlanks) {
    // The columns are therefore read as NIT, NITTRI, NOMBRE, REGSIMPLIF, AUTORRETEN and
    // GRANCONTRI, the last of which has a fixed value.
    const std::vector<TFilaMapeo> alta{{.nombre = "NIT"},
                                       {.nombre = "NITTRI"},
                                       {.nombre = "REGSIMPLIF", .paralelo = "S"},
                                       {.nombre = "NOMBRE"},
                                       {.nombre = "AUTORRETEN", .paralelo = "S"},
                                       {.nombre = "GRANCONTRI", .valor = "S", .paralelo = "S"}};
    // On the first line the blank after ANA goes to REGSIMPLIF and is kept as a blank, unlike a
    // main field, and the x is replaced by the fixed S. On the second, REGSIMPLIF is empty and
    // becomes NULL, and GRANCONTRI gets its S without any column.
    EXPECT_EQ(Importar("TERCEROS", alta, QStringLiteral("900,900,ANA, ,N,x\n901,901,LUIS,,N\n900,900,OTRA,S,S\n")),
              TFinImportacionPlano::Terminada);
    EXPECT_EQ(Terceros(), (QStringList{"900|ANA| |N|S", "901|LUIS|<NULL>|N|S"}))
        << "main columns first, then the companion ones; a repeated third party writes no companion row";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});

    // The update finds the main row by NIT and then its companion row. Only 901 changes: 999 does
    // not exist, and the value NO of 900 is refused, which also undoes the new name ANA MARIA.
    EXPECT_EQ(
        Importar("TERCEROS",
                 {{.nombre = "NIT", .clave = "S"}, {.nombre = "NOMBRE"}, {.nombre = "AUTORRETEN", .paralelo = "S"}},
                 QStringLiteral("901,LUIS PEREZ,S\n999,NADIE,S\n900,ANA MARIA,NO\n"), false),
        TFinImportacionPlano::Terminada);
    EXPECT_EQ(Terceros(), (QStringList{"900|ANA| |N|S", "901|LUIS PEREZ|<NULL>|S|S"}))
        << "a refused companion row keeps its main row as it was";
    // The companion statement is limited by TERID, not by NIT, so the expected text needs the id
    // given to 900 by the first import.
    const QString id =
        m_datos.BDActual.scalar(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '900'")).toString();
    EXPECT_EQ(Advertencias().value(1),
              QStringLiteral("SQL  : UPDATE TERCEROSSELF SET AUTORRETEN = 'NO' WHERE TERID = ") + id);
}

// A record and its companion row are written together: when the database refuses the companion
// row, the record of that line is not kept either, the refusal is in the warnings file and the
// other lines go in.
TEST_F(ArchivoPlano, ARefusedCompanionRowTakesItsRecordWithIt) {
    // MAL is the value that the companion table refuses on the line of 901; the lines before and
    // after it are valid.
    const std::vector<TFilaMapeo> alta{
        {.nombre = "NIT"}, {.nombre = "NITTRI"}, {.nombre = "NOMBRE"}, {.nombre = "AUTORRETEN", .paralelo = "S"}};
    EXPECT_EQ(Importar("TERCEROS", alta, QStringLiteral("900,900,ANA,S\n901,901,LUIS,MAL\n902,902,EVA,N\n")),
              TFinImportacionPlano::Terminada);
    EXPECT_EQ(Terceros(), (QStringList{"900|ANA|<NULL>|S|<NULL>", "902|EVA|<NULL>|N|<NULL>"}));
    // Asks the main table alone, so the answer does not depend on the join used by Terceros.
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM TERCEROS WHERE NIT = '901'"), QStringList{"0"});
    const QStringList advertencias = Advertencias();
    // The minimum keeps the indexes below valid; what the warning says after the statement is left
    // open.
    ASSERT_GE(advertencias.size(), 3) << advertencias.join(u'\n').toStdString();
    // Only the start and the end of the statement are compared, since the TERID between them was
    // assigned to a record that is no longer there to be queried.
    EXPECT_TRUE(advertencias.at(1).startsWith(QStringLiteral("SQL  : INSERT INTO TERCEROSSELF (TERID, AUTORRETEN) "
                                                             "VALUES (")))
        << advertencias.at(1).toStdString();
    EXPECT_TRUE(advertencias.at(1).endsWith(QStringLiteral(", 'MAL')"))) << advertencias.at(1).toStdString();
}

// The second line has no area, and its companion row is still written, with a NULL area. The inner
// join proves it: without that row 110510 would be missing from the result, while with it the
// query gives -1.
TEST_F(ArchivoPlano, AnAccountsCompanionRowTakesItsNewAccountsId) {
    const QString area = m_datos.BDActual.scalar(QStringLiteral("SELECT MIN(AREADID) FROM AREAD")).toString();
    // AREADID is second in the mapping but comes last in the file, after the main fields CODIGO
    // and NOMBRE.
    EXPECT_EQ(Importar("PLANCUENTAS",
                       {{.nombre = "CODIGO"}, {.nombre = "AREADID", .paralelo = "S"}, {.nombre = "NOMBRE"}},
                       QStringLiteral("110505,CAJA GENERAL,") + area + QStringLiteral("\n110510,CAJA MENOR\n")),
              TFinImportacionPlano::Terminada);
    EXPECT_EQ(Filas("SELECT P.CODIGO || '|' || P.NOMBRE || '|' || COALESCE(S.AREADID, -1) FROM PLANCUENTAS P JOIN "
                    "PLANCUENTASSELF S ON S.PUCID = P.PUCID WHERE P.CODIGO STARTING WITH '1105' ORDER BY P.CODIGO"),
              (QStringList{"110505|CAJA GENERAL|" + area, "110510|CAJA MENOR|-1"}));
}

// The same name is written in three encodings and has to be stored identically. In Windows 1252
// the ñ is a single byte above 127 followed by a plain letter, which is not valid UTF-8, so that
// file cannot be mistaken for the other kind.
TEST_F(ArchivoPlano, ADataFileIsReadAsUtf8WhenItIsValidUtf8AndAsWindows1252Otherwise) {
    const QString nombre = QStringLiteral("ñandú ÁRBOL");
    const struct {
        const char* caso;
        QByteArray bytes;
    } casos[] = {
        {"UTF-8", "C1," + nombre.toUtf8() + "\r\n"},
        {"UTF-8 with its byte order mark", "\xEF\xBB\xBF"
                                           "C1," +
                                               nombre.toUtf8() + "\r\n"},
        {"Windows 1252", "C1," + text::toWin1252(nombre) + "\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case imports the same code C1, which would be skipped as repeated if the row of the
        // previous case were still there.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM CARGO WHERE CODCARGO <> '00'"));
        TMapeoPlano m(m_global);
        Mapear(m, {{.nombre = "CODCARGO"}, {.nombre = "NOMCARGO"}});
        // Written directly and not through Archivo, which would convert the content to Windows
        // 1252.
        QFile f(m_folder.file(QStringLiteral("datos.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closed explicitly because f is still in scope during the import, and the bytes must be
        // on disk by then.
        f.close();
        EXPECT_EQ(
            ImportarArchivoPlano(m_global, {.archivo = f.fileName(), .tabla = QStringLiteral("CARGO")}, m.Campos()),
            TFinImportacionPlano::Terminada);
        EXPECT_EQ(Cargos(), QStringList{QStringLiteral("C1|<NULL>|ñandú ÁRBOL|-1")});
    }
}

TEST_F(ArchivoPlano, AValueItsNumberColumnCannotHoldAsWrittenIsRefusedAndNothingOfItsLineIsStored) {
    // The limits are those of a 32-bit signed integer; the text is shared by the expected warnings
    // of GRADO and AREADID.
    const QString entero = QStringLiteral("debe ser un número entero entre -2147483648 y 2147483647");
    // 1e3 is refused although it equals 1000, because an integer has to be written with digits.
    // 99999999999 is beyond the range, and the blanks around -4 are trimmed, so C5 goes in.
    EXPECT_EQ(Importar("CARGO", {{.nombre = "CODCARGO"}, {.nombre = "GRADO"}},
                       QStringLiteral("C1,3\nC2,3.7\nC3,1e3\nC4,99999999999\nC5, -4 \n")),
              TFinImportacionPlano::Terminada);
    EXPECT_EQ(Cargos(), (QStringList{"C1|<NULL>|<NULL>|3", "C5|<NULL>|<NULL>|-4"})) << "3.7 is not rounded into 4";
    EXPECT_EQ(Advertencias().mid(1),
              (QStringList{"SQL  : INSERT INTO CARGO (CODCARGO, GRADO) VALUES ('C2', '3.7')",
                           "Advertencia: El campo GRADO no admite el valor 3.7: " + entero,
                           "SQL  : INSERT INTO CARGO (CODCARGO, GRADO) VALUES ('C3', '1e3')",
                           "Advertencia: El campo GRADO no admite el valor 1e3: " + entero,
                           "SQL  : INSERT INTO CARGO (CODCARGO, GRADO) VALUES ('C4', '99999999999')",
                           "Advertencia: El campo GRADO no admite el valor 99999999999: " + entero}));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se Produjeron Advertencias al Importar Datos")});

    // PORCIVA accepts decimals, so 19.5 is stored, but 1e300 has too many integer digits, and diez
    // and inf are refused as well.
    EXPECT_EQ(Importar("TIPOIVA", {{.nombre = "CODIGO"}, {.nombre = "PORCIVA"}},
                       QStringLiteral("I1,19.5\nI2,1e300\nI3,diez\nI4,inf\n")),
              TFinImportacionPlano::Terminada);
    // Multiplying by ten and casting to integer turns 19.5 into 195, which avoids depending on how
    // the database prints decimals.
    EXPECT_EQ(Filas("SELECT CODIGO || '|' || CAST(PORCIVA * 10 AS INTEGER) FROM TIPOIVA WHERE CODIGO <> '00' "
                    "ORDER BY CODIGO"),
              QStringList{"I1|195"});
    EXPECT_EQ(Advertencias().value(2),
              QStringLiteral("Advertencia: El campo PORCIVA no admite el valor 1e300: debe ser un número de hasta 13 "
                             "cifras enteras"));
    // The heading and two lines for each of the three refused values.
    EXPECT_EQ(Advertencias().size(), 7);

    // A companion value refused keeps its main row out too.
    EXPECT_EQ(Importar("PLANCUENTAS",
                       {{.nombre = "CODIGO"}, {.nombre = "AREADID", .paralelo = "S"}, {.nombre = "NOMBRE"}},
                       QStringLiteral("110505,CAJA GENERAL,1.5\n")),
              TFinImportacionPlano::Terminada);
    EXPECT_EQ(Filas("SELECT CODIGO FROM PLANCUENTAS WHERE CODIGO = '110505'"), QStringList());
    // PUCID appears as NULL in the reported statement because the account was not stored and so
    // has no id to show.
    EXPECT_EQ(Advertencias().mid(1),
              (QStringList{"SQL  : INSERT INTO PLANCUENTASSELF (PUCID, AREADID) VALUES (NULL, '1.5')",
                           "Advertencia: El campo AREADID no admite el valor 1.5: " + entero}));
}

// A single dialog goes through all the cases with one mapped field and a table name. After each
// refusal both must be as they were, which shows that the file is checked before the current
// mapping is replaced.
TEST_F(ArchivoPlano, AnEmptyBinaryOrForeignFileIsNotTakenForAMappingAndTheMappingStays) {
    const QString vacio = QStringLiteral(" está vacío, no se puede Recuperar");
    const QString ajeno = QStringLiteral(" no es un archivo de campos guardado, no se puede Recuperar");
    const struct {
        const char* caso;
        QByteArray bytes;
        // A reference to one of the two texts above, which are declared first and so outlive the
        // array.
        const QString& mensaje;
    } casos[] = {
        {"empty", "", vacio},
        {"blank lines", " \r\n\r\n", vacio},
        {"binary", QByteArray("PK\x03\x04\x00\x00,CARGO,I,7,", 17), ajeno},
        {"other text", "CODIGO,NOMBRE,\r\n01,UNO,\r\n", ajeno},
        {"no mode", "/d.csv,CARGO,X,7,CODCARGO,,,,,,,\r\n", ajeno},
    };
    TImpArchivoPlano d(m_global);
    Mapear(d.Mapeo(), {{.nombre = "CODCARGO"}});
    d.edtabla->setText(QStringLiteral("CARGO"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QFile f(m_folder.file(QStringLiteral("mapa.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        m_ui.clearCalls();
        // The answer is queued before the click, which asks for the file name.
        m_ui.answerFile(f.fileName());
        d.brecuperar->click();
        EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("El Archivo ") + f.fileName() + c.mensaje});
        EXPECT_EQ(Columna(d.Mapeo().TTemporal, "NOMBRE"), QStringList{"CODCARGO"});
        EXPECT_EQ(d.edtabla->text(), QStringLiteral("CARGO"));
    }
}

// One dialog saves a mapping and a second one, under another user, reads it back. The file is a
// single line: path, table, mode, the number 7 and then seven values per field, each followed by a
// comma.
TEST_F(ArchivoPlano, TheMappingFileGoesOutAndComesBackAndAChosenTxtNameGetsASecondOne) {
    TImpArchivoPlano d(m_global);
    // Covers a key, a companion field, and a fixed value with outer blanks together with a full
    // look-up, so that the seven columns are all used.
    Mapear(d.Mapeo(),
           {{.nombre = "NIT", .clave = "S"},
            {.nombre = "REGSIMPLIF", .paralelo = "S"},
            {.nombre = "CIUDANEID", .valor = " 05 ", .tabla = "CIUDANE", .busca = "CODIGO", .retorna = "CIUDANEID"}});
    d.EdArchivo->setText(QStringLiteral(" /datos/terceros.csv "));
    d.edtabla->setText(QStringLiteral("TERCEROS"));
    d.ractualizar->setChecked(true);
    // The chosen name already ends in .txt and the file is nevertheless created as mapa.txt.txt,
    // so the test opens it under that name.
    const QString elegido = m_folder.file(QStringLiteral("mapa.txt"));
    m_ui.answerFile(elegido);
    d.bguardar->click();
    QFile archivo(elegido + QStringLiteral(".txt"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The path loses its outer blanks on saving, while ' 05 ' keeps them; they are trimmed later,
    // when Campos is read. NIT is followed by S and five empty values, which completes its seven.
    EXPECT_EQ(archivo.readAll(), QByteArray("/datos/terceros.csv,TERCEROS,A,7,NIT,S,,,,,,REGSIMPLIF,,,S,,,,CIUDANEID,,"
                                            " 05 ,,CIUDANE,CODIGO,CIUDANEID,\r\n"));
    EXPECT_EQ(m_ui.calls().front().file.title, QStringLiteral("Guardar Archivo"));

    // Read back by another user's dialog, over a mapping of his own.
    m_global.UsuarioNombre = QStringLiteral("LUIS");
    TImpArchivoPlano otro(m_global);
    // This row has to disappear: reading a file replaces the mapping and does not add to it.
    Mapear(otro.Mapeo(), {{.nombre = "VIEJO"}});
    m_ui.answerFile(archivo.fileName());
    otro.brecuperar->click();
    EXPECT_EQ(otro.EdArchivo->text(), QStringLiteral("/datos/terceros.csv"));
    EXPECT_EQ(otro.edtabla->text(), QStringLiteral("TERCEROS"));
    EXPECT_TRUE(otro.ractualizar->isChecked());
    const std::vector<TCampoPlano> campos = otro.Mapeo().Campos();
    // Guards the three indexed accesses that follow.
    ASSERT_EQ(campos.size(), 3U);
    EXPECT_TRUE(campos[0].llave);
    EXPECT_TRUE(campos[1].paralelo);
    EXPECT_EQ(campos[2].valor, QStringLiteral("05"));
    EXPECT_EQ(campos[2].retorna, QStringLiteral("CIUDANEID"));
    EXPECT_EQ(Columna(otro.Mapeo().TTemporal, "NOMBRE"), (QStringList{"NIT", "REGSIMPLIF", "CIUDANEID"}));
    // After loading, the dataset stands on its first row and not on the last one appended.
    EXPECT_EQ(otro.Mapeo().TTemporal.row(), 0);
    EXPECT_EQ(otro.DBdatos->shownColumns().size(), 7) << "the companion column shown for TERCEROS";
    EXPECT_EQ(revision::Ventana(otro, QStringLiteral("TImpArchivoPlano TERCEROS")), QStringList());

    // A line whose last value has no comma after it: the values before it are loaded.
    m_ui.answerFile(Archivo(QStringLiteral("/d.csv,CARGO,I,7,CODCARGO,,,,,,,NOMCARGO,X"), "corto.txt"));
    otro.brecuperar->click();
    EXPECT_EQ(Columna(otro.Mapeo().TTemporal, "NOMBRE"), (QStringList{"CODCARGO", "NOMCARGO"}));
    EXPECT_TRUE(otro.radicionar->isChecked());
    EXPECT_EQ(otro.DBdatos->shownColumns().size(), 6);

    // A cancelled dialog changes nothing.
    m_ui.answerFile(std::nullopt);
    otro.brecuperar->click();
    EXPECT_EQ(otro.edtabla->text(), QStringLiteral("CARGO"));
}

// Two users share the TEMPORAL table. Opening a mapping for LUIS must leave the rows of ana in
// place, and opening another one for ANA must remove hers and leave his.
TEST_F(ArchivoPlano, EachUserKeepsHisOwnMappingAndTheFirstOpeningEmptiesOnlyHis) {
    TMapeoPlano ana(m_global);
    Mapear(ana, {{.nombre = "A1"}, {.nombre = "A2"}});
    m_global.UsuarioNombre = QStringLiteral("LUIS");
    TMapeoPlano luis(m_global);
    EXPECT_TRUE(luis.TTemporal.isEmpty());
    Mapear(luis, {{.nombre = "L1"}});
    // The name goes back to ANA before her mapping is read, since the rows are looked up by user.
    m_global.UsuarioNombre = QStringLiteral("ANA");
    EXPECT_EQ(ana.Campos().size(), 2U);
    TMapeoPlano otraVez(m_global);
    EXPECT_TRUE(otraVez.TTemporal.isEmpty());
    // ORDEN is 1 for L1 although two rows of ANA had been stored before it, so the numbering runs
    // separately for each user.
    EXPECT_EQ(Filas("SELECT USUARIO || ':' || NOMBRE || ':' || ORDEN FROM TEMPORAL"), QStringList{"LUIS:L1:1"});
}

// Covers two starting points: a TEMPORAL table without the USUARIO and ORDEN columns, and no table
// at all. In both, the update has to leave a table on which a mapping can be typed and read.
TEST_F(ArchivoPlano, AnOlderCompanyGainsTheMappingTableWithItsUserAndOrder) {
    m_datos.BDActual.execute(QStringLiteral("DROP TABLE TEMPORAL"));
    m_datos.BDActual.execute(QStringLiteral("CREATE TABLE TEMPORAL (NOMBRE VARCHAR(40), CLAVE CHAR(1), VALOR "
                                            "VARCHAR(40), PARALELO CHAR(1), TABLA CHAR(40), BUSCA CHAR(40), "
                                            "RETORNA CHAR(40))"));
    // A row with no user. Were it to reach the import, DE ANTES would be an unknown column of
    // CARGO and the result would be an invalid mapping.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TEMPORAL (NOMBRE) VALUES ('DE ANTES')"));
    // The connection is reopened after the table is replaced, so the update works on a fresh one
    // that sees the new definition.
    m_datos.BDActual.close();
    m_datos.BDActual.open();
    UAbrirEmpresa::ActualizarTablasIntercambio(m_global);
    EXPECT_EQ(Importar("CARGO", {{.nombre = "CODCARGO"}, {.nombre = "NOMCARGO"}}, QStringLiteral("C1,UNO\n")),
              TFinImportacionPlano::Terminada);
    EXPECT_EQ(Cargos(), QStringList{"C1|<NULL>|UNO|-1"});

    m_datos.BDActual.close();
    m_datos.BDActual.open();
    // Second starting point: the table is missing, so the update has to create it and not just add
    // columns.
    m_datos.BDActual.execute(QStringLiteral("DROP TABLE TEMPORAL"));
    m_datos.BDActual.close();
    m_datos.BDActual.open();
    UAbrirEmpresa::ActualizarTablasIntercambio(m_global);
    TMapeoPlano m(m_global);
    Mapear(m, {{.nombre = "NIT"}});
    EXPECT_EQ(m.Campos().size(), 1U);
}

// First a row that cannot be stored, then a deletion refused and accepted. The grid and the table
// are both compared, because a posted row is written to TEMPORAL immediately.
TEST_F(ArchivoPlano, TheGridStoresEachRowAtOnceAndAsksBeforeADelete) {
    TImpArchivoPlano d(m_global);
    TMapeoPlano& m = d.Mapeo();
    Mapear(m, {{.nombre = "UNO"}, {.nombre = "DOS"}});
    m.TTemporal.append();
    // One of the 41 letters is too many for the column, which makes the post below fail.
    m.TTemporal.setValue(u"NOMBRE", QString(41, u'N'));
    m_ui.clearCalls();
    // The user is told through a message and the caller through the exception, so code that posts
    // must expect control not to come back normally.
    EXPECT_THROW(m.TTemporal.post(), data::Abort);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Advertencia al grabar registro")});
    EXPECT_EQ(Columna(m.TTemporal, "NOMBRE"), (QStringList{"UNO", "DOS"})) << "the change undone";

    // The key presses need a visible, active window with the focus in the grid.
    MostrarActiva(d);
    d.DBdatos->setFocus();
    m.TTemporal.first();
    m_ui.clearCalls();
    // Answers are used in the order queued: the first Delete gets No and keeps UNO, the second
    // gets Yes and removes it.
    m_ui.answer(interaction::Result::No).answer(interaction::Result::Yes);
    QTest::keyClick(d.DBdatos, Qt::Key_Delete);
    EXPECT_EQ(Columna(m.TTemporal, "NOMBRE"), (QStringList{"UNO", "DOS"}));
    QTest::keyClick(d.DBdatos, Qt::Key_Delete);
    EXPECT_EQ(Columna(m.TTemporal, "NOMBRE"), QStringList{"DOS"});
    // Both key presses must have asked; the check also protects the index used below. The default
    // button is No, so a careless Return does not delete.
    ASSERT_EQ(m_ui.messages().size(), 2U);
    EXPECT_EQ(m_ui.messages()[0].text, QStringLiteral("Eliminar Registro ?"));
    EXPECT_EQ(m_ui.messages()[0].defaultButton, interaction::Button::No);
    EXPECT_EQ(Filas("SELECT NOMBRE FROM TEMPORAL"), QStringList{"DOS"});
    d.reject();
}

// Follows a user from the path to the table, the mode and the grid by keyboard, then imports. The
// order of the steps matters, since each focus check depends on the key sent just before it.
TEST_F(ArchivoPlano, TheDialogWalksItsFieldsAndTheGridAndImportsWhatWasTyped) {
    TImpArchivoPlano d(m_global);
    EXPECT_EQ(revision::Ventana(d, QStringLiteral("TImpArchivoPlano")), QStringList());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Importar Archivo Plano"));
    EXPECT_TRUE(d.radicionar->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), d.EdArchivo);
    QStringList titulos;
    // With no table entered the companion column is hidden, so six titles are expected; the
    // leading blank of the first belongs to the title.
    for (const ui::GridColumn& c : d.DBdatos->shownColumns())
        titulos << c.title;
    EXPECT_EQ(titulos, (QStringList{" Nombre de Campo", "Llave", "Vr. Predeterminado", "Tabla a Buscar",
                                    "Campo a Buscar", "Campo a Retornar"}));

    m_ui.answerFile(QStringLiteral("/datos/a.csv"));
    // Space in the path field opens the file dialog, and the queued answer ends up in the field.
    QTest::keyClick(d.EdArchivo, Qt::Key_Space);
    EXPECT_EQ(d.EdArchivo->text(), QStringLiteral("/datos/a.csv"));
    EXPECT_EQ(m_ui.calls().back().file.title, QStringLiteral("Abrir Archivo"));
    // The chosen path was just a text for the check above; from here on the field holds a file
    // that exists.
    d.EdArchivo->setText(Archivo(QStringLiteral("900,900,ANA,S\n")));
    QTest::keyClick(d.EdArchivo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.edtabla);
    // Typed in lower case and expected in capitals, so the field converts while typing.
    QTest::keyClicks(d.edtabla, QStringLiteral("terceros"));
    EXPECT_EQ(d.edtabla->text(), QStringLiteral("TERCEROS"));
    QTest::keyClick(d.edtabla, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), d.radicionar);
    EXPECT_EQ(d.DBdatos->shownColumns().size(), 7) << "the companion column once the table is left";
    QTest::keyClick(d.radicionar, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.DBdatos);
    ASSERT_EQ(d.Mapeo().TTemporal.state(), data::State::Insert) << "an empty grid offers a new row";

    // Typing a cell and Return go from column to column; Down past the last row adds one.
    const auto escribir = [&](const QString& texto) {
        // The focused widget is asked for again at each key because the first letter opens a cell
        // editor, which then takes the focus from the grid.
        for (const QChar c : texto)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // Grid columns and dataset fields share their numbering, so the current column gives the name
    // of the field being edited.
    const auto columna = [&] { return d.Mapeo().TTemporal.fieldDef(d.DBdatos->currentIndex().column()).name; };
    escribir(QStringLiteral("NIT"));
    EXPECT_EQ(columna(), QStringLiteral("CLAVE"));
    // From CLAVE the six steps pass VALOR, PARALELO, TABLA, BUSCA and RETORNA, and the sixth wraps
    // round to NOMBRE.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(d.DBdatos, Qt::Key_Return);
    EXPECT_EQ(columna(), QStringLiteral("NOMBRE")) << "back to the first column";
    // Writing a name leaves the cursor on CLAVE, so the check after Down also proves that a new
    // row starts at its first column.
    for (const char* campo : {"NITTRI", "NOMBRE"}) {
        QTest::keyClick(d.DBdatos, Qt::Key_Down);
        EXPECT_EQ(columna(), QStringLiteral("NOMBRE"));
        escribir(QString::fromLatin1(campo));
    }
    QTest::keyClick(d.DBdatos, Qt::Key_Down);
    escribir(QStringLiteral("REGSIMPLIF"));
    // Return after the name moved to CLAVE; these two go on to VALOR and PARALELO, where the S
    // marks the field as a companion one.
    QTest::keyClick(d.DBdatos, Qt::Key_Return);
    QTest::keyClick(d.DBdatos, Qt::Key_Return);
    escribir(QStringLiteral("S"));
    EXPECT_EQ(columna(), QStringLiteral("TABLA"));
    EXPECT_EQ(Filas("SELECT COUNT(*) FROM TEMPORAL"), QStringList{"3"}) << "the row being typed is not stored yet";

    m_ui.clearCalls();
    // The fourth row is still being edited at this point. The S stored in REGSIMPLIF below shows
    // that the import took it in, so pending edits are posted first.
    d.btnImportar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Importación Realizada")});
    EXPECT_EQ(Terceros(), QStringList{"900|ANA|S|<NULL>|<NULL>"});
    EXPECT_FALSE(d.isVisible()) << "closed once the import went through";

    // A refused mapping keeps the dialog open with the focus on the grid.
    MostrarActiva(d);
    d.edtabla->setText(QStringLiteral("CARGO"));
    m_ui.clearCalls();
    d.btnImportar->click();
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("La TablaCARGO no debe tener campos parelos")});
    EXPECT_EQ(QApplication::focusWidget(), d.DBdatos);
    QTest::keyClick(d.DBdatos, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());

    // Starts with no windows registered, so the menu entry is disabled; registering the dialog is
    // what enables it.
    interaction::ModalWindows ventanas;
    EXPECT_FALSE(MenuHabilitado(m_global, ventanas, QStringLiteral("TImpArchivoPlano")));
    RegistrarImpArchivoPlano(ventanas, m_global);
    EXPECT_TRUE(MenuHabilitado(m_global, ventanas, QStringLiteral("TImpArchivoPlano")));
}
