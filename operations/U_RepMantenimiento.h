#pragma once

#include "operations/U_DatosRepMantenimiento.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TGlobalC;

// What the two maintenance report dialogs share: the group "Filtro" with the responsible (an
// employee, by NIT) and the asset, each with its picker, and the two dates preset to the working
// year when the dialog is made; the programmed report adds "Solo Pendientes por Ejecutar".
// "&Imprimir" prints while the dialog hides. Space in the responsible or asset box opens its picker,
// Esc closes, Return or Enter moves responsible, asset, start date, end date, (the check box),
// "&Imprimir"; the responsible box has the focus when the dialog shows.
class TRepMantenimiento : public QDialog {
    Q_OBJECT
public:
    TRepMantenimiento(TGlobalC& global, TReporteMantenimiento reporte, const QString& nombre, const QString& titulo,
                      QWidget* parent);

    QLineEdit* Edresponsable;
    QPushButton* btnresponsable;
    QLineEdit* EdActivo;
    QPushButton* BtnActivo;
    QLineEdit* EdfechaIni;
    QLineEdit* EdfechaFin;
    // Only in the programmed report's dialog; nullptr in the other.
    QCheckBox* chkMantPend = nullptr;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnImprimirClick();

    TGlobalC& m_global;
    TReporteMantenimiento m_reporte;
};
