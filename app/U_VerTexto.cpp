/*
 * Shows a text file in a read-only dialog. One window is reused: Mostrar replaces the title and
 * the text at each showing, so nothing of the previous file remains.
 */
#include "app/U_VerTexto.h"

#include "app/U_ArchivoTexto.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TVerTexto::TVerTexto(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TVerTexto"));
    auto* columna = new QVBoxLayout(this);
    Texto = new QPlainTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setReadOnly(true);
    // Long lines scroll sideways instead of wrapping, which together with the fixed-width font
    // keeps text aligned in columns.
    Texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    Texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    columna->addWidget(Texto);
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    BtnCerrar = new QPushButton(QStringLiteral("&Cerrar"), this);
    BtnCerrar->setObjectName(QStringLiteral("BtnCerrar"));
    BtnCerrar->setDefault(true);
    connect(BtnCerrar, &QPushButton::clicked, this, &QDialog::accept);
    fila->addWidget(BtnCerrar);
    columna->addLayout(fila);
    resize(720, 480);
}

void TVerTexto::Mostrar(const QString& archivo) {
    setWindowTitle(QFileInfo(archivo).fileName());
    QFile f(archivo);
    // The whole file is loaded into memory, and each CR LF pair becomes a single line feed. If
    // opening fails, the message takes the place of the text, so the window still opens and names
    // the full path.
    if (f.open(QIODevice::ReadOnly))
        Texto->setPlainText(QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else
        Texto->setPlainText(QStringLiteral("No se puede leer el archivo ") + archivo);
    // The window may have been left with the focus in the text, so it goes back to the button,
    // where Space or Return closes the window.
    BtnCerrar->setFocus();
}

void RegistrarVerTexto(interaction::ModalWindows& ventanas) {
    ventanas.addDialog<TVerTexto>(
        UArchivoTexto::Ventana, [] { return std::make_unique<TVerTexto>(); },
        [](TVerTexto& v, const QVariantMap& argumentos) {
            v.Mostrar(argumentos.value(QStringLiteral("archivo")).toString());
        },
        {});
}
