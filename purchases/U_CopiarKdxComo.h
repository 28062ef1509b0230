#pragma once

#include <QDialog>
#include <QVariant>
#include <QVariantMap>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TGlobalC;
class TMotorCompras;

namespace interaction {
class ModalWindows;
}

// "Copiar Como ...": a purchase document copied as a new pending invoice or order under the type,
// prefix, number and date typed; "Actualizar Consecutivo " moves the counter forward to the number.
class TCopiarKdxComo : public QDialog {
    Q_OBJECT
public:
    TCopiarKdxComo(TGlobalC& global, const TMotorCompras& motor, QWidget* parent = nullptr);

    // Before each showing: {"kardexid": the source, "tipo", "prefijo", "numero": its own}.
    void Preparar(const QVariantMap& argumentos);

    QLineEdit* Edtipo;
    QLineEdit* EdPrefijo;
    QToolButton* btnprefijo;
    QLineEdit* EdNumero;
    QLineEdit* Edfecha;
    QCheckBox* chkActConsCopiarFact;
    QPushButton* Btnaceptar;
    QPushButton* BtnCancelar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormShow();
    void EdPrefijoExit();
    void btnprefijoClick();
    void BtnaceptarClick();

    TGlobalC& m_global;
    const TMotorCompras& m_motor;
    QVariant m_origen;
    QString m_etiqueta;
};

void RegistrarCopiarKdxComo(interaction::ModalWindows& ventanas, TGlobalC& global, const TMotorCompras& motor);
