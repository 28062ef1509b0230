#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
namespace interaction {
class ModalWindows;
}

// A text file of the program (the warnings of a process, the errors of a mailing) shown read-only,
// where no text editor could be started. The file is read as UTF-8.
class TVerTexto : public QDialog {
    Q_OBJECT
public:
    explicit TVerTexto(QWidget* parent = nullptr);

    // Shows the file's text, titled with its name; a file that cannot be read shows why.
    void Mostrar(const QString& archivo);

    QPlainTextEdit* Texto = nullptr;
    QPushButton* BtnCerrar = nullptr;
};

// Registers the window under UArchivoTexto::Ventana (created on first use and kept).
void RegistrarVerTexto(interaction::ModalWindows& ventanas);
