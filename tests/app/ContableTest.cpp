/*
 * Checks the links from the company database to the accounting database and to a sibling database,
 * and the voucher work done over them. Settings give a server and a path, these become a location,
 * and the connection is opened there; the accounting path is kept per year, so the working year
 * decides which database is used. The fixture creates databases in a temporary folder and writes
 * vouchers and lines straight into the tables. Tests that need the accounting link call Conectar
 * first, and the transcript of messages shows what the user would have been told.
 */
#include "app/U_Contable.h"
#include "app/U_Periodo.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/PosteoInterrumpido.h"

#include <QDir>
#include <QFileInfo>

namespace {

// CtaMayor gives the parent by levels, 110505 to 1105 to 11, while CtaMayor1 takes off just the
// last digit, 110505 to 11050. A dotted code such as 1.2.3 gives 1 for both, and a code of one
// digit has no parent.
TEST(CuentaMayor, ParentCodes) {
    const struct {
        const char *cuenta, *mayor, *mayor1;
    } casos[] = {
        {"1105", "11", "110"}, {"15", "1", "1"}, {"1.2.3", "1", "1"},
        {"1", "", ""},         {"", "", ""},     {"110505", "1105", "11050"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuenta);
        EXPECT_EQ(TDatosC::CtaMayor(QString::fromLatin1(c.cuenta)), QString::fromLatin1(c.mayor));
        EXPECT_EQ(TDatosC::CtaMayor1(QString::fromLatin1(c.cuenta)), QString::fromLatin1(c.mayor1));
    }
}

class ContableTest : public EmpresaPrueba {
protected:
    // The database has to be created first: with no path for the year ConectarContable also
    // returns true but opens nothing. A failed ASSERT leaves this helper, not the test that called
    // it.
    void Conectar() {
        m_ruta = crearContable();
        ASSERT_TRUE(m_global.ConectarContable());
    }
    // The default date falls inside 2024, the working year of these tests, so a voucher made
    // without a date does not upset the fiscal-year check.
    void Comprobante(int movid, const QDateTime& fecha = QDateTime(QDate(2024, 2, 1), QTime(0, 0))) {
        m_datos.BDContable.execute(QStringLiteral("INSERT INTO MOVI (MOVID, FECHA, CODPREFIJO) VALUES (?, ?, '00')"),
                                   {movid, fecha});
    }
    // Type D counts towards the debit totals and C towards the credit ones, each with an ordinary
    // and a NIIF value.
    void Linea(int movid, const char* tipo, double valor, double niif) {
        m_datos.BDContable.execute(
            QStringLiteral("INSERT INTO DEMOVI (MOVID, TIPOCD, VALORTRA, VALORTRANIIF) VALUES (?, ?, ?, ?)"),
            {movid, QString::fromLatin1(tipo), valor, niif});
    }
    // The values keep the order of the SELECT, and the tests index them by it: 0 and 1 are the
    // totals, 4 and 5 the differences, 6 the print prefix. The voucher must exist, as the result
    // of next() is not looked at.
    QVariantList Totales(int movid) {
        db::Statement q(m_datos.BDContable, QStringLiteral("SELECT TOTDB, TOTCR, TOTDBNIIF, TOTCRNIIF, DIFERENCIA, "
                                                           "DIFERENCIANIIF, PREIMP FROM MOVI WHERE MOVID = ?"));
        q.bind(movid);
        q.execute();
        q.next();
        QVariantList v;
        for (int i = 0; i < 7; ++i)
            v << q.value(i);
        q.close();
        return v;
    }
    QString m_ruta;
};

TEST_F(ContableTest, VoucherTotalsAndBalance) {
    Conectar();
    // A voucher balances when both pairs of totals agree to within less than a cent. 100.001
    // against 100.004 is 0.003 apart and passes, 10.01 against 10.00 does not, and 50 against 50
    // still fails when the NIIF side is 50 against 40. The totals are stored as summed, without
    // rounding to cents.
    const struct {
        const char* caso;
        std::vector<std::tuple<const char*, double, double>> lineas;
        bool cuadra;
        double db, cr;
    } casos[] = {
        {"no credit lines", {{"D", 100, 100}}, false, 100, 0},
        {"no lines at all", {}, true, 0, 0},
        {"less than half a cent apart", {{"D", 100.001, 5}, {"C", 100.004, 5}}, true, 100.001, 100.004},
        {"NIIF totals that differ", {{"D", 50, 50}, {"C", 50, 40}}, false, 50, 50},
        {"a cent apart", {{"D", 10.01, 10}, {"C", 10.0, 10}}, false, 10.01, 10},
    };
    int movid = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case gets a voucher number of its own, so the lines of earlier cases in the same
        // database do not enter its sums.
        Comprobante(++movid);
        for (const auto& [tipo, valor, niif] : c.lineas)
            Linea(movid, tipo, valor, niif);
        EXPECT_EQ(m_datos.ActualizarDBCRCont(QString::number(movid)), c.cuadra);
        const QVariantList t = Totales(movid);
        EXPECT_NEAR(t[0].toDouble(), c.db, 1e-9);
        EXPECT_NEAR(t[1].toDouble(), c.cr, 1e-9);
        // Needed besides the comparison above, because a null also converts to 0 and would pass
        // it.
        EXPECT_FALSE(t[1].isNull()) << "a missing sum is stored as 0";
        EXPECT_TRUE(t[4].isNull() && t[5].isNull() && t[6].isNull()) << "only companies of type P get these";
    }
}

