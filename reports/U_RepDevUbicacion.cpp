/*
 * Runs the report of assets by location, with an optional set of printed details. The constructor
 * builds the fields once, while AlMostrar resets part of them and adapts the dialog to the company
 * type at each showing. On print, OpcionesUbicacion gathers the fields into one structure, the
 * account is checked, and only an accepted account goes on to the opening and printing.
 */
#include "reports/U_RepDevUbicacion.h"

#include "app/U_GlobalC.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepDevxUbica::TRepDevxUbica(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepDevxUbica"), QStringLiteral("Devolutivos Por Ubicación"), parent) {
    TRango& ubicaciones =
        CrearRango("EdUbicaInicial", "EdUbicaFinal", "BtnUbicaIni", "BtnUbicaFin", QStringLiteral("TUbicacion"), false);
    ubicaciones.copiarAlSalir = false;
    // Keeps the address of the range and not a copy, so OpcionesUbicacion reads the entries
    // through it at print time. This relies on the base class leaving the range in place while
    // further fields are created.
    m_ubicaciones = &ubicaciones;
    // A single entry comes back in the same type as a range; only its start entry and start button
    // are used here.
    const TRango& cuenta = CrearCampo("Edcontable", "Btnctaini", QStringLiteral("TCodcontable"), false);
    m_cuenta = cuenta.inicio;
    CrearTitulo();
    m_titulo->setObjectName(QStringLiteral("EdTitulo"));
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir"),
                   {{QStringLiteral("Ubicación Inicial"), ConBoton(ubicaciones.inicio, ubicaciones.botonInicio)},
                    {QStringLiteral("Ubicación Final"), ConBoton(ubicaciones.fin, ubicaciones.botonFin)},
                    {QStringLiteral("Còdigo Contable"), ConBoton(cuenta.inicio, cuenta.botonInicio)},
                    {QStringLiteral("Titulo Listado"), m_titulo}});
    m_hoja = CrearCasilla("chkhoja", QStringLiteral("Imprimir una hoja por servicio"), false);
    m_caract = CrearCasilla("chkcaract", QStringLiteral("Imprimir caracteristicas"), false);
    m_exist0 = CrearCasilla("Chkexist0", QStringLiteral("Imprimir articulos con existencia 0"), false);
    m_soloExc = CrearCasilla("ChkSoloArtExc", QStringLiteral("Solo Articulos Excluidos."), false);
    CrearNiif(QStringLiteral("Imprimir Valores NIIF"));
    m_descrip = CrearCasilla("chkDescrip", QStringLiteral("Imprimir Descripción"), false);
    // One list feeds both the option box and the Return order, so a box added here appears in both
    // in the same place.
    const QList<QWidget*> opciones{m_hoja, m_caract, m_exist0, m_soloExc, m_niif, m_descrip};
    QGroupBox* caja = CajaOpciones(opciones);
    CrearImprimir(QStringLiteral("Imprimir"))->setObjectName(QStringLiteral("BtnImprimir"));
    CrearCancelar(QStringLiteral("Cancelar"));
    Disponer({rango, caja});
    OrdenRetorno(QList<QWidget*>{ubicaciones.inicio, ubicaciones.fin, cuenta.inicio, m_titulo} + opciones);
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
}

void TRepDevxUbica::AlMostrar() {
    m_cuenta->clear();
    m_titulo->clear();
    // Asked at each showing and not in the constructor, because the visibility of the box and the
    // Return order are both set again from the answer.
    const bool oficial = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"O";
    m_niif->setHidden(oficial);
    // Without the NIIF box, Return after the excluded-assets box goes to the print button.
    SiguienteRetorno(m_soloExc, oficial ? static_cast<QWidget*>(m_imprimir) : nullptr);
}

// Joins the common options of the base class with this dialog's own fields. It changes nothing, so
// it can be called at any time after construction.
UDatosDevUbicacion::TOpciones TRepDevxUbica::OpcionesUbicacion() const {
    UDatosDevUbicacion::TOpciones o;
    o.comunes = Opciones();
    o.ubicacionIni = m_ubicaciones->inicio->text();
    o.ubicacionFin = m_ubicaciones->fin->text();
    o.cuenta = m_cuenta->text();
    o.hoja = m_hoja->isChecked();
    o.caracteristicas = m_caract->isChecked();
    o.existenciaCero = m_exist0->isChecked();
    o.soloExcluidos = m_soloExc->isChecked();
    o.descripcion = m_descrip->isChecked();
    return o;
}

void TRepDevxUbica::BtnImprimirClick() {
    const UDatosDevUbicacion::TOpciones o = OpcionesUbicacion();
    // A refused account puts the cursor back in its entry and ends the click before data is
    // opened, leaving the other fields as typed.
    if (!UDatosDevUbicacion::CuentaValida(m_global, o)) {
        m_cuenta->setFocus();
        return;
    }
    Ejecutar([&] { return UDatosDevUbicacion::Abrir(m_global, o); },
             [&] { UDatosDevUbicacion::Imprimir(m_global, o); });
}

void RegistrarRepDevxUbica(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepDevxUbica>(ventanas, QStringLiteral("TRepDevxUbica"), global);
}
