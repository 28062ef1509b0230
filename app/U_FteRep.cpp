/*
 * Turns label commands into printer jobs by way of a command file in the user's folder.
 * AbrirFteRep creates the file, EscribirFteRep adds lines, and each delivery closes it before it
 * is read or handed on. The raw delivery joins the lines into text with escapes, decodes that into
 * bytes and sends them to the spooler; the copy delivery sends the file's bytes unchanged;
 * EnviarImpresionTexto runs an external program and judges the run by the files it leaves.
 * ProgramaTexto names the target in all three, and m_fteRep is null while no file is open.
 */
#include "app/U_FteRep.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/interaction/Programs.h"
#include "platform/interaction/Service.h"
#include "platform/print/Ports.h"
#include "platform/print/Spooler.h"
#include "platform/text/Win1252.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace UFteRep {

namespace {

// Value of one digit in base 10 or 16, or -1 for any other character, which BytesCrudos takes as a
// malformed escape.
int digito(QChar c, int base) {
    const QChar m = c.toUpper();
    if (m >= u'0' && m <= u'9')
        return m.unicode() - u'0';
    if (base == 16 && m >= u'A' && m <= u'F')
        return m.unicode() - u'A' + 10;
    return -1;
}

} // namespace

// Plain runs are converted whole and escapes one at a time. "A\x0D\066" gives the bytes 65, 13 and
// 66. A doubled backslash is no escape here: the second one is not a digit, so the result is
// false.
bool BytesCrudos(const QString& texto, QByteArray& bytes) {
    bytes.clear();
    bytes.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        if (texto.at(i) != u'\\') {
            qsizetype j = i;
            while (j < texto.size() && texto.at(j) != u'\\')
                ++j;
            bytes += text::toWin1252(texto.mid(i, j - i));
            i = j;
            continue;
        }
        const bool hexadecimal = i + 1 < texto.size() && (texto.at(i + 1) == u'x' || texto.at(i + 1) == u'X');
        const QString cifras = texto.mid(i + (hexadecimal ? 2 : 1), hexadecimal ? 2 : 3);
        if (cifras.isEmpty())
            return false;
        int valor = 0;
        for (QChar c : cifras) {
            const int d = digito(c, hexadecimal ? 16 : 10);
            if (d < 0)
                return false;
            valor = valor * (hexadecimal ? 16 : 10) + d;
        }
        // Three decimal digits can exceed a byte, so only the low 8 bits stay: "\300" gives 300 -
        // 256 = 44.
        bytes += static_cast<char>(valor & 0xFF);
        // Both forms are four characters long: backslash, x and two digits, or backslash and three
        // digits.
        i += 4;
    }
    return true;
}

// Needed for data that may hold backslashes: a\x41 becomes a\x5Cx41, which BytesCrudos turns back
// into a\x41 instead of reading an escape and printing aA.
QString EscaparCrudo(const QString& dato) {
    return QString(dato).replace(u'\\', QStringLiteral("\\x5C"));
}

QString ElegirImpresora(const QString& ajuste) {
    if (ajuste.isEmpty())
        return print::defaultPrinter();
    const QString buscado = ajuste.toUpper();
    for (const QString& impresora : print::printers())
        if (impresora.toUpper().contains(buscado))
            return impresora;
    return ajuste;
}

QString FalloCopia(const QString& destino) {
    return QStringLiteral("Advertencia de Impresión. No se pudo enviar la impresión de etiquetas a ") + destino +
           QStringLiteral("\n\nVerifique Conexión con la Impresora ya sea Puerto Local o Recurso Compartido");
}

// "A\r\nB\r\n" splits into A, B and an empty tail; the tail is dropped, and A and B each get the
// separator. Empty content gives empty text. Backslashes in the lines are left alone, so escapes
// written to the file still work and data must have gone through EscaparCrudo before.
QString TextoCrudo(const QByteArray& contenido) {
    QString texto = text::fromWin1252(contenido);
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lineas = texto.split(u'\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast(); // what follows the last line's end is no line
    QString crudo;
    for (const QString& linea : lineas)
        crudo += linea + QStringView(kSeparador);
    return crudo;
}

} // namespace UFteRep

// Plain concatenation: RutaUsuario must already end with a path separator.
QString TGlobalC::ArchivoFteRep() const {
    return RutaUsuario + QStringLiteral("FteRep.txt");
}

