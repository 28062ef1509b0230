/*
 * Builds the company window over the TEmpresas dataset of the global data and registers it as a
 * modal picker. The constructor ties the navigator and the record's fields to one data source, so
 * they all follow the same current row. Key presses, navigator actions and searches reach the
 * overrides here, which handle the company cases and pass other keys and buttons to TfrmMaestra.
 * While the window lives, a callback stored in VentanaEmpresas lets code outside it choose which
 * field takes the focus. The picker's answer travels through global.CodigoSeleccionado, which is
 * cleared before the window opens and read after it closes.
 */
#include "app/U_ListEmpresas.h"

#include "app/U_ArchivoEmpresa.h"
#include "app/U_CamposEmpresas.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

TfrmListEmpresas::TfrmListEmpresas(TGlobalC& global, QWidget* parent)
    : TfrmMaestra(global, parent), m_global(global), m_fuente(&global.Datos().TEmpresas) {
    setObjectName(QStringLiteral("frmListEmpresas"));
    setWindowTitle(QStringLiteral("Zarn"));
    setTitulo(QStringLiteral("Empresas "));
    using B = ui::NavigateButton;
    DBNavigator->setVisibleButtons({B::First, B::Prior, B::Next, B::Last, B::Refresh});
    Enlazar(&m_fuente, QStringLiteral("CODIGO"));
    DBNombre = campo("DBNombre", QStringLiteral("Razón Social"), QStringLiteral("NOMBRE"));
    DBNit = campo("DBNit", QStringLiteral("Nit"), QStringLiteral("NIT"));
    DBRepres = campo("DBRepres", QStringLiteral("Rep. Legal"), QStringLiteral("REPRES"));
    DBAnoFis = campo("DBAnoFis", QStringLiteral("Año Fiscal"), QStringLiteral("ANOFIS"));
    if (global.ModoConsola) {
        // The console picks the database file with a button beside its field.
        auto* fila = new QWidget(pnCampos);
        auto* capa = new QHBoxLayout(fila);
        capa->setContentsMargins(0, 0, 0, 0);
        // The field comes from editor() and not campo(), because its parent is the row widget and
        // the whole row, not the field alone, is added to the form.
        DBArchivo = editor("DBArchivo", QStringLiteral("ARCHIVO"), fila);
        BtnArchivo = new QPushButton(QStringLiteral("..."), fila);
        BtnArchivo->setObjectName(QStringLiteral("BtnArchivo"));
        // Without focus of its own, the button leaves the focus where it was when clicked; with
        // auto-default off, Return in the dialog does not press it.
        BtnArchivo->setFocusPolicy(Qt::NoFocus);
        BtnArchivo->setAutoDefault(false);
        capa->addWidget(DBArchivo, 1);
        capa->addWidget(BtnArchivo);
        AgregarCampo(QStringLiteral("Ruta Archivo"), fila);
        connect(BtnArchivo, &QPushButton::clicked, this, [this] { BtnArchivoClick(); });
    } else {
        DBArchivo = campo("DBArchivo", QStringLiteral("Ruta Archivo"), QStringLiteral("ARCHIVO"));
    }
    DBRutaLogo = campo("DBRutaLogo", QStringLiteral("Nombre Servidor"), QStringLiteral("RUTALOGO"));
    // Hiding the row takes its label away too. CampoKeyDown depends on this visibility to decide
    // which field is the last one.
    if (auto* campos = qobject_cast<QFormLayout*>(pnCampos->layout()))
        campos->setRowVisible(DBRutaLogo, !global.ServidorPredeterminado);
    DBGdDatos->setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Código"), 40},
                           {QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 250},
                           // The file this machine really opens, not the way the list writes it.
                           {QString::fromLatin1(UEmpresas::kArchivoLocal), QStringLiteral("ARCHIVO"), 240},
                           {QStringLiteral("ANOFIS"), QStringLiteral("Año"), 40}});
    ColumnasBusqueda(
        {{QStringLiteral("CODIGO"), QStringLiteral("Código")}, {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")}});
    // The callback captures this window and there is one slot for it, so it serves a single
    // company window at a time and must not outlive it.
    global.Datos().VentanaEmpresas.Enfocar = [this](UEmpresas::Campo c) { Enfocar(c); };
}

TfrmListEmpresas::~TfrmListEmpresas() {
    // Left in place, the callback would still point at the destroyed window.
    m_global.Datos().VentanaEmpresas.Enfocar = nullptr;
}

// Creates and binds a field without placing it: the caller decides where it goes, either through
// campo() or in a row of its own.
ui::DBEdit* TfrmListEmpresas::editor(const char* nombre, const QString& columna, QWidget* padre) {
    auto* edit = new ui::DBEdit(padre);
    edit->setObjectName(QString::fromLatin1(nombre));
    edit->setField(&m_fuente, columna);
    edit->setUpperCase(true);
    return edit;
}

ui::DBEdit* TfrmListEmpresas::campo(const char* nombre, const QString& etiqueta, const QString& columna) {
    ui::DBEdit* edit = editor(nombre, columna, pnCampos);
    AgregarCampo(etiqueta, edit);
    return edit;
}

void TfrmListEmpresas::BtnArchivoClick() {
    data::ClientDataSet* ds = DataSet();
    // The focus moves to the path only when ElegirArchivo answers true; otherwise it stays where
    // it was.
    if (ds && UEmpresas::ElegirArchivo(m_global, *ds))
        DBArchivo->setFocus();
}

void TfrmListEmpresas::Enfocar(UEmpresas::Campo campo) {
    using C = UEmpresas::Campo;
    switch (campo) {
    case C::Codigo:
        EdCampo1->setFocus();
        break;
    case C::Nombre:
        DBNombre->setFocus();
        break;
    case C::AnoFiscal:
        DBAnoFis->setFocus();
        break;
    case C::Archivo:
        DBArchivo->setFocus();
        break;
    case C::Ninguno:
        // With no field to point at, the window is brought forward and the focus inside it is not
        // moved.
        activateWindow();
        break;
    }
}

void TfrmListEmpresas::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    // Leaving Delete out of the visible buttons does not cover a request from elsewhere, such as a
    // key, so the action itself is aborted here before the base form handles it.
    if (boton == B::Delete)
        throw data::Abort();
    TfrmMaestra::DBNavigatorBeforeAction(boton);
}

bool TfrmListEmpresas::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    const data::ClientDataSet* ds = DataSet();
    const bool editando = ds && (ds->state() == data::State::Insert || ds->state() == data::State::Edit);
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // The last field shown saves.
    const QWidget* ultimo = DBRutaLogo->isVisibleTo(pnCampos) ? static_cast<QWidget*>(DBRutaLogo) : DBArchivo;
    // With ServidorPredeterminado set, DBRutaLogo is hidden and Return in DBArchivo posts;
    // otherwise Return in DBArchivo goes to the base form and Return in DBRutaLogo posts.
    if (editando && enter && campo == ultimo) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmMaestra::CampoKeyDown(campo, tecla);
}

