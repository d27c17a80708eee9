-- The IVA conditions by code: the company's, which its vouchers print as
-- "IVA:" and the description, and the customer's, which the voucher layouts
-- show beside the customer.
CREATE TABLE IF NOT EXISTS TA_CONDIVA (
    Codigo TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);
