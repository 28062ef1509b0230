/*
 * Runs the window in which custom events are written, stored, tried out and stepped through. The
 * toolbar actions share the editor's text and m_global.EventoActual, the name under which Guardar
 * stores, and hand the focus back through VolverAlEditor. Runs go through m_ejecucion, which calls
 * back into the window: Correr starts a run, and Pausar holds it in a nested event loop until the
 * Reanudar callback ends that loop. The constructor installs the callbacks and the destructor
 * removes them.
 */
#include "scripting/U_FastScript.h"

#include "scripting/U_EditorScript.h"
#include "scripting/U_EjecucionScript.h"
#include "scripting/U_EventosGuardados.h"
#include "scripting/U_EventosScript.h"
#include "scripting/U_FuncionesScript.h"
#include "scripting/U_ObjetoVentana.h"

#include "app/U_DatosC.h"
#include "app/U_DisenoInformes.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "platform/report/LayoutLookup.h"
#include "platform/script/Errors.h"
#include "platform/script/Script.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The first layout the script names (a quoted file name ending in .fr3) that one of the folders
// holds, looked up as the prints look it up; empty when there is none.
QString DisenoDelEvento(const QString& texto, const QStringList& carpetas) {
    // Matches text between single quotes on one line, in any case; the capture leaves the quotes
    // out, so 'Factura.FR3' gives Factura.FR3.
    static const QRegularExpression nombre(QStringLiteral(R"('([^'\r\n]+\.fr3)')"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The order in the script outranks the order of the folders: a name is tried in all folders
    // before the next name is looked at. For one name the earlier folder wins, which is why
    // Reportes passes Especificos ahead of the installation folder.
    for (auto it = nombre.globalMatch(texto); it.hasNext();) {
        const QString archivo = it.next().captured(1);
        for (const QString& carpeta : carpetas) {
            const QString ruta = report::findPathIgnoringCase(TRutas::Unir(carpeta, archivo));
            if (!ruta.isEmpty())
                return ruta;
        }
    }
    return {};
}

const QString kTitulo = QStringLiteral("Editor De Eventos Personalizados ");

} // namespace

// Both global and ejecucion are kept by reference and must outlive the window. The unit is used
// only here, to register the window's objects.
TFastScript::TFastScript(TGlobalC& global, TEjecucionScript& ejecucion, script::Unit& unidadGlobal, QWidget* parent)
    : QDialog(parent), m_global(global), m_ejecucion(ejecucion) {
    setObjectName(QStringLiteral("FastScript"));
    setWindowTitle(QStringLiteral("Editor de Eventos Personalizados"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    auto* raiz = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    barra->setSpacing(2);
    // Creates a button and adds it to the bar, so the order of the calls is the order on screen.
    // Without a hint the caption serves as one, less its mnemonic mark: "&Nuevo" gives "Nuevo".
    // The shortened "G. C&omo" therefore brings its own.
    const auto boton = [&](const char* nombre, const QString& texto, QStyle::StandardPixmap icono,
                           const QString& hint = {}) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setText(texto);
        b->setToolTip(hint.isEmpty() ? QString(texto).remove(u'&') : hint);
        b->setIcon(style()->standardIcon(icono));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // A click leaves the focus, and with it the caret, in the editor.
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
        return b;
    };
    btnNuevo = boton("btnNuevo", QStringLiteral("&Nuevo"), QStyle::SP_FileIcon);
    btnAbrir = boton("btnAbrir", QStringLiteral("&Abrir"), QStyle::SP_DialogOpenButton);
    btnGuardar = boton("btnGuardar", QStringLiteral("&Guardar"), QStyle::SP_DialogSaveButton);
    btnGuardarComo =
        boton("btnGuardarComo", QStringLiteral("G. C&omo"), QStyle::SP_DriveFDIcon, QStringLiteral("Guardar Como..."));
    btnEjecutar = boton("btnEjecutar", QStringLiteral("&Ejecutar"), QStyle::SP_MediaPlay);
    btnPasoAPaso = boton("btnPasoAPaso", QStringLiteral("&Paso a Paso"), QStyle::SP_MediaSeekForward);
    btnEvaluar = boton("btnEvaluar", QStringLiteral("E&valuar"), QStyle::SP_FileDialogContentsView);
    btnEliminar = boton("btnEliminar", QStringLiteral("El&iminar"), QStyle::SP_TrashIcon);
    btnCopiaSeg = boton("btnCopiaSeg", QStringLiteral("&Copia Seg."), QStyle::SP_DriveHDIcon);
    btnReportes = boton("btnReportes", QStringLiteral("&Reportes"), QStyle::SP_FileDialogDetailedView);
    btnSalir = boton("btnSalir", QStringLiteral("&Salir"), QStyle::SP_DialogCloseButton);
    barra->addStretch(1);
    raiz->addLayout(barra);

    auto* division = new QSplitter(Qt::Horizontal, this);
    division->setObjectName(QStringLiteral("Division"));
    Arbol = new QTreeWidget(division);
    Arbol->setObjectName(QStringLiteral("Arbol"));
    Arbol->setHeaderHidden(true);
    auto* derecha = new QWidget(division);
    auto* capaEditor = new QVBoxLayout(derecha);
    capaEditor->setContentsMargins(0, 0, 0, 0);
    Editor = new TEditorScript(derecha);
    capaEditor->addWidget(Editor, 1);
    capaEditor->addWidget(Editor->Pie());
    division->addWidget(Arbol);
    division->addWidget(derecha);
    division->setStretchFactor(0, 1);
    division->setStretchFactor(1, 3);
    // The sizes add up to the 1000 of the resize at the end of the constructor. The stretch
    // factors make the editor gain more than the tree when the window grows.
    division->setSizes({280, 720});
    raiz->addWidget(division, 1);

    Estado = new QLineEdit(this);
    Estado->setObjectName(QStringLiteral("Estado"));
    Estado->setReadOnly(true);
    // The line can be clicked, to select and copy a message, but Tab passes it by.
    Estado->setFocusPolicy(Qt::ClickFocus);
    raiz->addWidget(Estado);

    connect(btnNuevo, &QToolButton::clicked, this, [this] { Nuevo(); });
    connect(btnAbrir, &QToolButton::clicked, this, [this] { Abrir(); });
    connect(btnGuardar, &QToolButton::clicked, this, [this] { Guardar(); });
    connect(btnGuardarComo, &QToolButton::clicked, this, [this] { GuardarComo(); });
    connect(btnEjecutar, &QToolButton::clicked, this, [this] { Correr(false); });
    connect(btnPasoAPaso, &QToolButton::clicked, this, [this] { Correr(true); });
    connect(btnEvaluar, &QToolButton::clicked, this, [this] {
        interaction::service().showModal(QStringLiteral("TEvaluar"));
        VolverAlEditor();
    });
    connect(btnEliminar, &QToolButton::clicked, this, [this] { Eliminar(); });
    connect(btnCopiaSeg, &QToolButton::clicked, this, [this] { CopiaSeguridad(); });
    connect(btnReportes, &QToolButton::clicked, this, [this] { Reportes(); });
    connect(btnSalir, &QToolButton::clicked, this, [this] { Salir(); });

    // Pausar does not return until Reanudar quits its loop, so the script stands still inside the
    // AlPausar call for as long as the pause lasts.
    m_ejecucion.AlPausar = [this](int linea) { Pausar(linea); };
    m_ejecucion.Reanudar = [this] { m_pausa.quit(); };
    m_ejecucion.AlCompilar = [this] {
        Estado->setText(QStringLiteral("Compiled OK, Running..."));
        // Paints at once; an ordinary update would wait for the event loop, which does not get its
        // turn while the script occupies this thread.
        repaint();
    };

    // Every script reaches the window and its controls by name.
    RegistrarObjetosVentana(unidadGlobal, *this,
                            {Editor, Estado, btnNuevo, btnAbrir, btnGuardar, btnGuardarComo, btnEjecutar, btnPasoAPaso,
                             btnEvaluar, btnEliminar, btnCopiaSeg, btnReportes, btnSalir});
    // Needs the controls created and named, because the tree lists them by object name.
    LlenarArbol();
    resize(1000, 700);
}

// The execution object is not owned here and may live on; its callbacks capture this window and
// must not be called once it is gone.
TFastScript::~TFastScript() {
    m_ejecucion.AlPausar = {};
    m_ejecucion.Reanudar = {};
    m_ejecucion.AlCompilar = {};
}

void TFastScript::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // Skipping them keeps a size the user has chosen from being maximised again.
    if (!event->spontaneous()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        Editor->setFocus();
    }
}

// Accepting, rejecting, Esc and the title bar's close button all arrive here, so one override
// covers them.
void TFastScript::done(int resultado) {
    // Closing during a pause stops the run first.
    m_ejecucion.Detener();
    QDialog::done(resultado);
}

// Another window may have taken the activation, so the window is activated before the editor gets
// the focus.
void TFastScript::VolverAlEditor() {
    activateWindow();
    Editor->setFocus();
}

void TFastScript::PonerTitulo(const QString& evento) {
    setWindowTitle(evento.isEmpty() ? kTitulo : QStringLiteral("Editor De Eventos Personalizados - ") + evento);
}

void TFastScript::LlenarArbol() {
    // An item created with a parent adds itself to it and is owned by it, so nothing here needs to
    // be deleted.
    const auto rama = [this](const QString& texto, const QStringList& hojas) {
        auto* r = new QTreeWidgetItem(Arbol, {texto});
        for (const QString& h : hojas)
            new QTreeWidgetItem(r, {h});
        return r;
    };
    auto* funciones = new QTreeWidgetItem(Arbol, {QStringLiteral("Funciones")});
    // Each function by its name, its declaration in the hint.
    QMap<QString, QStringList> familias;
    // QMap sorts by key, so the families appear in alphabetical order, while the functions within
    // one keep the order of the declarations. The simplified text puts a declaration on a single
    // line for the hint.
    for (const QString& d : TFuncionesScript::Declaraciones())
        familias[TFuncionesScript::Familia(TFuncionesScript::Nombre(d))] << d.simplified();
    for (auto f = familias.cbegin(); f != familias.cend(); ++f) {
        auto* familia = new QTreeWidgetItem(funciones, {f.key()});
        for (const QString& d : f.value()) {
            auto* hoja = new QTreeWidgetItem(familia, {TFuncionesScript::Nombre(d)});
            hoja->setToolTip(0, d);
        }
    }
    rama(QStringLiteral("Rutinas"), script::standardRoutines());
    rama(QStringLiteral("Constantes"), script::standardConstants());
    rama(QStringLiteral("Clases"), script::standardClasses());
    // The buttons are found by searching, so a new one shows up in the tree by itself. For scripts
    // to reach it, it must also be added to the list given to RegistrarObjetosVentana.
    QStringList objetos{objectName()};
    for (QWidget* w : {static_cast<QWidget*>(Editor), static_cast<QWidget*>(Estado)})
        objetos << w->objectName();
    for (QToolButton* b : findChildren<QToolButton*>())
        objetos << b->objectName();
    rama(QStringLiteral("Objetos"), objetos);
    // Depth 0 opens only the top branches; the families lie one level lower and are opened one by
    // one, so that the function names show.
    Arbol->expandToDepth(0);
    funciones->setExpanded(true);
    for (int i = 0; i < funciones->childCount(); ++i)
        funciones->child(i)->setExpanded(true);
}

void TFastScript::Nuevo() {
    if (interaction::service().confirm(QStringLiteral("Recuerde Grabar el documento actual.\n\nDesea Crear un Nuevo "
                                                      "Documento?"),
                                       interaction::Button::No)) {
        Editor->clear();
        // Has to go together with the text: with the old name left in place, the next Guardar
        // would store the new document over the event opened before.
        m_global.EventoActual.clear();
        PonerTitulo(QString());
    }
    VolverAlEditor();
}

void TFastScript::Abrir() {
    const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TAbrirEvento"));
    // A cancelled dialog leaves text and title as they were. EventoActual, which Guardar goes by,
    // is not set here.
    if (r.accepted) {
        Editor->setPlainText(r.values.value(QStringLiteral("texto")).toString());
        PonerTitulo(r.values.value(QStringLiteral("nombre")).toString());
    }
    VolverAlEditor();
}

void TFastScript::Guardar() {
    // An event deleted meanwhile goes through the save dialog as a new one.
    bool guardado = false;
    // The outcome travels in guardado, not in the lambda's result, which only satisfies the
    // wrapper. It stays false when there is no current event or no row has its name, and both
    // cases end in GuardarComo.
    if (!m_global.EventoActual.isEmpty())
        EjecutarMostrandoError([&] {
            guardado =
                TEventosGuardados(m_global.Datos().BDActual).GuardarTexto(m_global.EventoActual, Editor->toPlainText());
            return true;
        });
    if (guardado) {
        interaction::service().information(QStringLiteral("Proceso Finalizado con Exito"));
        VolverAlEditor();
        return;
    }
    GuardarComo();
}

void TFastScript::GuardarComo() {
    // The dialog receives the text because it does the storing; this method only takes the name
    // back for the title.
    const interaction::ModalResult r = interaction::service().showModal(
        QStringLiteral("TGuardarEvento"), {{QStringLiteral("texto"), Editor->toPlainText()}});
    if (r.accepted)
        PonerTitulo(r.values.value(QStringLiteral("nombre")).toString());
    VolverAlEditor();
}

// Called through AlPausar in the middle of a run. The window is enabled first, since the user must
// be able to press its buttons while the nested loop runs. Column 1 puts the caret at the start of
// the line about to be shown.
void TFastScript::Pausar(int linea) {
    setEnabled(true);
    activateWindow();
    Editor->IrA(linea, 1);
    Editor->setFocus();
    m_pausa.exec();
}

void TFastScript::Correr(bool pasoAPaso) {
    // During a pause the click arrives from the loop in Pausar, with the Correr that began the run
    // still waiting further down the stack. This call only passes on the chosen mode, without a
    // text, and leaves the reporting of the outcome to the first one.
    if (m_ejecucion.Corriendo()) {
        m_ejecucion.Ejecutar(QString(), pasoAPaso);
        return;
    }
    switch (m_ejecucion.Ejecutar(Editor->toPlainText(), pasoAPaso)) {
    case TEjecucionScript::Fin::ErrorCompilacion: {
        // The error is read only for this outcome. The caret goes to its position, and a unit
        // name, when there is one, is put before the message.
        const script::CompileError& e = *m_ejecucion.ErrorCompilacion();
        Editor->IrA(e.line(), e.column());
        Estado->setText(e.unit().isEmpty() ? e.message() : e.unit() + QStringLiteral(": ") + e.message());
        break;
    }
    case TEjecucionScript::Fin::Error:
        Estado->setText(QStringLiteral("Exception in the program"));
        break;
    case TEjecucionScript::Fin::Normal:
        Estado->setText(QStringLiteral("Executed in ") + QString::number(m_ejecucion.Milisegundos()) +
                        QStringLiteral(" ms"));
        break;
    case TEjecucionScript::Fin::EnCurso:
        break;
    }
    // The window may have been closed during a pause; the run then ends with it hidden, and it
    // must not be activated again.
    if (isVisible())
        VolverAlEditor();
}

void TFastScript::Eliminar() {
    // The dialog accepts only after a row was deleted, so a cancelled one leaves the editor
    // untouched.
    if (interaction::service().showModal(QStringLiteral("TEliminarEvento")).accepted) {
        Editor->clear();
        m_global.EventoActual.clear();
        PonerTitulo(QString());
    }
    VolverAlEditor();
}

void TFastScript::CopiaSeguridad() {
    // The export throws when the file cannot be created or written, hence the wrapper. The path it
    // returns is not used here.
    EjecutarMostrandoError([this] {
        TEventosGuardados(m_global.Datos().BDActual)
            .CopiaSeguridad(m_global.Rutas, m_global.RutaEmpresa, QDateTime::currentDateTime());
        return true;
    });
    VolverAlEditor();
}

void TFastScript::Reportes() {
    // The designer on the layout the event's scripts print; without one, on the layout picked.
    const QString instalacion = m_global.Rutas.Instalacion();
    const QString especificos = TRutas::Unir(instalacion, QStringLiteral("Especificos"));
    // Searches the text as it stands in the editor, saved or not.
    QString archivo = DisenoDelEvento(Editor->toPlainText(), {especificos, instalacion});
    if (archivo.isEmpty()) {
        interaction::FileRequest pedido{
            .mode = interaction::FileMode::Open,
            .title = QStringLiteral("Reportes"),
            .folder = QDir(especificos).exists() ? especificos : instalacion,
            .filters = {QStringLiteral("Diseños de Reporte (*.fr3)"), QStringLiteral("Todos los Archivos (*)")},
        };
        // No choice becomes an empty name, and the designer is then not opened.
        archivo = interaction::service().chooseFile(pedido).value_or(QString());
    }
    if (!archivo.isEmpty())
        EjecutarMostrandoError([&] {
            interaction::service().showModal(kDisenadorInformes, {{QStringLiteral("archivo"), archivo}});
            return true;
        });
    VolverAlEditor();
}

void TFastScript::Salir() {
    // Nothing is saved on the way out; the question is only a reminder. Accepting leads to done,
    // which also stops a paused run.
    if (interaction::service().confirm(QStringLiteral("Recuerde Grabar el documento actual\n\nDesea Salir del Editor?"),
                                       interaction::Button::No))
        accept();
    else
        VolverAlEditor();
}
