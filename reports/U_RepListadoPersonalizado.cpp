/*
 * Builds a listing dialog whose column boxes come from the table in UDatosListadoPersonalizado,
 * and writes the chosen columns to a workbook. The boxes are kept in m_columnas by name, which
 * ties the table, the screen order and the options together. A click checks the group, reads the
 * rows into m_filas and then hands them to CreaExcel with the same options.
 */
#include "reports/U_RepListadoPersonalizado.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepListadoPersonalizado::TRepListadoPersonalizado(TGlobalC& global)
    : TDialogoReporte(global, QStringLiteral("TRepListadoPersonalizado"), QStringLiteral("Listado Personalizado")) {
    TRango& articulos =
        CrearRango("EdcodArtIni", "EdCodArtFin", "BtnArtIni", "BtnArtFin", QStringLiteral("TMaterial"), true);
    articulos.copiarAlSalir = false;
    // This field holds a single code, so only its inicio side is used.
    const TRango& grupo = CrearCampo("EdGrupmat", "BtnGrupmat", QStringLiteral("TGrupmat"), false);
    m_artIni = articulos.inicio, m_artFin = articulos.fin, m_grupo = grupo.inicio;
    m_grupo->setMaxLength(11);
    m_excluirBajas = CrearCasilla("ChkExcluirActBaja", QStringLiteral("Excluir Activos en baja"), true);
    QList<std::pair<QString, QWidget*>> campos{
        {QStringLiteral("Artículo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
        {QStringLiteral("Artículo Final"), ConBoton(articulos.fin, articulos.botonFin)},
        {QStringLiteral("Grupo del Activo"), ConBoton(grupo.inicio, grupo.botonInicio)},
        {QString(), m_excluirBajas}};
    // Entries without a nombre get no box; the user cannot untick them, and they never reach
    // sinMarcar. Each box created here starts ticked.
    for (const UDatosListadoPersonalizado::TCasillaListado& c : UDatosListadoPersonalizado::Casillas())
        if (c.nombre) {
            QCheckBox* casilla = CrearCasilla(c.nombre, QString::fromUtf8(c.rotulo), true);
            m_columnas.insert(QString::fromLatin1(c.nombre), casilla);
        }
    // Gives null for a name that has no box, so each name in the order below must also appear in
    // Casillas.
    const auto casilla = [this](const char* nombre) -> QWidget* {
        return m_columnas.value(QString::fromLatin1(nombre));
    };
    // The boxes two to a row, in the order Return goes through them.
    const char* orden[] = {"ChkGrBien",       "ChkGrContable",       "ChkServicio",       "ChkUbicacion",
                           "ChkResponsable",  "ChkSerial",           "ChkTipAdquisicion", nullptr,
                           "ChkTipoAdqui",    "chkEstadoBien",       "ChkValCompra",      "chkCostoAjustado",
                           "ChkDepreciacion", "ChkMesesDepreciados", "ChkValActual",      "ChkProveedor",
                           "ChkNumCompra",    "ChkValorSalvamento",  "ChkFechaCompra",    "ChkFechaEntrada"};
    QList<QWidget*> retorno{m_artIni, m_artFin, m_grupo};
    for (const char* nombre : orden) {
        // The null entry stands for m_excluirBajas, which already has its row in campos and needs
        // only its turn for Return. After the three text boxes and seven column boxes it comes
        // eleventh.
        QWidget* control = nombre ? casilla(nombre) : m_excluirBajas;
        retorno << control;
        if (nombre)
            campos.append({QString(), control});
    }
    QGroupBox* filtros = CajaCampos(QStringLiteral("Filtros"), campos);
    CrearImprimir();
    CrearCancelar();
    Disponer({filtros});
    OrdenRetorno(retorno);
    OcultarAlImprimir(false);
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

// Records the columns left out, not those chosen: with every box ticked sinMarcar is empty, and
// unticking ChkSerial alone leaves just that name in it.
UDatosListadoPersonalizado::TOpciones TRepListadoPersonalizado::OpcionesListado() const {
    UDatosListadoPersonalizado::TOpciones o{.articuloIni = m_artIni->text(),
                                            .articuloFin = m_artFin->text(),
                                            .grupo = m_grupo->text(),
                                            .excluirBajas = m_excluirBajas->isChecked()};
    // QHash gives no fixed order, which does no harm here because the names are only collected,
    // not listed.
    for (auto c = m_columnas.cbegin(); c != m_columnas.cend(); ++c)
        if (!c.value()->isChecked())
            o.sinMarcar.insert(c.key());
    return o;
}

void TRepListadoPersonalizado::BtnimprimirClick() {
    const UDatosListadoPersonalizado::TOpciones o = OpcionesListado();
    // The group is checked before any reading; a refusal returns the focus to its box and leaves
    // m_filas as it was.
    if (!UDatosListadoPersonalizado::VerificarGrupo(m_global, o)) {
        m_grupo->setFocus();
        return;
    }
    // The rows pass from the reading step to the writing step through m_filas, so a successful
    // read must come before CreaExcel.
    Ejecutar([&] { return LeerMostrandoError([&] { m_filas = UDatosListadoPersonalizado::Leer(m_global, o); }); },
             [&] { UDatosListadoPersonalizado::CreaExcel(m_global, o, m_filas); });
}

void RegistrarRepListadoPersonalizado(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepListadoPersonalizado>(ventanas, QStringLiteral("TRepListadoPersonalizado"), global);
}
