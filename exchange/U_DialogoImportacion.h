#pragma once

#include <QDialog>

#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TTeclasDialogo;

// The dialog of a spreadsheet import: the group box "Opciones" with the workbook's path
// (`EdArchivo`, label "Seleccione Archivo") and the button that opens the file dialog "Recuperar
// Archivo" (`btnSeleccion`), the import's own options below them, and "Aceptar" (`btnAceptar`,
// which asks for a path first: "Seleccione Archivo") and "Cancelar" (`btnCancelar`). Keys of the path
// and of every option: Return or Enter moves the focus on, ending at "Aceptar"; Space opens the file
// dialog; Escape closes the dialog.
class TDialogoImportacion : public QDialog {
    Q_OBJECT
public:
    QGroupBox* Opciones;
    QLineEdit* EdArchivo;
    QPushButton* btnSeleccion;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

    void btnSeleccionClick();
    void btnAceptarClick();

protected:
    TDialogoImportacion(const QString& nombre, const QString& titulo, QWidget* parent);
    // The options of the import, in the order of the keys (none for an import without options);
    // called once, by the constructor of the import's dialog, which sets the keys.
    void AgregarOpciones(const std::vector<QWidget*>& opciones);
    // The import of the workbook named in `EdArchivo`.
    virtual void Importar() = 0;

private:
    QVBoxLayout* m_opciones;
    TTeclasDialogo* m_teclas;
};
