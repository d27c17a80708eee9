-- Vouchers, ledger, chart of accounts and cash boxes: the suite's voucher
-- world as this system reads it, plus the closing tables of the cash boxes
-- and the views the closing reads (consolidated box balances, collection
-- lines per box and the VAT sales book).
-- Voucher key: TC (stored padded to 4 characters, "CB" is "CB  "),
-- SUCURSAL (4 digits), NUMERO (8 digits), LETRA (1 letter).
-- Dates are ISO text 'yyyy-mm-dd hh:mm:ss' (a date alone carries 00:00:00).

-- Chart of accounts. MedioDePago is the means-of-payment class of an
-- account (EF cash, TJ card, CH cheque, DB, DC, RI RG RB RO retentions),
-- empty for an ordinary account. TipoVista CL customer, PR supplier, BC bank.
-- CAJAYBANCO marks the cash-and-bank accounts money moves between.
CREATE TABLE MA_CUENTAS (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    CodigoOpcional TEXT COLLATE VXCI,
    DESCRIPCION TEXT COLLATE VXCI,
    MedioDePago TEXT COLLATE VXCI,
    TIPOVISTA TEXT COLLATE VXCI,
    TITULO BIT DEFAULT 0,
    Dada_De_Baja BIT DEFAULT 0,
    CAJAYBANCO BIT DEFAULT 0
);
CREATE INDEX IX_MA_CUENTAS_OPCIONAL ON MA_CUENTAS (CodigoOpcional);

-- Cash boxes.
CREATE TABLE V_TA_CAJAS (
    IdCajas TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE VXCI
);

-- Sales-side voucher headers (sales, credit notes, pro-formas, receipts).
CREATE TABLE V_MV_CPTE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    SUCURSAL TEXT COLLATE VXCI NOT NULL,
    NUMERO TEXT COLLATE VXCI NOT NULL,
    LETRA TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    CUENTA TEXT COLLATE VXCI,
    NOMBRE TEXT COLLATE VXCI,
    DOMICILIO TEXT COLLATE VXCI,
    LOCALIDAD TEXT COLLATE VXCI,
    CODIGOPOSTAL TEXT COLLATE VXCI,
    TELEFONO TEXT COLLATE VXCI,
    IDprovincia TEXT COLLATE VXCI,
    CondicionIva TEXT COLLATE VXCI,
    DOCUMENTOTIPO TEXT COLLATE VXCI,
    DOCUMENTONUMERO TEXT COLLATE VXCI,
    FECHA DATETIME,
    FechaHora_Grabacion DATETIME,
    FechaHora_Modificacion DATETIME,
    Usuario TEXT COLLATE VXCI,
    UNEGOCIO TEXT COLLATE VXCI,
    IdVendedor TEXT COLLATE VXCI,
    IDCOND_CPRA_VTA TEXT COLLATE VXCI,
    ANULADA BIT DEFAULT 0,
    MONEDA TEXT COLLATE VXCI DEFAULT '   1',
    COTIZACION REAL DEFAULT 1,
    IMPORTE REAL,
    IMPORTE_S_IVA REAL,
    PorcDescuento1 REAL DEFAULT 0,
    PorcDescuento2 REAL DEFAULT 0,
    PorcDescuento3 REAL DEFAULT 0,
    PorcDescuento4 REAL DEFAULT 0,
    ImpDescuento1 REAL DEFAULT 0,
    ImpDescuento2 REAL DEFAULT 0,
    ImpDescuento3 REAL DEFAULT 0,
    ImpDescuento4 REAL DEFAULT 0,
    ImporteImpuestosInternos REAL DEFAULT 0,
    AlicIva REAL DEFAULT 0,
    AlicIva2 REAL DEFAULT 0,
    AlicIva3 REAL DEFAULT 0,
    AlicIva4 REAL DEFAULT 0,
    ImporteIva REAL DEFAULT 0,
    ImporteIva2 REAL DEFAULT 0,
    ImpIVA3 REAL DEFAULT 0,
    ImpIVA4 REAL DEFAULT 0,
    AlicIvaRec REAL DEFAULT 0,
    ImporteIvaRec REAL DEFAULT 0,
    RETIVA_IMPORTE REAL DEFAULT 0,
    RETGAN_IMPORTE REAL DEFAULT 0,
    RETIBR_IMPORTE REAL DEFAULT 0,
    RETSUSS_IMPORTE REAL DEFAULT 0,
    TcOrigen TEXT COLLATE VXCI,
    ComprobanteOrigen TEXT COLLATE VXCI,
    CodCpteAfip INTEGER,
    NroOrdenDeTrabajo TEXT COLLATE VXCI,
    OBSERVACIONES TEXT COLLATE VXCI,
    COMENTARIOS TEXT COLLATE VXCI,
    MATRICULA TEXT COLLATE VXCI,
    MODELO TEXT COLLATE VXCI,
    SERIE TEXT COLLATE VXCI,
    FECHAESTINICIO DATETIME,
    FECHAESTFIN DATETIME
);
CREATE UNIQUE INDEX UX_V_MV_CPTE ON V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO);
CREATE INDEX IX_V_MV_CPTE_CLAVE ON V_MV_CPTE (TC, SUCURSAL, NUMERO, LETRA);
CREATE INDEX IX_V_MV_CPTE_FECHA ON V_MV_CPTE (FECHA, TC);

