/*
 * Asks which entries of a list to act on and answers with the texts of those ticked.
 * RegistrarImpInvxResponsable ties the steps together: the caller's "entradas" go through Llenar
 * into the list, the user ticks, and once the dialog closes Marcadas reads the list back. The list
 * widget's own check states are the only record of the choice, so the answer must be read before
 * the next Llenar clears them.
 */
#include "reports/U_ImpInvxResponsable.h"

#include "reports/U_DatosEnvioInvResp.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TImpInvxResponsable::TImpInvxResponsable(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TImpInvxResponsable"));
    setWindowTitle(QStringLiteral("Terceros Inventario por Responsable"));
    auto* caja = new QGroupBox(QStringLiteral("Articulos"), this);
    auto* columnas = new QHBoxLayout;
    columnas->addWidget(new QLabel(QString::fromUtf8("Código"), caja), 30);
    columnas->addWidget(new QLabel(QStringLiteral("Nombre"), caja), 82);
    m_lista = new QListWidget(caja);
    m_lista->setObjectName(QStringLiteral("ChkList"));
    // The entries are padded into columns: a fixed-width font keeps them aligned.
    m_lista->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lista->setMinimumSize(720, 260);
    auto* interior = new QVBoxLayout(caja);
    interior->addLayout(columnas);
    interior->addWidget(m_lista);
    m_marcarTodos = new QCheckBox(QStringLiteral("Seleccionar Todo"), this);
    m_marcarTodos->setObjectName(QStringLiteral("chkseleccionartodo"));
    // The filter lets eventFilter see Return on this box before the dialog does.
    m_marcarTodos->installEventFilter(this);
    m_aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("Btnaceptar"));
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("Btncancelar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(m_marcarTodos);
    botones->addStretch();
    botones->addWidget(m_aceptar);
    botones->addWidget(m_cancelar);
    auto* marco = new QVBoxLayout(this);
    marco->addWidget(caja);
    marco->addLayout(botones);
    // Runs when the box changes state and sets each entry to match, overriding ticks made one by
    // one. Ticking a single entry does not change the box in return.
    connect(m_marcarTodos, &QCheckBox::toggled, this, [this](bool marcada) {
        for (int i = 0; i < m_lista->count(); ++i)
            m_lista->item(i)->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    });
    connect(m_aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TImpInvxResponsable::Llenar(const QStringList& entradas) {
    m_lista->clear();
    for (const QString& entrada : entradas) {
        // Passing the list as parent appends the item and gives the list its ownership, so clear()
        // deletes it at the next filling.
        auto* item = new QListWidgetItem(entrada, m_lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so the unticked state must be
        // set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    // Focus starts on Cancel, so a Return pressed straight away does not accept the list.
    m_cancelar->setFocus();
}

// Answers the entries' full text, padding included, so the caller can match them against what it
// passed in.
QStringList TImpInvxResponsable::Marcadas() const {
    QStringList marcadas;
    for (int i = 0; i < m_lista->count(); ++i)
        if (m_lista->item(i)->checkState() == Qt::Checked)
            marcadas << m_lista->item(i)->text();
    return marcadas;
}

// Return or Enter on the select-all box only moves the focus to the accept button. Answering true
// stops the key there; otherwise the dialog could take it as a press of its default button.
bool TImpInvxResponsable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_marcarTodos && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            m_aceptar->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegistrarImpInvxResponsable(interaction::ModalWindows& ventanas) {
    ventanas.addDialog<TImpInvxResponsable>(
        UDatosEnvioInvResp::kListaTerceros, [] { return std::make_unique<TImpInvxResponsable>(); },
        [](TImpInvxResponsable& d, const QVariantMap& a) {
            d.Llenar(a.value(QStringLiteral("entradas")).toStringList());
        },
        [](TImpInvxResponsable& d) {
            // Accepting with nothing ticked still answers "marcadas", with an empty list, while
            // cancelling answers a map without that key, so the caller can tell the two apart.
            return d.result() == QDialog::Accepted ? QVariantMap{{QStringLiteral("marcadas"), d.Marcadas()}}
                                                   : QVariantMap{};
        });
}
