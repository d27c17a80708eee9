#!/usr/bin/python3
# A loopback peer that speaks enough TDS 7.4 for the program's ODBC road
# (unixODBC, FreeTDS, Qt's ODBC driver) to run against it, and logs what
# travels: one JSON line per language batch, RPC or attention (a client's
# cancel, TDS packet 6), {"conn", "kind", "text"} ("kind" is "batch",
# "attention" or the procedure's name, "text" the statement it carries).
# It answers as a server with NOCOUNT and XACT_ABORT would: transaction
# counts, @@ROWCOUNT of the request just before, ids, small tables, and
# errors the test asks for. An attention is taken as meeting a request
# still running, the case a client cannot rule out: with XACT_ABORT on it
# undoes the open transaction.
#
#   servidor_tds.py LOG CONTROL     prints the port it listens on, then serves
#
# CONTROL (JSON, read at every request; absent means {}):
#   "errores":  [{"contiene": text, "numero": n, "mensaje": text}]
#               a statement holding `contiene` fails with that error
#   "filas":    [{"contiene": text, "filas": n}]  rows a write changes (1)
#   "trancount": {"numero": n, "mensaje": text}  SELECT @@TRANCOUNT fails
#   "cortes":   [text]  a statement holding one of them gets no answer: the
#               peer closes that connection (logged as kind "cut")
#   "tablas":   {"NAME": {"columnas": [[name, "int"|"nvarchar"]],
#                         "clave": [name], "filas": [[values]]}}
#               a SELECT naming the table returns all its rows
# Standard library only.
import json
import re
import socket
import socketserver
import struct
import sys
import threading

LOG, CONTROL = sys.argv[1], sys.argv[2]
log_lock = threading.Lock()
conn_counter = [0]

PROCS = {1: "sp_cursor", 2: "sp_cursoropen", 3: "sp_cursorprepare", 4: "sp_cursorexecute",
         5: "sp_cursorprepexec", 6: "sp_cursorunprepare", 7: "sp_cursorfetch", 8: "sp_cursoroption",
         9: "sp_cursorclose", 10: "sp_executesql", 11: "sp_prepare", 12: "sp_execute", 13: "sp_prepexec",
         14: "sp_prepexecrpc", 15: "sp_unprepare"}
# Where each procedure carries its statement text.
STMT_AT = {"sp_executesql": 0, "sp_prepare": 2, "sp_prepexec": 2, "sp_cursoropen": 1,
           "sp_cursorprepare": 2, "sp_cursorprepexec": 3}


def control():
    try:
        with open(CONTROL, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def log(entry):
    with log_lock, open(LOG, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry, ensure_ascii=False) + "\n")


def ucs2(s):
    return s.encode("utf-16-le")


def b_varchar(s):
    return bytes([len(s)]) + ucs2(s)


def us_varchar(s):
    return struct.pack("<H", len(s)) + ucs2(s)


COLLATION = bytes([0x09, 0x04, 0xD0, 0x00, 0x34])


def done(token, status=0, count=0):
    return struct.pack("<BHHQ", token, status, 0, count)


def message(token, number, text, klass):
    body = struct.pack("<iBB", number, 1, klass) + us_varchar(text) + b_varchar("LOOPBACK") + b_varchar("") + \
        struct.pack("<i", 1)
    return bytes([token]) + struct.pack("<H", len(body)) + body


def error(number, text):
    return message(0xAA, number, text, 16)


def colmetadata(columns):
    out = bytes([0x81]) + struct.pack("<H", len(columns))
    for name, kind in columns:
        out += struct.pack("<IH", 0, 0x0001)
        if kind == "int":
            out += bytes([0x26, 4])
        elif kind == "smallint":
            out += bytes([0x26, 2])
        else:
            out += bytes([0xE7]) + struct.pack("<H", 400) + COLLATION
        out += b_varchar(name)
    return out


def row(columns, values):
    out = bytes([0xD1])
    for (name, kind), v in zip(columns, values):
        if kind in ("int", "smallint"):
            size = 4 if kind == "int" else 2
            out += b"\x00" if v is None else bytes([size]) + int(v).to_bytes(size, "little", signed=True)
        else:
            out += b"\xff\xff" if v is None else struct.pack("<H", len(ucs2(str(v)))) + ucs2(str(v))
    return out


