/*
 * Runs the complete update, ActualizarBaseDatos, from its question to its final message, on
 * companies that are behind, level with or ahead of the program. The tests go through
 * actualizar(), which queues the answer and starts the run, and then compare four things: the
 * messages, the VERSION setting, the audit rows and the database itself. A completed run raises
 * VERSION when the program has a version and leaves an audit row, while a run that is refused or
 * stops leaves both as they were.
 */
#include "console/U_ActualizaBase.h"
#include "console/U_ActualizarBD.h"
#include "tests/console/EstructuraPrueba.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDir>
#include <QFile>

namespace {

// Messages are compared as whole lists, so this must match to the character, including the line
// break written as \n\r.
const QString kPregunta = QStringLiteral(
    "Recuerde Realizar una copia de Seguridad antes de Ejecutar este proceso.\n\rDesea Actualizar la Base de Datos?");
const QString kExito = QStringLiteral("Actualización Finalizada con Exito.");

// A company made from the structure scripts in an installation made from its templates, the
// program's structure version read as the company opening reads it.
class ActualizarBDTest : public EmpresaPrueba {
protected:
    // The base set-up goes first because the lines after it use its folder and globals. The
    // templates are then written to the folder that Rutas is pointed at, which is where the update
    // looks for its scripts.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        writeInstallationTemplates(m_folder.path());
        m_global.Rutas = TRutas(m_folder.path());
        m_global.VersionTablas = schema::structureVersion();
    }
    static void writeInstallationTemplates(const QString& carpeta) { testsupport::writeInstallationTemplates(carpeta); }
    // Earlier calls are cleared so that messageTexts() holds this run alone, and the answer is
    // queued beforehand because the double must already have it when the question comes.
    bool actualizar(bool si = true) {
        m_ui.clearCalls();
        m_ui.answer(si ? interaction::Result::Yes : interaction::Result::No);
        return ActualizarBaseDatos(m_global);
    }
    QVariant escalar(const QString& sql) { return m_datos.BDActual.scalar(sql); }
    QString version() { return m_global.LeeVariable(QStringLiteral("VERSION")); }
    // Creates the folder part of the name first, so that a nested name such as
    // Especificos/SCRIPZARN.txt works, and replaces an earlier file. ASSERT_TRUE leaves only this
    // helper; the test that called it goes on.
    void escribir(const QString& nombre, const QByteArray& texto) {
        QDir().mkpath(QFileInfo(m_folder.file(nombre)).path());
        QFile f(m_folder.file(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    // Picks the update's rows out of the whole audit by their text; the tests use the count as
    // proof that a run reached its end.
    QStringList auditoria923() { return auditoria().filter(QStringLiteral("Actualiza Base de Datos")); }
};

TEST_F(ActualizarBDTest, AnOlderVersionIsBroughtToTheProgramsAndASecondRunChangesNothing) {
    m_global.GrabaVariable(QStringLiteral("VERSION"), QStringLiteral("20200101"));
    EXPECT_TRUE(actualizar());
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{kPregunta, kExito}));
    EXPECT_EQ(version(), schema::structureVersion());
    EXPECT_EQ(auditoria923().size(), 1);

    const int operaciones = escalar(QStringLiteral("SELECT COUNT(*) FROM OPERACION")).toInt();
    const int terceros = escalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS")).toInt();
    // Equal versions do not cut the run short: it asks, works and reports success again. What must
    // hold is that repeating the steps adds no second copy of the rows, so both counts stay the
    // same.
    EXPECT_TRUE(actualizar()) << "equal versions run again";
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{kPregunta, kExito}));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM OPERACION")).toInt(), operaciones);
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS")).toInt(), terceros);
}

