#include "app/U_ArchivoTexto.h"

#include "platform/interaction/Service.h"

namespace UArchivoTexto {

void Mostrar(const QString& archivo) {
    interaction::Service& ui = interaction::service();
    try {
        ui.open(interaction::ProgramRole::TextEditor, archivo);
    } catch (const interaction::StartError&) {
        ui.showModal(Ventana, {{QStringLiteral("archivo"), archivo}});
    }
}

} // namespace UArchivoTexto
