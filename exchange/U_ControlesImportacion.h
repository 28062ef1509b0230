#pragma once

#include <QString>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TGlobalC;

// The controls the two master-data import dialogs share.
namespace UControlesImportacion {

// The box "RUTA BASE DE DATOS CORVANA :" with "Servidor :" and "Archivo  :" and their labels
// `lservidor` and `larchivo`.
struct TRuta {
    QGroupBox* caja;
    QLabel* servidor;
    QLabel* archivo;
};
TRuta Ruta(QWidget* padre);
// The labels show the two settings.
void MostrarRuta(QLabel* servidor, QLabel* archivo, const TGlobalC& global, const QString& claveServidor,
                 const QString& claveRuta);

QCheckBox* Casilla(const char* nombre, const QString& titulo, QWidget* padre);
// A date box "dd/mm/yyyy".
QLineEdit* CajaFecha(const char* nombre, QWidget* padre);
// A group's check box enables its box of options when checked and disables it when cleared.
void Habilita(QCheckBox* casilla, QGroupBox* caja);

// The mode "&Adicionar" (chosen) or "Ac&tualizar", and the buttons "&Importar" and "&Cancelar"
// (which closes the dialog), in a row at the end of the layout.
struct TPie {
    QRadioButton* adicionar;
    QRadioButton* actualizar;
    QPushButton* importar;
    QPushButton* cancelar;
};
TPie Pie(QDialog& dialogo, QBoxLayout& capa);

} // namespace UControlesImportacion
