-- The embedded schema as the program created it before the schema's steps were
-- recorded in the file (every script up to 038): the base of the upgrade tests.
-- ---- 001_base.sql
-- Settings, users, rights, the access record and the logs of the suite.
-- Every text column compares as SQL Server does (VXCI: letter case and
-- trailing blanks ignored); amounts are REAL; dates are ISO text.

CREATE TABLE TA_CONFIGURACION (
    CLAVE TEXT COLLATE VXCI NOT NULL,
    GRUPO TEXT COLLATE VXCI NOT NULL DEFAULT 'DATOS',
    VALOR TEXT COLLATE VXCI,
    VALORAUX TEXT COLLATE VXCI,
    PoliticaNegocio BIT DEFAULT 0,
    PRIMARY KEY (CLAVE, GRUPO)
);

CREATE TABLE TA_USUARIOS (
    NOMBRE TEXT COLLATE VXCI NOT NULL,
    SISTEMA TEXT COLLATE VXCI NOT NULL DEFAULT 'VEXA',
    Password TEXT COLLATE VXCI,
    Administrador BIT DEFAULT 0,
    UNegocio TEXT COLLATE VXCI,
    IdCaja TEXT COLLATE VXCI,
    cierreciego TEXT COLLATE VXCI,
    sucot TEXT COLLATE VXCI,
    eMail TEXT COLLATE VXCI,
    PRIMARY KEY (NOMBRE, SISTEMA)
);

CREATE TABLE TA_MENU (
    Clave TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Nombre TEXT COLLATE VXCI,
    Proceso TEXT COLLATE VXCI
);

CREATE TABLE TA_TAREAS (
    USUARIO TEXT COLLATE VXCI NOT NULL,
    TAREA TEXT COLLATE VXCI NOT NULL,
    PRIMARY KEY (USUARIO, TAREA)
);

CREATE TABLE Control_Acceso (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Maquina TEXT COLLATE VXCI,
    Usuario TEXT COLLATE VXCI,
    Formulario TEXT COLLATE VXCI,
    Tarea TEXT COLLATE VXCI,
    Ingreso TEXT COLLATE VXCI,
    NombreUsuario TEXT COLLATE VXCI
);

CREATE TABLE AUX_ERR (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Proceso TEXT COLLATE VXCI,
    fecha TEXT COLLATE VXCI,
    Error INTEGER,
    Descripcion TEXT COLLATE VXCI,
    sql TEXT COLLATE VXCI,
    PC TEXT COLLATE VXCI,
    Usuario TEXT COLLATE VXCI
);

CREATE TABLE V_MV_CPTEACCIONES (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI,
    IdComprobante TEXT COLLATE VXCI,
    IdComplemento INTEGER DEFAULT 0,
    Tipo_accion TEXT COLLATE VXCI,
    FECHAHORA TEXT COLLATE VXCI,
    Usuario TEXT COLLATE VXCI,
    PC TEXT COLLATE VXCI,
    SYSTEMUSER TEXT COLLATE VXCI,
    Proceso TEXT COLLATE VXCI,
    ProcesoLote TEXT COLLATE VXCI,
    Cuenta TEXT COLLATE VXCI
);
CREATE INDEX IX_V_MV_CPTEACCIONES ON V_MV_CPTEACCIONES (TC, IdComprobante);

-- ---- 002_configuracion.sql
-- Fiscal years of the suite: the period a date belongs to. Dates are ISO
-- text 'yyyy-mm-dd hh:mm:ss' (a date alone carries 00:00:00), so a range
-- holds its first and last day.

CREATE TABLE MV_EJERCICIOS (
    PERIODO INTEGER NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI,
    [FECHA DESDE] DATETIME NOT NULL,
    [FECHA HASTA] DATETIME NOT NULL
);

-- ---- 003_comprobantes.sql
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

-- ---- 004_acceso.sql
-- Points of sale of a central installation: how to reach each one, whether
-- it was reachable at the last try, and the data waiting to be sent to it.

CREATE TABLE V_TA_TPV (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Sucursal TEXT COLLATE VXCI,
    Descripcion TEXT COLLATE VXCI,
    Server TEXT COLLATE VXCI,
    Internet BIT,
    Dbname TEXT COLLATE VXCI,
    Usuario TEXT COLLATE VXCI,
    Password TEXT COLLATE VXCI,
    franquicia BIT DEFAULT 0,
    BAJA BIT DEFAULT 0,
    CONECTADO BIT DEFAULT 0,
    ULTIMA_DETECCION DATETIME,
    PEND_CLIENTES BIT DEFAULT 0,
    PEND_PROVEEDORES BIT DEFAULT 0,
    PEND_TABLAS BIT DEFAULT 0,
    PEND_ARTICULOS BIT DEFAULT 0,
    PEND_PRECIOS BIT DEFAULT 0
);

-- ---- 005_impresion.sql
-- Print-data staging: the lines of a printed document, written by their
-- producer (voucher staging, receipt staging, X/Z ticket, hand-over report)
-- under the key of the workstation that prints, and read back by the report
-- through its selection formula. Each producer deletes its key's rows before
-- writing; nothing else removes them.

-- One row per line of a document. The first nineteen columns after ID stand
-- in the order the receipt copies name them (TC ... COLUMNA11); every column
-- has a default, so a statement names only what it writes. The COLUMNA
-- values are texts whose meaning depends on the producer and TIPO.
CREATE TABLE AUX_MV_CPTE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI,
    USUARIO TEXT COLLATE VXCI,
    TIPO TEXT COLLATE VXCI,
    SECCION TEXT COLLATE VXCI,
    IDCOMPROBANTE TEXT COLLATE VXCI,
    IDCOMPLEMENTO INTEGER DEFAULT 0,
    COLUMNA1 TEXT COLLATE VXCI,
    COLUMNA2 TEXT COLLATE VXCI,
    COLUMNA3 TEXT COLLATE VXCI,
    COLUMNA4 TEXT COLLATE VXCI,
    COLUMNA5 TEXT COLLATE VXCI,
    COLUMNA6 TEXT COLLATE VXCI,
    COLUMNA7 TEXT COLLATE VXCI,
    COLUMNA8 TEXT COLLATE VXCI,
    ENCABEZADO TEXT COLLATE VXCI,
    PIEDEPAGINA TEXT COLLATE VXCI,
    COLUMNA9 TEXT COLLATE VXCI,
    COLUMNA10 TEXT COLLATE VXCI,
    COLUMNA11 TEXT COLLATE VXCI,
    COLUMNA12 TEXT COLLATE VXCI,
    COLUMNA13 TEXT COLLATE VXCI,
    COLUMNA14 TEXT COLLATE VXCI,
    COLUMNA15 TEXT COLLATE VXCI,
    COLUMNA16 TEXT COLLATE VXCI,
    COLUMNA17 TEXT COLLATE VXCI,
    IMPORTEENLETRAS TEXT COLLATE VXCI,
    FORMADEPAGO TEXT COLLATE VXCI,
    CANTIDAD_ORIGEN REAL,
    -- The article of an item line (its COLUMNA1), so that the per-article
    -- re-print can select {AUX_MV_CPTE.IDARTICULO}. Computed: no producer
    -- writes it.
    IDARTICULO TEXT COLLATE VXCI GENERATED ALWAYS AS (CASE WHEN TIPO = 'IN' THEN COLUMNA1 END) VIRTUAL
);
CREATE INDEX IX_AUX_MV_CPTE_USUARIO ON AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE);

-- The electronic-invoice pictures, one row per staged voucher whatever the
-- workstation (the voucher staging replaces it). muestra_logo: NO, IZ, CE.
CREATE TABLE AUX_MV_CPTEQR (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario TEXT COLLATE VXCI,
    TC TEXT COLLATE VXCI,
    IdComprobante TEXT COLLATE VXCI,
    muestra_logo TEXT COLLATE VXCI,
    QR_AFIP BLOB,
    IMG_AFIP BLOB,
    LOGO_EMPRESA BLOB
);
CREATE INDEX IX_AUX_MV_CPTEQR_CPTE ON AUX_MV_CPTEQR (TC, IdComprobante);

