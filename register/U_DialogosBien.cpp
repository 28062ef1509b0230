/*
 * Registers the asset card's dialogs with the modal window service under their class names, so
 * callers open them by name with a map of arguments. Two go through addDialog with a factory and a
 * function that puts the arguments into the dialog. The other two are built on the stack for each
 * call. The lambdas hold the global object by reference, so it must outlive the registrations.
 */
#include "register/U_DialogosBien.h"

#include "platform/interaction/qt/ModalWindows.h"
#include "register/U_CopiarBien.h"
#include "register/U_InformacionComodato.h"
#include "register/U_ModificarEstado.h"
#include "register/U_ModificarUbicacion.h"

#include <QDialog>
#include <QLineEdit>

namespace {

// A dialog made for one showing with its caption and freed when it closes.
template <class Dialogo>
void RegistrarPorUso(interaction::ModalWindows& ventanas, TGlobalC& global, TBienTarjeta tarjeta) {
    // The name comes from Qt's meta-object, so Dialogo needs its own Q_OBJECT; without it the base
    // class's name would be registered.
    const QString nombre = Dialogo::staticMetaObject.className();
    ventanas.add(nombre, [&global, tarjeta](const QVariantMap& argumentos) {
        Dialogo dialogo(global, tarjeta);
        dialogo.setWindowTitle(argumentos.value(QStringLiteral("titulo")).toString());
        interaction::ModalResult resultado;
        // exec() blocks until the dialog closes, so the local object lives long enough.
        resultado.accepted = dialogo.exec() == QDialog::Accepted;
        return resultado;
    });
}

} // namespace

void RegistrarDialogosBien(interaction::ModalWindows& ventanas, TGlobalC& global, TBienTarjeta tarjeta) {
    ventanas.addDialog<TCopiarBien>(
        QStringLiteral("TCopiarBien"), [&global, tarjeta] { return std::make_unique<TCopiarBien>(global, tarjeta); },
        [](TCopiarBien& d, const QVariantMap& a) { d.EdCodigo->setText(a.value(QStringLiteral("codigo")).toString()); },
        {});
    RegistrarPorUso<TModificarUbicacion>(ventanas, global, tarjeta);
    RegistrarPorUso<TModificarEstado>(ventanas, global, tarjeta);
    ventanas.addDialog<TInformacionComodato>(
        QStringLiteral("TInformacionComodato"),
        [&global, tarjeta] { return std::make_unique<TInformacionComodato>(global, tarjeta); },
        [](TInformacionComodato& d, const QVariantMap& a) {
            // The braces fill the values by position: document, start date, end date. A missing
            // argument becomes an empty string.
            d.Preparar({a.value(QStringLiteral("documento")).toString(), a.value(QStringLiteral("fechaini")).toString(),
                        a.value(QStringLiteral("fechafin")).toString()});
        },
        {});
}
