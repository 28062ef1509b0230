/*
 * Holds the dialog shared by the life sheets and the variant driven by a member's description.
 * TDialogoHojaVida builds the controls and, on a click, takes one snapshot of the options and
 * gives it to the virtual Abrir and Imprimir. TRepHojaVidaClase answers both by passing its member
 * along with the options, so a single class serves each registered member.
 */
#include "reports/U_RepHojaVidaClase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TDialogoHojaVida::TDialogoHojaVida(TGlobalC& global, const QString& clase, const QString& titulo,
                                   const QString& casilla, bool conTipo)
    : TDialogoReporte(global, clase, titulo) {
    TRango& servicios =
        CrearRango("Edservini", "Edservfin", "btnservini", "Btnservfin", QStringLiteral("TServicio"), true);
    // An empty service start leaves its end untouched.
    servicios.vacioDejaFin = true;
    TRango& articulos =
        CrearRango("EdcodArtIni", "EdCodArtFin", "BtnArtIni", "BtnArtFin", QStringLiteral("TMaterial"), true);
    articulos.vacioDejaFin = true;
    m_servIni = servicios.inicio, m_servFin = servicios.fin, m_artIni = articulos.inicio, m_artFin = articulos.fin;
    QList<std::pair<QString, QWidget*>> campos{
        {QStringLiteral("Servicio inicial"), ConBoton(servicios.inicio, servicios.botonInicio)},
        {QStringLiteral("Servicio final"), ConBoton(servicios.fin, servicios.botonFin)},
        {QStringLiteral("Artículo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
        {QStringLiteral("Artículo Final"), ConBoton(articulos.fin, articulos.botonFin)}};
    QList<QWidget*> orden{m_servIni, m_servFin, m_artIni, m_artFin};
    // The kind list is optional: without it m_tipoEquipo stays null, and OpcionesHoja has to allow
    // for that.
    if (conTipo) {
        m_tipoEquipo = new QComboBox(this);
        m_tipoEquipo->setObjectName(QStringLiteral("cmbtipo"));
        m_tipoEquipo->addItem(QStringLiteral("Todos"));
        for (const UDatosHojaVida::TTipoTecnologia& t : UDatosHojaVida::TiposTecnologia())
            m_tipoEquipo->addItem(t.tipo);
        m_tipoEquipo->installEventFilter(this);
        campos.append({QStringLiteral("Tipo"), m_tipoEquipo});
        orden << m_tipoEquipo;
    }
    // An empty caption means no box, and m_artxHoja stays null.
    if (!casilla.isEmpty()) {
        m_artxHoja = CrearCasilla("chkArtxHoja", casilla, false);
        campos.append({QString(), m_artxHoja});
        orden << m_artxHoja;
    }
    QGroupBox* rango = CajaCampos(QStringLiteral("Rango a imprimir "), campos);
    CrearImprimir();
    CrearCancelar();
    Disponer({rango});
    OrdenRetorno(orden);
    OcultarAlImprimir(false);
    // The virtual calls run at click time, when the derived object is complete; called directly in
    // this constructor they could not reach the overrides.
    connect(m_imprimir, &QPushButton::clicked, this, [this] {
        const UDatosHojaVida::TOpciones o = OpcionesHoja();
        Ejecutar([&] { return Abrir(o); }, [&] { Imprimir(o); });
    });
}

UDatosHojaVida::TOpciones TDialogoHojaVida::OpcionesHoja() const {
    return {.servicioIni = m_servIni->text(),
            .servicioFin = m_servFin->text(),
            .articuloIni = m_artIni->text(),
            .articuloFin = m_artFin->text(),
            .artxHoja = m_artxHoja && m_artxHoja->isChecked(),
            .tipo = m_tipoEquipo ? m_tipoEquipo->currentText() : QStringLiteral("Todos")};
}

void TDialogoHojaVida::showEvent(QShowEvent* event) {
    TDialogoReporte::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; skipping them keeps the focus where the user left it.
    if (!event->spontaneous())
        m_artIni->setFocus();
}

// Keeps a reference to the member and no copy, so the member must outlive the dialog.
TRepHojaVidaClase::TRepHojaVidaClase(TGlobalC& global, const UDatosHojaVida::TMiembroHojaVida& miembro)
    : TDialogoHojaVida(global, miembro.clase, miembro.titulo, miembro.casilla), m_miembro(miembro) {}

bool TRepHojaVidaClase::Abrir(const UDatosHojaVida::TOpciones& o) {
    return UDatosHojaVida::AbrirMiembro(m_global, m_miembro, o);
}

void TRepHojaVidaClase::Imprimir(const UDatosHojaVida::TOpciones& o) {
    UDatosHojaVida::ImprimirMiembro(m_global, m_miembro, o);
}

void RegistrarRepHojaVidaClase(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // Each factory captures its element by reference and uses it whenever a dialog is created, so
    // the list behind MiembrosHojaVida must outlive the registrations.
    for (const UDatosHojaVida::TMiembroHojaVida& m : UDatosHojaVida::MiembrosHojaVida())
        ventanas.addDialog<TRepHojaVidaClase>(
            m.clase, [&global, &m] { return std::make_unique<TRepHojaVidaClase>(global, m); }, {}, {});
}
