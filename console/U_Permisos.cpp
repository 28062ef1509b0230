/*
 * Edits one user's rights, kept as codes: a box is ticked when the user has its code, and clicking
 * it passes the change on at once, with no save step. The boxes are built from the tables of
 * UDerechosUsuario and stay parallel to them by index. showEvent loads the user's codes and fills
 * both pages, and lstTablasClick ticks the action boxes again when another entry is selected. The
 * prefix is saved when its field loses the focus. The user is read from the current row of
 * TUsuarios at each call, so that row must not move while the window is open.
 */
#include "console/U_Permisos.h"

#include "app/U_GlobalC.h"
#include "console/U_Datos.h"
#include "console/U_DerechosUsuario.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace D = UDerechosUsuario;

TPermisos::TPermisos(TGlobalC& global, TDatos& datos, QWidget* parent)
    : QDialog(parent), m_global(global), m_datos(datos) {
    setObjectName(QStringLiteral("TPermisos"));
    setWindowTitle(QStringLiteral("Permisos de Usuario"));
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1);

    auto* tablas = new QWidget;
    tablas->setObjectName(QStringLiteral("tsTablas"));
    auto* filaTablas = new QHBoxLayout(tablas);
    auto* grupoTablas = new QGroupBox(QStringLiteral("Tablas"), tablas);
    grupoTablas->setObjectName(QStringLiteral("GroupBoxTablas"));
    auto* capaTablas = new QVBoxLayout(grupoTablas);
    lstTablas = new QListWidget(grupoTablas);
    lstTablas->setObjectName(QStringLiteral("lstTablas"));
    capaTablas->addWidget(lstTablas);
    filaTablas->addWidget(grupoTablas, 1);
    auto* grupoPermisos = new QGroupBox(QStringLiteral("Permisos"), tablas);
    grupoPermisos->setObjectName(QStringLiteral("GroupBoxPermisos"));
    auto* capaPermisos = new QVBoxLayout(grupoPermisos);
    for (std::size_t i = 0; i < D::Acciones().size(); ++i) {
        const D::TAccion& a = D::Acciones()[i];
        auto* caja = new QCheckBox(QString::fromUtf8(a.titulo), grupoPermisos);
        caja->setObjectName(QString::fromLatin1(a.nombre));
        capaPermisos->addWidget(caja);
        // setChecked does not emit clicked, so ticking the boxes for another entry writes no
        // rights; with toggled it would. The index ties the box to its row in D::Acciones().
        connect(caja, &QCheckBox::clicked, this, [this, i](bool marcada) { AccionClick(i, marcada); });
        Acciones.push_back(caja);
    }
    btntodo = new QPushButton(QStringLiteral("Seleccionar Todos"), grupoPermisos);
    btntodo->setObjectName(QStringLiteral("btntodo"));
    // Push buttons in a QDialog are auto-default, so without this an Enter pressed elsewhere in
    // the window could press the button and grant rights by accident.
    btntodo->setAutoDefault(false);
    capaPermisos->addWidget(btntodo);
    capaPermisos->addStretch(1);
    auto* columna = new QVBoxLayout;
    columna->addWidget(grupoPermisos);
    auto* grupoMenus = new QGroupBox(QStringLiteral("Menus"), tablas);
    grupoMenus->setObjectName(QStringLiteral("GroupBoxMenus"));
    auto* capaMenus = new QVBoxLayout(grupoMenus);
    btnMenus = new QPushButton(QStringLiteral("Acceso a Dozaviv Izuvi..."), grupoMenus);
    btnMenus->setObjectName(QStringLiteral("btnMenus"));
    btnMenus->setAutoDefault(false);
    capaMenus->addWidget(btnMenus);
    columna->addWidget(grupoMenus);
    filaTablas->addLayout(columna);
    PageControl1->addTab(tablas, QStringLiteral("Menus y Tablas"));

    auto* especificos = new QWidget;
    especificos->setObjectName(QStringLiteral("tsEspecificos"));
    auto* capaEspecificos = new QVBoxLayout(especificos);
    for (const D::TEspecifico& e : D::Especificos()) {
        auto* caja = new QCheckBox(QString::fromUtf8(e.titulo), especificos);
        caja->setObjectName(QString::fromLatin1(e.nombre));
        capaEspecificos->addWidget(caja);
        const QString codigo = QString::fromLatin1(e.codigo);
        connect(caja, &QCheckBox::clicked, this, [this, codigo](bool marcada) { Cambiar(codigo, marcada); });
        Especificos.push_back(caja);
    }
    const auto grupoBoton = [this, especificos, capaEspecificos](const QString& titulo, const char* nombre) {
        auto* grupo = new QGroupBox(titulo, especificos);
        auto* capa = new QHBoxLayout(grupo);
        auto* boton = new QToolButton(grupo);
        boton->setObjectName(QString::fromLatin1(nombre));
        boton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        capa->addWidget(boton);
        capa->addStretch(1);
        capaEspecificos->addWidget(grupo);
        return boton;
    };
    btnservcio = grupoBoton(QStringLiteral("Bodega Asignada al Usuario"), "btnservcio");
    auto* grupoPrefijo = new QGroupBox(QStringLiteral("Prefijo Asignado al Usuario"), especificos);
    grupoPrefijo->setObjectName(QStringLiteral("GroupBoxPrefijo"));
    auto* filaPrefijo = new QHBoxLayout(grupoPrefijo);
    Edprefijo = new QLineEdit(grupoPrefijo);
    Edprefijo->setObjectName(QStringLiteral("Edprefijo"));
    // The dialog itself watches the field: see eventFilter for the Space key and the saving on
    // exit.
    Edprefijo->installEventFilter(this);
    Btnprefijo = new QToolButton(grupoPrefijo);
    Btnprefijo->setObjectName(QStringLiteral("Btnprefijo"));
    Btnprefijo->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The button takes the focus neither by Tab nor by mouse, so pressing it does not by itself
    // make Edprefijo lose the focus and save the prefix.
    Btnprefijo->setFocusPolicy(Qt::NoFocus);
    filaPrefijo->addWidget(Edprefijo);
    filaPrefijo->addWidget(Btnprefijo);
    filaPrefijo->addStretch(1);
    capaEspecificos->addWidget(grupoPrefijo);
    BtnGrupmat = grupoBoton(QStringLiteral("Grupos de Bienes Asignados"), "BtnGrupmat");
    capaEspecificos->addStretch(1);
    PageControl1->addTab(especificos, QStringLiteral(" Especifícos "));

    connect(lstTablas, &QListWidget::currentRowChanged, this, [this] { lstTablasClick(); });
    connect(btntodo, &QPushButton::clicked, this, [this] { btntodoClick(); });
    connect(Btnprefijo, &QToolButton::clicked, this, [this] { BtnprefijoClick(); });
    connect(btnMenus, &QPushButton::clicked, this, [this] {
        interaction::service().showModal(QStringLiteral("TMenus"));
        btnMenus->setFocus();
    });
    // Usuario() is evaluated at the click, so this kept dialog passes the user it is showing then,
    // not the one of its construction. The button and the window name are captured by value
    // because the slot outlives the constructor.
    const auto permitidos = [this](QToolButton* boton, const QString& ventana) {
        connect(boton, &QToolButton::clicked, this, [this, boton, ventana] {
            interaction::service().showModal(ventana, {{QStringLiteral("usuid"), Usuario()}});
            boton->setFocus();
        });
    };
    permitidos(btnservcio, QStringLiteral("TServiciosPermitidos"));
    permitidos(BtnGrupmat, QStringLiteral("TGrupmatPermitidos"));
    setMinimumSize(640, 420);
}

