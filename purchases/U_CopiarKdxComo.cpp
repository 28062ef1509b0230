/*
 * Collects the type, prefix, number and date for a copy of a purchase document, has them checked
 * and then runs the copy. Preparar loads the source's own values and FormShow keeps them as the
 * label for the audit text before the user changes anything. Leaving or picking a prefix proposes
 * the next number of its counter. Accepting builds one TCopiaDocumento, which goes first to
 * RevisarCopia and, only when nothing is refused, to EjecutarCopia.
 */
#include "purchases/U_CopiarKdxComo.h"

#include "purchases/U_CopiaDocumentoCompra.h"

#include "app/U_GlobalC.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TCopiarKdxComo::TCopiarKdxComo(TGlobalC& global, const TMotorCompras& motor, QWidget* parent)
    : QDialog(parent), m_global(global), m_motor(motor) {
    setObjectName(QStringLiteral("TCopiarKdxComo"));
    setWindowTitle(QStringLiteral("Copiar Como ..."));
    auto* raiz = new QVBoxLayout(this);
    auto* filas = new QGridLayout;
    // Builds one upper-case code field with its length limit and key handling. The width leaves
    // room for two characters more than the limit: a field of 8 is as wide as ten letters W in its
    // own font.
    const auto caja = [this](const char* nombre, int largo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(largo);
        ui::makeUpperCase(e);
        e->installEventFilter(this);
        const QFontMetrics m(e->font());
        e->setFixedWidth(m.horizontalAdvance(QString(largo + 2, u'W')));
        return e;
    };
    Edtipo = caja("Edtipo", 2);
    EdPrefijo = caja("EdPrefijo", 2);
    EdNumero = caja("EdNumero", 8);
    btnprefijo = BotonCaja(this, "btnprefijo");
    Edfecha = new QLineEdit(this);
    Edfecha->setObjectName(QStringLiteral("Edfecha"));
    // The mask fixes the slashes and shows missing digits as spaces, so a blank date still has
    // text in it. BtnaceptarClick relies on the parse failing to tell a blank date.
    Edfecha->setInputMask(QStringLiteral("99/99/9999; "));
    Edfecha->setFixedWidth(QFontMetrics(Edfecha->font()).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    Edfecha->installEventFilter(this);
    chkActConsCopiarFact = new QCheckBox(QStringLiteral("Actualizar Consecutivo "), this);
    chkActConsCopiarFact->setObjectName(QStringLiteral("chkActConsCopiarFact"));
    chkActConsCopiarFact->installEventFilter(this);
    filas->addWidget(new QLabel(QStringLiteral("Tipo"), this), 0, 0);
    filas->addWidget(Edtipo, 0, 1, Qt::AlignLeft);
    filas->addWidget(new QLabel(QStringLiteral("Número"), this), 1, 0);
    auto* numero = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{EdPrefijo, btnprefijo, EdNumero})
        numero->addWidget(w);
    numero->addStretch(1);
    filas->addLayout(numero, 1, 1);
    filas->addWidget(new QLabel(QStringLiteral("Fecha"), this), 2, 0);
    filas->addWidget(Edfecha, 2, 1, Qt::AlignLeft);
    filas->addWidget(chkActConsCopiarFact, 3, 1);
    raiz->addLayout(filas);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    Btnaceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    Btnaceptar->setObjectName(QStringLiteral("Btnaceptar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {Btnaceptar, BtnCancelar}) {
        // With auto-default off, Enter in a field does not press a button by itself, which leaves
        // that key to the field order in eventFilter.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    raiz->addLayout(botones);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(Btnaceptar, &QPushButton::clicked, this, [this] { BtnaceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnprefijo, &QToolButton::clicked, this, [this] { btnprefijoClick(); });
}

// The date and the counter box are reset because the same dialog instance serves later copies. The
// three texts must be set before FormShow, which reads them for the label.
void TCopiarKdxComo::Preparar(const QVariantMap& a) {
    m_origen = a.value(QStringLiteral("kardexid"));
    Edtipo->setText(a.value(QStringLiteral("tipo")).toString().trimmed());
    EdPrefijo->setText(a.value(QStringLiteral("prefijo")).toString().trimmed());
    EdNumero->setText(a.value(QStringLiteral("numero")).toString().trimmed());
    Edfecha->clear();
    chkActConsCopiarFact->setChecked(false);
    FormShow();
}

void TCopiarKdxComo::FormShow() {
    // Taken now, while the fields still describe the source. For type FC, prefix 00 and number 123
    // the label is "FC 00123", and later typing does not alter it.
    m_etiqueta = Edtipo->text() + u' ' + EdPrefijo->text() + EdNumero->text();
    Edtipo->setFocus();
}

// Replaces whatever number is in the field, including one typed by hand, as soon as both type and
// prefix are filled. With either one blank the number stays as it is.
void TCopiarKdxComo::EdPrefijoExit() {
    const QString tipo = Edtipo->text().trimmed(), prefijo = EdPrefijo->text().trimmed();
    if (!tipo.isEmpty() && !prefijo.isEmpty())
        EdNumero->setText(m_global.SiguienteConsecutivo(tipo, prefijo));
}

void TCopiarKdxComo::btnprefijoClick() {
    // No value means no prefix was chosen, and both fields then stay untouched. Setting the text
    // in code causes no focus change, so the new number is asked for explicitly.
    if (const std::optional<QString> codigo = ElegirPrefijo(m_global, EdPrefijo)) {
        EdPrefijo->setText(*codigo);
        EdPrefijoExit();
    }
}

bool TCopiarKdxComo::eventFilter(QObject* objeto, QEvent* evento) {
    // The event is not consumed here, since the field must still receive its own focus loss. A
    // switch to another window also counts as one and proposes the number again.
    if (evento->type() == QEvent::FocusOut && objeto == EdPrefijo) {
        EdPrefijoExit();
    } else if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (objeto == chkActConsCopiarFact && tecla == Qt::Key_Space) {
            reject();
            return true;
        }
        if (objeto == EdPrefijo && tecla == Qt::Key_Space) {
            btnprefijoClick();
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter walks this list in order and leaves out the prefix button, which Space opens
            // from the prefix field. From the date, at index 3, it goes to the check box at index
            // 4.
            const QList<QWidget*> orden{Edtipo, EdPrefijo, EdNumero, Edfecha, chkActConsCopiarFact, Btnaceptar};
            const qsizetype i = orden.indexOf(qobject_cast<QWidget*>(objeto));
            if (i >= 0 && i + 1 < orden.size()) {
                orden.at(i + 1)->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TCopiarKdxComo::BtnaceptarClick() {
    // Text that is not a full date, such as the blank mask, gives an invalid QDate, the form
    // RevisarCopia expects for a blank date. "05/03/2024" is read as 5 March 2024.
    const TCopiaDocumento copia{.origen = m_origen,
                                .tipo = Edtipo->text(),
                                .prefijo = EdPrefijo->text(),
                                .numero = EdNumero->text(),
                                .fecha = QDate::fromString(Edfecha->text().trimmed(), QStringLiteral("dd/MM/yyyy")),
                                .actualizarConsecutivo = chkActConsCopiarFact->isChecked()};
    if (const std::optional<TRechazoCopia> r = RevisarCopia(m_global, copia)) {
        // An empty message means the state module has already told the user, so a second box is
        // not shown.
        if (!r->mensaje.isEmpty())
            interaction::service().warning(r->mensaje);
        // The field is found by object name, so the names set in the constructor must stay equal
        // to the ones RevisarCopia returns.
        if (QWidget* campo = findChild<QWidget*>(r->campo))
            campo->setFocus();
        return;
    }
    // EjecutarCopia reports success or failure to the user itself, and the dialog closes in both
    // cases.
    EjecutarCopia(m_global, m_motor, copia, m_etiqueta);
    accept();
}

// Both global and motor are held by reference in the factory and in the dialog, so they must
// outlive the registration.
void RegistrarCopiarKdxComo(interaction::ModalWindows& ventanas, TGlobalC& global, const TMotorCompras& motor) {
    ventanas.addDialog<TCopiarKdxComo>(
        QStringLiteral("TCopiarKdxComo"), [&global, &motor] { return std::make_unique<TCopiarKdxComo>(global, motor); },
        [](TCopiarKdxComo& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); }, {});
}