def result(columns, rows):
    return colmetadata(columns) + b"".join(row(columns, r) for r in rows)


def returnvalue(ordinal, name, value):
    return bytes([0xAC]) + struct.pack("<H", ordinal) + b_varchar(name) + bytes([1]) + struct.pack("<IH", 0, 0) + \
        bytes([0x26, 4, 4]) + struct.pack("<i", value)


class Reader:
    def __init__(self, data, pos=0):
        self.data, self.pos = data, pos

    def take(self, n):
        b = self.data[self.pos:self.pos + n]
        self.pos += n
        return b

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def at_end(self):
        return self.pos >= len(self.data)


def read_param(r):
    name = r.take(r.u8() * 2).decode("utf-16-le")
    r.u8()  # status
    t = r.u8()
    fixed = {0x1F: 0, 0x30: 1, 0x32: 1, 0x34: 2, 0x38: 4, 0x7F: 8, 0x3A: 4, 0x3B: 4, 0x3C: 8, 0x3D: 8, 0x3E: 8,
             0x7A: 4}
    if t in fixed:
        raw = r.take(fixed[t])
        return name, int.from_bytes(raw, "little", signed=True) if t in (0x30, 0x34, 0x38, 0x7F) else raw.hex()
    if t in (0x26, 0x68, 0x6D, 0x6E, 0x6F, 0x24):
        r.u8()
        raw = r.take(r.u8())
        if not raw:
            return name, None
        return name, int.from_bytes(raw, "little", signed=True) if t == 0x26 else raw.hex()
    if t in (0x6A, 0x6C):
        r.take(3)
        raw = r.take(r.u8())
        return name, raw.hex() if raw else None
    if t == 0x28:
        raw = r.take(r.u8())
        return name, raw.hex() if raw else None
    if t in (0x29, 0x2A, 0x2B):
        r.u8()
        raw = r.take(r.u8())
        return name, raw.hex() if raw else None
    if t in (0xA7, 0xAF, 0xE7, 0xEF, 0xA5, 0xAD):
        maxlen = r.u16()
        if t in (0xA7, 0xAF, 0xE7, 0xEF):
            r.take(5)
        if maxlen == 0xFFFF:
            total = struct.unpack("<Q", r.take(8))[0]
            if total == 0xFFFFFFFFFFFFFFFF:
                return name, None
            raw = b""
            while True:
                n = r.u32()
                if n == 0:
                    break
                raw += r.take(n)
        else:
            n = r.u16()
            if n == 0xFFFF:
                return name, None
            raw = r.take(n)
        if t in (0xE7, 0xEF):
            return name, raw.decode("utf-16-le")
        if t in (0xA7, 0xAF):
            return name, raw.decode("latin-1")
        return name, raw.hex()
    if t in (0x23, 0x63, 0x22):
        r.u32()
        if t != 0x22:
            r.take(5)
        n = r.u32()
        raw = r.take(n)
        return name, raw.decode("utf-16-le") if t == 0x63 else raw.decode("latin-1")
    raise ValueError("tipo de parámetro no soportado: 0x%02x" % t)


def starts(text, *words):
    return re.match(r"\s*" + r"\s+".join(words) + r"\b", text, re.I) is not None


class Corte(Exception):
    pass


