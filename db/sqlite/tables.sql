-- Tables of the sales module, SQLite.
-- Ids: INTEGER PRIMARY KEY AUTOINCREMENT (rowid alias; never reused, like an identity).
-- Money and decimals: NUMERIC. Dates: TEXT 'YYYY-MM-DD HH:MM:SS.SSS', local time. GUIDs: TEXT.
-- Booleans: INTEGER 0/1, NULL reads as false.
-- Texts compared by collation on the server are COLLATE NOCASE here.
-- Only master -> detail links that never hold 0 are enforced; every other reference is indexed only.

-- Settings and document counters.
CREATE TABLE config (
    id_config INTEGER PRIMARY KEY AUTOINCREMENT,
    Categoria TEXT COLLATE NOCASE,
    Clave     TEXT COLLATE NOCASE,
    Valor     TEXT
);
CREATE UNIQUE INDEX UX_config_Categoria_Clave ON config (Categoria, Clave);

CREATE TABLE Oficinas (
    id_oficina INTEGER PRIMARY KEY AUTOINCREMENT,
    Oficina    TEXT COLLATE NOCASE
);

CREATE TABLE Usuarios (
    id_usuario                 INTEGER PRIMARY KEY AUTOINCREMENT,
    Usuario                    TEXT COLLATE NOCASE,
    Clave                      TEXT COLLATE NOCASE,
    Acceso                     INTEGER,
    Nombre                     TEXT COLLATE NOCASE,
    Administrador              INTEGER,
    Iniciales                  TEXT,
    EMail                      TEXT,
    Celular                    TEXT,
    id_oficina                 INTEGER,
    Vendedor                   INTEGER,
    MostrarNotificaciones      INTEGER,
    Ver_TodosMensajes          INTEGER,
    Editar_Pedidos_Autorizados INTEGER
);
CREATE INDEX IX_Usuarios_Usuario ON Usuarios (Usuario);
CREATE INDEX IX_Usuarios_id_oficina ON Usuarios (id_oficina);

CREATE TABLE Usuarios_Categorias (
    id_usuariocategoria INTEGER PRIMARY KEY AUTOINCREMENT,
    Categoria           TEXT COLLATE NOCASE
);

CREATE TABLE Usuarios_TiposPermisos (
    id_usuariotipopermiso INTEGER PRIMARY KEY AUTOINCREMENT,
    Categoria             TEXT COLLATE NOCASE,
    Permiso               TEXT COLLATE NOCASE
);

CREATE TABLE Usuarios_Permisos (
    id_usuariopermiso INTEGER PRIMARY KEY AUTOINCREMENT,
    id_usuario        INTEGER,
    Categoria         TEXT COLLATE NOCASE,
    Opcion            TEXT COLLATE NOCASE,
    Permiso           INTEGER
);
CREATE INDEX IX_Usuarios_Permisos_id_usuario ON Usuarios_Permisos (id_usuario, Categoria, Opcion);

-- The company running the ERP: one row.
CREATE TABLE Empresa (
    id_empresa      INTEGER PRIMARY KEY AUTOINCREMENT,
    Razon_Comercial TEXT,
    Razon_Social    TEXT,
    RFC             TEXT,
    Calle           TEXT,
    Exterior        TEXT,
    Interior        TEXT,
    Colonia         TEXT,
    Municipio       TEXT,
    Estado          TEXT,
    Pais            TEXT,
    CP              TEXT,
    Fax             TEXT,
    Telefonos       TEXT,
    Web             TEXT,
    Logo            TEXT
);

CREATE TABLE Bitacora (
    id_bitacora INTEGER PRIMARY KEY AUTOINCREMENT,
    id_usuario  INTEGER,
    Fecha       TEXT,
    Origen      TEXT,
    Accion      TEXT,
    Error       INTEGER
);
CREATE INDEX IX_Bitacora_id_usuario ON Bitacora (id_usuario);

CREATE TABLE Monedas (
    id_moneda     INTEGER PRIMARY KEY AUTOINCREMENT,
    identificador INTEGER,
    Moneda        TEXT COLLATE NOCASE,
    Simbolo       TEXT
);
CREATE UNIQUE INDEX UX_Monedas_Moneda ON Monedas (Moneda);

CREATE TABLE tipos_cancelacion (
    id_tipocancelacion INTEGER PRIMARY KEY AUTOINCREMENT,
    Descripcion        TEXT COLLATE NOCASE
);

CREATE TABLE Tipos_Seguimientos (
    id_tiposeguimiento INTEGER PRIMARY KEY AUTOINCREMENT,
    Descripcion        TEXT COLLATE NOCASE
);

