-- Current accounts and collections in the closing report.

-- Salespeople: the collections detail names the salesperson of each receipt.
CREATE TABLE IF NOT EXISTS V_TA_VENDEDORES (
    IdVendedor TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Nombre TEXT COLLATE VXCI
);
