/*
 * Checks how label print jobs leave the program: the escaped text form of raw bytes, the command
 * file FteRep.txt, and its delivery either raw to a printer queue or as a copy to a device or
 * share. The first two tests exercise the UFteRep conversions alone. The fixture then sets up
 * named queues on a shared ServidorCups, a temporary user folder and a scripted interaction
 * service. A delivery follows a fixed order: open the file, write its lines, put the destination
 * in ProgramaTexto, deliver. The tests then compare the bytes received and the messages shown.
 */
#include "app/U_DatosC.h"
#include "app/U_FteRep.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/ScriptedService.h"
#include "tests/support/Pseudoterminal.h"
#include "tests/support/ServidorCups.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using testsupport::ServidorCups;

namespace {

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    // The marker keeps a file that cannot be opened apart from an empty one, which a test below
    // compares with an empty QByteArray.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

TEST(FteRep, EscapesOfARawJobsText) {
    struct Caso {
        const char* texto;
        QByteArray bytes;
        // False when the text holds a bad escape; bytes then keeps what was decoded before it.
        bool completo;
    };
    // A backslash takes x or X with two hex digits, or three decimal digits. A decimal value keeps
    // its low byte: 300 is 256 + 44, so it gives 0x2C. Plain characters go to the Windows code
    // page, where ñ is 0xF1. At a bad escape decoding stops for good: "ab\zz cd" gives "ab" and
    // the " cd" after it is dropped too.
    const Caso casos[] = {
        {"\\x41", "A", true},
        {"\\X41", "A", true},
        {"\\065", "A", true},
        {"\\300", "\x2C", true},
        {"\\xff\\255", "\xFF\xFF", true},
        {"N\\x0D\\x0Aq800\\x0D\\x0A", "N\r\nq800\r\n", true},
        {"a\\x5Cb", "a\\b", true},
        {"Año", "A\xF1o", true},
        {"ab\\zz cd", "ab", false},
        {"ab\\x4G", "ab", false},
        {"ab\\", "ab", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        QByteArray bytes;
        EXPECT_EQ(UFteRep::BytesCrudos(QString::fromUtf8(c.texto), bytes), c.completo);
        EXPECT_EQ(bytes, c.bytes);
    }
    // Unescaped, the \O of this path would stop the decoding right after "SILLA C:". Written as
    // \x5C, each backslash comes back as one byte.
    const QString dato = UFteRep::EscaparCrudo(QStringLiteral("SILLA C:\\OFICINA\\ZONA"));
    EXPECT_EQ(dato, QStringLiteral("SILLA C:\\x5COFICINA\\x5CZONA"));
    QByteArray bytes;
    EXPECT_TRUE(UFteRep::BytesCrudos(dato, bytes)) << "a backslash in the data no longer cuts the job";
    EXPECT_EQ(bytes, QByteArray("SILLA C:\\OFICINA\\ZONA"));
}

TEST(FteRep, TheCommandFilesLinesEachEndWithTheSeparator) {
    EXPECT_EQ(UFteRep::TextoCrudo("N\r\nq800\r\n"), QStringLiteral("N\\x0D\\x0Aq800\\x0D\\x0A"));
    EXPECT_EQ(UFteRep::TextoCrudo("N\r\n\r\n"), QStringLiteral("N\\x0D\\x0A\\x0D\\x0A"))
        << "a trailing empty line becomes a bare CR LF";
    EXPECT_EQ(UFteRep::TextoCrudo(""), QString());
}

class FteRepImpresion : public ::testing::Test {
protected:
    void SetUp() override {
        m_cups.borrarColas();
        for (const char* cola : {"ZEBRA_GK420t", "Bodega_Zebra2", "Oficina"})
            m_cups.cola(QLatin1String(cola));
        m_cups.predeterminada(QStringLiteral("Oficina"));
        // The folder is given with its trailing slash, and FteRep.txt is created directly in it.
        m_global.RutaUsuario = m_carpeta.path() + u'/';
    }
    // Writes the lines into the command file and delivers it raw with the setting; a refused job
    // answers false, which stops a run of labels.
    void imprimir(const QString& ajuste, const QStringList& lineas, bool entregado = true) {
        // A failed ASSERT leaves just this helper; the test that called it runs on.
        ASSERT_TRUE(m_global.AbrirFteRep());
        for (const QString& l : lineas)
            m_global.EscribirFteRep(l);
        m_global.ProgramaTexto = ajuste;
        EXPECT_EQ(m_global.EntregarFteRepCrudo(), entregado);
    }

    ServidorCups& m_cups = ServidorCups::instancia();
    testsupport::TempFolder m_carpeta;
    // Declared before m_global, which is built from it; m_ui likewise comes before the scope that
    // installs it.
    TDatosC m_datos;
    TGlobalC m_global{m_datos};
    interaction::ScriptedService m_ui;
    interaction::ScopedService m_scope{m_ui};
};

TEST_F(FteRepImpresion, ThePrinterIsChosenByAFragmentInListOrderOrIsTheDefault) {
    struct Caso {
        const char* ajuste;
        const char* cola;
    };
    // The fragment is matched without regard to case. "zebra" fits both ZEBRA_GK420t and
    // Bodega_Zebra2, and the second wins although SetUp creates it later, so creation order does
    // not decide.
    for (const Caso& c : {Caso{"zebra", "Bodega_Zebra2"}, Caso{"gk420", "ZEBRA_GK420t"}, Caso{"", "Oficina"}}) {
        SCOPED_TRACE(c.ajuste);
        m_cups.cola(QLatin1String(c.cola)); // its file emptied
        imprimir(QLatin1String(c.ajuste), {QStringLiteral("N"), QStringLiteral("q800")});
        EXPECT_EQ(m_cups.recibido(QLatin1String(c.cola)), QByteArray("N\r\nq800\r\n"));
    }
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
}

TEST_F(FteRepImpresion, AJobTheSpoolerRefusesOrABadEscapeIsReportedNamingThePrinter) {
    // With no queue matching, the message can name just the setting's own text; for "oficina" it
    // names the queue as installed, Oficina.
    imprimir(QStringLiteral("NoExiste"), {QStringLiteral("N")}, false);
    // In the file this reads A\B, CR LF, C. B is neither x nor a digit, so decoding ends after A
    // and the second line is not sent either.
    imprimir(QStringLiteral("oficina"), {QStringLiteral("A\\B"), QStringLiteral("C")}, false);
    EXPECT_EQ(m_cups.recibido(QStringLiteral("Oficina")), QByteArray("A")) << "the bytes before the bad escape print";
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("La impresora NoExiste no recibió completa la impresión de etiquetas: la "
                                          "impresora no está instalada."),
                           QStringLiteral("La impresora Oficina no recibió completa la impresión de etiquetas: el "
                                          "trabajo no llegó completo a la impresora.")}));
    // The same rules hold for text sent without the command file. This comes after the comparison
    // of messages, so that what it reports is not counted there.
    EXPECT_FALSE(m_global.ImprimirCrudo(QStringLiteral("oficina"), QStringLiteral("x\\q")));
    EXPECT_TRUE(m_global.ImprimirCrudo(QStringLiteral("oficina"), QStringLiteral("ok")));
}

