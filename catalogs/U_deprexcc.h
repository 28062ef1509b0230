#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_Catalogo.h"

class TDatosAc;
class TReglasCtaxcc;

// The depreciation accounts of one accounting group by functional unit (cost centre), over
// TDatosAc.TCtaxcc: the unit and account code boxes with their pickers and names, not bound to the
// record. The groups window hands it the group before each showing; Tab and the return button
// just close it, since no caller reads a selection.
class Tdeprexcc : public TfrmCatalogo {
    Q_OBJECT
public:
    Tdeprexcc(TGlobalC& global, TReglasCtaxcc& reglas, TDatosAc& datos, QWidget* parent = nullptr);

    // The group shown next, with the caption the caller gives; its rows are opened.
    void AsignarGrupo(const QString& gcmatId, const QString& titulo);
    // The boxes and names from the current row.
    void Act_Lookup();

protected:
    void btnListaClick() override;
    void btnExportaClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Elegir(const TCajaCodigo& caja);

    TGlobalC& m_global;
    TReglasCtaxcc& m_reglasCtaxcc;
    TCajaCodigo m_unidad, m_cuenta;
};

// Registers "Tdeprexcc", shown with {"gcmatid": the group's id, "titulo": the caption}.
void RegistrarDeprexcc(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datos);
