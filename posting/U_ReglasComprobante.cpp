/*
 * Computes the header values, third party, netting and valuation lines of a voucher, and the keys
 * and opening figures of account balances. The functions share no state, and TerceroComprobante
 * reaches outside only through the two lookups it is given. LlaveNeteo builds the text by which
 * LineasNeteadas groups lines. Tests for a zero net or difference are made in whole cents through
 * centavos.
 */
#include "posting/U_ReglasComprobante.h"

#include "app/U_Lib.h"

#include <QHash>

#include <cmath>

namespace {

const QString kUno = QStringLiteral("1");

// An amount in whole cents, so that sums of many lines compare exactly.
qint64 centavos(double valor) {
    // In double, 0.29 * 100.0 is 28.999999999999996; rounding gives 29 where a plain cast would
    // give 28.
    return std::llround(RedondearDosDecimales(valor) * 100.0);
}

} // namespace

QString PeriodoComprobante(const QString& mes) {
    const QString m = mes.trimmed();
    return m == u"00" ? QStringLiteral("01") : m;
}

QString DescripcionComprobante(const QString& textoFijo, const QString& numero, const QString& detalle,
                               bool mostrarDetalle) {
    return mostrarDetalle ? detalle : textoFijo + numero;
}

QString NroDocumentoComprobante(const QString& prefijo, const QString& numero) {
    return prefijo + numero;
}

TTerceroElegido TerceroComprobante(const TReglasTercero& reglas, const TDatosTercero& datos,
                                   const std::function<QString(const QString& nit)>& porNit,
                                   const std::function<QString(const QString& nit)>& porNitONitTri) {
    TTerceroElegido elegido;
    // A rule is chosen by its switches and input, not by its lookup's result: a service number
    // that is not found ends as 1 and does not pass on to the receiver.
    if (reglas.servicio && !datos.nitServicio.trimmed().isEmpty()) {
        elegido.terId = porNit(datos.nitServicio.trimmed());
    } else if (reglas.receptor && datos.incluirReceptor) {
        elegido.terId = porNit(datos.nitReceptor.trimmed());
        if (elegido.terId.isEmpty() && (!reglas.receptorObligatorio || reglas.receptorNitTri))
            elegido.terId = porNitONitTri(datos.nitReceptor.trimmed());
        // Returning here keeps terId empty, since the default below would hide the refusal.
        if (elegido.terId.isEmpty() && reglas.receptorObligatorio) {
            elegido.receptorFaltante = true;
            return elegido;
        }
    } else if (reglas.comprobante && !datos.terceroComprobante.trimmed().isEmpty()) {
        elegido.terId = porNitONitTri(datos.terceroComprobante.trimmed());
    } else if (reglas.entrega && !datos.nitEntrega.trimmed().isEmpty()) {
        elegido.terId = porNit(datos.nitEntrega.trimmed());
    }
    if (elegido.terId.isEmpty())
        elegido.terId = kUno;
    return elegido;
}

QString LlaveNeteo(const std::vector<QVariant>& columnas) {
    QStringList partes;
    // The mark keeps a null apart from an empty text, and the separator keeps "1", "23" apart from
    // "12", "3".
    for (const QVariant& v : columnas)
        partes << (v.isNull() ? QStringLiteral("\x1bN") : v.toString().trimmed());
    return partes.join(QChar(0x1f));
}

std::vector<qint64> LineasNeteadas(const std::vector<TLineaNeteo>& lineas) {
    struct Neto {
        qint64 local = 0;
        qint64 niif = 0;
    };
    QHash<QString, Neto> netos;
    for (const TLineaNeteo& l : lineas) {
        Neto& n = netos[l.llave];
        const qint64 signo = l.debito ? 1 : -1;
        n.local += signo * centavos(l.valor);
        n.niif += signo * centavos(l.valorNiif);
    }
    std::vector<qint64> quitar;
    // A second pass is needed because a group's net is known only after its last line. A debit of
    // 100 and credits of 60 and 40 all go, provided their NIIF net is also zero.
    for (const TLineaNeteo& l : lineas) {
        const Neto& n = netos[l.llave];
        if (n.local == 0 && n.niif == 0)
            quitar.push_back(l.id);
    }
    return quitar;
}

TLineaConsolidada LineaConsolidada(double neto) {
    // Rounding comes before the side is chosen, so a net of 0.004 is a credit of 0.00, not a
    // debit.
    const double r = RedondearDosDecimales(neto);
    return {r > 0 ? QStringLiteral("D") : QStringLiteral("C"), QString::number(std::fabs(r), 'f', 2)};
}

std::array<double, 13> SaldosIniciales(const TMesesSaldo& debitos, const TMesesSaldo& creditos) {
    std::array<double, 13> saldos{};
    double acumulado = 0;
    for (std::size_t mes = 0; mes < 13; ++mes) {
        // With a debit of 100 in month "00" and a credit of 30 in "01", saldos[0] is 100 and
        // saldos[1] is 70.
        acumulado += debitos[mes] - creditos[mes];
        saldos[mes] = RedondearDosDecimales(acumulado);
    }
    return saldos;
}

QString CentroSaldo(const QString& codigoCuenta, const QString& cenId, bool balancePorCentro) {
    // An empty code gives a null character, which matches no class, so the line keeps its own
    // centre.
    const QChar clase = codigoCuenta.isEmpty() ? QChar() : codigoCuenta.at(0);
    if (!balancePorCentro && (clase == u'1' || clase == u'2' || clase == u'3'))
        return kUno;
    return cenId;
}

QString TerceroSaldo(const QString& manejaTercero, const QString& terId, const QString& terceroDefecto) {
    return manejaTercero.trimmed() == u"N" ? terceroDefecto : terId;
}

QStringList CuentasPadre(const QString& codigo) {
    const qsizetype punto = codigo.indexOf(u'.');
    if (punto < 0)
        return {};
    QStringList padres;
    // "1105.01" gives "1105", "110", "11" and "1"; a code that starts with the point gives none.
    for (QString c = codigo.left(punto); !c.isEmpty(); c.chop(1))
        padres << c;
    return padres;
}

std::vector<TLineaNiifValorizacion> LineasNiifValorizacion(const QString& tipoEmpresa, double costoU,
                                                           double costoUNiif) {
    using L = TLineaNiifValorizacion;
    const double a = std::fabs(costoU);
    const double n = std::fabs(costoUNiif);
    const double d = n - a;
    const double s = costoUNiif - costoU;
    if (centavos(costoUNiif) == 0 || centavos(d) == 0)
        return {};
    const bool aumento = costoUNiif > 0;
    if (tipoEmpresa == u"P") {
        if (centavos(costoU) == 0)
            return aumento ? std::vector<L>{{L::Credito, false, n}, {L::Niif, true, n}}
                           : std::vector<L>{{L::Debito, true, n}, {L::Niif, false, n}};
        // The signed d keeps the lines balanced: 100 and 150 give credits of 100 and 50 against a
        // debit of 150, while 150 and 100 give credits of 150 and -50 against 100.
        return aumento ? std::vector<L>{{L::Debito, false, a}, {L::Credito, false, d}, {L::Niif, true, n}}
                       : std::vector<L>{{L::Credito, true, a}, {L::Debito, true, d}, {L::Niif, false, n}};
    }
    if (tipoEmpresa == u"E") {
        // For 100 and 150, s is 50, so Debito is debited and Credito credited by 50.
        const bool alDebito = aumento ? s > 0 : s < 0;
        return {{L::Debito, alDebito, d}, {L::Credito, !alDebito, d}};
    }
    return {};
}
