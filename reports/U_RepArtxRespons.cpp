/*
 * Prints the assets held by each responsible person and mails them the same report as a PDF. One
 * table describes the form; the constructor builds it and keeps pointers to the fields, and
 * OpcionesResponsable and ParametrosCorreo read these afresh at each click. Printing opens the
 * data and then prints or previews it. Mailing calls back into ImprimirCorreo for each person,
 * which goes through imprimirInven with the preview off and exports to a file. The flag
 * m_mostrarVista is shared by both paths, so mailing has to turn it on again at the end.
 */
#include "reports/U_RepArtxRespons.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "platform/report/ReportOutput.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

using TTipo = TFormulario::TTipo;

using UCamposReporte::Casilla;
using UCamposReporte::Codigo;

// The names are the keys by which the constructor finds the fields, as plain strings with
// irregular capitals (chkhoja, ChkFecha). A renamed entry must be changed in the lookups and in
// the Return list too, and the compiler does not notice a mismatch.
const TFormulario::TCampo kCamposArtxRespons[] = {
    {.tipo = TTipo::Grupo, .nombre = "GrpRango", .titulo = QStringLiteral("Rango a imprimir"), .porFila = 2},
    Codigo("Edresponsableini", "btnresponsableini", QStringLiteral("Responsable inicial"), "TTerceros", "GrpRango"),
    Codigo("Edresponsablefin", "btnresponsablefin", QStringLiteral("Responsable final"), "TTerceros", "GrpRango"),
    Codigo("EdArticuloini", "BtnArticuloIni", QStringLiteral("Artículo Inicial"), "TMaterial", "GrpRango"),
    Codigo("EdArticulofin", "BtnArticulofin", QStringLiteral("Artículo Final"), "TMaterial", "GrpRango"),
    Codigo("EdGrupoini", "BtnGrupoini", QStringLiteral("Grupo Inicial"), "TGrupmat", "GrpRango", false),
    Codigo("Edgrupofin", "Btngrupofin", QStringLiteral("Grupo Final"), "TGrupmat", "GrpRango", false),
    {.tipo = TTipo::Fecha, .nombre = "EdFecha", .titulo = QStringLiteral("Fecha de Corte"), .dentro = "GrpRango"},
    {.tipo = TTipo::Texto,
     .nombre = "Edtitulo",
     .titulo = QStringLiteral("Titulo "),
     .dentro = "GrpRango",
     .mayusculas = true},
    Codigo("EdCiudad", "Bciudad", QStringLiteral("Ciudad"), "TCiudane", "GrpRango", true, "lbnomciudad"),
    Codigo("EdZona", "BtnZona", QStringLiteral("Zona"), "TZonas", "GrpRango", true, "lblNomZona"),
    {.tipo = TTipo::Grupo, .nombre = "GrpOpciones", .titulo = QStringLiteral("Opciones"), .porFila = 2},
    Casilla("chkhoja", QStringLiteral("Imprimir una hoja por Responsable")),
    Casilla("chkcaract", QStringLiteral("Imprimir características")),
    Casilla("chkOrdenarCodMat", QStringLiteral("Ordenar por código de Material")),
    Casilla("chkOrdenarServMat", QStringLiteral("Ordenar por Servicio de Material")),
    Casilla("chkValdesval", QStringLiteral("Imprimir Valor Valorizaciones / Desvalorizaciones")),
    Casilla("chktodos", QStringLiteral("Mostrar Todos los Artículos")),
    Casilla("ChkMostrarBajas", QStringLiteral("Incluir Artículos con bajas")),
    Casilla("ChkIncluirBajaConf", QStringLiteral("Incluir Confirmación de Bajas")),
    Casilla("ChkSoloArtExc", QStringLiteral("Incluir Artículos Excluidos")),
    Casilla("chkArtBod", QStringLiteral("Incluir Artículos en Bodega")),
    Casilla("chkNIIF", QStringLiteral("Imprimir solo valores NIIF")),
    Casilla("chkDetComp", QStringLiteral("Detallar Componentes")),
    Casilla("ChkFecha", QStringLiteral("Incluir Fecha de Corte")),
    Casilla("ChkValorNeto", QStringLiteral("Imprimir Con Valor Neto")),
    Casilla("chkSoloEmpleados", QStringLiteral("Imprimir solo Inventario de Empleados")),
    Casilla("chkReenviarCorreo", QStringLiteral("Reenviar correos de fecha actual")),
    Casilla("chkDescrip", QStringLiteral("Imprimir Descripción")),
    // The mailing: the template, the send-date limit and the two picture buttons.
    {.tipo = TTipo::Grupo, .nombre = "GrpCorreo", .titulo = QStringLiteral("Correo")},
    Codigo("Edplantilla", "Btnplantilla", QStringLiteral("Plantilla Correo"), "TPlantilla", "GrpCorreo"),
    {.tipo = TTipo::Fecha,
     .nombre = "edFechaEnvio",
     .titulo = QStringLiteral("Enviar Correo Con Fecha Envío Menor a"),
     .dentro = "GrpCorreo"},
    {.tipo = TTipo::Boton, .nombre = "BtnCorreo", .dentro = "GrpCorreo"},
    {.tipo = TTipo::Boton, .nombre = "BitBtn1", .dentro = "GrpCorreo", .alLado = true},
};

} // namespace

