/*
 * Lists the movements of each asset between two dates, one row for each side of a movement.
 * Sentencia describes four SELECTs as data, two for the ordinary documents and two for the changes
 * of responsible (CR), and joins them with UNION ALL under the same conditions. Abrir loads the
 * result, sorted, into the shared QGeneral. Imprimir prints the rows it finds there and takes its
 * headings from the options, so Abrir has to come first and with the same options.
 */
#include "reports/U_DatosHistBien.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

namespace UDatosHistBien {

namespace {

// The texts are read with fromLatin1, so an accent saved as UTF-8 would come out as two wrong
// characters.
struct TTexto {
    const char* codigo;
    const char* texto;
};

// The movement in words by document kind; the transfers take the side after them.
constexpr TTexto kMovimientos[] = {
    {"EN", "Entrada"},      {"RE", "Reintegro a Bodega"},  {"TR", "Traslado Servicios "}, {"TB", "Traslado Bodegas "},
    {"EX", "Exclusion"},    {"VD", "Valorizacion/Desval"}, {"DE", "DETERIORO"},           {"UB", "Cambio Ubicacion"},
    {"RB", "Reactivacion"}, {"CS", "Confirmacion"},
};

// The exit kind in words.
constexpr TTexto kSalidas[] = {
    {"BJ", "por Baja"},    {"TR", "por Traspaso"}, {"HU", "por Hurto"},
    {"PE", "por Perdida"}, {"CO", "Comodato"},     {"LS", "por Leasing"},
    {"ES", "a Servicio"},  {"DO", "por Donacion"}, {"RE", "por responsabilidad"},
    {"AJ", "por ajuste"},
};

// A text constant of the statement, typed as VARCHAR so that a CASE does not pad it.
QString Literal(const QString& texto) {
    // The text is pasted between apostrophes without escaping: it must hold none and fit in 60
    // characters, as the fixed texts of this file do.
    return QStringLiteral("CAST('") + texto + QStringLiteral("' AS VARCHAR(60))");
}

QString Movimiento(const QString& lado) {
    QString c = QStringLiteral("CASE t.TIPOMOV");
    for (const TTexto& m : kMovimientos) {
        QString texto = QString::fromLatin1(m.texto);
        // A blank at the end of a table text marks the kinds that name their side: with "-ORIGEN",
        // TR gives "Traslado Servicios -ORIGEN" while EN stays "Entrada". Trimming the table would
        // lose the side.
        if (texto.endsWith(u' '))
            texto += lado;
        c += QStringLiteral(" WHEN '") + QString::fromLatin1(m.codigo) + QStringLiteral("' THEN ") + Literal(texto);
    }
    // A kind outside the table, or a null one, reads "Salida".
    return c + QStringLiteral(" ELSE ") + Literal(QStringLiteral("Salida")) + QStringLiteral(" END");
}

QString Salida() {
    QString c = QStringLiteral("CASE t.TIPOSAL");
    for (const TTexto& s : kSalidas)
        c += QStringLiteral(" WHEN '") + QString::fromLatin1(s.codigo) + QStringLiteral("' THEN ") +
             Literal(QString::fromLatin1(s.texto));
    return c + QStringLiteral(" ELSE ") + Literal(QString()) + QStringLiteral(" END");
}

// One side of the movements: its columns after the side's number, the kind and exit texts, and the
// service and person columns; its joins after the line's document, asset and group.
struct TParte {
    // Becomes ORDENMOV, the last sort key of Abrir, which puts the origin row before the
    // destination row of the same line.
    QString orden;
    QString movimiento;
    QString salida;
    QString servicio;
    QString persona;
    QString uniones;
    QString condicion;
};

} // namespace

TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& o, const QDate& desde, const QDate& hasta) {
    const TCondicionesReporte c(global, o);
    const QString blanco = Literal(QStringLiteral(" "));
    // CR documents go to the last two parts and the rest to the first two; a null TIPOMOV meets
    // neither condition. The origin part uses inner joins, so a document without its ORIGEN
    // service or ENTREGA person gives no origin row, while the left joins of the destination part
    // keep the row with null names. At the destination, the line's own RESPONS, when it has one,
    // takes the place of RECIBE in documents marked DELSISTEMA.
    const TParte partes[] = {
        {.orden = QStringLiteral("1"),
         .movimiento = Movimiento(QStringLiteral("-ORIGEN")),
         .salida = Salida(),
         .servicio = QStringLiteral("se.NOMSERVI"),
         .persona = QStringLiteral("te.NOMBRE"),
         .uniones = QStringLiteral(" INNER JOIN SERVICIO se ON se.SERVICIOID = t.ORIGEN"
                                   " INNER JOIN TERCEROS te ON te.TERID = t.ENTREGA"),
         .condicion = QStringLiteral("t.TIPOMOV <> 'CR'")},
        {.orden = QStringLiteral("2"),
         .movimiento = Movimiento(QStringLiteral("-DESTINO")),
         .salida = Salida(),
         .servicio = QStringLiteral("se.NOMSERVI"),
         .persona = QStringLiteral("CASE WHEN t.DELSISTEMA = 'S' AND d.RESPONS IS NOT NULL THEN rs.NOMBRE"
                                   " ELSE te.NOMBRE END"),
         .uniones = QStringLiteral(" LEFT JOIN SERVICIO se ON se.SERVICIOID = t.DESTINO"
                                   " LEFT JOIN TERCEROS te ON te.TERID = t.RECIBE"
                                   " LEFT JOIN TERCEROS rs ON rs.TERID = d.RESPONS"),
         .condicion = QStringLiteral("t.TIPOMOV <> 'CR'")},
        {.orden = QStringLiteral("1"),
         .movimiento = Literal(QStringLiteral("Camb. Resp-Entrega")),
         .salida = Literal(QString()),
         .servicio = blanco,
         .persona = QStringLiteral("te.NOMBRE"),
         .uniones = QStringLiteral(" LEFT JOIN TERCEROS te ON te.TERID = t.ENTREGA"),
         .condicion = QStringLiteral("t.TIPOMOV = 'CR'")},
        {.orden = QStringLiteral("2"),
         .movimiento = Literal(QStringLiteral("Camb. Resp-Recibe")),
         .salida = Literal(QString()),
         .servicio = blanco,
         .persona = QStringLiteral("te.NOMBRE"),
         .uniones = QStringLiteral(" LEFT JOIN TERCEROS te ON te.TERID = t.RECIBE"),
         .condicion = QStringLiteral("t.TIPOMOV = 'CR'")},
    };
    TSentencia s;
    for (const TParte& p : partes) {
        if (!s.texto.isEmpty())
            s.agregar(QStringLiteral(" UNION ALL "));
        // UNION ALL matches columns by position, so the four parts share this one list and differ
        // in the texts put into it. A new column that varies by side needs a value in each part.
        s.agregar(QStringLiteral("SELECT ") + Literal(p.orden) +
                  QStringLiteral(" ORDENMOV, m.CODIGO CODMATERIAL, t.FECHA, t.NUMERO, t.CODPREFIJO, t.TIPOMOV,"
                                 " d.DETRANSAID, ") +
                  p.salida + QStringLiteral(" SALIDAS, ") + p.movimiento +
                  QStringLiteral(" TIPOMOVI, m.MATID, m.DESMAT NOMBRE, d.COSTOU, ") + p.servicio +
                  QStringLiteral(" NOMSERVI, ") + p.persona +
                  QStringLiteral(" NOMTERCERO FROM DETRANSA d INNER JOIN TRANSA t ON t.TRANSAID = d.TRANSAID"
                                 " INNER JOIN MATERIAL m ON m.MATID = d.MATID"
                                 " INNER JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID") +
                  p.uniones + QStringLiteral(" WHERE t.FECHASENTAD IS NOT NULL AND ") + p.condicion);
        // A WHERE belongs to one SELECT of the union, so the dates, permitted groups, ranges and
        // type are added, with their values, to each part in turn.
        s.y(QStringLiteral("t.FECHA >= ? AND t.FECHA <= ?"),
            {QDateTime(desde, QTime(0, 0)), QDateTime(hasta, QTime(0, 0))});
        c.Permitidos(s);
        TCondicionesReporte::RangoExacto(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin);
        TCondicionesReporte::RangoExacto(s, QStringLiteral("gm.CODIGO"), o.grupoIni, o.grupoFin);
        c.Tipo(s);
    }
    return s;
}

