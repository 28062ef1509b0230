#pragma once

#include "register/U_ReglasFicha.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QTabWidget;
class TCajaCodigo;
class TDatosAc;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// A dialog over a column group of the current asset's companion row, built from its table
// (UFichasMaterial): a framed group of the fields, or a page of fields per page of the table, and
// the buttons "Aceptar" and "Salir". Every showing loads the group of the asset current in
// TDatosAc.TMaterial. In every field Esc closes without saving, Return or Enter moves to the next
// field (to the next page's first, from the last to "Aceptar"), Space in a code edit opens its
// picker; leaving a code edit shows the name of its code.
class TDialogoFicha : public QDialog {
    Q_OBJECT
public:
    // How a dialog behaves beyond its table.
    struct TModo {
        bool f11 = false;            // F11 in any field saves
        bool cerrarAlGuardar = true; // a save closes the dialog
        bool cerrarAlFallar = false; // a refusal of the database closes it too
        bool focoAlFallar = false;   // after a refusal of the database the first field has the focus
    };

    TDialogoFicha(TGlobalC& global, TDatosAc& datosAc, const UFicha::TFicha& ficha, TModo modo,
                  QWidget* parent = nullptr);
    ~TDialogoFicha() override;

    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    // The field's control, nullptr for none.
    QWidget* Control(const QString& nombre) const { return m_controles.value(nombre); }
    TCajaCodigo* Codigo(const QString& nombre) const;
    QTabWidget* Paginas() const noexcept { return m_paginas; }
    const UFicha::TFicha& Ficha() const noexcept { return m_ficha; }
    TGlobalC& Global() const noexcept { return m_global; }
    // The current asset's id; null when there is none.
    QVariant MatId() const;
    // What Return walks through, in order.
    void Orden(QList<QWidget*> orden) { m_orden = std::move(orden); }
    const QList<QWidget*>& Orden() const noexcept { return m_orden; }

    // The page (-1 every page) whose fields are loaded and saved.
    virtual int Pagina() const { return -1; }
    // Loads the group into the controls and gives the first field the focus.
    virtual void FormShow();
    virtual void BtnAceptarClick();
    // A key in one of the dialog's controls; true when it was handled.
    virtual bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla);
    // The picker of a code edit.
    virtual void AbrirSelector(const UFicha::TCampo& campo, TCajaCodigo& caja);

    void Mostrar(const QVariantMap& valores);
    QVariantMap Valores(int pagina) const;
    // Moves the focus to the control, opening its page first.
    void Enfocar(QWidget* control);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Grupo(const UFicha::TPagina& pagina, QWidget* padre);
    QWidget* Construir(const UFicha::TCampo& campo, QWidget* padre);

    TGlobalC& m_global;
    TDatosAc& m_datosAc;
    const UFicha::TFicha& m_ficha;
    TModo m_modo;
    QTabWidget* m_paginas = nullptr;
    QHash<QString, QWidget*> m_controles;
    QHash<QWidget*, int> m_paginaDe;
    std::vector<std::unique_ptr<TCajaCodigo>> m_codigos;
    QList<QWidget*> m_orden;
};

// Registers a dialog under its class name, made on first use and kept.
void RegistrarFicha(interaction::ModalWindows& ventanas, const QString& clase,
                    std::function<std::unique_ptr<TDialogoFicha>()> crear);