TRepArtxRespons::TRepArtxRespons(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepArtxRespons"), QStringLiteral("Bienes por Responsable"), parent) {
    const TFormulario& forma = Formar(kCamposArtxRespons);
    TRango& responsables = Rango("Edresponsableini", "Edresponsablefin");
    responsables.argumentos = {{QStringLiteral("terceros"), QStringLiteral("empleados")}};
    // OpcionesResponsable and ParametrosCorreo read both limits through this pointer, so the range
    // object must stay in place as long as the dialog lives.
    m_responsables = &responsables;
    Rango("EdArticuloini", "EdArticulofin");
    Rango("EdGrupoini", "Edgrupofin");
    forma.Campo<QLineEdit>("EdGrupoini")->setMaxLength(15);
    forma.Campo<QLineEdit>("Edgrupofin")->setMaxLength(15);
    m_fecha = forma.Campo<QLineEdit>("EdFecha");
    // Disabled until ChkFecha is ticked; the handler below fills and clears it.
    m_fecha->setEnabled(false);
    m_ciudad = Rango("EdCiudad").inicio;
    m_zona = Rango("EdZona").inicio;
    m_nomCiudad = forma.Campo<QLabel>("lbnomciudad");
    m_nomZona = forma.Campo<QLabel>("lblNomZona");
    const auto casilla = [&forma](const char* nombre) { return forma.Campo<QCheckBox>(nombre); };
    m_hoja = casilla("chkhoja");
    m_caract = casilla("chkcaract");
    m_ordenarCodigo = casilla("chkOrdenarCodMat");
    m_ordenarServicio = casilla("chkOrdenarServMat");
    m_valDesval = casilla("chkValdesval");
    m_todos = casilla("chktodos");
    m_mostrarBajas = casilla("ChkMostrarBajas");
    m_bajaConf = casilla("ChkIncluirBajaConf");
    m_soloExc = casilla("ChkSoloArtExc");
    m_artBod = casilla("chkArtBod");
    m_detComp = casilla("chkDetComp");
    m_conFecha = casilla("ChkFecha");
    m_valorNeto = casilla("ChkValorNeto");
    m_soloEmpleados = casilla("chkSoloEmpleados");
    m_reenviar = casilla("chkReenviarCorreo");
    m_descrip = casilla("chkDescrip");
    Rango("Edplantilla").abrirEnCodigo = false;
    m_plantilla = forma.Campo<QLineEdit>("Edplantilla");
    m_plantilla->setMaxLength(6);
    // The default template is kept per user, as the user name is part of the variable's name: for
    // a user ANA it reads GPLANTILLAEANA. The length limit is already set, so a longer stored
    // value is cut to 6 characters.
    m_plantilla->setText(m_global.LeeVariable(QStringLiteral("GPLANTILLAE") + m_global.UsuarioNombre));
    m_fechaEnvio = forma.Campo<QLineEdit>("edFechaEnvio");
    auto* correo = forma.Campo<QPushButton>("BtnCorreo");
    correo->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    correo->setToolTip(QStringLiteral("Enviar Correos"));
    auto* fechas = forma.Campo<QPushButton>("BitBtn1");
    fechas->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    fechas->setToolTip(QString::fromUtf8("Fechas de Envío"));
    CrearImprimir();
    CrearCancelar();
    Disponer({forma.Raiz()});
    OrdenRetorno(forma.Campos(
        {"Edresponsableini", "Edresponsablefin", "EdArticuloini",      "EdArticulofin",     "EdGrupoini",
         "Edgrupofin",       "EdFecha",          "Edtitulo",           "EdCiudad",          "EdZona",
         "chkhoja",          "chkcaract",        "chkOrdenarCodMat",   "chkOrdenarServMat", "chkValdesval",
         "chktodos",         "ChkMostrarBajas",  "ChkIncluirBajaConf", "ChkSoloArtExc",     "chkArtBod",
         "chkNIIF",          "chkDetComp",       "ChkFecha",           "chkSoloEmpleados",  "chkReenviarCorreo",
         "chkDescrip"}));
    // ChkValorNeto and the mailing fields are not in the list above, so they get their steps one
    // by one: net value to employees only, and template to send date to the first check box.
    SiguienteRetorno(m_valorNeto, m_soloEmpleados);
    SiguienteRetorno(m_plantilla, m_fechaEnvio);
    SiguienteRetorno(m_fechaEnvio, m_hoja);
    connect(correo, &QPushButton::clicked, this, [this] { BtnCorreoClick(); });
    connect(fechas, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    SiguienteRetorno(m_descrip, m_imprimir);

    // Both depend on another box: written-off assets on chktodos, and confirmed write-offs on
    // ChkMostrarBajas.
    m_mostrarBajas->setEnabled(false);
    m_bajaConf->setEnabled(false);
    // Either change of chktodos clears the three boxes, then enables the ones that fit the new
    // state. Clearing a ticked m_mostrarBajas fires its own handler, which also clears and
    // disables m_bajaConf, so no hidden choice reaches the options.
    connect(m_todos, &QCheckBox::toggled, this, [this](bool marcada) {
        for (QCheckBox* c : {m_mostrarBajas, m_soloExc, m_artBod})
            c->setChecked(false);
        m_mostrarBajas->setEnabled(marcada);
        m_soloExc->setEnabled(!marcada);
        m_artBod->setEnabled(!marcada);
    });
    connect(m_mostrarBajas, &QCheckBox::toggled, this, [this](bool marcada) {
        m_bajaConf->setChecked(false);
        m_bajaConf->setEnabled(marcada);
        ActualizarSaltos();
    });
    // Each order box unticks the other and disables it while ticked itself.
    for (const auto& [propia, otra] :
         {std::pair{m_ordenarCodigo, m_ordenarServicio}, std::pair{m_ordenarServicio, m_ordenarCodigo}})
        connect(propia, &QCheckBox::toggled, this, [this, otra = otra](bool marcada) {
            // The other box is normally unticked already, since ticking it would have disabled
            // this one. Setting an unchanged state emits no signal, so the two handlers do not set
            // each other off.
            otra->setChecked(false);
            otra->setEnabled(!marcada);
            ActualizarSaltos();
        });
    // Ticking proposes today's date, for example 05/03/2024; unticking empties the field so that
    // no old date stays behind.
    connect(m_conFecha, &QCheckBox::toggled, this, [this](bool marcada) {
        m_fecha->setEnabled(marcada);
        if (marcada)
            m_fecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        else
            m_fecha->clear();
    });
    for (const auto& [caja, etiqueta, tabla] :
         {std::tuple{m_ciudad, m_nomCiudad, "CIUDANE"}, std::tuple{m_zona, m_nomZona, "ZONAS"}}) {
        // The captures copy the three values, because the tuples they come from exist only while
        // the loop runs and the lambda is called long after.
        const auto nombre = [this, caja = caja, etiqueta = etiqueta, tabla = tabla] {
            etiqueta->setText(m_global
                                  .BuscarCampo(caja->text(), QString::fromLatin1(tabla), QStringLiteral("NOMBRE"),
                                               QStringLiteral("CODIGO"))
                                  .trimmed());
        };
        connect(caja, &QLineEdit::editingFinished, this, nombre);
        // A code the picker wrote (not typed) names itself at once.
        connect(caja, &QLineEdit::textChanged, this, [caja = caja, nombre] {
            // Typing sets the modified flag and setText clears it, so a typed code is looked up
            // once, on editingFinished, and not at each keystroke.
            if (!caja->isModified())
                nombre();
        });
    }
    // Replaces two of the steps set by the fixed Return list, so it has to come after it.
    ActualizarSaltos();
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

// Keeps Return from landing on a disabled box. With the code order ticked, the service order box
// is disabled and Return goes to the print button; with ChkMostrarBajas unticked, it skips the
// confirmation box in the same way. It reads the enabled and checked states, so handlers must
// change those before calling it. The casts give both branches of each choice one pointer type.
void TRepArtxRespons::ActualizarSaltos() {
    SiguienteRetorno(m_ordenarCodigo,
                     m_ordenarServicio->isEnabled() ? m_ordenarServicio : static_cast<QWidget*>(m_imprimir));
    SiguienteRetorno(m_mostrarBajas, m_mostrarBajas->isChecked() ? m_bajaConf : static_cast<QWidget*>(m_imprimir));
}

// Showing the dialog turns the preview back on, whatever an earlier mailing left in the flag.
void TRepArtxRespons::AlMostrar() {
    m_mostrarVista = true;
}

// Brings the focus back to the cut-off date when the user leaves it with a date that is not
// accepted. The event still goes on to the base class.
bool TRepArtxRespons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_fecha && event->type() == QEvent::FocusOut && m_fecha->isEnabled()) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup menu also takes the focus away, but the
        // user has not left the field then, so the date is not checked.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason &&
            !UDatosArtxRespons::FechaCorteValida(m_fecha->text()))
            m_fecha->setFocus();
    }
    return TDialogoReporte::eventFilter(watched, event);
}

