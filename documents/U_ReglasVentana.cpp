#include "documents/U_ReglasVentana.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"

#include <algorithm>

namespace {

const QString kFueraPeriodo = QStringLiteral("La Fecha no Corresponde al Periodo y Año Seleccionados");
// Barcodes are looked up as typed, then left-padded with zeros to this length.
constexpr int kLargoCodBarras = 13;
// A typed pattern, bound whatever its length: a bare marker would take the tested column's.
const QString kPatron = QStringLiteral("CAST(? AS VARCHAR(250))");

QString Texto(const char* t) { return QString::fromUtf8(t); }

} // namespace

TReglasVentana::TReglasVentana(TGlobalC& global, TDatosDocumentos& datos, const TParametrosDocumento& parametros,
                               TRutinaAsiento rutina)
    : m_global(global), m_datos(datos), m_documento(datos.Documento(parametros.tipo)), m_parametros(parametros),
      m_rutina(std::move(rutina)), m_general(global.Datos().BDActual) {
    const auto comunes = CamposBusquedaComunes();
    m_campos.assign(comunes.begin(), comunes.end());
    m_campos.insert(m_campos.end(), parametros.busqueda.begin(), parametros.busqueda.end());
}

bool TReglasVentana::RetencionVisible() const {
    return m_parametros.retencion && m_global.LeeVariable(QStringLiteral("GSOLICRETENDOC")).trimmed() == u"S";
}

TPeriodo TReglasVentana::PeriodoTrabajo() const {
    return TPeriodo{m_global.AnoDeTrabajo(), m_global.PeriodoActual().toInt()};
}

void TReglasVentana::Abrir() {
    m_prefijo = m_global.LeeVariable(QStringLiteral("GAF_PREF_") + m_global.UsuarioNombre).trimmed();
    m_filtro = TFiltroDocumentos{};
    m_filtro.Periodo = PeriodoTrabajo();
    m_filtro.Prefijo = m_prefijo;
    m_descripcion.clear();
    m_datos.BuscarDocumentos(m_parametros.tipo, m_filtro);
}

bool TReglasVentana::Buscar(int campo, const QString& texto) {
    const TCampoBusquedaDoc& c = m_campos.at(static_cast<std::size_t>(campo));
    const QStringList columnas = QString::fromLatin1(c.columnas).split(u',');
    TFiltroDocumentos f;
    f.Periodo = m_filtro.Periodo;
    f.Anual = m_filtro.Anual;
    f.Prefijo = m_prefijo;
    f.Tablas = QString::fromLatin1(m_parametros.tablasBusqueda) + QString::fromLatin1(c.tablas);
    f.Union = QString::fromLatin1(c.union_);
    f.Orden = QStringLiteral("t.CODPREFIJO, t.NUMERO");
    QString descripcion;
    const bool sinFiltro = texto == u"*";
    switch (c.prueba) {
    case TPrueba::PrefijoNumero:
        descripcion = QStringLiteral("PREF+NUMERO='") + texto + u'\'';
        f.Prueba = QStringLiteral("t.CODPREFIJO || t.NUMERO LIKE ") + kPatron;
        f.Valores = {QString(texto.trimmed() + u'%')};
        break;
    case TPrueba::Empieza:
    case TPrueba::Fecha:
        descripcion = QString::fromLatin1(c.indice) + QStringLiteral("='") + texto + u'\'';
        f.Orden = columnas.front();
        if (c.prueba == TPrueba::Empieza) {
            f.Prueba = columnas.front() + QStringLiteral(" LIKE ") + kPatron;
            f.Valores = {QString(texto + u'%')};
        } else {
            // A text that is not a date finds nothing.
            const QDate dia = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
            f.Prueba = columnas.front() + QStringLiteral(" = ?");
            f.Valores = {dia.isValid() ? QVariant(QDateTime(dia, QTime(0, 0))) : QVariant()};
        }
        break;
    case TPrueba::EmpiezaUno:
    case TPrueba::ContieneUno: {
        descripcion = QString::fromUtf8(c.descripcion) + u'"' + texto + u'"';
        const QString patron = c.prueba == TPrueba::EmpiezaUno ? QString(texto + u'%') : QString(u'%' + texto + u'%');
        f.Prueba = u'(' + columnas.at(0) + QStringLiteral(" LIKE ") + kPatron + QStringLiteral(" OR ") + columnas.at(1) +
                   QStringLiteral(" LIKE ") + kPatron + u')';
        f.Valores = {patron, patron};
        break;
    }
    case TPrueba::EmpiezaJunto:
        descripcion = QString::fromUtf8(c.descripcion) + texto + u'\'';
        f.Prueba = columnas.front() + QStringLiteral(" LIKE ") + kPatron;
        f.Valores = {QString(texto + u'%')};
        break;
    }
    if (sinFiltro) {
        f.Prueba.clear();
        f.Valores.clear();
    }
    const TFiltroDocumentos antes = m_filtro;
    const QString descripcionAntes = m_descripcion;
    m_filtro = f;
    m_descripcion = descripcion;
    m_datos.BuscarDocumentos(m_parametros.tipo, m_filtro);
    if (sinFiltro || !m_documento.Cabecera.isEmpty())
        return true;
    interaction::service().warning(Texto(m_parametros.mensajes.noEncontrado));
    m_filtro = antes;
    m_descripcion = descripcionAntes;
    m_datos.BuscarDocumentos(m_parametros.tipo, m_filtro);
    return false;
}

