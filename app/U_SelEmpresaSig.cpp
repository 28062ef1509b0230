/*
 * Lets the user pick and open a company through a modal dialog that shows the current row of the
 * shared TEmpresas dataset. FormCreate places that row when the window is built, and FormActivate
 * fills the labels on showing and again after the company list has been used. The flag
 * EmpresaNoAbierta in the global state links the parts: FormActivate and reject set it, and the
 * dialog accepts only if it is false after AbrirEmpresa.
 */
#include "app/U_SelEmpresaSig.h"

#include "app/U_DatosC.h"
#include "app/U_Empresas.h"
#include "app/U_GlobalC.h"
#include "app/U_ListEmpresas.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSelEmpresaSig::TfrmSelEmpresaSig(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("frmSelEmpresaSig"));
    setWindowTitle(QStringLiteral("Seleccion de Empresa"));
    auto* raiz = new QVBoxLayout(this);
    auto etiqueta = [this](const char* nombre) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    lblEmpresa = etiqueta("lblEmpresa");
    QFont grande = lblEmpresa->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    lblEmpresa->setFont(grande);
    raiz->addWidget(lblEmpresa);
    auto* datos = new QFormLayout;
    lblArchivo = etiqueta("lblArchivo");
    lblServidor = etiqueta("lblServidor");
    lblNit = etiqueta("lblNit");
    lblRepres = etiqueta("lblRepres");
    lblAnoFis = etiqueta("lblAnoFis");
    datos->addRow(QStringLiteral("Archivo"), lblArchivo);
    datos->addRow(QStringLiteral("Servidor"), lblServidor);
    datos->addRow(QStringLiteral("Nit"), lblNit);
    datos->addRow(QStringLiteral("Rep. Legal"), lblRepres);
    datos->addRow(QStringLiteral("Año Fiscal"), lblAnoFis);
    raiz->addLayout(datos);
    auto* botones = new QHBoxLayout;
    auto boton = [this, botones](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        // Push buttons in a QDialog are auto-default, so Enter would press whichever has the focus
        // or comes next. With that off, Enter stays with btnAbrir, the default button.
        b->setAutoDefault(false);
        botones->addWidget(b);
        return b;
    };
    btnAbrir = boton("btnAbrir", QStringLiteral("A&brir"));
    btnListado = boton("btnListado", QStringLiteral("&Listado de Empresas"));
    btnSalir = boton("btnSalir", QStringLiteral("&Salir"));
    btnAbrir->setDefault(true);
    raiz->addLayout(botones);

    connect(btnAbrir, &QPushButton::clicked, this, [this] { btnAbrirClick(); });
    connect(btnListado, &QPushButton::clicked, this, [this] { btnListadoClick(); });
    // reject is virtual, so this runs the override below, as Esc and the close box do in a
    // QDialog.
    connect(btnSalir, &QPushButton::clicked, this, &TfrmSelEmpresaSig::reject);
    FormCreate();
}

void TfrmSelEmpresaSig::FormCreate() {
    data::ClientDataSet& empresas = m_global.Datos().TEmpresas;
    // A dataset that is already open may hold an old list, so it is refreshed; a closed one is
    // opened.
    if (empresas.isActive())
        empresas.refresh();
    else
        empresas.open();
    // When the remembered code is not found, for instance because that company is no longer in the
    // list, the first row is proposed.
    if (!UEmpresas::Ubicar(empresas, m_global.LeeVariableAdmin(QStringLiteral("ULTEMP"))))
        empresas.first();
}

void TfrmSelEmpresaSig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window.
    // They are skipped so that the labels, focus and flag are reset only when the program shows
    // the dialog.
    if (!event->spontaneous())
        FormActivate();
}

void TfrmSelEmpresaSig::FormActivate() {
    const data::ClientDataSet& empresas = m_global.Datos().TEmpresas;
    const auto valor = [&empresas](QStringView campo) {
        // With the dataset closed or empty every field reads as an empty text, so the labels go
        // blank.
        return empresas.isActive() && !empresas.isEmpty() ? empresas.value(campo).toString().trimmed() : QString();
    };
    lblEmpresa->setText(valor(u"NOMBRE"));
    // The file this machine really opens, not the way the company list writes it.
    const QString archivo = m_global.Rutas.Ruta(valor(u"ARCHIVO"));
    lblArchivo->setText(UEmpresas::ArchivoCorto(archivo));
    lblArchivo->setToolTip(archivo);
    // A default server overrides the row; otherwise the server is taken from the row's RUTALOGO
    // field.
    lblServidor->setText(m_global.ServidorPredeterminado ? m_global.Servidor : valor(u"RUTALOGO"));
    lblNit->setText(valor(u"NIT"));
    lblRepres->setText(valor(u"REPRES"));
    lblAnoFis->setText(valor(u"ANOFIS"));
    btnAbrir->setFocus();
    // Set before the user can press any button, so that an attempt to open that fails early leaves
    // it true.
    m_global.EmpresaNoAbierta = true;
}

void TfrmSelEmpresaSig::btnAbrirClick() {
    try {
        m_global.AbrirEmpresa();
    } catch (const db::Error& e) {
        // A database error is told and the dialog stays up for another try, unless the flag has
        // already been cleared.
        interaction::service().error(e.message());
    }
    if (!m_global.EmpresaNoAbierta)
        accept();
}

void TfrmSelEmpresaSig::btnListadoClick() {
    {
        TfrmListEmpresas lista(m_global, this);
        lista.exec();
    }
    const data::ClientDataSet& empresas = m_global.Datos().TEmpresas;
    // The result of exec() is not looked at: whichever row is current when the list closes becomes
    // ULTEMP, the code FormCreate looks for next time.
    if (empresas.isActive() && !empresas.isEmpty())
        m_global.GrabaVariableAdmin(QStringLiteral("ULTEMP"), empresas.value(u"CODIGO").toString().trimmed());
    // Closing the list brings no new show event for this dialog, so the labels are refreshed by
    // hand.
    FormActivate();
}

void TfrmSelEmpresaSig::reject() {
    m_global.EmpresaNoAbierta = true;
    QDialog::reject();
}

void RegistrarSelEmpresa(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The handler holds global by reference, so global must outlive the registration. Both names
    // share this one handler.
    const auto mostrar = [&global](const QVariantMap&) {
        TfrmSelEmpresaSig ventana(global);
        interaction::ModalResult resultado;
        resultado.accepted = ventana.exec() == QDialog::Accepted;
        return resultado;
    };
    // The change of company of the main window asks for it by its other name.
    ventanas.add(QStringLiteral("TfrmSelEmpresaSig"), mostrar);
    ventanas.add(QStringLiteral("TfrmSelEmpresa"), mostrar);
}