TEST_F(ContableTest, CompaniesOfTypePGetDifferencesAndPrintPrefix) {
    Conectar();
    m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
    m_datos.BDContable.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, PREIMP) VALUES ('05', 'IMP5')"));
    m_datos.BDContable.execute(
        QStringLiteral("INSERT INTO MOVI (MOVID, FECHA, CODPREFIJO) VALUES (1, '2024-02-01', '05')"));
    Linea(1, "D", 30, 20);
    Linea(1, "C", 10, 25);
    EXPECT_FALSE(m_datos.ActualizarDBCRCont(QStringLiteral("1")));
    QVariantList t = Totales(1);
    // Both differences are debit less credit: 30 - 10 = 20 for the ordinary values and 20 - 25 =
    // -5 for the NIIF ones, so the sign tells which side is larger.
    EXPECT_DOUBLE_EQ(t[4].toDouble(), 20);
    EXPECT_DOUBLE_EQ(t[5].toDouble(), -5);
    // The voucher has prefix 05, whose PREIMP is IMP5, yet 00 is stored until the setting below is
    // turned on.
    EXPECT_EQ(t[6].toString(), QStringLiteral("00"));

    // This setting is written to the accounting database, unlike the company type above. The
    // totals are then worked out again, since PREIMP is stored by that same call.
    TGlobalC::GrabaVariableEn(m_datos.BDContable, QStringLiteral("GMANCODPREFIMPRESION"), QStringLiteral("S"));
    m_datos.ActualizarDBCRCont(QStringLiteral("1"));
    EXPECT_EQ(Totales(1)[6].toString(), QStringLiteral("IMP5"));
}

TEST_F(ContableTest, NoPathForTheYearConnectsNothing) {
    // Having no accounting database is a valid setup, so the result is true and nothing is
    // reported. A caller that needs the link must look at isOpen() and not at this result.
    EXPECT_TRUE(m_global.ConectarContable());
    EXPECT_FALSE(m_datos.BDContable.isOpen());
    EXPECT_FALSE(m_datos.BDLogCont.isOpen());
    EXPECT_EQ(m_ui.transcript(), QStringList());
}

TEST_F(ContableTest, ABarePathOpensTheDatabaseAndItsLog) {
    Conectar();
    EXPECT_EQ(m_datos.BDContable.location(), m_ruta);
    EXPECT_TRUE(m_datos.BDContable.isOpen());
    EXPECT_TRUE(m_datos.BDLogCont.isOpen());
    // The log has no setting of its own here: its location is that of the database with LOG in
    // place of GDB.
    EXPECT_EQ(m_datos.BDLogCont.location(), m_folder.file(QStringLiteral("CONTA2024.LOG")));
    EXPECT_EQ(m_ui.transcript(), QStringList());
}