QString TReglasVentana::Titulo() const {
    if (m_descripcion.trimmed().isEmpty())
        return {};
    if (m_parametros.filtroOpciones)
        return QStringLiteral("Modo Filtrado: ") + m_descripcion +
               (m_opcionFiltro == 1   ? QStringLiteral(".  PERIODO ACTUAL")
                : m_opcionFiltro == 2 ? QStringLiteral(".  AÑO ACTUAL")
                                      : QStringLiteral(".  TODOS LOS MESES"));
    return QStringLiteral("Modo Filtrado: ") + m_descripcion +
           (MesActual() ? QStringLiteral(".  MES ACTUAL") : QStringLiteral(".  TODOS LOS MESES"));
}

void TReglasVentana::PonerOpcionFiltro(int opcion) {
    m_opcionFiltro = opcion;
    if (opcion == 1 || opcion == 2) {
        m_filtro.Periodo = PeriodoTrabajo();
        m_filtro.Anual = opcion == 2;
    } else if (opcion == 3) {
        PonerPeriodo(std::nullopt);
    }
}

QString TReglasVentana::Id() const {
    const data::ClientDataSet& c = m_documento.Cabecera;
    return c.isActive() && !c.isEmpty() ? c.value(u"TRANSAID").toString() : QString();
}

bool TReglasVentana::Derecho(const char* codigo) const { return m_global.TienePermiso(QString::fromLatin1(codigo)); }

bool TReglasVentana::Asentado() const {
    return !Id().isEmpty() && !m_documento.Cabecera.value(u"FECHASENTAD").isNull();
}

bool TReglasVentana::Importado() const {
    return m_parametros.importado && !Id().isEmpty() &&
           m_documento.Cabecera.value(u"IMPORTADO").toString().trimmed() == u"S";
}

namespace {

// Whether a document date lies outside the working month and year ("00" read as "01", "13" as
// "12"); an empty date does.
bool FueraDePeriodo(const TGlobalC& global, const QVariant& fecha) {
    const QDate dia = fecha.toDateTime().date();
    return fecha.isNull() || !dia.isValid() || dia.year() != global.AnoDeTrabajo() ||
           dia.month() != global.PeriodoActual().toInt();
}

bool Rehusar(const char* mensaje) {
    interaction::service().warning(QString::fromUtf8(mensaje));
    return false;
}

} // namespace

bool TReglasVentana::PermiteCabecera(TAccionDocumento accion) const {
    if (accion == TAccionDocumento::Otra)
        return true;
    if (m_global.PeriodoCerrado())
        return false;
    const TMensajesDocumento& m = m_parametros.mensajes;
    const TDerechosDocumento& d = m_parametros.derechos;
    if (accion != TAccionDocumento::Insertar && FueraDePeriodo(m_global, m_documento.Cabecera.value(u"FECHA"))) {
        interaction::service().warning(kFueraPeriodo);
        return false;
    }
    switch (accion) {
    case TAccionDocumento::Insertar:
        if (!Derecho(d.insertar))
            return false;
        if (m_global.MesTrabajo == u"00" || m_global.MesTrabajo == u"13") {
            interaction::service().information(Texto(m.insertarPeriodo));
            return false;
        }
        return true;
    case TAccionDocumento::Borrar:
        return Derecho(d.borrar) && (!Asentado() || Rehusar(m.borrarAsentado)) &&
               (!Importado() || Rehusar(m_parametros.importado));
    case TAccionDocumento::Editar:
        return Derecho(d.modificar) && (!Asentado() || Rehusar(m.editarAsentado)) &&
               (!Importado() || Rehusar(m_parametros.importado));
    case TAccionDocumento::Otra:
        break;
    }
    return true;
}