CREATE TABLE paqueterias (
    id_paqueteria INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre        TEXT COLLATE NOCASE
);

-- Staff that can be assigned to service-calendar events.
CREATE TABLE Personal (
    id_personal INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre      TEXT COLLATE NOCASE,
    Apellidos   TEXT COLLATE NOCASE,
    Puesto      TEXT,
    Activo      INTEGER
);

CREATE TABLE Clientes_Tipos (
    Tipo       INTEGER PRIMARY KEY,
    Tipo_Texto TEXT COLLATE NOCASE
);

CREATE TABLE Clientes (
    id_cliente         INTEGER PRIMARY KEY AUTOINCREMENT,
    Tipo               INTEGER NOT NULL DEFAULT 1,
    Status             INTEGER NOT NULL DEFAULT 1,
    Codigo             TEXT NOT NULL DEFAULT '',
    Razon_Social       TEXT COLLATE NOCASE,
    Razon_Comercial    TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    RFC                TEXT,
    Telefonos          TEXT,
    Contacto           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Celular            TEXT NOT NULL DEFAULT '',
    Mail               TEXT NOT NULL DEFAULT '',
    Notas              TEXT,
    Ultima_venta       TEXT,
    Lista_Precios      TEXT,
    Calle              TEXT,
    Exterior           TEXT,
    Interior           TEXT,
    Colonia            TEXT,
    Municipio          TEXT,
    Estado             TEXT,
    Pais               TEXT,
    CP                 TEXT,
    id_usuariovendedor INTEGER
);
CREATE INDEX IX_Clientes_Status_Razon_Social ON Clientes (Status, Razon_Social);
CREATE INDEX IX_Clientes_id_usuariovendedor ON Clientes (id_usuariovendedor);

CREATE TABLE Clientes_Direcciones (
    id_clientedireccion INTEGER PRIMARY KEY AUTOINCREMENT,
    id_cliente          INTEGER,
    Descripcion         TEXT COLLATE NOCASE,
    Calle               TEXT,
    Exterior            TEXT,
    Interior            TEXT,
    Colonia             TEXT,
    Municipio           TEXT,
    Estado              TEXT,
    Pais                TEXT,
    CP                  TEXT
);
CREATE INDEX IX_Clientes_Direcciones_id_cliente ON Clientes_Direcciones (id_cliente, Descripcion);