class Session:
    def __init__(self, conn):
        self.conn = conn
        self.trancount = 0
        # @@ROWCOUNT: the rows of the last request; any other request (a
        # prepare, a release) leaves it at 0, as the server does.
        self.rowcount = 0
        self._last = 0
        self.nocount = False
        self.xact_abort = False
        self.identity = 100
        self.handles = {}
        self.next_handle = 1
        self.cursors = {}

    # One statement: (tokens, failed). Sets @@ROWCOUNT as the server would.
    def run(self, text, ctl, in_rpc=False):
        self.rowcount = 0
        t = text.strip()
        if any(c in t for c in ctl.get("cortes", [])):
            raise Corte(t)
        for rule in ctl.get("errores", []):
            if rule["contiene"] in t:
                if self.xact_abort or rule["numero"] == 1205:
                    self.trancount = 0
                return error(rule["numero"], rule.get("mensaje", "Error %d" % rule["numero"])), True
        up = t.upper()
        if up.startswith("SET "):
            m = re.match(r"SET\s+(NOCOUNT|XACT_ABORT)\s+(ON|OFF)$", up)
            if m and not in_rpc:
                setattr(self, m.group(1).lower(), m.group(2) == "ON")
            return b"", False
        if starts(t, "BEGIN", "TRAN(SACTION)?"):
            self.trancount += 1
            return b"", False
        if starts(t, "COMMIT"):
            if self.trancount == 0:
                return error(3902, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."), True
            self.trancount -= 1
            return b"", False
        if starts(t, "ROLLBACK"):
            if self.trancount == 0:
                return error(3903, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."), True
            if not re.match(r"ROLLBACK\s+TRAN(SACTION)?\s+\w+\s*$", up):
                self.trancount = 0
            return b"", False
        if starts(t, "SAVE", "TRAN(SACTION)?"):
            if self.trancount == 0:
                return error(628, "Cannot issue SAVE TRANSACTION when there is no active transaction."), True
            return b"", False
        if re.match(r"SELECT\s+@@TRANCOUNT$", up):
            fail = ctl.get("trancount")
            if fail:
                return error(fail.get("numero", 50000), fail.get("mensaje", "@@TRANCOUNT")), True
            self.rowcount = 1
            return result([("", "int")], [[self.trancount]]), False
        if re.match(r"SELECT\s+@@ROWCOUNT$", up):
            self.rowcount = 1
            return result([("", "int")], [[self._last]]), False
        if re.match(r"SELECT\s+(@@IDENTITY|SCOPE_IDENTITY\(\))", up):
            self.rowcount = 1
            return result([("", "int")], [[self.identity]]), False
        if re.match(r"(UPDATE|DELETE|INSERT|MERGE)\b", up):
            n = 1
            for rule in ctl.get("filas", []):
                if rule["contiene"] in t:
                    n = rule["filas"]
            if up.startswith("INSERT"):
                self.identity += 1
            self.rowcount = n
            return b"", False
        if up.startswith("SELECT"):
            for name, table in ctl.get("tablas", {}).items():
                if re.search(r"\bFROM\s+\[?" + re.escape(name) + r"\b", t, re.I):
                    self.rowcount = len(table["filas"])
                    return result(table["columnas"], table["filas"]), False
            return result([("", "int")], []), False
        return b"", False

    def catalog(self, proc, args, ctl):
        table = (args.get("@table_name") or "").strip("\x00").strip("[]")
        info = ctl.get("tablas", {}).get(table) or ctl.get("tablas", {}).get(table.upper())
        if proc == "sp_pkeys":
            cols = [("TABLE_QUALIFIER", "nvarchar"), ("TABLE_OWNER", "nvarchar"), ("TABLE_NAME", "nvarchar"),
                    ("COLUMN_NAME", "nvarchar"), ("KEY_SEQ", "smallint"), ("PK_NAME", "nvarchar")]
            rows = [["prueba", "dbo", table, c, i + 1, "PK_" + table] for i, c in enumerate(info["clave"])] if info else []
            return result(cols, rows)
        cols = [("TABLE_QUALIFIER", "nvarchar"), ("TABLE_OWNER", "nvarchar"), ("TABLE_NAME", "nvarchar"),
                ("COLUMN_NAME", "nvarchar"), ("DATA_TYPE", "smallint"), ("TYPE_NAME", "nvarchar"),
                ("PRECISION", "int"), ("LENGTH", "int"), ("SCALE", "smallint"), ("RADIX", "smallint"),
                ("NULLABLE", "smallint"), ("REMARKS", "nvarchar"), ("COLUMN_DEF", "nvarchar"),
                ("SQL_DATA_TYPE", "smallint"), ("SQL_DATETIME_SUB", "smallint"), ("CHAR_OCTET_LENGTH", "int"),
                ("ORDINAL_POSITION", "int"), ("IS_NULLABLE", "nvarchar"), ("SS_DATA_TYPE", "smallint")]
        rows = []
        for i, (name, kind) in enumerate(info["columnas"] if info else []):
            if kind == "int":
                rows.append(["prueba", "dbo", table, name, 4, "int", 10, 4, 0, 10, 0, None, None, 4, None, None,
                             i + 1, "NO", 56])
            else:
                rows.append(["prueba", "dbo", table, name, -9, "nvarchar", 200, 400, None, None, 1, None, None, -9,
                             None, 400, i + 1, "YES", 39])
        return result(cols, rows)

    def batch(self, text):
        ctl = control()
        self._last = self.rowcount
        m = re.match(r"\s*EXEC(UTE)?\s+(sp_pkeys|sp_columns)\b(.*)$", text, re.I | re.S)
        if m:
            args = {k: v for k, v in re.findall(r"(@\w+)\s*=\s*N?'([^']*)'", m.group(3))}
            return self.catalog(m.group(2).lower(), args, ctl) + done(0xFD)
        tokens, failed = self.run(text, ctl)
        if failed:
            return tokens + done(0xFD, 0x02)
        return tokens + done(0xFD, 0 if self.nocount else 0x10, self.rowcount)

    def rpc(self, proc, params):
        ctl = control()
        self._last = self.rowcount
        values = [v for _, v in params]
        args = {n.lower(): v for n, v in params if n}
        if proc.lower() in ("sp_pkeys", "sp_columns"):
            return (args.get("@table_name") or "").strip("\x00"), self.catalog(proc.lower(), args, ctl) + struct.pack("<Bi", 0x79, 0) + done(0xFE)
        text = values[STMT_AT[proc]] if proc in STMT_AT and len(values) > STMT_AT[proc] else None
        out, status, tail = b"", 0, b""
        if proc in ("sp_prepare", "sp_cursorprepare"):
            self.rowcount = 0
            h = self.next_handle
            self.next_handle += 1
            self.handles[h] = text
            tail = returnvalue(0, params[0][0], h)
        elif proc in ("sp_execute", "sp_cursorexecute"):
            text = self.handles.get(values[0])
        elif proc == "sp_unprepare" or proc == "sp_cursorunprepare":
            text = self.handles.pop(values[0], None)
            self.rowcount = 0
        elif proc == "sp_cursorfetch":
            cols, rows = self.cursors.get(values[0], ([("", "int")], []))
            self.cursors[values[0]] = (cols, [])
            out = result(cols, rows)
        elif proc == "sp_cursorclose":
            self.cursors.pop(values[0], None)
        log_text = text
        if proc in ("sp_executesql", "sp_execute", "sp_prepexec", "sp_cursoropen", "sp_cursorexecute",
                    "sp_cursorprepexec") and text is not None:
            before = self.trancount
            tokens, failed = self.run(text, ctl, in_rpc=True)
            if proc.startswith("sp_cursor") and tokens.startswith(b"\x81"):
                # A cursor over rows: the open gives its shape, a fetch its rows.
                h = 1000 + self.next_handle
                self.next_handle += 1
                cols, rows = self._split(text, ctl)
                self.cursors[h] = (cols, rows)
                out += colmetadata(cols)
                tail += returnvalue(0, params[0][0], h)
            else:
                out += tokens
                if proc.startswith("sp_cursor"):
                    out += message(0xAB, 16954, "Executing SQL directly; no cursor.", 10)
                    tail += returnvalue(0, params[0][0], 0)
            if failed:
                status = 0x02
            else:
                out += done(0xFF, 0x01 | (0 if self.nocount else 0x10), self.rowcount)
                if self.trancount != before:
                    out += error(266, "Transaction count after EXECUTE indicates a mismatching number of BEGIN "
                                      "and COMMIT statements. Previous count = %d, current count = %d."
                                 % (before, self.trancount))
                    status = 0x02
            if proc == "sp_prepexec":
                h = self.next_handle
                self.next_handle += 1
                self.handles[h] = text
                tail += returnvalue(0, params[0][0], h)
        return log_text, out + struct.pack("<Bi", 0x79, 0) + tail + done(0xFE, status)

    # The shape and rows of a SELECT opened as a cursor.
    def _split(self, text, ctl):
        for name, table in ctl.get("tablas", {}).items():
            if re.search(r"\bFROM\s+\[?" + re.escape(name) + r"\b", text, re.I):
                return table["columnas"], table["filas"]
        if re.match(r"\s*SELECT\s+@@TRANCOUNT\s*$", text, re.I):
            return [("", "int")], [[self.trancount]]
        return [("", "int")], []


class Handler(socketserver.BaseRequestHandler):
    def recv_message(self):
        data, kind = b"", None
        while True:
            head = self._exact(8)
            if head is None:
                return None, None
            kind, status, length = head[0], head[1], struct.unpack(">H", head[2:4])[0]
            data += self._exact(length - 8) or b""
            if status & 0x01:
                return kind, data

    def _exact(self, n):
        buf = b""
        while len(buf) < n:
            chunk = self.request.recv(n - len(buf))
            if not chunk:
                return None
            buf += chunk
        return buf

    def send(self, payload):
        size, pid = 4096 - 8, 1
        pieces = [payload[i:i + size] for i in range(0, len(payload), size)] or [b""]
        for i, piece in enumerate(pieces):
            last = i == len(pieces) - 1
            self.request.sendall(struct.pack(">BBHHBB", 0x04, 1 if last else 0, len(piece) + 8, 0, pid, 0) + piece)
            pid = (pid + 1) % 256

    def handle(self):
        with log_lock:
            conn_counter[0] += 1
            conn = conn_counter[0]
        session = Session(conn)
        try:
            self.serve(conn, session)
        except Corte as corte:
            log({"conn": conn, "kind": "cut", "text": str(corte)})
            self.request.shutdown(socket.SHUT_RDWR)

    def serve(self, conn, session):
        while True:
            kind, data = self.recv_message()
            if kind is None:
                return
            if kind == 0x12:
                opts = [(0, bytes([15, 0, 0x07, 0xD0, 0, 0])), (1, b"\x02"), (2, b"\x00"), (3, b""), (4, b"\x00")]
                offset, head, body = len(opts) * 5 + 1, b"", b""
                for tok, val in opts:
                    head += struct.pack(">BHH", tok, offset + len(body), len(val))
                    body += val
                self.send(head + b"\xff" + body)
            elif kind == 0x10:
                log({"conn": conn, "kind": "login", "text": ""})
                ack = bytes([1, 0x74, 0, 0, 4]) + b_varchar("Microsoft SQL Server") + bytes([15, 0, 0x07, 0xD0])
                env_db = bytes([1]) + b_varchar("prueba") + b_varchar("master")
                env_coll = bytes([7, 5]) + COLLATION + b"\x00"
                env_size = bytes([4]) + b_varchar("4096") + b_varchar("4096")
                out = bytes([0xAD]) + struct.pack("<H", len(ack)) + ack
                for env in (env_db, env_coll, env_size):
                    out += bytes([0xE3]) + struct.pack("<H", len(env)) + env
                self.send(out + done(0xFD))
            elif kind == 0x01:
                r = Reader(data)
                r.take(r.u32() - 4)  # ALL_HEADERS
                text = data[r.pos:].decode("utf-16-le")
                log({"conn": conn, "kind": "batch", "text": text})
                self.send(session.batch(text))
            elif kind == 0x03:
                r = Reader(data)
                r.take(r.u32() - 4)
                n = r.u16()
                proc = PROCS.get(r.u16(), "?") if n == 0xFFFF else r.take(n * 2).decode("utf-16-le")
                r.u16()
                params = []
                while not r.at_end() and r.data[r.pos] not in (0x80, 0xFF, 0xFE):
                    params.append(read_param(r))
                text, out = session.rpc(proc, params)
                log({"conn": conn, "kind": proc, "text": text,
                     "params": [v if isinstance(v, (int, str)) or v is None else str(v) for _, v in params]})
                self.send(out)
            elif kind == 0x06:
                log({"conn": conn, "kind": "attention", "text": ""})
                if session.xact_abort:
                    session.trancount = 0
                self.send(done(0xFD, 0x20))
            else:
                log({"conn": conn, "kind": "packet 0x%02x" % kind, "text": ""})
                self.send(done(0xFD))


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
