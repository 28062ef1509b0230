#pragma once

#include "documents/U_ReglasEncabezado.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TGlobalC;
class TGLobalAC;

namespace interaction {
class ModalWindows;
}

// "Imprimir Encabezado": the six header lines of the print that follows and, for exits, their
// signatories. Shown for the document code of the engine's print-header state; created once and
// kept, so its boxes keep their texts from one showing to the next.
class TEncabezados : public QDialog {
    Q_OBJECT
public:
    TEncabezados(TGlobalC& global, TGLobalAC& globalAC, QWidget* parent = nullptr);

    std::array<QLineEdit*, TEncabezadoImpresion::kLineas> EdEncabeza;
    std::array<QLineEdit*, TTextosEncabezado::kFirmas> EdFirma;
    QGroupBox* GBEncabezado;
    QGroupBox* GBPersonal;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Disponer();
    TTextosEncabezado Textos() const;
    void BtnAceptarClick();

    TGlobalC& m_global;
    TGLobalAC& m_globalAC;
};

// Registers "TEncabezados", shown with no arguments.
void RegistrarEncabezado(interaction::ModalWindows& ventanas, TGlobalC& global, TGLobalAC& globalAC);
