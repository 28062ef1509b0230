/*
 * Runs the window of exit documents, whose kind decides which header panels, line boxes, marks and
 * printed layouts apply. The kind is held twice, as the code in TIPOSAL and as a position in
 * cmbtiposal, and the two correspond because the list is filled in the order of the subtypes.
 * ActualizaLookup sets the controls from the stored code with the list's signals blocked, while a
 * change by the user goes through TipoCambiado at once and TipoSalida when the list loses the
 * focus. Printing picks a layout by the stored code and passes a dataset and a variable handler to
 * the report. Several methods reuse the one dataset of Reglas().General(), so its rows last only
 * until the next of them opens it.
 */
#include "documents/U_Salidas.h"

#include "documents/U_ImpresionDocumento.h"
#include "documents/U_ReglasSalidas.h"
#include "documents/U_TiposMov.h"

#include "app/U_DatosC.h"
#include "app/U_Formulario.h"
#include "app/U_GlobalC.h"
#include "app/U_Reporte.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "posting/U_GlobalAC.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// Positions of the kind list.
constexpr int kBaja = 0;
// These numbers must agree with the order of the subtypes of TTipoMov::SA, since the list is
// filled by walking them. Inserting or moving a subtype means changing them too.
constexpr int kComodato = 4;
constexpr int kVenta = 10;

namespace salida {

using TTipo = TFormulario::TTipo;

// Describes one date of the loan as a text field inside GrpComodato, so it is shown and hidden
// with that group.
TFormulario::TCampo Fecha(const char* nombre, const QString& titulo, const char* columna) {
    return {.tipo = TTipo::Texto, .nombre = nombre, .titulo = titulo, .dentro = "GrpComodato", .columna = columna};
}

// The kind of exit, its marks, the kind of write-off and the loan's document.
const TFormulario::TCampo kCabecera[] = {
    {.tipo = TTipo::Lista, .nombre = "cmbtiposal", .titulo = QStringLiteral("Tipo")},
    {.tipo = TTipo::Casilla, .nombre = "ChkTrasEnt", .titulo = QStringLiteral("Traslado entre Entidades")},
    {.tipo = TTipo::Casilla,
     .nombre = "DBChkImplementacion",
     .titulo = QStringLiteral("Implementación"),
     .columna = "IMPLEMENTACION",
     .valores = {QStringLiteral("S"), QStringLiteral("N")},
     .alLado = true},
    {.tipo = TTipo::Panel, .nombre = "pnlTipoBaja"},
    {.tipo = TTipo::Lista,
     .nombre = "DBCmbTipoBaja",
     .titulo = QStringLiteral("Tipo Baja"),
     .dentro = "pnlTipoBaja",
     .columna = "TIPOBAJA",
     .opciones = {QString(), QStringLiteral("Terminacion Comodato"), QStringLiteral("Garantia"),
                  QStringLiteral("Destruccion"), QStringLiteral("Remate"), QStringLiteral("Donacion"),
                  QStringLiteral("Transferencia sin Contraprestaciones")}},
    {.tipo = TTipo::Grupo, .nombre = "GrpComodato"},
    {.tipo = TTipo::Texto,
     .nombre = "DBNumDoc",
     .titulo = QStringLiteral("Num. Doc."),
     .dentro = "GrpComodato",
     .columna = "NUMDOC",
     .largo = 20},
    Fecha("DBFechaIni", QStringLiteral("Fecha Inicial"), "FECHAINI"),
    Fecha("DBFechaFin", QStringLiteral("Fecha Final"), "FECHAFIN"),
};

// The file attached to the document, with the buttons that choose it and show it.
const TFormulario::TCampo kArchivo[] = {
    {.tipo = TTipo::Texto,
     .nombre = "DBArchivo",
     .titulo = QStringLiteral("Archivo"),
     .columna = "ARCHIVO",
     .largo = 50,
     .mayusculas = true,
     .soloLectura = true},
    {.tipo = TTipo::Boton,
     .nombre = "btnArchivo",
     .titulo = QStringLiteral("..."),
     .herramienta = true,
     .alLado = true},
    {.tipo = TTipo::Boton,
     .nombre = "btnVerArchivo",
     .titulo = QStringLiteral("Ver"),
     .herramienta = true,
     .alLado = true},
};

} // namespace salida

} // namespace

