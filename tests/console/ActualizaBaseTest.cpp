/*
 * Runs the data steps of the company update one at a time against a test company: moving the
 * generators, running the enciphered procedure script, and bringing ADMIN's rights and the clear
 * passwords up to date. The fixture's helpers read the outcome back with SQL through the same
 * BDActual the step worked on, so a test sees the stored rows and catalog entries and not just a
 * return value. Messages and progress come from the scripted double m_ui, except in the test that
 * puts a throwing double in its place.
 */
#include "app/U_Clave.h"
#include "app/U_Password.h"
#include "console/U_ActualizaBase.h"
#include "platform/db/Error.h"
#include "tests/support/EmpresaPrueba.h"

#include <QFile>

namespace {

// The double whose progress bar fails at a given position, as a failure in the middle of a run.
class ProgresoQueFalla : public interaction::ScriptedService {
public:
    // Progress starts at 0, so -1 matches no position and the double acts as its base until a test
    // picks a point.
    int fallaEn = -1;
    // The base handles the position before the throw, so the error arrives as if the position had
    // been shown and the work after it had failed.
    void setProgressPosition(int position) override {
        ScriptedService::setProgressPosition(position);
        if (position == fallaEn)
            throw db::Error(QStringLiteral("falla en medio"));
    }
};

class ActualizaBaseTest : public EmpresaPrueba {
protected:
    QVariant escalar(const QString& sql) { return m_datos.BDActual.scalar(sql); }
    // Truncate lets a second call in the same test replace the first file. The QFile is closed
    // when the function returns, so the bytes are on disk before the caller hands the path to the
    // code that reads it.
    QString archivo(const QByteArray& contenido) {
        const QString ruta = m_folder.file(QStringLiteral("STOREPROCZARNACT.INF"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
        return ruta;
    }
    // RDB$RELATIONS is Firebird's catalog of tables. Names created without quotes are stored there
    // in upper case, so tabla has to be given in upper case; no row gives a null scalar, which
    // means the table does not exist.
    bool existe(const char* tabla) {
        return !escalar(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '") +
                        QString::fromLatin1(tabla) + u'\'')
                    .isNull();
    }
    // Sorted in SQL, so that whole lists can be compared with one EXPECT_EQ.
    QStringList derechos(int usuid) {
        return PrimeraColumna(
            m_datos.BDActual,
            QStringLiteral("SELECT CODIGO FROM DEUSUARIOS WHERE USUID = %1 ORDER BY CODIGO").arg(usuid));
    }
    QString clave(int usuid) {
        return escalar(QStringLiteral("SELECT CLAVE FROM USUARIOS WHERE USUID = %1").arg(usuid)).toString();
    }
};

TEST_F(ActualizaBaseTest, GeneratorsEndAtTheHighestKeyOfTheirTable) {
    // The key 4711 lies far above the fixture's own rows, so a generator that was not moved cannot
    // agree with it by chance.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO UBICACION (UBICACIONID, CODUBICA, NOMUBICA) VALUES "
                                            "(4711, '77', 'BODEGA NORTE')"));
    // The opposite case: a generator at 99 over a table without rows has to come down to 0, so the
    // step sets the value and does not merely raise it.
    m_datos.BDActual.execute(QStringLiteral("SET GENERATOR NOVEDADID_GEN TO 99"));
    UActualizaBase::AjustarGeneradores(m_datos.BDActual);
    // GEN_ID with a step of 0 returns the current value without advancing it, so reading does not
    // disturb what is checked.
    const auto valor = [this](const char* generador) {
        return escalar(QStringLiteral("SELECT GEN_ID(") + QString::fromLatin1(generador) +
                       QStringLiteral(", 0) FROM RDB$DATABASE"))
            .toInt();
    };
    EXPECT_EQ(valor("UBICACIONID_GEN"), 4711);
    EXPECT_EQ(valor("USUID_GEN"), 8) << "the users 7 and 8";
    EXPECT_EQ(valor("NOVEDADID_GEN"), 0) << "an empty table's";
    EXPECT_EQ(valor("TERID_GEN"), escalar(QStringLiteral("SELECT MAX(TERID) FROM TERCEROS")).toInt());
}

TEST_F(ActualizaBaseTest, TheProcedureFileIsReadBackAndItsStatementsRun) {
    // The end mark is the character A7 because a procedure body has semicolons of its own. Two
    // statements end with the mark and the third does not, so TRAS_EL_FIN must not be created; the
    // ñ in the result shows that letters outside ASCII survive the round trip.
    const QString sql = QStringLiteral("CREATE PROCEDURE ZARN_SP_UNO RETURNS (R VARCHAR(10)) AS\nBEGIN\n"
                                       "  R = 'Año';\n  SUSPEND;\nEND\x00A7\nCREATE TABLE TABLA_SP (A INTEGER)\x00A7\n"
                                       "CREATE TABLE TRAS_EL_FIN (A INTEGER)");
    const QByteArray contenido = UActualizaBase::CifrarScriptProcedimientos(sql);
    EXPECT_FALSE(contenido.contains("CREATE")) << "the file holds no SQL in the clear";
    EXPECT_EQ(UActualizaBase::DescifrarScriptProcedimientos(contenido), sql);
    EXPECT_TRUE(UActualizaBase::EjecutarProcedimientos(m_datos.BDActual, archivo(contenido)));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(escalar(QStringLiteral("SELECT R FROM ZARN_SP_UNO")).toString(), QStringLiteral("Año"));
    EXPECT_TRUE(existe("TABLA_SP"));
    EXPECT_FALSE(existe("TRAS_EL_FIN")) << "text after the last end mark is not run";
}

TEST_F(ActualizaBaseTest, AnEmptyProcedureFileRunsNothing) {
    EXPECT_TRUE(UActualizaBase::EjecutarProcedimientos(m_datos.BDActual, archivo({})));
    EXPECT_TRUE(m_ui.calls().empty());
}

TEST_F(ActualizaBaseTest, ARefusedProcedureStatementCommitsNone) {
    // The first statement is valid and the second names a table that does not exist. Firebird
    // keeps DDL inside the transaction, so TABLA_SP being absent afterwards proves the first one
    // was rolled back.
    const QString sql = QStringLiteral("CREATE TABLE TABLA_SP (A INTEGER)\x00A7INSERT INTO NO_EXISTE VALUES (1)\x00A7");
    EXPECT_FALSE(UActualizaBase::EjecutarProcedimientos(m_datos.BDActual,
                                                        archivo(UActualizaBase::CifrarScriptProcedimientos(sql))));
    ASSERT_EQ(m_ui.messageTexts().size(), 1);
    EXPECT_TRUE(m_ui.messageTexts().front().contains(QStringLiteral("NO_EXISTE")));
    EXPECT_FALSE(existe("TABLA_SP"));
}

// Unlike an empty file, each of these returns false with one message, three in all: no file, a
// letter among the digits, and 300, which is all digits and is refused all the same.
TEST_F(ActualizaBaseTest, AMissingOrMalformedProcedureFileStops) {
    EXPECT_FALSE(UActualizaBase::EjecutarProcedimientos(m_datos.BDActual, m_folder.file(QStringLiteral("NO.INF"))));
    EXPECT_FALSE(UActualizaBase::EjecutarProcedimientos(m_datos.BDActual, archivo("12x456")));
    EXPECT_FALSE(UActualizaBase::EjecutarProcedimientos(m_datos.BDActual, archivo("300")));
    EXPECT_EQ(m_ui.messageTexts().size(), 3);
}

TEST_F(ActualizaBaseTest, AdminHoldsEveryOperationCode) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (9, 'ADMIN')"));
    // ZZZ is no code of OPERACION, so the step has to delete rights as well as add them.
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (9, 'ZZZ')"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (8, '041')"));
    UActualizaBase::ActualizarAdmin(m_datos.BDActual);
    const QStringList todos =
        PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT CODIGO FROM OPERACION ORDER BY CODIGO"));
    // Guards the comparison below, which would say little over a nearly empty list of codes.
    ASSERT_GT(todos.size(), 100);
    EXPECT_EQ(derechos(9), todos) << "a right without its operation is gone";
    EXPECT_EQ(derechos(8), QStringList{QStringLiteral("041")}) << "other users keep theirs";
    const QStringList p = m_ui.progress();
    ASSERT_FALSE(p.isEmpty());
    EXPECT_TRUE(p.front().contains(QStringLiteral("Actualizando permisos de ADMIN...")));
    EXPECT_TRUE(p.front().endsWith(QStringLiteral("0/") + QString::number(todos.size())));
}

