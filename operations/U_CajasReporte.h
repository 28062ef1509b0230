#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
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
// `w` named `nombre`, for building a dialog's controls in one expression.
template <class W> W* Nombrado(W* w, const QString& nombre) {
    w->setObjectName(nombre);
    return w;
}
template <class W> W* Nombrado(W* w, const char* nombre) {
    return Nombrado(w, QString::fromLatin1(nombre));
}
// The row of "&Imprimir" (BtnImprimir) and "&Cancelar" (BtnCancelar, which closes the dialog) at the
// end of the dialog's layout.
struct TBotonesReporte {
    QPushButton* Imprimir;
    QPushButton* Cancelar;
};
TBotonesReporte BotonesReporte(QDialog& dialogo, QBoxLayout& capa);

// The group "Rango a imprimir " of the label dialogs: "Artículo Inicial" (EdcodArtIni, BtnArtIni)
// and "Artículo Final" (EdCodArtFin, BtnArtFin, "ZZ"), their buttons picking on the asset card;
// added to `capa`.
struct TRangoArticulos {
    TCajaReporte Ini;
    TCajaReporte Fin;
};
TRangoArticulos RangoArticulos(QWidget* padre, QBoxLayout& capa, TGlobalC& global);
// The group "Código a Imprimir": "Código de Articulo" (optcodigo, selected) or "Código de Barras"
// (Optbarra); added to `capa`.
struct TCodigoImprimir {
    QRadioButton* Codigo;
    QRadioButton* Barras;
};
TCodigoImprimir CodigoImprimir(QWidget* padre, QBoxLayout& capa);
