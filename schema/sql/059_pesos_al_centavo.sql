-- An application enters a balance in pesos at its settled voucher's rate,
-- to the cent, halves away from zero as every conversion to pesos of the
-- program rounds: the product is taken to whole ten-thousandths and then to
-- whole cents, so a product ending in exactly half a cent (USD 121,03 at
-- 1.015,50) rounds up whatever binary tail it carries, as the receipt and
-- the report round it.
DROP VIEW IF EXISTS VE_CPTES_SALDOS;
CREATE VIEW VE_CPTES_SALDOS AS
SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA, SUM(SALDO) AS SALDO
FROM (SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA,
             CASE WHEN [DEBE-HABER] = 'H' THEN -IMPORTE ELSE IMPORTE END AS SALDO
      FROM MV_ASIENTOS WHERE [DEBE-HABER] IN ('D', 'H')
      UNION ALL
      SELECT a.TCO_ORIGEN, a.SUCURSAL_ORIGEN, a.NUMERO_ORIGEN, a.LETRA_ORIGEN, a.CUENTA,
             -(ROUND(ROUND(a.IMPORTE * COALESCE((SELECT MAX(CASE WHEN cot.COTIZACION IS NULL OR cot.COTIZACION = 0
                                                                  THEN 1 ELSE cot.COTIZACION END)
                                                  FROM V_MV_CPTE cot WHERE cot.TC = a.TCO_ORIGEN
                                                    AND cot.SUCURSAL = a.SUCURSAL_ORIGEN
                                                    AND cot.NUMERO = a.NUMERO_ORIGEN
                                                    AND cot.LETRA = a.LETRA_ORIGEN), 1) * 10000.0, 0) / 100.0, 0)
               / 100.0)
      FROM MV_APLICACION a WHERE a.TCO_ORIGEN IS NOT NULL AND a.TCO_ORIGEN <> ''
      UNION ALL
      SELECT a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.CUENTA,
             ROUND(ROUND(a.IMPORTE * COALESCE((SELECT MAX(CASE WHEN cot.COTIZACION IS NULL OR cot.COTIZACION = 0
                                                                 THEN 1 ELSE cot.COTIZACION END)
                                                 FROM V_MV_CPTE cot WHERE cot.TC = a.TCO_ORIGEN
                                                   AND cot.SUCURSAL = a.SUCURSAL_ORIGEN
                                                   AND cot.NUMERO = a.NUMERO_ORIGEN
                                                   AND cot.LETRA = a.LETRA_ORIGEN), 1) * 10000.0, 0) / 100.0, 0)
               / 100.0
      FROM MV_APLICACION a WHERE a.TCO_ORIGEN IS NOT NULL AND a.TCO_ORIGEN <> '')
GROUP BY CUENTA, TC, SUCURSAL, NUMERO, LETRA;
