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