// A company of an older structure: columns the repairs add (the document prefix and year of
// TRANSA, the prefix of NOVEDAD) missing with their index and keys, asset columns missing, a
// narrower text column, two tables missing, operation codes newer than the company and ADMIN
// holding only some rights. The update gives it the structure of a new company.
TEST_F(ActualizarBDTest, ACompanyOfAnOlderStructureEndsWithTheCurrentOne) {
    db::Attachment& b = m_datos.BDActual;
    // Taken before anything is dropped, this is the structure the update has to arrive at.
    const QString actual = Estructura(b).join(u'\n');
    // The order matters: Firebird refuses to drop a column that an index or key still uses, so
    // UNQ_TRANSA_NUMERO and the foreign keys go before CODPREFIJO and ANO, and UNQ_HOJAVIDA_CODIGO
    // before CODIGO. LEASING and CODIGO are dropped and added again with an older definition, so
    // the update has to alter columns as well as add them.
    for (const char* sql :
         {"DROP INDEX UNQ_TRANSA_NUMERO", "ALTER TABLE TRANSA DROP CONSTRAINT FK_TRANSA_CODPREFIJO",
          "ALTER TABLE TRANSA DROP CODPREFIJO", "ALTER TABLE TRANSA DROP ANO",
          "ALTER TABLE NOVEDAD DROP CONSTRAINT FK_NOVEDAD_CODPREFIJO", "ALTER TABLE NOVEDAD DROP CODPREFIJO",
          "ALTER TABLE MATERIAL DROP DETERIORO", "ALTER TABLE MATERIAL DROP FEC_DEPRENIIF",
          "ALTER TABLE SALAJUSTES DROP LEASING", "ALTER TABLE SALAJUSTES ADD LEASING CHAR(1)", "DROP TABLE IMPUTACI",
          "DROP TABLE PLANTILLA", "DROP GENERATOR PLANTILLAID_GEN", "DROP INDEX UNQ_HOJAVIDA_CODIGO",
          "ALTER TABLE HOJAVIDA DROP CODIGO", "ALTER TABLE HOJAVIDA ADD CODIGO VARCHAR(5) NOT NULL",
          "INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (9, 'ADMIN')",
          "INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (9, '041')", "DELETE FROM OPERACION WHERE CODIGO > '500'"})
        b.execute(QString::fromLatin1(sql));
    // Inserted while TRANSA has neither prefix nor year, so the update has to fill both for a row
    // that already exists.
    b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, TIPOMOV, NUMERO, FECHA) VALUES (1, 'TR', '1', ?)"),
              {QDateTime(QDate(2023, 5, 2), QTime())});
    m_global.GrabaVariable(QStringLiteral("VERSION"), QStringLiteral("20150101"));
    // Makes sure the damage shows in Estructura(); without this the equality after the update
    // could hold without any repair.
    ASSERT_NE(Estructura(b).join(u'\n'), actual);

    EXPECT_TRUE(actualizar());
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{kPregunta, kExito}));
    EXPECT_EQ(Estructura(b).join(u'\n'), actual);
    EXPECT_EQ(version(), schema::structureVersion());
    // The prefix is filled with 00 and the year is taken from the row's date: 2 May 2023 gives
    // 00/2023.
    EXPECT_EQ(escalar(QStringLiteral("SELECT CODPREFIJO || '/' || ANO FROM TRANSA")).toString(),
              QStringLiteral("00/2023"));
    EXPECT_GT(escalar(QStringLiteral("SELECT COUNT(*) FROM OPERACION WHERE CODIGO > '500'")).toInt(), 0);
    // Counts the operation codes ADMIN has no right to. He began with 041 alone, and the codes
    // above 500 came back during the same update, so 0 also shows that the rights are given after
    // the codes are restored.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM OPERACION o WHERE NOT EXISTS (SELECT 1 FROM DEUSUARIOS d "
                                     "WHERE d.USUID = 9 AND d.CODIGO = o.CODIGO)"))
                  .toInt(),
              0)
        << "ADMIN holds every code";
    EXPECT_EQ(auditoria923().size(), 1);
}

