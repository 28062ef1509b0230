#pragma once

#include "platform/db/Attachment.h"
#include "platform/db/Services.h"

namespace benchsupport {

// The writes of the database open on `base` no longer wait for the disk, which the machine shares:
// every benchmark's databases are made so, its floor and its work measured alike. It is closed and
// opened again around the change.
inline void SinEsperarDisco(db::Attachment& base) {
    const QString ruta = base.location();
    base.close();
    db::Services(QString(), base.credentials()).setForcedWrites(ruta, false);
    base.open();
}

} // namespace benchsupport