bool TReglasVentana::PermiteLinea(TAccionDocumento accion) const {
    if (accion == TAccionDocumento::Otra)
        return true;
    if (m_global.PeriodoCerrado())
        return false;
    if (Importado())
        return Rehusar(m_parametros.importado);
    if (!Derecho(m_parametros.derechos.modificar))
        return false;
    if (!Asentado())
        return true;
    const TMensajesDocumento& m = m_parametros.mensajes;
    return Rehusar(accion == TAccionDocumento::Insertar ? m.insertarLinea
                   : accion == TAccionDocumento::Borrar ? m.borrarLinea
                                                        : m.editarLinea);
}

QDate TReglasVentana::FechaNueva(const QDate& hoy) const {
    const TPeriodo p = PeriodoTrabajo();
    const QDate primero(p.Ano, p.Mes, 1);
    return QDate(p.Ano, p.Mes, std::min(hoy.day(), primero.daysInMonth()));
}

QString TReglasVentana::NumeroSiguiente(const QString& prefijo) const {
    if (prefijo.trimmed().isEmpty())
        return {};
    return m_global.SiguienteConsecutivo(m_documento.Tipo.Codigo(), prefijo);
}

std::optional<TArticuloLinea> TReglasVentana::BuscarArticulo(const QString& texto, bool editando) const {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    db::Attachment& base = m_global.Datos().BDActual;
    const auto buscar = [&](const char* columna, const QString& valor) -> std::optional<TArticuloLinea> {
        db::Statement q(base, QStringLiteral("SELECT MATID, CODIGO, DESMAT, SERIAL FROM MATERIAL WHERE ") +
                                  QLatin1String(columna) + QStringLiteral(" = ?"));
        q.bind(valor);
        q.execute();
        if (!q.next())
            return std::nullopt;
        TArticuloLinea a{q.asString(0), q.asString(1).trimmed(), q.asString(2).trimmed(), q.asString(3).trimmed()};
        q.close();
        return a;
    };
    std::optional<TArticuloLinea> a = buscar("CODIGO", t);
    if (!a && editando)
        a = buscar("CODBARRAS", t);
    if (!a && editando && t.size() < kLargoCodBarras)
        a = buscar("CODBARRAS", t.rightJustified(kLargoCodBarras, u'0'));
    return a;
}

double TReglasVentana::CostoLinea(const QString& matId) const {
    const QString mes =
        m_parametros.costoLinea == TCostoLinea::PeriodoActual ? m_global.PeriodoActual() : m_global.MesTrabajo;
    return m_global.Datos()
        .BDActual
        .scalar(QStringLiteral("SELECT VALORCOMP FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ?"),
                {matId.toInt(), m_global.AnoDeTrabajo(), mes})
        .toDouble();
}

std::vector<int> TReglasVentana::BuscarLineas(bool porNombre, const QString& texto) const {
    std::vector<int> ids;
    if (Id().isEmpty())
        return ids;
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT d.DETRANSAID FROM DETRANSA d JOIN MATERIAL m ON d.MATID = m.MATID WHERE "
                                   "d.TRANSAID = ? AND ") +
                        (porNombre ? QStringLiteral("m.DESCRIP LIKE ") : QStringLiteral("m.CODIGO LIKE ")) + kPatron);
    q.bind(Id().toInt(), porNombre ? QString(u'%' + texto + u'%') : QString(texto + u'%'));
    q.execute();
    while (q.next())
        ids.push_back(q.asInt(0));
    return ids;
}

std::optional<std::pair<QString, QString>> TReglasVentana::ResponsableServicio(const QString& codigo) const {
    db::Statement q(m_global.Datos().BDActual,
                    QStringLiteral("SELECT t.NIT, t.NOMBRE FROM SERVICIO s LEFT JOIN TERCEROS t ON s.TERID = t.TERID "
                                   "WHERE s.CODSERVI = ?"));
    q.bind(codigo.trimmed());
    q.execute();
    if (!q.next())
        return std::nullopt;
    std::pair<QString, QString> r{q.asString(0).trimmed(), q.asString(1).trimmed()};
    q.close();
    return r;
}

