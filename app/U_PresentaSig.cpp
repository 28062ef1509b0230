/*
 * Shows a centred welcome dialog whose labels are filled once, in the constructor, and which any
 * key or mouse press accepts. Registration builds it on each request from the program version and
 * the date of the executable.
 */
#include "app/U_PresentaSig.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

TPresentaSig::TPresentaSig(const QString& version, const QDate& fechaPrograma, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TPresentaSig"));
    setWindowTitle(QStringLiteral("Bienvenidos"));
    auto* columna = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("<h1>Dozaviv Izuvi</h1>"), this);
    titulo->setAlignment(Qt::AlignCenter);
    columna->addWidget(titulo);
    const auto etiqueta = [this, columna](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setAlignment(Qt::AlignCenter);
        columna->addWidget(l);
        return l;
    };
    // An invalid date leaves the label empty and is not put into words.
    lblFecha = etiqueta("lblFecha", fechaPrograma.isValid() ? TLib::FechaLetras(fechaPrograma) : QString());
    lblVersion = etiqueta("lblVersion", version);
    lblLiberacion = etiqueta("lblLiberacion", Liberacion(version));
}

// Only the exact text "2019" gives "A19"; anything else, "2019.1" or an empty version included,
// gives "A23".
QString TPresentaSig::Liberacion(const QString& version) {
    return version == u"2019" ? QStringLiteral("A19") : QStringLiteral("A23");
}

QDate TPresentaSig::FechaPrograma() {
    // This is the file's last modification date, so it follows the file on disk and not the
    // version text.
    return QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
}

void TPresentaSig::keyPressEvent(QKeyEvent*) {
    accept();
}

// A user who works by mouse alone closes it too.
void TPresentaSig::mousePressEvent(QMouseEvent*) {
    accept();
}

void RegistrarPresentaSig(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.add(QStringLiteral("TPresentaSig"), [&global](const QVariantMap&) {
        TPresentaSig ventana(global.VersionPrograma, TPresentaSig::FechaPrograma());
        ventana.exec();
        // The answer is accepted whatever exec() returned, so closing the box counts the same as a
        // key.
        return interaction::ModalResult{true, {}};
    });
}