-- ---- 006_indices_informe.sql
-- What the closing report reads beyond the voucher world: the balances a
-- daily closing stores per account, the banks of cheque lines, the colour
-- classifications of the report's style sheet, the transfers between cash
-- boxes, and the indexes its grouped queries use. Tables and views are
-- created only when an earlier script has not made them.

-- Balance of each account of a cash box at a daily closing.
CREATE TABLE IF NOT EXISTS V_MV_CIERRECAJA02 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDCIERRE INTEGER NOT NULL,
    CUENTA TEXT COLLATE VXCI NOT NULL,
    IMPORTE REAL
);
CREATE INDEX IF NOT EXISTS IX_V_MV_CIERRECAJA02 ON V_MV_CIERRECAJA02 (IDCIERRE, CUENTA);

-- Banks named by the cheque lines (MV_ASIENTOS.IdBanco).
CREATE TABLE IF NOT EXISTS V_TA_BANCOS (
    IDBANCO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);

-- Classifications with their colour (a Windows colour number as text).
CREATE TABLE IF NOT EXISTS TA_CLASIFICACIONES (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI,
    COLOR TEXT COLLATE VXCI
);

-- Money that left a cash box for another one: each credit line of a
-- means-of-payment account whose voucher books the same account as a debit
-- in another box. egreso is the amount that left origen. The day's lines
-- are read account by account, means of payment only; a voucher's other
-- lines are found by its key (the "+" keeps the account's index out of it).
CREATE VIEW IF NOT EXISTS VT_TRANSFERENCIASCAJA AS
SELECT a.FECHA AS fecha, a.CUENTA AS cuenta, c.DESCRIPCION AS descripcion, a.IMPORTE AS egreso,
       a.IdCajas AS origen,
       (SELECT MIN(b.IdCajas) FROM MV_ASIENTOS b
         WHERE b.TC = a.TC AND b.SUCURSAL = a.SUCURSAL AND b.NUMERO = a.NUMERO AND b.LETRA = a.LETRA
           AND +b.CUENTA = a.CUENTA AND b.[DEBE-HABER] = 'D' AND b.IdCajas <> a.IdCajas) AS destino,
       a.MONEDA AS moneda, a.COTIZACION AS cotizacion, a.TC AS TC, a.SUCURSAL AS SUCURSAL,
       a.NUMERO AS NUMERO, a.LETRA AS LETRA
FROM MA_CUENTAS c CROSS JOIN MV_ASIENTOS a ON a.CUENTA = c.CODIGO
WHERE a.[DEBE-HABER] = 'H' AND c.MedioDePago IS NOT NULL AND c.MedioDePago <> ''
  AND a.IdCajas IS NOT NULL AND a.IdCajas <> ''
  AND EXISTS (SELECT 1 FROM MV_ASIENTOS b
               WHERE b.TC = a.TC AND b.SUCURSAL = a.SUCURSAL AND b.NUMERO = a.NUMERO AND b.LETRA = a.LETRA
                 AND +b.CUENTA = a.CUENTA AND b.[DEBE-HABER] = 'D' AND b.IdCajas <> a.IdCajas);

-- The closing records of an operating date, for every box at once.
CREATE INDEX IF NOT EXISTS IX_V_MV_CIERRECAJA_FECHA ON V_MV_CIERRECAJA (FechaOperativa);

-- ---- 008_unidades.sql
-- Business units: the fiscal identity a unit prints on its vouchers when it
-- has a CUIT of its own (units without one print the company's). Codes are
-- four characters, digits right-aligned ("   1").
CREATE TABLE V_TA_UNIDADNEGOCIO (
    codigo TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    descripcion TEXT COLLATE VXCI,
    razon_social TEXT COLLATE VXCI,
    Cuit TEXT COLLATE VXCI,
    PDV TEXT COLLATE VXCI
);

-- ---- 010_indices_cierre.sql
-- Indexes of the ledger's reads by box, date, type and account, chosen by
-- the query plans of the closing report on a day of 20 boxes and 100 000
-- lines (bench/bench_informe --plan). Each one holds every column the
-- report's grouped reads use, so they read index entries of the day (or of
-- the box's day) alone, never the ledger rows. The views of the closing
-- (003, 006) start from the means-of-payment accounts and read the day's
-- lines account by account.
--
-- Where two indexes serve a read equally well SQLite takes the one created
-- last: the box's index comes after the day's side and type indexes, so a
-- box's report reads its own lines; the accounts' index comes after the
-- box's, so the views of a box read the day's means-of-payment lines, fewer
-- than the box's lines of every account read once per account.

-- The VAT book's reads by date and type.
CREATE INDEX IX_MV_ASIENTOS_FECHA ON MV_ASIENTOS (FECHA, TC);
-- Every box's day, one side (debit or credit) at a time.
CREATE INDEX IX_MV_ASIENTOS_LADO ON MV_ASIENTOS
    ([DEBE-HABER], FECHA, TC, IdCajas, CUENTA, MONEDA, COTIZACION, IMPORTE, OrdenDeCompra);
-- The vouchers of some types on a day: the receipts of every box.
CREATE INDEX IX_MV_ASIENTOS_TIPO ON MV_ASIENTOS
    (TC, FECHA, IdCajas, CUENTA, MONEDA, COTIZACION, [DEBE-HABER], IMPORTE, OrdenDeCompra);
-- One box's day.
CREATE INDEX IX_MV_ASIENTOS_CAJA ON MV_ASIENTOS
    (IdCajas, FECHA, CUENTA, [DEBE-HABER], TC, MONEDA, COTIZACION, IMPORTE, OrdenDeCompra);
-- One account's day: the closing views, means-of-payment accounts only.
CREATE INDEX IX_MV_ASIENTOS_CUENTA ON MV_ASIENTOS
    (CUENTA, FECHA, IdCajas, [DEBE-HABER], IMPORTE, MONEDA, COTIZACION, OrdenDeCompra, TC, SUCURSAL, NUMERO, LETRA,
     IdBanco, NroComprobanteBancario);

-- ---- 012_busqueda.sql
-- What the code lookups and the search windows read: voucher types with
-- their numbering books, customers, suppliers, contacts, articles with their
-- prices and stock, and the indexes that keep a typed search quick on large
-- tables (a covering index per searched column: the LIKE scan reads the
-- index alone, in the order the list is shown), and the saved control
-- values of the windows. Made only when an earlier script has not made them.

-- Voucher types, one row per book of a type. CODIGO is padded to 4
-- characters ("FC  "); {L}_SUC_DEFAULT / {L}_NRO_DESDE / {L}_NRO_HASTA /
-- {L}_ULTIMO_NRO / Vence{L} are the numbering range of letter L.
CREATE TABLE IF NOT EXISTS V_TA_CPTE (
    CODIGO TEXT COLLATE VXCI NOT NULL,
    TALONARIO INTEGER NOT NULL DEFAULT 1,
    DESCRIPCION TEXT COLLATE VXCI,
    UNEGOCIO TEXT COLLATE VXCI,
    SISTEMA TEXT COLLATE VXCI,
    EXTERNO TEXT COLLATE VXCI,
    Letras TEXT COLLATE VXCI,
    Modificanumeracion TEXT COLLATE VXCI,
    A_SUC_DEFAULT REAL, A_NRO_DESDE REAL, A_NRO_HASTA REAL, A_ULTIMO_NRO REAL, VenceA TEXT COLLATE VXCI,
    B_SUC_DEFAULT REAL, B_NRO_DESDE REAL, B_NRO_HASTA REAL, B_ULTIMO_NRO REAL, VenceB TEXT COLLATE VXCI,
    C_SUC_DEFAULT REAL, C_NRO_DESDE REAL, C_NRO_HASTA REAL, C_ULTIMO_NRO REAL, VenceC TEXT COLLATE VXCI,
    E_SUC_DEFAULT REAL, E_NRO_DESDE REAL, E_NRO_HASTA REAL, E_ULTIMO_NRO REAL, VenceE TEXT COLLATE VXCI,
    R_SUC_DEFAULT REAL, R_NRO_DESDE REAL, R_NRO_HASTA REAL, R_ULTIMO_NRO REAL, VenceR TEXT COLLATE VXCI,
    X_SUC_DEFAULT REAL, X_NRO_DESDE REAL, X_NRO_HASTA REAL, X_ULTIMO_NRO REAL, VenceX TEXT COLLATE VXCI,
    M_SUC_DEFAULT REAL, M_NRO_DESDE REAL, M_NRO_HASTA REAL, M_ULTIMO_NRO REAL, VenceM TEXT COLLATE VXCI,
    FechaHora_Modificacion TEXT COLLATE VXCI,
    PRIMARY KEY (CODIGO, TALONARIO)
);
CREATE INDEX IF NOT EXISTS IX_V_TA_CPTE_BUSQUEDA ON V_TA_CPTE (DESCRIPCION, CODIGO);

-- Customers and suppliers. IDVENDEDOR is the seller a customer is assigned to.
CREATE TABLE IF NOT EXISTS VT_CLIENTES (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    RAZON_SOCIAL TEXT COLLATE VXCI,
    CONTACTO TEXT COLLATE VXCI,
    NUMERO_DOCUMENTO TEXT COLLATE VXCI,
    TELEFONO TEXT COLLATE VXCI,
    IDVENDEDOR TEXT COLLATE VXCI,
    Dada_De_Baja BIT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_VT_CLIENTES_BUSQUEDA ON VT_CLIENTES (RAZON_SOCIAL, CODIGO, Dada_De_Baja, NUMERO_DOCUMENTO);

CREATE TABLE IF NOT EXISTS VT_PROVEEDORES (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    RAZON_SOCIAL TEXT COLLATE VXCI,
    TELEFONO TEXT COLLATE VXCI,
    IDVENDEDOR TEXT COLLATE VXCI,
    Dada_De_Baja BIT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_VT_PROVEEDORES_BUSQUEDA ON VT_PROVEEDORES (RAZON_SOCIAL, CODIGO, Dada_De_Baja);

CREATE TABLE IF NOT EXISTS MA_CONTACTOS (
    IdContacto TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Nombre_y_Apellido TEXT COLLATE VXCI,
    Domicilio TEXT COLLATE VXCI,
    Localidad TEXT COLLATE VXCI,
    Telefono TEXT COLLATE VXCI
);

-- Article groups (rubros) and warehouses.
CREATE TABLE IF NOT EXISTS V_TA_RUBROS (
    IDRubro TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);

CREATE TABLE IF NOT EXISTS V_TA_DEPOSITO (
    IdDeposito TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE VXCI
);

-- Articles, their prices per list and their stock per warehouse (on SQL
-- Server Stk_Stock_UDKG is an indexed view read WITH (NOEXPAND)).
CREATE TABLE IF NOT EXISTS V_MA_ARTICULOS (
    IDARTICULO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI,
    IDRUBRO TEXT COLLATE VXCI,
    PRECIO REAL DEFAULT 0,
    PuntoPedido REAL DEFAULT 0,
    RutaImagen TEXT COLLATE VXCI,
    SUSPENDIDO BIT DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_V_MA_ARTICULOS_BUSQUEDA ON V_MA_ARTICULOS (DESCRIPCION, IDARTICULO, SUSPENDIDO);

CREATE TABLE IF NOT EXISTS V_MA_PRECIOS (
    IDARTICULO TEXT COLLATE VXCI NOT NULL,
    IDLISTA TEXT COLLATE VXCI NOT NULL,
    PRECIO REAL DEFAULT 0,
    PRIMARY KEY (IDARTICULO, IDLISTA)
);

CREATE TABLE IF NOT EXISTS Stk_Stock_UDKG (
    IDArticulo TEXT COLLATE VXCI NOT NULL,
    IdDeposito TEXT COLLATE VXCI NOT NULL,
    CantidadUD REAL DEFAULT 0,
    PRIMARY KEY (IDArticulo, IdDeposito)
);

-- Articles with their stock in each warehouse (one row per article and
-- warehouse; an article without stock rows once, with no warehouse).
CREATE VIEW IF NOT EXISTS STK_MA_ARTICULOS AS
SELECT a.IDARTICULO AS IDARTICULO, a.DESCRIPCION AS DESCRIPCION, a.IDRUBRO AS IDRUBRO, a.PRECIO AS PRECIO,
       a.PuntoPedido AS PuntoPedido, a.RutaImagen AS RutaImagen, a.SUSPENDIDO AS SUSPENDIDO,
       s.IdDeposito AS Deposito, s.CantidadUD AS Stock, r.DESCRIPCION AS DescRubro
FROM V_MA_ARTICULOS a
LEFT JOIN Stk_Stock_UDKG s ON s.IDArticulo = a.IDARTICULO
LEFT JOIN V_TA_RUBROS r ON r.IDRubro = a.IDRUBRO;

-- The search over the chart of accounts reads the description, the code and
-- the columns of the kinds' filters from the index alone.
CREATE INDEX IF NOT EXISTS IX_MA_CUENTAS_BUSQUEDA ON MA_CUENTAS (DESCRIPCION, CODIGO, TITULO, Dada_De_Baja, CAJAYBANCO, MedioDePago);

-- What each window's user last entered: one row per saved value, in the
-- order written (ID). Texts are stored cut to their widths.
CREATE TABLE IF NOT EXISTS TA_CONFIG_FORM (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FORMULARIO TEXT COLLATE VXCI NOT NULL,
    USUARIO TEXT COLLATE VXCI NOT NULL DEFAULT '',
    TIPOOBJETO TEXT COLLATE VXCI,
    NOMBRE TEXT COLLATE VXCI,
    PROPIEDAD TEXT COLLATE VXCI,
    DATAFIELD TEXT COLLATE VXCI,
    VALOR TEXT COLLATE VXCI
);
CREATE INDEX IF NOT EXISTS IX_TA_CONFIG_FORM ON TA_CONFIG_FORM (FORMULARIO, USUARIO, ID);

-- ---- 015_contabilidad.sql
-- Voucher numbering and accounting entries: the voucher types, the numbers
-- taken, the trip vouchers whose numbers a proposal steps past, the
-- registration types (subdiarios), the cost-centre entries, the retention
-- accounts, and the indexes the maxima of the numbering read. The voucher
-- books (V_TA_CPTE) come from 012, the purchase headers (C_MV_CPTE) and the
-- stock lines (V_MV_STOCK) from 016. Shared tables are created only when an
-- earlier script has not made them.

-- Voucher types of the suite. SISTEMA names the system a type belongs to
-- ("Contable", "Ventas", ...); the per-letter columns are the fallback book
-- when V_TA_CPTE has none for the type.
CREATE TABLE IF NOT EXISTS TA_COMPROBANTES (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI,
    SISTEMA TEXT COLLATE VXCI,
    TALONARIO INTEGER DEFAULT 1,
    Letras TEXT COLLATE VXCI,
    A_SUC_DEFAULT INTEGER, A_ULTIMO_NRO INTEGER,
    B_SUC_DEFAULT INTEGER, B_ULTIMO_NRO INTEGER,
    C_SUC_DEFAULT INTEGER, C_ULTIMO_NRO INTEGER,
    E_SUC_DEFAULT INTEGER, E_ULTIMO_NRO INTEGER,
    R_SUC_DEFAULT INTEGER, R_ULTIMO_NRO INTEGER,
    X_SUC_DEFAULT INTEGER, X_ULTIMO_NRO INTEGER,
    M_SUC_DEFAULT INTEGER, M_ULTIMO_NRO INTEGER,
    FechaHora_Modificacion TEXT COLLATE VXCI
);

-- The voucher types as the suite's programs look them up.
CREATE VIEW IF NOT EXISTS VT_TA_CPTE AS
    SELECT CODIGO, DESCRIPCION, SISTEMA, TALONARIO FROM TA_COMPROBANTES;

-- Voucher numbers taken by a save. The unique key refuses a number two
-- workstations both try to save (2627): the second one rolls back and
-- retries with a new number.
CREATE TABLE IF NOT EXISTS V_MV_CTROL_CPTE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    SUCURSAL TEXT COLLATE VXCI NOT NULL,
    NUMERO TEXT COLLATE VXCI NOT NULL,
    LETRA TEXT COLLATE VXCI NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_V_MV_CTROL_CPTE ON V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA);

-- Trip vouchers, as far as numbering reads them.
CREATE TABLE IF NOT EXISTS MV_VIAJES (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    FECHA DATETIME,
    OBSERVACIONES TEXT COLLATE VXCI
);
CREATE INDEX IF NOT EXISTS IX_MV_VIAJES ON MV_VIAJES (TC, IDCOMPROBANTE);


-- Registration types (subdiarios) and the one each voucher type is booked in.
CREATE TABLE IF NOT EXISTS MA_SUBDIARIOS (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);
CREATE TABLE IF NOT EXISTS MA_SUBDIARIOSCOMPROBANTES (
    TC TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Subdiario TEXT COLLATE VXCI
);

-- Cost-centre entries: the lines of an entry spread over cost centres. They
-- share the entry numbers of MV_ASIENTOS.
CREATE TABLE IF NOT EXISTS MV_ASIENTOSCCOSTO (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI,
    SUCURSAL TEXT COLLATE VXCI,
    NUMERO TEXT COLLATE VXCI,
    LETRA TEXT COLLATE VXCI,
    SECUENCIA INTEGER,
    CUENTA TEXT COLLATE VXCI,
    CENTROCOSTO TEXT COLLATE VXCI,
    [DEBE-HABER] TEXT COLLATE VXCI,
    IMPORTE REAL,
    FECHA DATETIME,
    Detalle TEXT COLLATE VXCI,
    PERIODO INTEGER,
    MES_OPERATIVO INTEGER,
    TIPO_REG TEXT COLLATE VXCI,
    [NUMERO ASIENTO] INTEGER
);
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOSCCOSTO_ASIENTO
    ON MV_ASIENTOSCCOSTO (MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]);
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOSCCOSTO_CPTE ON MV_ASIENTOSCCOSTO (TC, SUCURSAL, NUMERO, LETRA);

-- Retention and discount accounts of collections (CB_) and payments (PG_),
-- with the CFI_ columns as the common fallback. The first row is used.
CREATE TABLE IF NOT EXISTS TA_CUENTASIVA (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    CB_RETIVA TEXT COLLATE VXCI,
    CB_RETGAN TEXT COLLATE VXCI,
    CB_RETIB TEXT COLLATE VXCI,
    CB_DESCUENTO TEXT COLLATE VXCI,
    PG_RETIVA TEXT COLLATE VXCI,
    PG_RETGAN TEXT COLLATE VXCI,
    PG_RETIB TEXT COLLATE VXCI,
    PG_DESCUENTO TEXT COLLATE VXCI,
    CFI_RETPERC TEXT COLLATE VXCI,
    CFI_RETIGAN TEXT COLLATE VXCI,
    CFI_RETIBTOS TEXT COLLATE VXCI
);

-- The maxima of the numbering: the next entry number of a month, period and
-- registration type, and the highest voucher number of a type, branch and
-- letter.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_ASIENTO ON MV_ASIENTOS (MES_OPERATIVO, PERIODO, TIPO_REG, [NUMERO ASIENTO]);
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_NUMERO ON MV_ASIENTOS (TC, SUCURSAL, LETRA, NUMERO);

-- The user's own letter for fiscal vouchers (with sucot, the user's branch).
ALTER TABLE TA_USUARIOS ADD COLUMN letot TEXT COLLATE VXCI;

-- ---- 016_visor.sql
-- The voucher detail window's tables: voucher types, additional account
-- data, salespeople and terms of sale, the purchase voucher headers, the
-- detail lines (items, tasks, observations) of sales and purchases, and the
-- preparation of customer orders with the articles it names.
-- Detail lines carry the voucher key as the headers do: TC padded to 4,
-- IDCOMPROBANTE (branch + number + letter) and, on the sales side,
-- IDCOMPLEMENTO. Tables other scripts share are made only when they have not
-- made them, with the same columns.

-- TA_COMPROBANTES is declared in an earlier script.

-- Additional data of an account (customer or supplier).
CREATE TABLE IF NOT EXISTS MA_CUENTASADIC (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Contacto TEXT COLLATE VXCI,
    Mail TEXT COLLATE VXCI
);

CREATE TABLE IF NOT EXISTS V_TA_VENDEDORES (
    IdVendedor TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Nombre TEXT COLLATE VXCI
);

-- Terms of sale and purchase.
CREATE TABLE IF NOT EXISTS V_TA_CPRA_VTA (
    IdCond_Cpra_Vta TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE VXCI
);

-- Purchase-side voucher headers (supplier invoices, credit notes, orders).
CREATE TABLE IF NOT EXISTS C_MV_CPTE (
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
    ImporteIva REAL DEFAULT 0,
    ImporteIva2 REAL DEFAULT 0,
    AlicIvaRec REAL DEFAULT 0,
    ImporteIvaRec REAL DEFAULT 0,
    TcOrigen TEXT COLLATE VXCI,
    ComprobanteOrigen TEXT COLLATE VXCI,
    OBSERVACIONES TEXT COLLATE VXCI,
    COMENTARIOS TEXT COLLATE VXCI,
    FechaEntrega DATETIME,
    FechaRecepcion DATETIME
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_C_MV_CPTE ON C_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO);
CREATE INDEX IF NOT EXISTS IX_C_MV_CPTE_NUMERO ON C_MV_CPTE (TC, SUCURSAL, LETRA, NUMERO);

-- V_MA_ARTICULOS is declared in an earlier script.

-- Detail lines of sales vouchers.
CREATE TABLE IF NOT EXISTS V_MV_CPTEINSUMOS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    IDARTICULO TEXT COLLATE VXCI,
    DESCRIPCION TEXT COLLATE VXCI,
    ALICIVA REAL,
    IMPORTE_S_IVA REAL,
    IDUNIDAD TEXT COLLATE VXCI,
    CANTIDAD REAL,
    IMPORTE REAL,
    TOTAL REAL,
    IMPORTEDTO REAL
);
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTEINSUMOS ON V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO);