// Closes its own handle first, since Windows refuses to delete a file that is held open. A file
// that still cannot be removed is taken as a report in progress, and the user is asked to wait.
bool TGlobalC::AbrirFteRep() {
    CerrarFteRep();
    const QString ruta = ArchivoFteRep();
    if (QFile::exists(ruta) && !QFile::remove(ruta)) {
        interaction::service().warning(QStringLiteral("No se puede Borrar el Archivo FteRep.txt\n"
                                                      "Posiblemente se está procesando un Reporte Anterior\n"
                                                      "Por Favor espere un momento y vuelva a Intentarlo"));
        return false;
    }
    auto archivo = std::make_unique<QFile>(ruta);
    // NewOnly makes the open fail if the file has reappeared since the removal, so two reports
    // never share one file.
    if (!archivo->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        interaction::service().warning(QStringLiteral("No se puedo Crear el Archivo FteRep.txt"));
        return false;
    }
    // Stored only once the open has succeeded, so a non-null m_fteRep means the file can be
    // written.
    m_fteRep = std::move(archivo);
    return true;
}

void TGlobalC::EscribirFteRep(const QString& linea) {
    if (!m_fteRep)
        throw std::logic_error("FteRep.txt is not open");
    const QByteArray bytes = text::toWin1252(linea) + "\r\n";
    if (m_fteRep->write(bytes) != bytes.size())
        throw std::runtime_error("FteRep.txt could not be written");
}

// Does nothing when no file is open, so the deliveries can call it unconditionally. Closing also
// flushes buffered lines, which a delivery must do before it reads the file.
void TGlobalC::CerrarFteRep() {
    if (m_fteRep) {
        m_fteRep->close();
        m_fteRep.reset();
    }
}

// The job is sent even when decoding stopped at a malformed escape, with the bytes gathered up to
// there. The result is true only if the text was decoded to its end and the job was accepted.
bool TGlobalC::ImprimirCrudo(const QString& impresora, const QString& texto) const {
    QByteArray bytes;
    const bool completo = UFteRep::BytesCrudos(texto, bytes);
    const bool enviado =
        print::rawJob(UFteRep::ElegirImpresora(impresora), QString::fromUtf16(UFteRep::kTituloTrabajo), bytes);
    return completo && enviado;
}

bool TGlobalC::EntregarFteRepCrudo() {
    CerrarFteRep();
    QFile archivo(ArchivoFteRep());
    if (!archivo.open(QIODevice::ReadOnly)) {
        interaction::service().warning(QStringLiteral("No se pudo Abrir el Archivo FteRep.txt"));
        return false;
    }
    const QString texto = UFteRep::TextoCrudo(archivo.readAll());
    archivo.close();
    if (!ImprimirCrudo(ProgramaTexto, texto)) {
        // One message for the run, with the printer's reason; the labels left are not sent.
        const QString impresora = UFteRep::ElegirImpresora(ProgramaTexto);
        interaction::service().warning(QStringLiteral("La impresora ") + impresora +
                                       QStringLiteral(" no recibió completa la impresión de etiquetas: ") +
                                       print::refusalReason(impresora) + u'.');
        return false;
    }
    return true;
}

// Unlike the raw delivery, this uses ProgramaTexto as the destination itself, without looking for
// a matching printer, and decodes no escapes.
bool TGlobalC::EntregarFteRepCopia() {
    CerrarFteRep();
    const QString ruta = ArchivoFteRep();
    QFile archivo(ruta);
    const bool leido = archivo.open(QIODevice::ReadOnly);
    const QByteArray contenido = leido ? archivo.readAll() : QByteArray();
    archivo.close();
    if (!leido || !print::copyTo(ProgramaTexto, contenido, QString::fromUtf16(UFteRep::kTituloTrabajo))) {
        interaction::service().error(UFteRep::FalloCopia(ProgramaTexto));
        return false;
    }
    TLib::Esperar(500);
    return true;
}

