#include "operations/U_CamposOperaciones.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

QWidget* FilaCampos(QWidget* padre, std::initializer_list<QWidget*> widgets) {
    auto* fila = new QWidget(padre);
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        capa->addWidget(w, qobject_cast<QLabel*>(w) ? 1 : 0);
    fila->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return fila;
}

bool TCoincidencias::Poner(std::vector<int> ids) {
    m_ids = std::move(ids);
    m_actual = m_ids.empty() ? -1 : 0;
    return !m_ids.empty();
}

std::optional<int> TCoincidencias::Paso(int paso) {
    const int nueva = m_actual + paso;
    if (m_actual < 0 || nueva < 0 || nueva >= static_cast<int>(m_ids.size()))
        return std::nullopt;
    m_actual = nueva;
    return m_ids.at(static_cast<std::size_t>(nueva));
}