-- Ledger lines. Every balance counts IMPORTE (always positive) as +1 on
-- [DEBE-HABER] 'D' and -1 on 'H'. The first line of a voucher (SECUENCIA 1)
-- is its header account with the voucher total, and carries the VAT book
-- data (LIVA_*) of a fiscal sale. OrdenDeCompra holds the closing id under
-- which the voucher was handed over. CPTE_ORIGEN starting with 'TRANSF:'
-- marks a line written by the balance transfer between boxes.
CREATE TABLE MV_ASIENTOS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    SUCURSAL TEXT COLLATE VXCI NOT NULL,
    NUMERO TEXT COLLATE VXCI NOT NULL,
    LETRA TEXT COLLATE VXCI NOT NULL,
    SECUENCIA INTEGER NOT NULL,
    CUENTA TEXT COLLATE VXCI,
    [DEBE-HABER] TEXT COLLATE VXCI,
    IMPORTE REAL,
    CabImporte REAL,
    MONEDA TEXT COLLATE VXCI DEFAULT '   1',
    COTIZACION REAL DEFAULT 1,
    IdCajas TEXT COLLATE VXCI,
    FECHA DATETIME,
    FechaSubdiario DATETIME,
    VENCIMIENTO DATETIME,
    FechaHora_Grabacion DATETIME,
    USUARIO_LOGEADO TEXT COLLATE VXCI,
    UNEGOCIO TEXT COLLATE VXCI,
    OrdenDeCompra TEXT COLLATE VXCI,
    Detalle TEXT COLLATE VXCI,
    PERIODO INTEGER,
    MES_OPERATIVO INTEGER,
    TIPO_REG TEXT COLLATE VXCI,
    [NUMERO ASIENTO] INTEGER,
    TC_ORIGEN TEXT COLLATE VXCI,
    CPTE_ORIGEN TEXT COLLATE VXCI,
    CabCuenta TEXT COLLATE VXCI,
    CabNombre TEXT COLLATE VXCI,
    IdVendedor TEXT COLLATE VXCI,
    IdBanco TEXT COLLATE VXCI,
    NroComprobanteBancario TEXT COLLATE VXCI,
    TJ_NroSocio TEXT COLLATE VXCI,
    TJ_NroCupon TEXT COLLATE VXCI,
    TJ_Cuotas TEXT COLLATE VXCI,
    TJ_Autorizo TEXT COLLATE VXCI,
    TJ_Observaciones TEXT COLLATE VXCI,
    TJ_Presentacion INTEGER,
    Conciliado INTEGER DEFAULT 0,
    ESTADO INTEGER DEFAULT 0,
    LIVA_TIPO TEXT COLLATE VXCI,
    LIVA_ImpNetoGrav REAL,
    LIVA_ImpNetoNGrav REAL,
    LIVA_Exento REAL,
    LIVA_ImpIVA REAL,
    LIVA_ImpIVA2 REAL,
    LIVA_ImpIVA3 REAL,
    LIVA_ImpIVA4 REAL,
    LIVA_ImpIVAREC REAL,
    LIVA_TOTAL REAL
);
-- One line per voucher and sequence: two workstations that take the same
-- voucher number collide here (2627) and the second one retries.
CREATE UNIQUE INDEX UX_MV_ASIENTOS ON MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, SECUENCIA);
-- Its reads by box, date, type and account go through the indexes of
-- 010_indices_cierre.sql.

