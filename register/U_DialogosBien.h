#pragma once

#include "register/U_BienTarjeta.h"

#include <QObject>

#include <functional>
#include <vector>

class QDialog;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The keys of the fields of a dialog that works on the card's asset: Esc closes the dialog, Return
// or Enter moves the focus to the field's next widget, Space opens the field's picker when it has
// one.
class TTeclasDialogo : public QObject {
public:
    explicit TTeclasDialogo(QDialog& dialogo);
    void Campo(QWidget* campo, QWidget* siguiente, std::function<void()> espacio = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TCampo {
        QWidget* campo;
        QWidget* siguiente;
        std::function<void()> espacio;
    };
    QDialog& m_dialogo;
    std::vector<TCampo> m_campos;
};

// The frame and the row of "&Aceptar" (the default button) and "&Cancelar" (which closes) under
// it, as the dialog's layout.
struct TBotonesDialogo {
    QPushButton* Aceptar;
    QPushButton* Cancelar;
};
TBotonesDialogo MarcoConBotones(QDialog& dialogo, QWidget* marco, const char* aceptar, const char* cancelar);

// Registers the card's single-asset dialogs: "TCopiarBien" (argument "codigo": the start code),
// "TModificarUbicacion" and "TModificarEstado" (argument "titulo": the caption), both made for each
// showing and freed when they close, and "TInformacionComodato" (arguments "documento",
// "fechaini", "fechafin").
void RegistrarDialogosBien(interaction::ModalWindows& ventanas, TGlobalC& global, TBienTarjeta tarjeta);
