#pragma once

#include <QStyle>

class QToolButton;
class QWidget;

// An image button of the console's windows: the icon with its label beside it, as wide as its
// column.
QToolButton* BotonConsola(QWidget* padre, const char* nombre, const QString& texto, QStyle::StandardPixmap icono);
