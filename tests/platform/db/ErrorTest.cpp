/*
 * Checks what a failure looks like once it is a db::Error: its kind, the constraint it names and
 * the Spanish message shown to the user, with the engine's own words kept apart. The parameterised
 * tests provoke real failures on both engines, through a fixture with two related tables and one
 * row in each. The plain tests build errors from engine codes with fromEngine, for failures such
 * as a full disk. The last ones follow the engine's words themselves: they reach the keeper only
 * when a message is read, and the scripted interface refuses to show them.
 */
#include "platform/db/Error.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "tests/support/TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

using namespace testsupport;

namespace {

// Each test starts from a new database with one row in TERCEROS and one in SALAJUSTES that refers
// to it, so duplicates, broken references and refused deletes can each be brought about with one
// statement.
class ErrorCodesTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        m_path = m_folder.file(QStringLiteral("errores.fdb"));
        m_db = createDatabase(GetParam(), m_path);
        m_db->execute(QStringLiteral("CREATE TABLE TERCEROS (TERID INTEGER NOT NULL PRIMARY KEY, NIT VARCHAR(13), "
                                     "NITTRI VARCHAR(13))"));
        // This unique index has a name of its own, while the keys of both tables are left unnamed;
        // the tests rely on the difference to check what constraint() gives in each case.
        m_db->execute(QStringLiteral("CREATE UNIQUE INDEX IDX_TER_NITTRI ON TERCEROS (NITTRI)"));
        m_db->execute(QStringLiteral("CREATE TABLE SALAJUSTES (MATID INTEGER NOT NULL, ANO CHAR(4) NOT NULL, MES "
                                     "CHAR(2) NOT NULL, RESPONSABLE INTEGER REFERENCES TERCEROS (TERID), "
                                     "PRIMARY KEY (MATID, ANO, MES))"));
        m_db->execute(QStringLiteral("INSERT INTO TERCEROS VALUES (1, '00', '800')"));
        // RESPONSABLE is 1, the TERID inserted above, so that row of TERCEROS cannot be deleted
        // while this one stands.
        m_db->execute(QStringLiteral("INSERT INTO SALAJUSTES VALUES (1, '2024', '02', 1)"));
    }

    // Runs a statement that must fail and hands back its error for the caller to examine. If
    // nothing is thrown, the test is marked as failed and an empty error is returned, so the
    // caller's checks still run and do not crash.
    db::Error expectFailure(const QString& sql) {
        try {
            m_db->execute(sql);
        } catch (const db::Error& e) {
            return e;
        }
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return db::Error(QString());
    }

    // Declared before m_db so that the attachment is destroyed, and its file let go, before the
    // folder is removed.
    TempFolder m_folder;
    QString m_path;
    std::unique_ptr<db::Attachment> m_db;
};

TEST_P(ErrorCodesTest, DuplicatesAreUniqueViolations) {
    // The id 2 is new and only NITTRI repeats '800', so the violation can come from the index
    // alone and not from the primary key.
    const db::Error index = expectFailure(QStringLiteral("INSERT INTO TERCEROS VALUES (2, '01', '800')"));
    EXPECT_TRUE(index.isUniqueViolation()) << index.what();
    EXPECT_FALSE(index.isForeignKeyViolation());
    EXPECT_TRUE(index.engineText().contains(QStringLiteral("IDX_TER_NITTRI"))) << "the server's own text is kept";
    EXPECT_EQ(index.constraint(), QStringLiteral("IDX_TER_NITTRI"));
    const db::Error key = expectFailure(QStringLiteral("INSERT INTO SALAJUSTES VALUES (1, '2024', '02', 1)"));
    EXPECT_TRUE(key.isUniqueViolation()) << key.what();
    // The engine names an unnamed constraint INTEG_ and a number of its own choosing, so only the
    // prefix can be relied on.
    EXPECT_TRUE(key.constraint().startsWith(QStringLiteral("INTEG_"))) << key.constraint().toStdString();
}

