-- Business units: the fiscal identity a unit prints on its vouchers when it
-- has a CUIT of its own (units without one print the company's). Codes are
-- four characters, digits right-aligned ("   1").
CREATE TABLE V_TA_UNIDADNEGOCIO (
    codigo TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    descripcion TEXT COLLATE VXCI,
    razon_social TEXT COLLATE VXCI,
    Cuit TEXT COLLATE VXCI,
    PDV TEXT COLLATE VXCI
);