UDatosArtxRespons::TOpciones TRepArtxRespons::OpcionesResponsable() const {
    UDatosArtxRespons::TOpciones o;
    o.comunes = Opciones();
    // Set after the shared options are copied in, since that assignment would overwrite it.
    o.comunes.detallarComponentes = m_detComp->isChecked();
    o.responsableIni = m_responsables->inicio->text();
    o.responsableFin = m_responsables->fin->text();
    o.ciudad = m_ciudad->text();
    o.zona = m_zona->text();
    o.fechaCorte = m_fecha->text();
    o.hoja = m_hoja->isChecked();
    o.caracteristicas = m_caract->isChecked();
    o.mostrarBajas = m_mostrarBajas->isChecked();
    o.incluirExcluidos = m_soloExc->isChecked();
    o.ordenarCodigo = m_ordenarCodigo->isChecked();
    o.ordenarServicio = m_ordenarServicio->isChecked();
    o.todos = m_todos->isChecked();
    o.valorizaciones = m_valDesval->isChecked();
    o.incluirBodega = m_artBod->isChecked();
    o.conFecha = m_conFecha->isChecked();
    o.valorNeto = m_valorNeto->isChecked();
    o.soloEmpleados = m_soloEmpleados->isChecked();
    o.descripcion = m_descrip->isChecked();
    o.incluirBajaConfirmada = m_bajaConf->isChecked();
    return o;
}

