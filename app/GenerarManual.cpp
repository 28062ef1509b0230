// Writes the user manual as a PDF from its text in the tree, at build time:
//
//   generar_manual Manual.md "Manual Dozaviv Izuvi.pdf"
#include "platform/interaction/RuntimeFolder.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char* argv[]) {
    interaction::provideRuntimeFolder();
    QGuiApplication app(argc, argv);
    // argc counts the program's own name, so exactly two arguments pass. A wrong count ends with 2
    // and an unreadable text with 1, which lets the build tell a bad call from a missing manual.
    if (argc != 3) {
        std::fprintf(stderr, "uso: generar_manual TEXTO.md SALIDA.pdf\n");
        return 2;
    }
    QFile entrada(QString::fromLocal8Bit(argv[1]));
    if (!entrada.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no se puede leer %s\n", argv[1]);
        return 1;
    }
    QTextDocument documento;
    documento.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    documento.setMarkdown(QString::fromUtf8(entrada.readAll()));

    QPdfWriter pdf(QString::fromLocal8Bit(argv[2]));
    pdf.setTitle(QStringLiteral("Manual Dozaviv Izuvi"));
    pdf.setCreator(QStringLiteral("Dozaviv Izuvi"));
    // Layout and resolution are set before printing because print() takes the page's size from the
    // writer; the document sets none of its own, so this rectangle decides where the pages break.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                  QPageLayout::Millimeter));
    pdf.setResolution(300);
    documento.print(&pdf);
    return 0;
}
