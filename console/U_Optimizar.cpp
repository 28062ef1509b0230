/*
 * Asks whether to optimise the open company's database and which steps to include, and hands the
 * choices back as named values; no optimisation step runs here. The constructor builds the widgets
 * once and loads the stored NIT setting. Before each showing that the program asks for, showEvent
 * folds the dialog and ticks the three step boxes again, while the NIT box carries its state over.
 * The global object is held by reference and must outlive the dialog.
 */
#include "console/U_Optimizar.h"

#include "app/U_GlobalC.h"
#include "console/U_BotonConsola.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

TOptimizar::TOptimizar(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("Optimizar"));
    setWindowTitle(QStringLiteral("Optimizar Base de Datos"));
    auto* raiz = new QVBoxLayout(this);
    lblAviso = new QLabel(QStringLiteral("Este Proceso Puede durar mucho tiempo y debe Ejecutarse en el SERVIDOR.   "
                                         "Ningún Usuario debe estar Accesando la Base de Datos"),
                          this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);
    lblPregunta = new QLabel(QStringLiteral("Desea Optimizar la Base de Datos?"), this);
    lblPregunta->setObjectName(QStringLiteral("lblPregunta"));
    raiz->addWidget(lblAviso);
    raiz->addWidget(lblPregunta);
    auto* botones = new QHBoxLayout;
    const auto boton = [this, botones](const char* nombre, const QString& texto) {
        return BotonFila(this, botones, nombre, texto);
    };
    btnSi = boton("btnSi", QStringLiteral("Si"));
    btnNo = boton("btnNo", QStringLiteral("No"));
    botones->addStretch(1);
    btnPersonalizar = boton("btnPersonalizar", QStringLiteral("Personalizar >>"));
    raiz->addLayout(botones);
    // The four boxes share one container, so Plegar can show or hide them with a single call.
    m_opciones = new QWidget(this);
    m_opciones->setObjectName(QStringLiteral("Opciones"));
    auto* cajas = new QGridLayout(m_opciones);
    cajas->setContentsMargins(0, 0, 0, 0);
    const auto caja = [this, cajas](const char* nombre, const QString& texto, int fila, int columna) {
        auto* c = new QCheckBox(texto, m_opciones);
        c->setObjectName(QString::fromLatin1(nombre));
        cajas->addWidget(c, fila, columna);
        return c;
    };
    chkValidar = caja("chkValidar", QStringLiteral("Validar"), 0, 0);
    chkOptimizar = caja("chkOptimizar", QStringLiteral("Optimizar"), 0, 1);
    chkActualizar = caja("chkActualizar", QStringLiteral("Actualizar"), 1, 0);
    chkValidarNit = caja("chkValidarNit", QStringLiteral("Validar Nit Duplicados"), 1, 1);
    raiz->addWidget(m_opciones);
    raiz->addStretch(1);
    // Done before the toggled connection below exists, so restoring the stored value does not
    // write it back. After a database error the box stays unticked and the dialog still opens.
    try {
        chkValidarNit->setChecked(m_global.LeeVariable(QStringLiteral("GVALIDANIT")) == u"S");
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    // The value is saved at the tick itself, so it remains even if the dialog is then closed with
    // "No".
    connect(chkValidarNit, &QCheckBox::toggled, this, [this](bool marcada) {
        try {
            m_global.GrabaVariable(QStringLiteral("GVALIDANIT"), marcada ? QStringLiteral("S") : QStringLiteral("N"));
        } catch (const db::Error& e) {
            interaction::service().error(e.message());
        }
    });
    connect(btnSi, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPersonalizar, &QPushButton::clicked, this, [this] { Plegar(!m_plegada); });
    setFixedWidth(440);
    Plegar(true);
}

// Keeps the flag, the visibility of the boxes, the button's text and the height in step, so the
// state should be changed through here. Hidden boxes keep their marks and are still returned: "Si"
// pressed on a freshly shown dialog gives true for "validar", "optimizar" and "actualizar".
void TOptimizar::Plegar(bool plegada) {
    m_plegada = plegada;
    m_opciones->setVisible(!plegada);
    btnPersonalizar->setText(plegada ? QStringLiteral("Personalizar >>") : QStringLiteral("Personalizar <<"));
    setFixedHeight(plegada ? AlturaPlegada : AlturaDesplegada);
}

void TOptimizar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; resetting then would discard marks the user has changed.
    if (event->spontaneous())
        return;
    Plegar(true);
    for (QCheckBox* c : {chkValidar, chkOptimizar, chkActualizar})
        c->setChecked(true);
    // Centred after Plegar, because the height must already be the folded one. The frame includes
    // the title bar, and the available area leaves out things such as a taskbar.
    if (const QScreen* pantalla = screen()) {
        QRect marco = frameGeometry();
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
    btnSi->setFocus();
}

void RegistrarOptimizar(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The keys of the returned map are plain texts that callers look up, so renaming one breaks
    // them without a compile error.
    ventanas.addDialog<TOptimizar>(
        QStringLiteral("TOptimizar"), [&global] { return std::make_unique<TOptimizar>(global); }, {},
        [](TOptimizar& d) {
            return QVariantMap{{QStringLiteral("validar"), d.chkValidar->isChecked()},
                               {QStringLiteral("optimizar"), d.chkOptimizar->isChecked()},
                               {QStringLiteral("actualizar"), d.chkActualizar->isChecked()},
                               {QStringLiteral("validarNit"), d.chkValidarNit->isChecked()}};
        });
}