-- HORAS counts minutes.
CREATE TABLE IF NOT EXISTS V_MV_CPTETAREAS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    IDTAREA TEXT COLLATE VXCI,
    DESCRIPCION TEXT COLLATE VXCI,
    HORAS REAL,
    VALORHORA REAL,
    TOTAL REAL
);
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTETAREAS ON V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO);

CREATE TABLE IF NOT EXISTS V_MV_CPTE_OBSERV (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    TIPO_OBS TEXT COLLATE VXCI,
    OBSERVACION TEXT COLLATE VXCI,
    IMPORTE REAL
);
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_OBSERV ON V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO);

-- Detail lines of purchase vouchers.
CREATE TABLE IF NOT EXISTS C_MV_CPTEINSUMOS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    IDARTICULO TEXT COLLATE VXCI,
    DESCRIPCION TEXT COLLATE VXCI,
    ALICIVA REAL,
    IMPORTE_S_IVA REAL,
    IDUNIDAD TEXT COLLATE VXCI,
    CANTIDAD REAL,
    IMPORTE REAL,
    TOTAL REAL
);
CREATE INDEX IF NOT EXISTS IX_C_MV_CPTEINSUMOS ON C_MV_CPTEINSUMOS (TC, IDCOMPROBANTE);

CREATE TABLE IF NOT EXISTS C_MV_CPTETAREAS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    IDTAREA TEXT COLLATE VXCI,
    DESCRIPCION TEXT COLLATE VXCI,
    HORAS REAL,
    VALORHORA REAL,
    TOTAL REAL
);
CREATE INDEX IF NOT EXISTS IX_C_MV_CPTETAREAS ON C_MV_CPTETAREAS (TC, IDCOMPROBANTE);

