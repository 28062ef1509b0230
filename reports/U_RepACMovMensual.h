#pragma once

#include "reports/U_DatosACMovMensual.h"
#include "reports/U_DialogoReporte.h"
#include "reports/U_ReglaMovimientos.h"

class QComboBox;

// "Movimiento Mensual": the account range (its pickers open on the whole chart) and the month,
// "ENERO" at first and then the month chosen last; the dialog stays visible under its preview.
// The two movement reports are made on this dialog.
class TRepACMovMensual : public TDialogoReporte {
    Q_OBJECT
public:
    explicit TRepACMovMensual(TGlobalC& global, QWidget* parent = nullptr);

    TOpcionesMovimiento OpcionesMovimiento() const;

protected:
    TRepACMovMensual(TGlobalC& global, const QString& clase, const QString& titulo, QWidget* parent);
    // Lays the month box out with the boxes given under it; Return goes through the range, the
    // month and then `siguientes`, Tab through the range, the month, `tabulados` and the buttons.
    void DisponerMovimiento(const QList<QWidget*>& cajas, const QList<QWidget*>& siguientes,
                            const QList<QWidget*>& tabulados);

    // Builds the rows of a movement report and prints them.
    void ImprimirMovimientos(TInformeMovimientos informe, const TOpcionesMovimiento& opciones);

    TRango* m_cuentas = nullptr;
    QComboBox* m_periodo = nullptr;

private:
    void BtnImprimirClick();
};

void RegistrarRepACMovMensual(interaction::ModalWindows& ventanas, TGlobalC& global);
