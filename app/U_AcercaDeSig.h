#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class TGlobalC;
namespace interaction {
class ModalWindows;
}

// About window "Acerca de...": the program's name, version, the open company's structure version,
// the program's date and the release label. Its button and any key close it.
class TAcercaDeSig : public QDialog {
    Q_OBJECT
public:
    TAcercaDeSig(const QString& version, const QString& versionBase, const QDate& fechaPrograma,
                 QWidget* parent = nullptr);

    // The release label of a version text.
    static QString Liberacion(const QString& version);

    QLabel* lblVersion;
    QLabel* lblVersionBase;
    QLabel* lblFecha;
    QLabel* lblLiberacion;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Registers the window as the modal window "TAcercaDeSig", made anew at each showing.
void RegistrarAcercaDeSig(interaction::ModalWindows& ventanas, TGlobalC& global);
