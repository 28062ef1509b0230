#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TDataMigraAct;
class TRutas;
struct TEntradaMigracion;

// The migration tool's window: the paths, the start period and the warehouse codes, the steps to
// run and the log folder. "Aceptar" hands what is typed to the data module.
class TPrincipalMigra : public QWidget {
    Q_OBJECT
public:
    // The program makes the window first and hands it the data module once that is made.
    explicit TPrincipalMigra(const TRutas& rutas, QWidget* parent = nullptr);
    TPrincipalMigra(TDataMigraAct& datos, const TRutas& rutas, QWidget* parent = nullptr);
    void AsignarDatos(TDataMigraAct& datos) noexcept { m_datos = &datos; }

    TEntradaMigracion Entrada() const;

private:
    void actualizarPnDOS();
    void buscarGDB();
    void aceptar();

    TDataMigraAct* m_datos = nullptr;
    QGroupBox* m_pnDOS;
    QLineEdit *m_rutaDOS, *m_rutaGDB, *m_anoIni, *m_mesIni, *m_bodGDB, *m_bodDOS, *m_log;
    QCheckBox *m_centros, *m_grupos, *m_unidades, *m_ubicacion, *m_servicio, *m_grucon, *m_material;
    QRadioButton* m_almacen;
};
