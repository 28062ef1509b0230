/*
 * Presents the files of one asset as a list and as a record with a picture, leaving file and
 * search work to TReglasImagen. AsignarActivo must set the asset before FormShow, which passes it
 * to the rules to open the rows. From then on, navigation, searches and the switch to the record
 * view end in Actualizalockup, which redraws the date and picture from the current row. Inserting
 * follows its own path, since a new row has no stored picture to show. On acceptance the chosen
 * row travels back to the caller through two fields of TGlobalC.
 */
#include "register/U_Imagenes.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/Jpeg.h"
#include "register/U_EntradasMaterial.h"
#include "register/U_ReglasImagen.h"

#include <QAction>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Galeria Imagenes");

} // namespace

TImagenes::TImagenes(TGlobalC& global, TDatosAc& datosAc, TReglasImagen& reglas, QWidget* parent)
    : TfrmMaestra(global, parent), m_global(global), m_reglas(reglas) {
    setObjectName(QStringLiteral("TImagenes"));
    setWindowTitle(kTitulo);
    setTitulo(kTitulo);
    data::DataSource& fuente = datosAc.DImagen;
    // The id is the record's key: an edit or a deletion needs a stored row. It is not shown.
    Enlazar(&fuente, QStringLiteral("IMAGENID"));
    EdCampo1->setReadOnly(true);
    // Hiding the whole form row removes the label together with the edit, while the edit itself
    // stays bound to the key.
    if (auto* campos = qobject_cast<QFormLayout*>(pnCampos->layout()))
        campos->setRowVisible(EdCampo1, false);
    DBGdDatos->setColumns({{QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("NOMBRE"), QStringLiteral("Nombre Archivo")},
                           {QStringLiteral("EXTENSION"), QStringLiteral("Extensión")},
                           {QStringLiteral("Descrip"), QStringLiteral("Descripción")}});
    ColumnasBusqueda({{QStringLiteral("NOMBRE"), QStringLiteral("Nombre")}});

    lblFecha = new QLabel(pnCampos);
    lblFecha->setObjectName(QStringLiteral("lblFecha"));
    AgregarCampo(QStringLiteral("Fecha"), lblFecha);
    DBTitulo = new ui::DBEdit(pnCampos);
    DBTitulo->setObjectName(QStringLiteral("DBTitulo"));
    DBTitulo->setField(&fuente, QStringLiteral("NOMBRE"));
    DBTitulo->setToolTip(QStringLiteral("Nombre de la Imagen"));
    ui::makeUpperCase(DBTitulo);
    AgregarCampo(QStringLiteral("Nombre"), DBTitulo);
    DBDescripcion = new ui::DBMemo(pnCampos);
    DBDescripcion->setObjectName(QStringLiteral("DBDescripcion"));
    DBDescripcion->setField(&fuente, QStringLiteral("OBSERVA"));
    AgregarCampo(QStringLiteral("Descripción"), DBDescripcion);
    pnImagen = new QGroupBox(QStringLiteral("ESPACIO IMAGEN"), pnCampos);
    pnImagen->setObjectName(QStringLiteral("pnImagen"));
    auto* area = new QVBoxLayout(pnImagen);
    Imagen = new QLabel(pnImagen);
    Imagen->setObjectName(QStringLiteral("Imagen"));
    Imagen->setToolTip(QStringLiteral("Doble clic para insertar imagen"));
    Imagen->setAlignment(Qt::AlignCenter);
    Imagen->setMinimumSize(240, 150);
    area->addWidget(Imagen);
    AgregarCampo(QString(), pnImagen);
    pnImagen->setEnabled(false);

    ExportarArchivo1 = popMenu->addAction(QStringLiteral("Exportar Archivo"));
    ExportarArchivo1->setObjectName(QStringLiteral("ExportarArchivo1"));
    AbrirArchivo1 = popMenu->addAction(QStringLiteral("Abrir Archivo"));
    AbrirArchivo1->setObjectName(QStringLiteral("AbrirArchivo1"));
    connect(ExportarArchivo1, &QAction::triggered, this, [this] { m_reglas.Exportar(); });
    connect(AbrirArchivo1, &QAction::triggered, this, [this] { m_reglas.AbrirArchivo(); });
    // Follows each state change the source reports, so the picture box is enabled during an insert
    // or edit and disabled again afterwards.
    connect(&fuente, &data::DataSource::stateChanged, this, [this] { HabilitarImagen(); });
    // The rules receive a pointer to this window, so the window has to exist for as long as they
    // use it.
    m_reglas.AsignarVista(this);
}

