-- The rows the social-security (SUSS) withholding certificate reads: the
-- payment order's header joined to its ledger lines on accounts of other
-- withholdings ("RO") whose setting CTA_RET_OTRA_<account> says "SU"; the
-- line's amount is the amount withheld (RET_SUSS).
V_MV_CPTE
INNER JOIN (SELECT TC AS S_TC, SUCURSAL AS S_SUCURSAL, NUMERO AS S_NUMERO, LETRA AS S_LETRA, CUENTA AS S_CUENTA,
                   IMPORTE AS RET_SUSS FROM MV_ASIENTOS) S
    ON S.S_TC = V_MV_CPTE.TC AND S.S_SUCURSAL = V_MV_CPTE.SUCURSAL AND S.S_NUMERO = V_MV_CPTE.NUMERO
    AND S.S_LETRA = V_MV_CPTE.LETRA
INNER JOIN (SELECT CODIGO AS R_CUENTA FROM MA_CUENTAS WHERE MedioDePago = 'RO') R ON R.R_CUENTA = S.S_CUENTA
INNER JOIN (SELECT DISTINCT SUBSTRING(CLAVE, 14, 50) AS K_CUENTA FROM TA_CONFIGURACION
            WHERE UPPER(SUBSTRING(CLAVE, 1, 13)) = 'CTA_RET_OTRA_' AND UPPER(LTRIM(RTRIM(VALOR))) = 'SU') K
    ON K.K_CUENTA = S.S_CUENTA
