#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class TGlobalC;

// The event-name field of the event dialogs with its search button: the selection list of
// SCRIPTS titled "Eventos Personalizados" (columns NOMSCRIPT and CONCEPTO, the first captioned
// as the dialog says, the second "Descripción") puts the chosen name into the field, which then
// takes the focus back.
struct TCampoEvento {
    QLineEdit* Campo;
    QPushButton* Buscar;
};
TCampoEvento CampoEvento(QDialog& dialogo, QBoxLayout& capa, const char* nombreCampo, const char* nombreBoton,
                         const QString& etiqueta);
void BuscarEvento(TGlobalC& global, QLineEdit& campo, const QString& tituloNombre);
