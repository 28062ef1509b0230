#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;
class TGlobalC;

// The code boxes of the count report dialogs: an upper-case box with its picker button on one row
// of the form, and the picker that fills it.
struct TCajaReporte {
    QLineEdit* Caja;
    QPushButton* Boton;
};
TCajaReporte CajaReporte(QWidget* padre, QFormLayout& campos, const QString& etiqueta, const char* caja,
                         const char* boton, const QString& inicial = {});
// The catalogue `ventana` shown modally as a picker (arguments `argumentos`, with the selected code
// cleared before and after); the code chosen written into the box, which gets the focus back.
void ElegirCodigo(TGlobalC& global, QLineEdit* caja, const QString& ventana, const QVariantMap& argumentos = {});
// A named dialog button that Return does not press.
QPushButton* BotonReporte(QWidget* padre, const char* nombre, const QString& texto);
// The row of "&Imprimir" (BtnImprimir) and "&Cancelar" (BtnCancelar, which closes the dialog) at the
// end of the dialog's layout.
struct TBotonesReporte {
    QPushButton* Imprimir;
    QPushButton* Cancelar;
};
TBotonesReporte BotonesReporte(QDialog& dialogo, QBoxLayout& capa);
