/*
 * Exercises attachment files on a real temporary folder and the reservation of numbered names
 * against a test company database. The first tests drive TAdjuntos alone: which names resolve to a
 * path in its folder, and how files are copied out of it and into it. The tests on the
 * AdjuntosReserva fixture add the counter row and the copy that must go with it. A reservation
 * there is built inside an open transaction, makes its copy at once, and keeps it only if
 * Conservar is called, which the tests do after the commit.
 */
#include "app/U_Adjuntos.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/LimiteEscritura.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <thread>

namespace {

// Creates the parent folders too, so callers can write into a folder that does not exist yet. An
// ASSERT leaves only this function, not the calling test, and needs it to return void. The data
// reaches the disk when f is destroyed on return.
void Escribir(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

TEST(AdjuntosNombres, OnlyBareFileNamesAreJoinedToTheFolder) {
    testsupport::TempFolder carpeta;
    const TAdjuntos adjuntos(TRutas(carpeta.path()), carpeta.file(QStringLiteral("IMAGENES")));
    // Besides separators, a drive prefix such as C: and a double dot anywhere in the name are
    // refused, so "x..y" fails although it names no other folder. Blank names fail too, while a
    // space inside a name is accepted.
    const struct {
        const char* nombre;
        bool simple;
    } casos[] = {{"001.JPG", true},     {"foto de casa.pdf", true},
                 {"../001.JPG", false}, {"..", false},
                 {"a/001.JPG", false},  {"a\\001.JPG", false},
                 {"C:001.JPG", false},  {"/etc/passwd", false},
                 {"", false},           {"   ", false},
                 {".", false},          {"x..y", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString nombre = QString::fromLatin1(c.nombre);
        EXPECT_EQ(TAdjuntos::NombreSimple(nombre), c.simple);
        // The two functions must agree: a name that is not simple gives an empty path, never a
        // cleaned-up one. IMAGENES is never created here, so a path is given even for a folder and
        // file that do not exist.
        EXPECT_EQ(adjuntos.Ruta(nombre).isEmpty(), !c.simple);
        if (c.simple) {
            EXPECT_EQ(adjuntos.Ruta(nombre), carpeta.file(QStringLiteral("IMAGENES/")) + nombre);
        }
    }
}

TEST(AdjuntosNombres, AnEmptySettingNamesNoFolder) {
    // A setting of blanks only counts as empty; even a valid name then gives no path.
    const TAdjuntos adjuntos(TRutas(QDir::tempPath()), QStringLiteral("  "));
    EXPECT_FALSE(adjuntos.Configurada());
    EXPECT_TRUE(adjuntos.Ruta(QStringLiteral("001.JPG")).isEmpty());
}

TEST(AdjuntosNombres, TheSettingIsReadTheWindowsWay) {
    testsupport::TempFolder instalacion;
    // The setting is \Datos Zarn\Imagenes once the C++ escapes are read. Its first folder is
    // mapped to datos under the installation folder, the backslashes become slashes, and the
    // result ends in a slash.
    const TAdjuntos adjuntos(TRutas(instalacion.path()), QStringLiteral("\\Datos Zarn\\Imagenes"));
    EXPECT_EQ(adjuntos.Carpeta(), instalacion.file(QStringLiteral("datos/Imagenes/")));
}

TEST(AdjuntosNombres, ALinkInTheFolderLeadingOutsideIsRefused) {
    testsupport::TempFolder carpeta;
    const QString imagenes = carpeta.file(QStringLiteral("IMAGENES"));
    QDir().mkpath(imagenes);
    // The link's target lies inside the folder given to TRutas but outside IMAGENES, so the limit
    // being checked is the attachment folder itself. The name 001.JPG is simple, so only following
    // the link can reveal where it leads.
    Escribir(carpeta.file(QStringLiteral("secreto.txt")), "secreto");
    ASSERT_TRUE(QFile::link(carpeta.file(QStringLiteral("secreto.txt")), imagenes + QStringLiteral("/001.JPG")));
    const TAdjuntos adjuntos(TRutas(carpeta.path()), imagenes);
    EXPECT_TRUE(adjuntos.Ruta(QStringLiteral("001.JPG")).isEmpty());
    EXPECT_THROW(adjuntos.Leer(QStringLiteral("001.JPG")), TFalloAdjunto);
    EXPECT_FALSE(adjuntos.CopiarFuera(QStringLiteral("001.JPG"), carpeta.file(QStringLiteral("fuera.JPG"))));
}

// The export of a copy replaces the target only once it is whole: a failed write leaves the target
// as it was and nothing beside it; a good one replaces it.
TEST(AdjuntosCopia, AnExportThatFailsLeavesTheTargetAsItWas) {
    testsupport::TempFolder carpeta;
    const QString imagenes = carpeta.file(QStringLiteral("IMAGENES"));
    QDir().mkpath(imagenes);
    const TAdjuntos adjuntos(TRutas(carpeta.path()), imagenes);
    Escribir(imagenes + QStringLiteral("/001.JPG"), "contenido nuevo de la imagen");
    QDir().mkpath(carpeta.file(QStringLiteral("FUERA")));
    const QString destino = carpeta.file(QStringLiteral("FUERA/copia.JPG"));
    Escribir(destino, "viejo");
    {
        // The limit lasts for this block only. The same call with the same arguments succeeds
        // after it, so the earlier failure comes from the limit and not from the source or the
        // target.
        testsupport::LimiteEscritura limite;
        EXPECT_FALSE(adjuntos.CopiarFuera(QStringLiteral("001.JPG"), destino));
    }
    EXPECT_EQ(Contenido(destino), "viejo");
    // Listing the folder also catches a partial or temporary file left next to the target.
    EXPECT_EQ(QDir(carpeta.file(QStringLiteral("FUERA"))).entryList(QDir::Files), QStringList{"copia.JPG"});
    EXPECT_TRUE(adjuntos.CopiarFuera(QStringLiteral("001.JPG"), destino));
    EXPECT_EQ(Contenido(destino), "contenido nuevo de la imagen");
}

TEST(AdjuntosCopia, ACopyNeverReplacesAFileStandingUnderItsName) {
    testsupport::TempFolder carpeta;
    const TAdjuntos adjuntos(TRutas(carpeta.path()), carpeta.file(QStringLiteral("IMAGENES")));
    Escribir(carpeta.file(QStringLiteral("nueva.jpg")), "nueva");
    EXPECT_EQ(adjuntos.CopiarSinReemplazar(carpeta.file(QStringLiteral("nueva.jpg")), QStringLiteral("001.JPG")),
              TAdjuntos::Copia::Hecha)
        << "the folder is made when missing";
    EXPECT_EQ(Contenido(adjuntos.Ruta(QStringLiteral("001.JPG"))), "nueva");

    // The extension differs in case from the 002.JPG asked for below, so the name must be found
    // taken without regard to case.
    Escribir(carpeta.file(QStringLiteral("IMAGENES/002.jpg")), "de otro sistema");
    Escribir(carpeta.file(QStringLiteral("otra.jpg")), "otra");
    for (const char* nombre : {"001.JPG", "002.JPG"}) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(adjuntos.CopiarSinReemplazar(carpeta.file(QStringLiteral("otra.jpg")), QString::fromLatin1(nombre)),
                  TAdjuntos::Copia::Existente);
    }
    EXPECT_EQ(Contenido(adjuntos.Ruta(QStringLiteral("001.JPG"))), "nueva");
    EXPECT_EQ(Contenido(carpeta.file(QStringLiteral("IMAGENES/002.jpg"))), "de otro sistema");
    // Relies on a file system that tells case apart, where 002.jpg and 002.JPG would be two files.
    EXPECT_FALSE(QFileInfo::exists(carpeta.file(QStringLiteral("IMAGENES/002.JPG"))));

    // A missing source gives Fallida, not Existente, and must not leave an empty 003.JPG behind,
    // which would make that name look taken.
    EXPECT_EQ(adjuntos.CopiarSinReemplazar(carpeta.file(QStringLiteral("falta.jpg")), QStringLiteral("003.JPG")),
              TAdjuntos::Copia::Fallida);
    EXPECT_FALSE(adjuntos.Existe(QStringLiteral("003.JPG")));
    EXPECT_EQ(adjuntos.CopiarSinReemplazar(carpeta.file(QStringLiteral("otra.jpg")), QStringLiteral("../004.JPG")),
              TAdjuntos::Copia::Fallida);
    EXPECT_FALSE(QFileInfo::exists(carpeta.file(QStringLiteral("004.JPG"))));
}

TEST(AdjuntosCopia, TheProgramsTemporaryFolderIsItsOwn) {
    const QString temporal = TAdjuntos::CarpetaTemporal();
    ASSERT_FALSE(temporal.isEmpty());
    EXPECT_TRUE(QFileInfo(temporal).isDir());
    EXPECT_EQ(TAdjuntos::CarpetaTemporal(), temporal) << "one folder for the whole run";
    // Both paths are cleaned first, so a trailing slash alone cannot make them look different.
    EXPECT_NE(QDir::cleanPath(temporal), QDir::cleanPath(QDir::tempPath()));
}

// Reserving "IM" numbers of the company database for copies in a folder shared with others.
class AdjuntosReserva : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        // The folder is stored as a setting before any TAdjuntos is built from m_global. The
        // folder itself is not created here; the first reservation has to do it.
        m_global.GrabaVariable(TAdjuntos::Ajuste, carpeta());
        Escribir(origen(), "foto");
    }
    QString carpeta() const { return m_folder.file(QStringLiteral("IMAGENES")); }
    QString origen() const { return m_folder.file(QStringLiteral("casa.jpg")); }
    // Returned as text so that the leading zeros are checked as well: "001" and "1" would differ.
    QString contador() {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = 'IM' AND CODPREFIJO = '00'"))
            .toString();
    }
    // Reserves and commits; gives the copy's name.
    QString reservar(const QString& propuesta = QStringLiteral("001")) {
        const TAdjuntos adjuntos(m_global);
        db::Transaction tr(m_datos.BDActual);
        TReservaAdjunto reserva(tr, m_global, adjuntos, QStringLiteral("IM"), QStringLiteral("00"), propuesta,
                                QStringLiteral(".JPG"), origen());
        // Conservar comes after the commit so that a commit that throws leaves the copy unkept,
        // and the destructor of reserva removes it. Called earlier, it would leave a file whose
        // number was never stored.
        tr.commit();
        reserva.Conservar();
        return reserva.Nombre();
    }
};

