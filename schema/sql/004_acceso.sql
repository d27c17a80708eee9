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