// The path is stored the Windows way, as the company list stores the company's file; the link and
// the fiscal-year check open the database where the installation keeps it on this machine.
TEST_F(ContableTest, AWindowsPathOpensTheDatabaseInTheDataFolder) {
    m_global.Rutas = TRutas(m_folder.path());
    ASSERT_TRUE(QDir().mkpath(m_folder.file(QStringLiteral("datos"))));
    const QString ruta = crearContable(QStringLiteral("datos/CONTA2024.GDB"));
    // A drive letter, a path from the root and a network share all lead to the same file: the part
    // up to the data folder is replaced by the local root, and the folder's name matches in any
    // case.
    for (const char* guardada :
         {"C:\\DATOS ZARN\\CONTA2024.GDB", "\\Datos Zarn\\CONTA2024.GDB", "\\\\SERVIDOR\\Datos Zarn\\CONTA2024.GDB"}) {
        SCOPED_TRACE(guardada);
        // Closed at each pass, or a link left open by the previous spelling could satisfy the
        // checks without this one being resolved.
        m_datos.BDContable.close();
        m_datos.BDLogCont.close();
        m_datos.BDAnterior.close();
        m_global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), QString::fromLatin1(guardada));
        EXPECT_TRUE(m_global.ConectarContable());
        EXPECT_EQ(m_datos.BDContable.location(), ruta);
        EXPECT_TRUE(m_datos.BDContable.isOpen());
        EXPECT_EQ(m_datos.BDLogCont.location(), m_folder.file(QStringLiteral("datos/CONTA2024.LOG")));
        EXPECT_TRUE(m_datos.BDLogCont.isOpen());
        EXPECT_TRUE(m_global.ValidarIntegracionContable());
        EXPECT_EQ(m_datos.BDAnterior.location(), ruta);
        EXPECT_EQ(m_ui.transcript(), QStringList());
    }
}

TEST_F(ContableTest, UnreachableDatabaseIsReportedAndTheLogStillTried) {
    const QString ruta = m_folder.file(QStringLiteral("NOHAY.GDB"));
    m_global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), ruta);
    // The failure of the first database does not end the attempt: the log is tried as well, and
    // each one gives its own error, in that order.
    EXPECT_FALSE(m_global.ConectarContable());
    const QString fin = QStringLiteral("\n\nPosiblemente un programa FireWall se encuentra ejecutando en el servidor o "
                                       "no está instalado el Interbase Cliente en esta terminal ");
    EXPECT_EQ(m_ui.transcript(),
              QStringList({QStringLiteral("error: Imposible conectar con la base de datos Contable: ") + ruta + fin,
                           QStringLiteral("error: Imposible conectar con la base de datos de LOG: ") +
                               m_folder.file(QStringLiteral("NOHAY.LOG")) + fin}));
}

TEST_F(ContableTest, FiscalYearCheckAgainstARealAccountingDatabase) {
    Conectar();
    EXPECT_TRUE(m_global.ValidarIntegracionContable());
    EXPECT_TRUE(m_datos.BDAnterior.isOpen()) << "stays connected to the accounting database";
    EXPECT_EQ(m_datos.BDAnterior.location(), m_ruta);

    // Midnight of 1 January is the first moment of the fiscal year and must still be accepted.
    Comprobante(1, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(m_global.ValidarIntegracionContable());
    EXPECT_EQ(m_ui.transcript(), QStringList());

    // One hour before the year begins. The voucher of 1 January is still there, so a single
    // earlier one is enough to fail the check.
    Comprobante(2, QDateTime(QDate(2023, 12, 31), QTime(23, 0)));
    EXPECT_FALSE(m_global.ValidarIntegracionContable());
    EXPECT_EQ(m_ui.transcript(), QStringList{QStringLiteral("warning: Año fiscal de la base de datos de contabilidad "
                                                            "menor al año fiscal de activos fijos!!")});
}

// The message names the year and the database it could not reach, or the setting that is missing.
TEST_F(ContableTest, FiscalYearCheckWithoutADatabaseAsksForTheSettings) {
    const QString nohay = m_folder.file(QStringLiteral("NOHAY.GDB"));
    const struct {
        const char* caso;
        QString ruta;
        QString causa;
    } casos[] = {
        {"a path where no database is", nohay,
         QStringLiteral("No se pudo abrir la base de datos contable del año 2024: ") + nohay},
        {"no path", QString(),
         QStringLiteral("No hay base de datos contable configurada para el año 2024 (GAF_RUTACONTA2024).")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Keeps the warning of the previous case out of this one's transcript.
        m_ui.clearCalls();
        m_global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), c.ruta);
        // Here a year with no path is a failure with a cause of its own, although ConectarContable
        // accepts it.
        EXPECT_FALSE(m_global.ValidarIntegracionContable());
        EXPECT_EQ(
            m_ui.transcript(),
            QStringList{QStringLiteral("warning: Configure correctamente la integración contable!!!\n\n") + c.causa});
    }
}

