/*
 * Reads and writes a text file line by line, converting between QString and Windows-1252. The file
 * name stays bound after closing, while the open file and the append flag describe the current
 * mode. Crear and Abrir go through abrir, which closes whatever was open; Escribir reopens the
 * bound file by itself when it is not in append mode. Reading needs a prior Abrir, with Eof asked
 * before each Leer.
 */
#include "app/U_CanalPlano.h"

#include "platform/text/Win1252.h"

#include <QFile>

#include <stdexcept>

namespace {

[[noreturn]] void fallo(const QString& texto) {
    throw std::runtime_error(texto.toStdString());
}

} // namespace

TCanalPlano::TCanalPlano() = default;
TCanalPlano::~TCanalPlano() = default;

// The new file becomes the member only once it is open. After a failure the channel is closed but
// still bound to the name, and Eof answers true.
void TCanalPlano::abrir(int modo) {
    Cerrar();
    auto f = std::make_unique<QFile>(m_archivo);
    if (!f->open(QIODevice::OpenMode(modo)))
        fallo(QStringLiteral("No se puede abrir el archivo ") + m_archivo + QStringLiteral(": ") + f->errorString());
    m_file = std::move(f);
    m_agregando = (modo & QIODevice::Append) != 0;
}

void TCanalPlano::Crear(const QString& archivo) {
    m_archivo = archivo;
    abrir(QIODevice::WriteOnly | QIODevice::Truncate);
    // Without the flag the first Escribir would close the file and open it again for appending.
    m_agregando = true; // a created file is written at its end
}

void TCanalPlano::Abrir(const QString& archivo) {
    m_archivo = archivo;
    abrir(QIODevice::ReadOnly);
}

// At the end of the file it returns an empty text, the same as for a blank line, so only Eof tells
// the two apart.
QString TCanalPlano::Leer() {
    if (!m_file || !m_file->isReadable())
        fallo(QStringLiteral("El archivo ") + m_archivo + QStringLiteral(" no está abierto para lectura"));
    QByteArray linea = m_file->readLine();
    if (linea.isEmpty() && !m_file->atEnd() && m_file->error() != QFileDevice::NoError)
        fallo(QStringLiteral("No se pudo leer el archivo ") + m_archivo + QStringLiteral(": ") + m_file->errorString());
    // The line feed goes first, then the carriage return before it: "abc\r\n" and "abc\n" both
    // give "abc".
    if (linea.endsWith('\n'))
        linea.chop(1);
    if (linea.endsWith('\r'))
        linea.chop(1);
    return text::fromWin1252(linea);
}

bool TCanalPlano::Eof() const {
    if (!m_file || !m_file->isReadable())
        return true;
    return m_file->atEnd();
}

void TCanalPlano::Escribir(const QString& texto) {
    if (m_archivo.isEmpty())
        fallo(QStringLiteral("El archivo del canal no está asignado"));
    // After Abrir or Cerrar the flag is false, so the first write reopens the file and adds to its
    // end, keeping what it holds.
    if (!m_file || !m_agregando)
        abrir(QIODevice::WriteOnly | QIODevice::Append);
    const QByteArray bytes = text::toWin1252(texto) + "\r\n";
    // Flushing at every line makes a failure of the buffered write show up in this call and not at
    // a later one.
    if (m_file->write(bytes) != bytes.size() || !m_file->flush())
        fallo(QStringLiteral("No se pudo escribir en el archivo ") + m_archivo + QStringLiteral(": ") +
              m_file->errorString());
}

void TCanalPlano::Cerrar() {
    if (m_file) {
        m_file->close();
        m_file.reset();
    }
    m_agregando = false;
}
