/*
 * Runs small event scripts that query, edit and look up data, and compares the text they build,
 * the messages shown and what the databases hold afterwards. The scripts work through numbered
 * areas: some read forward only, others hold rows in memory that can be walked back and edited. A
 * script body passed to `correr` builds its result in `s`, which comes back for comparison. Areas
 * belong to the company, not to a single event, so rows opened by one script can be read by a
 * nested or later one. The same approach covers a second database, dBase tables and ODBC sources.
 */
#include "tests/support/EventoPrueba.h"
#include "tests/support/FuenteOdbc.h"
#include "tests/support/TablaDbf.h"

#include "platform/db/Error.h"
#include "platform/script/Errors.h"

#include <QFile>

namespace {

const QString kPrior = QStringLiteral("No se puede ejecutar PRIOR en esta area");
const QString kEscritura =
    QStringLiteral("No se puede ejecutar UPDATE, DELETE o INSERT en esta area de trabajo. Utilice las areas del 1 a 5");

// Events on a company database with three zones.
class FuncionesDatos : public EventoPrueba {
protected:
    // The existing zones are removed first, so that ids 1 to 3 are free and each expected text
    // depends on these three rows alone.
    void SetUp() override {
        EventoPrueba::SetUp();
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM ZONAS"));
        for (const char* fila : {"(1, 'Z1', 'NORTE')", "(2, 'Z2', 'SUR')", "(3, 'Z3', 'ORIENTE')"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO ZONAS (ZONAID, CODIGO, NOMBRE) VALUES ") +
                                     QLatin1String(fila));
    }
    // Reads the table itself rather than a work area, so it shows only what really reached the
    // database. The names are trimmed and ordered by id to compare as a fixed list.
    QStringList zonas() {
        return PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT TRIM(NOMBRE) FROM ZONAS ORDER BY ZONAID"));
    }
};

TEST_F(FuncionesDatos, ScriptsOnTheWorkAreasGiveTheirOutputAndMessages) {
    struct Caso {
        const char* nombre;
        const char* cuerpo;
        const char* salida;
        QStringList mensajes;
    };
    // In the first case the statement is upper-cased, so 'sur' becomes 'SUR' and zone 2 drops out,
    // leaving "Z1 Z3 ". In the PRIOR case area 3 moves to Z2 and stays there, while area 7 goes
    // from Z3 back to Z2, giving "Z2Z2". In the LAST case the final row can still be read at the
    // end of the rows: Z3, then 3 / 2 = 1.5.
    const Caso casos[] = {
        {"a select upper-cased, literals included, walked forward on area 1",
         "Zarn_BD_sql(1, 'select codigo, nombre from zonas where nombre <> ''sur'' order by codigo');\n"
         "  while not Zarn_BD_eof(1) do begin s := s + Zarn_BD_Campo(1, 'codigo') + ' '; Zarn_BD_Next(1); end;",
         "Z1 Z3 ",
         {}},
        {"a select holding a write word opens its rows on area 1",
         "Zarn_BD_sql(1, 'select codigo, ''update'' as fechaupdate from zonas order by codigo');\n"
         "  s := Zarn_BD_Campo(1, 'FECHAUPDATE') + Zarn_BD_Campo(1, 'CODIGO');",
         "UPDATEZ1",
         {}},
        {"the same select is refused on area 6",
         "Zarn_BD_sql(6, 'select codigo, ''update'' as fechaupdate from zonas');\n"
         "  if Zarn_BD_eof(6) then s := 'nada';",
         "nada",
         {kEscritura}},
        {"prior on area 3 shows its message and stays; on area 7 it moves back",
         "Zarn_BD_sql(3, 'select codigo from zonas order by codigo'); Zarn_BD_Next(3); Zarn_BD_Prior(3);\n"
         "  s := Zarn_BD_Campo(3, 'CODIGO');\n"
         "  Zarn_BD_sql(7, 'select codigo from zonas order by codigo'); Zarn_BD_Last(7); Zarn_BD_Prior(7);\n"
         "  s := s + Zarn_BD_Campo(7, 'CODIGO');",
         "Z2Z2",
         {kPrior}},
        {"last on area 1 reads on to the final row",
         "Zarn_BD_sql(1, 'select codigo, zonaid from zonas order by codigo'); Zarn_BD_Last(1);\n"
         "  if Zarn_BD_eof(1) then s := Zarn_BD_Campo(1, 'CODIGO') + FloatToStr(Zarn_BD_CampoFloat(1, 'ZONAID') / 2);",
         "Z31.5",
         {}},
        {"locate on area 8 without regard to case and on whole values, on one to three fields",
         "Zarn_BD_sql(8, 'select zonaid, codigo, nombre from zonas order by codigo');\n"
         "  if Zarn_BD_Locate(8, 'NOMBRE', 'sur') then s := s + Zarn_BD_Campo(8, 'CODIGO');\n"
         "  if not Zarn_BD_Locate(8, 'NOMBRE', 'su') then s := s + ' parcial no';\n"
         "  if Zarn_BD_Locate2(8, 'CODIGO;NOMBRE', 'z3', 'Oriente') then s := s + ' ' + Zarn_BD_Campo(8, 'ZONAID');\n"
         "  if Zarn_BD_Locate3(8, 'ZONAID;CODIGO;NOMBRE', '1', 'z1', 'norte') then s := s + ' ' + Zarn_BD_Campo(8, "
         "'NOMBRE');",
         "Z2 parcial no 3 NORTE",
         {}},
        {"a lookup on the company database; blank gives empty",
         "s := Zarn_BD_Lockup('Z2', 'zonas', 'codigo', 'nombre') + '|' + Zarn_BD_Lockup(' ', 'ZONAS', 'CODIGO', "
         "'NOMBRE');",
         "SUR|",
         {}},
        {"connecting the second database with an empty path says nothing",
         "if not Zarn_BD_Conectar2('') then s := 'no';",
         "no",
         {}},
    };
    // The cases share one fixture, so areas opened by one case are still there for the next. Each
    // script therefore opens its own query before reading.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Messages pile up in the service, so they are cleared to compare each case with its own
        // only.
        m_ui.clearCalls();
        EXPECT_EQ(correr(QString::fromUtf8(c.cuerpo)), QString::fromUtf8(c.salida));
        EXPECT_EQ(m_ui.messageTexts(), c.mensajes);
    }
    EXPECT_EQ(zonas(), (QStringList{"NORTE", "SUR", "ORIENTE"}));
}

// Area 1 writes 'centro' as CENTRO, since the statement is upper-cased. Area 6 then loads that row
// and renames it in memory to CAMBIADO. The appended Z9 has no name, so it adds an empty item and
// the text ends in two commas.
TEST_F(FuncionesDatos, AnUpdateOnArea1ChangesTheDatabaseWhileEditsOnArea6StayInMemory) {
    EXPECT_EQ(
        correr(QStringLiteral(
            "Zarn_BD_sql(1, 'update zonas set nombre = ''centro'' where codigo = ''z1''');\n"
            "  Zarn_BD_sql(6, 'select zonaid, codigo, nombre from zonas order by codigo');\n"
            "  Zarn_BD_Edit(6); Zarn_BD_AsignaCampo(6, 'NOMBRE', 'CAMBIADO'); Zarn_BD_Post(6);\n"
            "  Zarn_BD_Append(6); Zarn_BD_AsignaCampo(6, 'ZONAID', '9'); Zarn_BD_AsignaCampo(6, 'CODIGO', 'Z9');\n"
            "  Zarn_BD_Post(6);\n"
            "  Zarn_BD_First(6);\n"
            "  while not Zarn_BD_eof(6) do begin s := s + Trim(Zarn_BD_Campo(6, 'NOMBRE')) + ','; Zarn_BD_Next(6); "
            "end;")),
        QStringLiteral("CAMBIADO,SUR,ORIENTE,,"));
    EXPECT_EQ(zonas(), (QStringList{"CENTRO", "SUR", "ORIENTE"})) << "the update reached the database, the edits not";
    // This script opens nothing: it finds area 6 as the previous event left it, with the appended
    // row last.
    EXPECT_EQ(correr(QStringLiteral("Zarn_BD_Last(6); s := Zarn_BD_Campo(6, 'CODIGO');")), QStringLiteral("Z9"))
        << "the area keeps its rows between events";
}

TEST_F(FuncionesDatos, AStatementThatChangesTheStructureIsRefusedOnEveryAreaWhateverItsCaseOrPreamble) {
    const QString estructura =
        QStringLiteral("No se puede ejecutar CREATE, ALTER, DROP, RECREATE, GRANT, REVOKE ni otra sentencia que "
                       "cambie la estructura de la base de datos desde un script");
    const auto contar = [this](const char* consulta) {
        return m_datos.BDActual.scalar(QString::fromLatin1(consulta)).toInt();
    };
    // Counts from the system tables, taken before and after, would reveal a statement that showed
    // the refusal and yet ran.
    const char* const kTablas = "SELECT COUNT(*) FROM RDB$RELATIONS";
    const char* const kColumnas = "SELECT COUNT(*) FROM RDB$RELATION_FIELDS";
    const char* const kDerechos = "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES";
    const char* const kProcedimientos = "SELECT COUNT(*) FROM RDB$PROCEDURES";
    const int tablas = contar(kTablas), columnas = contar(kColumnas), derechos = contar(kDerechos),
              procedimientos = contar(kProcedimientos);
    // Each statement as the script writes it: literals, with #9 a tab and #10 a line feed.
    const char* const sentencias[] = {
        "'drop table zonas'",
        "'DrOp TaBlE zonas'",
        "'   /* limpieza */ /* otra */drop table zonas'",
        "'-- nota'#10'  create table nueva (a integer)'",
        "#9'recreate table zonas (a integer)'",
        "'alter table zonas add extra integer'",
        "'grant all on zonas to public'",
        "'revoke all on zonas from public'",
        "'comment on table zonas is ''x'''",
        "'create or alter procedure p as begin end'",
        "'execute block as begin execute statement ''drop table zonas''; end'",
    };
    // The list varies letter case, leading blanks, comments, tabs and line feeds, because the
    // refusal must not depend on the statement starting with the bare word. COMMENT ON changes
    // none of the four counts, so for that one the message is the only check.
    for (const char* sentencia : sentencias) {
        // Both kinds of area are tried: 1 can run writes, while 6 loads its rows into memory.
        for (const int area : {1, 6}) {
            SCOPED_TRACE(std::string(sentencia) + " on area " + std::to_string(area));
            m_ui.clearCalls();
            // The refusal is a message and not an exception, so `correr` returns normally and the
            // loop goes on.
            correr(QStringLiteral("Zarn_BD_sql(%1, %2);").arg(area).arg(QString::fromLatin1(sentencia)));
            EXPECT_EQ(m_ui.messageTexts(), QStringList{estructura});
        }
    }
    EXPECT_EQ(contar(kTablas), tablas);
    EXPECT_EQ(contar(kColumnas), columnas);
    EXPECT_EQ(contar(kDerechos), derechos);
    EXPECT_EQ(contar(kProcedimientos), procedimientos);
    EXPECT_EQ(zonas(), (QStringList{"NORTE", "SUR", "ORIENTE"}));

    m_ui.clearCalls();
    // The opposite limit: a leading comment is skipped and the alias CREATED merely contains a
    // word of definition, so the query must run and show no message.
    EXPECT_EQ(correr(QStringLiteral("Zarn_BD_sql(1, '/* una */ select codigo as created from zonas where zonaid = 2');"
                                    " s := Zarn_BD_Campo(1, 'CREATED');")),
              QStringLiteral("Z2"))
        << "a word of definition inside a query is no definition";
    EXPECT_EQ(m_ui.messageTexts(), QStringList());
}

TEST_F(FuncionesDatos, NestedEventsShareTheAreas) {
    // The inner event opens nothing. It advances the outer event's area 2 from Z1 to Z2, and the
    // outer script then reads the moved row.
    evento(QStringLiteral("INTERNO"), QStringLiteral("begin Zarn_BD_Next(2); end."));
    EXPECT_EQ(correr(QStringLiteral("Zarn_BD_sql(2, 'select codigo from zonas order by codigo');\n"
                                    "  Zarn_GE_EjecutarEvento('interno');\n"
                                    "  s := Zarn_BD_Campo(2, 'CODIGO');")),
              QStringLiteral("Z2"));
}

TEST_F(FuncionesDatos, StatementsOfAnEventJoinTheCallersTransaction) {
    // The event writes through area 1 and reads back through area 2, so both areas must work in
    // the same transaction for the change to be seen.
    evento(QStringLiteral("CAMBIO"),
           QStringLiteral("begin\n"
                          "  Zarn_BD_sql(1, 'update zonas set nombre = ''x'' where zonaid = 2');\n"
                          "  Zarn_BD_sql(2, 'select nombre from zonas where zonaid = 2');\n"
                          "  Zarn_GE_Retorna(Zarn_BD_Campo(2, 'NOMBRE'));\n"
                          "end."));
    {
        db::Transaction tr(m_datos.BDActual);
        // This overload runs the statements inside the caller's transaction and leaves it open, so
        // committing or rolling back remains the caller's choice.
        EXPECT_TRUE(m_global.EjecutarEvento(tr, QStringLiteral("CAMBIO")));
        EXPECT_EQ(m_global.Retorno.trimmed(), QStringLiteral("X")) << "the event reads its own change";
        // An area read in the caller's transaction must not stay open once the event ends, because
        // that transaction is about to finish.
        EXPECT_EQ(m_datos.FsConsulta2.sql(), QString()) << "the area read in the transaction is let go";
        tr.rollback();
    }
    EXPECT_EQ(zonas(), (QStringList{"NORTE", "SUR", "ORIENTE"})) << "rolled back with the caller";
    // The same event run without a transaction: now the change lasts, which shows that the
    // rollback above undid it and not the event itself.
    EXPECT_TRUE(m_global.EjecutarEvento(QStringLiteral("CAMBIO")));
    EXPECT_EQ(zonas(), (QStringList{"NORTE", "X", "ORIENTE"})) << "without a caller's transaction it commits alone";
}

TEST_F(FuncionesDatos, TheSecondDatabaseAndItsAreas) {
    m_ui.clearCalls();
    // After C++ escaping the script sees \\SERVIDOR\Datos\NOEXISTE.GDB. A failed connection
    // returns false and shows a message naming the path, unlike the empty path, which fails
    // silently.
    EXPECT_EQ(correr(QStringLiteral("if not Zarn_BD_Conectar2('\\\\SERVIDOR\\Datos\\NOEXISTE.GDB') then s := 'no';")),
              QStringLiteral("no"));
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList{QStringLiteral("No se pudo conectar con \\\\SERVIDOR\\Datos\\NOEXISTE.GDB")});
    m_ui.clearCalls();
    m_datos.BDAdmin.execute(QStringLiteral("INSERT INTO EMPRESAS (EMPRESAID, NOMBRE) VALUES (1, 'UNA')"));
    // The row is written and this attachment closed before the script opens QUIBEL.gdb as the
    // second database, where it reads that same row.
    m_datos.BDAdmin.close();
    // Area 1 gives UNA from the database. Area 6 is edited in memory, and the search for 'otra'
    // finds OTRA because case is ignored, which completes "si UNA OTRA".
    EXPECT_EQ(correr(QStringLiteral(
                  "if Zarn_BD_Conectar2('QUIBEL.gdb') then s := 'si';\n"
                  "  Zarn_BD_sql2(1, 'select nombre from empresas');\n"
                  "  s := s + ' ' + Zarn_BD_Campo2(1, 'NOMBRE');\n"
                  "  Zarn_BD_sql2(6, 'select empresaid, nombre from empresas');\n"
                  "  Zarn_BD_Edit2(6); Zarn_BD_AsignaCampo2(6, 'NOMBRE', 'OTRA'); Zarn_BD_Post2(6);\n"
                  "  if Zarn_BD_Locate12(6, 'NOMBRE', 'otra') then s := s + ' ' + Zarn_BD_Campo2(6, 'NOMBRE');")),
              QStringLiteral("si UNA OTRA"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    // The stored name is still UNA: posting in area 6 of the second database changes only the rows
    // in memory, as in the first.
    EXPECT_EQ(m_datos.BDAnterior.scalar(QStringLiteral("SELECT NOMBRE FROM EMPRESAS")).toString().trimmed(),
              QStringLiteral("UNA"));
}

TEST_F(FuncionesDatos, ErrorsStopTheEventAtTheirLine) {
    struct Caso {
        const char* cuerpo;
        QString mensaje;
        int linea; // 0 for a database error, which carries no line
    };
    const Caso casos[] = {
        {"Zarn_BD_sql(11, 'select * from zonas');", QStringLiteral("El área de trabajo 11 no existe"), 4},
        {"Zarn_BD_sql(1, 'select codigo from zonas');\n  s := Zarn_BD_Campo(1, 'PRECIO');",
         QStringLiteral("No existe el campo PRECIO"), 0},
        {"Zarn_BD_sql(1, 'select codigo from zonas');\n  Zarn_BD_Edit(1);",
         QStringLiteral("Operación no permitida en una consulta de solo avance y solo lectura"), 0},
        {"Zarn_BD_SQLODBC(3, 'select 1');", QStringLiteral("El área ODBC 3 no existe"), 4},
        {"Zarn_BD_sql(1, 'update zonas set nombre = ''\u5317\u4eac'' where zonaid = 1');",
         QString::fromUtf8("La base de datos no admite los caracteres \"\u5317\", \"\u4eac\"."), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuerpo);
        try {
            correr(QString::fromUtf8(c.cuerpo));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "the event ran to its end";
        } catch (const script::RuntimeError& e) {
            EXPECT_EQ(e.message(), c.mensaje);
            EXPECT_EQ(e.line(), c.linea);
        } catch (const db::Error& e) {
            // A database error is accepted only where the case expects no line, so a script error
            // that arrives as the wrong type fails here. The text is searched rather than compared
            // whole, as the engine may add its own words around it.
            EXPECT_EQ(c.linea, 0);
            EXPECT_TRUE(e.message().contains(c.mensaje)) << e.message().toStdString();
        }
    }
    EXPECT_THROW(correr(QStringLiteral("s := Zarn_BD_Lockup('Z1', 'ZONAS; DROP', 'CODIGO', 'NOMBRE');")), db::Error)
        << "a table name that is not one is refused";
    EXPECT_EQ(zonas(), (QStringList{"NORTE", "SUR", "ORIENTE"})) << "no \"?\" stored in place of the characters";
}

TEST_F(FuncionesDatos, DbaseTablesAreWalkedAppendedToAndQueried) {
    // The scripts name only 'viejo', which is resolved inside the test's folder.
    const QString carpeta = m_folder.file(QStringLiteral("viejo"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    using testsupport::CampoDbf;
    // The final list marks records as deleted, counting from 0, so 1 is A2, BORRADO. The name in
    // A1 is written as a raw byte of the table's code page and must come back as MUÑOZ.
    testsupport::EscribirDbf(
        carpeta + QStringLiteral("/ARTIC.DBF"), "LDID/2",
        {{"CODIGO", FTString, 4}, {"NOMBRE", FTString, 12}, {"VALOR", FTDouble, 8, 2}, {"FECHA", FTDate, 8}},
        {{"A1", "MU\xA5OZ", "10.5", "20240301"}, {"A2", "BORRADO", "1", ""}, {"A3", "MESA", "3", ""}}, {1});
    // One r is added for each record walked: three are stored and one is deleted, which leaves
    // "rr".
    EXPECT_EQ(correr(QStringLiteral("Zarn_DBF_Tabla('artic', 'viejo');\n"
                                    "  while not Zarn_DBF_Eof do begin s := s + 'r'; Zarn_DBF_Next; end;")),
              QStringLiteral("rr"))
        << "the deleted record is skipped";
    // The table is closed after the append, before the query reads it. Of the values 10.5, 3 and
    // 7.25, two pass `valor > 5`, and ordering puts A4 before A1. Dates go in and come out day
    // first, so 20240301 reads 01/03/2024. After the last row, one step back from A1 lands on A4.
    EXPECT_EQ(correr(QStringLiteral(
                  "Zarn_DBF_Tabla('artic', 'viejo');\n"
                  "  Zarn_DBF_Insert; Zarn_DBF_AsignaCampo('CODIGO', 'A4'); Zarn_DBF_AsignaCampo('NOMBRE', 'Ñandú');\n"
                  "  Zarn_DBF_AsignaCampo('VALOR', '7.25'); Zarn_DBF_AsignaCampo('FECHA', '02/01/2025');\n"
                  "  Zarn_DBF_Post; Zarn_DBF_Cerrar;\n"
                  "  Zarn_BD_SQLDBF('SELECT codigo, nombre, valor, fecha FROM artic WHERE valor > 5 ORDER BY valor', "
                  "'viejo');\n"
                  "  while not Zarn_BD_eofDBF do begin\n"
                  "    s := s + Zarn_BD_CampoDBF('CODIGO') + ':' + Zarn_BD_CampoDBF('nombre') + ':' +\n"
                  "      Zarn_BD_CampoDBF('VALOR') + ':' + Zarn_BD_CampoDBF('FECHA') + ' ';\n"
                  "    Zarn_BD_NextDBF;\n"
                  "  end;\n"
                  "  Zarn_BD_PriorDBF; s := s + Zarn_BD_CampoDBF('CODIGO');")),
              QStringLiteral("A4:Ñandú:7.25:02/01/2025 A1:MUÑOZ:10.5:01/03/2024 A4"));
    testsupport::MarcarCabeceraDbf(carpeta + QStringLiteral("/ARTIC.DBF"), 28, 1);
    try {
        correr(QStringLiteral("Zarn_DBF_Tabla('artic', 'viejo');\n  Zarn_DBF_Insert;"));
        ADD_FAILURE();
    } catch (const script::RuntimeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("índice de producción"))) << e.message().toStdString();
        EXPECT_EQ(e.line(), 5);
    }
}

TEST_F(FuncionesDatos, AnOdbcSourceIsConnectedQueriedAndClosed) {
    // Sets up a source called NOMINA with two employees, so the script can connect to it by name
    // as it would to a configured one.
    testsupport::CrearFuenteOdbc(m_folder.path(), QStringLiteral("NOMINA"), QStringLiteral(BIENOR_ODBC_SQLITE),
                                 "CREATE TABLE EMPLEADOS (CODIGO TEXT, NOMBRE TEXT, SUELDO REAL);"
                                 "INSERT INTO EMPLEADOS VALUES ('E1', 'ANA', 1500.5);"
                                 "INSERT INTO EMPLEADOS VALUES ('E2', 'LUIS', 2000);");
    // An unknown source gives false, not an error, hence "no " before "si ". On area 1 the last
    // row gives E2, and one step back gives E1 with 1500.5 * 2 = 3001, so the text reads E23001.
    // Two steps forward then pass E2 and reach the end. Area 2 keeps its own position on ANA while
    // area 1 moves.
    EXPECT_EQ(correr(QStringLiteral(
                  "if not Zarn_BD_ConectarODBC('NO_EXISTE', 'u', 'p') then s := 'no ';\n"
                  "  if Zarn_BD_ConectarODBC('NOMINA', 'ana', 'clave') then s := s + 'si ';\n"
                  "  Zarn_BD_SQLODBC(2, 'select codigo, nombre, sueldo from empleados where nombre <> ''luis'' order "
                  "by codigo');\n"
                  "  Zarn_BD_SQLODBC(1, 'select codigo, sueldo from empleados order by codigo');\n"
                  "  Zarn_BD_LastODBC(1); s := s + Zarn_BD_CampoODBC(1, 'codigo');\n"
                  "  Zarn_BD_PriorODBC(1); s := s + FloatToStr(Zarn_BD_CampoFloatODBC(1, 'SUELDO') * 2);\n"
                  "  Zarn_BD_NextODBC(1); Zarn_BD_NextODBC(1); if Zarn_BD_eofODBC(1) then s := s + ' fin';\n"
                  "  s := s + ' ' + Zarn_BD_CampoODBC(2, 'NOMBRE');\n"
                  "  if Zarn_BD_CERRARODBC then s := s + ' cerrada';")),
              QStringLiteral("no si E23001 fin ANA cerrada"))
        << "the statement was upper-cased: 'luis' became 'LUIS'";
}

} // namespace
