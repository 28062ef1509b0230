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

// A code entry with its name label beside it.
QWidget* ConNombre(QWidget* campo, QLabel* nombre) {
    auto* fila = new QWidget(campo->parentWidget());
    auto* l = new QHBoxLayout(fila);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(campo);
    l->addWidget(nombre, 1);
    return fila;
}

} // namespace

TRepArtxRespons::TRepArtxRespons(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepArtxRespons"), QStringLiteral("Bienes por Responsable"), parent) {
    TRango& responsables = CrearRango("Edresponsableini", "Edresponsablefin", "btnresponsableini", "btnresponsablefin",
                                      QStringLiteral("TTerceros"), true);
    responsables.argumentos = {{QStringLiteral("terceros"), QStringLiteral("empleados")}};
    m_responsables = &responsables;
    const TRango& articulos = CrearRango("EdArticuloini", "EdArticulofin", "BtnArticuloIni", "BtnArticulofin",
                                         QStringLiteral("TMaterial"), true);
    const TRango& grupos =
        CrearRango("EdGrupoini", "Edgrupofin", "BtnGrupoini", "Btngrupofin", QStringLiteral("TGrupmat"), false);
    grupos.inicio->setMaxLength(15);
    grupos.fin->setMaxLength(15);
    m_fecha = new QLineEdit(this);
    m_fecha->setObjectName(QStringLiteral("EdFecha"));
    m_fecha->setInputMask(QStringLiteral("00/00/9999;_"));
    m_fecha->clear();
    m_fecha->setEnabled(false);
    m_fecha->installEventFilter(this);
    CrearTitulo();
    const TRango& ciudad = CrearCampo("EdCiudad", "Bciudad", QStringLiteral("TCiudane"), true);
    const TRango& zona = CrearCampo("EdZona", "BtnZona", QStringLiteral("TZonas"), true);
    m_ciudad = ciudad.inicio;
    m_zona = zona.inicio;
    m_nomCiudad = new QLabel(this);
    m_nomCiudad->setObjectName(QStringLiteral("lbnomciudad"));
    m_nomZona = new QLabel(this);
    m_nomZona->setObjectName(QStringLiteral("lblNomZona"));
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir"),
                   {{QStringLiteral("Responsable inicial"), ConBoton(responsables.inicio, responsables.botonInicio)},
                    {QStringLiteral("Responsable final"), ConBoton(responsables.fin, responsables.botonFin)},
                    {QStringLiteral("Artículo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
                    {QStringLiteral("Artículo Final"), ConBoton(articulos.fin, articulos.botonFin)},
                    {QStringLiteral("Grupo Inicial"), ConBoton(grupos.inicio, grupos.botonInicio)},
                    {QStringLiteral("Grupo Final"), ConBoton(grupos.fin, grupos.botonFin)},
                    {QStringLiteral("Fecha de Corte"), m_fecha},
                    {QStringLiteral("Titulo "), m_titulo},
                    {QStringLiteral("Ciudad"), ConNombre(ConBoton(ciudad.inicio, ciudad.botonInicio), m_nomCiudad)},
                    {QStringLiteral("Zona"), ConNombre(ConBoton(zona.inicio, zona.botonInicio), m_nomZona)}});
    m_hoja = CrearCasilla("chkhoja", QStringLiteral("Imprimir una hoja por Responsable"), false);
    m_caract = CrearCasilla("chkcaract", QStringLiteral("Imprimir características"), false);
    m_ordenarCodigo = CrearCasilla("chkOrdenarCodMat", QStringLiteral("Ordenar por código de Material"), false);
    m_ordenarServicio = CrearCasilla("chkOrdenarServMat", QStringLiteral("Ordenar por Servicio de Material"), false);
    m_valDesval =
        CrearCasilla("chkValdesval", QStringLiteral("Imprimir Valor Valorizaciones / Desvalorizaciones"), false);
    m_todos = CrearCasilla("chktodos", QStringLiteral("Mostrar Todos los Artículos"), false);
    m_mostrarBajas = CrearCasilla("ChkMostrarBajas", QStringLiteral("Incluir Artículos con bajas"), false);
    m_bajaConf = CrearCasilla("ChkIncluirBajaConf", QStringLiteral("Incluir Confirmación de Bajas"), false);
    m_soloExc = CrearCasilla("ChkSoloArtExc", QStringLiteral("Incluir Artículos Excluidos"), false);
    m_artBod = CrearCasilla("chkArtBod", QStringLiteral("Incluir Artículos en Bodega"), false);
    CrearNiif(QStringLiteral("Imprimir solo valores NIIF"));
    m_detComp = CrearCasilla("chkDetComp", QStringLiteral("Detallar Componentes"), false);
    m_conFecha = CrearCasilla("ChkFecha", QStringLiteral("Incluir Fecha de Corte"), false);
    m_valorNeto = CrearCasilla("ChkValorNeto", QStringLiteral("Imprimir Con Valor Neto"), false);
    m_soloEmpleados = CrearCasilla("chkSoloEmpleados", QStringLiteral("Imprimir solo Inventario de Empleados"), false);
    m_reenviar = CrearCasilla("chkReenviarCorreo", QStringLiteral("Reenviar correos de fecha actual"), false);
    m_descrip = CrearCasilla("chkDescrip", QStringLiteral("Imprimir Descripción"), false);
    QGroupBox* caja = CajaOpciones({m_hoja, m_caract, m_ordenarCodigo, m_ordenarServicio, m_valDesval, m_todos,
                                    m_mostrarBajas, m_bajaConf, m_soloExc, m_artBod, m_niif, m_detComp, m_conFecha,
                                    m_valorNeto, m_soloEmpleados, m_reenviar, m_descrip});
    // The mailing: the template, the send-date limit and the two picture buttons.
    TRango& plantilla = CrearCampo("Edplantilla", "Btnplantilla", QStringLiteral("TPlantilla"), true);
    plantilla.abrirEnCodigo = false;
    m_plantilla = plantilla.inicio;
    m_plantilla->setMaxLength(6);
    m_plantilla->setText(m_global.LeeVariable(QStringLiteral("GPLANTILLAE") + m_global.UsuarioNombre));
    m_fechaEnvio = new QLineEdit(this);
    m_fechaEnvio->setObjectName(QStringLiteral("edFechaEnvio"));
    m_fechaEnvio->setInputMask(QStringLiteral("00/00/9999;_"));
    m_fechaEnvio->clear();
    m_fechaEnvio->installEventFilter(this);
    auto* correo = new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QString(), this);
    correo->setObjectName(QStringLiteral("BtnCorreo"));
    correo->setToolTip(QStringLiteral("Enviar Correos"));
    correo->setAutoDefault(false);
    auto* fechas = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString(), this);
    fechas->setObjectName(QStringLiteral("BitBtn1"));
    fechas->setToolTip(QString::fromUtf8("Fechas de Envío"));
    fechas->setAutoDefault(false);
    auto* botonesCorreo = new QWidget(this);
    auto* filaBotones = new QHBoxLayout(botonesCorreo);
    filaBotones->setContentsMargins(0, 0, 0, 0);
    filaBotones->addWidget(correo);
    filaBotones->addWidget(fechas);
    filaBotones->addStretch();
    QGroupBox* cajaCorreo = CajaCampos(
        QStringLiteral("Correo"), {{QStringLiteral("Plantilla Correo"), ConBoton(m_plantilla, plantilla.botonInicio)},
                                   {QString::fromUtf8("Enviar Correo Con Fecha Envío Menor a"), m_fechaEnvio},
                                   {QString(), botonesCorreo}});
    CrearImprimir();
    CrearCancelar();
    Disponer({rango, caja, cajaCorreo});
    OrdenRetorno({responsables.inicio,
                  responsables.fin,
                  articulos.inicio,
                  articulos.fin,
                  grupos.inicio,
                  grupos.fin,
                  m_fecha,
                  m_titulo,
                  m_ciudad,
                  m_zona,
                  m_hoja,
                  m_caract,
                  m_ordenarCodigo,
                  m_ordenarServicio,
                  m_valDesval,
                  m_todos,
                  m_mostrarBajas,
                  m_bajaConf,
                  m_soloExc,
                  m_artBod,
                  m_niif,
                  m_detComp,
                  m_conFecha,
                  m_soloEmpleados,
                  m_reenviar,
                  m_descrip});
    SiguienteRetorno(m_valorNeto, m_soloEmpleados);
    SiguienteRetorno(m_plantilla, m_fechaEnvio);
    SiguienteRetorno(m_fechaEnvio, m_hoja);
    connect(correo, &QPushButton::clicked, this, [this] { BtnCorreoClick(); });
    connect(fechas, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    SiguienteRetorno(m_descrip, m_imprimir);

    m_mostrarBajas->setEnabled(false);
    m_bajaConf->setEnabled(false);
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
            otra->setChecked(false);
            otra->setEnabled(!marcada);
            ActualizarSaltos();
        });
    connect(m_conFecha, &QCheckBox::toggled, this, [this](bool marcada) {
        m_fecha->setEnabled(marcada);
        if (marcada)
            m_fecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        else
            m_fecha->clear();
    });
    for (const auto& [caja, etiqueta, tabla] :
         {std::tuple{m_ciudad, m_nomCiudad, "CIUDANE"}, std::tuple{m_zona, m_nomZona, "ZONAS"}}) {
        const auto nombre = [this, caja = caja, etiqueta = etiqueta, tabla = tabla] {
            etiqueta->setText(m_global
                                  .BuscarCampo(caja->text(), QString::fromLatin1(tabla), QStringLiteral("NOMBRE"),
                                               QStringLiteral("CODIGO"))
                                  .trimmed());
        };
        connect(caja, &QLineEdit::editingFinished, this, nombre);
        // A code the picker wrote (not typed) names itself at once.
        connect(caja, &QLineEdit::textChanged, this, [caja = caja, nombre] {
            if (!caja->isModified())
                nombre();
        });
    }
    ActualizarSaltos();
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