// Each year has its accounting database: when the working year changes, the open link follows it
// (a voucher of January would otherwise go into the year before); the check of the integration
// puts a link left behind on the checked year's database too.
TEST_F(ContableTest, TheOpenLinkFollowsTheWorkingYear) {
    Conectar();
    const QString siguiente = crearContable(QStringLiteral("CONTA2025.GDB"));
    // Both paths are written out so that each year points to its own file before the period
    // changes.
    m_global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), m_ruta);
    m_global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2025"), siguiente);
    // These four values span 01/2024 to 01/2025, and the periods chosen below, 01/2025 and
    // 03/2024, lie within them.
    for (const auto& [clave, valor] : {std::pair{"GAF_MESINI", "01"}, std::pair{"GAF_ANOINI", "2024"},
                                       std::pair{"GAF_ULTPERIODOCREA", "01"}, std::pair{"GAF_ULTANOCREA", "2025"}})
        m_global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
    // Makes sure the link starts on 2024, so that finding it on 2025 afterwards is the work of the
    // period change.
    ASSERT_EQ(m_datos.BDContable.location(), m_ruta);

    ASSERT_TRUE(UPeriodo::AceptarSelPeriodo(m_global, QStringLiteral("2025"), 1));
    EXPECT_EQ(m_datos.BDContable.location(), siguiente);
    EXPECT_TRUE(m_global.ContaConectada);

    // Left on 2024 while the working year is 2025: the check of the integration moves it.
    m_datos.BDContable.close();
    m_datos.BDContable.setLocation(m_ruta);
    m_datos.BDContable.open();
    EXPECT_TRUE(m_global.ValidarIntegracionContable());
    EXPECT_EQ(m_datos.BDContable.location(), siguiente);
    EXPECT_EQ(m_ui.messageTexts(), QStringList());

    // A closed link stays closed.
    m_datos.BDContable.close();
    // Changing the period moves a link that is open but does not open one that is closed.
    ASSERT_TRUE(UPeriodo::AceptarSelPeriodo(m_global, QStringLiteral("2024"), 3));
    EXPECT_FALSE(m_datos.BDContable.isOpen());
}

