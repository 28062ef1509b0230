#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TDatos;
class TGlobalC;

namespace interaction {
class ModalWindows;
}
namespace ui {
class DBGrid;
}

// The SQL console "Consultas SQL", created for each use: the statement, "Ejecutar" (enabled while
// the statement is not empty), the history through "Anterior" and "Siguiente", the grid of the last
// query's rows and their export to a text file, and "Cerrar".
class TConsultaSQL : public QDialog {
    Q_OBJECT
public:
    TConsultaSQL(TGlobalC& global, TDatos& datos, QWidget* parent = nullptr);
    ~TConsultaSQL() override;

    QPlainTextEdit* EdConsulta;
    QPushButton* btnEjecutar;
    QPushButton* Btnanterior;
    QPushButton* BtnSiguiente;
    QPushButton* btnGrabar;
    ui::DBGrid* DBGdDatos;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnEjecutarClick();
    void BtnanteriorClick();
    void BtnSiguienteClick();
    void btnGrabarClick();

    TGlobalC& m_global;
    TDatos& m_datos;
};

// Registers "TConsultaSQL", made anew for each showing.
void RegistrarConsultaSQL(interaction::ModalWindows& ventanas, TGlobalC& global, TDatos& datos);
