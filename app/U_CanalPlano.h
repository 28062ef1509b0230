#pragma once

#include <QString>

#include <memory>

class QFile;

// A text-file channel of the custom events: bound to a file, created or opened for reading, read a
// line at a time, written a line at a time by appending, in the Windows code page with CR LF. Every
// operation that fails throws std::runtime_error with its reason, which stops the event.
class TCanalPlano {
public:
    TCanalPlano();
    ~TCanalPlano();
    TCanalPlano(const TCanalPlano&) = delete;
    TCanalPlano& operator=(const TCanalPlano&) = delete;

    // Binds the channel to the file and creates it empty, open for writing.
    void Crear(const QString& archivo);
    // Binds the channel to the file and opens it for reading from the start.
    void Abrir(const QString& archivo);
    // The next line, without its line break.
    QString Leer();
    bool Eof() const;
    // Re-opens the bound file for appending (unless it is so open) and writes the text and CR LF.
    void Escribir(const QString& texto);
    void Cerrar();
    const QString& Archivo() const noexcept { return m_archivo; }

private:
    void abrir(int modo);

    QString m_archivo;
    std::unique_ptr<QFile> m_file;
    bool m_agregando = false;
};
