/*
 * Builds the report of weapons by expiry date, filtered by ranges of articles, groups and
 * services, by a responsible person and by two dates. A local table describes the three ranges,
 * and one loop creates their boxes, pickers and checks from it. Existe does the checking for every
 * code box, looking the code up and filling in an open end. The click checks the dates, completes
 * the common options with this dialog's own fields and prints.
 */
#include "reports/U_RepVencimArmamento.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TRepVencimArmamento::TRepVencimArmamento(TGlobalC& global, QWidget* parent)
    : TDialogoActivos(global, UDatosVencimientos::TReporteActivo::VencimArmamento, parent) {
    // Each row holds everything one range needs: control names, picker, labels, and the table,
    // column and warning for its check. Another range needs only another row.
    const struct {
        const char *ini, *fin, *botonIni, *botonFin, *catalogo, *etiquetaIni, *etiquetaFin, *tabla, *columna, *aviso;
    } rangos[] = {
        {"EdCodArtIni", "EdCodArtFin", "BtnArtIni", "BtnArtFin", "TMaterial", "Artículo Inicial", "Artículo Final",
         "MATERIAL", "CODIGO", "El Articulo no Existe"},
        {"EdGrupoIni", "EdGrupoFin", "BtnGrupoIni", "BtnGrupoFin", "TGrupmat", "Grupo Inicial", "Grupo Final",
         "GRUPMAT", "CODIGO", "El Grupo de Articulos no Existe"},
        {"EdServIni", "EdServFin", "BtnServIni", "BtnServFin", "TServicio", "Servicio Inicial", "Servicio Final",
         "SERVICIO", "CODSERVI", "El Servicio no Existe"},
    };
    QList<std::pair<QString, QWidget*>> campos;
    for (const auto& r : rangos) {
        TRango& rango = CrearRango(r.ini, r.fin, r.botonIni, r.botonFin, QString::fromLatin1(r.catalogo), true);
        rango.copiarAlSalir = false;
        AnchoCodigo(rango.inicio);
        AnchoCodigo(rango.fin);
        // Group codes alone are limited to 15 characters, in both boxes.
        if (QString::fromLatin1(r.tabla) == u"GRUPMAT") {
            rango.inicio->setMaxLength(15);
            rango.fin->setMaxLength(15);
        }
        for (const bool fin : {false, true}) {
            QLineEdit* caja = fin ? rango.fin : rango.inicio;
            // The check runs after the constructor has ended, when the table no longer exists, so
            // the lambda keeps its own copies of the row's texts.
            ValidarAlSalir(
                caja, [this, caja, fin, tabla = QString::fromLatin1(r.tabla), columna = QString::fromLatin1(r.columna),
                       aviso = QString::fromLatin1(r.aviso)] { return Existe(caja, tabla, columna, aviso, fin); });
        }
        // The labels contain accented letters and are read as UTF-8; the other texts of the table
        // are plain ASCII, for which Latin-1 is enough.
        campos << std::pair{QString::fromUtf8(r.etiquetaIni), ConBoton(rango.inicio, rango.botonInicio)}
               << std::pair{QString::fromUtf8(r.etiquetaFin), ConBoton(rango.fin, rango.botonFin)};
    }
    const TCampo responsable = CrearTercero("EdResponsable", "BtnResponsable");
    m_responsable = responsable.caja;
    // With fin false an empty responsible person stays empty, and "ZZ" is looked up like any other
    // code.
    ValidarAlSalir(m_responsable, [this] {
        return Existe(m_responsable, QStringLiteral("TERCEROS"), QStringLiteral("NIT"),
                      QStringLiteral("El Tercero no Existe"), false);
    });
    FechasHoy("EdFecIni", "EdFecFin");
    m_sinFecha = CrearCasilla("ChkSinFecha", QStringLiteral("Incluir Armamento Sin Fecha de Vencimiento "), true);
    m_vencido = CrearCasilla("ChkArmVencido", QStringLiteral("Incluir Armamento Ya Vencido"), true);
    campos << std::pair{QStringLiteral("Responsable"), ConBoton(m_responsable, responsable.boton)}
           << std::pair{QStringLiteral("Fecha Inicial"), static_cast<QWidget*>(m_fechaInicial)}
           << std::pair{QStringLiteral("Fecha Final"), static_cast<QWidget*>(m_fechaFinal)};
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir "), campos);
    QGroupBox* opciones = CajaOpciones({m_sinFecha, m_vencido});
    CrearImprimir()->setObjectName(QStringLiteral("BtnImprimir"));
    CrearCancelar()->setObjectName(QStringLiteral("BtnCancelar"));
    Disponer({rango, opciones});
    OrdenRetorno(CajasRangos() + QList<QWidget*>{m_responsable, m_fechaInicial, m_fechaFinal, m_sinFecha, m_vencido});
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

// Checks one code box by searching the code in its own column: an empty result means it does not
// exist, so the user is warned and false is returned. An empty box passes without a search, as
// does "ZZ" in an end box. The search ignores outer spaces, so " 120 " is looked up as "120", but
// the box keeps its text.
bool TRepVencimArmamento::Existe(QLineEdit* caja, const QString& tabla, const QString& columna, const QString& aviso,
                                 bool fin) {
    const QString codigo = caja->text().trimmed();
    if (!codigo.isEmpty() && !(fin && codigo == u"ZZ") &&
        m_global.BuscarCampo(codigo, tabla, columna, columna).isEmpty()) {
        interaction::service().warning(aviso);
        return false;
    }
    // An end box left empty becomes "ZZ", the open upper limit; an empty start box stays empty.
    if (fin && codigo.isEmpty())
        caja->setText(QStringLiteral("ZZ"));
    return true;
}

void TRepVencimArmamento::BtnImprimirClick() {
    if (!FechasEscritas())
        return;
    // The responsible person travels in the tercero field, and the two checkboxes decide on
    // weapons without an expiry date and on those already expired.
    UDatosVencimientos::TOpcionesActivos o = OpcionesActivos();
    o.tercero = m_responsable->text();
    o.sinFecha = m_sinFecha->isChecked();
    o.vencidos = m_vencido->isChecked();
    ImprimirActivos(o);
}

void RegistrarRepVencimArmamento(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepVencimArmamento>(ventanas, QStringLiteral("TRepVencimArmamento"), global);
}
