/*
 * Holds the datasets of every document type, the entry components and the novelties, and equips
 * them with their rules. The constructor creates one TDocumento per type and lets each rule set
 * install itself on it. Windows and reports can then reach a dataset or its source by name, while
 * the search methods rebuild the header query and reopen header and lines. Totals are computed in
 * the database and read back into the open header.
 */
#include "documents/U_DatosDocumentos.h"

#include "documents/U_ReglasDocumentos.h"
#include "documents/U_ReglasEntradas.h"
#include "documents/U_ReglasEstimaciones.h"
#include "documents/U_ReglasExclusiones.h"
#include "documents/U_ReglasSalidas.h"
#include "documents/U_ReglasTraslados.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"

#include <QDate>

TDatosDocumentos::TDatosDocumentos(TGlobalC& global, const TMotorContable* motor)
    : m_global(global), m_reglas(std::make_unique<TReglasDocumentos>(global)),
      m_exclusiones(std::make_unique<TReglasExclusiones>(global, motor)),
      m_salidas(std::make_unique<TReglasSalidas>(global)), m_entradas(std::make_unique<TReglasEntradas>(global)),
      m_componentes(std::make_unique<TComponentesEntrada>(global.Datos().BDActual)),
      m_reglasNovedades(std::make_unique<TReglasNovedades>(global)),
      m_novedades(std::make_unique<TNovedades>(global.Datos().BDActual)) {
    for (const TTipoDocumento& tipo : TiposDocumento()) {
        // The enum value serves as the index, so each type in TiposDocumento must have its own
        // slot in m_documentos.
        auto& d = m_documentos.at(static_cast<std::size_t>(tipo.tipo));
        d = std::make_unique<TDocumento>(global.Datos().BDActual, tipo);
        // Each rule set receives every document, whatever its type; nothing here selects, so any
        // choice by type belongs to the rule sets.
        m_reglas->Instalar(*d);
        m_exclusiones->Instalar(*d);
        m_salidas->Instalar(*d);
        m_entradas->Instalar(*d);
        InstalarReglasTraslados(global, *d);
        InstalarReglasEstimaciones(global, *d);
    }
    m_entradas->InstalarComponentes(*m_componentes);
    m_reglasNovedades->Instalar(*m_novedades);
}

// Defined here, where the rule classes are complete, as unique_ptr needs in order to destroy them.
TDatosDocumentos::~TDatosDocumentos() = default;

// Names are compared exactly, case included, and the first match wins; an unknown name gives null.
data::ClientDataSet* TDatosDocumentos::Dataset(QStringView nombre) {
    if (nombre == u"TNovedad")
        return &m_novedades->TNovedad;
    if (nombre == u"TTiponovedad")
        return &m_novedades->TTiponovedad;
    if (nombre == u"TDeEntradaActComp")
        return &m_componentes->Datos;
    for (auto& d : m_documentos) {
        if (nombre == QLatin1String(d->Tipo.cabecera))
            return &d->Cabecera;
        if (nombre == QLatin1String(d->Tipo.lineas))
            return &d->Lineas;
    }
    return nullptr;
}

data::DataSource* TDatosDocumentos::Fuente(QStringView nombre) {
    if (!nombre.startsWith(u'D'))
        return nullptr;
    // A source's name is its dataset's with D in place of T: "DNovedad" becomes "TNovedad", whose
    // dataset leads to its source. An unknown name gives a null dataset, which equals none of the
    // addresses compared below, so the answer is null.
    QString dataset = QStringLiteral("T");
    dataset += nombre.mid(1);
    data::ClientDataSet* ds = Dataset(dataset);
    if (ds == &m_novedades->TNovedad)
        return &m_novedades->DNovedad;
    if (ds == &m_novedades->TTiponovedad)
        return &m_novedades->DTiponovedad;
    if (ds == &m_componentes->Datos)
        return &m_componentes->Fuente;
    for (auto& d : m_documentos) {
        if (ds == &d->Cabecera)
            return &d->DCabecera;
        if (ds == &d->Lineas)
            return &d->DLineas;
    }
    return nullptr;
}