CREATE TABLE IF NOT EXISTS C_MV_CPTE_OBSERV (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    TIPO_OBS TEXT COLLATE VXCI,
    OBSERVACION TEXT COLLATE VXCI,
    IMPORTE REAL
);
CREATE INDEX IF NOT EXISTS IX_C_MV_CPTE_OBSERV ON C_MV_CPTE_OBSERV (TC, IDCOMPROBANTE);

-- Preparation runs of customer orders (NP) and what each prepared.
CREATE TABLE IF NOT EXISTS MV_PREPARACION (
    idpreparacion INTEGER NOT NULL PRIMARY KEY,
    fecha_inicio DATETIME,
    fecha_finalizacion DATETIME,
    usuario TEXT COLLATE VXCI
);

CREATE TABLE IF NOT EXISTS MV_PREPARACION_DETALLES (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    idpreparacion INTEGER NOT NULL,
    tc TEXT COLLATE VXCI NOT NULL,
    idcomprobante TEXT COLLATE VXCI NOT NULL,
    idarticulo TEXT COLLATE VXCI,
    idunidad TEXT COLLATE VXCI,
    cantidad REAL,
    cantidadpreparada REAL
);
CREATE INDEX IF NOT EXISTS IX_MV_PREPARACION_DETALLES ON MV_PREPARACION_DETALLES (tc, idcomprobante);