TEST_F(ActualizaBaseTest, AFailureInTheMiddleLeavesAdminsRightsAsTheyWere) {
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (9, 'ADMIN')"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (9, '041')"));
    ProgresoQueFalla falla;
    // The test above asserts more than 100 codes, so position 50 falls inside the run. ADMIN's
    // single right being back afterwards shows that the whole change is undone when the error
    // passes through to the caller.
    falla.fallaEn = 50;
    interaction::ScopedService alcance(falla);
    EXPECT_THROW(UActualizaBase::ActualizarAdmin(m_datos.BDActual), db::Error);
    EXPECT_EQ(derechos(9), QStringList{QStringLiteral("041")});
}

TEST_F(ActualizaBaseTest, ClearPasswordsBecomeStrongAndOthersAreLeft) {
    // Six users, one case each, and only user 8 is converted: clear text with letters and no salt.
    // Users 7 and 13 hold digits only, 10 is already strong, 11 has digits and a salt, and 12 has
    // a letter that would be converted but for its salt.
    const QString fuerte = TClave::Cifrar(QStringLiteral("otra"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE USUARIOS SET CLAVE = 'secreto1' WHERE USUID = 8"));
    m_datos.BDActual.execute(QStringLiteral("UPDATE USUARIOS SET CLAVE = '293' WHERE USUID = 7"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE, CLAVE) VALUES (10, 'EVA', ?)"),
                             {fuerte});
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE, CLAVE) VALUES (11, 'RAUL', '1500')"));
    // A user's salt is the VARIOS row named NV followed by the user's key, here NV11 for user 11.
    m_global.GrabaVariable(QStringLiteral("NV11"), QStringLiteral("40"));
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE, CLAVE) VALUES (12, 'SOFIA', 'x')"));
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE, CLAVE) VALUES (13, 'TOMAS', '1234')"));
    m_global.GrabaVariable(QStringLiteral("NV12"), QStringLiteral("40"));
    // Read after the two salts are stored, so a row added by the step is the only thing that can
    // make the lists differ.
    const QStringList varios = PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT VARIAB FROM VARIOS"));

    UActualizaBase::ActualizarAdmin(m_datos.BDActual);
    const QString luis = clave(8);
    EXPECT_TRUE(TClave::EsFuerte(luis));
    EXPECT_EQ(clave(7), QStringLiteral("293")) << "an old verifier is left to the login";
    EXPECT_EQ(clave(10), fuerte);
    EXPECT_EQ(clave(11), QStringLiteral("1500"));
    EXPECT_EQ(clave(12), QStringLiteral("x")) << "a user with a salt is not converted";
    EXPECT_EQ(clave(13), QStringLiteral("1234")) << "digits may be an old verifier: left to the login";
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT VARIAB FROM VARIOS")), varios)
        << "no salt row is written";

    // The main program's login accepts the password it held in the clear.
    m_global.UsuarioId.clear();
    EXPECT_EQ(TPassword::Aceptar(m_global, QStringLiteral("LUIS"), QStringLiteral("secreto1")),
              TPassword::Foco::Aceptado);
    EXPECT_EQ(m_global.UsuarioId, QStringLiteral("8"));
    // And the digits it held in the clear, stored in the strong form at that login.
    EXPECT_EQ(TPassword::Aceptar(m_global, QStringLiteral("TOMAS"), QStringLiteral("1234")), TPassword::Foco::Aceptado);
    EXPECT_EQ(m_global.UsuarioId, QStringLiteral("13"));
    // The step left these digits alone; a successful login is what proves them to be the password
    // and lets them be replaced.
    EXPECT_TRUE(TClave::EsFuerte(clave(13)));

    // User 8 is now strong. Hashing the stored text again would lock him out, so it has to stay
    // exactly the same.
    UActualizaBase::ActualizarAdmin(m_datos.BDActual);
    EXPECT_EQ(clave(8), luis) << "a second run leaves it";
}

} // namespace