void TDatosDocumentos::AbrirDocumentos(TTipoMov tipo, const QString& prefijoUsuario) {
    TFiltroDocumentos filtro;
    // The working period limits the list to one month; the period's text is turned into the month
    // number.
    filtro.Periodo = TPeriodo{m_global.AnoDeTrabajo(), m_global.PeriodoActual().toInt()};
    filtro.Prefijo = prefijoUsuario;
    BuscarDocumentos(tipo, filtro);
}

// Tablas, Union, Prueba and Orden enter the SQL as they stand. Tablas follows the alias directly
// and must bring its own separator, and Prueba needs as many question marks as Valores has
// entries.
void TDatosDocumentos::BuscarDocumentos(TTipoMov tipo, const TFiltroDocumentos& filtro) {
    TDocumento& d = Documento(tipo);
    QString consulta =
        QStringLiteral("SELECT t.* FROM TRANSA t") + filtro.Tablas + QStringLiteral(" WHERE t.TIPOMOV = ?");
    // Values are bound by position, so each condition must add its text and its values in the same
    // order.
    QVariantList valores{d.Tipo.Codigo()};
    if (!filtro.Union.isEmpty())
        consulta += QStringLiteral(" AND ") + filtro.Union;
    if (filtro.Periodo) {
        // The range includes its start and excludes its end, so any hour of the last day counts.
        // December 2024 runs from 2024-12-01 to before 2025-01-01; with Anual the start moves to
        // 2024-01-01 and the end stays the same.
        const QDate desde(filtro.Periodo->Ano, filtro.Anual ? 1 : filtro.Periodo->Mes, 1);
        consulta += QStringLiteral(" AND t.FECHA >= ? AND t.FECHA < ?");
        valores << QDateTime(desde, QTime(0, 0))
                << QDateTime(filtro.Anual ? desde.addYears(1) : desde.addMonths(1), QTime(0, 0));
    }
    // A blank prefix sets no condition and lists all prefixes.
    if (!filtro.Prefijo.trimmed().isEmpty()) {
        consulta += QStringLiteral(" AND t.CODPREFIJO = ?");
        valores << filtro.Prefijo.trimmed();
    }
    if (!filtro.Prueba.isEmpty()) {
        consulta += QStringLiteral(" AND ") + filtro.Prueba;
        valores << filtro.Valores;
    }
    // Lines close first and open last, so they are not open while the header's query is being
    // replaced.
    d.Lineas.close();
    d.Cabecera.close();
    d.Cabecera.setCommandText(consulta + QStringLiteral(" ORDER BY ") + filtro.Orden, valores);
    d.Cabecera.open();
    d.Lineas.open();
}

void TDatosDocumentos::ActualizarTotal(TTipoMov tipo, const QString& transaId) {
    // Type SN totals the second books' cost, the other types the local one. The inner COALESCE
    // counts a null cost as 0 and the outer one covers a document without lines: 100, null and 50
    // give 150, no lines give 0. The id is passed twice, once for each mark.
    m_global.Datos().BDActual.execute(
        tipo == TTipoMov::SN
            ? QStringLiteral("UPDATE TRANSA SET COSTOTNIIF = (SELECT COALESCE(SUM(COALESCE(COSTOUNIIF, 0)), 0) FROM "
                             "DETRANSA WHERE TRANSAID = ?) WHERE TRANSAID = ?")
            : QStringLiteral("UPDATE TRANSA SET COSTOT = (SELECT COALESCE(SUM(COALESCE(COSTOU, 0)), 0) FROM DETRANSA "
                             "WHERE TRANSAID = ?) WHERE TRANSAID = ?"),
        {transaId, transaId});
    TDocumento& d = Documento(tipo);
    // The update bypasses the dataset, so an open header must be read again to show the new total.
    if (d.Cabecera.isActive())
        d.Cabecera.refresh();
}

void TDatosDocumentos::AbrirComponentes(const QVariant& detransaId) {
    TComponentesEntrada& c = *m_componentes;
    // The id is kept beside the rows so the holder and its query refer to the same line. With a
    // null id the SQL comparison matches nothing and the dataset opens empty.
    c.IdDetalle = detransaId;
    c.Datos.close();
    c.Datos.setCommandText(QStringLiteral("SELECT * FROM DEENTRADAACTCOMP WHERE DETRANSAID = ? ORDER BY CODIGOCOMP"),
                           {detransaId});
    c.Datos.open();
}
