#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Datos de Impresión": who prepared, approved and made official the weapon acts of an exit, with
// their positions and the city, and for the act of weapons and protective equipment ("A2") the
// scheme, the accessories and the observations. Each is a setting of the user (its key followed by
// the login name), read when the field is blank (the three of "A2" at every showing) and stored
// by "&Aceptar".
class TImpActasSalidas : public QDialog {
    Q_OBJECT
public:
    explicit TImpActasSalidas(TGlobalC& global, QWidget* parent = nullptr);

    // "A1" the weapon-carrying act, "A2" the weapon and protective-equipment act.
    QString Acta = QStringLiteral("A1");
    bool Aceptado = false;

    QLineEdit* edElaboro;
    QLineEdit* edCargoElaboro;
    QLineEdit* edAprobo;
    QLineEdit* edCargoAprobo;
    QLineEdit* edOficializo;
    QLineEdit* edCargoOficializo;
    QLineEdit* edCiudad;
    QGroupBox* grpAdicionales;
    QLineEdit* edEsquema;
    QLineEdit* edAccesorios;
    QLineEdit* edObservaciones;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

    // The settings' keys of the seven common fields and of the three of "A2", in field order.
    static const char* const kClavesComunes[7];
    static const char* const kClavesAdicionales[3];

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> Comunes() const;
    QList<QLineEdit*> Adicionales() const;
    QString Clave(const char* clave) const;

    TGlobalC& m_global;
};

// Registers "TImpActasSalidas", kept for the run, with the argument "acta".
void RegistrarImpActasSalidas(interaction::ModalWindows& ventanas, TGlobalC& global);