TSalidas::TSalidas(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                   QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosSalida(), std::move(rutina), parent),
      m_chalecos(global.Datos().BDActual) {
    TDocumento& d = Reglas().Documento();
    Servicio = &CajaCabecera(QStringLiteral("Destinación"), "Edservicio", "btnservicio", "lblservicio",
                             CajaServicio("DESTINO"), false);
    Recibido = &CajaCabecera(QStringLiteral("Recibido por"), "Edrecibido", "btnrecibido", "lblrecibido",
                             CajaTercero("RECIBE"), false);

    const TFormulario cabecera(pnCampos, salida::kCabecera, &d.DCabecera);
    cabecera.EnFilas(pnCampos);
    cmbtiposal = cabecera.Campo<QComboBox>("cmbtiposal");
    const bool circular = m_global.LeeVariable(QStringLiteral("GCIRCULAR030")).trimmed() == u"S";
    // When GCIRCULAR030 is not "S" the sale keeps its row with a blank caption. Leaving the row
    // out would shift the ones after it, and a list position would no longer match the subtype
    // with the same index.
    for (const TSubtipo& s : TipoDocumento(TTipoMov::SA).subtipos)
        cmbtiposal->addItem(QLatin1String(s.codigo) == u"PV" && !circular ? QString() : QString::fromUtf8(s.titulo));
    // The kind can be changed only during an edit; ActualizaLookup and DBNavigatorClick set this
    // again from Editando().
    cmbtiposal->setEnabled(false);
    ChkTrasEnt = cabecera.Campo<QCheckBox>("ChkTrasEnt");
    DBChkImplementacion = cabecera.Campo<ui::DBCheckBox>("DBChkImplementacion");
    DBCmbTipoBaja = cabecera.Campo<ui::DBComboBox>("DBCmbTipoBaja");
    DBCmbTipoBaja->setEditable(true);
    DBCmbTipoBaja->setTypedText(true);
    pnlTipoBaja = cabecera.Campo("pnlTipoBaja");
    GrpComodato = cabecera.Campo<QGroupBox>("GrpComodato");

    Area = &CajaCabecera(QStringLiteral("Área Adm."), "edtAreaAdm", "btnAreaAdm", "lblAreaAdm",
                         {"TAread", "AREAD", "AREADID", "CODAREAD", "NOMAREAD", QStringLiteral("AREADID")}, false);
    // The box's parent is the whole row with its caption and button, so hiding the parent removes
    // them together. The buyer and the account are handled the same way.
    pnlArea = Area->Caja->parentWidget();
    pnlArea->setObjectName(QStringLiteral("pnlArea"));
    Comprador = &CajaCabecera(QStringLiteral("Comprador"), "EdComprador", "btnComprador", "lblComprador",
                              CajaTercero("COMPRADOR"), false);
    pnlComprador = Comprador->Caja->parentWidget();
    pnlComprador->setObjectName(QStringLiteral("pnlComprador"));
    const TFormulario archivo(pnCampos, salida::kArchivo, &d.DCabecera);
    archivo.EnFilas(pnCampos);
    DBArchivo = archivo.Campo<ui::DBEdit>("DBArchivo");
    btnArchivo = archivo.Campo<QToolButton>("btnArchivo");
    btnVerArchivo = archivo.Campo<QToolButton>("btnVerArchivo");
    connect(btnArchivo, &QToolButton::clicked, this, [this] { ElegirArchivo(); });
    connect(btnVerArchivo, &QToolButton::clicked, this, [this] {
        // Both the recorded name and the full path chosen in this window are passed, because the
        // record alone does not say where a newly chosen file lies.
        USalidas::AbrirAdjunto(m_global, DBArchivo->text(), Reglas().Documento().Ventana.ArchivoElegido, Editando());
        DBArchivo->setFocus();
    });

    Ubicacion = &CajaLinea(QStringLiteral("Ubicación"), "EditUbica", "btnUbicacion", "lblUbicacion",
                           CajaUbicacion("UBICACIONID"));
    CuentaDb = &CajaLinea(QStringLiteral("Cuenta DB"), "EdCtaDb", "btnCtaDb", "lblCtaDb",
                          {"TCodcontable", "PLANCUENTAS", "PUCID", "CODIGO", "NOMBRE", QStringLiteral("CTADB")});
    pnlCuenta = CuentaDb->Caja->parentWidget();
    pnlCuenta->setObjectName(QStringLiteral("pnlCuenta"));
    TerminarCampos();
    DBDetalle->setMaxLength(2000);
    MostrarCampo(lblSerial, false);
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBRetendoc, Servicio->Caja, Recibido->Caja, cmbtiposal, DBCmbTipoBaja,
                   Area->Caja, Comprador->Caja, DBDetalle, DBRegistro});
    OrdenLinea({EdArticulo, Ubicacion->Caja, CuentaDb->Caja});
    Btnacta = BotonOpcion("Btnacta", QStringLiteral("Imprimir Acta de Salida"));
    BtnImprimir1 = BotonOpcion("BtnImprimir1", QStringLiteral("Imprimir Salida Con depreciacion y Costo neto"));
    BtnImportar = BotonOpcion("BtnImportar", QStringLiteral("Importar Artículos que no estan en Servicio"));
    BtnEliminar = BotonOpcion("BtnEliminar", QStringLiteral("Eliminar articulos de la salida"));
    connect(BtnImportar, &QPushButton::clicked, this, [this] {
        // Into service the candidates come from a posted entry; otherwise the checklist's own search.
        if (Reglas().Documento().Cabecera.value(u"TIPOSAL").toString().trimmed() == u"ES") {
            if (Reglas().PermiteImportar())
                interaction::service().showModal(QStringLiteral("TImportarArtEnt"),
                                                 {{QStringLiteral("idDocumento"), Reglas().Id()}});
            // The import dialog gets only the document's id and works outside this window's
            // datasets, so both are read again to show its result. This also happens when the
            // import was not allowed.
            DataSetDe()->refresh();
            DataSet()->refresh();
            EnfocarLista();
            return;
        }
        Importar({}, false);
    });
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { Quitar(); });
    connect(BtnImprimir1, &QPushButton::clicked, this, [this] { ImprimirCostoNeto(); });
    FormatoBajas1 = Popmenu->addAction(QStringLiteral("Imprimir Formato Bajas"));
    FormatoBajas1->setObjectName(QStringLiteral("FormatoBajas1"));
    ActaPorteArmas1 = Popmenu->addAction(QStringLiteral("Imprimir Acta de Compromiso Porte Armas de Fuego y Munición"));
    ActaPorteArmas1->setObjectName(QStringLiteral("ActaPorteArmas1"));
    ActaArmas1 =
        Popmenu->addAction(QStringLiteral("Imprimir Acta de Asignación Arma de Fuego y Elementos de Protección"));
    ActaArmas1->setObjectName(QStringLiteral("ActaArmas1"));
    connect(FormatoBajas1, &QAction::triggered, this, [this] { ImprimirFormatoBajas(); });
    connect(ActaPorteArmas1, &QAction::triggered, this, [this] { ImprimirActaArmas(false); });
    connect(ActaArmas1, &QAction::triggered, this, [this] { ImprimirActaArmas(true); });
    // The acts of weapons are offered to ADMIN or with their rights, the write-off format to "BJ".
    DBGdDatos->beforePopup = [this, menu = DBGdDatos->beforePopup] {
        const bool admin = m_global.UsuarioNombre.trimmed().compare(u"ADMIN", Qt::CaseInsensitive) == 0;
        // Decided each time the menu is asked for, because the current document, and with it the
        // kind, may have changed since the last time.
        FormatoBajas1->setVisible(TipoActual() == u"BJ");
        ActaPorteArmas1->setVisible(admin || m_global.ConsultaPermiso(QStringLiteral("X05")));
        ActaArmas1->setVisible(admin || m_global.ConsultaPermiso(QStringLiteral("X06")));
        // The earlier handler was copied into the lambda before being replaced, and it still
        // decides whether the menu opens. One must therefore be in place before this assignment.
        return menu();
    };
    connect(Btnacta, &QPushButton::clicked, this, [this] { ImprimirActa(); });
    // Connected only after the list has been filled. Adding the first item to an empty combo box
    // makes it current and emits this signal, which would run TipoCambiado before the window is
    // ready.
    connect(cmbtiposal, &QComboBox::currentIndexChanged, this, [this](int i) { TipoCambiado(i); });
    cmbtiposal->installEventFilter(this);
    ColumnasListas({{QStringLiteral("nomdestino"), QStringLiteral("Destino")}},
                   {{QStringLiteral("nomtiposal"), QStringLiteral("Tipo Salida")}});
    // These two functions let a control be read by its object name at the moment of the call. A
    // name that is not found gives false for a check box and -1 for a list.
    d.Ventana.Marcada = [this](const QString& caja) {
        const auto* c = findChild<QCheckBox*>(caja);
        return c && c->isChecked();
    };
    d.Ventana.Posicion = [this](const QString& caja) {
        const auto* c = findChild<QComboBox*>(caja);
        return c ? c->currentIndex() : -1;
    };
    // While the base constructor runs, a virtual call cannot reach this override, so the first
    // load is made here. It has to come last, as it uses nearly all the controls created above.
    ActualizaLookup();
}