int TPermisos::Usuario() const {
    return m_datos.TUsuarios.value(u"USUID").toInt();
}

// The trimmed name is the key under which the prefix is read and saved.
QString TPermisos::Login() const {
    return m_datos.TUsuarios.value(u"NOMBRE").toString().trimmed();
}

void TPermisos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The user whose rights are edited is named in the title.
    setWindowTitle(QStringLiteral("Permisos de Usuario: ") + Login());
    // The codes have to be loaded before the boxes are ticked, since Tiene answers from m_datos.
    try {
        D::Cargar(m_datos, Usuario());
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    for (std::size_t i = 0; i < Especificos.size(); ++i)
        Especificos[i]->setChecked(D::Tiene(m_datos, QString::fromLatin1(D::Especificos()[i].codigo)));
    Edprefijo->setText(D::Prefijo(m_global, Login()));
    // clear and setCurrentRow can emit currentRowChanged and would run lstTablasClick in the
    // middle of the filling. The block lasts until the function returns, hence the explicit call
    // below.
    const QSignalBlocker bloqueo(lstTablas);
    lstTablas->clear();
    for (const D::TEntrada& e : D::Entradas()) {
        auto* item = new QListWidgetItem(QString::fromUtf8(e.titulo), lstTablas);
        // The entry's number travels with the item and NumeroSeleccionado reads it back, so the
        // codes do not depend on the title or the row.
        item->setData(Qt::UserRole, QString::fromLatin1(e.numero));
    }
    lstTablas->setCurrentRow(0);
    lstTablasClick();
    PageControl1->setCurrentIndex(0);
    lstTablas->setFocus();
}

