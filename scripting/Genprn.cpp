// GENPRN, the installation's text printer: started by the scripts' text print with the print file,
// the copies, the text printer and the work folder, it lays the file's positioned texts out as
// plain text (WIN1252) and prints them, then answers in the work folder: "Fin.txt" when done,
// "ERRGEN.txt" holding the reason otherwise. For a printer share ("\\PC\COLA") it checks that the
// spooler has the share's queue and leaves the text in "Tempo.txt", which the program copies there.
#include "platform/files/ReplaceFile.h"
#include "platform/print/Error.h"
#include "platform/print/Ports.h"
#include "platform/print/Spooler.h"
#include "platform/print/TextPrinter.h"
#include "platform/text/Win1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// The copies asked: a whole number from 1 to 99.
int copiesOf(const QString& text) {
    bool ok = false;
    const int copies = text.trimmed().toInt(&ok);
    if (!ok || copies < 1 || copies > 99)
        throw print::Error(QStringLiteral("El número de copias \"%1\" no es válido.").arg(text));
    return copies;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw print::Error(
            QStringLiteral("No se puede leer el archivo de impresión %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

void answer(const QString& folder, const QString& name, const QByteArray& bytes) {
    files::writeReplacing(QDir(folder).filePath(name), bytes);
}

void printFile(const QString& file, const QString& copies, const QString& printer, const QString& folder) {
    const QByteArray page = print::layOutText(readFile(file));
    const QByteArray text = page.repeated(copiesOf(copies));
    const print::Destination where = print::destination(printer);
    if (where.kind == print::Destination::Kind::Queue) {
        if (!print::hasPrinter(where.name))
            throw print::Error(
                QStringLiteral("La impresora compartida %1 no existe en el servidor de impresión.").arg(printer));
        answer(folder, QStringLiteral("Tempo.txt"), text);
        return;
    }
    print::sendText(printer, QFileInfo(file).fileName(), text);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() != 4) {
        std::fputs("uso: GENPRN archivo copias impresora carpeta\n", stderr);
        return 2;
    }
    const QString& folder = arguments.at(3);
    try {
        try {
            printFile(arguments.at(0), arguments.at(1), arguments.at(2), folder);
        } catch (const print::Error& e) {
            answer(folder, QStringLiteral("ERRGEN.txt"), text::toWin1252(e.message()) + "\r\n");
            std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
            return 1;
        }
        answer(folder, QStringLiteral("Fin.txt"), {});
    } catch (const files::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}
