#pragma once

#include <QDialog>
#include <QVariantMap>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The backup and restore window TLogBackupRestore: half a second after it is shown it runs one
// process, the automatic backup of the company (OrigenCopia into DestinoCopia), or, when it is
// shown with the argument "restaurar" true, the restore of the backup "copia" into a new file
// named after "base" (with the restore options "opciones" and "detallado" for the output lines),
// or, with the argument "backup" true, the console's backup of "base" into "copia" (with
// "opcionesBackup" and "detalladoBackup"). A restore or a chosen backup without output lines
// closes itself once it ends.
// The log shows when the process starts and fills as the output lines come, the caption counting
// them; when the process ends the panel tells its outcome before the final message, and "Guardar"
// saves the log. Every closing runs the closing step. Shown by name
// ("TLogBackupRestore"); it answers "restaurada", the restored file's name.
class TLogBackupRestore : public QDialog {
    Q_OBJECT
public:
    explicit TLogBackupRestore(TGlobalC& global, QWidget* parent = nullptr);

    void Preparar(const QVariantMap& argumentos);
    QVariantMap Resultado() const;
    // True once the process has ended.
    bool Terminado() const noexcept { return m_terminado; }

    QLabel* Panel;
    QPlainTextEdit* Memo;
    QPushButton* btnCerrar;
    QPushButton* btnGrabar;
    QTimer* Timer;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void TimerTimer();
    void btnGrabarClick();
    void Linea(const QString& linea);

    TGlobalC& m_global;
    QVariantMap m_argumentos;
    QString m_restaurada;
    int m_lineas = 0;
    bool m_terminado = false;
};

// Registers the backup window, created on first use and kept.
void RegistrarLogBackupRestore(interaction::ModalWindows& ventanas, TGlobalC& global);
