-- Open balance of each voucher per account: its amount less what the
-- applications recorded against it settle. The receipt print reads it.
CREATE VIEW IF NOT EXISTS VE_SALDOAPLICACION AS
SELECT v.TC AS TCO_ORIGEN, v.SUCURSAL AS SUCURSAL_ORIGEN, v.NUMERO AS NUMERO_ORIGEN, v.LETRA AS LETRA_ORIGEN,
       v.CUENTA AS CUENTA,
       COALESCE(v.IMPORTE, 0) - COALESCE((SELECT SUM(a.IMPORTE) FROM MV_APLICACION a
                                          WHERE a.TCO_ORIGEN = v.TC AND a.SUCURSAL_ORIGEN = v.SUCURSAL
                                            AND a.NUMERO_ORIGEN = v.NUMERO AND a.LETRA_ORIGEN = v.LETRA
                                            AND a.CUENTA = v.CUENTA), 0) AS SALDO
FROM V_MV_CPTE v;
-- The receipt print lists what was applied within one receipt.
CREATE INDEX IF NOT EXISTS IX_MV_APLICACION_PRINT ON MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT);