// Unlike a real filter, this hides no rows: it sorts by the search column and moves to the first
// match, so "CAR" can land on "Caribe" with the other companies still listed. A dataset that is
// being edited gives false with no message.
bool TfrmListEmpresas::AplicarFiltro(const QString& texto) {
    data::ClientDataSet* ds = DataSet();
    if (!ds || ds->state() != data::State::Browse || ColumnaBusqueda() >= Columnas().size())
        return false;
    const QString& columna = Columnas()[ColumnaBusqueda()].campo;
    // The new order stays in force even when nothing matches.
    ds->setIndexFieldNames(columna);
    if (ds->locate(columna, {texto}, data::PartialKey | data::CaseInsensitive))
        return true;
    interaction::service().warning(MensajeNoEncontrado);
    return false;
}

void RegistrarListEmpresas(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The lambda keeps a reference to global, which therefore has to outlive the registration.
    ventanas.add(QStringLiteral("TfrmListEmpresas"), [&global](const QVariantMap&) {
        data::ClientDataSet& empresas = global.Datos().TEmpresas;
        if (!empresas.isActive())
            empresas.open();
        // Clearing first keeps a code chosen in an earlier window from being returned when this
        // one is closed without a choice.
        global.CodigoSeleccionado.clear();
        TfrmListEmpresas ventana(global);
        interaction::ModalResult resultado;
        resultado.accepted = ventana.exec() == QDialog::Accepted;
        resultado.values.insert(QStringLiteral("codigo"), global.CodigoSeleccionado);
        return resultado;
    });
}
