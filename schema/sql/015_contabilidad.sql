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
