#pragma once

#include <QDialog>
#include <QVariantMap>

class QLineEdit;
class QPushButton;
class QToolButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Imprimir Rango de Compras": the dates, first and last purchase invoices of a range print. It is
// made once and keeps what was typed between uses: at first the dates and the first prefix and
// number blank, the last prefix and number "ZZ". "&Imprimir" accepts it with the six values,
// "&Cancelar" or Esc in any field closes it without a range.
class TImpRangoCom : public QDialog {
    Q_OBJECT
public:
    explicit TImpRangoCom(TGlobalC& global, QWidget* parent = nullptr);

    // Before each showing: the focus on the initial date.
    void FormShow();
    // The range as {"fechaini", "fechafin", "preini", "numini", "prefin", "numfin"}.
    QVariantMap Valores() const;

    QLineEdit* Edfecini;
    QLineEdit* Edfecfin;
    QLineEdit* EdPreIni;
    QToolButton* BtnPreIni;
    QLineEdit* EdNumIni;
    QLineEdit* EdPreFin;
    QToolButton* BtnPreFin;
    QLineEdit* EdNumfin;
    QPushButton* Btnimprimir;
    QPushButton* Btncancelar;

private:
    void ElegirPrefijoRango(QLineEdit* caja);

    TGlobalC& m_global;
};

void RegistrarImpRangoCom(interaction::ModalWindows& ventanas, TGlobalC& global);
