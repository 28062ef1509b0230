/*
 * Builds, opens and prints the asset inventory of the working month by service. Sentencia wraps
 * the FROM and WHERE of Desde in either a detailed or a summary select, Abrir leaves the rows
 * sorted in QGeneral, and Imprimir reads whatever QGeneral then holds, so Abrir has to come first
 * and with the same options. The select list, the client order and the layout all branch on
 * sinDetalle and have to change together. Verificar stands apart: nothing here calls it, so
 * checking the typed codes before opening is up to the caller.
 */
#include "reports/U_DatosArtxServic.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"
#include "reports/U_InventarioBienes.h"

#include <memory>

namespace UDatosArtxServic {

namespace {

QDate PrimerDiaPeriodo(TGlobalC& global) {
    return TLib::PrimerDiaMes(global.PeriodoActual().toInt(), global.AnoTrabajo.toInt());
}

} // namespace

// Searches each code in its own column and asks for that same column back, so an empty answer
// means the code is not in the table. It stops at the first failure: one call shows one warning at
// most, and the returned field tells which input it was about.
std::optional<TCampo> Verificar(TGlobalC& global, const TOpciones& o) {
    const struct {
        TCampo campo;
        QString codigo;
        const char* tabla;
        const char* columna;
        bool servicio;
    } codigos[] = {
        {TCampo::GrupoServicio, o.grupoServicio, "GRUPOSER", "CODIGO", true},
        {TCampo::ServicioIni, o.comunes.servicioIni, "SERVICIO", "CODSERVI", true},
        {TCampo::ServicioFin, o.comunes.servicioFin, "SERVICIO", "CODSERVI", true},
        {TCampo::GrupoIni, o.comunes.grupoIni, "GRUPMAT", "CODIGO", false},
        {TCampo::GrupoFin, o.comunes.grupoFin, "GRUPMAT", "CODIGO", false},
    };
    for (const auto& c : codigos) {
        const QString codigo = c.codigo.trimmed();
        // "ZZ" passes as an open end only in the two end fields; typed as a start or as the
        // service group it is looked up like any other code.
        if (codigo.isEmpty() || ((c.campo == TCampo::ServicioFin || c.campo == TCampo::GrupoFin) && codigo == u"ZZ"))
            continue;
        const QString columna = QString::fromLatin1(c.columna);
        if (global.BuscarCampo(codigo, QString::fromLatin1(c.tabla), columna, columna).isEmpty()) {
            interaction::service().warning(
                (c.servicio ? QStringLiteral("Código de servicio ") : QStringLiteral("Código de grupo de material ")) +
                codigo + QStringLiteral(" no existe!"));
            return c.campo;
        }
    }
    const QString cuenta = o.cuenta.trimmed();
    if (!cuenta.isEmpty() &&
        global.BuscarCampo(cuenta, QStringLiteral("PLANCUENTAS"), QStringLiteral("CODIGO"), QStringLiteral("CODIGO"))
            .isEmpty()) {
        interaction::service().warning(QStringLiteral("Código contable no existe!"));
        return TCampo::Cuenta;
    }
    return std::nullopt;
}

namespace {

// From the services and their balance rows of the working period to the conditions of the dialog.
TSentencia Desde(TGlobalC& global, const TOpciones& o, const TCondicionesReporte& c, const QDate& dia) {
    // Text and values are appended together because the placeholders are bound by position: a
    // condition moved without its values would shift the ones after it.
    TSentencia s;
    s.agregar(QStringLiteral(" FROM SERVICIO se INNER JOIN ") + c.Tabla() +
              QStringLiteral(" s ON s.SERVICIOID = se.SERVICIOID INNER JOIN MATERIAL m ON m.MATID = s.MATID"
                             " INNER JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID"));
    // The join is an inner one, so it is added only when a group was typed; otherwise services
    // without a group would drop out of the listing. The condition on gs.CODIGO further down
    // relies on this same test.
    const QString grupoServicio = o.grupoServicio.trimmed();
    if (!grupoServicio.isEmpty())
        s.agregar(QStringLiteral(" INNER JOIN GRUPOSER gs ON gs.GRUPOSERID = se.GRUPOSERID"));
    // The account depends on the balance row: CTA_INV when it is in service, CTA_INV_BO when not.
    // The left join keeps assets whose group has no such account, and Sentencia shows them as
    // '00'; an account typed in the dialog leaves them out, since a null code equals nothing.
    s.agregar(QStringLiteral(" INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID LEFT JOIN PLANCUENTAS pc ON pc.PUCID ="
                             " CASE WHEN s.ENSERVICIO = 'S' THEN g.CTA_INV ELSE g.CTA_INV_BO END"
                             " WHERE s.ANO = ? AND s.MES = ? AND m.CODIGO <> '00'"),
              {global.AnoTrabajo.toInt(), global.PeriodoActual()});
    c.Permitidos(s);
    if (!grupoServicio.isEmpty())
        s.y(QStringLiteral("gs.CODIGO = ?"), {grupoServicio});
    TCondicionesReporte::Rango(s, QStringLiteral("se.CODSERVI"), o.comunes.servicioIni, o.comunes.servicioFin, true);
    TCondicionesReporte::Rango(s, QStringLiteral("gm.CODIGO"), o.comunes.grupoIni, o.comunes.grupoFin, true);
    if (!o.cuenta.trimmed().isEmpty())
        s.y(QStringLiteral("pc.CODIGO = ?"), {o.cuenta.trimmed()});
    TCondicionesReporte::FiltroEstadoAdm(s, dia, o.estadoAdm);
    TCondicionesReporte::EnElMes(s, global.AnoTrabajo.toInt(), dia.month());
    if (!o.existenciaCero)
        s.y(QStringLiteral("m.EXISTENCIA > 0"));
    if (!o.todos)
        s.y(o.soloExcluidos ? QStringLiteral("m.FECEXCLUSION IS NOT NULL") : QStringLiteral("m.FECEXCLUSION IS NULL"));
    // Set together, these two options exclude each other and the listing comes out empty.
    if (o.totalmenteDepreciados)
        s.y(QStringLiteral("m.FEC_DEPRE IS NOT NULL"));
    if (o.noDepreciados)
        s.y(QStringLiteral("m.FEC_DEPRE IS NULL"));
    return s;
}

} // namespace

// The administrative state is an expression with its own placeholders inside the select list, so
// its values have to be appended before those of Desde.
TSentencia Sentencia(TGlobalC& global, const TOpciones& o) {
    const TCondicionesReporte c(global, o.comunes);
    const QDate dia = PrimerDiaPeriodo(global);
    const TSentencia estado = TCondicionesReporte::EstadoAdm(dia);
    TSentencia s;
    // The inner query gives a line per balance row and the outer one adds them up, but the
    // grouping also takes the state, both valuations, PRINCIPAL and the administrative state. Two
    // assets worth 100 and 200 that agree in all of these make one line of 300; if only VALORIZA
    // differs, the service keeps two lines.
    if (o.sinDetalle) {
        s.agregar(QStringLiteral("SELECT r.CODSERVI, r.ESTADO, r.NOMSERVI, SUM(r.VALORCOMP) valorcomp, r.VALORIZA "
                                 "valoriza, r.DESVALORIZA desvaloriza, r.PRINCIPAL, r.ESTADOADM estadoadm FROM "
                                 "(SELECT se.CODSERVI, s.ESTADO, se.NOMSERVI, s.") +
                      c.ColumnaValor() + QStringLiteral(" VALORCOMP, ") + ColumnasValorizacion() +
                      QStringLiteral(", m.PRINCIPAL, (") + estado.texto + QStringLiteral(") ESTADOADM"),
                  estado.valores);
        s.agregar(Desde(global, o, c, dia));
        s.agregar(QStringLiteral(") r GROUP BY r.CODSERVI, r.ESTADO, r.NOMSERVI, r.VALORIZA, r.DESVALORIZA, "
                                 "r.PRINCIPAL, r.ESTADOADM ORDER BY r.CODSERVI"));
        return s;
    }
    s.agregar(QStringLiteral("SELECT se.CODSERVI, se.NOMSERVI, COALESCE(pc.CODIGO, '00') codcuenta, s.ESTADO, se.*, ") +
                  ColumnasBien(c.ColumnaValor(), o.descripcion) +
                  QStringLiteral(", s.*, COALESCE(pc.NOMBRE, 'SIN CUENTA') nomcuenta, gm.CODIGO codgrupo, "
                                 "gm.DESCRIP nomgrupo, ") +
                  ColumnasValorizacion() + QStringLiteral(", m.PRINCIPAL, (") + estado.texto +
                  QStringLiteral(") estadoadm"),
              estado.valores);
    s.agregar(Desde(global, o, c, dia));
    // Accountless assets are sorted by the same '00' the select gives them, so they stay together
    // as one group.
    s.agregar(QStringLiteral(" ORDER BY se.CODSERVI") +
              (o.agruparCuenta ? QStringLiteral(", COALESCE(pc.CODIGO, '00')") : QString()) +
              (o.ordenarCodigo ? QStringLiteral(", m.CODIGO") : QStringLiteral(", m.DESMAT")));
    return s;
}

// The keys are result column names, not table columns. Detailed components override both the
// account grouping and the order by description: with agruparCuenta and ordenarCodigo the key is
// "CODSERVI;codcuenta;CODIGO", with components just "CODSERVI;CODIGO".
QString Orden(const TOpciones& o) {
    if (o.sinDetalle)
        return QStringLiteral("CODSERVI");
    if (o.comunes.detallarComponentes)
        return QStringLiteral("CODSERVI;CODIGO");
    return QStringLiteral("CODSERVI") + (o.agruparCuenta ? QStringLiteral(";codcuenta") : QString()) +
           (o.ordenarCodigo ? QStringLiteral(";CODIGO") : QStringLiteral(";DESMAT"));
}

QString Filtros(const TOpciones& o) {
    const QString blancos(7, u' ');
    const QString cuenta = o.cuenta.trimmed();
    return QStringLiteral("Servicio : ") + TextoRango(o.comunes.servicioIni, o.comunes.servicioFin) + blancos +
           QStringLiteral("Grupo de bien: ") + TextoRango(o.comunes.grupoIni, o.comunes.grupoFin) + blancos +
           QStringLiteral("  Código contable : ") + (cuenta.isEmpty() ? QStringLiteral("Todos") : cuenta) +
           QStringLiteral("    Estado Adm: ") + o.estadoAdm;
}

QString Titulo(const TOpciones&, bool niif) {
    return niif ? QStringLiteral("INVENTARIO NIIF DE BIENES POR SERVICIO/CENTRO ")
                : QStringLiteral("INVENTARIO DE BIENES POR SERVICIO/CENTRO ");
}

bool Abrir(TGlobalC& global, const TOpciones& o) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, o), Orden(o));
}

