-- Restaurant orders on the kitchen and bar printers: the table an order is
-- for, what of each line the kitchen already prepared and the bar already
-- served, and which section of the restaurant prepares an article ("C"
-- kitchen, "B" bar; both letters for both) and whether it is sold by weight.
ALTER TABLE V_MV_CPTE ADD COLUMN TRANSPORTE TEXT COLLATE VXCI;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN Cantidadpreparada REAL DEFAULT 0;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN CANTIDADAFACTURAR REAL DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN Pesable BIT DEFAULT 0;
ALTER TABLE V_MA_ARTICULOS ADD COLUMN talledefault TEXT COLLATE VXCI;

-- Contacts of an account and the kinds of voucher each one is mailed:
-- payments and receipts, work orders, purchase orders.
ALTER TABLE MA_CONTACTOS ADD COLUMN CuentaRel TEXT COLLATE VXCI;
ALTER TABLE MA_CONTACTOS ADD COLUMN mailPGCB BIT DEFAULT 0;
ALTER TABLE MA_CONTACTOS ADD COLUMN MAILOT BIT DEFAULT 0;
ALTER TABLE MA_CONTACTOS ADD COLUMN MAILOC BIT DEFAULT 0;
CREATE INDEX IF NOT EXISTS IX_MA_CONTACTOS_CUENTAREL ON MA_CONTACTOS (CuentaRel);
