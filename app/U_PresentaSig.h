#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class TGlobalC;
namespace interaction {
class ModalWindows;
}

// Welcome window "Bienvenidos" of start-up: the program's date in words, the version and the
// release label. Any key closes it, as do a click anywhere in it and its close box.
class TPresentaSig : public QDialog {
    Q_OBJECT
public:
    TPresentaSig(const QString& version, const QDate& fechaPrograma, QWidget* parent = nullptr);

    // The release label of a version text.
    static QString Liberacion(const QString& version);
    // The date of the program file.
    static QDate FechaPrograma();

    QLabel* lblFecha;
    QLabel* lblVersion;
    QLabel* lblLiberacion;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// Registers the window as the modal window "TPresentaSig", made anew at each showing.
void RegistrarPresentaSig(interaction::ModalWindows& ventanas, TGlobalC& global);