TEST_F(FteRepImpresion, TheCommandFileIsRecreatedEmptyAndLeavesTheWarningsFileAlone) {
    // The warnings file stays open while the command file is created, printed and closed twice
    // over, which shows that the two do not share a handle.
    ASSERT_TRUE(m_global.AbrirAdvertencias());
    m_global.EscribirAdvertencia(QStringLiteral("uno"));
    ASSERT_TRUE(m_global.AbrirFteRep());
    m_global.EscribirFteRep(QStringLiteral("Ñ1"));
    m_global.CerrarFteRep();
    // The literal is split because a hex escape takes as many hex digits as follow: "\xD11" would
    // be read as one escape instead of 0xD1 and the digit 1.
    EXPECT_EQ(Leer(m_global.ArchivoFteRep()), QByteArray("\xD1"
                                                         "1\r\n"))
        << "Windows code page, CR LF";
    ASSERT_TRUE(m_global.AbrirFteRep());
    m_global.CerrarFteRep();
    EXPECT_EQ(Leer(m_global.ArchivoFteRep()), QByteArray()) << "re-created empty";
    imprimir(QString(), {QStringLiteral("N")});
    EXPECT_TRUE(m_global.AdvertenciasAbiertas()) << "a label print leaves a batch's warnings file open";
    m_global.EscribirAdvertencia(QStringLiteral("dos"));
    m_global.CerrarAdvertencias();
    EXPECT_EQ(Leer(m_global.ArchivoAdvertencias()), QByteArray("uno\r\ndos\r\n"));
}

