#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace interaction {
class ModalWindows;
}

// The copy of a user "Copiar Usuario": the new user's name, description and password (all in
// upper case, the password as asterisks). Return or Enter moves Nombre, Descripción, Contraseña,
// Aceptar. Aceptar closes it with the three trimmed texts; Cancelar and Esc close it.
class TCopiarUsuario : public QDialog {
    Q_OBJECT
public:
    explicit TCopiarUsuario(const QString& origen, QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* EdNombre;
    QLineEdit* EdDescripcion;
    QLineEdit* EdClave;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

    // {"nombre", "descripcion", "clave"}: the trimmed texts.
    QVariantMap Valores() const;
};

// Registers "TCopiarUsuario" (argument "origen": the source user's name), created for each use;
// its values are those of Valores.
void RegistrarCopiarUsuario(interaction::ModalWindows& ventanas);