TEST_F(ActualizarBDTest, AnOlderProgramOrAnswerNoChangesNothing) {
    // A version later than the program's is refused before the question, which is why the update
    // is called directly, with no answer queued, and the refusal is the sole message.
    m_global.GrabaVariable(QStringLiteral("VERSION"), QStringLiteral("29991231"));
    m_ui.clearCalls();
    EXPECT_FALSE(ActualizarBaseDatos(m_global));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("La Versión de la BD Guia es Inferior a la Versión de la "
                                                              "BD Actual.\nDebe Instalar la última versión de Corvana "
                                                              "Dozaviv Izuvi")});
    m_global.GrabaVariable(QStringLiteral("VERSION"), QStringLiteral("20200101"));
    // The fixes turn this S into N, as RepairsAndFixes shows, so finding S afterwards proves that
    // none of them ran.
    m_global.GrabaVariable(QStringLiteral("GAF_GEMPESTADO"), QStringLiteral("S"));
    EXPECT_FALSE(actualizar(false));
    EXPECT_EQ(m_ui.messageTexts(), QStringList{kPregunta});
    // With No as the default, pressing Return without reading does not start the update.
    EXPECT_EQ(m_ui.messages().front().defaultButton, interaction::Button::No);
    EXPECT_EQ(version(), QStringLiteral("20200101"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_GEMPESTADO")), QStringLiteral("S"));
    EXPECT_TRUE(auditoria923().isEmpty());
}

TEST_F(ActualizarBDTest, UnattendedItAsksNothingAndSaysNothing) {
    m_ui.clearCalls();
    // The second argument makes the run unattended. No answer is queued, and a question or a
    // closing message would show up in the list that is expected to be empty.
    EXPECT_TRUE(ActualizarBaseDatos(m_global, true));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(ActualizarBDTest, WithoutAProgramVersionTheCompanysIsKept) {
    m_global.GrabaVariable(QStringLiteral("VERSION"), QStringLiteral("20200101"));
    // With no program version there is nothing to raise VERSION to. The run still succeeds, and
    // the stored version must not be overwritten with an empty text.
    m_global.VersionTablas.clear();
    EXPECT_TRUE(actualizar());
    EXPECT_EQ(version(), QStringLiteral("20200101"));
}

TEST_F(ActualizarBDTest, AMissingScriptStopsAndLeavesTheVersion) {
    m_global.GrabaVariable(QStringLiteral("VERSION"), QStringLiteral("20200101"));
    // The scripts are opened after the question, so both messages appear, and the second gives the
    // file's name without its folder. Leaving VERSION alone keeps the company marked as out of
    // date for the next attempt.
    QFile::remove(m_folder.file(QStringLiteral("SCRIPTBIENOR.inf")));
    EXPECT_FALSE(actualizar());
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{kPregunta, QStringLiteral("No se Puede Abrir el archivo SCRIPTBIENOR.inf")}));
    EXPECT_EQ(version(), QStringLiteral("20200101"));
    EXPECT_TRUE(auditoria923().isEmpty());
}