TEST_F(AdjuntosReserva, TheFirstNumberIsOneWithItsCopy) {
    EXPECT_EQ(reservar(), QStringLiteral("001.JPG"));
    EXPECT_EQ(contador(), QStringLiteral("001"));
    EXPECT_EQ(Contenido(carpeta() + QStringLiteral("/001.JPG")), "foto");
    // The proposal is again 001, but the counter already holds 001, so the next number is taken:
    // the proposal is a lower bound, not a promise.
    EXPECT_EQ(reservar(), QStringLiteral("002.JPG")) << "never below the stored number";
    EXPECT_EQ(contador(), QStringLiteral("002"));
}

TEST_F(AdjuntosReserva, NumbersWhoseFileOrNameIsTakenArePassedOver) {
    // Number 001 is blocked by a file with no row, and 002 by a row with no file, so each check is
    // needed by itself. Both use a lower-case extension against .JPG, and the counter jumps
    // straight to 003.
    Escribir(carpeta() + QStringLiteral("/001.jpg"), "de otra empresa");
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO IMAGEN (FECHA, NOMBRE, NOMBREARCHIVO) "
                                            "VALUES ('01/01/2024', 'X', '002.jpg')"));
    EXPECT_EQ(reservar(), QStringLiteral("003.JPG"));
    EXPECT_EQ(contador(), QStringLiteral("003"));
    EXPECT_EQ(Contenido(carpeta() + QStringLiteral("/001.jpg")), "de otra empresa") << "left intact";
    EXPECT_FALSE(QFileInfo::exists(carpeta() + QStringLiteral("/002.JPG")));
}