TEST_P(ErrorCodesTest, ReferencedRowRefusesItsDelete) {
    const db::Error e = expectFailure(QStringLiteral("DELETE FROM TERCEROS WHERE TERID = 1"));
    EXPECT_TRUE(e.isForeignKeyViolation()) << e.what();
    EXPECT_FALSE(e.isUniqueViolation());
    // The refused delete must leave the row in place.
    EXPECT_EQ(m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM TERCEROS")).toInt(), 1);
}

TEST_P(ErrorCodesTest, ConcurrentChangeIsAnUpdateConflict) {
    db::Attachment other(locationFor(GetParam(), m_path), credentialsFor(GetParam()));
    other.open();
    // The snapshot has to be open before the other connection's change. With RepeatableRead it
    // keeps seeing the row as it was, so updating it after a later commit is a conflict, not a
    // silent overwrite.
    db::Transaction snapshot(other, db::Isolation::RepeatableRead);
    db::Statement read(other, QStringLiteral("SELECT NIT FROM TERCEROS WHERE TERID = 1"));
    read.execute(snapshot);
    ASSERT_TRUE(read.next());
    read.close();
    // A lone statement commits on its own, so no lock is left: what stops the next update is that
    // the row changed after the snapshot began, not that someone still holds it.
    m_db->execute(QStringLiteral("UPDATE TERCEROS SET NIT = '02' WHERE TERID = 1"));
    db::Statement upd(other, QStringLiteral("UPDATE TERCEROS SET NIT = '03' WHERE TERID = 1"));
    try {
        upd.execute(snapshot);
        FAIL() << "the second change went through";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isUpdateConflict()) << e.what();
        EXPECT_EQ(
            e.message(),
            QStringLiteral("Otro usuario está modificando el mismo registro. Espere un momento e intente de nuevo."));
    }
}

// What the user reads of each failure the engine reports: one Spanish text chosen by its codes,
// naming what the failure names; the engine's own words stay in engineText.
TEST_P(ErrorCodesTest, EngineFailuresReadInSpanish) {
    // The exception's text is already written for the user, so its case below expects it as the
    // whole message, with accents intact.
    m_db->execute(QStringLiteral("CREATE EXCEPTION EX_MES 'El mes no existe en el año'"));
    // MES is text and is compared as text: '13' is greater than '12', so the row with that month
    // raises the exception.
    m_db->execute(QStringLiteral("CREATE TRIGGER SALAJUSTES_MES FOR SALAJUSTES BEFORE INSERT AS BEGIN "
                                 "IF (NEW.MES > '12') THEN EXCEPTION EX_MES; END"));
    // The row already there has '2024' and satisfies the rule; '1999' does not, as it sorts before
    // '2000'.
    m_db->execute(QStringLiteral("ALTER TABLE SALAJUSTES ADD CONSTRAINT CHK_ANO CHECK (ANO > '2000')"));
    // Positions count from 1: in "SELECT * FROM NADA" the name begins at column 15, after 14
    // characters. The cases share one database, but as each statement fails the starting rows stay
    // as they were, and the update to NULL still finds a row to refuse.
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"INSERT INTO SALAJUSTES VALUES (1, '2024', '02', 1)",
         "Ya existe un registro con la misma clave en la tabla SALAJUSTES."},
        {"DELETE FROM TERCEROS WHERE TERID = 1",
         "El registro no se puede borrar ni cambiar porque otros datos lo usan (tabla SALAJUSTES)."},
        {"INSERT INTO SALAJUSTES VALUES (2, '2024', '02', 99)",
         "El registro hace referencia a un dato que no existe (tabla SALAJUSTES)."},
        {"SELEC * FROM TERCEROS", "Error de sintaxis en la instrucción SQL, línea 1, columna 1, cerca de «SELEC»."},
        {"SELECT NADA FROM TERCEROS", "La columna NADA no existe, línea 1, columna 8."},
        {"SELECT * FROM NADA", "La tabla o vista NADA no existe, línea 1, columna 15."},
        {"UPDATE TERCEROS SET NIT = '12345678901234567' WHERE TERID = 1",
         "El texto es más largo de lo que admite su campo (13 caracteres como máximo)."},
        {"UPDATE SALAJUSTES SET MATID = NULL", "El campo SALAJUSTES.MATID no puede quedar vacío."},
        {"INSERT INTO SALAJUSTES VALUES (3, '2024', '13', 1)", "El mes no existe en el año"},
        {"INSERT INTO SALAJUSTES VALUES (4, '1999', '01', 1)",
         "Un valor no cumple la regla CHK_ANO de la tabla SALAJUSTES."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // The engine's words are printed when the message differs, which shows what a new or
        // changed text was derived from.
        const db::Error e = expectFailure(QString::fromUtf8(c.sql));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << e.engineText().toStdString();
        EXPECT_TRUE(e.isEngineFailure());
        EXPECT_FALSE(e.engineText().isEmpty());
    }
}

