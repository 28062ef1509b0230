/*
 * Checks how print jobs reach a queue or a device, and how they are refused, against a test CUPS
 * server and a pseudoterminal. The queue tests share one server instance, so the fixture rebuilds
 * its queues before each of them. Port names are checked separately, as plain text turned into a
 * destination, with no server involved.
 */
#include "platform/print/Spooler.h"
#include "platform/print/Ports.h"
#include "tests/support/Pseudoterminal.h"
#include "tests/support/ServidorCups.h"
#include "tests/support/TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

using testsupport::ServidorCups;

namespace {

class Spooler : public ::testing::Test {
protected:
    // Clears the queues left by the previous test first. They are then added out of alphabetical
    // order, so the sorted list expected from printers() cannot be just the order of creation.
    void SetUp() override {
        m_cups.borrarColas();
        for (const char* cola : {"Zebra_GK420t", "Bodega", "Oficina"})
            m_cups.cola(QLatin1String(cola));
        m_cups.predeterminada(QStringLiteral("Oficina"));
    }
    // A reference to the one shared server: what a test changes in it outlasts the fixture object.
    ServidorCups& m_cups = ServidorCups::instancia();
};

TEST_F(Spooler, PrintersInTheSpoolersOrderAndTheDefaultOne) {
    EXPECT_EQ(print::printers(), (QStringList{"Bodega", "Oficina", "Zebra_GK420t"}));
    EXPECT_EQ(print::defaultPrinter(), QStringLiteral("Oficina"));
}

TEST_F(Spooler, ARawJobReachesItsQueueByteForByteAndAnUnknownQueueIsRefused) {
    // The length is given because the data contains a zero byte, where a plain C string would end.
    // Line breaks included, it comes to 11 bytes.
    const QByteArray bytes("N\r\nq800\r\n\x00\xFF", 11);
    EXPECT_TRUE(print::rawJob(QStringLiteral("Zebra_GK420t"), QStringLiteral("Documento Corvana"), bytes));
    EXPECT_EQ(m_cups.recibido(QStringLiteral("Zebra_GK420t")), bytes);
    EXPECT_FALSE(print::rawJob(QStringLiteral("NoExiste"), QStringLiteral("Documento Corvana"), bytes));
    // An empty queue name is refused although the fixture has set a default printer; the job is
    // not redirected to it.
    EXPECT_FALSE(print::rawJob(QString(), QStringLiteral("Documento Corvana"), bytes));
}

// Why a printer does not take a job, as its spooler says it, in Spanish.
TEST_F(Spooler, TheRefusalReasonNamesTheStateAndTheAdministratorsReason) {
    // Must come before the table is checked, since the first row expects this reason in
    // parentheses after the state.
    m_cups.rechazar(QStringLiteral("Bodega"), QStringLiteral("Sin papel"));
    EXPECT_FALSE(print::rawJob(QStringLiteral("Bodega"), QStringLiteral("Documento Corvana"), "N\r\n"));
    const struct {
        const char* impresora;
        const char* motivo;
    } casos[] = {
        {"Bodega", "la impresora no está aceptando trabajos (Sin papel)"},
        {"NoExiste", "la impresora no está instalada"},
        {"", "no hay una impresora predeterminada"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impresora);
        EXPECT_EQ(print::refusalReason(QString::fromUtf8(c.impresora)), QString::fromUtf8(c.motivo));
    }
}

TEST(Puertos, PortNamesAndDestinations) {
    struct Caso {
        const char* texto;
        print::Destination::Kind tipo;
        const char* nombre;
    };
    using K = print::Destination::Kind;
    // Ports count from 1 and devices from 0, so COM3 is ttyS2 and COM0 has no device. Case and a
    // final colon do not matter, but any other trailing text does. Of a share only the last part
    // is kept, as the queue name.
    const Caso casos[] = {
        {"LPT1", K::Device, "/dev/usb/lp0"},
        {"lpt2:", K::Device, "/dev/usb/lp1"},
        {"COM3", K::Device, "/dev/ttyS2"},
        {"com1:", K::Device, "/dev/ttyS0"},
        {"\\\\PC-BODEGA\\Zebra", K::Queue, "Zebra"},
        {"/dev/pts/7", K::Device, "/dev/pts/7"},
        {"COM0", K::None, ""},
        {"LPT1x", K::None, ""},
        {"C:\\salida.txt", K::None, ""},
        {"salida.txt", K::None, ""},
        {"", K::None, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const print::Destination d = print::destination(QString::fromLatin1(c.texto));
        EXPECT_EQ(d.kind, c.tipo);
        EXPECT_EQ(d.name, QString::fromLatin1(c.nombre));
    }
    // Numbers of two digits work the same way: 12 gives 11. A share is a queue, so it has no
    // device path.
    EXPECT_EQ(print::portDevice(QStringLiteral("Com12")), QStringLiteral("/dev/ttyS11"));
    EXPECT_EQ(print::portDevice(QStringLiteral("\\\\PC\\Zebra")), QString());
}

// The same bytes go to a character device and to a share, where the computer's name is dropped and
// the local queue Bodega gets them. Paths of an existing file, a new file and a folder must all
// return false and leave the disk as it was.
TEST_F(Spooler, ACopyGoesToADeviceOrAShareAndNeverToARegularFile) {
    testsupport::Pseudoterminal pty;
    const QByteArray bytes("^XA^FDACTIVO^FS^XZ\r\n");
    EXPECT_TRUE(print::copyTo(pty.dispositivo(), bytes, QStringLiteral("Documento Corvana")));
    EXPECT_EQ(pty.leer(), bytes);

    EXPECT_TRUE(print::copyTo(QStringLiteral("\\\\PC-BODEGA\\Bodega"), bytes, QStringLiteral("Documento Corvana")));
    EXPECT_EQ(m_cups.recibido(QStringLiteral("Bodega")), bytes);

    testsupport::TempFolder carpeta;
    const QString existente = carpeta.file(QStringLiteral("LPT1.txt"));
    {
        // The block closes the file, so its content is on disk before copyTo() is tried on it.
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    EXPECT_FALSE(print::copyTo(existente, bytes, QString()));
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("anterior")) << "a regular file is not replaced";
    const QString nuevo = carpeta.file(QStringLiteral("nuevo.prn"));
    EXPECT_FALSE(print::copyTo(nuevo, bytes, QString()));
    EXPECT_FALSE(QFile::exists(nuevo)) << "nor created";
    EXPECT_FALSE(print::copyTo(carpeta.path(), bytes, QString())) << "a folder is no device";
}

} // namespace
