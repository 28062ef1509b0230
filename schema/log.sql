/* Log database of a company (and of an accounting database): the audit trail. Dialect 1,
   character set WIN1252. */

SET SQL DIALECT 1;

/* Tables */

CREATE TABLE LogAudi (
    USUARIO VARCHAR(20),
    DOCUMENTO VARCHAR(200),
    TERMINAL VARCHAR(30),
    FECHACREAC DATE DEFAULT CURRENT_TIMESTAMP NOT NULL
);

