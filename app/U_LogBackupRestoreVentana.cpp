/*
 * Shows a backup or restore while it runs on the interface thread itself. Preparar stores the
 * arguments, showing the window resets it and starts a single-shot timer, and TimerTimer runs the
 * chosen process to its end. The process reports through two callbacks, one adding lines to the
 * log and one writing the outcome on the panel; both pump events, since nothing else would redraw
 * the window meanwhile. Closing goes through done, which runs the closing step, and Resultado then
 * gives the restored name.
 */
#include "app/U_LogBackupRestoreVentana.h"

#include "app/U_GlobalC.h"
#include "app/U_LogBackupRestore.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TLogBackupRestore::TLogBackupRestore(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("LogBackupRestore"));
    auto* raiz = new QVBoxLayout(this);
    Panel = new QLabel(this);
    Panel->setObjectName(QStringLiteral("Panel1"));
    Panel->setAlignment(Qt::AlignCenter);
    Panel->setFrameShape(QFrame::Panel);
    raiz->addWidget(Panel);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo1"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    raiz->addWidget(Memo, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    btnCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    btnCerrar->setObjectName(QStringLiteral("btnCerrar"));
    btnGrabar = new QPushButton(QStringLiteral("Guardar"), this);
    btnGrabar->setObjectName(QStringLiteral("btnGrabar"));
    botones->addWidget(btnCerrar);
    botones->addWidget(btnGrabar);
    raiz->addLayout(botones);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer1"));
    Timer->setInterval(500);
    // One run for each showing. The delay lets the window appear before the process occupies the
    // thread.
    Timer->setSingleShot(true);
    resize(560, 420);

    // QDialog::reject ends in done, so this button also reaches the closing step.
    connect(btnCerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnGrabar, &QPushButton::clicked, this, [this] { btnGrabarClick(); });
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

// Call it before showing the window: TimerTimer reads these values when the timer fires. They stay
// in force for later showings until replaced.
void TLogBackupRestore::Preparar(const QVariantMap& argumentos) {
    m_argumentos = argumentos;
}

// The name is empty after a backup, a failed restore or a closing before the process began.
QVariantMap TLogBackupRestore::Resultado() const {
    return {{QStringLiteral("restaurada"), m_restaurada}};
}

void TLogBackupRestore::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window
    // returns. Treating them as a new showing would wipe the log and run the process again.
    if (!event->spontaneous())
        FormShow();
}

// The same window object serves several showings, so everything left by the previous run is
// cleared here before the timer is started.
void TLogBackupRestore::FormShow() {
    setWindowTitle(QString());
    Panel->clear();
    Memo->clear();
    Memo->setEnabled(false);
    Memo->hide();
    m_restaurada.clear();
    m_lineas = 0;
    m_terminado = false;
    btnCerrar->setFocus();
    Timer->start();
}

void TLogBackupRestore::Linea(const QString& linea) {
    Memo->appendPlainText(linea);
    ++m_lineas;
    setWindowTitle(QStringLiteral("Registros procesados ") + QString::number(m_lineas));
    // Lets the new line be drawn. User input stays queued, so a click on a button takes effect
    // only after the process has returned to the event loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TLogBackupRestore::TimerTimer() {
    Timer->stop();
    const bool restaurar = m_argumentos.value(QStringLiteral("restaurar")).toBool();
    const bool elegida = m_argumentos.value(QStringLiteral("backup")).toBool();
    setWindowTitle(restaurar ? QStringLiteral("Restore") : QStringLiteral("Backup"));
    Panel->setText(restaurar ? QStringLiteral("Procesando Restore ... ")
                   : elegida ? QStringLiteral("Procesando Backup ... ")
                             : QStringLiteral("Realizando Copia de Seguridad Automática en: \nServidor: ") +
                                   m_global.Servidor + QStringLiteral("\n") + QStringLiteral("Ruta: ") +
                                   m_global.DestinoCopia);
    // The log fills as the lines come; the panel says how the process ended before its message.
    Memo->setEnabled(true);
    Memo->show();
    // Draws the panel text now, because the call below holds the thread until the first line
    // arrives.
    Panel->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const ULogBackupRestore::Linea linea = [this](const QString& texto) { Linea(texto); };
    const ULogBackupRestore::Linea fin = [this](const QString& texto) {
        Panel->setText(texto);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    if (elegida || restaurar) {
        // The restore, or the backup the console chose, each with its options and verbose flag.
        const bool detallado = elegida ? m_argumentos.value(QStringLiteral("detalladoBackup")).toBool()
                                       : m_argumentos.value(QStringLiteral("detallado"), true).toBool();
        const QString copia = m_argumentos.value(QStringLiteral("copia")).toString();
        const QString base = m_argumentos.value(QStringLiteral("base")).toString();
        // An empty callback leaves the log blank, and an error's text then reaches only the panel
        // and the message.
        const ULogBackupRestore::Linea salida = detallado ? linea : ULogBackupRestore::Linea();
        if (elegida)
            ULogBackupRestore::Backup(m_global, base, copia,
                                      m_argumentos.value(QStringLiteral("opcionesBackup")).toUInt(), salida, fin);
        else
            m_restaurada = ULogBackupRestore::Restaurar(
                m_global, copia, base, m_argumentos.value(QStringLiteral("opciones")).toUInt(), salida, fin);
        m_terminado = true;
        // With no lines to read the window closes itself, after a failure as well as a success.
        // With lines it stays open so the log can be read or saved.
        if (!detallado) {
            accept();
            return;
        }
    } else {
        // The result is not needed here: CopiaAutomatica in m_global already holds it for the
        // closing step.
        ULogBackupRestore::CopiaAutomatica(m_global, linea, fin);
        m_terminado = true;
    }
}

void TLogBackupRestore::btnGrabarClick() {
    const QString texto = Memo->toPlainText();
    // Splitting an empty text would give a list with one empty line, so an empty log is passed as
    // an empty list.
    ULogBackupRestore::GuardarLog(texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n')));
}

// Accept, reject and the window's close button all arrive here. Stopping the timer means that
// closing within the first 500 ms cancels a process that has not started.
void TLogBackupRestore::done(int resultado) {
    Timer->stop();
    ULogBackupRestore::AlCerrar(m_global);
    QDialog::done(resultado);
}

// The factory keeps a reference to `global`, which must outlive the registration. The other two
// functions hand over the arguments and collect the answer.
void RegistrarLogBackupRestore(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TLogBackupRestore>(
        QStringLiteral("TLogBackupRestore"), [&global] { return std::make_unique<TLogBackupRestore>(global); },
        [](TLogBackupRestore& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); },
        [](TLogBackupRestore& ventana) { return ventana.Resultado(); });
}
