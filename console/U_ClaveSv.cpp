/*
 * Asks for the supervisor password in a modal dialog and gives the answer through a bool that the
 * caller owns. Each showing resets the flag and the field; Return or Enter in the field passes
 * through the event filter to EdClaveSvKeyDown, which has UClaveSupervisor::Aceptar set the flag
 * and closes the dialog on success. Registration stores a function for each window name that runs
 * the dialog and returns the flag. The dialog holds references to the flag and the global state,
 * so both must outlive it.
 */
#include "console/U_ClaveSv.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_PresentaSig.h"
#include "console/U_ClaveSupervisor.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TClaveSv::TClaveSv(TGlobalC& global, bool& supervisor, const QString& marca, const QDate& fechaPrograma,
                   QWidget* parent)
    : QDialog(parent), m_global(global), m_supervisor(supervisor) {
    setObjectName(QStringLiteral("ClaveSv"));
    setWindowTitle(QStringLiteral("Supervisor"));
    auto* raiz = new QVBoxLayout(this);
    // The background picture: the program's name on a dark panel.
    auto* fondo = new QFrame(this);
    fondo->setObjectName(QStringLiteral("Fondo"));
    fondo->setStyleSheet(QStringLiteral("#Fondo { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                        "stop:0 #1f3c5a, stop:1 #3d6f99); } QLabel { color: white; }"));
    auto* capa = new QGridLayout(fondo);
    auto* nombre = new QLabel(QStringLiteral("<h2>Dozaviv Izuvi</h2>"), fondo);
    nombre->setAlignment(Qt::AlignCenter);
    capa->addWidget(nombre, 0, 0, 1, 2);
    // The labels need the panel as their parent: its style sheet is what gives them white text.
    const auto etiqueta = [fondo](const char* objeto, const QString& texto) {
        auto* l = new QLabel(texto, fondo);
        l->setObjectName(QString::fromLatin1(objeto));
        return l;
    };
    lblClave = etiqueta("lblClave", QStringLiteral("Contraseña Supervisor"));
    EdClaveSv = new QLineEdit(fondo);
    EdClaveSv->setObjectName(QStringLiteral("EdClaveSv"));
    EdClaveSv->setEchoMode(QLineEdit::Password);
    lblClave->setBuddy(EdClaveSv);
    capa->addWidget(lblClave, 1, 0);
    capa->addWidget(EdClaveSv, 1, 1);
    lblVersion = etiqueta("lblVersion", global.VersionPrograma);
    lblMarca = etiqueta("lblMarca", marca);
    // An invalid date leaves the label empty and never reaches FechaLetras.
    lblFecha = etiqueta("lblFecha", fechaPrograma.isValid() ? TLib::FechaLetras(fechaPrograma) : QString());
    lblMarca->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    capa->addWidget(lblVersion, 2, 0);
    capa->addWidget(lblMarca, 2, 1);
    capa->addWidget(lblFecha, 3, 0, 1, 2);
    raiz->addWidget(fondo);
    EdClaveSv->installEventFilter(this);
    setMinimumWidth(380);
}

void TClaveSv::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_supervisor = false;
    EdClaveSv->clear();
    EdClaveSv->setFocus();
}

void TClaveSv::EdClaveSvKeyDown() {
    if (UClaveSupervisor::Aceptar(m_global, m_supervisor, EdClaveSv->text())) {
        accept();
        return;
    }
    // After a refusal the dialog stays open with the text selected, so the next typing replaces
    // it.
    EdClaveSv->selectAll();
    EdClaveSv->setFocus();
}

bool TClaveSv::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdClaveSv && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            EdClaveSvKeyDown();
            // True ends the key press here; otherwise it would go on to the field and could reach
            // QDialog's own handling of Return.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegistrarClaveSv(interaction::ModalWindows& ventanas, TGlobalC& global, bool& supervisor) {
    const auto registrar = [&ventanas, &global, &supervisor](const QString& nombre, const QString& marca) {
        // The mark is copied into the stored function, as the argument is gone when the window is
        // shown; the global state and the flag are held by reference and must still exist then.
        ventanas.add(nombre, [&global, &supervisor, marca](const QVariantMap&) {
            TClaveSv ventana(global, supervisor, marca, TPresentaSig::FechaPrograma());
            ventana.exec();
            // The result is the flag, not what exec() returned: after Esc it is still false from
            // the showing.
            return interaction::ModalResult{supervisor, {}};
        });
    };
    registrar(QStringLiteral("TClaveSvSig"), QStringLiteral("A23"));
    registrar(QStringLiteral("TClaveSv"), QStringLiteral("A18"));
}
