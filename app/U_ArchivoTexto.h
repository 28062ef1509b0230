#pragma once

#include "platform/interaction/Programs.h"

#include <QString>

// A text file of the program (the warnings of a process, the errors of a mailing, a log) shown to
// the user: in the text editor when the desktop has one for it, else in the program's own reading
// window, or, in a program without that window, by a message naming the file.
namespace UArchivoTexto {

// The modal window that reads a file; argument "archivo": its path.
inline const QString Ventana = QStringLiteral("TVerTexto");

void Mostrar(const QString& archivo);

// Whether a program can open the file for the role: the one set for the role, an opener set in
// its place, or the program the desktop's opener (xdg-open) would choose for the file's type or
// one of the types it derives from, as `xdg-mime query default` tells. Its answers are kept for the
// life of the program while the folders of the desktop's associations stay the same.
bool HayPrograma(interaction::ProgramRole role, const QString& archivo);

// The message naming where a file is when no window shows it.
QString MensajeUbicacion(const QString& archivo);

} // namespace UArchivoTexto