bool Imprimir(TGlobalC& global, const TOpciones& o, const TDestinoReporte& destino) {
    // The books are told by the balance table the options select: a table other than SALAJUSTES
    // gives the NIIF title.
    const bool niif = TCondicionesReporte(global, o.comunes).Tabla() != u"SALAJUSTES";
    auto fichas = std::make_shared<TFichasInventario>(global);
    const TVariablesReporte reporte = VariablesInventario(global, Titulo(o, niif), Filtros(o), o.caracteristicas,
                                                          {.columnaEstado = QStringLiteral("ESTADO")}, fichas);
    TDatasetReporte filas(global.Datos().QGeneral);
    TFilaActual detalle(filas);
    // The options and the shared `fichas` are captured by value but the rows by reference, so this
    // handler must not outlive the call. Names are compared in lower case, and an empty optional
    // means the name is not one of these.
    report::VariableHandler propias = [o, fichas, &filas](const QString& nombre) -> std::optional<QVariant> {
        const QString n = nombre.toLower();
        if (n == u"vvaldesval")
            return o.valorizaciones;
        if (n == u"vnewpage")
            return o.hoja;
        if (n == u"vagrupcodcuenta")
            return o.agruparCuenta;
        if (n == u"vdescrip")
            return o.descripcion;
        // The summary select carries no TERID, so its index is negative there and the text stays
        // empty.
        if (n == u"vresponsable") {
            const int f = filas.fieldIndex(QStringLiteral("TERID"));
            const QString nombreTercero = f < 0 ? QString() : fichas->ResponsableServicio(filas.value(f));
            return nombreTercero.isEmpty() ? QString() : nombreTercero + QStringLiteral("\nRESPONSABLE");
        }
        return std::nullopt;
    };
    const QString archivo = o.sinDetalle ? kLayoutSinDetalle : kLayout;
    return ImprimirArchivoReporte(global,
                                  {.archivo = archivo, .nombre = QStringLiteral("Bienes por Servicio - ") + archivo},
                                  {{QStringLiteral("Data"), &filas}, {QStringLiteral("Detalle"), &detalle}},
                                  VariablesComunes(global, o.comunes, reporte, filas, std::move(propias)), destino);
}

} // namespace UDatosArtxServic
