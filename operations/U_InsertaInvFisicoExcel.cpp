/*
 * Lets the user pick a workbook in the import dialog and, when Importar runs, hands its path to
 * the physical count import.
 */
#include "operations/U_InsertaInvFisicoExcel.h"

#include "operations/U_ImportaInvFisico.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QLineEdit>

TInsertaInvFisicoExcel::TInsertaInvFisicoExcel(TGlobalC& global, QWidget* parent)
    : TDialogoImportacion(QStringLiteral("TInsertaInvFisicoExcel"),
                          QStringLiteral("Inserción Masiva de Inventario Fisico"), parent),
      m_global(global) {
    AgregarOpciones({});
}

void TInsertaInvFisicoExcel::InsertarInventario() {
    // Spaces around the path are dropped first, so a pasted path with a trailing blank still names
    // the same file.
    ImportarInvFisico(m_global, EdArchivo->text().trimmed());
}

void RegistrarInsertaInvFisicoExcel(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TInsertaInvFisicoExcel>(QStringLiteral("TInsertaInvFisicoExcel"),
                                               [&global] { return std::make_unique<TInsertaInvFisicoExcel>(global); },
                                               {}, {});
}