void TRepArtxRespons::BtnimprimirClick() {
    const UDatosArtxRespons::TOpciones o = OpcionesResponsable();
    // The focus filter only moves the focus back and does not cancel a click, so the date is
    // checked again before any data is opened. Without ChkFecha the date is not looked at.
    if (o.conFecha && !UDatosArtxRespons::FechaCorteValida(o.fechaCorte)) {
        m_fecha->setFocus();
        return;
    }
    Ejecutar([&] { return UDatosArtxRespons::Abrir(m_global, o); },
             [&] { UDatosArtxRespons::Imprimir(m_global, o, m_mostrarVista); });
}

// Prints one range of people with the other choices as they stand in the dialog, for callers that
// supply their own destination. It changes a copy of the options, so the fields on screen keep
// their values. The data is printed only if it opened, and false means that one of the two steps
// failed.
bool TRepArtxRespons::imprimirInven(const QString& nitDesde, const QString& nitHasta, const TDestinoReporte& destino) {
    UDatosArtxRespons::TOpciones o = OpcionesResponsable();
    o.responsableIni = nitDesde;
    o.responsableFin = nitHasta;
    o.ambosLimites = true;
    // The cut-off date is switched off here even when ChkFecha is ticked, and the description is
    // on even when its box is not.
    o.conFecha = false;
    o.descripcion = true;
    return UDatosArtxRespons::Abrir(m_global, o) && UDatosArtxRespons::Imprimir(m_global, o, m_mostrarVista, destino);
}

