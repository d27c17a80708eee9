-- The IVA conditions a voucher prints by code ("IVA:" and the description
-- of the company's condition).
CREATE TABLE IF NOT EXISTS TA_CONDIVA (
    Codigo TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);