QString TPermisos::NumeroSeleccionado() const {
    const QListWidgetItem* item = lstTablas->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Shows the rights of the selected entry. A code is the first two characters of the entry's number
// followed by the action's digit: a number "0512" with the digit 3 would give "053". The boxes of
// document actions are hidden for the other entries.
void TPermisos::lstTablasClick() {
    const QString numero = NumeroSeleccionado();
    const bool documento = D::EsDocumento(numero);
    for (std::size_t i = 0; i < Acciones.size(); ++i) {
        const D::TAccion& a = D::Acciones()[i];
        Acciones[i]->setVisible(documento || !a.soloDocumentos);
        Acciones[i]->setChecked(D::Tiene(m_datos, numero.left(2) + QChar::fromLatin1(a.digito)));
    }
}

// Builds the code by the same rule as lstTablasClick; the two must change together, or a tick
// would write a different right from the one it shows. Without a selected entry the code would be
// the digit alone, so nothing is done.
void TPermisos::AccionClick(std::size_t accion, bool marcada) {
    const QString numero = NumeroSeleccionado();
    if (numero.isEmpty())
        return;
    Cambiar(numero.left(2) + QChar::fromLatin1(D::Acciones()[accion].digito), marcada);
}

void TPermisos::Cambiar(const QString& codigo, bool otorgar) {
    D::Cambiar(m_datos, Usuario(), codigo, otorgar);
}

void TPermisos::btntodoClick() {
    // setChecked emits no clicked, so AccionClick is called to grant the right. Hidden boxes are
    // passed over, which keeps document actions from being granted to an entry that is not a
    // document. Nothing is withdrawn here.
    for (std::size_t i = 0; i < Acciones.size(); ++i)
        if (Acciones[i]->isVisible() && !Acciones[i]->isChecked()) {
            Acciones[i]->setChecked(true);
            AccionClick(i, true);
        }
}

void TPermisos::BtnprefijoClick() {
    // Leaves no code of an earlier selection behind while the picker runs; the choice itself is
    // read from the returned values.
    m_global.CodigoSeleccionado.clear();
    const interaction::ModalResult r =
        interaction::service().showModal(QStringLiteral("TPrefijo"), {{QStringLiteral("seleccion"), true}});
    // With the focus back in the field, leaving it later runs EdprefijoExit, which does the
    // saving; here the picked code is just put in the text. An empty code leaves the old text.
    Edprefijo->setFocus();
    const QString codigo = r.values.value(QStringLiteral("codigo")).toString();
    if (!codigo.isEmpty())
        Edprefijo->setText(codigo);
}

// A false result from GrabarPrefijo puts the user back in the field, while a database error is
// shown and lets the focus move on.
void TPermisos::EdprefijoExit() {
    try {
        if (!D::GrabarPrefijo(m_global, Login(), Edprefijo->text()))
            Edprefijo->setFocus();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

bool TPermisos::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edprefijo) {
        // Returning true consumes the key, so Space opens the picker and no blank is typed into
        // the prefix.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            Btnprefijo->click();
            return true;
        }
        // Leaving the field for another of the window; not when another window takes the focus.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another program gives ActiveWindowFocusReason and leaves a half-typed
            // prefix alone; Tab gives another reason and saves it. A focus loss that arrives once
            // the dialog is hidden saves nothing.
            if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && isVisible())
                EdprefijoExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// No reader of values is passed, since the changes are made while the window is open. Both
// references are kept by the factory and must outlive the registry.
void RegistrarPermisos(interaction::ModalWindows& ventanas, TGlobalC& global, TDatos& datos) {
    ventanas.addDialog<TPermisos>(QStringLiteral("TPermisos"),
                                  [&global, &datos] { return std::make_unique<TPermisos>(global, datos); }, {}, {});
}
