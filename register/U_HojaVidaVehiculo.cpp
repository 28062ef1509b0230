/*
 * Configures the shared record dialog for vehicles and turns key presses on the brand's button
 * into a call of the picker.
 */
#include "register/U_HojaVidaVehiculo.h"

#include "app/U_CajaCodigo.h"
#include "register/U_FichasMaterial.h"

#include <QKeyEvent>
#include <QToolButton>

THojaVidaVehiculo::THojaVidaVehiculo(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TDialogoFicha(global, datosAc, UFichasMaterial::Vehiculo(),
                    {.f11 = true, .cerrarAlGuardar = false, .focoAlFallar = true}, parent),
      m_marca(Codigo(QStringLiteral("EdMarcaVeh"))->Boton) {
    // Key presses reach only the focused widget, so the button must accept focus by click as well
    // as by Tab.
    m_marca->setFocusPolicy(Qt::StrongFocus);
    m_marca->installEventFilter(this);
}

bool THojaVidaVehiculo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_marca && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Tab, Backtab and Escape go on to the base class; another key is consumed here, so Space
        // does not also press the button.
        if (tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab && tecla != Qt::Key_Escape) {
            const QString marca = QStringLiteral("EdMarcaVeh");
            AbrirSelector(*UFicha::Campo(Ficha(), marca), *Codigo(marca));
            return true;
        }
    }
    return TDialogoFicha::eventFilter(watched, event);
}
