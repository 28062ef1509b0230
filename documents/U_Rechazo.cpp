/*
 * Warns first, then moves the focus and throws data::Abort, so a caller's following lines never
 * run.
 */
#include "documents/U_Rechazo.h"

#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

void RechazarEn(interaction::View* vista, const QString& mensaje, const QString& caja) {
    interaction::service().warning(mensaje);
    if (vista)
        vista->focus(caja);
    throw data::Abort();
}