-- Currencies.
CREATE TABLE IF NOT EXISTS TA_MONEDAS (
    Codigo TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Descripcion TEXT COLLATE VXCI
);

-- Stock vouchers, one row per line (SECUENCIA 1 is the first); TC_ORIGEN and
-- IDCOMPROBANTE_ORIGEN name the voucher a reception was made from.
CREATE TABLE IF NOT EXISTS V_MV_STOCK (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    FECHA DATETIME,
    OBSERVACIONES TEXT COLLATE VXCI,
    SECUENCIA INTEGER,
    TC_ORIGEN TEXT COLLATE VXCI,
    IDCOMPROBANTE_ORIGEN TEXT COLLATE VXCI,
    IDARTICULO TEXT COLLATE VXCI,
    CANTIDAD REAL,
    CantidadUD REAL,
    Costo REAL DEFAULT 0,
    IMPORTE_S_IVA REAL,
    DtoItem REAL DEFAULT 0,
    IVARI REAL DEFAULT 0,
    CuentaProveedor TEXT COLLATE VXCI,
    ArtMoneda TEXT COLLATE VXCI DEFAULT '   1',
    ArtCotizacion REAL DEFAULT 1,
    UNEGOCIO TEXT COLLATE VXCI,
    IDVENDEDOR TEXT COLLATE VXCI,
    Anulado INTEGER DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_V_MV_STOCK ON V_MV_STOCK (TC, IDCOMPROBANTE);
CREATE INDEX IF NOT EXISTS IX_V_MV_STOCK_ORIGEN ON V_MV_STOCK (TC_ORIGEN, IDCOMPROBANTE_ORIGEN, SECUENCIA);

-- Purchase requests and their lines.
CREATE TABLE IF NOT EXISTS SOLICITUDPNL (
    NroSolicitud TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    FechaCarga DATETIME,
    FechaComprometido DATETIME,
    Usuario TEXT COLLATE VXCI,
    Comentario TEXT COLLATE VXCI,
    FechaOrdenCpra DATETIME,
    ProveedorSug TEXT COLLATE VXCI,
    UNegocio TEXT COLLATE VXCI,
    Transmision TEXT COLLATE VXCI,
    Finalizada BIT,
    Modo TEXT COLLATE VXCI
);

CREATE TABLE IF NOT EXISTS SOLICITUDPNLDET (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    NroSolicitud TEXT COLLATE VXCI NOT NULL,
    IDARTICULO TEXT COLLATE VXCI,
    DESCRIPCION TEXT COLLATE VXCI,
    UNIMED TEXT COLLATE VXCI,
    CANTIDAD REAL,
    PRECIO REAL
);
CREATE INDEX IF NOT EXISTS IX_SOLICITUDPNLDET ON SOLICITUDPNLDET (NroSolicitud);

-- Voucher lines as the voucher list's detail reads them (Tipo orders them).
CREATE TABLE IF NOT EXISTS V_MV_CPTE_DETALLE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    Tipo TEXT COLLATE VXCI,
    Codigo TEXT COLLATE VXCI,
    Descripcion TEXT COLLATE VXCI,
    IdUnidad TEXT COLLATE VXCI,
    Cantidad REAL,
    Importe REAL,
    Total REAL
);
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_DETALLE ON V_MV_CPTE_DETALLE (TC, IDCOMPROBANTE, Tipo);

CREATE TABLE IF NOT EXISTS C_MV_CPTE_DETALLE (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    Tipo TEXT COLLATE VXCI,
    Codigo TEXT COLLATE VXCI,
    Descripcion TEXT COLLATE VXCI,
    IdUnidad TEXT COLLATE VXCI,
    Cantidad REAL,
    Importe REAL,
    Total REAL
);
CREATE INDEX IF NOT EXISTS IX_C_MV_CPTE_DETALLE ON C_MV_CPTE_DETALLE (TC, IDCOMPROBANTE, Tipo);

-- ---- 017_comandas.sql
-- Restaurant orders of an operating date. A table's order is open (ESTADO
-- 'A') until it is paid and the table let go (ESTADO 'L', COBRADO 1); the Z
-- closing is refused while an order of a positive total is unpaid. A paid
-- order names the voucher that collected it.
CREATE TABLE IF NOT EXISTS V_MV_COMANDA (
    IDCOMANDA INTEGER NOT NULL PRIMARY KEY,
    MESA INTEGER,
    FHOPERATIVA DATETIME NOT NULL,
    ESTADO TEXT COLLATE VXCI,
    COBRADO INTEGER DEFAULT 0,
    TOTAL REAL DEFAULT 0,
    TC TEXT COLLATE VXCI,
    IDCOMPROBANTE TEXT COLLATE VXCI
);
CREATE INDEX IF NOT EXISTS IX_V_MV_COMANDA ON V_MV_COMANDA (FHOPERATIVA, ESTADO);

-- ---- 018_impresion_cptes.sql
-- What the voucher print-data staging reads: the electronic authorisation
-- of a voucher, the exchange rates, the diary entries of a task, the
-- dispatch table of batches, the pending supplies of customer orders, and
-- the detail columns the staging reads on the voucher tables other scripts
-- make (items, tasks, observations, articles).
-- Tables other scripts share are made here only when they have not made
-- them, with the same columns; the columns this script needs beyond those
-- are then added one by one.

-- TA_MONEDAS is declared in an earlier script.

-- V_MV_CPTEINSUMOS is declared in an earlier script.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTEINSUMOS ON V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO);
-- Quantity delivered at the counter, batches and series ("|" lists), the
-- unit data and the lumber-yard price unit of an item line.
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN EntregadoMOstrador REAL DEFAULT 0;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN Nro_Lote TEXT COLLATE VXCI;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN Nro_Serie TEXT COLLATE VXCI;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN PorcDto REAL DEFAULT 0;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN Impuestos REAL DEFAULT 0;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN ControladoPor REAL DEFAULT 0;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN CantidadUd REAL DEFAULT 0;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN IdUnidadBase TEXT COLLATE VXCI;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN Equiv_UDBase REAL DEFAULT 1;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN CANTIDAD_ORIGEN REAL DEFAULT 0;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN Ud_Pr TEXT COLLATE VXCI;
ALTER TABLE V_MV_CPTEINSUMOS ADD COLUMN Importe_Ud REAL DEFAULT 0;

-- V_MV_CPTETAREAS is declared in an earlier script.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTETAREAS ON V_MV_CPTETAREAS (TC, IDCOMPROBANTE, IDCOMPLEMENTO);
-- The additional description may be rich text ("{\rtf1\ansi ...").
ALTER TABLE V_MV_CPTETAREAS ADD COLUMN valorHora_S_Iva REAL DEFAULT 0;
ALTER TABLE V_MV_CPTETAREAS ADD COLUMN descripcionadicional TEXT COLLATE VXCI;

