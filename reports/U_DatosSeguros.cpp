#include "reports/U_DatosSeguros.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Reporte.h"
#include "reports/U_LibroReporte.h"

#include <QDateTime>
#include <QHash>

#include <array>

namespace UDatosSeguros {

namespace {

// The asset and group ranges and the permitted groups, over the asset `m` and its group `gm`.
void Rangos(TGlobalC& global, TSentencia& s, const TOpciones& o) {
    RangoAbierto(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin);
    RangoAbierto(s, QStringLiteral("gm.CODIGO"), o.grupoIni, o.grupoFin);
    TCondicionesReporte(global, TOpcionesReporte{}).Permitidos(s);
}

} // namespace

TSentencia Sentencia(TGlobalC& global, const TOpciones& o) {
    const int ano = global.AnoTrabajo.toInt();
    const QDate corte = QDate(ano, o.mes, 1).addMonths(1).addDays(-1);
    const QDateTime hasta(corte, QTime(0, 0)), despues(corte.addDays(1), QTime(0, 0));
    TSentencia s;
    s.agregar(QStringLiteral(
                  "SELECT se.CODSERVI, se.NOMSERVI, SUBSTRING(pc.CODIGO FROM 1 FOR 4) CTA, m.CODIGO, m.DESMAT,"
                  " s.VALORCOMP, s.MES, s.ANO, m.FECCOMPRA, m.AUMENTO, m.DISMINUCION, m.DETERIORO, m.DEPRECIACION,"
                  " m.AJUSTEADEP, CASE WHEN COALESCE(s.LEASING, '') IN ('C', 'EC') THEN 1 ELSE 0 END COMODATO, m.MATID"
                  " FROM MATERIAL m INNER JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                  " INNER JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID"
                  " LEFT JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID LEFT JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                  " LEFT JOIN PLANCUENTAS pc ON pc.PUCID = CASE WHEN COALESCE(s.LEASING, '') = ''"
                  " THEN (CASE WHEN s.ENSERVICIO = 'S' THEN g.CTA_INV ELSE g.CTA_INV_BO END)"
                  " WHEN s.LEASING = 'C' THEN g.CTA_INV_CO ELSE g.CTA_INV_LE END"
                  " WHERE m.CODIGO <> '00' AND s.VALORCOMP > 0"
                  " AND COALESCE(m.FEC_BAJA, ?) >= ? AND COALESCE(m.FECEXCLUSION, ?) >= ?"),
              {ano, QStringLiteral("%1").arg(o.mes, 2, 10, QLatin1Char('0')), despues, hasta, despues, hasta});
    Rangos(global, s, o);
    s.agregar(QStringLiteral(" ORDER BY 1, 3, 4"));
    return s;
}

TSentencia SentenciaSumas(TGlobalC& global, const TOpciones& o) {
    const int ano = global.AnoTrabajo.toInt();
    const QString mes = QStringLiteral("%1").arg(o.mes, 2, 10, QLatin1Char('0'));
    TSentencia condiciones;
    Rangos(global, condiciones, o);
    TSentencia s;
    s.agregar(QStringLiteral("SELECT a.MATID, SUM(a.AUMENTO), SUM(a.DISMINUCION), SUM(a.DETERIORO),"
                             " SUM(a.DEPRECIACION), SUM(a.AJUSTEADEP) FROM SALAJUSTES a"));
    // Without ranges nor permitted groups every asset's rows are summed, with no join.
    if (!condiciones.texto.isEmpty())
        s.agregar(QStringLiteral(" INNER JOIN MATERIAL m ON m.MATID = a.MATID"
                                 " INNER JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID"));
    s.agregar(QStringLiteral(" WHERE a.MES <> '00' AND (a.ANO < ? OR (a.ANO = ? AND (a.MES <= ? OR (a.MES = '13'"
                             " AND ? = 12))))"),
              {ano, ano, mes, o.mes});
    s.agregar(condiciones);
    s.agregar(QStringLiteral(" GROUP BY a.MATID"));
    return s;
}

namespace {

// The card's value plus the rows' sums; 0 when a sum is empty (no row holds a value).
double Acumulado(const QVariantList& v, std::initializer_list<std::pair<int, int>> tarjetaYSuma) {
    double total = 0;
    for (const auto& [tarjeta, suma] : tarjetaYSuma) {
        if (v.at(suma).isNull())
            return 0;
        total += v.at(tarjeta).toDouble() + v.at(suma).toDouble();
    }
    return total;
}

QString Vacio(const QVariant& v, const QString& siNulo) {
    return v.isNull() || v.toString().isEmpty() ? siNulo : v.toString();
}

} // namespace

TBloques Leer(TGlobalC& global, const TOpciones& o) {
    QHash<qint64, QVariantList> sumas;
    LeerFilas(global, SentenciaSumas(global, o),
              [&sumas](const QVariantList& v) { sumas.insert(v.at(0).toLongLong(), v.mid(1)); });
    TBloques bloques;
    const auto mayores = NombresMayores(global);
    const QVariantList sinFilas(5);
    LeerFilas(global, Sentencia(global, o), [&](const QVariantList& fila) {
        const bool comodato = fila.at(14).toInt() == 1;
        // The month's row followed by the sums of the asset's rows up to the month.
        const QVariantList v = fila.mid(0, 14) + sumas.value(fila.at(15).toLongLong(), sinFilas);
        TLinea l{.codServicio = v.at(0).toString(),
                 .nomServi = v.at(1).toString(),
                 .codCta = Vacio(v.at(2), QStringLiteral("0000")),
                 .nomCta =
                     Vacio(v.at(2).isNull() ? QVariant() : mayores(v.at(2).toString()), QStringLiteral("SIN CUENTA")),
                 .codigo = v.at(3).toString(),
                 .desmat = v.at(4).toString(),
                 .valorComp = v.at(5).toDouble(),
                 .mes = v.at(6).toString(),
                 .ano = v.at(7).toInt(),
                 .fecCompra = v.at(8).toDate()};
        l.aumento = Acumulado(v, {{9, 14}});
        l.disminucion = Acumulado(v, {{10, 15}});
        const double deterioro = Acumulado(v, {{11, 16}});
        l.depreciacion = comodato ? Acumulado(v, {{12, 17}}) : Acumulado(v, {{12, 17}, {13, 18}});
        l.ajustado = l.valorComp + l.aumento - l.disminucion - deterioro;
        l.neto = l.valorComp + l.aumento - l.disminucion - l.depreciacion - deterioro;
        if (!comodato)
            for (double* cifra : {&l.depreciacion, &l.ajustado, &l.neto, &l.aumento, &l.disminucion})
                *cifra = TLib::Redondear(QStringLiteral("2"), *cifra);
        (comodato ? bloques.comodatos : bloques.principal).append(l);
    });
    return bloques;
}

report::MemoryDataSource Filas(const QList<TLinea>& lineas) {
    report::MemoryDataSource filas(
        {QStringLiteral("CODSERVICIO"), QStringLiteral("NOMSERVI"), QStringLiteral("CODCTA"), QStringLiteral("NOMCTA"),
         QStringLiteral("CODIGO"), QStringLiteral("DESMAT"), QStringLiteral("VALORCOMP"), QStringLiteral("MES"),
         QStringLiteral("ANO"), QStringLiteral("FECCOMPRA"), QStringLiteral("DEPRECIACION"), QStringLiteral("AJUSTADO"),
         QStringLiteral("NETO"), QStringLiteral("AUMENTO"), QStringLiteral("DISMINUCION")});
    for (const TLinea& l : lineas)
        filas.append({l.codServicio, l.nomServi, l.codCta, l.nomCta, l.codigo, l.desmat, l.valorComp, l.mes, l.ano,
                      l.fecCompra.isValid() ? QVariant(QDateTime(l.fecCompra, QTime(0, 0))) : QVariant(),
                      l.depreciacion, l.ajustado, l.neto, l.aumento, l.disminucion});
    return filas;
}

bool Imprimir(TGlobalC& global, const TBloques& bloques, const TDestinoReporte& destino) {
    report::MemoryDataSource principal = Filas(bloques.principal), comodatos = Filas(bloques.comodatos);
    return ImprimirArchivoReporte(
        global, {.archivo = kLayout, .nombre = QStringLiteral("Reporte de Activos para Seguros - ") + kLayout},
        {{QStringLiteral("Data"), &principal}, {QStringLiteral("Data1"), &comodatos}},
        [&global](const QString& nombre) { return VariableEmpresa(global, nombre.toLower()); }, destino);
}

namespace {

// The sheet's rows: the group, detail and total lines of the two blocks and their sums.
class THojaSeguros {
public:
    explicit THojaSeguros(TLibroReporte& libro) : m_libro(libro) {}

