// The six catalogue steps over dBase files the tests write.
#include "tests/migration/MigracionPrueba.h"

namespace {

using testsupport::CampoDbf;
using testsupport::EscribirDbf;

// The fields of GRUCON.DBF and the columns of the GCMAT query are both built from this list, so
// file, query and expected line share one order.
const QStringList& kCuentas = TDataMigraAct::CuentasGCMAT();

// Starts each test with six whole dBase files and the few company rows they refer to. A test that
// needs a damaged, absent or different file changes it after SetUp and before Ejecutar.
class Catalogos : public MigracionPrueba {
protected:
    void SetUp() override {
        MigracionPrueba::SetUp();
        // The third party and the two accounts exist beforehand so that some lookups succeed.
        // Codes 999 and 9999, used in the files below, have no row here and must find nothing.
        m_base.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('800100', '800100', 'ANA')"));
        m_base.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('1605', 'TERRENOS')"));
        m_base.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('2408', 'IVA')"));
        // The apostrophes in O'HIGGINS and, below, in EQUIPO D'OFICINA would break a statement
        // that had the text pasted in unquoted.
        EscribirDbf(dos(QStringLiteral("CENTROS.DBF")), "LDID/87", {{"CODCEN", FTString, 2}, {"DESCEN", FTString, 40}},
                    {{"01", "ADMINISTRACION"}, {"02", "O'HIGGINS"}});
        EscribirDbf(dos(QStringLiteral("GRUPO.DBF")), "LDID/87", {{"CODGRU", FTString, 6}, {"DESGRU", FTString, 40}},
                    {{"G1", "MUEBLES"}, {"G2", "EQUIPO D'OFICINA"}});
        EscribirDbf(dos(QStringLiteral("UNIDADES.DBF")), "LDID/87",
                    {{"CODUNIDAD", FTString, 6}, {"NOMUNIDAD", FTString, 40}}, {{"U1", "UNIDAD UNO"}});
        EscribirDbf(dos(QStringLiteral("UBICACIO.DBF")), "LDID/87",
                    {{"CODUBICA", FTString, 6}, {"NOMBRE", FTString, 40}}, {{"L1", "PISO 1"}});
        // Service 101 names a unit and a third party that can be found; 201 has an empty unit and
        // an unknown third party, so both its ids must stay null.
        EscribirDbf(dos(QStringLiteral("SERVICIO.DBF")), "LDID/87",
                    {{"CODSERVI", FTString, 6},
                     {"NOMSERVI", FTString, 40},
                     {"CODUNIDAD", FTString, 6},
                     {"CEDSERVI", FTString, 13}},
                    {{"101", "ALMACEN", "U1", "800100"}, {"201", "SIN DATOS", "", "999"}});
        std::vector<CampoDbf> campos = {{"CODGRU", FTString, 6}, {"DESGRU", FTString, 40}};
        std::vector<QByteArray> registro = {"GC1", "GRUPO UNO"};
        // Owns the bytes of the field names: constData() points into its elements, so it has to
        // live until EscribirDbf has run.
        std::vector<QByteArray> nombres;
        nombres.reserve(kCuentas.size());
        // Field and value are added in the same pass, which keeps the record in step with its
        // columns. One account is unknown, two exist and the rest are blank.
        for (const QString& c : kCuentas) {
            nombres.push_back(c.toLatin1());
            campos.push_back({nombres.back().constData(), FTString, 16});
            registro.push_back(c == u"CTA_INV"      ? "9999"
                               : c == u"CTA_AJUSDB" ? "1605"
                               : c == u"CTA_IVACOM" ? "2408"
                                                    : "");
        }
        EscribirDbf(dos(QStringLiteral("GRUCON.DBF")), "LDID/87", campos, {registro});
    }

