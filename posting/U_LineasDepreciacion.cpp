/*
 * Turns grouped depreciation totals into accounting lines for two books, the first in valor and
 * the second in valorNiif, and lays out records as fixed-width text. Lineas builds the lines per
 * group and RepartoUso splits one amount among parts; Totales adds lines up per side and book, and
 * Balanceado compares the first book's sides. The Registro functions take amounts already as text,
 * and ContenidoArchivo joins the finished records. Nothing is kept between calls except constant
 * tables.
 */
#include "posting/U_LineasDepreciacion.h"

#include "app/U_Lib.h"

#include <QRegularExpression>

#include <cmath>

namespace ULineasDepreciacion {

namespace {

double Centavos(double valor) {
    return TLib::Redondear(QStringLiteral("2"), valor);
}

TLinea Linea(const TFilaAgrupada& fila, const QString& cuenta, bool debito, double valor, double valorNiif, bool niif,
             const QString& texto) {
    TLinea l;
    l.cuenta = cuenta;
    l.debito = debito;
    l.valor = valor;
    l.valorNiif = valorNiif;
    l.niif = niif;
    l.texto = texto;
    l.centro = fila.centro;
    l.seleccion = fila.seleccion;
    // True only for a second-book line on the group's own second-book account. When both accounts
    // are the same, or the line reverses the first account, it stays false.
    l.enCuentaNiif = niif && cuenta == fila.cuentaNiif && !fila.cuentaNiif.isEmpty() && cuenta != fila.cuenta;
    return l;
}

// A field right-aligned in its width, blank-padded, never cut.
QString Campo(const QString& texto, int ancho) {
    return texto.rightJustified(ancho, u' ', false);
}

QString SinSaltos(QString texto) {
    // Records end in a carriage return, so a line break inside a text would split its record in
    // two.
    return texto.remove(u'\r').remove(u'\n');
}

} // namespace

QString TextoBloque(TBloque bloque, const QString& obs) {
    switch (bloque) {
    case TBloque::Propio:
        return obs;
    case TBloque::Leasing:
        return QStringLiteral("Depreciacion de Materiales en Leasing");
    case TBloque::Comodato:
        return QStringLiteral("Depreciacion de Materiales en Comodato");
    }
    // Reached only by a value outside the enumeration, which is treated like Propio.
    return obs;
}

QList<TLinea> Lineas(TVariante variante, const QList<TFilaAgrupada>& filas, const QString& obs) {
    QList<TLinea> lineas;
    for (const TFilaAgrupada& f : filas) {
        const QString texto = TextoBloque(f.bloque, obs);
        const double suma = std::abs(Centavos(f.suma));
        const double sumaNiif = Centavos(f.sumaNiif);
        // Keeps its sign, which decides the side of the adjusting line; the difference is taken
        // before rounding.
        const double diferencia = Centavos(f.suma - f.sumaNiif);
        lineas << Linea(f, f.cuenta, f.debito, suma, 0, false, texto);
        const bool propio = f.bloque == TBloque::Propio;
        // With 100 in the first book and 120 in the second, the debit row adds a debit of 20. The
        // credit row puts 120 on the second-book account and takes the 100 back from the first, so
        // the second book adds up to 120 on both sides.
        if (propio && variante == TVariante::P) {
            if (f.debito) {
                if (diferencia != 0)
                    lineas << Linea(f, f.cuenta, diferencia < 0, 0, std::abs(diferencia), true, texto);
            } else if (!f.cuentaNiif.isEmpty()) {
                lineas << Linea(f, f.cuentaNiif, false, 0, std::abs(sumaNiif), true, texto);
                lineas << Linea(f, f.cuenta, true, 0, suma, true, texto);
            }
        } else if (propio && variante == TVariante::E) {
            // The second-book amounts as differences on the first books' own accounts.
            if (sumaNiif != 0 && diferencia != 0)
                lineas << Linea(f, f.cuenta, f.debito ? diferencia < 0 : diferencia > 0, 0, std::abs(diferencia), true,
                                texto);
        } else if (!f.debito && !f.cuentaNiif.isEmpty()) {
            // The credit moved to the second-book credit account.
            lineas << Linea(f, f.cuentaNiif, false, 0, suma, true, texto);
            lineas << Linea(f, f.cuenta, true, 0, suma, true, texto);
        }
    }
    return lineas;
}

QList<TLinea> RepartoUso(double depreciacion, const QList<TParteUso>& partes, const QVariant& usoId,
                         const QString& codigoActivo, const QString& obs) {
    QList<TLinea> lineas;
    double repartido = 0;
    for (int i = 0; i < partes.size(); ++i) {
        const TParteUso& p = partes[i];
        double valor;
        // The last part takes what is left, so the parts add up to the depreciation whatever the
        // percentages: 1000 at 25, 25 and 50 gives 250, 250 and 500. A single part gets
        // everything, and no parts give no lines.
        if (i + 1 < partes.size()) {
            valor = depreciacion * TLib::Redondear(QStringLiteral("2"), p.porcentaje.toDouble() / 100);
            repartido += valor;
        } else {
            valor = depreciacion - repartido;
        }
        TLinea l;
        l.debito = true;
        l.valor = valor;
        l.texto = obs;
        l.uso = true;
        l.pucIdContable = p.pucId;
        l.cenIdContable = p.cenId;
        l.usoId = usoId;
        l.codigoDirecto = p.codigoDirecto;
        l.codRecurso = codigoActivo;
        l.porcentaje = p.porcentaje;
        lineas << l;
    }
    return lineas;
}

TTotales Totales(const QList<TLinea>& lineas) {
    TTotales t;
    for (const TLinea& l : lineas) {
        (l.debito ? t.db : t.cr) += l.valor;
        (l.debito ? t.dbNiif : t.crNiif) += l.valorNiif;
    }
    // Rounded after adding up, so that small binary remainders of the sums disappear.
    t.db = std::abs(Centavos(t.db));
    t.cr = std::abs(Centavos(t.cr));
    t.dbNiif = std::abs(Centavos(t.dbNiif));
    t.crNiif = std::abs(Centavos(t.crNiif));
    return t;
}

bool Balanceado(const TTotales& totales) {
    // Only the first book is compared; the second-book totals play no part.
    return Centavos(totales.db - totales.cr) == 0;
}

QString Importe(double valor) {
    // The sign is dropped because the side is carried separately. Up to 15 significant digits are
    // written with a point and no trailing zeros: 1234.50 gives "1234.5".
    return QString::number(std::abs(valor), 'g', 15);
}

QString RegistroEncabezado(const QString& prefijo, const QString& numero, const QString& fecha,
                           const QStringList& totales, const QString& mes, const QString& obs) {
    QString r =
        QStringLiteral("*") + Campo(QStringLiteral("CC"), 2) + Campo(prefijo, 2) + Campo(numero, 8) + Campo(fecha, 12);
    // A missing total becomes a blank field, so the later fields keep their place. The record is
    // 276 characters long when every text fits its width.
    for (int i = 0; i < 4; ++i)
        r += Campo(totales.value(i), 18);
    return r + Campo(QString(), 12) + Campo(mes, 2) + Campo(QStringLiteral("1"), 11) + Campo(QStringLiteral("1"), 2) +
           Campo(QStringLiteral("N"), 2) + Campo(SinSaltos(obs), 150);
}

QString RegistroDetalle(const QString& cuenta, bool debito, const QString& valor, const QString& valorNiif,
                        const QString& tercero, const QString& centro, const QString& campo4, const QString& campo5,
                        const QString& tipoComp, const QString& prefijo, const QString& numero, const QString& texto) {
    // Breaks and both kinds of quote are taken out before the padding, so the field keeps its 130
    // characters. The whole record is 309 when every text fits.
    QString limpio = SinSaltos(texto);
    limpio.remove(u'"').remove(u'\'');
    return Campo(cuenta, 16) + Campo(tercero, 20) + Campo(centro, 8) + Campo(campo4, 6) + Campo(campo5, 11) +
           Campo(valor, 18) + (debito ? QStringLiteral("D") : QStringLiteral("C")) + Campo(tipoComp, 2) +
           Campo(prefijo + numero, 12) + Campo(QString(), 18) + Campo(QString(), 8) + Campo(QString(), 8) +
           Campo(QString(), 2) + Campo(limpio, 130) + Campo(QString(), 6) + Campo(QString(), 1) + Campo(QString(), 18) +
           Campo(valorNiif, 18) + Campo(QString(), 6);
}

const QStringList& MarcadoresTotales() {
    // Listed debit, credit, then the same for the second book, as Totales rounds them.
    static const QStringList marcadores{QStringLiteral("vtotdb1"), QStringLiteral("vtotcr1"),
                                        QStringLiteral("vtotdbniif1"), QStringLiteral("vtotcrniif1")};
    return marcadores;
}

QString ContenidoArchivo(const QString& encabezado, const QStringList& detalles) {
    // A header "A" with one detail "B" gives "A", CR, "B", CR, and then a closing CR LF.
    QString texto = encabezado + u'\r';
    for (const QString& d : detalles)
        texto += d + u'\r';
    return texto + QStringLiteral("\r\n");
}

bool NumeroValidoArchivo(const QString& numero) {
    // Eight is the width of the number field in the header record; an empty number does not match.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_-]{1,8}$"));
    return valido.match(numero).hasMatch();
}

} // namespace ULineasDepreciacion
