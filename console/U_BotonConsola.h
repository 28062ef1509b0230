#pragma once

#include <QStyle>

class QBoxLayout;
class QPushButton;
class QToolButton;
class QWidget;

// An image button of the console's windows: the icon with its label beside it, as wide as its
// column.
QToolButton* BotonConsola(QWidget* padre, const char* nombre, const QString& texto, QStyle::StandardPixmap icono);
// A text button of a console dialog's row of buttons, added to the row; Return does not press it
// unless it has the focus.
QPushButton* BotonFila(QWidget* padre, QBoxLayout* fila, const char* nombre, const QString& texto);
