// The checks of "Aceptar", the error log and the connection.
#include "tests/migration/MigracionPrueba.h"

namespace {

using Entrada = MigracionPrueba;

// Shared by the tests that need a valid CENTROS.DBF with one record. That record would appear as
// row 01 if a run that should store nothing did migrate.
const std::vector<testsupport::CampoDbf> kCamposCentros = {{"CODCEN", FTString, 2}, {"DESCEN", FTString, 40}};

// Pairs a text field of the input, as a pointer to member, with the warning expected when it is
// empty, so one loop can clear any of them.
struct Comprobacion {
    QString TEntradaMigracion::*campo;
    const char* aviso;
};

TEST_F(Entrada, EachEmptyFieldGivesItsWarningInOrderAndNothingIsMigrated) {
    testsupport::EscribirDbf(dos(QStringLiteral("CENTROS.DBF")), "LDID/87", kCamposCentros, {{"01", "ADMINISTRACION"}});
    // The order of the entries is the order in which the checks must speak; moving one changes
    // what the loop expects.
    const Comprobacion casos[] = {
        {&TEntradaMigracion::RutaGDB, "Debe Digitar la Ruta de la GDB!!!"},
        {&TEntradaMigracion::RutaDOS, "Debe Digitar la Ruta de Activos D.O.S.!!!"},
        {&TEntradaMigracion::MesIni, "Debe Digitar el Mes Inicial de la Migracion!!!"},
        {&TEntradaMigracion::AnoIni, "Debe Digitar el Ano Inicial de la Migracion!!!"},
        {&TEntradaMigracion::BodegaGDB, "Debe Digitar el codigo de la Bodega en la GDB!!!"},
        {&TEntradaMigracion::BodegaDOS, "Debe Digitar el codigo de la Bodega en Activos D.O.S.!!!"},
    };
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].aviso);
        // A fresh input on each pass refills the fields emptied before. At i = 2, for example,
        // both paths are filled and the month and everything after it are empty, so only the
        // month's warning may appear.
        TEntradaMigracion e = entrada();
        e.Centros = true;
        // The fields after the one emptied are emptied too: the first failing check speaks alone.
        for (std::size_t j = i; j < std::size(casos); ++j)
            e.*(casos[j].campo) = QString();
        m_ui.clearCalls();
        m_datos.Ejecutar(e);
        // Must stop the test on failure, because the next lines read the first message by index.
        ASSERT_EQ(m_ui.messages().size(), 1u);
        EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Warning);
        EXPECT_EQ(m_ui.messages()[0].text, QString::fromUtf8(casos[i].aviso));
        // The checks come before the connection, so a refused input leaves the database closed.
        EXPECT_FALSE(m_datos.BDActivos.isOpen());
        EXPECT_EQ(filas(QStringLiteral("SELECT CODCEN FROM CENTROS")), QStringList{QStringLiteral("00")});
        EXPECT_EQ(log(), QStringList{});
    }
}

TEST_F(Entrada, AMissingLogFolderGivesTheLogMessageOnly) {
    TEntradaMigracion e = entrada();
    // The final separator is given here because the expected message joins the folder and the file
    // name directly.
    e.CarpetaLog = m_folder.file(QStringLiteral("no-existe")) + u'/';
    // The empty month would give its own warning; that only the log message appears shows the log
    // is created before the fields are checked.
    e.MesIni.clear();
    m_datos.Ejecutar(e);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
    EXPECT_EQ(m_ui.messages()[0].text,
              QStringLiteral("No se puede Crear el Archivo ") + e.CarpetaLog +
                  QStringLiteral("Errores.log\nVerifique que no se esté procesando otro reporte \n"
                                 "o Intente borrar el Archivo de Errores.log por Explorador de Windows"));
    EXPECT_FALSE(m_datos.BDActivos.isOpen());
}

