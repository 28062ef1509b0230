/*
 * Builds the windows that confirm asset exits and that return written-off assets to service, both
 * through one constructor steered by the movement type in its parameters. The document base class
 * carries the common header, grid and navigator behaviour, and the overrides add the handling of
 * the service box, the receiver box and the kind list. ActualizaLookup sets that list from the
 * current document held by Reglas(). The reactivation subclass adds a lock on the destination,
 * which it applies again after each navigator click, and the defaults of a new document.
 */
#include "documents/U_SalidasConfirma.h"

#include "app/U_GlobalC.h"
#include "documents/U_ImpresionDocumento.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TSalidasConfirma::TSalidasConfirma(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                                   TRutinaAsiento rutina, QWidget* parent)
    : TSalidasConfirma(global, globalAC, datos, ParametrosSalidasConfirma(), std::move(rutina), parent) {}

// Both windows are built here: RB in the parameters selects the reactivation's captions, extra
// list item and print layout, and other types get the confirmation's.
TSalidasConfirma::TSalidasConfirma(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                                   const TParametrosDocumento& parametros, TRutinaAsiento rutina, QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, parametros, std::move(rutina), parent) {
    const bool reactivacion = parametros.tipo == TTipoMov::RB;
    Servicio = &CajaCabecera(reactivacion ? QStringLiteral("Destinación") : QStringLiteral("Origen"), "Edservicio",
                             "btnservcio", "lblservicio", CajaServicio("DESTINO"), false);
    Recibido = &CajaCabecera(reactivacion ? QStringLiteral("Recibido por") : QStringLiteral("Recibido de"),
                             "Edrecibido", "Btnrecibido", "lblrecibido", CajaTercero("RECIBE"), false);
    Servicio->Caja->setToolTip(QStringLiteral("Servicio"));
    Recibido->Caja->setToolTip(QStringLiteral("Código de Tercero"));
    cmbtiposal = new QComboBox(pnCampos);
    cmbtiposal->setObjectName(QStringLiteral("cmbtiposal"));
    // Items follow the order of the subtypes, so index 0 is the first subtype, which
    // ActualizaLookup and a new document fall back on. The reactivation's empty item must stay
    // last because it is found by count() - 1: with three subtypes it is index 3 of 4.
    for (const TSubtipo& s : TipoDocumento(parametros.tipo).subtipos)
        cmbtiposal->addItem(QString::fromUtf8(s.titulo));
    // The reactivation's empty item keeps the kind there was.
    if (reactivacion)
        cmbtiposal->addItem(QString());
    cmbtiposal->setEnabled(false);
    AgregarCampo(QStringLiteral("Tipo"), cmbtiposal);
    TerminarCampos();
    OrdenCabecera(
        {DBPrefijo, EdCampo1, DBFecha, DBRetendoc, Servicio->Caja, Recibido->Caja, cmbtiposal, DBDetalle, DBRegistro});
    OrdenLinea({EdArticulo});
    BtnImportar = BotonOpcion("BtnImportar", QStringLiteral("Importar Artículos que no estan en Servicio"));
    BtnEliminar = BotonOpcion("BtnEliminar", QStringLiteral("Eliminar articulos de la salida"));
    const QString tipo = TipoDocumento(parametros.tipo).Codigo();
    // The type code is captured by value because the click comes long after the constructor's
    // local variable is gone.
    connect(BtnImportar, &QPushButton::clicked, this, [this, tipo] {
        Importar({{QStringLiteral("tipoBusqueda"), tipo}});
    });
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { Quitar(); });
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("nomdestino"), QStringLiteral("Destino")},
                           {QStringLiteral("COSTOT"), QStringLiteral("Total")},
                           {QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")},
                           {QStringLiteral("nomtiposal"),
                            reactivacion ? QStringLiteral("Tipo Reactiva") : QStringLiteral("Tipo Confirma")}});
    DBGdDatosDe->setColumns({{QStringLiteral("codmat"), QStringLiteral("Codigo")},
                             {QStringLiteral("desmat"), QStringLiteral("Artículo")},
                             {QStringLiteral("COSTOU"), QStringLiteral("Valor")}});
    m_layout = reactivacion ? QStringLiteral("RepAF_SalidaReactiva.fr3") : QStringLiteral("RepAF_SalidaConfirma.fr3");
}