-- Applications: the voucher TC/SUCURSAL/NUMERO/LETRA (a receipt or a credit
-- note) settles the voucher of the _ORIGEN columns.
CREATE TABLE MV_APLICACION (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CUENTA TEXT COLLATE VXCI,
    TC TEXT COLLATE VXCI,
    SUCURSAL TEXT COLLATE VXCI,
    NUMERO TEXT COLLATE VXCI,
    LETRA TEXT COLLATE VXCI,
    IDCOMPROBANTE TEXT COLLATE VXCI,
    IDCOMPLEMENTO INTEGER DEFAULT 0,
    TCO_ORIGEN TEXT COLLATE VXCI,
    SUCURSAL_ORIGEN TEXT COLLATE VXCI,
    NUMERO_ORIGEN TEXT COLLATE VXCI,
    LETRA_ORIGEN TEXT COLLATE VXCI,
    IDCOMPROBANTE_ORIGEN TEXT COLLATE VXCI,
    IDCOMPLEMENTO_ORIGEN INTEGER DEFAULT 0,
    IMPORTE REAL,
    TC_PRINT TEXT COLLATE VXCI,
    IDCOMPROBANTE_PRINT TEXT COLLATE VXCI
);
CREATE INDEX IX_MV_APLICACION ON MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA);
CREATE INDEX IX_MV_APLICACION_ORIGEN ON MV_APLICACION (TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN);

-- Closing record of one cash box and operating date. IdCierre is the highest
-- id plus one, given by the closing code. A record is open while FechaCierre
-- is null.
CREATE TABLE V_MV_CIERRECAJA (
    IdCierre INTEGER NOT NULL PRIMARY KEY,
    IdCaja TEXT COLLATE VXCI NOT NULL,
    FechaOperativa DATETIME NOT NULL,
    Usuario TEXT COLLATE VXCI,
    Unegocio TEXT COLLATE VXCI,
    FechaApertura DATETIME,
    FechaCierre DATETIME,
    CambioInicial REAL,
    TotalEfectivoInformado REAL,
    CambioFinal REAL,
    TotalVenta REAL,
    TotalProforma REAL,
    TotalCob REAL,
    TotalCobP REAL,
    TotalOtrosIngresos REAL,
    TotalGastos REAL,
    TotalTarjetas REAL,
    TotalEfectivo REAL,
    TotalOtros REAL,
    DifCaja REAL
);
-- One record per box and date, even when two workstations open it at once.
CREATE UNIQUE INDEX UX_V_MV_CIERRECAJA ON V_MV_CIERRECAJA (IdCaja, FechaOperativa);

-- Notes and coins counted for a closing (or a delivery guide).
CREATE TABLE V_MV_CIERRECAJA00 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdCierre INTEGER,
    CuentaMoneda TEXT COLLATE VXCI,
    Denominacion REAL,
    Cantidad REAL DEFAULT 0,
    Valor REAL DEFAULT 0,
    CambioFinal REAL DEFAULT 0,
    CambioInicial REAL DEFAULT 0,
    NroGuiaCarga TEXT COLLATE VXCI,
    Cotizacion REAL
);
CREATE INDEX IX_V_MV_CIERRECAJA00 ON V_MV_CIERRECAJA00 (IdCierre, CuentaMoneda);

-- Day record: CERRADA 1 closes the operating date for every cash box.
CREATE TABLE V_MV_COMANDACAB (
    FECHA DATETIME NOT NULL PRIMARY KEY,
    CERRADA INTEGER,
    USUARIO TEXT COLLATE VXCI,
    FECHAHORA DATETIME
);

-- Denominations offered for the count of a cash account.
CREATE TABLE TA_MONEDAS_BILLETE (
    CUENTA TEXT COLLATE VXCI NOT NULL,
    DENOMINACION REAL NOT NULL,
    PRIMARY KEY (CUENTA, DENOMINACION)
);

