/*
 * Hands on the schema module's sibling script, unchanged, for createZarn.
 */
#include "tests/support/BaseZarn.h"

#include "schema/Structure.h"

namespace testsupport {

QString zarnScript() {
    return schema::siblingScript();
}

} // namespace testsupport