TEST_F(Entrada, EveryFieldFilledAndNoStepConnectsAndWritesNothing) {
    testsupport::EscribirDbf(dos(QStringLiteral("CENTROS.DBF")), "LDID/87", kCamposCentros, {{"01", "ADMINISTRACION"}});
    // Leaves a line from an earlier run in the log. The empty log at the end proves that a run
    // starts the file anew and does not append to it.
    QFile viejo(m_folder.file(QStringLiteral("log/errores.log")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("linea de otra corrida\n");
    viejo.close();
    m_datos.Ejecutar(entrada());
    // With no step chosen the run stays silent, yet it still opens the connection and takes over
    // the month, year and warehouse from the input.
    EXPECT_EQ(m_ui.transcript(), QStringList{});
    EXPECT_TRUE(m_datos.BDActivos.isOpen());
    EXPECT_EQ(m_datos.MesIni(), QStringLiteral("05"));
    EXPECT_EQ(m_datos.AnoIni(), QStringLiteral("2009"));
    EXPECT_EQ(m_datos.BodegaGDB(), QStringLiteral("101"));
    EXPECT_EQ(filas(QStringLiteral("SELECT CODCEN FROM CENTROS")), QStringList{QStringLiteral("00")});
    EXPECT_EQ(log(), QStringList{});
}

TEST_F(Entrada, WithoutTheOldWarehouseOnlyTheEmptyLogIsWritten) {
    testsupport::EscribirDbf(dos(QStringLiteral("CENTROS.DBF")), "LDID/87", kCamposCentros, {{"01", "ADMINISTRACION"}});
    TEntradaMigracion e = entrada();
    // With this switch off, neither the chosen step nor the empty database path has any effect: no
    // warning, no connection and no new row, though the log file is still created.
    e.AlmacenDOS = false;
    e.Centros = true;
    e.RutaGDB.clear();
    m_datos.Ejecutar(e);
    EXPECT_EQ(m_ui.transcript(), QStringList{});
    EXPECT_FALSE(m_datos.BDActivos.isOpen());
    EXPECT_EQ(log(), QStringList{});
    EXPECT_EQ(filas(QStringLiteral("SELECT CODCEN FROM CENTROS")), QStringList{QStringLiteral("00")});
}

TEST_F(Entrada, ADatabaseThatCannotBeOpenedEndsTheRunWithItsText) {
    testsupport::EscribirDbf(dos(QStringLiteral("CENTROS.DBF")), "LDID/87", kCamposCentros, {{"01", "ADMINISTRACION"}});
    TEntradaMigracion e = entrada();
    // The path is filled, so it passes the empty-field checks and fails only on connecting.
    e.RutaGDB = m_folder.file(QStringLiteral("NOHAY.GDB"));
    e.Centros = true;
    m_datos.Ejecutar(e);
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages()[0].kind, interaction::MessageKind::Error);
    // Only the file name is looked for, as the rest of the text is not fixed by this test.
    EXPECT_TRUE(m_ui.messages()[0].text.contains(QStringLiteral("NOHAY.GDB"))) << m_ui.messages()[0].text.toStdString();
    // No progress was shown, so the connection is tried before the first step begins.
    EXPECT_EQ(m_ui.progress(), QStringList{});
    EXPECT_EQ(log(), QStringList{});
}

// Needs no fixture, as Unir only works on text. With or without a final separator the result has
// exactly one before the file name.
TEST(UnitLib, FolderJoinsWithOrWithoutItsSeparator) {
    EXPECT_EQ(migracion::TLib::Unir(QStringLiteral("/datos/inv"), QStringLiteral("GRUPO.DBF")),
              QStringLiteral("/datos/inv/GRUPO.DBF"));
    EXPECT_EQ(migracion::TLib::Unir(QStringLiteral("/datos/inv/"), QStringLiteral("GRUPO.DBF")),
              QStringLiteral("/datos/inv/GRUPO.DBF"));
    // Backslashes typed in the Windows manner come out as forward slashes, inside the path as well
    // as at its end.
    EXPECT_EQ(migracion::TLib::Unir(QStringLiteral("datos\\inv\\"), QStringLiteral("GRUPO.DBF")),
              QStringLiteral("datos/inv/GRUPO.DBF"));
}

} // namespace