namespace {

// The entries of the folder named `nombre` without regard to case.
QStringList SinCaso(const QString& carpeta, const QString& nombre) {
    // Names are compared here rather than by the file system, so on a case-sensitive one several
    // entries can match, such as Fin.txt and FIN.TXT. Hidden and system entries are listed too, or
    // they would be missed.
    const QDir dir(carpeta);
    QStringList rutas;
    for (const QString& entrada :
         dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (entrada.compare(nombre, Qt::CaseInsensitive) == 0)
            rutas << dir.filePath(entrada);
    return rutas;
}

bool Existe(const QString& carpeta, const QString& nombre) {
    return !SinCaso(carpeta, nombre).isEmpty();
}

// Deletes every file of that name; false when one of them stays.
bool Borrar(const QString& carpeta, const QString& nombre) {
    // Goes on after a failure so that the other matches are still deleted. No match at all counts
    // as success.
    bool borrados = true;
    for (const QString& ruta : SinCaso(carpeta, nombre))
        if (!QFile::remove(ruta))
            borrados = false;
    return borrados;
}

// The print program of the installation folder: GENPRN without regard to case, or with an
// extension when there is no such file.
QString ProgramaGenprn(const QString& instalacion) {
    const QStringList iguales = SinCaso(instalacion, QStringLiteral("GENPRN"));
    if (!iguales.isEmpty())
        return iguales.first();
    // Compares the part before the first dot, so genprn.exe matches. An empty result means no
    // program was found.
    const QDir dir(instalacion);
    for (const QString& archivo : dir.entryList(QDir::Files))
        if (archivo.section(u'.', 0, 0).compare(QLatin1String("GENPRN"), Qt::CaseInsensitive) == 0)
            return dir.filePath(archivo);
    return {};
}

const QString kAnterior = QStringLiteral("\n\nPosiblemente se está procesando un Reporte Anterior\n"
                                         "Por Favor espere un momento y vuelva a Intentarlo");

} // namespace

// The three result files are deleted before the run, so whichever exists afterwards comes from
// this run. If one cannot be deleted, the program is not started.
void TGlobalC::EnviarImpresionTexto() {
    CerrarFteRep();
    interaction::Service& ui = interaction::service();
    const QString carpeta = RutaUsuario;
    if (!Borrar(carpeta, QStringLiteral("Fin.txt"))) {
        ui.warning(QStringLiteral("No se puede Borrar Archivo Fin.txt") + kAnterior);
        return;
    }
    if (!Borrar(carpeta, QStringLiteral("ErrGen.txt"))) {
        ui.warning(QStringLiteral("No se puede Borrar Archivo ") + carpeta + QStringLiteral("ErrGen.txt") + kAnterior);
        return;
    }
    if (!Borrar(carpeta, QStringLiteral("tempo.txt"))) {
        ui.error(QStringLiteral("Advertencia de Impresión. No puede Borrar ") + carpeta +
                 QStringLiteral("tempo.txt\n\nReinicie el Equipo y Configure el puerto de la Impresora con Trabajos "
                                "de Impresión MS-DOS en Cola y Activar Cola de Impresión"));
        return;
    }
    const QString programa = ProgramaGenprn(Rutas.Instalacion());
    std::optional<int> salida;
    try {
        // Thrown inside the try so that a missing program is reported by the same handler as one
        // that fails to start.
        if (programa.isEmpty())
            throw interaction::StartError(TRutas::Unir(Rutas.Instalacion(), QStringLiteral("GENPRN")));
        // Lives only inside the try block, so the progress display ends before any of the messages
        // below is shown.
        const interaction::ProgressRun progreso(QStringLiteral("Procesando Reporte"),
                                                QStringLiteral("Un momento por favor..."), 1);
        salida =
            ui.runProgram(programa, {ArchivoFteRep(), QStringLiteral("1"), ProgramaTexto, carpeta}, EsperaImpresion);
    } catch (const interaction::StartError& e) {
        ui.error(e.message());
        return;
    }
    if (!salida) {
        ui.error(QStringLiteral("La impresora No responde. Se agotó el Tiempo de Espera"));
        return;
    }
    // The error file is tested before the end file, so a run that leaves both counts as failed.
    if (Existe(carpeta, QStringLiteral("ERRGEN.txt"))) {
        ui.error(QStringLiteral("La impresora No responde."));
        return;
    }
    if (!Existe(carpeta, QStringLiteral("fin.txt"))) {
        ui.error(QStringLiteral("La impresora No responde. El programa de impresión ") + programa +
                 QStringLiteral(" terminó sin dar respuesta."));
        return;
    }
    // Only a target that starts with a backslash, such as a shared printer's network path, still
    // needs the program's output copied to it; for others the work ends here.
    if (!ProgramaTexto.startsWith(u'\\'))
        return;
    const QStringList tempo = SinCaso(carpeta, QStringLiteral("Tempo.txt"));
    // With no matching entry the plain name is tried; its open fails and leads to the error below.
    QFile archivo(tempo.isEmpty() ? carpeta + QStringLiteral("Tempo.txt") : tempo.first());
    const bool leido = archivo.open(QIODevice::ReadOnly);
    const QByteArray contenido = leido ? archivo.readAll() : QByteArray();
    archivo.close();
    if (!leido || !print::copyTo(ProgramaTexto, contenido, QString::fromUtf16(UFteRep::kTituloTrabajo)))
        ui.error(UFteRep::FalloCopia(carpeta + QStringLiteral("Tempo.txt")));
}
