/*
 * Builds the select-list fragments that inventory listings share and words the characteristics of
 * each asset row. VariablesInventario wraps that wording in a callback that the report calls with
 * its current row. TFichasInventario answers from tables held in memory, each loaded by a single
 * query at its first use, so a long listing does not query again for every row. Rows must carry
 * the column names that the fragments select, because fields are looked up by name.
 */
#include "reports/U_InventarioBienes.h"

#include "app/U_GlobalC.h"
#include "platform/report/DataSource.h"

namespace {

// A column absent from the row reads as empty text, so listings that do not select every column
// can still use this.
QString Texto(const report::DataSource& fila, const QString& campo) {
    const int f = fila.fieldIndex(campo);
    return f < 0 ? QString() : fila.value(f).toString().trimmed();
}

// An absent column gives an invalid QVariant, whose isNull() is true, so callers treat it just
// like a database null.
QVariant Valor(const report::DataSource& fila, const char* campo) {
    const int f = fila.fieldIndex(QString::fromLatin1(campo));
    return f < 0 ? QVariant() : fila.value(f);
}

// The optional tells "not read yet" from "read and empty", so an empty table is not queried again.
// The rows are gathered in a local hash and moved in at the end: if reading throws, the optional
// stays unset and the next question reads afresh.
void LeerNombres(TGlobalC& global, std::optional<QHash<int, QString>>& nombres, const QString& sentencia) {
    if (nombres)
        return;
    QHash<int, QString> leidos;
    LeerFilas(global, {sentencia},
              [&leidos](const QVariantList& v) { leidos.insert(v.at(0).toInt(), v.at(1).toString()); });
    nombres = std::move(leidos);
}

// The null test matters because a null id converts to 0 and could otherwise pick up the name
// stored under 0. An unknown id gives empty text.
QString Nombre(const QHash<int, QString>& nombres, const QVariant& id) {
    return id.isNull() ? QString() : nombres.value(id.toInt()).trimmed();
}

} // namespace

// The fragment has no trailing comma, so a caller adding columns must supply its own.
// `columnaValor` is joined directly after "s." and so must be the bare name of a column of the
// balance row; the alias VALORCOMP gives the report one name whichever column is chosen.
QString ColumnasBien(const QString& columnaValor, bool descripcion, bool placa) {
    return QStringLiteral("m.MATID, m.CODIGO, ") + (descripcion ? QStringLiteral("m.DESCRIP, ") : QString()) +
           QStringLiteral("m.DESMAT, m.OBSMAT, m.GRUPMATID, m.OBSERV, m.CENID, m.PRECIO, m.COSTO, m.UNIDAD, "
                          "m.FECCOMPRA, s.") +
           columnaValor +
           QStringLiteral(" VALORCOMP, m.RECURSO, m.MODELO, m.MARCA, m.SERIAL, m.TADQUISICION, m.NROCOMPRA, "
                          "m.PROVEEDOR, m.TIPOBIEN, m.EXISTENCIA, m.FECCREACION, m.FECACTUALIZA, m.FECEXCLUSION, "
                          "m.FEC_BAJA, m.TGARANTIA, m.ANOINI, m.MESINI, m.FEC_DEPRE, m.BAJA_VAL, m.FECTRASPASO, "
                          "m.AJUSTEXINF, m.AUMENTO, m.DISMINUCION, m.AJUSTEADEP, m.DEPRECIACION, m.DELSISTEMA, "
                          "m.CODBARRAS, m.VRCOMERCIAL, m.RIESGO, m.FEC_DONA, m.TIPOHOJAVIDA, m.FEC_DEPRENIIF, "
                          "m.TIPOEQUIPOID, m.SERIAL2") +
           (placa ? QStringLiteral(", m.PLACACODBARRAS") : QString());
}

QString ColumnasValorizacion() {
    // Each term has its own COALESCE because in SQL a sum with a null is null: an AUMENTO of 100
    // with a null SAAUMENTO gives 100 here, not null.
    return QStringLiteral("COALESCE(s.AUMENTO, 0) + COALESCE(s.SAAUMENTO, 0) VALORIZA, "
                          "COALESCE(s.DISMINUCION, 0) + COALESCE(s.SADISMINUCION, 0) DESVALORIZA");
}

QString TFichasInventario::Ubicacion(const QVariant& ubicacionId) {
    LeerNombres(m_global, m_ubicaciones, QStringLiteral("SELECT UBICACIONID, NOMUBICA FROM UBICACION"));
    return Nombre(*m_ubicaciones, ubicacionId);
}

// The subquery keeps only third parties present in SERVICIO, so the id of anyone else gives empty
// text.
QString TFichasInventario::ResponsableServicio(const QVariant& terId) {
    LeerNombres(
        m_global, m_responsables,
        QStringLiteral("SELECT t.TERID, t.NOMBRE FROM TERCEROS t WHERE t.TERID IN (SELECT TERID FROM SERVICIO)"));
    return Nombre(*m_responsables, terId);
}

