/*
 * Shows the user's own parameters in a dialog of two tabs, one for the printing port and temporary
 * folder and one for the mail account and body, and saves them. The constructor only builds the
 * controls; the values are read through TParametrosUsuario each time the window is shown.
 * Accepting copies the boxes into a new TParametrosUsuario and closes the dialog only if that was
 * saved. An event filter on the boxes handles moving between them by keyboard and fills in the
 * mail address on leaving the user name.
 */
#include "app/U_ConfiguracionUsuAC.h"

#include "app/U_Correo.h"
#include "app/U_GlobalC.h"
#include "app/U_ParametrosUsuario.h"
#include "app/U_Ventanas.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The object name equals the member's name, so a box can be found by it from outside the class.
// The caller still has to place the box in a layout.
QLineEdit* Caja(QWidget* padre, const char* nombre) {
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    return caja;
}

} // namespace

TConfiguracionUsuAC::TConfiguracionUsuAC(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TConfiguracionUsuAC"));
    setWindowTitle(QStringLiteral("Parámetros de Usuario"));
    const TAjustesCorreo ajustes = TAjustesCorreo::Leer(global.Rutas);
    auto* raiz = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    raiz->addWidget(PageControl1);

    // Created without a parent because addTab gives the page to the tab widget, which then owns
    // it.
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("TabGeneral"));
    auto* filasGeneral = new QFormLayout(general);
    Edptotexto = Caja(general, "Edptotexto");
    EdRutaUsu = Caja(general, "EdRutaUsu");
    filasGeneral->addRow(QStringLiteral("Ruta del Puerto para Impresión Texto"), Edptotexto);
    filasGeneral->addRow(QStringLiteral("Ruta Archivos Temporales"), EdRutaUsu);
    PageControl1->addTab(general, QStringLiteral("General  "));

    auto* correo = new QWidget;
    correo->setObjectName(QStringLiteral("TabCorreo"));
    auto* columnaCorreo = new QVBoxLayout(correo);
    columnaCorreo->addWidget(new QLabel(QStringLiteral("Cuentas de Correo Gmail "), correo));
    auto* grupo = new QGroupBox(QStringLiteral("Configuración General"), correo);
    auto* filas = new QFormLayout(grupo);
    EdUsuario = Caja(grupo, "EdUsuario");
    EdPassWord = Caja(grupo, "EdPassWord");
    EdPassWord->setEchoMode(QLineEdit::Password);
    // Qt applies this limit to text set by code as well as to typed text, so a longer stored
    // password would be cut on loading.
    EdPassWord->setMaxLength(TClaveCorreo::LargoMaximo);
    EdMail = Caja(grupo, "EdMail");
    EdServidor = Caja(grupo, "EdServidor");
    EdPuerto = Caja(grupo, "EdPuerto");
    chkCorreoSeguro = new QCheckBox(QStringLiteral("Correo Seguro"), grupo);
    chkCorreoSeguro->setObjectName(QStringLiteral("chkCorreoSeguro"));
    // Puts an example text to the right of a box. The row has no parent here; the form layout
    // takes it over in addRow, while the label belongs to the group from the start.
    const auto conEjemplo = [grupo](QLineEdit* caja, const QString& ejemplo) {
        auto* fila = new QHBoxLayout;
        fila->addWidget(caja);
        fila->addWidget(new QLabel(ejemplo, grupo));
        return fila;
    };
    filas->addRow(QStringLiteral("Usuario"), EdUsuario);
    filas->addRow(QStringLiteral("Correo Electrónico"), conEjemplo(EdMail, ajustes.EjemploCorreo));
    filas->addRow(QStringLiteral("Contraseña"), EdPassWord);
    filas->addRow(QStringLiteral("Servidor"), conEjemplo(EdServidor, ajustes.EjemploServidor));
    filas->addRow(QStringLiteral("Puerto"), EdPuerto);
    filas->addRow(QString(), chkCorreoSeguro);
    columnaCorreo->addWidget(grupo);
    auto* contenido = new QGroupBox(QStringLiteral("Contenido del Correo Electrónico"), correo);
    auto* filasContenido = new QFormLayout(contenido);
    EdCuerpo = new QPlainTextEdit(contenido);
    EdCuerpo->setObjectName(QStringLiteral("EdCuerpo"));
    filasContenido->addRow(QStringLiteral("Cuerpo"), EdCuerpo);
    columnaCorreo->addWidget(contenido);
    PageControl1->addTab(correo, QStringLiteral("Correo Electrónico"));

    auto* botones = new QHBoxLayout;
    BtnAceptar = BotonDialogo(this, botones, "BtnAceptar", QStringLiteral("&Aceptar"));
    BtnCancelar = BotonDialogo(this, botones, "BtnCancelar", QStringLiteral("&Cancelar"));
    raiz->addLayout(botones);
    // Connected to its own handler and not to accept, since a refused save has to leave the dialog
    // open.
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The body keeps at most 130 characters.
    connect(EdCuerpo, &QPlainTextEdit::textChanged, this, [this] {
        // Setting the text fires this signal again. At 131 characters the first pass cuts to 130
        // and the second finds nothing to cut, which ends the repetition.
        const QString texto = EdCuerpo->toPlainText();
        if (texto.size() > 130)
            EdCuerpo->setPlainText(texto.left(130));
    });

    // Return walks the two chains; the last box of each goes to "&Aceptar".
    m_cadena = {Edptotexto, EdRutaUsu, BtnAceptar,      EdUsuario, EdMail,    EdPassWord,
                EdServidor, EdPuerto,  chkCorreoSeguro, EdCuerpo,  BtnAceptar};
    // The button closes both chains and so stands twice in the list; it is a destination only and
    // gets no filter.
    for (QWidget* w : m_cadena)
        if (w != BtnAceptar)
            w->installEventFilter(this);
}