void TSalidasConfirma::ActualizaLookup() {
    TfrmDocumento::ActualizaLookup();
    // While editing, only the base's boxes are refreshed, so a lookup cannot overwrite a kind the
    // user has chosen but not yet saved.
    if (!cmbtiposal || Editando())
        return;
    // "Baja", then the stored kind; in a reactivation a kind its list does not offer, or none,
    // shows the empty item, so that saving keeps it.
    cmbtiposal->setCurrentIndex(0);
    if (Reglas().Id().isEmpty())
        return;
    const TTipoMov tipo = Reglas().Parametros().tipo;
    // An empty title means the stored kind has no match for this movement type. The reactivation
    // then moves to its last, empty item, while the confirmation stays on index 0, set above.
    const QString titulo = TituloSubtipo(tipo, Reglas().Documento().Cabecera.value(u"TIPOSAL").toString().trimmed());
    if (!titulo.isEmpty())
        cmbtiposal->setCurrentText(titulo);
    else if (tipo == TTipoMov::RB)
        cmbtiposal->setCurrentIndex(cmbtiposal->count() - 1);
}

void TSalidasConfirma::AlEditar() {
    // Every box stays editable; the prefix gets the focus unless the user has a fixed one.
    ActualizaLookup();
}

void TSalidasConfirma::CajaSalida(TCajaCodigo& caja) {
    TfrmDocumento::CajaSalida(caja);
    // The base handles the box first, then leaving the service box, and no other, proposes the
    // receiver.
    if (&caja == Servicio)
        ProponerResponsable(*Servicio, *Recibido);
}

void TSalidasConfirma::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    // The list is closed before the base acts and reopened only for Insert, Edit and Post, so
    // every other button leaves it disabled.
    cmbtiposal->setEnabled(false);
    TfrmDocumento::DBNavigatorBeforeAction(boton);
    if (boton == B::Insert || boton == B::Edit || boton == B::Post)
        cmbtiposal->setEnabled(true);
}

void TSalidasConfirma::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmDocumento::DBNavigatorClick(boton);
    // ActualizaLookup leaves the list alone during editing, so a new document needs this reset;
    // otherwise it would start with the kind of the document shown before.
    if (boton == ui::NavigateButton::Insert)
        cmbtiposal->setCurrentIndex(0);
}

void TSalidasConfirma::Imprimir() {
    const bool reactivacion = Reglas().Parametros().tipo == TTipoMov::RB;
    // Both windows open their rows with the same function; the layout picked in the constructor
    // and the flag passed to VariablesSalida make the difference.
    ImprimirDocumento(UImpresion::AbrirSalidaConfirma, m_layout, QString(), QString(), true,
                      [this, reactivacion](const data::ClientDataSet& ds) {
                          return UImpresion::VariablesSalida(m_global, ds, reactivacion);
                      });
}

TSalidasReactiva::TSalidasReactiva(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                                   TRutinaAsiento rutina, QWidget* parent)
    : TSalidasConfirma(global, globalAC, datos, ParametrosSalidasReactiva(), std::move(rutina), parent) {
    // Needed here as well as after clicks, so that the lock holds before the navigator is first
    // used. The base constructor has already created Servicio.
    FijarDestinacion();
}

void TSalidasReactiva::FijarDestinacion() {
    // Only ADMIN chooses where the assets return.
    const bool admin = m_global.UsuarioNombre == u"ADMIN";
    // The box and its button are locked together, since either one alone would still let the
    // destination be changed. The name is compared exactly, capitals included.
    Servicio->Caja->setReadOnly(!admin);
    Servicio->Boton->setEnabled(admin);
}

// The lock is set after the base click, so it overrides whatever state that click left in the box
// and button. Only Insert goes on to fill in defaults.
void TSalidasReactiva::DBNavigatorClick(ui::NavigateButton boton) {
    TSalidasConfirma::DBNavigatorClick(boton);
    FijarDestinacion();
    if (boton != ui::NavigateButton::Insert)
        return;
    // The user's own warehouse, else the main one.
    QString bodega = m_global.LeeVariable(QStringLiteral("BODEGA") + m_global.UsuarioNombre).trimmed();
    // For login USR1 the variable read first is BODEGAUSR1; GAF_SERBODEGA is read only if that one
    // is blank after trimming.
    if (bodega.isEmpty())
        bodega = m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed();
    // Read-only stops typing, not setText, so the default also reaches users who cannot change it.
    // The label is refreshed by hand because the user has not left the box.
    Servicio->Caja->setText(bodega);
    Servicio->ActualizarEtiqueta(m_global);
    Recibido->Limpiar();
}

void TSalidasReactiva::AbrirSelector(TCajaCodigo& caja) {
    // The button's enabled state doubles as the lock, so a request for the service selector that
    // comes by another route is dropped too. Other boxes pass to the base.
    if (&caja == Servicio && !Servicio->Boton->isEnabled())
        return;
    TSalidasConfirma::AbrirSelector(caja);
}

void RegistrarSalidasConfirma(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    // The factories run later and hold references, so global, globalAC and datos must outlive the
    // registered windows.
    ventanas.Registrar(QStringLiteral("TSalidasConfirma"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TSalidasConfirma(global, globalAC, datos, {}, padre);
    });
    ventanas.Registrar(QStringLiteral("TSalidasReactiva"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TSalidasReactiva(global, globalAC, datos, {}, padre);
    });
}