TEST_F(FteRepImpresion, ACommandFileThatCannotBeDeletedOrCreatedStopsWithItsMessage) {
    // A folder with something inside takes the file's name, so deleting it as a file fails.
    ASSERT_TRUE(QDir(m_carpeta.path()).mkpath(QStringLiteral("FteRep.txt/ocupado")));
    EXPECT_FALSE(m_global.AbrirFteRep());
    // Here the folder itself is missing: there is nothing to delete, and it is the creation that
    // fails.
    m_global.RutaUsuario = m_carpeta.file(QStringLiteral("no/existe/"));
    EXPECT_FALSE(m_global.AbrirFteRep());
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{QStringLiteral("No se puede Borrar el Archivo FteRep.txt\n"
                                                               "Posiblemente se está procesando un Reporte Anterior\n"
                                                               "Por Favor espere un momento y vuelva a Intentarlo"),
                                                QStringLiteral("No se puedo Crear el Archivo FteRep.txt")}));
    m_ui.clearCalls();
    // RutaUsuario still points to the missing folder, so there is no command file to read and
    // delivery stops before choosing a printer.
    EXPECT_FALSE(m_global.EntregarFteRepCrudo());
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se pudo Abrir el Archivo FteRep.txt")});
}

TEST_F(FteRepImpresion, TheCopyGoesToADeviceOrAShareAndAPlainFileIsRefusedWithTheRunGoingOn) {
    testsupport::Pseudoterminal pty;
    // For a copy, ProgramaTexto holds the destination's path rather than a fragment of a printer's
    // name. The copy's outcome is read from the device, the queue or the messages.
    const auto copiar = [this](const QString& destino) {
        ASSERT_TRUE(m_global.AbrirFteRep());
        m_global.EscribirFteRep(QStringLiteral("^XA^FDSILLA^FS^XZ"));
        m_global.ProgramaTexto = destino;
        m_global.EntregarFteRepCopia();
    };
    copiar(pty.dispositivo());
    EXPECT_EQ(pty.leer(), QByteArray("^XA^FDSILLA^FS^XZ\r\n"));
    // The last part of the share's path names the queue that receives the job.
    copiar(QStringLiteral("\\\\PC-BODEGA\\Bodega_Zebra2"));
    EXPECT_EQ(m_cups.recibido(QStringLiteral("Bodega_Zebra2")), QByteArray("^XA^FDSILLA^FS^XZ\r\n"));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    const QString archivo = m_carpeta.file(QStringLiteral("copia.prn"));
    copiar(archivo);
    copiar(QStringLiteral("PRN"));
    const auto mensaje = [](const QString& destino) -> QString {
        return QStringLiteral("Advertencia de Impresión. No se pudo enviar la impresión de etiquetas a ") + destino +
               QStringLiteral("\n\nVerifique Conexión con la Impresora ya sea Puerto Local o Recurso Compartido");
    };
    EXPECT_EQ(m_ui.messageTexts(), (QStringList{mensaje(archivo), mensaje(QStringLiteral("PRN"))}));
    EXPECT_EQ(m_ui.messages().at(0).kind, interaction::MessageKind::Error);
    // A refused destination must not be created as an ordinary file, which would look like a
    // successful print.
    EXPECT_FALSE(QFile::exists(archivo));
}

} // namespace
