/*
 * Asks for two codes, the one to replace and the one that stays, and hands both to Unificar, which
 * does the merge. Derived dialogs supply the table description, texts and widget names. Control
 * runs from the first box to the second and then to "&Aceptar"; when Unificar reports a box, the
 * focus returns there for correction.
 */
#include "catalogs/U_Unificar.h"

#include "app/U_GlobalC.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The boxes show codes only: no name beside them, no record behind them.
TCajaCodigo::Tabla Catalogo(const QString& catalogo, const TUnificacion& u) {
    return {catalogo, u.tabla, u.id, u.codigo, QString(), QString()};
}
} // namespace

// Members are initialised in declaration order, so GroupBox1 and m_unificacion must be declared
// ahead of m_ini and m_fin, which use them. The boxes read the member because the parameter has
// already been moved from.
TfrmUnificar::TfrmUnificar(TGlobalC& global, TUnificacion unificacion, const QString& titulo, const QString& grupo,
                           const QString& catalogo, int largo, Nombres nombres, QWidget* parent)
    : QDialog(parent), GroupBox1(new QGroupBox(grupo, this)), Btnimprimir(new QPushButton(QStringLiteral("&Aceptar"))),
      Btncancelar(new QPushButton(QStringLiteral("&Cancelar"))), m_global(global),
      m_unificacion(std::move(unificacion)),
      m_ini(GroupBox1, nombres.cajaIni, nombres.botonIni, nullptr, largo, Catalogo(catalogo, m_unificacion)),
      m_fin(GroupBox1, nombres.cajaFin, nombres.botonFin, nullptr, largo, Catalogo(catalogo, m_unificacion)) {
    setWindowTitle(titulo);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Btnimprimir->setObjectName(QStringLiteral("Btnimprimir"));
    Btncancelar->setObjectName(QStringLiteral("Btncancelar"));

    auto* rejilla = new QGridLayout(GroupBox1);
    const TCajaCodigo* cajas[] = {&m_ini, &m_fin};
    const QString etiquetas[] = {QStringLiteral("Código a Reemplazar"), QStringLiteral("Código Nuevo")};
    for (int i = 0; i < 2; ++i) {
        auto* etiqueta = new QLabel(etiquetas[i], GroupBox1);
        etiqueta->setBuddy(cajas[i]->Caja);
        rejilla->addWidget(etiqueta, i, 0);
        rejilla->addWidget(cajas[i]->Fila(GroupBox1), i, 1);
        cajas[i]->Caja->setMinimumWidth(140);
        cajas[i]->Caja->installEventFilter(this);
        // The handler copies this pointer, which leads to a member; the cajas array itself is gone
        // when the constructor ends.
        const TCajaCodigo* caja = cajas[i];
        connect(caja->Boton, &QToolButton::clicked, this, [this, caja] { caja->AbrirSelector(m_global, {}); });
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Btnimprimir);
    botones->addWidget(Btncancelar);
    auto* marco = new QVBoxLayout(this);
    marco->addWidget(GroupBox1);
    marco->addLayout(botones);
    setTabOrder(m_ini.Caja, m_fin.Caja);
    setTabOrder(m_fin.Caja, Btnimprimir);
    setTabOrder(Btnimprimir, Btncancelar);
    // Return in a box moves on (eventFilter); on "&Aceptar" it presses it.
    Btnimprimir->setAutoDefault(true);
    Btncancelar->setAutoDefault(false);
    connect(Btnimprimir, &QPushButton::clicked, this, &TfrmUnificar::BtnimprimirClick);
    connect(Btncancelar, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
}

// Puts the cursor in the code to replace each time the dialog is shown.
void TfrmUnificar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_ini.Caja->setFocus();
}

// Space opens the picker and is consumed, so it does not enter the code. Return in the second box
// only focuses "&Aceptar"; a further Return is needed to start the merge.
bool TfrmUnificar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == m_ini.Caja || watched == m_fin.Caja)) {
        const TCajaCodigo& caja = watched == m_ini.Caja ? m_ini : m_fin;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Space:
            caja.AbrirSelector(m_global, {});
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            (&caja == &m_ini ? static_cast<QWidget*>(m_fin.Caja) : Btnimprimir)->setFocus();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An empty result names no box, so the focus stays where it is. Nothing here closes the dialog.
void TfrmUnificar::BtnimprimirClick() {
    const auto caja = Unificar(m_global, m_unificacion, m_ini.Caja->text(), m_fin.Caja->text());
    if (caja)
        (*caja == TCajaUnificar::Reemplazar ? m_ini : m_fin).Caja->setFocus();
}
