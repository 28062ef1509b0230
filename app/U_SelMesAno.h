#pragma once

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Base of the period windows "Seleccionar": a year field, the month list ("INICIAL" to
// "CIERRES", the position being the month) and "Aceptar" / "Cancelar". Return in the year field
// moves to the month list, Return in the list presses "Aceptar", Esc cancels. A window gives the
// check of "Aceptar"; while it refuses, the year takes the focus again and the window stays open.
class TSelMesAno : public QDialog {
    Q_OBJECT
public:
    TSelMesAno(const QString& etiquetaMes, const QString& etiquetaAno, QWidget* parent = nullptr);

    // Shows a period: the month's entry and the year, which takes the focus.
    void Mostrar(int mes, const QString& ano);
    // What an accepted window gives back: "mes" (two digits) and "ano"; nothing otherwise.
    QVariantMap Resultado() const;

    QLabel* lblMes;
    QLabel* lblAno;
    QComboBox* CbMes;
    QLineEdit* EdAno;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

protected:
    // The check of "Aceptar" with the year typed and the month chosen: true closes the window.
    virtual bool Aceptar(const QString& ano, int mes) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnAceptarClick();
};
