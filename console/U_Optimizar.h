#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The dialog "Optimizar Base de Datos", centred, created on first use and kept. Each showing folds
// it (height 140) with "Validar", "Optimizar" and "Actualizar" ticked; "Personalizar >>" unfolds
// the options (height 235). "Validar Nit Duplicados" keeps its state, stored at once in GVALIDANIT
// ("S" or "N"). "Si" accepts, "No" closes.
class TOptimizar : public QDialog {
    Q_OBJECT
public:
    explicit TOptimizar(TGlobalC& global, QWidget* parent = nullptr);

    QLabel* lblAviso;
    QLabel* lblPregunta;
    QPushButton* btnSi;
    QPushButton* btnNo;
    QPushButton* btnPersonalizar;
    QCheckBox* chkValidar;
    QCheckBox* chkOptimizar;
    QCheckBox* chkActualizar;
    QCheckBox* chkValidarNit;

    static constexpr int AlturaPlegada = 140;
    static constexpr int AlturaDesplegada = 235;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Plegar(bool plegada);

    TGlobalC& m_global;
    QWidget* m_opciones;
    bool m_plegada = true;
};

// Registers "TOptimizar"; its values "validar", "optimizar", "actualizar" and "validarNit".
void RegistrarOptimizar(interaction::ModalWindows& ventanas, TGlobalC& global);
