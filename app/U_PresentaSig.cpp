#include "app/U_PresentaSig.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TPresentaSig::TPresentaSig(const TGlobalC& global, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PresentaSig"));
    setWindowTitle(QStringLiteral("Bienvenidos"));
    auto* raiz = new QVBoxLayout(this);
    auto* nombre = new QLabel(QStringLiteral("Dozaviv Izuvi"), this);
    nombre->setObjectName(QStringLiteral("lblPrograma"));
    QFont grande = nombre->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 2);
    nombre->setFont(grande);
    nombre->setAlignment(Qt::AlignCenter);
    raiz->addWidget(nombre);
    const QDate fecha = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    lblFecha = new QLabel(TLib::FechaLetras(fecha), this);
    lblFecha->setObjectName(QStringLiteral("lblFecha"));
    lblVersion = new QLabel(global.VersionPrograma, this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblLanzamiento =
        new QLabel(global.VersionPrograma == u"2019" ? QStringLiteral("A19") : QStringLiteral("A23"), this);
    lblLanzamiento->setObjectName(QStringLiteral("lblLanzamiento"));
    for (QLabel* l : {lblFecha, lblVersion, lblLanzamiento}) {
        l->setAlignment(Qt::AlignCenter);
        raiz->addWidget(l);
    }
    resize(420, 260);
}

void TPresentaSig::keyPressEvent(QKeyEvent* event) {
    event->accept();
    accept();
}

void RegistrarPresentaSig(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.add(QStringLiteral("TPresentaSig"), [&global](const QVariantMap&) {
        TPresentaSig ventana(global);
        ventana.exec();
        return interaction::ModalResult{true, {}};
    });
}
