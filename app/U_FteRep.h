#pragma once

#include <QByteArray>
#include <QString>

// The label command file and the raw jobs of the label printers: the routines behind
// TGlobalC.AbrirFteRep, ImprimirCrudo and the two deliveries of a written command file.
namespace UFteRep {

// Title of every raw job.
inline constexpr char16_t kTituloTrabajo[] = u"Documento Corvana";
// What ends each line of a raw job's text: the escapes of CR and LF.
inline constexpr char16_t kSeparador[] = u"\\x0D\\x0A";

// The bytes of a raw job's text: each character one byte of the Windows code page, except the
// escapes of four characters, "\x" or "\X" and two hexadecimal digits, or "\" and three decimal
// digits (the low 8 bits). False at an escape that is not a number: `bytes` then holds what came
// before it.
bool BytesCrudos(const QString& texto, QByteArray& bytes);
// A label's data written into a raw job's text: each backslash as its escape, so it prints as it is.
QString EscaparCrudo(const QString& dato);
// The printer of the text-printer setting: the default printer when it is empty; else the first
// installed printer, in the spooler's order, whose name holds the setting (in capitals on both
// sides); else the setting itself.
QString ElegirImpresora(const QString& ajuste);
// The message of a copy to the printer that failed, naming the file copied.
QString FalloCopia(const QString& archivo);
// The command file's lines joined into a raw job's text, each followed by the separator.
QString TextoCrudo(const QByteArray& contenido);

} // namespace UFteRep
