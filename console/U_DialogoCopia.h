#pragma once

#include "platform/interaction/Service.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TGlobalC;

// The shape of the compressed copy's dialogs: the name of the copy in its group with a browse
// button beside it (its file dialog puts the chosen file into the name), then "Aceptar" and
// "Cancelar". Return or Enter in the name moves the focus to "Aceptar"; "Aceptar" closes the
// dialog once its command has run to its end, and a database's refusal shows as its message.
class TDialogoCopia : public QDialog {
    Q_OBJECT
public:
    QGroupBox* grpNombre;
    QLineEdit* EdNombre;
    QToolButton* btnExaminar;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    TDialogoCopia(TGlobalC& global, const QString& titulo, const QString& grupo, interaction::FileRequest examinar,
                  QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The command of "Aceptar", true when it ran to its end.
    virtual bool Aceptar() = 0;

    TGlobalC& m_global;

private:
    interaction::FileRequest m_examinar;
};
