// The text printer's layout of positioned texts, and plain-text jobs on the private scheduler.
#include "platform/print/TextPrinter.h"
#include "platform/print/Error.h"
#include "platform/print/Spooler.h"
#include "tests/support/ServidorCups.h"

#include <gtest/gtest.h>

namespace {

// The tables compare whole byte strings, so line ends, blank padding and the form feed closing
// each page are all pinned. In the second case DERECHA starts at column 5 and the later x lands on
// column 6, over its first E, giving DxRECHA after IZQ and two blanks. In the third, row 1 comes
// after row 5, so the first page is closed with a form feed and DOS goes to row 1 of a new one.
TEST(TextPrinter, PositionedTextsMakeTheLinesAndPagesOfPlainText) {
    const struct {
        const char* caso;
        QByteArray file;
        QByteArray printed;
    } casos[] = {
        {"rows and columns from 0, the rows between left blank", "0,0,\"A\"\r\n2,3,\"B\"\r\n", "A\r\n\r\n   B\r\n\f"},
        {"texts of one row in any order, a later one over an earlier",
         "1,5,\"DERECHA\"\r\n1,0,\"IZQ\"\r\n1,6,\"x\"\r\n", "\r\nIZQ  DxRECHA\r\n\f"},
        {"a row above the last starts a new page", "5,0,\"UNO\"\r\n1,0,\"DOS\"\r\n",
         "\r\n\r\n\r\n\r\n\r\nUNO\r\n\f\r\nDOS\r\n\f"},
        {"quotes inside the text need no doubling", "0,0,\"DIJO \"SI\"\"\r\n", "DIJO \"SI\"\r\n\f"},
        {"the marks and blank lines are passed over, line feeds alone are lines",
         "pr_enfa()\n0,0,\"X\"\n\npr_NoExtend()\r\nPR_CONDEN()\n", "X\r\n\f"},
        {"WIN1252 bytes are kept, one column each", "0,2,\"A\xD1O\"\r\n0,6,\"\xE9\"\r\n", "  A\xD1O \xE9\r\n\f"},
        {"a negative position is the first", "-1,-4,\"Z\"\r\n", "Z\r\n\f"},
        {"an empty file prints nothing", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(print::layOutText(c.file), c.printed);
    }
}

// Each refused line follows a text and a mark, so the expected number 3 also shows that a mark
// counts as a line though it prints nothing. The four samples lack the quotes, the commas, the
// whole position and the column.
TEST(TextPrinter, ALineOfNoKnownKindIsRefusedByItsNumber) {
    for (const char* linea : {"3,10,TOTAL", "3;10;\"TOTAL\"", "ESCRIBIR \"X\"", "3,\"X\""}) {
        SCOPED_TRACE(linea);
        try {
            print::layOutText(QByteArray("0,0,\"A\"\r\npr_enfa()\r\n") + linea + "\r\n");
            // Reached when nothing was thrown; the failure is not fatal, so the remaining lines
            // are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const print::Error& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("La línea 3 del archivo de impresión no es un texto con su fila y columna: ") +
                          QLatin1String(linea));
        }
    }
}

TEST(TextPrinter, APlainTextJobReachesItsQueueOrTheMissingOneIsNamed) {
    testsupport::ServidorCups& cups = testsupport::ServidorCups::instancia();
    cups.cola(QStringLiteral("Matricial"));
    const QByteArray texto = "  A\xD1O\r\n\f";
    print::sendText(QStringLiteral("matricial"), QStringLiteral("FteRep.txt"), texto);
    EXPECT_EQ(cups.recibido(QStringLiteral("Matricial")), texto) << "the name without regard to case";
    print::sendText(QStringLiteral("\\\\PC-BODEGA\\Matricial"), QStringLiteral("FteRep.txt"), texto);
    // What a queue received adds up over the jobs, so after the second send the text is expected
    // twice.
    EXPECT_EQ(cups.recibido(QStringLiteral("Matricial")), texto + texto) << "a share's queue";
    // A blank name counts as no printer at all, and a name that is a path is written to as a port;
    // each has its own message.
    const struct {
        QString impresora;
        QString motivo;
    } fallas[] = {
        {QStringLiteral("Ninguna"), QStringLiteral("La impresora \"Ninguna\" no existe en el servidor de impresión.")},
        {QStringLiteral("  "), QStringLiteral("No hay una impresora de texto configurada.")},
        {QStringLiteral("/no/existe/lp0"),
         QStringLiteral("No se pudo escribir en el puerto \"/no/existe/lp0\" de la impresora.")},
    };
    for (const auto& f : fallas) {
        SCOPED_TRACE(f.impresora.toStdString());
        try {
            print::sendText(f.impresora, QStringLiteral("FteRep.txt"), texto);
            ADD_FAILURE() << "sent";
        } catch (const print::Error& e) {
            EXPECT_EQ(e.message(), f.motivo);
        }
    }
}

} // namespace
