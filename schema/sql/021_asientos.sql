-- What the ledger-entry editor reads besides the ledger and the tables of
-- the ledger and viewer scripts: provinces, and the main account's province
-- and tax number.

-- Provinces (states), by code.
CREATE TABLE IF NOT EXISTS TA_ESTADOS (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);

-- The main account's province and tax number, beside the contact data of
-- the viewer's script.
ALTER TABLE MA_CUENTASADIC ADD COLUMN PROVINCIA TEXT COLLATE VXCI;
ALTER TABLE MA_CUENTASADIC ADD COLUMN NUMERO_DOCUMENTO TEXT COLLATE VXCI;