-- V_MV_CPTE_OBSERV is declared in an earlier script.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_OBSERV ON V_MV_CPTE_OBSERV (TC, IDCOMPROBANTE, IDCOMPLEMENTO);
ALTER TABLE V_MV_CPTE_OBSERV ADD COLUMN Importe_S_IVA REAL;
ALTER TABLE V_MV_CPTE_OBSERV ADD COLUMN fechavj DATETIME;
ALTER TABLE V_MV_CPTE_OBSERV ADD COLUMN NroViaje TEXT COLLATE VXCI;

-- The supplier's own code of an article.
ALTER TABLE V_MA_ARTICULOS ADD COLUMN CodigoArtProveedor TEXT COLLATE VXCI;

-- Electronic authorisation (CAE) of a voucher.
CREATE TABLE IF NOT EXISTS V_MV_CPTE_ELECTRONICOS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    CAE TEXT COLLATE VXCI,
    VencimientoCAE DATETIME
);
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_ELECTRONICOS ON V_MV_CPTE_ELECTRONICOS (IDCOMPROBANTE, TC);

-- Exchange rates: one row per entry, one column per currency ("MONEDA" and
-- the trimmed currency code). The last entry (highest ID) of a day rules.
CREATE TABLE IF NOT EXISTS TA_COTIZACION (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    FECHA_HORA DATETIME,
    MONEDA2 REAL,
    MONEDA3 REAL
);

-- Diary entries of the tasks of a work order; Minutos counts minutes.
CREATE TABLE IF NOT EXISTS V_MV_DIARIOS (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    TC TEXT COLLATE VXCI NOT NULL,
    IDCOMPROBANTE TEXT COLLATE VXCI NOT NULL,
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    IDTAREA TEXT COLLATE VXCI,
    Descripcion TEXT COLLATE VXCI,
    Observaciones TEXT COLLATE VXCI,
    Minutos REAL
);
CREATE INDEX IF NOT EXISTS IX_V_MV_DIARIOS ON V_MV_DIARIOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDTAREA);

-- Dispatches of imported batches: ControladoPor is the dispatch date,
-- Descripcion the origin.
CREATE TABLE IF NOT EXISTS stk_despachos (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    NroLote TEXT COLLATE VXCI,
    ControladoPor DATETIME,
    Descripcion TEXT COLLATE VXCI
);
-- The staging looks batches up on the trimmed number, upper-cased.
CREATE INDEX IF NOT EXISTS IX_STK_DESPACHOS_LOTE ON stk_despachos (upper(ltrim(rtrim(NroLote))));

-- Supplies of customer orders (NP) not yet delivered: the order's lines whose
-- quantity the delivery notes (RM) made from it have not covered.
CREATE VIEW IF NOT EXISTS VT_V_MV_Insumos_NPPendiente AS
SELECT i.TC, i.IDCOMPROBANTE, i.IDARTICULO, i.CANTIDAD
FROM V_MV_CPTEINSUMOS i
WHERE i.TC = 'NP'
  AND i.CANTIDAD > ifnull((SELECT SUM(r.CANTIDAD) FROM V_MV_CPTE c
                           JOIN V_MV_CPTEINSUMOS r ON r.TC = c.TC AND r.IDCOMPROBANTE = c.IDCOMPROBANTE
                                                  AND r.IDCOMPLEMENTO = c.IDCOMPLEMENTO
                           WHERE c.TC = 'RM' AND c.TcOrigen = 'NP' AND c.ComprobanteOrigen = i.IDCOMPROBANTE
                             AND r.IDARTICULO = i.IDARTICULO), 0);

-- ---- 019_ventas_articulos.sql
-- The article lines of the sales vouchers and the statistics the closing
-- report's sales sections read from them. The statistics are views over the
-- lines, so there is nothing to rebuild. Tables other scripts share are made
-- only when no earlier script has made them, with the same columns.

-- V_MV_STOCK is declared in an earlier script.
CREATE INDEX IF NOT EXISTS IX_V_MV_STOCK ON V_MV_STOCK (TC, IDCOMPROBANTE);
CREATE INDEX IF NOT EXISTS IX_V_MV_STOCK_FECHA ON V_MV_STOCK (FECHA, TC);

-- V_TA_VENDEDORES is declared in an earlier script.

-- The article master with its rubro's name.
CREATE VIEW IF NOT EXISTS VT_MA_Articulos AS
SELECT a.IDARTICULO AS IDARTICULO, a.DESCRIPCION AS DESCRIPCION, a.IDRUBRO AS IDRUBRO,
       r.DESCRIPCION AS DescRubro
FROM V_MA_ARTICULOS a LEFT JOIN V_TA_RUBROS r ON r.IDRubro = a.IDRUBRO;

-- What was sold, line by line: sales count up, credit notes down; lines of
-- cancelled vouchers are left out. ValorVenta is net of the line discount
-- and without VAT.
CREATE VIEW IF NOT EXISTS VT_RankingConsumo AS
SELECT s.IDARTICULO AS IdArticulo, s.FECHA AS Fecha, s.TC AS TC, s.IDCOMPROBANTE AS IdComprobante,
       CASE WHEN s.TC IN ('NC', 'NCFP') THEN -1 ELSE 1 END * s.CANTIDAD AS Consumo,
       CASE WHEN s.TC IN ('NC', 'NCFP') THEN -1 ELSE 1 END
         * s.IMPORTE_S_IVA * s.CANTIDAD * (1 - IFNULL(s.DtoItem, 0) / 100.0) AS ValorVenta,
       s.IVARI AS IvaRI
FROM V_MV_STOCK s
WHERE s.TC IN ('TK', 'TKFC', 'FC', 'FP', 'NC', 'NCFP') AND IFNULL(s.Anulado, 0) = 0;

-- The same lines with their rubro, internal taxes and value with VAT.
CREATE VIEW IF NOT EXISTS VT_DETALLEIVAPROFORMA AS
SELECT k.Fecha AS Fecha, a.IDRUBRO AS IdRubro, a.DescRubro AS DescRubro, k.IdArticulo AS IdArticulo,
       k.Consumo AS CONSUMO, k.ValorVenta AS ValorVenta, 0.0 AS Impuestos,
       k.ValorVenta * (1 + IFNULL(k.IvaRI, 0) / 100.0) AS ValorVtaCIVA_Calculado, k.IvaRI AS AlicIva
FROM VT_RankingConsumo k LEFT JOIN VT_MA_Articulos a ON a.IDARTICULO = k.IdArticulo;

-- The cancellation actions of a period are read by their time.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTEACCIONES_FECHA ON V_MV_CPTEACCIONES (Tipo_accion, FECHAHORA);

-- The sales of an hour are read by their recording time.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_GRABACION ON V_MV_CPTE (FechaHora_Grabacion, TC);

-- ---- 020_cuenta_corriente.sql
-- Current accounts and collections in the closing report.

-- V_TA_VENDEDORES is declared in an earlier script.

-- ---- 021_asientos.sql
-- What the ledger-entry editor reads besides the ledger and the tables of
-- the ledger and viewer scripts: provinces, and the main account's province
-- and tax number.

-- Provinces (states), by code.
CREATE TABLE IF NOT EXISTS TA_ESTADOS (
    CODIGO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);

-- The main account's province and tax number, beside the contact data of
-- the viewer's script.
ALTER TABLE MA_CUENTASADIC ADD COLUMN PROVINCIA TEXT COLLATE VXCI;
ALTER TABLE MA_CUENTASADIC ADD COLUMN NUMERO_DOCUMENTO TEXT COLLATE VXCI;

-- ---- 022_envio.sql
-- The send window: mail accounts of the users, recipients kept as contacts
-- (optionally linked to an account) and one send-log row per send.