-- Box balances: one row per ledger line of a means-of-payment account that
-- belongs to a cash box, signed (debit +, credit -).
CREATE VIEW VT_CONSOLIDADO_CAJA AS
SELECT a.CUENTA AS CUENTA, a.IdCajas AS IDCAJAS, c.DESCRIPCION AS DESCRIPCION,
       CASE WHEN a.[DEBE-HABER] = 'D' THEN a.IMPORTE ELSE -a.IMPORTE END AS SALDO,
       a.MONEDA AS MONEDA, a.COTIZACION AS COTIZACION, a.FECHA AS fecha,
       a.OrdenDeCompra AS cpteRendido, a.TC AS TC, a.SUCURSAL AS SUCURSAL, a.NUMERO AS NUMERO,
       a.LETRA AS LETRA
FROM MA_CUENTAS c CROSS JOIN MV_ASIENTOS a ON a.CUENTA = c.CODIGO
WHERE c.MedioDePago IS NOT NULL AND c.MedioDePago <> '' AND a.IdCajas IS NOT NULL AND a.IdCajas <> '';

-- Collection lines per cash box: the means-of-payment lines of every
-- voucher of a box, unsigned, with the voucher number SUCURSAL+NUMERO+LETRA
-- and the hand-over mark.
CREATE VIEW V_COBRANZASPORUSUARIO AS
SELECT a.CUENTA AS CUENTA, a.IdCajas AS IdCajas, a.IMPORTE AS IMPORTE, a.[DEBE-HABER] AS [DEBE-HABER],
       a.MONEDA AS MONEDA, a.COTIZACION AS COTIZACION, a.TC AS TC, a.SUCURSAL AS SUCURSAL,
       a.NUMERO AS NUMERO, a.LETRA AS LETRA,
       (a.SUCURSAL || a.NUMERO || a.LETRA) COLLATE VXCI AS NroComprobante,
       a.FECHA AS fecha, a.OrdenDeCompra AS cpteRendido, a.NroComprobanteBancario AS NroComprobanteBancario,
       c.MedioDePago AS MedioDePago, a.IdBanco AS IdBanco, a.SECUENCIA AS SECUENCIA, a.Detalle AS DETALLE,
       a.USUARIO_LOGEADO AS USUARIO_LOGEADO, a.UNEGOCIO AS UNEGOCIO, a.VENCIMIENTO AS VENCIMIENTO,
       a.TJ_NroSocio AS TJ_NroSocio, a.CPTE_ORIGEN AS CPTE_ORIGEN
FROM MA_CUENTAS c CROSS JOIN MV_ASIENTOS a ON a.CUENTA = c.CODIGO
WHERE c.MedioDePago IS NOT NULL AND c.MedioDePago <> '' AND a.IdCajas IS NOT NULL AND a.IdCajas <> '';

-- VAT sales book: the header line of every fiscal sale (LIVA_TIPO 'V'),
-- an invoice on the debit side, a credit note on the credit side.
CREATE VIEW LibroIvaVentas AS
SELECT a.TC AS TC, a.SUCURSAL AS SUCURSAL, a.NUMERO AS NUMERO, a.LETRA AS LETRA,
       (a.SUCURSAL || a.NUMERO || a.LETRA) COLLATE VXCI AS IDCOMPROBANTE,
       a.FECHA AS FECHA, a.IdCajas AS IdCajas, a.UNEGOCIO AS UNEGOCIO, a.CUENTA AS CUENTA,
       a.CabNombre AS NOMBRE, a.[DEBE-HABER] AS [DEBE-HABER], a.IMPORTE AS Importe,
       a.OrdenDeCompra AS ordendecompra, a.LIVA_ImpNetoGrav AS LIVA_ImpNetoGrav,
       a.LIVA_ImpNetoNGrav AS LIVA_ImpNetoNGrav, a.LIVA_Exento AS LIVA_Exento,
       a.LIVA_ImpIVA AS LIVA_IMPIVA, a.LIVA_ImpIVA2 AS LIVA_IMPIVA2, a.LIVA_ImpIVA3 AS LIVA_IMPIVA3,
       a.LIVA_ImpIVA4 AS LIVA_IMPIVA4, a.LIVA_ImpIVAREC AS LIVA_IMPIVAREC, a.LIVA_TOTAL AS LIVA_TOTAL
FROM MV_ASIENTOS a
WHERE a.LIVA_TIPO = 'V';