void TRepArtxRespons::ActualizarSaltos() {
    SiguienteRetorno(m_ordenarCodigo,
                     m_ordenarServicio->isEnabled() ? m_ordenarServicio : static_cast<QWidget*>(m_imprimir));
    SiguienteRetorno(m_mostrarBajas, m_mostrarBajas->isChecked() ? m_bajaConf : static_cast<QWidget*>(m_imprimir));
}

void TRepArtxRespons::AlMostrar() {
    m_mostrarVista = true;
}

bool TRepArtxRespons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_fecha && event->type() == QEvent::FocusOut && m_fecha->isEnabled()) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(event)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason &&
            !UDatosArtxRespons::FechaCorteValida(m_fecha->text()))
            m_fecha->setFocus();
    }
    return TDialogoReporte::eventFilter(watched, event);
}

UDatosArtxRespons::TOpciones TRepArtxRespons::OpcionesResponsable() const {
    UDatosArtxRespons::TOpciones o;
    o.comunes = Opciones();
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
    if (o.conFecha && !UDatosArtxRespons::FechaCorteValida(o.fechaCorte)) {
        m_fecha->setFocus();
        return;
    }
    Ejecutar([&] { return UDatosArtxRespons::Abrir(m_global, o); },
             [&] { UDatosArtxRespons::Imprimir(m_global, o, m_mostrarVista); });
}