-- Mail account of a user; the password is stored enciphered.
ALTER TABLE TA_USUARIOS ADD COLUMN eMail_Server TEXT COLLATE VXCI;
ALTER TABLE TA_USUARIOS ADD COLUMN email_usuario TEXT COLLATE VXCI;
ALTER TABLE TA_USUARIOS ADD COLUMN email_Password TEXT COLLATE VXCI;
ALTER TABLE TA_USUARIOS ADD COLUMN email_ServerOtro TEXT COLLATE VXCI;
ALTER TABLE TA_USUARIOS ADD COLUMN email_de TEXT COLLATE VXCI;

-- Contacts get their id from the database (an identity on SQL Server), so the
-- table is rebuilt with a numbered key and the mail columns; the rows and
-- columns the search already reads stay as they were.
CREATE TABLE MA_CONTACTOS_NUEVA (
    IdContacto INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre_y_Apellido TEXT COLLATE VXCI,
    Domicilio TEXT COLLATE VXCI,
    Localidad TEXT COLLATE VXCI,
    Telefono TEXT COLLATE VXCI,
    Cargo TEXT COLLATE VXCI,
    CELULAR TEXT COLLATE VXCI,
    email TEXT COLLATE VXCI
);
INSERT INTO MA_CONTACTOS_NUEVA (IdContacto, Nombre_y_Apellido, Domicilio, Localidad, Telefono)
    SELECT IdContacto, Nombre_y_Apellido, Domicilio, Localidad, Telefono FROM MA_CONTACTOS;
DROP TABLE MA_CONTACTOS;
ALTER TABLE MA_CONTACTOS_NUEVA RENAME TO MA_CONTACTOS;
CREATE INDEX IX_MA_CONTACTOS_EMAIL ON MA_CONTACTOS (email);

-- A contact linked to an account.
CREATE TABLE MA_CONTACTOS_CUENTAS (
    IDCONTACTO INTEGER NOT NULL,
    CUENTA TEXT COLLATE VXCI NOT NULL,
    PRIMARY KEY (IDCONTACTO, CUENTA)
);

-- Known e-mail addresses: every contact with an address, with the business
-- name of the account it is linked to (one row per link).
CREATE VIEW vt_e_mail AS
SELECT c.IdContacto AS IdContacto, c.Nombre_y_Apellido AS Contacto, c.Cargo AS Cargo, c.CELULAR AS Telefono,
       c.email AS email, cc.CUENTA AS Cuenta,
       COALESCE(cl.RAZON_SOCIAL, m.DESCRIPCION) AS razonsocial
FROM MA_CONTACTOS c
LEFT JOIN MA_CONTACTOS_CUENTAS cc ON cc.IDCONTACTO = c.IdContacto
LEFT JOIN VT_CLIENTES cl ON cl.CODIGO = cc.CUENTA
LEFT JOIN MA_CUENTAS m ON m.CODIGO = cc.CUENTA
WHERE c.email IS NOT NULL AND c.email <> '';

-- Send log: one row per send, by e-mail ("E") or WhatsApp. status holds "OK"
-- or the failure (at most 255 characters, as on SQL Server).
CREATE TABLE V_MA_EMAILMOV (
    IdEmailMov INTEGER PRIMARY KEY AUTOINCREMENT,
    De TEXT COLLATE VXCI,
    Para TEXT COLLATE VXCI,
    Asunto TEXT COLLATE VXCI,
    mensaje TEXT COLLATE VXCI,
    Adjunto TEXT COLLATE VXCI,
    CodigoActivador TEXT COLLATE VXCI,
    FechaHora TEXT,
    Usuario TEXT COLLATE VXCI,
    TC TEXT COLLATE VXCI,
    IdComprobante TEXT COLLATE VXCI,
    status TEXT COLLATE VXCI,
    Cuenta TEXT COLLATE VXCI,
    CuentaEmail TEXT COLLATE VXCI,
    Tipo TEXT COLLATE VXCI,
    uidl TEXT COLLATE VXCI,
    contestadopor TEXT COLLATE VXCI
);
CREATE INDEX IX_V_MA_EMAILMOV_UIDL ON V_MA_EMAILMOV (uidl);

-- ---- 023_visores.sql
-- The drill-down viewers' columns: a stock line's warehouse, article name,
-- unit, sale price and who checked it; the accounting-entry history of an
-- action row (entry kind, operating month and entry number).
ALTER TABLE V_MV_STOCK ADD COLUMN IDDEPOSITO TEXT COLLATE VXCI;
ALTER TABLE V_MV_STOCK ADD COLUMN DESCRIPCION TEXT COLLATE VXCI;
ALTER TABLE V_MV_STOCK ADD COLUMN IDUNIDAD TEXT COLLATE VXCI;
ALTER TABLE V_MV_STOCK ADD COLUMN PRECIOVENTA REAL;
ALTER TABLE V_MV_STOCK ADD COLUMN CONTROLADOPOR TEXT COLLATE VXCI;
ALTER TABLE V_MV_CPTEACCIONES ADD COLUMN Tipo_Reg TEXT COLLATE VXCI;
ALTER TABLE V_MV_CPTEACCIONES ADD COLUMN Mes_Operativo INTEGER;
ALTER TABLE V_MV_CPTEACCIONES ADD COLUMN NumeroAsiento INTEGER;
-- Purchase lines are the supplier's: two suppliers may use one number.
ALTER TABLE C_MV_CPTEINSUMOS ADD COLUMN CUENTA TEXT COLLATE VXCI;
ALTER TABLE C_MV_CPTETAREAS ADD COLUMN CUENTA TEXT COLLATE VXCI;
ALTER TABLE C_MV_CPTE_OBSERV ADD COLUMN CUENTA TEXT COLLATE VXCI;

-- ---- 026_paginas_crm.sql
-- The report pages of the voucher page writer: the C.R.M. agenda, article
-- consumption by account, cheques both ways and the customers' current
-- account.

-- Agenda of novelties: what is to be done, for whom and on which account.
CREATE TABLE IF NOT EXISTS mv_agendanovedades (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    FechaHora DATETIME,
    Para TEXT COLLATE VXCI,
    Cuenta TEXT COLLATE VXCI,
    IDTAREA TEXT COLLATE VXCI,
    Detalle TEXT COLLATE VXCI,
    Usuario TEXT COLLATE VXCI,
    Numero TEXT COLLATE VXCI,
    CODIGOESTADO TEXT COLLATE VXCI
);
CREATE INDEX IF NOT EXISTS IX_mv_agendanovedades ON mv_agendanovedades (FechaHora);

CREATE TABLE IF NOT EXISTS V_TA_TAREAS (
    IDTAREA TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);

CREATE TABLE IF NOT EXISTS V_TA_STATUS (
    CODIGOESTADO TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);

-- Article lines by the voucher's account: sales (customers) and purchases
-- (suppliers). Sales count down, as stock leaves; returns count up.
CREATE VIEW IF NOT EXISTS VT_RankingConsumo_Cliente AS
SELECT s.IDARTICULO AS IdArticulo, s.FECHA AS FECHA, c.CUENTA AS CUENTA,
       CASE WHEN s.TC IN ('NC', 'NCFP') THEN 1 ELSE -1 END * s.CANTIDAD AS Consumo
FROM V_MV_STOCK s
JOIN V_MV_CPTE c ON c.TC = s.TC AND c.IDCOMPROBANTE = s.IDCOMPROBANTE
WHERE s.TC IN ('TK', 'TKFC', 'FC', 'FP', 'NC', 'NCFP') AND IFNULL(s.Anulado, 0) = 0;

CREATE VIEW IF NOT EXISTS VT_RankingConsumoCPRA AS
SELECT s.IDARTICULO AS IdArticulo, s.FECHA AS FECHA, c.CUENTA AS CUENTA,
       CASE WHEN s.TC = 'NCC' THEN -1 ELSE 1 END * s.CANTIDAD AS Consumo
FROM V_MV_STOCK s
JOIN C_MV_CPTE c ON c.TC = s.TC AND c.IDCOMPROBANTE = s.IDCOMPROBANTE
WHERE s.TC IN ('FCC', 'FPC', 'NCC', 'NDC', 'RMC') AND IFNULL(s.Anulado, 0) = 0;