void TConfiguracionUsuAC::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Reloads every box from the stored parameters, so edits abandoned with Cancel do not reappear if
// the same window is shown again. The first tab is made current before the focus is set, because
// the box that receives it is on that tab.
void TConfiguracionUsuAC::FormShow() {
    PageControl1->setCurrentIndex(0);
    const TParametrosUsuario p = TParametrosUsuario::Leer(m_global);
    Edptotexto->setText(p.PtoTexto);
    EdRutaUsu->setText(p.RutaUsu);
    Edptotexto->setFocus();
    EdUsuario->setText(p.Usuario);
    EdPassWord->setText(p.Clave);
    EdMail->setText(p.Mail);
    EdCuerpo->setPlainText(p.Cuerpo);
    EdServidor->setText(p.Servidor);
    EdPuerto->setText(p.Puerto);
    chkCorreoSeguro->setChecked(p.CorreoSeguro);
}

void TConfiguracionUsuAC::BtnAceptarClick() {
    TParametrosUsuario p;
    p.PtoTexto = Edptotexto->text();
    p.RutaUsu = EdRutaUsu->text();
    p.Usuario = EdUsuario->text();
    p.Clave = EdPassWord->text();
    p.Mail = EdMail->text();
    p.Servidor = EdServidor->text();
    p.Puerto = EdPuerto->text();
    p.Cuerpo = EdCuerpo->toPlainText();
    p.CorreoSeguro = chkCorreoSeguro->isChecked();
    try {
        // Grabar may change the folder path, so the box is refreshed from it whether or not the
        // save succeeded. On false the user is taken back to that box, and the other boxes keep
        // what was typed.
        const bool grabado = p.Grabar(m_global);
        EdRutaUsu->setText(p.RutaUsu);
        if (!grabado) {
            PageControl1->setCurrentIndex(0);
            EdRutaUsu->setFocus();
            return;
        }
    } catch (const db::Error& e) {
        // The dialog stays open after a database error, with the typed values in place for another
        // attempt.
        interaction::service().error(e.message());
        return;
    }
    accept();
}

// Replaces whatever the address box holds with the address found for the user name. Loading the
// form does not trigger it, since setting text by code moves no focus.
void TConfiguracionUsuAC::EdUsuarioExit() {
    EdMail->setText(CorreoDeUsuario(m_global, EdUsuario->text()));
}

bool TConfiguracionUsuAC::eventFilter(QObject* watched, QEvent* event) {
    // The focus event is not consumed here: it goes on to the calls below, so that the box still
    // handles losing the focus itself.
    if (watched == EdUsuario && event->type() == QEvent::FocusOut)
        EdUsuarioExit();
    // When TeclaDeCadena answers true, the event stops there and neither the base class nor the
    // box sees it.
    return TeclaDeCadena(watched, event, m_cadena, BtnCancelar) || QDialog::eventFilter(watched, event);
}

void RegistrarConfiguracionUsuAC(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The dialog is built when the factory is called, not at registration. The factory holds the
    // global object by reference, so that object must outlive the registered windows.
    ventanas.addDialog<TConfiguracionUsuAC>(QStringLiteral("TConfiguracionUsuAC"),
                                            [&global] { return std::make_unique<TConfiguracionUsuAC>(global); }, {},
                                            {});
}