TEST_F(ActualizarBDTest, TheCustomerScriptRunsAfterTheProgramsAndItsRefusalStops) {
    m_global.GrabaVariable(QStringLiteral("VERSION"), QStringLiteral("20200101"));
    // Its table refers to one of the program's script, so it can only run after it.
    escribir(QStringLiteral("Especificos/SCRIPZARN.txt"),
             "CREATE TABLE PROPIA (A INTEGER NOT NULL, USUID INTEGER REFERENCES USUARIOS (USUID),\n"
             "   PRIMARY KEY (A));\n");
    // Gives the program's script something to create, so that finding both PROPIA and PLANTILLA
    // shows the two scripts ran in one update.
    m_datos.BDActual.execute(QStringLiteral("DROP TABLE PLANTILLA"));
    EXPECT_TRUE(actualizar());
    EXPECT_FALSE(escalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PROPIA'")).isNull());
    EXPECT_FALSE(escalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PLANTILLA'")).isNull());

    // The run above raised the version, so it is set back; otherwise the check that a stopped run
    // does not raise it would prove nothing.
    m_global.GrabaVariable(QStringLiteral("VERSION"), QStringLiteral("20200101"));
    escribir(QStringLiteral("Especificos/SCRIPZARN.txt"), "INSERT INTO NO_EXISTE VALUES (1);\n");
    // The successful run has already left its audit row, so the stopped one is measured against
    // this count and not against zero.
    const int antes = auditoria923().size();
    EXPECT_FALSE(actualizar());
    ASSERT_EQ(m_ui.messageTexts().size(), 2);
    EXPECT_TRUE(m_ui.messageTexts().at(1).contains(QStringLiteral("SQL  :INSERT INTO NO_EXISTE VALUES (1)")));
    EXPECT_EQ(version(), QStringLiteral("20200101"));
    EXPECT_EQ(auditoria923().size(), antes);
}

// Three assets cover the joining of code and component. A1 with 07 becomes A1-07 and its component
// turns null; A2 with an empty component is left as it is; P9-03 already ends in its component 03,
// so it is not joined again into P9-03-03 and keeps the 03.
TEST_F(ActualizarBDTest, RepairsAndFixes) {
    db::Attachment& b = m_datos.BDActual;
    const QString grupo = escalar(QStringLiteral("SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = '00'")).toString();
    b.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, CODIGOCOMP, GRUPMATID) VALUES (901, 'A1', '07', ?)"),
              {grupo});
    b.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, CODIGOCOMP, GRUPMATID) VALUES (902, 'A2', '', ?)"),
              {grupo});
    b.execute(
        QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, CODIGOCOMP, GRUPMATID) VALUES (903, 'P9-03', '03', ?)"),
        {grupo});
    // The service starts with BODEGA at N, and GAF_SERBODEGA names it. The update has to follow
    // that setting to this row, mark it S and give it the type Disponible.
    b.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES ('B1', 'BODEGA', 'N')"));
    m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("B1"));
    m_global.GrabaVariable(QStringLiteral("GAF_GEMPESTADO"), QStringLiteral("S"));
    EXPECT_TRUE(actualizar());
    // In SQL, joining text with NULL gives NULL, so COALESCE is needed to see the code at all, and
    // the marker tells a null component from an empty one: 901 ends in <null>, 902 in nothing.
    const auto material = [this](int id) {
        return escalar(QStringLiteral("SELECT CODIGO || '|' || COALESCE(CODIGOCOMP, '<null>') FROM MATERIAL WHERE "
                                      "MATID = %1")
                           .arg(id))
            .toString();
    };
    EXPECT_EQ(material(901), QStringLiteral("A1-07|<null>"));
    EXPECT_EQ(material(902), QStringLiteral("A2|"));
    EXPECT_EQ(material(903), QStringLiteral("P9-03|03")) << "a component asset as the entry posting writes it";
    // The old flag GAF_GEMPESTADO is carried over: its S becomes type E in GAF_GTIPOEMPRESA, and
    // the flag itself goes back to N.
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")), QStringLiteral("E"));
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("GAF_GEMPESTADO")), QStringLiteral("N"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT BODEGA FROM SERVICIO WHERE CODSERVI = 'B1'")).toString(),
              QStringLiteral("S"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT TIPOBODEGA FROM SERVICIO WHERE CODSERVI = 'B1'")).toString(),
              QStringLiteral("Disponible"));
}

// The choice is made for the table as a whole and not row by row. Two rows are copied into the
// empty table; after month 02 is deleted, one row is left, and the next update does not put the
// other back.
TEST_F(ActualizarBDTest, TheSecondBooksAreFilledOnlyWhenEmpty) {
    db::Attachment& b = m_datos.BDActual;
    const QString grupo = escalar(QStringLiteral("SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = '00'")).toString();
    b.execute(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, GRUPMATID) VALUES (901, 'A1', ?)"), {grupo});
    b.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES) VALUES (901, 2024, '01')"));
    b.execute(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES) VALUES (901, 2024, '02')"));
    EXPECT_TRUE(actualizar());
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTESNIIF")).toInt(), 2);
    b.execute(QStringLiteral("DELETE FROM SALAJUSTESNIIF WHERE MES = '02'"));
    EXPECT_TRUE(actualizar());
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTESNIIF")).toInt(), 1) << "holding rows, left alone";
}

TEST_F(ActualizarBDTest, AdminHoldsEveryCodeAfterTheUpdate) {
    // This ADMIN starts with no rights at all, unlike the one in the older company, so every right
    // counted below was given by the update.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (9, 'ADMIN')"));
    EXPECT_TRUE(actualizar());
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM DEUSUARIOS WHERE USUID = 9")).toInt(),
              escalar(QStringLiteral("SELECT COUNT(*) FROM OPERACION")).toInt());
}

} // namespace
