#include "tests/support/BaseZarn.h"

#include "schema/Structure.h"

namespace testsupport {

namespace {

const char* const kColumnasZarn = R"sql(
/* What the sibling product's database holds beyond the accounting structure */

ALTER TABLE DEMOVI
    ADD NROCONTROL VARCHAR(14),
    ADD NROCOMVEN VARCHAR(30),
    ADD FECHACOMP DATE,
    ADD IVAEXO DOUBLE PRECISION,
    ADD BSINIVA CHAR(1),
    ADD PORIVA DOUBLE PRECISION,
    ADD PORCRET DOUBLE PRECISION,
    ADD TIPOICA2ID INTEGER,
    ADD CREDFISCAL VARCHAR(1);

ALTER TABLE TERCEROS
    ADD DIRECC1 VARCHAR(80),
    ADD DIRECC2 VARCHAR(80),
    ADD TELEF1 VARCHAR(40),
    ADD TELEF2 VARCHAR(40),
    ADD REPLEG VARCHAR(40),
    ADD FECHACT DATE,
    ADD TIPODOCIDEN CHAR(1);

/* The default withholding rate of an account, which a purchase's concept lines propose */
ALTER TABLE PLANCUENTAS ADD RETPORC DOUBLE PRECISION;

CREATE INDEX IDX_TERCEROS_NITTRI ON TERCEROS (NITTRI);
CREATE INDEX IDX_CENTROS_NRO ON CENTROS (NRO);

/* Cost centre 1 is there from the start */
CREATE GENERATOR CENID_GEN;
SET GENERATOR CENID_GEN TO 1;

SET TERM ^ ;

CREATE TRIGGER CENTROS_BI FOR CENTROS ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
    IF (NEW.CENID IS NULL) THEN
        NEW.CENID = GEN_ID(CENID_GEN, 1);
END^

SET TERM ; ^
)sql";

} // namespace

QString zarnScript() {
    return schema::builtInScript(schema::Database::Accounting) + QString::fromUtf8(kColumnasZarn);
}

} // namespace testsupport
