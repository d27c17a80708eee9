-- The sold lines of a period are counted in pesos at their voucher's rate,
-- and only a voucher in another currency has one to apply: the period's
-- vouchers whose rate is neither blank, 0 nor 1 are found in this small
-- index (it holds those alone) instead of every line asking its header.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_FECHA_EXTRANJERA ON V_MV_CPTE
    (FECHA, IDCOMPROBANTE, COTIZACION) WHERE COTIZACION <> 0 AND COTIZACION <> 1;