void TSalidas::ElegirArchivo() {
    if (!Editando())
        return;
    interaction::FileRequest pedido;
    pedido.title = QStringLiteral("Abrir Archivos Imagenes de Novedades");
    pedido.folder = QDir::homePath();
    pedido.filters = {QStringLiteral("Todos (*.pdf *.doc *.docx *.xls *.xlsx *.jpeg *.jpg *.bmp *.png *.ico)"),
                      QStringLiteral("PDF (*.pdf)"), QStringLiteral("Word (*.doc *.docx)"),
                      QStringLiteral("Excel (*.xls *.xlsx)"),
                      QStringLiteral("Imagenes (*.jpeg *.jpg *.bmp *.png *.ico)")};
    // A cancelled dialog returns no path; the record and the path chosen earlier then stay as they
    // were, and only the focus moves.
    if (const std::optional<QString> ruta = interaction::service().chooseFile(pedido)) {
        // The file keeps its own path (the file system tells case apart); the record its name.
        Reglas().Documento().Ventana.ArchivoElegido = ruta->trimmed();
        // For a file "Acta uno.pdf" in some folder, ArchivoElegido keeps the whole path as written
        // and ARCHIVO receives "ACTA UNO.PDF". The upper-case name could not be used to find the
        // file where case matters.
        DataSet()->setValue(u"ARCHIVO", QFileInfo(ruta->trimmed()).fileName().toUpper());
    }
    DBArchivo->setFocus();
}

