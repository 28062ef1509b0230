#pragma once

#include <QDialog>
#include <QVariantMap>

class QGroupBox;
class QPushButton;
class QTextEdit;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The observation of one order line in a fixed-pitch memo that wraps at the setting's width; a
// dot pressed after ".code" puts the predefined observation of ObsArt in place of the code.
// "&Aceptar" stores it (refused for a posted document), "&Cancelar" closes it unchanged.
class TObsDetPedComp : public QDialog {
    Q_OBJECT
public:
    explicit TObsDetPedComp(TGlobalC& global, QWidget* parent = nullptr);

    // Before each showing: {"dekardexid", "fecasentad" (empty while pending), "documento" (the
    // document word), "titulo" (the caption), "solo_lectura"}.
    void Preparar(const QVariantMap& argumentos);
    // The code before the caret expanded; false when there was none to expand.
    bool InsObsArt();

    QGroupBox* GroupBox1;
    QTextEdit* EdObserva;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormShow();
    void BtnAceptarClick();

    TGlobalC& m_global;
    QVariant m_linea;
    QString m_asentada;
    QString m_documento;
};

void RegistrarObsDetPedComp(interaction::ModalWindows& ventanas, TGlobalC& global);