void TImagenes::FormShow() {
    TfrmMaestra::FormShow();
    // Column 0 is NOMBRE, the one search column the constructor registers.
    elegirColumna(0);
    m_reglas.Abrir(m_matId);
    lbltitulo->setText(kTitulo);
    LimpiarImagen();
    HabilitarImagen();
}

void TImagenes::HabilitarImagen() {
    pnImagen->setEnabled(Editando());
}

void TImagenes::LimpiarImagen() {
    Imagen->clear();
}

// A null FECHA, or the absence of a dataset, shows today's date; a row being inserted without a
// date therefore displays the current day.
void TImagenes::MostrarFecha() {
    const data::ClientDataSet* ds = DataSet();
    const QVariant fecha = ds ? ds->value(u"FECHA") : QVariant();
    lblFecha->setText(TLib::FechaMDA(fecha.isNull() ? QDate::currentDate() : fecha.toDateTime().date()));
}

// Clears the picture first, so that leaving early on a closed or empty dataset, or on a row with
// no IMAGENID, cannot leave the previous row's picture on screen.
void TImagenes::Actualizalockup() {
    LimpiarImagen();
    HabilitarImagen();
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->value(u"IMAGENID").isNull())
        return;
    // A blank file name means the row has no file, so its content is not requested.
    if (!ds->value(u"NOMBREARCHIVO").toString().trimmed().isEmpty())
        cargarImagenBlob();
    MostrarFecha();
}

// Draws whatever kind of content the rules report: a picture is decoded from its bytes, a marker
// is loaded as a ready pixmap, and nothing at all empties the label.
void TImagenes::cargarImagenBlob() {
    const TContenidoImagen contenido = m_reglas.Contenido();
    switch (contenido.tipo) {
    case TContenidoImagen::Tipo::Imagen:
        // Stretches the picture to the label's size without keeping its proportions; the marker
        // below is drawn at its own size instead.
        Imagen->setScaledContents(true);
        Imagen->setPixmap(QPixmap::fromImage(ui::decodePicture(contenido.bytes)));
        break;
    case TContenidoImagen::Tipo::Marcador:
        Imagen->setScaledContents(false);
        Imagen->setPixmap(QPixmap(contenido.marcador));
        break;
    case TContenidoImagen::Tipo::Ninguno:
        LimpiarImagen();
        break;
    }
}

void TImagenes::ImagenDblClick() {
    // The editing test comes first, so no file is asked for while browsing, and the picture is
    // redrawn only when ElegirArchivo succeeds.
    if (Editando() && m_reglas.ElegirArchivo())
        cargarImagenBlob();
}

void TImagenes::btnListaClick() {
    TfrmMaestra::btnListaClick();
    // The mode is read after the base class has handled the click, so the refresh happens when the
    // record view is the one now showing.
    if (!ModoLista())
        Actualizalockup();
}

void TImagenes::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorBeforeAction(boton);
    using B = ui::NavigateButton;
    // Insert, Edit and Delete each map to their own permission code; for other buttons the code
    // stays empty and no permission is checked here. Deleting, for example, asks for "374".
    const QString permiso = boton == B::Insert   ? QStringLiteral("371")
                            : boton == B::Edit   ? QStringLiteral("372")
                            : boton == B::Delete ? QStringLiteral("374")
                                                 : QString();
    if (!permiso.isEmpty() && !m_global.TienePermiso(permiso))
        throw data::Abort();
}

