-- Files published for an account: a budget sent as a web link is recorded
-- once per account and budget number.
CREATE TABLE MA_CUENTAS_ARCHIVOS_RELACIONADOS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CUENTA TEXT COLLATE VXCI NOT NULL,
    RUTA_ARCHIVO TEXT COLLATE VXCI,
    OBSERVACIONES TEXT COLLATE VXCI,
    EsPresupuesto TEXT COLLATE VXCI,
    NroPresupuesto TEXT COLLATE VXCI
);
CREATE UNIQUE INDEX UX_MA_CUENTAS_ARCHIVOS_PRESUPUESTO
    ON MA_CUENTAS_ARCHIVOS_RELACIONADOS (CUENTA, NroPresupuesto);

-- Rules of the automatic voucher e-mail: a rule applies to the voucher types
-- listed in codigoactivador (codes separated by commas, blanks or the like).
CREATE TABLE V_MA_EMAIL (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    codigoactivador TEXT COLLATE VXCI,
    baja INTEGER NOT NULL DEFAULT 0,
    SinConfirmacion INTEGER,
    De TEXT COLLATE VXCI,
    Para TEXT COLLATE VXCI,
    Asunto TEXT COLLATE VXCI,
    mensaje TEXT COLLATE VXCI
);
