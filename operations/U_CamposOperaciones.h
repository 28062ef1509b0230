#pragma once

#include <initializer_list>

class QKeyEvent;
class QWidget;

// What the operations windows share of their fields' rows and keys.
// A box with its button and label side by side, the row as high as the box; a label takes the
// row's free width.
QWidget* FilaCampos(QWidget* padre, std::initializer_list<QWidget*> widgets);
// Return or the keypad's Enter.
bool EsRetorno(const QKeyEvent* tecla);