// Runs after the base handling, since what is drawn depends on the row and state the action left
// behind.
void TImagenes::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    if (boton == B::Insert) {
        // The rules prepare the new row before MostrarFecha reads its FECHA.
        m_reglas.NuevaImagen();
        LimpiarImagen();
        MostrarFecha();
        DBTitulo->setFocus();
    } else if (boton == B::Edit) {
        DBTitulo->setFocus();
    } else {
        // Other buttons may have moved to another row or ended the edit, so the record area is
        // rebuilt.
        Actualizalockup();
    }
    HabilitarImagen();
}

// Stores the current row's id and full file name in the globals, which the registration below
// returns as the dialog's result. The name and extension are joined with no separator, so the dot
// must come from EXTENSION: "FOTO " and ".JPG" give "FOTO.JPG".
void TImagenes::btnExportaClick() {
    if (const data::ClientDataSet* ds = DataSet(); ds && ds->isActive() && !ds->isEmpty()) {
        m_global.CodigoSeleccionado = ds->value(u"IMAGENID").toString();
        m_global.NombreSeleccionado =
            ds->value(u"NOMBRE").toString().trimmed() + ds->value(u"EXTENSION").toString().trimmed();
    }
    accept();
}

bool TImagenes::AplicarFiltro(const QString& texto) {
    const data::ClientDataSet* ds = DataSet();
    // A search runs only while browsing, so it cannot disturb a row being inserted or edited;
    // false is returned without consulting the rules.
    if (!ds || ds->state() != data::State::Browse || Columnas().isEmpty())
        return false;
    const bool hallado = m_reglas.Buscar(Columnas()[ColumnaBusqueda()].campo, texto);
    if (ModoLista())
        lbltitulo->setText(m_reglas.DescripcionFiltro().isEmpty()
                               ? kTitulo
                               : QStringLiteral("Modo Filtrado: ") + m_reglas.DescripcionFiltro());
    // The search may have changed the current row, which the record view must then reflect.
    if (!ModoLista())
        Actualizalockup();
    return hallado;
}

// Enter moves from the title to the description and, from the start of the description, saves.
// Returning true consumes the key, so it does not also act on the field.
bool TImagenes::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    const int k = tecla->key();
    if (Editando() && campo == DBTitulo && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        DBDescripcion->setFocus(Qt::TabFocusReason);
        return true;
    }
    // With the cursor at position 0 the key posts the record; at position 5 it is left to the
    // memo, where Enter breaks the line.
    if (campo == DBDescripcion && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_F11)) {
        // Elsewhere in the text these keys act on the text.
        if (!Editando() || DBDescripcion->textCursor().position() != 0)
            return false;
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmMaestra::CampoKeyDown(campo, tecla);
}

bool TImagenes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Imagen && event->type() == QEvent::MouseButtonDblClick) {
        ImagenDblClick();
        return true;
    }
    return TfrmMaestra::eventFilter(watched, event);
}

void RegistrarImagenes(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc,
                       TReglasImagen& reglas) {
    // The factory and result functions hold references, so global, datosAc and reglas must outlive
    // the registration.
    ventanas.addDialog<TImagenes>(
        QStringLiteral("TImagenes"),
        [&global, &datosAc, &reglas] { return std::make_unique<TImagenes>(global, datosAc, reglas); },
        [](TImagenes& ventana, const QVariantMap& argumentos) {
            // Without a "matid" argument this assigns an invalid QVariant, replacing the asset of
            // the previous opening.
            ventana.AsignarActivo(argumentos.value(QStringLiteral("matid")));
        },
        [&global](TImagenes&) {
            return QVariantMap{{QStringLiteral("codigo"), global.CodigoSeleccionado},
                               {QStringLiteral("nombre"), global.NombreSeleccionado}};
        });
}

void RegistrarEntradaImagenes(TEntradasMaterial& entradas) {
    // The window name and the "matid" key must match those used in RegistrarImagenes, as they are
    // linked only by text.
    entradas.Registrar(TEntradaMaterial::Imagenes,
                       {.Disponible = [](const TActivoActual& activo) { return activo.HayActivo(); },
                        .Ejecutar =
                            [](const TActivoActual& activo) {
                                interaction::service().showModal(QStringLiteral("TImagenes"),
                                                                 {{QStringLiteral("matid"), activo.MatId()}});
                            }});
}
