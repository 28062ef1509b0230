#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The report of the constructions in progress between two dates, one construction or all. The
// dates start as the first and last day of the company's fiscal year and keep what was typed
// from one showing to the next; the dialog stays open after printing.
class TRepConstrucciones : public QDialog {
    Q_OBJECT
public:
    explicit TRepConstrucciones(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* edFecInicial;
    QLineEdit* edFecFinal;
    QLineEdit* EdConstruccion;
    QToolButton* BtnConstruccion;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnImprimirClick();
    void BtnConstruccionClick();

    TGlobalC& m_global;
};

void RegistrarRepConstrucciones(interaction::ModalWindows& ventanas, TGlobalC& global);