UDatosEnvioInvResp::TParametros TRepArtxRespons::ParametrosCorreo() const {
    return {.responsableIni = m_responsables->inicio->text(),
            .responsableFin = m_responsables->fin->text(),
            .plantilla = m_plantilla->text(),
            .fechaEnvio = m_fechaEnvio->text(),
            .reenviar = m_reenviar->isChecked(),
            .soloEmpleados = m_soloEmpleados->isChecked()};
}

// Makes the PDF for one person and tells the mailing how it went. The result of imprimirInven is
// ignored, because false alone cannot tell a report that was never prepared from an export that
// failed; the two flags and the row count can.
UDatosEnvioInvResp::TImpresion TRepArtxRespons::ImprimirCorreo(const QString& nit, const QString& pdf) {
    using UDatosEnvioInvResp::TImpresion;
    // Stays off for the whole batch; BtnCorreoClick turns it on again when the mailing ends.
    m_mostrarVista = false;
    // Removes a file left at this path earlier, so that finding one after the export speaks for
    // the new PDF.
    QFile::remove(pdf);
    // A reference to the program's shared data set, not a copy: the counts below see the rows as
    // they are after imprimirInven has opened the data.
    const data::ClientDataSet& filas = m_global.Datos().QGeneral;
    bool preparado = false, exportado = false;
    imprimirInven(nit, nit, [&](const report::PreparedReport& reporte) {
        preparado = true;
        // Having no rows is not an error: nothing is exported, and the caller gets SinFilas
        // instead of FalloExportacion.
        if (filas.recordCount() == 0)
            return true;
        try {
            // An export error is turned into false here, so it ends as FalloExportacion for this
            // person instead of leaving the method as an exception.
            report::exportPdf(reporte, pdf);
        } catch (const std::exception&) {
            return false;
        }
        exportado = QFileInfo::exists(pdf);
        return exportado;
    });
    // Tested first, because without a prepared report the row count says nothing about this
    // person.
    if (!preparado)
        return TImpresion::Detener;
    if (filas.recordCount() == 0)
        return TImpresion::SinFilas;
    return exportado ? TImpresion::Exportado : TImpresion::FalloExportacion;
}

// Runs the mailing as the print step of Ejecutar, with a first step that simply agrees because
// there is nothing to open beforehand. The parameters are a copy taken at the start, so when the
// callback unticks the resend box the current run keeps its value and only the next click sees the
// change.
void TRepArtxRespons::BtnCorreoClick() {
    const UDatosEnvioInvResp::TParametros p = ParametrosCorreo();
    bool completo = false;
    Ejecutar([] { return true; },
             [&] {
                 completo = UDatosEnvioInvResp::Enviar(
                     m_global, p, [this](const QString& nit, const QString& pdf) { return ImprimirCorreo(nit, pdf); },
                     [this] { m_reenviar->setChecked(false); });
             });
    m_mostrarVista = true;
    // Shown only if Enviar ran and returned true; a run that stops early leaves completo false and
    // ends without this message.
    if (completo)
        interaction::service().message(QStringLiteral("Proceso Finalizado"));
}

void TRepArtxRespons::BitBtn1Click() {
    const interaction::ModalResult r = interaction::service().showModal(UDatosEnvioInvResp::kFiltro);
    // Closing the filter without accepting gives 0, and a missing value also converts to 0. This
    // method does not stop on it but passes it on like 1 and 2.
    const int opcion = r.values.value(QStringLiteral("opcion")).toInt();
    const UDatosEnvioInvResp::TParametros p = ParametrosCorreo();
    const UDatosArtxRespons::TOpciones o = OpcionesResponsable();
    Ejecutar([] { return true; },
             [&] {
                 // The report variables are worked out only when ImprimirFechas hands over its
                 // rows, using the dialog options read before the run.
                 UDatosEnvioInvResp::ImprimirFechas(m_global, p, opcion, [this, &o](const report::DataSource& filas) {
                     return UDatosArtxRespons::Variables(m_global, o, filas);
                 });
             });
}

void RegistrarRepArtxRespons(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepArtxRespons>(ventanas, QStringLiteral("TRepArtxRespons"), global);
}
