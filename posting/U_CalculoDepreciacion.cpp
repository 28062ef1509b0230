#include "posting/U_CalculoDepreciacion.h"

#include "app/U_Lib.h"

#include <algorithm>

bool EsLibroNIIF(TCalculador calculador) {
    return calculador == TCalculador::ActivoNIIF || calculador == TCalculador::ActivoNIIFP;
}

bool EsEmpresaPrivada(TCalculador calculador) {
    return calculador == TCalculador::ActivoP || calculador == TCalculador::ActivoNIIFP;
}

TVidaRemanente RecorrerVidaUtil(const std::vector<TFilaVida>& filasRecientesPrimero) {
    if (filasRecientesPrimero.empty())
        return {};
    const double vida = filasRecientesPrimero.front().vutil;
    int mesesDepreciados = 0;
    for (const TFilaVida& fila : filasRecientesPrimero) {
        if (fila.depreciacion == 0)
            continue;
        if (fila.vutil != vida)
            return {vida - mesesDepreciados, true};
        ++mesesDepreciados;
    }
    return {vida, false};
}

bool UsaVidaRemanente(TCalculador calculador, bool costoNeto, bool produccion) {
    // Production in a private company's local book always divides by the remaining life, in its
    // second book always by the life itself.
    if (EsEmpresaPrivada(calculador) && produccion)
        return !EsLibroNIIF(calculador);
    return costoNeto;
}

namespace {

// The first (or the last) day of the month, as TLib::PrimerDiaMes (TLib::UltimoDiaMes) gives it,
// without their way through the date's text for the months of the years 1 to 9999.
QDate diaDelMes(int mes, int ano, bool ultimo) {
    if (ano < 1 || ano > 9999 || mes < 1 || mes > 12)
        return ultimo ? TLib::UltimoDiaMes(mes, ano) : TLib::PrimerDiaMes(mes, ano);
    return QDate(ano, mes, ultimo ? TLib::DiasMesAno(mes, ano) : 1);
}

double dividir(double valor, double divisor) {
    return divisor == 0 ? 0 : valor / divisor;
}

// The totals up to the month: movements and openings always added together. The private
// companies' local book leaves impairment out.
struct TTotalesCalculo {
    double ajustado = 0;
    double neto = 0;
    double depreciacion = 0;
};

TTotalesCalculo totales(TCalculador calculador, const TDatosMes& datos) {
    const TMovimientosLibro& m = datos.movimientos;
    const TMovimientosLibro& a = datos.apertura;
    const double deterioro = calculador == TCalculador::ActivoP ? 0 : m.deterioro + a.deterioro;
    TTotalesCalculo t;
    t.depreciacion = m.depreciacion + a.depreciacion;
    t.ajustado = m.ajustexInf + a.ajustexInf + m.aumento + a.aumento - m.disminucion - a.disminucion - deterioro;
    t.neto = t.ajustado - (m.ajusteaDep + a.ajusteaDep) - t.depreciacion;
    return t;
}

// Days of the month the asset is depreciated: the whole month when bought before it, otherwise
// from the day of purchase, the 31st counted as the 30th; a partial month its own days.
int diasDepreciados(const TDatosMes& datos) {
    if (datos.diasParcial > 0)
        return datos.diasParcial;
    if (!datos.fechaCompra.isValid() || datos.fechaCompra < diaDelMes(datos.mes, datos.ano, false))
        return 30;
    return 31 - std::min(datos.fechaCompra.day(), 30);
}

// Public entities and state-owned companies, before the days of the month: the base rounded and
// divided by the life, or with the net-cost mode after a change of life the base less what was
// depreciated divided by the remaining life.
double montoMensual(TCalculador calculador, const TDatosMes& datos, double base, const TTotalesCalculo& t) {
    const double produccion = datos.produccion ? datos.produccionMes : 1.0;
    if (!datos.costoNeto)
        return dividir(produccion * RedondearDosDecimales(base), datos.vutil);
    const TVidaRemanente& remanente = datos.remanente;
    if (remanente.vida == datos.vutil && !remanente.cambio)
        return dividir(produccion * base, datos.vutil);
    base -= EsLibroNIIF(calculador) ? t.depreciacion : datos.saDepreciacion;
    if (remanente.vida == 0)
        return 0;
    return dividir(produccion * RedondearDosDecimales(base), remanente.vida);
}

// Private companies, from the base already rounded; the amount is rounded only at the end.
double montoPrivada(TCalculador calculador, const TDatosMes& datos, double base, const TTotalesCalculo& t, int dias) {
    const TVidaRemanente& remanente = datos.remanente;
    if (datos.produccion)
        return dividir(datos.produccionMes * base, EsLibroNIIF(calculador) ? datos.vutil : remanente.vida);
    if (datos.costoNeto && (remanente.vida != datos.vutil || remanente.cambio))
        base -= t.depreciacion;
    return dividir(base, datos.costoNeto ? remanente.vida : datos.vutil) * dias / 30.0;
}

} // namespace

TResultadoMes DepreciacionMes(TCalculador calculador, const TDatosMes& datos) {
    const TTotalesCalculo t = totales(calculador, datos);
    const bool privada = EsEmpresaPrivada(calculador);
    TResultadoMes resultado;
    if (datos.excluido) {
        // An excluded asset takes its whole net value in the month.
        resultado.escribe = true;
        resultado.monto = RedondearDosDecimales(datos.valorCompra + t.neto);
        resultado.marca = true;
        resultado.auditoria = !privada;
        return resultado;
    }
    resultado.auditoria = true;
    if (datos.fechaCompra.isValid() && datos.fechaCompra > diaDelMes(datos.mes, datos.ano, true))
        return resultado;
    const int dias = diasDepreciados(datos);
    double base = datos.valorCompra + t.ajustado;
    base = base - datos.salvamento > 0 ? base - datos.salvamento : 0;
    double monto = 0;
    if (privada) {
        monto = montoPrivada(calculador, datos, RedondearDosDecimales(base), t, dias);
    } else {
        monto = montoMensual(calculador, datos, base, t);
        if (!datos.produccion)
            monto = RedondearDosDecimales(monto * dias / 30.0);
    }
    // End of the life: the month takes only what is left above the salvage value, never less
    // than nothing, and the asset is marked fully depreciated.
    const double resto = RedondearDosDecimales(t.neto + datos.valorCompra - datos.salvamento - monto);
    if (resto <= 0) {
        monto = std::max(0.0, monto + resto);
        resultado.marca = true;
    }
    resultado.escribe = true;
    resultado.monto = RedondearDosDecimales(monto);
    return resultado;
}