void TSalidas::MostrarVenta(bool visible) {
    // The buyer lies in the header and the account in the line, but both belong to a sale and are
    // switched together.
    MostrarCampo(pnlComprador, visible);
    MostrarCampo(pnlCuenta, visible);
}

void TSalidas::TipoCambiado(int posicion) {
    const bool baja = posicion == kBaja;
    // The two marks belong to a write-off, so any other kind clears and disables them. Going from
    // position 0 to 4, for example, unticks ChkTrasEnt, turns an IMPLEMENTACION of "S" into "N"
    // and shows the loan group.
    if (!baja) {
        ChkTrasEnt->setChecked(false);
        // This mark is bound to a column, so it is cleared through the dataset, and only during an
        // edit. The test for "S" avoids writing to a record that has nothing to clear.
        if (Editando() && DataSet()->value(u"IMPLEMENTACION").toString() == u"S")
            DataSet()->setValue(u"IMPLEMENTACION", QStringLiteral("N"));
    }
    ChkTrasEnt->setEnabled(baja);
    DBChkImplementacion->setEnabled(baja);
    MostrarCampo(GrpComodato, posicion == kComodato);
}

void TSalidas::TipoSalida() {
    // Completes what TipoCambiado leaves open, above all the write-off panel, which is shown by
    // the caption of the current row and not by its position.
    const int posicion = cmbtiposal->currentIndex();
    MostrarCampo(pnlTipoBaja, cmbtiposal->currentText() == u"Baja");
    MostrarCampo(GrpComodato, posicion == kComodato);
    // With any other value the buyer and the account are left as ActualizaLookup last set them.
    if (m_global.LeeVariable(QStringLiteral("GCIRCULAR030")).trimmed() == u"S") {
        MostrarVenta(posicion == kVenta);
        if (posicion == kVenta)
            MostrarCampo(GrpComodato, false);
    }
}