-- Cheques: the ledger lines on cheque accounts (MedioDePago 'CH'), received
-- on the debit side, issued on the credit side.
CREATE VIEW IF NOT EXISTS V_CHEQUESRECIBIDOS AS
SELECT a.FECHA, a.VENCIMIENTO, a.IdBanco AS IDBANCO, a.NroComprobanteBancario AS NROCOMPROBANTEBANCARIO,
       a.IMPORTE, a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.Detalle AS DETALLE, a.CabCuenta AS CuentaOrigen,
       a.UNEGOCIO AS unegocio, a.Conciliado AS clearing, a.CUENTA
FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA
WHERE m.MedioDePago = 'CH' AND a.[DEBE-HABER] = 'D';

CREATE VIEW IF NOT EXISTS V_ChequesEntregados AS
SELECT a.FECHA, a.VENCIMIENTO, a.IdBanco AS IDBANCO, a.NroComprobanteBancario AS NROCOMPROBANTEBANCARIO,
       a.IMPORTE, a.TC, a.SUCURSAL, a.NUMERO, a.LETRA, a.Detalle AS DETALLE, a.CabCuenta AS CuentaOrigen,
       a.UNEGOCIO AS unegocio, a.Conciliado AS clearing, a.CUENTA
FROM MV_ASIENTOS a JOIN MA_CUENTAS m ON m.CODIGO = a.CUENTA
WHERE m.MedioDePago = 'CH' AND a.[DEBE-HABER] = 'H';

-- Current account: every movement of an account (debits up, credits down)
-- with its due date.
CREATE VIEW IF NOT EXISTS VE_CTACTE AS
SELECT a.FECHA AS FECHA, a.TC AS TC, a.SUCURSAL || a.NUMERO || a.LETRA AS COMPROBANTE,
       CASE WHEN a.[DEBE-HABER] = 'H' THEN -a.IMPORTE ELSE a.IMPORTE END AS IMPORTE,
       a.Detalle AS DETALLE, a.VENCIMIENTO AS VENCIMIENTO, a.IdVendedor AS IDVENDEDOR, a.CUENTA AS CUENTA
FROM MV_ASIENTOS a
WHERE a.[DEBE-HABER] IN ('D', 'H');

-- Each voucher's open balance on its account: its movements netted.
CREATE VIEW IF NOT EXISTS VE_CPTES_SALDOS_TODOS AS
SELECT MIN(FECHA) AS FECHA, TC, COMPROBANTE, SUM(IMPORTE) AS SALDO, MAX(DETALLE) AS DETALLE,
       MAX(VENCIMIENTO) AS VENCIMIENTO, MAX(IDVENDEDOR) AS IDVENDEDOR, CUENTA
FROM VE_CTACTE
GROUP BY CUENTA, TC, COMPROBANTE;

-- ---- 027_despacho.sql
-- Which report file prints each document, and the printer, copies, lines
-- and default destination of each voucher type and letter (USUARIO NULL
-- serves every workstation).
CREATE TABLE IF NOT EXISTS TA_REPORTES (
    NOMBRE TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    Archivo TEXT COLLATE VXCI,
    Archivo2 TEXT COLLATE VXCI,
    Archivo3 TEXT COLLATE VXCI,
    Archivo4 TEXT COLLATE VXCI
);

CREATE TABLE IF NOT EXISTS TA_CONFIG_IMP_CPTE (
    TC TEXT COLLATE VXCI NOT NULL,
    LETRA TEXT COLLATE VXCI NOT NULL,
    USUARIO TEXT COLLATE VXCI,
    impresora TEXT COLLATE VXCI,
    CantCopias TEXT COLLATE VXCI,
    CantLineas TEXT COLLATE VXCI,
    DestinoDefault TEXT COLLATE VXCI
);
CREATE INDEX IF NOT EXISTS IX_TA_CONFIG_IMP_CPTE ON TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO);

-- A business unit's own report folder and whether it issues electronic
-- invoices; the date of an electronic voucher (the QR code prints from a
-- configured date on).
ALTER TABLE V_TA_UNIDADNEGOCIO ADD COLUMN usaefc INTEGER DEFAULT 0;
ALTER TABLE V_TA_UNIDADNEGOCIO ADD COLUMN ruta_reporte TEXT COLLATE VXCI;
ALTER TABLE V_MV_CPTE_ELECTRONICOS ADD COLUMN Fecha_CPTE TEXT COLLATE VXCI;

-- ---- 028_recibos.sql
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

-- ---- 029_detalle_diario.sql
-- Each voucher's open balance on each account: its own movements netted,
-- less what was applied to it, plus what it applied to other vouchers.
CREATE VIEW IF NOT EXISTS VE_CPTES_SALDOS AS
SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA, SUM(SALDO) AS SALDO
FROM (SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA,
             CASE WHEN [DEBE-HABER] = 'H' THEN -IMPORTE ELSE IMPORTE END AS SALDO
      FROM MV_ASIENTOS WHERE [DEBE-HABER] IN ('D', 'H')
      UNION ALL
      SELECT TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA, -IMPORTE
      FROM MV_APLICACION WHERE TCO_ORIGEN IS NOT NULL AND TCO_ORIGEN <> ''
      UNION ALL
      SELECT TC, SUCURSAL, NUMERO, LETRA, CUENTA, IMPORTE
      FROM MV_APLICACION WHERE TCO_ORIGEN IS NOT NULL AND TCO_ORIGEN <> '')
GROUP BY CUENTA, TC, SUCURSAL, NUMERO, LETRA;

-- ---- 030_plantillas.sql
-- The IVA conditions by code: the company's, which its vouchers print as
-- "IVA:" and the description, and the customer's, which the voucher layouts
-- show beside the customer.
CREATE TABLE IF NOT EXISTS TA_CONDIVA (
    Codigo TEXT COLLATE VXCI NOT NULL PRIMARY KEY,
    DESCRIPCION TEXT COLLATE VXCI
);

-- ---- 031_recibos_medios.sql
-- A cheque of the company's own (printed "(Propio)" on receipts); NULL
-- reads as not own.
ALTER TABLE MV_ASIENTOS ADD COLUMN ChPropio BIT DEFAULT 0;

-- ---- 032_comanda.sql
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

-- ---- 033_whatsapp.sql
-- The WhatsApp pane's contact search: the contacts linked to an account,
-- with their mobile and telephone (the pane takes the mobile, else the
-- telephone).
CREATE VIEW vt_ma_cuentas_contactos AS
SELECT cc.CUENTA AS cuenta, c.IdContacto AS IdContacto, c.Nombre_y_Apellido AS nombre_y_apellido,
       c.CELULAR AS celular, c.Telefono AS telefono, c.Cargo AS cargo, c.email AS email
FROM MA_CONTACTOS_CUENTAS cc
JOIN MA_CONTACTOS c ON c.IdContacto = cc.IDCONTACTO;

-- ---- 034_correo_enlaces.sql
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

-- ---- 037_detalle.sql
-- The daily and monthly detail find the credit notes that name a voucher of
-- the period as their origin, and the applications of those vouchers, by
-- the credit note's origin.
CREATE INDEX IF NOT EXISTS IX_V_MV_CPTE_ORIGEN ON V_MV_CPTE (TcOrigen, ComprobanteOrigen);

-- ---- 038_email_automatico.sql
-- The automatic voucher e-mail: the customer's WhatsApp number, and the
-- withholdings a payment's ledger line carries, which decide the
-- certificates mailed with it.
ALTER TABLE VT_CLIENTES ADD COLUMN fax TEXT COLLATE VXCI;
ALTER TABLE MV_ASIENTOS ADD COLUMN LIVA_Ret_IBtos REAL;
ALTER TABLE MV_ASIENTOS ADD COLUMN LIVA_Ret_Ganancias REAL;
ALTER TABLE MV_ASIENTOS ADD COLUMN LIVA_Ret_Perc REAL;