TEST_F(ContableTest, LastOperationSuffixWhenAnotherVoucherBearsALaterDate) {
    Conectar();
    Comprobante(1, QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    Comprobante(2, QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    db::Transaction tr(m_datos.BDContable);
    // The suffix appears when a voucher exists with a later date than the one given: for 10/03 the
    // latest is 15/03, so both dates are shown. For 15/03 nothing is later and the suffix is
    // empty, as it is for module A.
    const struct {
        const char* caso;
        const char* modulo;
        QDate fecha;
        QString sufijo;
    } casos[] = {
        {"an earlier voucher", "C", QDate(2024, 3, 10), QStringLiteral(" FEC:10/03/2024 DOP:15/03/2024 MOD:CON")},
        {"the latest voucher", "C", QDate(2024, 3, 15), QString()},
        {"another module", "A", QDate(2024, 3, 10), QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(m_global.UltimaOperacion(tr, QString::fromLatin1(c.modulo), c.fecha), c.sufijo);
    }
    // Written month first, so this is 20 March. The row is not committed: a query in another
    // transaction would still find 15/03 as the latest date and return an empty suffix.
    db::Statement(m_datos.BDContable, QStringLiteral("INSERT INTO MOVI (MOVID, FECHA, CODPREFIJO) VALUES (3, "
                                                     "'03/20/2024', '00')"))
        .execute(tr);
    EXPECT_EQ(m_global.UltimaOperacion(tr, QStringLiteral("C"), QDate(2024, 3, 15)),
              QStringLiteral(" FEC:15/03/2024 DOP:20/03/2024 MOD:CON"))
        << "read in the caller's transaction";
}

TEST_F(ContableTest, EmptyVoucherHeaderIsDeleted) {
    Conectar();
    Comprobante(1);
    Linea(1, "D", 5, 5);
    Comprobante(2);
    // The result is false when the header was deleted and true otherwise, even if the voucher does
    // not exist. Of the three calls only the one for voucher 2, which has no lines, removes a row,
    // so one remains.
    EXPECT_TRUE(m_global.BorrarMovimientoVacio(1)) << "a voucher with lines stays";
    EXPECT_TRUE(m_global.BorrarMovimientoVacio(9)) << "no such voucher";
    EXPECT_FALSE(m_global.BorrarMovimientoVacio(2));
    EXPECT_EQ(m_datos.BDContable.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVI")).toInt(), 1);
}

} // namespace

namespace {

TEST_F(ContableTest, LocationIsTheServerAndPathOrTheBarePath) {
    m_global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), QStringLiteral("/datos/CONTA2024.GDB"));
    EXPECT_EQ(UbicacionContable(m_global), QStringLiteral("/datos/CONTA2024.GDB"));
    // The spaces around the server's name are dropped before it is joined to the path with a
    // colon.
    m_global.GrabaVariable(QStringLiteral("GAF_SERVIDORCONTA"), QStringLiteral(" contab/3061 "));
    EXPECT_EQ(UbicacionContable(m_global), QStringLiteral("contab/3061:/datos/CONTA2024.GDB"));
    m_global.Rutas = TRutas(QStringLiteral("/srv/Bienor"));
    m_global.GrabaVariable(QStringLiteral("GAF_RUTACONTA2024"), QStringLiteral("c:\\datos zarn\\Conta2024.GDB"));
    EXPECT_EQ(UbicacionContable(m_global), QStringLiteral("contab/3061:/srv/Bienor/datos/Conta2024.GDB"))
        << "the folder's name in any case, the file's kept";
    // The server is still set, but without a path the whole location is empty instead of a server
    // name followed by nothing.
    m_global.AnoTrabajo = QStringLiteral("2025");
    EXPECT_EQ(UbicacionContable(m_global), QString()) << "no path for that year";
}

} // namespace

namespace {

// Spelled without the accent that the fiscal-year warning has. ConectarZarn shows the text it is
// handed, so the tests compare with this same constant.
const QString kSinZarn = QStringLiteral("Configure correctamente la integracion contable!!!");

TEST_F(ContableTest, TheSiblingDatabaseIsTheServerAndPathOrTheBarePath) {
    EXPECT_EQ(UbicacionZarn(m_global), QString()) << "no path set";
    // This path has no year in its name, unlike the accounting one, so the working year plays no
    // part in it.
    m_global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), QStringLiteral("/datos/ZARN.GDB"));
    EXPECT_EQ(UbicacionZarn(m_global), QStringLiteral("/datos/ZARN.GDB"));
    m_global.GrabaVariable(QStringLiteral("GAF_SERVIDORZARN"), QStringLiteral(" corvana/3061 "));
    EXPECT_EQ(UbicacionZarn(m_global), QStringLiteral("corvana/3061:/datos/ZARN.GDB"));
    m_global.Rutas = TRutas(QStringLiteral("/srv/Bienor"));
    m_global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), QStringLiteral("C:\\DATOS ZARN\\Zarn.gdb"));
    EXPECT_EQ(UbicacionZarn(m_global), QStringLiteral("corvana/3061:/srv/Bienor/datos/Zarn.gdb"));
}

