#pragma once

#include <QString>

// A text file of the program (the warnings of a process, the errors of a mailing) shown to the
// user: in the text editor, or, when no editor can be started, in the program's own reading
// window, which shows it read-only as UTF-8.
namespace UArchivoTexto {

// The modal window that reads a file; argument "archivo": its path.
inline const QString Ventana = QStringLiteral("TVerTexto");

void Mostrar(const QString& archivo);

} // namespace UArchivoTexto