void TSalidas::ActualizaLookup() {
    {
        // Without the blocker, setting the list would run TipoCambiado, which could untick the
        // mark and write "N" to IMPLEMENTACION while a document is merely being shown. The inner
        // scope ends the blocking before the base call.
        const QSignalBlocker bloqueo(cmbtiposal);
        cmbtiposal->setCurrentIndex(kBaja);
    }
    ChkTrasEnt->setEnabled(false);
    DBChkImplementacion->setEnabled(false);
    MostrarCampo(pnlTipoBaja, false);
    TfrmDocumento::ActualizaLookup();
    MostrarCampo(pnlArea, m_global.ManejaAreas);
    const data::ClientDataSet& c = Reglas().Documento().Cabecera;
    // An open dataset with a row but no TRANSAID still counts as no document, and the kind is then
    // treated as empty.
    const bool hay = c.isActive() && !c.isEmpty() && !c.value(u"TRANSAID").isNull();
    const QString tipo = hay ? c.value(u"TIPOSAL").toString().trimmed() : QString();
    const auto subtipos = TipoDocumento(TTipoMov::SA).subtipos;
    // A code that matches no subtype, or an empty one, leaves the list at position 0 as set above.
    for (std::size_t i = 0; i < subtipos.size(); ++i)
        if (!tipo.isEmpty() && tipo == QLatin1String(subtipos[i].codigo)) {
            const QSignalBlocker bloqueo(cmbtiposal);
            cmbtiposal->setCurrentIndex(static_cast<int>(i));
        }
    // The code is tested and not the list position, because position 0 is also where the list
    // rests when there is no kind. With an empty code the list stands at the write-off, yet its
    // marks stay disabled and its panel hidden.
    const bool baja = tipo == u"BJ";
    ChkTrasEnt->setEnabled(baja);
    DBChkImplementacion->setEnabled(baja);
    MostrarCampo(pnlTipoBaja, baja);
    MostrarCampo(GrpComodato, tipo == u"CO");
    // A sale shows its buyer and account whatever GCIRCULAR030 says.
    MostrarVenta(tipo == u"PV");
    // ChkTrasEnt is declared without a column, so nothing fills it by itself and TRASENT has to be
    // copied into it here. Without a document it is unticked.
    ChkTrasEnt->setChecked(hay && c.value(u"TRASENT").toString().trimmed() == u"S");
    cmbtiposal->setEnabled(Editando());
}

void TSalidas::AlEditar() {
    // The prefix stays open (unless the user is bound to one); leaving it keeps the number.
    ActualizaLookup();
}

void TSalidas::ActualizaLookupDe() {
    TfrmDocumento::ActualizaLookupDe();
    lblSerial->clear();
}

void TSalidas::DBNavigatorDeClick(ui::NavigateButton boton) {
    TfrmDocumento::DBNavigatorDeClick(boton);
    // Forgetting the last asset here lets the warning on its tenure appear again when the same
    // asset is typed on another line.
    m_avisado.clear();
    // A new line shows the account only when the kind in the list is a sale. With GCIRCULAR030 at
    // any other value the panel keeps the state given by ActualizaLookup.
    if (boton == ui::NavigateButton::Insert && m_global.LeeVariable(QStringLiteral("GCIRCULAR030")).trimmed() == u"S")
        MostrarCampo(pnlCuenta, cmbtiposal->currentIndex() == kVenta);
}

void TSalidas::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmDocumento::DBNavigatorClick(boton);
    cmbtiposal->setEnabled(Editando());
    if (boton == ui::NavigateButton::Insert) {
        // The new exit keeps the kind shown.
        TipoCambiado(cmbtiposal->currentIndex());
        // Neither step would run by itself at this point: the list position has not changed, so
        // there is no signal, and the list has not lost the focus. Both are called by hand so that
        // the panels fit the kind shown.
        TipoSalida();
    }
}

void TSalidas::CajaSalida(TCajaCodigo& caja) {
    TfrmDocumento::CajaSalida(caja);
    if (&caja == Ubicacion) {
        UbicacionInexistente(caja);
        return;
    }
    // A service typed proposes its responsible as the receiver (none when it has none).
    if (&caja == Servicio)
        ProponerResponsable(caja, *Recibido);
}

