// Writes the user manual as a PDF from its text in the tree, at build time:
//
//   generar_manual Manual.md "Manual Dozaviv Izuvi.pdf"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Qt keeps its run-time files in the user's run-time folder; a build machine without a desktop
    // session has none, and Qt would say so in the build's output.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString carpeta = QDir::tempPath() + QStringLiteral("/bienor-xdg-") + qEnvironmentVariable("USER");
        QDir().mkpath(carpeta);
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", carpeta.toLocal8Bit());
    }
    QGuiApplication app(argc, argv);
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
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                  QPageLayout::Millimeter));
    pdf.setResolution(300);
    documento.print(&pdf);
    return 0;
}
