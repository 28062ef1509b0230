#pragma once

#include <QFile>
#include <QString>

namespace migracion {

// The migration tool's own routines: its error log, the warnings flag of a run and the joining of
// a typed folder with a file name.
class TLib {
public:
    // The folder as typed; errores.log is written inside it.
    QString CarpetaLog;
    // Set by every warning or error line of a run.
    bool Advertencias = false;

    // Closes the log if open and rewrites it empty. When it cannot be created the user is told so
    // and the answer is false.
    bool AbrirLogErrores();
    void CerrarLogErrores() noexcept;
    QString RutaLog() const;
    // One line of the log (a line break inside becomes a blank); sets the warnings flag.
    void Escribir(const QString& linea);

    // The folder, with or without its final separator ("\" or "/"), followed by the name.
    static QString Unir(const QString& carpeta, const QString& nombre);
    // The file of that name inside the folder, found whatever its case ("Grupo.DBF" finds
    // GRUPO.DBF, as on the old system's disks); empty when there is none.
    static QString Buscar(const QString& carpeta, const QString& nombre);

private:
    QFile m_log;
};

} // namespace migracion