TEST_F(AdjuntosReserva, NamesOfDocumentAndNoveltyAttachmentsCount) {
    db::Transaction tr(m_datos.BDActual);
    EXPECT_FALSE(TReservaAdjunto::NombreUsado(tr, QStringLiteral("005.PDF")));
    tr.commit();
    m_datos.BDActual.execute(QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, ARCHIVO) "
                                            "VALUES ('01/01/2024', 'EN', '1', '005.pdf')"));
    // A new transaction begun after the insert, so a view of the data fixed when tr started cannot
    // hide the row.
    db::Transaction tr2(m_datos.BDActual);
    EXPECT_TRUE(TReservaAdjunto::NombreUsado(tr2, QStringLiteral("005.PDF")));
    EXPECT_FALSE(TReservaAdjunto::NombreUsado(tr2, QStringLiteral("006.PDF")));
}

TEST_F(AdjuntosReserva, NumbersKeepTheirWidth) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES ('IM', '00', '998')"));
    EXPECT_EQ(reservar(QStringLiteral("999")), QStringLiteral("999.JPG"));
    // As text "1000" sorts before "999", so the proposal passes the stored counter only if the two
    // are compared as numbers. The name simply grows to four digits.
    EXPECT_EQ(reservar(QStringLiteral("1000")), QStringLiteral("1000.JPG"));
    EXPECT_EQ(contador(), QStringLiteral("1000"));
}

