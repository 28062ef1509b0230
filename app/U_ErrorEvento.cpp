/*
 * Runs an event and turns the exceptions it handles into a false answer, with a message unless it
 * was an abort.
 */
#include "app/U_ErrorEvento.h"

#include "platform/data/Errors.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/script/Errors.h"

bool EjecutarMostrandoError(const std::function<bool()>& correr) {
    try {
        // The event's own answer passes through, so false can also mean that it ran to its end.
        return correr();
    } catch (const script::Abort&) {
    } catch (const data::Abort&) {
    } catch (const script::RuntimeError& e) {
        interaction::service().error(e.message());
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    } catch (const std::exception& e) {
        interaction::service().error(QString::fromUtf8(e.what()));
    }
    return false;
}