// A value refused while it is bound names the column it was meant for.
TEST_P(ErrorCodesTest, BoundValuesRefusedNameTheirField) {
    // Each case has a single parameter. The counts in the messages are those of the values, 17 and
    // 14 characters against columns of 13; 1e12 is a valid number but is beyond a 32-bit INTEGER,
    // whose greatest value is 2147483647.
    const struct {
        const char* sql;
        QVariant value;
        const char* message;
    } cases[] = {
        {"UPDATE TERCEROS SET NIT = ? WHERE TERID = 1", QStringLiteral("12345678901234567"),
         "No se puede guardar el campo NIT: admite a lo sumo 13 caracteres y el valor tiene 17."},
        {"INSERT INTO TERCEROS (TERID, NITTRI) VALUES (5, ?)", QStringLiteral("99999999999999"),
         "No se puede guardar el campo NITTRI: admite a lo sumo 13 caracteres y el valor tiene 14."},
        {"UPDATE TERCEROS SET TERID = ? WHERE TERID = 1", QStringLiteral("abc"),
         "El valor «abc» no tiene la forma que espera el campo TERID."},
        {"INSERT INTO SALAJUSTES (ANO, MES, MATID) VALUES ('2024', '03', ?)", QVariant(1e12),
         "El valor del campo MATID es más grande de lo que admite el campo."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        db::Statement q(*m_db, QString::fromUtf8(c.sql));
        try {
            // The value goes in as a QVariant at position 0. Both this and the execution are
            // inside the try, so the message is checked whichever of the two refuses it.
            q.set(0, c.value);
            q.execute();
            ADD_FAILURE() << "the value was taken";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << e.engineText().toStdString();
        }
    }
}

// A file that is no database, and one that is not there, are named as they were written.
TEST_P(ErrorCodesTest, DamagedAndMissingFilesAreNamedAsWritten) {
    const QString damaged = m_folder.file(QStringLiteral("Copia Vieja.FDB"));
    QFile garbage(damaged);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 64 * 1024 is 65536 bytes of the same letter: the file exists and is far from empty, but has
    // no database header to read.
    garbage.write(QByteArray(64 * 1024, 'x'));
    // Closing writes out what is still buffered, so the engine finds the full contents.
    garbage.close();
    const QString missing = m_folder.file(QStringLiteral("NoEsta.Fdb"));
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {damaged, QStringLiteral("El archivo %1 no es una base de datos válida o está dañado. Revíselo en la consola "
                                 "de administración, en «Optimizar Base de Datos», con la opción «Validar».")
                      .arg(damaged)},
        {missing, QStringLiteral("No se pudo leer o escribir el archivo %1.").arg(missing)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The engine gets the location that locationFor builds for it, but the message must show
        // the plain path with its capitals, the same on both engines.
        db::Attachment other(locationFor(GetParam(), c.path), credentialsFor(GetParam()));
        try {
            other.open();
            ADD_FAILURE() << "the file opened";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), c.message) << e.engineText().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ErrorCodesTest, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// Failures hard to bring about on a test machine, as the engine reports them.
TEST(ErrorTextTest, FailuresOfTheMachineAndTheNetworkReadInSpanish) {
    // Each case gives the code, the arguments that come with it and the system's error number, 0
    // when there is none. The first combines a failed write with ENOSPC and takes the file from
    // its arguments. The last has a code with no text of its own, so the message falls back to a
    // general one that quotes the number.
    const struct {
        long code;
        QStringList arguments;
        int osError;
        const char* message;
    } cases[] = {
        {335544344,
         {QStringLiteral("write"), QStringLiteral("/Datos/Empresa/ACTIVOS.gdb")},
         ENOSPC,
         "No hay espacio en el disco para escribir el archivo /Datos/Empresa/ACTIVOS.gdb."},
        {335545039,
         {},
         0,
         "La base de datos está dañada o no se puede leer. Revísela en la consola de administración, en «Optimizar "
         "Base de Datos», con la opción «Validar»."},
        {335544726,
         {},
         0,
         "Se perdió la conexión con la base de datos. Verifique la red y el servidor y vuelva a entrar al programa."},
        {335544336,
         {},
         0,
         "Dos usuarios modificaron los mismos datos al mismo tiempo y la operación no se pudo completar. Intente de "
         "nuevo."},
        {335544472, {}, 0, "El usuario o la contraseña no son válidos."},
        {335544434,
         {QStringLiteral("IX_USUARIOS_NOTA")},
         0,
         "La clave del índice IX_USUARIOS_NOTA quedaría más larga de lo que admite la base de datos."},
        {335999999, {}, 0, "La base de datos no pudo completar la operación (código 335999999)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // No database is involved: the error is assembled by hand. The same placeholder words are
        // given every time, to show that they stay in engineText and do not reach the message.
        const db::Error e = db::Error::fromEngine(QStringLiteral("engine words"),
                                                  {{.code = c.code, .arguments = c.arguments}}, 0, {}, c.osError);
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(e.engineText(), QStringLiteral("engine words"));
    }
}

// The engine's own words of a failure the user is told of go once to the keeper; a refusal of
// this layer, already in the user's words, does not.
TEST(ErrorTextTest, TheKeeperGetsTheEngineWordsOnceWhenTheMessageIsRead) {
    // Declared before the keeper because the keeper's function holds a reference to it and so must
    // not outlive it.
    QStringList kept;
    const db::ScopedEngineTextKeeper keeper([&kept](const QString& text) { kept.append(text); });
    const db::Error engine = db::Error::fromEngine(QStringLiteral("lock conflict on no wait transaction"),
                                                   {{.code = 335544345, .arguments = {}}});
    // Building the error hands nothing over. Of the three reads that follow, the first delivers
    // the words, the second repeats nothing, and the third belongs to an error that did not come
    // from the engine.
    EXPECT_TRUE(kept.isEmpty());
    (void)engine.message();
    (void)engine.message();
    (void)db::Error(QStringLiteral("La transacción no está activa")).message();
    EXPECT_EQ(kept, QStringList{QStringLiteral("lock conflict on no wait transaction")});
}

// The double the tests run with refuses a message that shows the words the engine gave for a
// failure, whatever phrase they use, and lets its Spanish message and a rule's own text through.
TEST_P(ErrorCodesTest, TheDoubleRefusesTheEnginesWordsOfAFailure) {
    // This gives a second kind of failure, one whose message is a rule's own text. Only an insert
    // with NIT 'X' sets it off.
    m_db->execute(QStringLiteral("CREATE EXCEPTION EX_TERCERO 'El tercero está inactivo'"));
    m_db->execute(QStringLiteral("CREATE TRIGGER TERCEROS_ACTIVO FOR TERCEROS BEFORE INSERT AS BEGIN "
                                 "IF (NEW.NIT = 'X') THEN EXCEPTION EX_TERCERO; END"));
    interaction::ScriptedService ui;
    // While this object lives, interaction::service() is the double, so messages go to its
    // transcript.
    const interaction::ScopedService current(ui);
    for (const char* sql :
         {"INSERT INTO TERCEROS VALUES (2, '01', '800')", "INSERT INTO TERCEROS VALUES (3, 'X', '9')"}) {
        SCOPED_TRACE(sql);
        const db::Error e = expectFailure(QString::fromUtf8(sql));
        EXPECT_NO_THROW(interaction::service().error(e.message()));
        // The engine's words come after a prefix, so the double must find them inside a longer
        // message, not just when they are the whole of it.
        EXPECT_THROW(interaction::service().error(QStringLiteral("Error: ") + e.engineText()),
                     interaction::UnexpectedCall);
        // Taking the list also empties it: the count is 1 on the second pass too, where it would
        // otherwise be 2.
        EXPECT_EQ(interaction::takeRefusedMessages().size(), 1);
    }
    // Only the two accepted messages are recorded, in order. The first names the index and not the
    // table, since the value was refused by a unique index that belongs to no constraint.
    EXPECT_EQ(ui.transcript(),
              QStringList({QStringLiteral("error: Ya existe un registro con la misma clave (índice IDX_TER_NITTRI)."),
                           QStringLiteral("error: El tercero está inactivo")}));
}

} // namespace