QString Filtros(const TOpcionesReporte& o) {
    const auto rango = [](const QString& inicio, const QString& fin) {
        // "01" and "05" give "01 a 05"; the same code twice, whatever its case, is shown once.
        return inicio.compare(fin, Qt::CaseInsensitive) != 0 ? inicio + QStringLiteral(" a ") + fin : inicio.trimmed();
    };
    const QString blancos(8, u' ');
    QString texto = o.grupoIni.isEmpty() && o.grupoFin == u"ZZ"
                        ? QStringLiteral("Grupo de bienes: Todos")
                        : QStringLiteral("Grupo de bienes: ") + rango(o.grupoIni, o.grupoFin);
    texto += blancos + QStringLiteral("Artículos: ") +
             (o.articuloIni.isEmpty() && o.articuloFin == u"ZZ" ? QStringLiteral("Todos")
                                                                : rango(o.articuloIni, o.articuloFin));
    switch (o.tipo) {
    case TTipoBien::Todos:
        return texto + blancos + QStringLiteral("Tipo bienes: Todos ");
    case TTipoBien::Mueble:
        return texto + blancos + QStringLiteral("Tipo bienes: Muebles ");
    case TTipoBien::Inmueble:
        return texto + blancos + QStringLiteral("Tipo bienes: Inmuebles ");
    }
    return texto;
}

bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones, const QDate& desde, const QDate& hasta) {
    // The union carries no ORDER BY, so the order comes from these fields. DETRANSAID before
    // ORDENMOV keeps the two sides of a line together.
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones, desde, hasta),
                        QStringLiteral("codmaterial;fecha;detransaid;ordenmov"));
}

bool Imprimir(TGlobalC& global, const TOpcionesReporte& o, const TDestinoReporte& destino) {
    const QString filtros = Filtros(o);
    const QString titulo =
        QStringLiteral("HISTORIAL DE BIENES ") + o.fechaInicial + QStringLiteral("  A  ") + o.fechaFinal;
    const QString rango = o.fechaInicial + QStringLiteral(" - ") + o.fechaFinal;
    const QString grupo = o.grupoIni.isEmpty() && o.grupoFin == u"ZZ" ? QStringLiteral("TODOS")
                                                                      : o.grupoIni + QStringLiteral(" - ") + o.grupoFin;
    return ImprimirReporte(
        global, global.Datos().QGeneral, {.archivo = kLayout},
        [&global, filtros, titulo, rango, grupo](const report::DataSource& fila) -> report::VariableHandler {
            // The texts are captured by value but the row by reference: fila has to outlive the
            // handler, and vvaloriza reads whichever row is current at the call.
            return [&global, &fila, filtros, titulo, rango, grupo](const QString& nombre) -> std::optional<QVariant> {
                // This name is matched with its exact case; the ones below are compared in lower
                // case.
                if (nombre == u"vfiltros")
                    return filtros;
                const QString n = nombre.toLower();
                if (n == u"titulo1")
                    return titulo;
                if (n == u"vrango")
                    return rango;
                if (n == u"vgrupo")
                    return grupo;
                // The unit cost is shown on VD rows alone; other kinds give an empty text.
                if (n == u"vvaloriza")
                    return fila.value(QStringLiteral("TIPOMOV")).toString() == u"VD"
                               ? fila.value(QStringLiteral("COSTOU")).toString()
                               : QString();
                if (std::optional<QVariant> v = VariableEmpresa(global, n))
                    return v;
                return std::nullopt;
            };
        },
        QStringLiteral("data"), destino);
}

} // namespace UDatosHistBien