// Builds the text line by line in print order: condition first, then either the movable's lines or
// those of the companion row. Reordering the calls reorders the printed text.
QString TFichasInventario::Caracteristicas(const report::DataSource& fila, const TEstilo& estilo) {
    QString texto;
    if (!estilo.columnaEstado.isEmpty()) {
        const QString estado = Texto(fila, estilo.columnaEstado);
        // Any other value, blank included, adds no condition line.
        if (estado == u"B")
            texto += QStringLiteral("Estado : Bueno \n");
        else if (estado == u"R")
            texto += QStringLiteral("Estado : Regular \n");
        else if (estado == u"M")
            texto += QStringLiteral("Estado : Malo \n");
    }
    // Adds a line only when its value is not blank, and `resto` goes with it: notary "12",
    // department "05" and municipality "001" print "Notaría : 12  Dpto.: 05  Mpio: 001", but with
    // a blank notary the whole line is left out.
    const auto linea = [&texto](const char* etiqueta, const QString& valor, const QString& resto = {}) {
        if (!valor.trimmed().isEmpty())
            texto += QString::fromUtf8(etiqueta) + valor.trimmed() + resto + u'\n';
    };
    const QVariant ubicacionId = Valor(fila, "UBICACIONID");
    const QString ubicacion = Ubicacion(ubicacionId);
    if (Texto(fila, QStringLiteral("TIPOBIEN")) == u"M") {
        linea("Marca  : ", Texto(fila, QStringLiteral("MARCA")));
        linea("Modelo : ", Texto(fila, QStringLiteral("MODELO")));
        linea("Serial : ", Texto(fila, QStringLiteral("SERIAL")));
        if (estilo.serial2)
            linea("Serial2 : ", Texto(fila, QStringLiteral("SERIAL2")));
        linea("Recurso: ", Texto(fila, QStringLiteral("RECURSO")));
        linea("T.Adquisición: ", Texto(fila, QStringLiteral("TADQUISICION")));
        if (!ubicacion.isEmpty()) {
            // Written without `linea` because the line feed here depends on the style.
            texto += QStringLiteral("Ubicación: ") + ubicacion;
            if (estilo.saltoUbicacion)
                texto += u'\n';
        }
        return texto;
    }
    // Loaded at the first asset that is not a movable, so a listing of movables alone never runs
    // this query. The COALESCE keeps assets with a null TIPOBIEN, which a plain comparison with
    // 'M' would drop.
    if (!m_fichas) {
        QHash<int, TFicha> fichas;
        LeerFilas(m_global,
                  {QStringLiteral("SELECT ms.MATID, ms.CODIDENTIF, ms.CODDEPARTAMENTO, ms.CODMUNICIPIO, ms.ESCRITURA, "
                                  "ms.CODNOTARIA, ms.CODDEPARTAMENTO2, ms.CODMUNICIPIO2, ms.MATRICULA, ms.AREA, "
                                  "ms.CEDULA FROM MATERIALSELF ms JOIN MATERIAL m ON m.MATID = ms.MATID "
                                  "WHERE COALESCE(m.TIPOBIEN, '') <> 'M'")},
                  [&fichas](const QVariantList& v) {
                      const auto t = [&v](int i) { return v.at(i).toString().trimmed(); };
                      // Fields are taken by position, so the indices must follow the column order
                      // of the SELECT above.
                      fichas.insert(v.at(0).toInt(), {.identificacion = t(1),
                                                      .departamento = t(2),
                                                      .municipio = t(3),
                                                      .escritura = t(4),
                                                      .notaria = t(5),
                                                      .departamento2 = t(6),
                                                      .municipio2 = t(7),
                                                      .matricula = t(8),
                                                      .area = t(9),
                                                      .cedula = t(10)});
                  });
        m_fichas = std::move(fichas);
    }
    const auto ficha = m_fichas->constFind(Valor(fila, "MATID").toInt());
    // Without a companion row the text ends here, holding at most the condition line; the location
    // is not printed either.
    if (ficha == m_fichas->cend())
        return texto;
    linea("Identificación : ", ficha->identificacion);
    // Depends on the id and not on the name, so the department and municipality are printed even
    // when the location's name is empty.
    if (!ubicacionId.isNull())
        texto += QStringLiteral("Ubicación: ") + ubicacion + QStringLiteral("  Dpto.: ") + ficha->departamento +
                 QStringLiteral("  Mpio: ") + ficha->municipio + u'\n';
    linea("Escritura : ", ficha->escritura);
    linea("Notaría : ", ficha->notaria,
          QStringLiteral("  Dpto.: ") + ficha->departamento2 + QStringLiteral("  Mpio: ") + ficha->municipio2);
    linea("Matrícula : ", ficha->matricula);
    linea("Area : ", ficha->area);
    linea("Cédula : ", ficha->cedula);
    return texto;
}

TVariablesReporte VariablesInventario(TGlobalC& global, const QString& titulo, const QString& filtros,
                                      bool caracteristicas, const TFichasInventario::TEstilo& estilo,
                                      const std::shared_ptr<TFichasInventario>& fichas) {
    return {.tituloPropio = titulo,
            .filtros = filtros,
            .conAgrupacion = false,
            .ano = QString::number(global.AnoFiscal),
            .imprimirCaracteristicas = caracteristicas,
            .caracteristicas = [fichas, caracteristicas, estilo](const report::DataSource& fila) {
                // The captures are copies, and the shared pointer keeps the loaded tables alive as
                // long as the callback exists. TFichasInventario itself holds only a reference to
                // the global object, which must outlive it.
                return caracteristicas ? fichas->Caracteristicas(fila, estilo) : QString();
            }};
}
