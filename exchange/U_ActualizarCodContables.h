#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Actualizar Codigos Contables desde Excel": the workbook whose sheet renumbers the chart of
// accounts ("&Actualizar"), its layout on "?", "&Cancelar". Return or Enter in the path goes to
// "&Actualizar", Escape closes; the dialog closes once a run went through.
class TActualizarCodContables : public QDialog {
    Q_OBJECT
public:
    explicit TActualizarCodContables(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* EdArchivo;
    QPushButton* btnDirec;
    QPushButton* btnImportar;
    QPushButton* Btncancelar;
    QPushButton* btninfo;

    void btnDirecClick();
    void btninfoClick();
    void btnImportarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TGlobalC& m_global;
    QString m_elegido;
};

// Registers the dialog under "TActualizarCodContables", created on first use and kept.
void RegistrarActualizarCodContables(interaction::ModalWindows& ventanas, TGlobalC& global);