bool TRepArtxRespons::imprimirInven(const QString& nitDesde, const QString& nitHasta, const TDestinoReporte& destino) {
    UDatosArtxRespons::TOpciones o = OpcionesResponsable();
    o.responsableIni = nitDesde;
    o.responsableFin = nitHasta;
    o.ambosLimites = true;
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

UDatosEnvioInvResp::TImpresion TRepArtxRespons::ImprimirCorreo(const QString& nit, const QString& pdf) {
    using UDatosEnvioInvResp::TImpresion;
    m_mostrarVista = false;
    QFile::remove(pdf);
    const data::ClientDataSet& filas = m_global.Datos().QGeneral;
    bool preparado = false, exportado = false;
    imprimirInven(nit, nit, [&](const report::PreparedReport& reporte) {
        preparado = true;
        if (filas.recordCount() == 0)
            return true;
        try {
            report::exportPdf(reporte, pdf);
        } catch (const std::exception&) {
            return false;
        }
        exportado = QFileInfo::exists(pdf);
        return exportado;
    });
    if (!preparado)
        return TImpresion::Detener;
    if (filas.recordCount() == 0)
        return TImpresion::SinFilas;
    return exportado ? TImpresion::Exportado : TImpresion::FalloExportacion;
}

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
    if (completo)
        interaction::service().message(QStringLiteral("Proceso Finalizado"));
}

void TRepArtxRespons::BitBtn1Click() {
    const interaction::ModalResult r = interaction::service().showModal(UDatosEnvioInvResp::kFiltro);
    const int opcion = r.values.value(QStringLiteral("opcion")).toInt();
    const UDatosEnvioInvResp::TParametros p = ParametrosCorreo();
    const UDatosArtxRespons::TOpciones o = OpcionesResponsable();
    Ejecutar([] { return true; },
             [&] {
                 UDatosEnvioInvResp::ImprimirFechas(m_global, p, opcion, [this, &o](const report::DataSource& filas) {
                     return UDatosArtxRespons::Variables(m_global, o, filas);
                 });
             });
}

void RegistrarRepArtxRespons(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepArtxRespons>(ventanas, QStringLiteral("TRepArtxRespons"), global);
}
