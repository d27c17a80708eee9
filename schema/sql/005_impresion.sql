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