    // The paths, month and warehouses come from entrada(); only the six step switches are turned
    // on, and a test may still change the copy it gets.
    TEntradaMigracion conTodosLosPasos() const {
        TEntradaMigracion e = entrada();
        e.Centros = e.Grupos = e.Unidades = e.Ubicaciones = e.Servicios = e.GruposContables = true;
        return e;
    }
};

TEST_F(Catalogos, RowsTakeTheirCodesAndTheLookedUpIds) {
    m_datos.Ejecutar(conTodosLosPasos());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{});
    EXPECT_EQ(log(), QStringList{});
    // The row 00|SISTEMA is in none of the files; it belongs to the company and must survive
    // beside the migrated ones.
    EXPECT_EQ(filas(QStringLiteral("SELECT CODCEN, DESCEN FROM CENTROS ORDER BY CODCEN")),
              (QStringList{"00|SISTEMA", "01|ADMINISTRACION", "02|O'HIGGINS"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO, DESCRIP FROM GRUPMAT ORDER BY CODIGO")),
              (QStringList{"00|SISTEMA", "G1|MUEBLES", "G2|EQUIPO D'OFICINA"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT CODUBICA, NOMUBICA FROM UBICACION ORDER BY CODUBICA")),
              (QStringList{"00|SISTEMA", "L1|PISO 1"}));
    const int unidad = id(QStringLiteral("SELECT UNIDADFID FROM UNIDADF WHERE CODIGO = 'U1'"));
    const int tercero = id(QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = '800100'"));
    EXPECT_GT(unidad, 1);
    // The ids in row 00 are not fixed by this test, so its expected line is read from the table
    // itself. What is checked is 101 with both looked-up ids and 201 with none, shown as dashes.
    EXPECT_EQ(filas(QStringLiteral("SELECT CODSERVI, NOMSERVI, UNIDADFID, TERID FROM SERVICIO ORDER BY CODSERVI")),
              (QStringList{filas(QStringLiteral("SELECT CODSERVI, NOMSERVI, UNIDADFID, TERID FROM SERVICIO "
                                                "WHERE CODSERVI = '00'"))[0],
                           QStringLiteral("101|ALMACEN|%1|%2").arg(unidad).arg(tercero), "201|SIN DATOS|-|-"}));
    const int c1605 = id(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '1605'"));
    const int c2408 = id(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = '2408'"));
    // The expected line covers 28 accounts: a dash for the first, whose 9999 is unknown, the id of
    // 1605 for the second, 25 dashes for blank ones and the id of 2408 for the last. The unknown
    // account leaves no log line either, as the empty log above shows.
    EXPECT_EQ(filas(QStringLiteral("SELECT DESCRIP, ") + kCuentas.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM GCMAT WHERE CODIGO = 'GC1'")),
              QStringList{QStringLiteral("GRUPO UNO|-|%1|").arg(c1605) + QStringLiteral("-|").repeated(25) +
                          QString::number(c2408)});
}

TEST_F(Catalogos, ASecondRunAddsNoRowAndLogsOneLinePerRecord) {
    m_datos.Ejecutar(conTodosLosPasos());
    // RDB$DATABASE holds a single row in Firebird, so the six counts come back as one line that
    // can be compared before and after.
    const QString cuenta =
        QStringLiteral("SELECT (SELECT COUNT(*) FROM CENTROS) || '/' || (SELECT COUNT(*) FROM GRUPMAT) || '/' || "
                       "(SELECT COUNT(*) FROM UNIDADF) || '/' || (SELECT COUNT(*) FROM UBICACION) || '/' || "
                       "(SELECT COUNT(*) FROM SERVICIO) || '/' || (SELECT COUNT(*) FROM GCMAT) FROM RDB$DATABASE");
    const QStringList antes = filas(cuenta);
    // A text editor is configured so that the run has a program with which to open the error log;
    // the end of the test checks that call.
    interaction::ExternalPrograms editor;
    editor.setProgram(interaction::ProgramRole::TextEditor, QStringLiteral("editor"));
    m_ui.setPrograms(editor);
    m_ui.clearCalls();
    m_datos.Ejecutar(conTodosLosPasos());
    EXPECT_EQ(filas(cuenta), antes);
    // The nine lines follow the order of the steps, 2 + 2 + 1 + 1 + 2 + 1, each ending in the code
    // of the refused record. A refusal does not stop the records or steps after it.
    EXPECT_EQ(log(), (QStringList{"Error al Insertar Centros !!!01", "Error al Insertar Centros !!!02",
                                  "Error al Insertar Grupo !!!G1", "Error al Insertar Grupo !!!G2",
                                  "Error al Insertar Unidad !!!U1", "Error al Insertar Ubicacion !!!L1",
                                  "Error al Insertar Servicio !!!101", "Error al Insertar Servicio !!!201",
                                  "Error al Insertar GCMAT !!!GC1"}));
    // This is an assertion that ends the test, so with no message recorded back() is not reached
    // on an empty list.
    ASSERT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("Se Produjeron Advertencias o Errores al Migrar.")});
    const auto& ultima = m_ui.calls().back();
    EXPECT_EQ(ultima.kind, interaction::Call::Kind::Program);
    EXPECT_EQ(ultima.programArguments, QStringList{m_folder.file(QStringLiteral("log/errores.log"))});
}

TEST_F(Catalogos, AMissingFileIsWarnedOfWhileTheOtherStepsRun) {
    ASSERT_TRUE(QFile::remove(dos(QStringLiteral("UBICACIO.DBF"))));
    TEntradaMigracion e = conTodosLosPasos();
    e.RutaDOS += u'/'; // the folder typed with its separator
    m_datos.Ejecutar(e);
    // An absent file costs only its own step: services and accounting groups come after locations
    // and are still stored, and the warning carries the bare file name.
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No existe Archivo UBICACIO.DBF !!!")});
    EXPECT_EQ(filas(QStringLiteral("SELECT CODUBICA FROM UBICACION")), QStringList{QStringLiteral("00")});
    EXPECT_EQ(filas(QStringLiteral("SELECT CODSERVI FROM SERVICIO WHERE CODSERVI <> '00' ORDER BY 1")),
              (QStringList{"101", "201"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM GCMAT WHERE CODIGO <> '00'")), QStringList{"GC1"});
}

TEST_F(Catalogos, ADamagedFileIsRefusedNamedAndNoneOfItsRecordsIsStored) {
    // A header one byte longer than its fields: every record would be read shifted by one byte.
    const QString ruta = dos(QStringLiteral("CENTROS.DBF"));
    // Bytes 8 and 9 of a dBase header hold its length. Two fields need 32 for the fixed part, 2 x
    // 32 for the descriptors and 1 for the end mark, which is 97; 98 is written instead.
    testsupport::MarcarCabeceraDbf(ruta, 8, 32 * 3 + 1 + 1);
    const QString centros = QStringLiteral("SELECT CODCEN FROM CENTROS ORDER BY 1");
    // Read before the run, so the later comparison also holds the rows the company already had.
    const QStringList antes = filas(centros);
    TEntradaMigracion e = entrada();
    e.Centros = true;
    m_datos.Ejecutar(e);
    DetenidaEn("Centros de Costo", QStringLiteral("La tabla %1 está dañada: el largo de su cabecera, sus campos y el "
                                                  "largo de sus registros no concuerdan")
                                       .arg(ruta));
    EXPECT_EQ(filas(centros), antes);
}

// A damaged old file stops its step: nothing of that step is stored, the steps before it keep what
// they wrote, the later ones do not run; once the file is whole the step runs again.
TEST_F(Catalogos, ADamagedFileStopsItsStepWithNothingOfItAndTheEarlierStepsKept) {
    const QString grupos = dos(QStringLiteral("GRUPO.DBF"));
    // Used twice: to write the file that is then cut, and later to put the whole one back.
    const auto escribirGrupos = [&] {
        EscribirDbf(grupos, "LDID/87", {{"CODGRU", FTString, 6}, {"DESGRU", FTString, 40}},
                    {{"G1", "MUEBLES"}, {"G2", "SILLAS"}, {"G3", "MESAS"}});
    };
    escribirGrupos();
    // The header still counts three records while the file no longer holds them all, which is the
    // mismatch the expected message names.
    Cortar(grupos, 20);
    m_datos.Ejecutar(conTodosLosPasos());
    DetenidaEn("Grupos de Articulos",
               QStringLiteral("La tabla ") + grupos +
                   QStringLiteral(" está dañada: tiene menos registros de los que cuenta su cabecera"));
    // The progress display must be taken down even when a step fails, or it would stay on screen
    // after the error.
    EXPECT_EQ(m_ui.progress().last(), QStringLiteral("progress hidden"));
    EXPECT_EQ(filas(QStringLiteral("SELECT CODCEN FROM CENTROS ORDER BY CODCEN")), (QStringList{"00", "01", "02"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM GRUPMAT WHERE CODIGO <> '00'")), QStringList{});
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM UNIDADF WHERE CODIGO = 'U1'")), QStringList{});

    // The rerun needs no clean-up because the failed step left no rows. Had G1 stayed behind, this
    // run would refuse it as a duplicate and end with a warning.
    escribirGrupos();
    m_ui.clearCalls();
    TEntradaMigracion e = entrada();
    e.Grupos = true;
    m_datos.Ejecutar(e);
    EXPECT_EQ(m_ui.messageTexts(), QStringList{});
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM GRUPMAT WHERE CODIGO <> '00' ORDER BY CODIGO")),
              (QStringList{"G1", "G2", "G3"}));
}

TEST_F(Catalogos, EachStepShowsItsProgressOverItsRecords) {
    m_datos.Ejecutar(conTodosLosPasos());
    QStringList mensajes;
    // Only the calls that open a progress display are kept; their number is the record count of
    // the step, so two centres give "/2".
    for (const auto& c : m_ui.calls())
        if (c.kind == interaction::Call::Kind::Progress && c.name == u"show")
            mensajes << c.progressText + u'/' + QString::number(c.number);
    // The blank before the slash in the units text is part of the message and has to match.
    EXPECT_EQ(mensajes,
              (QStringList{"Migrando Centros de Costo/2", "Migrando Grupos de Articulos/2", "Migrando Unidades /1",
                           "Migrando Ubicacion/1", "Migrando Servicio/2", "Migrando GCMAT/1"}));
}

} // namespace

namespace {

TEST_F(Catalogos, CodesLongerThanTheirColumnsFindNothingAndAreLoggedWhenRefused) {
    // Replaces two files from SetUp with wider fields. The long unit and third-party codes begin
    // with U1 and 800100, which do exist, so a lookup on a shortened code would wrongly find an
    // id.
    EscribirDbf(dos(QStringLiteral("SERVICIO.DBF")), "LDID/87",
                {{"CODSERVI", FTString, 6},
                 {"NOMSERVI", FTString, 40},
                 {"CODUNIDAD", FTString, 12},
                 {"CEDSERVI", FTString, 20}},
                {{"301", "LARGOS", "U1234567890", "80010012345678901"}});
    EscribirDbf(dos(QStringLiteral("GRUPO.DBF")), "LDID/87", {{"CODGRU", FTString, 14}, {"DESGRU", FTString, 40}},
                {{"G123456789012", "CODIGO LARGO"}, {"G3", "OTRO"}});
    TEntradaMigracion e = entrada();
    e.Grupos = e.Unidades = e.Servicios = true;
    m_datos.Ejecutar(e);
    // The group code of 13 characters is refused and logged, and G3 after it is still stored. The
    // service is stored with null ids and no log line, since a failed lookup is not an error.
    EXPECT_EQ(log(), QStringList{"Error al Insertar Grupo !!!G123456789012"});
    EXPECT_EQ(filas(QStringLiteral("SELECT CODIGO FROM GRUPMAT WHERE CODIGO <> '00'")), QStringList{"G3"});
    EXPECT_EQ(filas(QStringLiteral("SELECT CODSERVI, UNIDADFID, TERID FROM SERVICIO WHERE CODSERVI = '301'")),
              QStringList{"301|-|-"});
}

} // namespace