// The sibling database has its own connection: the accounting one stays where it was, and a
// connection already open where the settings point keeps the caller's transaction on it.
TEST_F(ContableTest, TheSiblingDatabaseOpensOnItsOwnConnection) {
    Conectar();
    const QString zarn = crearZarn();
    ASSERT_TRUE(ConectarZarn(m_global, kSinZarn));
    EXPECT_TRUE(m_datos.BDZarn.isOpen());
    EXPECT_EQ(m_datos.BDZarn.location(), zarn);
    EXPECT_EQ(m_datos.BDContable.location(), m_ruta);
    EXPECT_TRUE(m_datos.BDContable.isOpen());
    // Looks in the system table of columns for CREDFISCAL in DEMOVI; a count of 1 shows that the
    // open database has that column.
    EXPECT_EQ(m_datos.BDZarn
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                         "RDB$RELATION_NAME = 'DEMOVI' AND RDB$FIELD_NAME = 'CREDFISCAL'"))
                  .toInt(),
              1);

    // A transaction does not survive the closing of its connection, so if it is still active after
    // the second call the link was left alone.
    db::Transaction abierta(m_datos.BDZarn);
    ASSERT_TRUE(ConectarZarn(m_global, kSinZarn));
    EXPECT_TRUE(abierta.isActive()) << "not reopened";
    // Ended before the setting changes, because the next call moves the connection to another
    // file.
    abierta.rollback();

    const QString otra = crearZarn(QStringLiteral("OTRA.GDB"));
    ASSERT_TRUE(ConectarZarn(m_global, kSinZarn));
    EXPECT_EQ(m_datos.BDZarn.location(), otra) << "located again at each use";
    EXPECT_EQ(m_ui.transcript(), QStringList());
}

TEST_F(ContableTest, ASiblingDatabaseThatCannotBeOpenedGivesTheCallersMessage) {
    const struct {
        const char* caso;
        QString ruta;
    } casos[] = {{"no path", QString()}, {"no file", m_folder.file(QStringLiteral("NOHAY.GDB"))}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Restores a good path, which the previous pass replaced with a bad one, and the link is
        // opened so that the failing call has something to close.
        crearZarn();
        ASSERT_TRUE(ConectarZarn(m_global, kSinZarn));
        m_global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), c.ruta);
        m_ui.clearCalls();
        EXPECT_FALSE(ConectarZarn(m_global, kSinZarn));
        EXPECT_FALSE(m_datos.BDZarn.isOpen());
        EXPECT_EQ(m_ui.transcript(), QStringList({QStringLiteral("message: ") + kSinZarn}));
        // With the same bad setting AbrirZarn throws, whereas ConectarZarn shows the message and
        // returns false.
        EXPECT_THROW(AbrirZarn(m_global), db::Error);
    }
}

// A posting killed between the two phases of its commit over the company and the sibling
// database: opening the sibling database commits both halves.
TEST_F(ContableTest, OpeningTheSiblingDatabaseResolvesAPostingLeftBetweenThePhases) {
    const QString zarn = crearZarn();
    // This is the company's half of the posting: its FECHASENTAD is empty until the posting is
    // committed.
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO) VALUES (1, '2024-03-12', 'TR', '0001')"));
    // The location is kept because the company database is closed while the interrupted posting
    // runs on both files, and is opened again afterwards.
    const QString base = m_datos.BDActual.location();
    m_datos.BDActual.close();
    ASSERT_NO_FATAL_FAILURE(PosteoInterrumpido(base, zarn));
    m_datos.BDActual.open();
    // Without a transaction in limbo there would be nothing to resolve, and the checks for empty
    // lists below would prove nothing.
    ASSERT_FALSE(db::Services::listLimbo(m_datos.BDActual).empty());

    ASSERT_TRUE(ConectarZarn(m_global, kSinZarn));
    EXPECT_TRUE(db::Services::listLimbo(m_datos.BDZarn).empty());
    EXPECT_TRUE(db::Services::listLimbo(m_datos.BDActual).empty());
    // A rollback would empty the limbo lists just as well. The voucher in the sibling database and
    // the posting date in the company's show that both halves were committed.
    EXPECT_EQ(m_datos.BDZarn.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVI WHERE NUMERO = '0001'")).toInt(), 1);
    EXPECT_FALSE(m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = 1")).isNull());
    EXPECT_EQ(m_ui.transcript(), QStringList());
}

} // namespace
