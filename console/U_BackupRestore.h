#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The database backup and restore "Backup/Restore", centred, created on first use and kept. Each
// showing folds the options away, selects "Backup" and proposes a fresh backup name, as does
// choosing "Backup" again; "Personalizar >>" unfolds them. "Ejecutar" hands the choice to the
// backup window "TLogBackupRestore". Esc on either choice closes; Return or Enter on "Backup" moves
// to "Restore", on "Restore" to "Ejecutar".
class TBackupRestore : public QDialog {
    Q_OBJECT
public:
    explicit TBackupRestore(TGlobalC& global, QWidget* parent = nullptr);

    QRadioButton* rbBackup;
    QRadioButton* rbRestore;
    QGroupBox* grpArchivo;
    QLineEdit* edArchivo;
    QToolButton* btnExaminar;
    QPushButton* btnEjecutar;
    QPushButton* btnCancelar;
    QPushButton* btnPersonalizar;
    QGroupBox* grpOpcionesBackup;
    QGroupBox* grpOpcionesRestore;
    QCheckBox* chkSalidaBackup;
    QCheckBox* chkSalidaRestore;
    // An option box by its object name.
    QCheckBox* Opcion(const char* nombre) const;

    static constexpr int AlturaPlegada = 142;
    static constexpr int AlturaDesplegada = 336;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TOpcion {
        QCheckBox* caja;
        unsigned opcion;
        bool restore;
    };
    void Plegar(bool plegada);
    void ProponerNombre();
    void btnExaminarClick();
    void btnEjecutarClick();

    TGlobalC& m_global;
    std::vector<TOpcion> m_opciones;
    bool m_plegada = true;
};

// Registers "TBackupRestore", created on first use and kept.
void RegistrarBackupRestore(interaction::ModalWindows& ventanas, TGlobalC& global);
