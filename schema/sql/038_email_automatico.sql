-- The automatic voucher e-mail: the customer's WhatsApp number, and the
-- withholdings a payment's ledger line carries, which decide the
-- certificates mailed with it.
ALTER TABLE VT_CLIENTES ADD COLUMN fax TEXT COLLATE VXCI;
ALTER TABLE MV_ASIENTOS ADD COLUMN LIVA_Ret_IBtos REAL;
ALTER TABLE MV_ASIENTOS ADD COLUMN LIVA_Ret_Ganancias REAL;
ALTER TABLE MV_ASIENTOS ADD COLUMN LIVA_Ret_Perc REAL;
