/*
 * Extends the shared catalogue window with the lock a rate table needs, and builds the description
 * such a window is drawn from. The base class carries out each navigator action first; the
 * override then decides whether the second box may be typed in.
 */
#include "purchases/U_Tasa.h"

TfrmTasa::TfrmTasa(TGlobalC& global, TReglasCatalogo& reglas, data::DataSource& fuente, TFormaCatalogo forma,
                   bool porcentajeFijo, QWidget* parent)
    : TfrmCatalogo(global, reglas, fuente, std::move(forma), parent), m_porcentajeFijo(porcentajeFijo) {
    setFixedSize(640, 420);
    Centrar();
    elegirColumna(0);
}

void TfrmTasa::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    if (!m_porcentajeFijo)
        return;
    // The field itself is made read-only, so that the box stays so whenever it is shown again.
    data::ClientDataSet* ds = DataSet();
    // Worked out again after each button, so any action other than an edit of the system record
    // opens the field again.
    const bool fijo = boton == ui::NavigateButton::Edit && Reglas().EsSistema();
    // An index of -1 stands for no dataset or no such field; then just the box is locked.
    if (const int campo = ds ? ds->fieldIndex(Reglas().Config().campoNombre) : -1; campo >= 0)
        ds->fieldDef(campo).readOnly = fijo;
    Nombre()->setReadOnly(fijo);
}

TFormaCatalogo FormaTasa(const char* clase, const char* titulo, const char* noEncontrado, const char* campo,
                         const char* etiqueta, int largoCodigo, int largoNombre) {
    // Column names are plain Latin-1, while visible texts are read as UTF-8 to keep their accents.
    const QString c = QString::fromLatin1(campo), e = QString::fromUtf8(etiqueta);
    return {.clase = QString::fromLatin1(clase),
            .titulo = QString::fromUtf8(titulo),
            .banner = QString::fromUtf8(titulo),
            .noEncontrado = QString::fromUtf8(noEncontrado),
            .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")}, {c, e, 300}},
            .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")}, {c, e}},
            .etiquetaNombre = e,
            .nombreMayusculas = true,
            .bannerFiltro = QStringLiteral("Modo Filtrado: "),
            .codigoSistemaFijo = true,
            .largoCodigo = largoCodigo,
            .largoNombre = largoNombre};
}