data::ClientDataSet& TReglasVentana::BienesDe(const QVariant& terId) {
    m_general.close();
    m_general.setCommandText(QStringLiteral("SELECT m.CODIGO, m.DESMAT FROM MATERIAL m JOIN SALAJUSTES s ON s.MATID = "
                                            "m.MATID WHERE s.MES = ? AND s.ANO = ? AND s.RESPONSABLE = ? AND "
                                            "m.FEC_BAJA IS NULL ORDER BY m.CODIGO"),
                             {m_global.PeriodoActual(), m_global.AnoDeTrabajo(), terId});
    m_general.open();
    return m_general;
}

TAsientoVentana TReglasVentana::Asentar(bool asentar) {
    const TMensajesDocumento& m = m_parametros.mensajes;
    if (m_global.PeriodoCerrado())
        return TAsientoVentana::Rechazado;
    if (!Derecho(asentar ? m_parametros.derechos.asentar : m_parametros.derechos.reversar))
        return TAsientoVentana::Rechazado;
    const QString id = Id();
    if (id.isEmpty())
        return TAsientoVentana::Rechazado;
    data::ClientDataSet& c = m_documento.Cabecera;
    // The stored posting date, not the window's copy: another user may have posted or reversed.
    const bool guardado = !m_global.Datos()
                               .BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"),
                                                {id.toInt()})
                               .isNull();
    const bool enFila = !c.value(u"FECHASENTAD").isNull();
    if (guardado == asentar) {
        if (enFila == asentar) {
            Rehusar(asentar ? m.yaAsentado : m.yaReversado);
        } else {
            Rehusar(asentar ? m.asentadoOtro : m.reversadoOtro);
            c.refresh();
        }
        return TAsientoVentana::Rechazado;
    }
    const bool fueraDePeriodo = m_parametros.revisaFecha && FueraDePeriodo(m_global, c.value(u"FECHA"));
    if (fueraDePeriodo && m_parametros.fechaAntesDeLineas) {
        interaction::service().warning(kFueraPeriodo);
        return TAsientoVentana::Rechazado;
    }
    if (asentar && m.sinLineas && (m_documento.Lineas.isEmpty() || m_documento.Lineas.value(u"MATID").isNull())) {
        Rehusar(m.sinLineas);
        return TAsientoVentana::SinLineas;
    }
    if (fueraDePeriodo) {
        interaction::service().warning(kFueraPeriodo);
        return TAsientoVentana::Rechazado;
    }
    if (m_parametros.integracionPrimero &&
        m_global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")).trimmed() == u"S" &&
        !m_global.ValidarIntegracionContable())
        return TAsientoVentana::Rechazado;
    const QString numero = c.value(u"NUMERO").toString();
    if (!m_rutina(id, asentar, true))
        return TAsientoVentana::Rechazado;
    m_global.GrabarLog(QString::fromLatin1(asentar ? m_parametros.derechos.asentar : m_parametros.derechos.reversar),
                       Texto(asentar ? m_parametros.auditoriaAsentar : m_parametros.auditoriaReversar) + numero);
    c.refresh();
    return TAsientoVentana::Hecho;
}

bool TReglasVentana::PermiteImportar() const {
    if (Id().isEmpty())
        return false;
    if (Asentado())
        return m_parametros.avisaImportarAsentado && Rehusar(m_parametros.mensajes.quitarAsentado);
    return Derecho(m_parametros.derechos.modificar);
}

bool TReglasVentana::PermiteQuitar() const {
    if (Id().isEmpty())
        return false;
    if (Asentado())
        return Rehusar(m_parametros.mensajes.quitarAsentado);
    return Derecho(m_parametros.derechos.modificar);
}

bool TReglasVentana::PuedeImprimir() const {
    if (Id().isEmpty())
        return false;
    return Asentado() || Rehusar(m_parametros.mensajes.imprimirPendiente);
}

void TReglasVentana::ActualizarTotal() const {
    if (!Id().isEmpty())
        m_datos.ActualizarTotal(m_parametros.tipo, Id());
}