void TSalidas::AbrirSelector(TCajaCodigo& caja) {
    if (&caja != Comprador && &caja != Area && &caja != CuentaDb) {
        TfrmDocumento::AbrirSelector(caja);
        return;
    }
    const bool linea = &caja == CuentaDb;
    // The account is stored in the line and the other two in the header, so each box needs its own
    // dataset to be in edit. Otherwise the request is dropped without a message.
    if (!(linea ? EditandoDe() : Editando()))
        return;
    // The buyer among every third party; the area and the account reopened on the code typed.
    caja.AbrirSelector(m_global, &caja == Comprador ? QVariantMap{{QStringLiteral("terceros"), QStringLiteral("todos")}}
                                                    : caja.ArgumentosCodigo());
    // A choice from the list does not count as leaving the box, so the exit step is run here for
    // the new code.
    CajaSalida(caja);
}

void TSalidas::SelectorArticulo() {
    if (cmbtiposal->currentIndex() != kVenta) {
        TfrmDocumento::SelectorArticulo();
        return;
    }
    data::ClientDataSet& bienes = Reglas().General();
    USalidas::AbrirBienesParaVenta(m_global, bienes);
    // Cleared before the list opens, so that closing it without a choice does not leave the code
    // of an earlier selection for ArticuloElegido.
    m_global.CodigoSeleccionado.clear();
    m_global.MostrarSeleccion7(bienes, QStringLiteral("Material"), {QStringLiteral("DESMAT"), QStringLiteral("CODIGO")},
                               {QStringLiteral("Descripción"), QStringLiteral("Código")}, {});
    ArticuloElegido();
}

void TSalidas::AlArticulo(const QString& matId) {
    // Once per asset typed: leaving the box again does not repeat it.
    if (matId == m_avisado)
        return;
    // Noted before the warning is shown, because the focus set back on the box leads to another
    // exit with the same asset. That second pass ends at the comparison above.
    m_avisado = matId;
    if (USalidas::AvisoTenencia(m_global, matId, cmbtiposal->currentIndex(), cmbtiposal->currentText()))
        EdArticulo->setFocus();
}

void TSalidas::AlAsentar(bool asentar) {
    // A reversal arrives with asentar false and sends no mail.
    if (asentar)
        envioCorreoSalidaServicio();
}

bool TSalidas::eventFilter(QObject* watched, QEvent* event) {
    // The panels are arranged when the user leaves the list, so they do not jump while he steps
    // through the kinds. The event still goes on to the base.
    if (watched == cmbtiposal && event->type() == QEvent::FocusOut && isVisible())
        TipoSalida();
    return TfrmDocumento::eventFilter(watched, event);
}

QString TSalidas::TipoActual() const {
    // The code is trimmed because a column of fixed width may return it padded, and the
    // comparisons with codes such as "ES" or "BJ" are exact.
    return m_reglas.Documento().Cabecera.value(u"TIPOSAL").toString().trimmed();
}

void TSalidas::Imprimir() {
    // Only the exit into service has a layout of its own here; a sale or a loan prints with the
    // same layout as a write-off.
    const QString archivo =
        TipoActual() == u"ES" ? QStringLiteral("RepAF_Salida.fr3") : QStringLiteral("RepAF_SalidaBaja.fr3");
    ImprimirDocumento(UImpresion::AbrirReporteSalida, archivo, QStringLiteral("Salidas -  ") + archivo, {}, true,
                      VariablesPropias());
}

void TSalidas::ImprimirCostoNeto() {
    // The choice falls the other way round from Imprimir: the write-off has its own layout and the
    // remaining kinds share the other. A sale thus prints with RepAF_SalidaBaja.fr3 there and with
    // RepAF_SalidaDCN.fr3 here.
    const QString archivo =
        TipoActual() == u"BJ" ? QStringLiteral("RepAF_SalidaBajaDCN.fr3") : QStringLiteral("RepAF_SalidaDCN.fr3");
    ImprimirDocumento(UImpresion::AbrirReporteSalida, archivo, QStringLiteral("Salidas -  ") + archivo, {}, true,
                      VariablesPropias());
}

void TSalidas::ImprimirActa() {
    // The act keeps the name its layout gives.
    ImprimirDocumento(UImpresion::AbrirActaSalida, QStringLiteral("RepAF_ActadeSalida.fr3"), QString(),
                      QStringLiteral("SA"), true, VariablesPropias());
}

