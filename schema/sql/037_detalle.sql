-- The daily and monthly detail find the credit notes that name a voucher of
-- the period as their origin, and the applications of those vouchers, by
-- the credit note's origin.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_ORIGEN ON V_MV_CPTE (TcOrigen, ComprobanteOrigen);