CREATE TABLE Clientes_Contactos (
    id_clienteContacto INTEGER PRIMARY KEY AUTOINCREMENT,
    id_cliente         INTEGER,
    Cargo              TEXT,
    Contacto           TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Celular            TEXT NOT NULL DEFAULT '',
    Mail               TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IX_Clientes_Contactos_id_cliente ON Clientes_Contactos (id_cliente);

-- Products. Their ids stay below those of raw materials (see Materia_Prima), so that one catalogue id
-- names exactly one item.
CREATE TABLE Productos (
    id_producto      INTEGER PRIMARY KEY AUTOINCREMENT,
    CODIGO           TEXT COLLATE NOCASE,
    Descripcion      TEXT COLLATE NOCASE,
    Tipo             TEXT,
    Numero_Parte     TEXT,
    Modelo           TEXT,
    Costo            NUMERIC,
    Precio           NUMERIC,
    Precio_USD       NUMERIC,
    Especificaciones TEXT,
    Notas            TEXT,
    Precio1          NUMERIC,
    Precio2          NUMERIC,
    Precio3          NUMERIC,
    Precio4          NUMERIC,
    Precio5          NUMERIC,
    Precio6          NUMERIC,
    Precio7          NUMERIC,
    Precio8          NUMERIC,
    Precio9          NUMERIC,
    Precio10         NUMERIC
);
CREATE INDEX IX_Productos_Descripcion ON Productos (Descripcion);

CREATE TABLE Productos_Partidas (
    id_productoPartida INTEGER PRIMARY KEY AUTOINCREMENT,
    id_producto        INTEGER,
    UID                TEXT,
    Descripcion        TEXT COLLATE NOCASE,
    Descripcion_Larga  TEXT,
    Costo              NUMERIC,
    Precio_Venta       NUMERIC,
    Notas              TEXT,
    ORDEN              INTEGER
);
CREATE INDEX IX_Productos_Partidas_id_producto ON Productos_Partidas (id_producto, ORDEN);

CREATE TABLE Productos_SubPartidas (
    id_productoSubPartida INTEGER PRIMARY KEY AUTOINCREMENT,
    id_productoPartida    INTEGER,
    id_producto           INTEGER,
    UID                   TEXT,
    Notas                 TEXT,
    Descripcion           TEXT
);
CREATE INDEX IX_Productos_SubPartidas_id_productoPartida ON Productos_SubPartidas (id_productoPartida);
CREATE INDEX IX_Productos_SubPartidas_id_producto ON Productos_SubPartidas (id_producto);

-- Raw materials. Their ids start above 1,000,000 (seed), apart from product ids, because the sales
-- catalogue lists both under one id.
CREATE TABLE Materia_Prima (
    id_materiaprima  INTEGER PRIMARY KEY AUTOINCREMENT,
    UID              TEXT,
    Numero_Parte     TEXT COLLATE NOCASE,
    Descripcion      TEXT COLLATE NOCASE,
    Marca            TEXT,
    Modelo           TEXT,
    Notas            TEXT,
    Costo            NUMERIC,
    Precio_Venta     NUMERIC,
    Saldo            NUMERIC,
    Minimo           NUMERIC,
    Maximo           NUMERIC,
    Punto_Reorden    NUMERIC,
    Precio_USD       NUMERIC,
    Comercializacion INTEGER,
    Costo_USD        NUMERIC,
    Especificaciones TEXT,
    Es_TapaPlastica  INTEGER,
    Tipo             TEXT
);

-- Quotations and orders.
CREATE TABLE Pedidos (
    id_pedido                    INTEGER PRIMARY KEY AUTOINCREMENT,
    id_usuario                   INTEGER,
    id_usuariovendedor           INTEGER,
    id_cliente                   INTEGER,
    UID                          TEXT,
    Status                       INTEGER DEFAULT 0,
    Fecha                        TEXT,
    Folio                        INTEGER,
    Razon_Social                 TEXT,
    RFC                          TEXT,
    Calle                        TEXT,
    Exterior                     TEXT,
    Interior                     TEXT,
    Colonia                      TEXT,
    Municipio                    TEXT,
    Estado                       TEXT,
    Pais                         TEXT,
    CP                           TEXT,
    Telefonos                    TEXT,
    Contacto                     TEXT,
    Celular                      TEXT,
    Mail                         TEXT,
    Subtotal                     NUMERIC,
    IVA                          NUMERIC,
    Total                        NUMERIC,
    Saldo                        NUMERIC,
    Observaciones                TEXT,
    Inicio                       TEXT,
    Fin                          TEXT,
    Tiempo_Entrega               TEXT,
    Garantia                     TEXT,
    Por_Cuenta_Comprador         TEXT,
    Forma_Pago                   TEXT,
    Es_Comercializacion          INTEGER,
    Vigencia                     TEXT,
    Fecha_Entrega                TEXT,
    Moneda                       TEXT,
    id_tipocancelacion           INTEGER,
    Porcentaje_Comision          NUMERIC,
    Comision                     NUMERIC,
    Comision_Pagada              INTEGER,
    Pagado                       NUMERIC,
    DESCUENTO                    NUMERIC,
    Numero_Salida                TEXT,
    Fecha_Salida                 TEXT,
    id_paqueteria                INTEGER,
    Paqueteria_Modo              TEXT,
    Paqueteria_Pago              TEXT,
    Tipo                         INTEGER,
    SOLICITAR_FACTURA_PAQUETERIA INTEGER,
    Condiciones_Pago             TEXT,
    Credito_Plazo_Dias           INTEGER,
    Fecha_Promesa_Pago           TEXT,
    Anticipo                     INTEGER,
    Costo_Paqueteria             NUMERIC,
    Cobranza                     TEXT,
    Porcentaje_IVA               NUMERIC,
    Modo_Entrega                 TEXT,
    Fecha_Promesa_Pago_2         TEXT,
    Fecha_Promesa_Pago_3         TEXT,
    Fecha_Promesa_Pago_4         TEXT,
    Fecha_Promesa_Pago_5         TEXT,
    Total_Pagos                  INTEGER,
    Sufijo                       TEXT,
    Pago_1                       INTEGER,
    Pago_2                       INTEGER,
    Pago_3                       INTEGER,
    Pago_4                       INTEGER,
    Pago_5                       INTEGER,
    Promesa_Pago_2               NUMERIC,
    Promesa_Pago_3               NUMERIC,
    Promesa_Pago_4               NUMERIC,
    Promesa_Pago_5               NUMERIC,
    Fecha_Autorizacion           TEXT,
    Facturas                     TEXT,
    Fecha_Cerrar                 TEXT,
    Incidencias                  TEXT,
    Numero_Incidencias           INTEGER,
    Resoluciones                 TEXT
);
CREATE INDEX IX_Pedidos_Folio ON Pedidos (Folio);
CREATE INDEX IX_Pedidos_Status ON Pedidos (Status, Folio);
CREATE INDEX IX_Pedidos_id_usuario ON Pedidos (id_usuario);
CREATE INDEX IX_Pedidos_id_usuariovendedor ON Pedidos (id_usuariovendedor);
CREATE INDEX IX_Pedidos_id_cliente ON Pedidos (id_cliente);
CREATE INDEX IX_Pedidos_id_tipocancelacion ON Pedidos (id_tipocancelacion);
CREATE INDEX IX_Pedidos_id_paqueteria ON Pedidos (id_paqueteria);

CREATE TABLE Pedidos_Elementos (
    id_pedidoelemento     INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pedido             INTEGER REFERENCES Pedidos (id_pedido) ON DELETE CASCADE,
    id_producto           INTEGER,
    UID                   TEXT,
    Descripcion           TEXT,
    id_produccionelemento INTEGER,
    id_produccion         INTEGER
);
CREATE INDEX IX_Pedidos_Elementos_id_pedido ON Pedidos_Elementos (id_pedido);
CREATE INDEX IX_Pedidos_Elementos_id_producto ON Pedidos_Elementos (id_producto);
CREATE INDEX IX_Pedidos_Elementos_id_produccionelemento ON Pedidos_Elementos (id_produccionelemento);
CREATE INDEX IX_Pedidos_Elementos_id_produccion ON Pedidos_Elementos (id_produccion);

CREATE TABLE Pedidos_Detalle (
    id_pedidodetalle      INTEGER PRIMARY KEY AUTOINCREMENT,
    id_produccion         INTEGER,
    id_pedido             INTEGER REFERENCES Pedidos (id_pedido) ON DELETE CASCADE,
    id_producto           INTEGER,
    UID                   TEXT,
    Cantidad              NUMERIC,
    Descripcion           TEXT,
    Especificaciones      TEXT,
    Precio_Unitario       NUMERIC,
    Importe               NUMERIC,
    IVA                   NUMERIC,
    Notas                 TEXT,
    id_pedidoelemento     INTEGER,
    Tipo_Comercializacion TEXT,
    Moneda                TEXT,
    Porcentaje_Descuento  NUMERIC,
    Descuento             NUMERIC
);
CREATE INDEX IX_Pedidos_Detalle_id_pedido ON Pedidos_Detalle (id_pedido);
CREATE INDEX IX_Pedidos_Detalle_id_pedidoelemento ON Pedidos_Detalle (id_pedidoelemento);
CREATE INDEX IX_Pedidos_Detalle_id_producto ON Pedidos_Detalle (id_producto);
CREATE INDEX IX_Pedidos_Detalle_id_produccion ON Pedidos_Detalle (id_produccion);

CREATE TABLE Pedidos_Subpartidas (
    id_PedidoSubpartida INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pedidodetalle    INTEGER REFERENCES Pedidos_Detalle (id_pedidodetalle) ON DELETE CASCADE,
    UID                 TEXT,
    Descripcion         TEXT
);
CREATE INDEX IX_Pedidos_Subpartidas_id_pedidodetalle ON Pedidos_Subpartidas (id_pedidodetalle);

-- Deliveries of orders; id_pedido and id_cliente hold 0 for a delivery without an order.
CREATE TABLE Pedidos_Embarques (
    id_pedido_embarque INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pedido          INTEGER,
    Folio              INTEGER,
    Fecha              TEXT,
    Transporte         TEXT,
    Placas             TEXT,
    Conductor          TEXT,
    Observaciones      TEXT,
    Destinatario       TEXT,
    Factura            TEXT,
    Tipo               TEXT,
    Fecha_Autorizacion TEXT,
    Status             INTEGER DEFAULT 0,
    id_cliente         INTEGER,
    Notas              TEXT
);
CREATE INDEX IX_Pedidos_Embarques_id_pedido ON Pedidos_Embarques (id_pedido);
CREATE INDEX IX_Pedidos_Embarques_id_cliente ON Pedidos_Embarques (id_cliente);
CREATE INDEX IX_Pedidos_Embarques_Folio ON Pedidos_Embarques (Folio);
CREATE INDEX IX_Pedidos_Embarques_Fecha ON Pedidos_Embarques (Fecha);

CREATE TABLE Pedidos_EmbarquesDetalle (
    id_pedido_embarquedetalle INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pedido_embarque        INTEGER REFERENCES Pedidos_Embarques (id_pedido_embarque) ON DELETE CASCADE,
    id_pedido                 INTEGER,
    Partida                   INTEGER,
    Cantidad                  INTEGER,
    Descripcion               TEXT
);
CREATE INDEX IX_Pedidos_EmbarquesDetalle_id_pedido_embarque ON Pedidos_EmbarquesDetalle (id_pedido_embarque);
CREATE INDEX IX_Pedidos_EmbarquesDetalle_id_pedido ON Pedidos_EmbarquesDetalle (id_pedido);

-- Internal outputs (Es_Entrada false or NULL) and inputs (true), one folio counter for both.
CREATE TABLE Salidas_Internas (
    id_salidainterna   INTEGER PRIMARY KEY AUTOINCREMENT,
    UID                TEXT,
    Folio              INTEGER,
    Fecha              TEXT,
    Fecha_Retorno      TEXT,
    Transporte         TEXT,
    Placas             TEXT,
    Conductor          TEXT,
    Observaciones      TEXT,
    Destinatario       TEXT,
    Factura            TEXT,
    Tipo               TEXT,
    Status             INTEGER DEFAULT 0,
    Fecha_Autorizacion TEXT,
    Notas              TEXT,
    Es_Entrada         INTEGER
);
CREATE INDEX IX_Salidas_Internas_Es_Entrada ON Salidas_Internas (Es_Entrada);
CREATE INDEX IX_Salidas_Internas_Folio ON Salidas_Internas (Folio);

CREATE TABLE Salidas_InternasDetalle (
    id_salidainternadetalle INTEGER PRIMARY KEY AUTOINCREMENT,
    id_salidainterna        INTEGER REFERENCES Salidas_Internas (id_salidainterna) ON DELETE CASCADE,
    UID                     TEXT,
    Partida                 INTEGER,
    Cantidad                INTEGER,
    Descripcion             TEXT
);
CREATE INDEX IX_Salidas_InternasDetalle_id_salidainterna ON Salidas_InternasDetalle (id_salidainterna);

CREATE TABLE calendario_servicios (
    id_calendarioservicio INTEGER PRIMARY KEY AUTOINCREMENT,
    id_usuario            INTEGER,
    ID                    INTEGER,
    Fecha_Inicio          TEXT,
    Fecha_Fin             TEXT,
    EventType             INTEGER,
    Options               INTEGER,
    Titulo                TEXT,
    Notas                 TEXT,
    Color                 INTEGER,
    Location              TEXT,
    State                 INTEGER DEFAULT 0
);
CREATE INDEX IX_calendario_servicios_id_usuario ON calendario_servicios (id_usuario);
CREATE INDEX IX_calendario_servicios_Fecha_Inicio ON calendario_servicios (Fecha_Inicio);

CREATE TABLE Calendario_Servicios_Personal (
    id_calendariopersonal INTEGER PRIMARY KEY AUTOINCREMENT,
    id_calendarioservicio INTEGER
        REFERENCES calendario_servicios (id_calendarioservicio) ON DELETE CASCADE,
    id_personal           INTEGER,
    id_usuario            INTEGER,
    Notas                 TEXT
);
CREATE INDEX IX_Calendario_Servicios_Personal_id_calendarioservicio
    ON Calendario_Servicios_Personal (id_calendarioservicio);
CREATE INDEX IX_Calendario_Servicios_Personal_id_personal ON Calendario_Servicios_Personal (id_personal);
CREATE INDEX IX_Calendario_Servicios_Personal_id_usuario ON Calendario_Servicios_Personal (id_usuario);

-- Production orders (written by the production module; read-only here).
CREATE TABLE Produccion (
    id_produccion    INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pedido        INTEGER,
    Status           INTEGER DEFAULT 0,
    Folio            INTEGER,
    Fecha            TEXT,
    Fecha_Produccion TEXT,
    Fecha_Promesa    TEXT,
    Fecha_Cierre     TEXT,
    Avance           INTEGER
);
CREATE INDEX IX_Produccion_id_pedido ON Produccion (id_pedido);

CREATE TABLE CxC_Pagos (
    id_cxcpago INTEGER PRIMARY KEY AUTOINCREMENT,
    id_pedido  INTEGER,
    Fecha      TEXT,
    Monto      NUMERIC,
    Referencia TEXT
);
CREATE INDEX IX_CxC_Pagos_id_pedido ON CxC_Pagos (id_pedido);

-- Standard notes of the sibling library's note search.
CREATE TABLE Notas (
    id_nota INTEGER PRIMARY KEY AUTOINCREMENT,
    Titulo  TEXT COLLATE NOCASE,
    Texto   TEXT
);