void TSalidas::ImprimirFormatoBajas() {
    // Without a document there is nothing to report, so the method ends in silence. A document
    // that is not yet posted gets a warning instead.
    if (Reglas().Id().isEmpty())
        return;
    if (!Reglas().Asentado()) {
        interaction::service().warning(QStringLiteral("Debe Asentar la Salida"));
        EnfocarLista();
        return;
    }
    data::ClientDataSet& datos = Reglas().General();
    // The dataset is opened before the report call because the variables are worked out from its
    // rows as well.
    UImpresion::AbrirFormatoBajas(datos, Reglas().Id());
    MostrarReporteDocumento(m_global, QStringLiteral("RepAF_BajaBienesInd.fr3"),
                            QStringLiteral("Reporte Baja de Bienes - RepAF_BajaBienesInd.fr3"),
                            {{QStringLiteral("Data1"), &datos}},
                            UImpresion::Variables(m_global, m_globalAC.Encabezado, datos));
    EnfocarLista();
}

void TSalidas::ImprimirActaArmas(bool elementos) {
    if (!Reglas().PuedeImprimir()) {
        EnfocarLista();
        return;
    }
    // The same dialog serves both acts and is told which one by "A1" or "A2". Unless it is
    // accepted, nothing is opened or printed.
    const interaction::ModalResult r = interaction::service().showModal(
        QStringLiteral("TImpActasSalidas"),
        {{QStringLiteral("acta"), elementos ? QStringLiteral("A2") : QStringLiteral("A1")}});
    if (!r.accepted)
        return;
    data::ClientDataSet& datos = Reglas().General();
    if (!elementos) {
        UImpresion::AbrirActaPorteArmas(datos, Reglas().Id());
        MostrarReporteDocumento(
            m_global, QStringLiteral("RepAF_ActaSalidaPorteArmas.fr3"),
            QStringLiteral("Acta de Compromiso Porte Armas de Fuego y Munición - RepAF_ActaSalidaPorteArmas.fr3"),
            {{QStringLiteral("Data1"), &datos}},
            UImpresion::VariablesActaArmas(m_global, m_globalAC.Encabezado, datos, nullptr));
        EnfocarLista();
        return;
    }
    UImpresion::AbrirActaArmas(datos, Reglas().Id());
    // The vests need a dataset of their own, since General() already holds the weapons and the
    // report reads both at the same time.
    UImpresion::AbrirChalecos(m_global, m_chalecos, Reglas().Id());
    // Tested only once both datasets are open, because an act with vests and no weapons, or the
    // reverse, is still worth printing. The warning appears when neither has anything to show.
    if (!USalidas::TieneArmasOChalecos(datos, m_chalecos)) {
        interaction::service().warning(
            QStringLiteral("El Reporte no Tiene Activos de Tipo Armamento o Tipo Chaleco. "));
        EnfocarLista();
        return;
    }
    MostrarReporteDocumento(
        m_global, QStringLiteral("RepAF_ActaSalidaArmasyElementos.fr3"),
        QStringLiteral(
            "Acta de Asignación Armas de Fuego y Elementos de Protección- RepAF_ActaSalidaArmasyElementos.fr3"),
        {{QStringLiteral("Data1"), &datos}, {QStringLiteral("DataRepChaleco"), &m_chalecos}},
        UImpresion::VariablesActaArmas(m_global, m_globalAC.Encabezado, datos, &m_chalecos));
    EnfocarLista();
}

std::function<report::VariableHandler(const data::ClientDataSet&)> TSalidas::VariablesPropias() const {
    // The function returned refers to this window for the globals and the heading, so it must not
    // be kept after the window is gone. The dataset is supplied by whoever prints.
    return [this](const data::ClientDataSet& datos) {
        return UImpresion::VariablesSalida(m_global, m_globalAC.Encabezado, datos);
    };
}

void TSalidas::envioCorreoSalidaServicio() {
    // The mail is prepared with the shared dataset of General(), so nothing placed there earlier
    // can be relied on after a posting.
    const QString id = Reglas().Id();
    if (id.isEmpty())
        return;
    UImpresion::CorreoSalidaServicio(m_global, m_globalAC.Encabezado, Reglas().General(), id,
                                     QStringLiteral("RepAF_Salida.fr3"));
}

void RegistrarSalidas(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    // No routine is given, and the constructor hands the empty one on to TfrmDocumento. The
    // captured references must remain valid for as long as the window can be created.
    ventanas.Registrar(QStringLiteral("TSalidas"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TSalidas(global, globalAC, datos, {}, padre);
    });
}
