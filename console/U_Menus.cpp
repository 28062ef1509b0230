/*
 * Turns the flat table of UMenusUsuario into a real menu bar whose coded items serve as check
 * boxes. The constructor builds the menus once and collects the coded actions in Items; every
 * later step walks that list. Each showing sets the marks from the user's rights, and saving turns
 * them back into a list of codes and marks for Guardar.
 */
#include "console/U_Menus.h"

#include "app/U_Ventanas.h"
#include "console/U_Datos.h"
#include "console/U_DerechosUsuario.h"
#include "console/U_MenusUsuario.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TMenus::TMenus(TDatos& datos, QWidget* parent) : QDialog(parent), m_datos(datos) {
    setObjectName(QStringLiteral("TMenus"));
    setWindowTitle(QStringLiteral("Acceso a Menu Dozaviv Izuvi"));
    auto* raiz = new QVBoxLayout(this);
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the bar inside this window on platforms that would otherwise move it to a global menu
    // bar.
    MainMenu1->setNativeMenuBar(false);
    raiz->setMenuBar(MainMenu1);

    // The tree, one level under the other: a top menu or an item followed by deeper ones is a
    // menu; any other item is an action, checkable when it has a code.
    const auto arbol = UMenusUsuario::Arbol();
    std::vector<QMenu*> niveles;
    for (std::size_t i = 0; i < arbol.size(); ++i) {
        const UMenusUsuario::TItem& item = arbol[i];
        const QString titulo = QString::fromUtf8(item.titulo);
        // Cuts the open menus back to the ancestors of this item, so that back() is its parent.
        // After Tablas (depth 1) the list holds Archivo and Tablas; Periodo, again at depth 1,
        // cuts it to Archivo.
        niveles.resize(static_cast<std::size_t>(item.nivel));
        const bool cabecera = i + 1 < arbol.size() && arbol[i + 1].nivel > item.nivel;
        if (item.nivel == 0 || cabecera) {
            QMenu* menu = item.nivel == 0 ? MainMenu1->addMenu(titulo) : niveles.back()->addMenu(titulo);
            niveles.push_back(menu);
            continue;
        }
        QAction* accion = niveles.back()->addAction(titulo);
        const QString codigo = QString::fromLatin1(item.codigo);
        // An action without a code stays out of Items, so it is neither marked nor saved.
        if (!codigo.isEmpty()) {
            accion->setCheckable(true);
            accion->setData(codigo);
            accion->setObjectName(codigo);
            Items.push_back(accion);
        }
    }

    raiz->addStretch(1);
    auto* botones = new QHBoxLayout;
    btnMarcarTodas = BotonDialogo(this, botones, "btnMarcarTodas", QStringLiteral("Seleccionar todo"));
    botones->addStretch(1);
    btnAceptar = BotonDialogo(this, botones, "btnAceptar", QStringLiteral("Guardar"));
    btnCancelar = BotonDialogo(this, botones, "btnCancelar", QStringLiteral("Cancelar"));
    raiz->addLayout(botones);
    connect(btnMarcarTodas, &QPushButton::clicked, this, [this] { btnMarcarTodasClick(); });
    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptarClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumSize(560, 200);
}

void TMenus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimized window is restored;
    // setting the marks again then would lose the unsaved ones.
    if (!event->spontaneous())
        ActivarMenus();
}

void TMenus::ActivarMenus() {
    for (QAction* a : Items)
        a->setChecked(UDerechosUsuario::Tiene(m_datos, a->data().toString()));
}

void TMenus::btnMarcarTodasClick() {
    for (QAction* a : Items)
        a->setChecked(true);
}

void TMenus::btnAceptarClick() {
    std::vector<UMenusUsuario::TMarca> marcas;
    marcas.reserve(Items.size());
    for (const QAction* a : Items)
        marcas.push_back({.codigo = a->data().toString(), .marcada = a->isChecked()});
    // Unmarked codes are sent too, since they are the ones to withdraw.
    UMenusUsuario::Guardar(m_datos, m_datos.TUsuarios.value(u"USUID").toInt(), marcas);
    accept();
}

// The factory keeps a reference to datos, which must outlive the registration.
void RegistrarMenus(interaction::ModalWindows& ventanas, TDatos& datos) {
    ventanas.addDialog<TMenus>(QStringLiteral("TMenus"), [&datos] { return std::make_unique<TMenus>(datos); }, {}, {});
}
