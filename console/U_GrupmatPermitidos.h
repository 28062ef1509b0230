#pragma once

#include "app/U_Maestra.h"

#include <memory>

class QLabel;
class QToolButton;
class TDatos;
struct TVentanaPermitidos;

namespace data {
class DataSource;
}
namespace interaction {
class ModalWindows;
}

// The base of the windows of a user's permitted asset groups and warehouses, over the datasets
// of TDatosC whose rules (TReglasPermitidos) check, insert and audit the rows: the rows of the
// edited user (handed in before each showing), the rights the current user needs for insert,
// delete and edit, the code field with its picker (Space, inert unless a row is inserted or
// edited; left without a choice it empties the field), and Tab returning the current code.
class TPermitidosUsuario : public TfrmMaestra {
    Q_OBJECT
public:
    // What differs between the two windows.
    struct Config;

    ~TPermitidosUsuario() override;

    // {"usuid": the user whose rows are edited}.
    void Preparar(const QVariantMap& argumentos);

    QLineEdit* EdCodigo;
    QToolButton* BtnPicker;

protected:
    TPermitidosUsuario(TGlobalC& global, TDatos& datos, const Config& config, QWidget* parent);

    void FormShow() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void btnExportaClick() override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

    // The code field (and the name label) from the current row.
    virtual void Actualizalockup();
    // The picker's choice has been written into the code field.
    virtual void CodigoElegido() {}

    TGlobalC& m_global;
    TDatos& m_datos;
    const Config& m_config;

private:
    void PickerClick();

    std::unique_ptr<data::DataSource> m_fuente;
    QString m_usuario;
};

// "Grupos de Artículos Permitidos".
class TGrupmatPermitidos : public TPermitidosUsuario {
    Q_OBJECT
public:
    TGrupmatPermitidos(TGlobalC& global, TDatos& datos, QWidget* parent = nullptr);
};

// The permitted warehouses, with the warehouse's name beside its code.
class TServiciosPermitidos : public TPermitidosUsuario {
    Q_OBJECT
public:
    TServiciosPermitidos(TGlobalC& global, TDatos& datos, QWidget* parent = nullptr);

    QLabel* LblServicio;

protected:
    void Actualizalockup() override;
    void CodigoElegido() override { EdServicioExit(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EdServicioExit();
};

// Registers "TGrupmatPermitidos" and "TServiciosPermitidos" (argument "usuid"), created on first use
// and kept.
void RegistrarPermitidos(interaction::ModalWindows& ventanas, TGlobalC& global, TDatos& datos);
