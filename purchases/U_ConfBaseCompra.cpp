/*
 * Shows the base and VAT read for a purchase in two boxes and stores what the user leaves there.
 * Preparar has to run before each showing: it fills m_leida, which FormShow puts into the boxes
 * and BtnAceptarClick hands to ConfirmarBaseCompra beside the typed figures. Between the two, the
 * event filter switches each box between a plain and a formatted number as focus moves, and Numero
 * turns the text back into a value.
 */
#include "purchases/U_ConfBaseCompra.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Motores.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString kFormato = QStringLiteral("###,###,##0.00");

// Commas are dropped as thousands marks and the point is the decimal mark: "1,250.50" gives
// 1250.5. An empty text or "12a" gives nothing.
std::optional<double> Numero(const QString& texto) {
    bool ok = false;
    const double v = QString(texto).remove(u',').trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

TConfBaseCompra::TConfBaseCompra(TGlobalC& global, const TMotorCompras& motor, QWidget* parent)
    : QDialog(parent), m_global(global), m_motor(motor) {
    setObjectName(QStringLiteral("TConfBaseCompra"));
    setWindowTitle(QStringLiteral("Confirmar Valores"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto* filas = new QGridLayout(grupo);
    Edbase = new QLineEdit(grupo);
    Edbase->setObjectName(QStringLiteral("Edbase"));
    Ediva = new QLineEdit(grupo);
    Ediva->setObjectName(QStringLiteral("Ediva"));
    // The dialog filters the events of both boxes, so eventFilter sees their keys and focus
    // changes before they do.
    for (QLineEdit* e : {Edbase, Ediva}) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumWidth(160);
        e->installEventFilter(this);
    }
    auto* lblBase = new QLabel(QStringLiteral("Vr. Base"), grupo);
    lblBase->setBuddy(Edbase);
    auto* lblIva = new QLabel(QStringLiteral("Vr. IVA"), grupo);
    lblIva->setBuddy(Ediva);
    filas->addWidget(lblBase, 0, 0);
    filas->addWidget(Edbase, 0, 1);
    filas->addWidget(lblIva, 1, 0);
    filas->addWidget(Ediva, 1, 1);
    raiz->addWidget(grupo);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    // In a QDialog an auto-default button can be pressed by Enter from elsewhere in the window;
    // here Enter has to walk through the boxes first.
    BtnAceptar->setAutoDefault(false);
    raiz->addWidget(BtnAceptar, 0, Qt::AlignRight);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
}

void TConfBaseCompra::Preparar(const QVariantMap& argumentos) {
    m_leida = LeerBaseCompra(m_global.Datos().BDActual, argumentos.value(QStringLiteral("kardexid")));
    FormShow();
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
}

void TConfBaseCompra::FormShow() {
    // The base is written without thousands marks because its box takes the focus next, and a
    // focused box shows the plain number; the VAT gets the format of a box at rest.
    Edbase->setText(QString::number(m_leida.base, 'f', 2));
    Ediva->setText(TLib::FormatoNumero(kFormato, m_leida.iva));
    Edbase->setFocus();
}

bool TConfBaseCompra::eventFilter(QObject* objeto, QEvent* evento) {
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (caja && (caja == Edbase || caja == Ediva)) {
        if (evento->type() == QEvent::FocusIn) {
            caja->setText(caja->text().remove(u','));
        } else if (evento->type() == QEvent::FocusOut) {
            // A text that is no number is left as typed, so that the user can correct it;
            // BtnAceptarClick refuses it if it stays.
            if (const std::optional<double> v = Numero(caja->text()))
                caja->setText(TLib::FormatoNumero(kFormato, *v));
        } else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Escape) {
                reject();
                return true;
            }
            // The main and the keypad Enter have different key codes. Either goes from base to VAT
            // to the button, and returning true keeps the key from the box and the dialog.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                if (caja == Edbase)
                    Ediva->setFocus();
                else
                    BtnAceptar->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TConfBaseCompra::BtnAceptarClick() {
    interaction::Service& ui = interaction::service();
    const auto rechazar = [&](const QString& mensaje) {
        ui.warning(mensaje);
        Edbase->setFocus();
    };
    if (Edbase->text().trimmed().isEmpty())
        return rechazar(QStringLiteral("Debe digitar el valor de la base"));
    if (Ediva->text().trimmed().isEmpty())
        return rechazar(QStringLiteral("Debe digitar el valor del iva"));
    const std::optional<double> base = Numero(Edbase->text());
    const std::optional<double> iva = Numero(Ediva->text());
    if (!base || !iva)
        return rechazar(QStringLiteral("Debe digitar un valor correcto"));
    QString texto;
    try {
        // The figures first read go along with the typed ones, so that the call has both sides of
        // the difference. It returns the text for the log.
        texto = ConfirmarBaseCompra(m_global.Datos().BDActual, m_leida, *base, *iva, m_motor.RedondearRetenciones);
    } catch (const db::Error& e) {
        // After a database error the dialog stays open with the typed values; the log entry and
        // accept() are reached only when the call succeeds.
        ui.error(e.message());
        return;
    }
    m_global.GrabarLog({}, texto);
    accept();
}

void RegistrarConfBaseCompra(interaction::ModalWindows& ventanas, TGlobalC& global, const TMotorCompras& motor) {
    // The factory keeps references to global and motor, so both must outlive the registration. The
    // second function runs Preparar with the arguments of the showing.
    ventanas.addDialog<TConfBaseCompra>(
        QStringLiteral("TConfBaseCompra"),
        [&global, &motor] { return std::make_unique<TConfBaseCompra>(global, motor); },
        [](TConfBaseCompra& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); }, {});
}
