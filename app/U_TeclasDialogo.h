#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QBoxLayout;
class QDialog;
class QKeyEvent;
class QPushButton;
class QWidget;

// Return or the keypad's Enter.
bool EsRetorno(const QKeyEvent* tecla);

// The keys of a dialog's fields: Esc closes the dialog, Return or Enter moves the focus to the
// field's next widget, Space opens the field's picker when it has one.
class TTeclasDialogo : public QObject {
public:
    explicit TTeclasDialogo(QDialog& dialogo);
    void Campo(QWidget* campo, QWidget* siguiente, std::function<void()> espacio = {});
    // A field whose next widget depends on the dialog's state, asked at each key.
    void Campo(QWidget* campo, std::function<QWidget*()> siguiente);
    // Each field of the chain passes the focus to the one after it, the last one to `final`.
    void Cadena(const std::vector<QWidget*>& campos, QWidget* final);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TCampo {
        QWidget* campo;
        std::function<QWidget*()> siguiente;
        std::function<void()> espacio;
    };
    QDialog& m_dialogo;
    std::vector<TCampo> m_campos;
};

// A button added to a dialog's row of buttons, with its object name and caption; never a default
// button.
QPushButton* BotonDialogo(QWidget& dialogo, QBoxLayout& fila, const char* nombre, const char* titulo);

// The row of "&Aceptar" and "&Cancelar" (objects BtnAceptar and BtnCancelar, neither a default
// button) at the end of the dialog's layout; "&Cancelar" closes the dialog.
struct TBotonesAceptar {
    QPushButton* Aceptar;
    QPushButton* Cancelar;
};
TBotonesAceptar BotonesAceptar(QDialog& dialogo, QBoxLayout& capa);
