-- The credit notes that point at a voucher, found from the voucher: the
-- daily and monthly detail read them from the period's vouchers.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_ORIGEN ON V_MV_CPTE (TcOrigen, ComprobanteOrigen);
