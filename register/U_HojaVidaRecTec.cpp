/*
 * Shows a single page of the technology sheet, chosen by the current asset: FormShow resolves the
 * page into m_pagina, loads and reveals it, and accepting resolves it again before the base dialog
 * saves.
 */
#include "register/U_HojaVidaRecTec.h"

#include "register/U_FichasMaterial.h"

#include <QPushButton>
#include <QTabWidget>

THojaVidaRecTec::THojaVidaRecTec(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TDialogoFicha(global, datosAc, UFichasMaterial::RecTec(), {.cerrarAlGuardar = true, .cerrarAlFallar = true},
                    parent) {}

void THojaVidaRecTec::FormShow() {
    // LimpiaCampos: every field of every page blank, every page hidden.
    Mostrar(UFicha::Cargar(Global(), Ficha(), QVariant()));
    for (int p = 0; p < Paginas()->count(); ++p)
        Paginas()->setTabVisible(p, false);
    const QVariant matId = MatId();
    // A negative index means no page applies, so it is tested before m_pagina is used to index
    // Ficha().paginas.
    m_pagina = UFicha::PaginaTipo(Global(), Ficha(), matId);
    QList<QWidget*> orden;
    if (m_pagina < 0) {
        setWindowTitle(Ficha().titulo);
        Orden(orden);
        BtnAceptar->setFocus();
        return;
    }
    const UFicha::TPagina& pagina = Ficha().paginas[m_pagina];
    Mostrar(UFicha::Cargar(Global(), Ficha(), matId, m_pagina));
    Paginas()->setTabVisible(m_pagina, true);
    Paginas()->setCurrentIndex(m_pagina);
    setWindowTitle(Ficha().titulo + QStringLiteral(" - ") + pagina.sufijo);
    for (const UFicha::TCampo& campo : pagina.campos)
        orden << Control(campo.control);
    Orden(orden);
    // front() needs a non-empty list, so a page must declare at least one field.
    Enfocar(orden.front());
}

void THojaVidaRecTec::BtnAceptarClick() {
    // Pagina() returns m_pagina, so it is refreshed before the base handler runs.
    m_pagina = UFicha::PaginaTipo(Global(), Ficha(), MatId());
    if (m_pagina < 0) {
        reject();
        return;
    }
    TDialogoFicha::BtnAceptarClick();
}
