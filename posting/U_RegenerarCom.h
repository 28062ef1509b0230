#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TRegeneracion;

namespace interaction {
class ModalWindows;
}

// The dialog "Regenerar Comprobantes a Contabilidad": the kinds of document, the range of dates,
// "Reemplazar Existentes", and "&Aceptar", which hands them to TRegeneracion; the dialog stays open
// after a run.
class TRegenerarCom : public QDialog {
    Q_OBJECT
public:
    explicit TRegenerarCom(TRegeneracion& reglas, QWidget* parent = nullptr);

private:
    void BtnAceptarClick();

    TRegeneracion& m_reglas;
    QCheckBox* ChkSalida = nullptr;
    QCheckBox* ChkExclu = nullptr;
    QCheckBox* Chkaumendismi = nullptr;
    QCheckBox* chkReclasificacion = nullptr;
    QCheckBox* chkreintegro = nullptr;
    QLineEdit* edFechaIni = nullptr;
    QLineEdit* edFechaFin = nullptr;
    QCheckBox* chkReemplazar = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
};

// Registers the dialog under "TRegenerarCom", created on first use and kept.
void RegistrarRegenerarCom(interaction::ModalWindows& ventanas, TRegeneracion& reglas);
