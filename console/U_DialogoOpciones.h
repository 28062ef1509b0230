#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// A console dialog that offers a choice: its text, one option per line (the first selected at
// first) and "Aceptar", which runs the window's own handler.
class TDialogoOpciones : public QDialog {
    Q_OBJECT
public:
    struct TOpcion {
        const char* nombre;
        QString texto;
    };
    TDialogoOpciones(const char* nombre, const QString& titulo, const QString& texto,
                     const std::vector<TOpcion>& opciones, QWidget* parent = nullptr);

    QLabel* lblTexto;
    QPushButton* btnAceptar;

protected:
    // The option of that position.
    QRadioButton* Opcion(size_t posicion) const { return m_opciones.at(posicion); }
    virtual void btnAceptarClick() = 0;

private:
    std::vector<QRadioButton*> m_opciones;
};
