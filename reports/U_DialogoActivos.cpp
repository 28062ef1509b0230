/*
 * Supplies derived dialogs with the entries of the asset expiry and write-off reports and hands
 * what they hold to UDatosVencimientos. The range and date builders must run first, because they
 * fill the base class members that Opciones() reads. OpcionesActivos() then turns the result into
 * the report's own options, and ImprimirActivos() opens and prints the rows with one and the same
 * set of options.
 */
#include "reports/U_DialogoActivos.h"

#include <QDate>
#include <QLineEdit>
#include <QToolButton>

TDialogoActivos::TDialogoActivos(TGlobalC& global, UDatosVencimientos::TReporteActivo reporte, QWidget* parent)
    : TDialogoReporte(global, QString::fromLatin1(UDatosVencimientos::Tipo(reporte).clase),
                      QString::fromUtf8(UDatosVencimientos::Tipo(reporte).titulo), parent),
      m_reporte(reporte) {
    OcultarAlImprimir(false);
}

// The catalogue names given here decide where the text ends up: Opciones() sends "TMaterial" to
// the article fields, "TGrupmat" to the group and "TServicio" to the service. Changing one here
// alone would leave its range unread.
QList<std::pair<QString, QWidget*>> TDialogoActivos::RangosActivos(bool grupos) {
    QList<std::pair<QString, QWidget*>> campos;
    const auto rango = [&](const char* ini, const char* fin, const char* bIni, const char* bFin, const char* catalogo,
                           const char* etiquetaIni, const char* etiquetaFin, bool mayusculas) {
        TRango& r = CrearRango(ini, fin, bIni, bFin, QString::fromLatin1(catalogo), mayusculas);
        r.copiarAlSalir = false;
        AnchoCodigo(r.inicio);
        AnchoCodigo(r.fin);
        campos << std::pair{QString::fromUtf8(etiquetaIni), ConBoton(r.inicio, r.botonInicio)}
               << std::pair{QString::fromUtf8(etiquetaFin), ConBoton(r.fin, r.botonFin)};
        return &r;
    };
    rango("EdcodArtIni", "EdCodArtFin", "BtnArtIni", "BtnArtFin", "TMaterial", "Artículo Inicial", "Artículo Final",
          true);
    if (grupos) {
        TRango* g = rango("EdGrupoini", "Edgrupofin", "BtnGrupoini", "Btngrupofin", "TGrupmat", "Grupo Inicial",
                          "Grupo Final", false);
        g->inicio->setMaxLength(15);
        g->fin->setMaxLength(15);
    }
    rango("Edservini", "Edservfin", "btnservini", "Btnservfin", "TServicio", "Servicio inicial", "Servicio final",
          true);
    return campos;
}

// FechasEscritas() dereferences both pointers set here, so it can only be called after this
// method.
void TDialogoActivos::FechasHoy(const char* inicial, const char* final_) {
    const QDate hoy = QDate::currentDate();
    m_fechaInicial = CrearFecha(inicial, hoy);
    m_fechaFinal = CrearFecha(final_, hoy);
    for (QLineEdit* caja : {m_fechaInicial, m_fechaFinal})
        ValidarAlSalir(caja, [this, caja] { return FechaEscrita(caja); });
}

bool TDialogoActivos::FechasEscritas() {
    // The && stops at the first bad date, so the user gets a single warning.
    return FechaEscrita(m_fechaInicial) && FechaEscrita(m_fechaFinal);
}

TDialogoReporte::TCampo TDialogoActivos::CrearTercero(const char* nombre, const char* boton) {
    TCampo campo = CrearCampoConArgumentos(nombre, boton, QStringLiteral("TTerceros"), [] {
        return QVariantMap{{QStringLiteral("terceros"), QStringLiteral("todos")}};
    });
    EnMayusculas(campo.caja);
    AnchoCodigo(campo.caja);
    return campo;
}

void TDialogoActivos::AnchoCodigo(QLineEdit* caja) {
    caja->setMinimumWidth(caja->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 10);
}

// The third party, the grouping and the expiry flags keep their defaults here; a dialog that
// offers them must fill them in before printing.
UDatosVencimientos::TOpcionesActivos TDialogoActivos::OpcionesActivos() const {
    const TOpcionesReporte marco = Opciones();
    return {.articuloIni = marco.articuloIni,
            .articuloFin = marco.articuloFin,
            .grupoIni = marco.grupoIni,
            .grupoFin = marco.grupoFin,
            .servicioIni = marco.servicioIni,
            .servicioFin = marco.servicioFin,
            .fechaInicial = marco.fechaInicial,
            .fechaFinal = marco.fechaFinal};
}

void TDialogoActivos::ImprimirActivos(const UDatosVencimientos::TOpcionesActivos& opciones) {
    // Capturing by reference works because Ejecutar() calls both functions before it returns; a
    // false from Abrir() skips the print.
    Ejecutar([&] { return UDatosVencimientos::Abrir(m_global, m_reporte, opciones); },
             [&] { UDatosVencimientos::Imprimir(m_global, m_reporte, opciones); });
}