TEST_F(AdjuntosReserva, AFailedSaveLeavesFolderAndCounterAsTheyWere) {
    m_datos.BDActual.execute(
        QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES ('IM', '00', '004')"));
    {
        const TAdjuntos adjuntos(m_global);
        db::Transaction tr(m_datos.BDActual);
        // Declared after tr, so it is destroyed first: the copy is removed, then the uncommitted
        // transaction ends and the counter falls back to 004.
        TReservaAdjunto reserva(tr, m_global, adjuntos, QStringLiteral("IM"), QStringLiteral("00"),
                                QStringLiteral("005"), QStringLiteral(".JPG"), origen());
        EXPECT_TRUE(QFileInfo::exists(carpeta() + QStringLiteral("/005.JPG")));
    } // the row was never stored: rolled back, the copy removed
    EXPECT_FALSE(QFileInfo::exists(carpeta() + QStringLiteral("/005.JPG")));
    EXPECT_EQ(contador(), QStringLiteral("004"));

    const TAdjuntos adjuntos(m_global);
    db::Transaction tr(m_datos.BDActual);
    // The source is missing, so the constructor throws. No reservation object exists afterwards to
    // tidy up, so the constructor itself must leave no 005.JPG in the folder.
    EXPECT_THROW(TReservaAdjunto(tr, m_global, adjuntos, QStringLiteral("IM"), QStringLiteral("00"),
                                 QStringLiteral("005"), QStringLiteral(".JPG"),
                                 m_folder.file(QStringLiteral("no.jpg"))),
                 TFalloAdjunto);
    tr.rollback();
    EXPECT_EQ(contador(), QStringLiteral("004"));
    EXPECT_TRUE(QDir(carpeta()).entryList(QDir::Files).isEmpty());
}

TEST_F(AdjuntosReserva, TwoConnectionsSavingAtOnceNeverShareANumber) {
    // A separate connection to the same database, so that the two transactions really compete for
    // the counter row.
    db::Attachment otra;
    otra.setCredentials(m_datos.Credenciales());
    otra.setLocation(m_datos.BDActual.location());
    otra.open();
    // Both chose their file before either saved: both were proposed the same number.
    ASSERT_EQ(m_global.SiguienteConsecutivo(QStringLiteral("IM"), QStringLiteral("00")), QStringLiteral("001"));
    const TAdjuntos adjuntos(m_global);
    QString primera, segunda;
    db::Transaction tr(m_datos.BDActual);
    {
        TReservaAdjunto reserva(tr, m_global, adjuntos, QStringLiteral("IM"), QStringLiteral("00"),
                                QStringLiteral("001"), QStringLiteral(".JPG"), origen());
        primera = reserva.Nombre();
        // The second user, who drew the same proposal, waits for the counter row until the first commits.
        std::thread otroUsuario([&] {
            db::Transaction tr2(otra);
            TReservaAdjunto reserva2(tr2, m_global, adjuntos, QStringLiteral("IM"), QStringLiteral("00"),
                                     QStringLiteral("001"), QStringLiteral(".JPG"), origen());
            tr2.commit();
            reserva2.Conservar();
            segunda = reserva2.Nombre();
        });
        // Gives the other thread time to reach its wait while tr is still open. Should it start
        // later, it finds 001 stored and still gets 002, so the expected result does not depend on
        // the timing.
        QThread::msleep(300);
        // Must come before the join: the other thread waits for this transaction to end, so
        // joining first would leave both waiting for each other.
        tr.commit();
        reserva.Conservar();
        // Needed before segunda is read, since the thread writes it by reference, and before
        // otroUsuario is destroyed, as destroying a joinable std::thread ends the program.
        otroUsuario.join();
    }
    EXPECT_EQ(primera, QStringLiteral("001.JPG"));
    EXPECT_EQ(segunda, QStringLiteral("002.JPG"));
    EXPECT_EQ(contador(), QStringLiteral("002"));
    // entryList sorts by name by default, so the order of the two files is fixed.
    EXPECT_EQ(QDir(carpeta()).entryList(QDir::Files), (QStringList{"001.JPG", "002.JPG"}));
}

} // namespace
