#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The shape of the console's password changes: a new password and its confirmation shown as
// asterisks (in a group when it has a caption), "Aceptar" and "Cancelar". Showing it clears both
// fields and puts the focus in the first; Return or Enter in the first moves to the second, in the
// second runs Aceptar. Cancelar and Esc close it storing nothing.
class TDialogoClaves : public QDialog {
    Q_OBJECT
public:
    QLineEdit* EdClave;
    QLineEdit* EdConfirmar;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    TDialogoClaves(const QString& titulo, const QString& grupo, const QString& etiquetaClave,
                   const QString& etiquetaConfirmar, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void BtnAceptarClick() = 0;
};