    int r = 4;
    // The purchase value, adjusted cost, depreciation and net cost summed by account, service and block.
    using TSumas = std::array<double, 4>;
    TSumas cuenta{}, servicio{}, general{};

    void Grupo(const QString& nombre) {
        sheet::CellStyle estilo = TLibroReporte::EstiloCodigo();
        estilo.bold = true;
        estilo.align = sheet::HorizontalAlign::Left;
        m_libro.Texto(Celda("A"), nombre, estilo);
        for (const char* c : {"B", "C", "D", "E", "F", "G"})
            m_libro.Vacia(Celda(c), estilo);
    }
    void Detalle(const TLinea& l) {
        const sheet::CellStyle texto = TLibroReporte::EstiloCodigo();
        const sheet::CellStyle importe = TLibroReporte::EstiloImporte();
        m_libro.Texto(Celda("A"), l.codigo, texto);
        m_libro.Texto(Celda("B"), l.desmat, texto);
        m_libro.Texto(Celda("C"),
                      l.fecCompra.isValid() ? l.fecCompra.toString(QStringLiteral("dd/MM/yyyy")) : QString(), texto);
        const TSumas valores{l.valorComp, l.ajustado, l.depreciacion, l.neto};
        const char* columnas[] = {"D", "E", "F", "G"};
        for (std::size_t i = 0; i < valores.size(); ++i) {
            m_libro.Numero(Celda(columnas[i]), valores[i], importe);
            cuenta[i] += valores[i];
            servicio[i] += valores[i];
            general[i] += valores[i];
        }
    }
    void Total(const QString& rotulo, TSumas& sumas) {
        sheet::CellStyle texto = TLibroReporte::EstiloCodigo();
        texto.bold = true;
        texto.align = sheet::HorizontalAlign::Left;
        sheet::CellStyle total = TLibroReporte::EstiloTotal();
        total.bold = true;
        m_libro.Texto(Celda("A"), rotulo, texto);
        m_libro.Vacia(Celda("B"), texto);
        m_libro.Vacia(Celda("C"), texto);
        const char* columnas[] = {"D", "E", "F", "G"};
        for (std::size_t i = 0; i < sumas.size(); ++i)
            m_libro.Numero(Celda(columnas[i]), sumas[i], total);
        sumas = {};
    }

private:
    QString Celda(const char* columna) const { return QString::fromLatin1(columna) + QString::number(r); }
    TLibroReporte& m_libro;
};

void Cabecera(TLibroReporte& l, const TGlobalC& global) {
    sheet::CellStyle negrita;
    negrita.bold = true;
    l.Combinar(QStringLiteral("A1:C1"), global.EmpresaNombre, negrita);
    sheet::CellStyle centrada = negrita;
    centrada.align = sheet::HorizontalAlign::Center;
    l.Vacia(QStringLiteral("D1"), negrita);
    l.Texto(QStringLiteral("E1"), QStringLiteral("FECHA"), centrada);
    l.Texto(QStringLiteral("F1"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), negrita);
    l.Vacia(QStringLiteral("G1"), negrita);
    l.Combinar(QStringLiteral("A2:B2"), QStringLiteral("NIT ") + global.EmpresaNit, negrita);
    sheet::CellStyle titulo = TLibroReporte::EstiloTitulo();
    titulo.verticalAlign = sheet::VerticalAlign::Center;
    l.Combinar(QStringLiteral("A3:G3"), QStringLiteral("REPORTE DE ACTIVOS PARA SEGUROS"), titulo);
    const char* titulos[] = {
        "CODIGO", "NOMBRE", "FEC COMPRA", "VALOR COMPRA", "COSTO AJUSTADO", "DEPRECIACION ACUMULADA", "COSTO NETO"};
    for (int c = 0; c < 7; ++c) {
        const QString columna(QChar(u'A' + c));
        l.Texto(columna + QStringLiteral("4"), QString::fromLatin1(titulos[c]), TLibroReporte::EstiloTitulo());
        l.Ancho(columna, 20);
    }
}

} // namespace

QString CreaExcel(TGlobalC& global, const TBloques& bloques) {
    TLibroReporte libro(global, kLayout);
    return libro.Escribir([&](TLibroReporte& l) {
        Cabecera(l, global);
        THojaSeguros h(l);
        // The main block: a service line at each change of service, an account line unless the
        // account and the service both go on, the totals before the next account or service.
        QString servicio, cuenta, nomServicio, nomCuenta;
        const QList<TLinea>& p = bloques.principal;
        for (qsizetype i = 0; i < p.size(); ++i) {
            const TLinea& f = p[i];
            const QString servicioAntes = servicio;
            if (f.codServicio != servicio) {
                h.r += 2;
                h.Grupo(f.nomServi);
                servicio = f.codServicio, nomServicio = f.nomServi;
            }
            if (!(f.codCta == cuenta && f.codServicio == servicioAntes)) {
                h.r += 1;
                h.Grupo(f.nomCta);
                cuenta = f.codCta, nomCuenta = f.nomCta;
            }
            h.r += 1;
            h.Detalle(f);
            const TLinea* sigue = i + 1 < p.size() ? &p[i + 1] : nullptr;
            if (!(sigue && sigue->codCta == f.codCta && sigue->codServicio == f.codServicio)) {
                h.r += 1;
                h.Total(QStringLiteral("TOTAL ") + nomCuenta, h.cuenta);
            }
            if (!(sigue && sigue->codServicio == f.codServicio)) {
                h.r += 2;
                h.Total(QStringLiteral("TOTAL ") + nomServicio, h.servicio);
            }
        }
        h.r += 2;
        h.Total(QStringLiteral("TOTAL GENERAL"), h.general);

        // The loan-for-use block: its own sums; accounts break on their code alone.
        h.cuenta = h.servicio = h.general = {};
        servicio.clear(), cuenta.clear();
        h.r += 2;
        h.Grupo(QStringLiteral("COMODATOS"));
        bool cuentaAbierta = false, servicioAbierto = false;
        for (const TLinea& f : bloques.comodatos) {
            if (cuentaAbierta && f.codCta != cuenta) {
                h.r += 1;
                h.Total(QStringLiteral("TOTAL ") + nomCuenta, h.cuenta);
            }
            if (servicioAbierto && f.codServicio != servicio) {
                h.r += 2;
                h.Total(QStringLiteral("TOTAL ") + nomServicio, h.servicio);
            }
            if (f.codServicio != servicio || !servicioAbierto) {
                h.r += 2;
                h.Grupo(f.nomServi);
                servicio = f.codServicio, nomServicio = f.nomServi, servicioAbierto = true;
            }
            if (f.codCta != cuenta || !cuentaAbierta) {
                h.r += 1;
                h.Grupo(f.nomCta);
                cuenta = f.codCta, nomCuenta = f.nomCta, cuentaAbierta = true;
            }
            h.r += 1;
            h.Detalle(f);
        }
        if (cuentaAbierta) {
            h.r += 1;
            h.Total(QStringLiteral("TOTAL ") + nomCuenta, h.cuenta);
        }
        if (servicioAbierto) {
            h.r += 2;
            h.Total(QStringLiteral("TOTAL ") + nomServicio, h.servicio);
        }
        h.r += 2;
        h.Total(QStringLiteral("TOTAL GENERAL"), h.general);
    });
}

} // namespace UDatosSeguros
