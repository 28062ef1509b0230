/*
 * Shows program and database version facts in a small modal form. The registered function gathers
 * the values at each showing and passes them to the constructor, which turns them into labelled
 * rows, so the dialog never reads TGlobalC itself.
 */
#include "app/U_AcercaDeSig.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_PresentaSig.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

TAcercaDeSig::TAcercaDeSig(const QString& version, const QString& versionBase, const QDate& fechaPrograma,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("TAcercaDeSig"));
    setWindowTitle(QStringLiteral("Acerca de..."));
    auto* forma = new QFormLayout(this);
    forma->addRow(new QLabel(QStringLiteral("<h2>Dozaviv Izuvi</h2>"), this));
    const auto fila = [this, forma](const char* nombre, const QString& rotulo, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        forma->addRow(rotulo, l);
        return l;
    };
    lblVersion = fila("lblVersion", QStringLiteral("Versión"), version);
    lblVersionBase = fila("lblVersionBase", QStringLiteral("Versión Base de Datos"), versionBase);
    // An invalid date leaves the row blank instead of passing it to FechaLetras.
    lblFecha = fila("lblFecha", QString(), fechaPrograma.isValid() ? TLib::FechaLetras(fechaPrograma) : QString());
    lblLiberacion = fila("lblLiberacion", QString(), Liberacion(version));
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("btnAceptar"));
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    forma->addRow(aceptar);
}

QString TAcercaDeSig::Liberacion(const QString& version) {
    // The whole text must match: "2020" gives "A20", while "2019", "2020.1" or an empty text gives
    // "A19".
    return version == u"2020" ? QStringLiteral("A20") : QStringLiteral("A19");
}

void TAcercaDeSig::keyPressEvent(QKeyEvent*) {
    // The base handler is not called, so Escape also accepts here instead of rejecting.
    accept();
}

void RegistrarAcercaDeSig(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The global object is captured by reference and must outlive the registration.
    ventanas.add(QStringLiteral("TAcercaDeSig"), [&global](const QVariantMap&) {
        TAcercaDeSig ventana(global.VersionPrograma, global.LeeVariable(QStringLiteral("VERSION")),
                             TPresentaSig::FechaPrograma());
        ventana.exec();
        // The result is true however the window was closed.
        return interaction::ModalResult{true, {}};
    });
}
