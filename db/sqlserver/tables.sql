-- Tables of the sales module, SQL Server 2012 or later.
-- Run in the ERP database, whose collation is case-insensitive (user names, settings and look-ups compare by it).
-- Keys: bigint IDENTITY. Money: money. Percentages and quantities: decimal. Dates: datetime. GUIDs: uniqueidentifier.
-- Only master -> detail links that never hold 0 are enforced; every other reference is indexed only.

CREATE TABLE dbo.config (
    id_config bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_config PRIMARY KEY,
    Categoria nvarchar(50)  NULL,
    Clave     nvarchar(100) NULL,
    Valor     nvarchar(max) NULL
);
CREATE UNIQUE INDEX UX_config_Categoria_Clave ON dbo.config (Categoria, Clave);
GO

CREATE TABLE dbo.Oficinas (
    id_oficina int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Oficinas PRIMARY KEY,
    Oficina    nvarchar(50) NULL
);
GO

CREATE TABLE dbo.Usuarios (
    id_usuario                 int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Usuarios PRIMARY KEY,
    Usuario                    nvarchar(50)  NULL,
    Clave                      nvarchar(128) NULL,
    Acceso                     bit           NULL,
    Nombre                     nvarchar(100) NULL,
    Administrador              bit           NULL,
    Iniciales                  nvarchar(5)   NULL,
    EMail                      nvarchar(100) NULL,
    Celular                    nvarchar(20)  NULL,
    id_oficina                 int           NULL,
    Vendedor                   bit           NULL,
    MostrarNotificaciones      bit           NULL,
    Ver_TodosMensajes          bit           NULL,
    Editar_Pedidos_Autorizados bit           NULL
);
CREATE INDEX IX_Usuarios_Usuario ON dbo.Usuarios (Usuario);
CREATE INDEX IX_Usuarios_id_oficina ON dbo.Usuarios (id_oficina);
GO

CREATE TABLE dbo.Usuarios_Categorias (
    id_usuariocategoria bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Usuarios_Categorias PRIMARY KEY,
    Categoria           nvarchar(50) NULL
);

CREATE TABLE dbo.Usuarios_TiposPermisos (
    id_usuariotipopermiso bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Usuarios_TiposPermisos PRIMARY KEY,
    Categoria             nvarchar(50) NULL,
    Permiso               nvarchar(50) NULL
);

CREATE TABLE dbo.Usuarios_Permisos (
    id_usuariopermiso bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Usuarios_Permisos PRIMARY KEY,
    id_usuario        bigint       NULL,
    Categoria         nvarchar(50) NULL,
    Opcion            nvarchar(50) NULL,
    Permiso           bit          NULL
);
CREATE INDEX IX_Usuarios_Permisos_id_usuario ON dbo.Usuarios_Permisos (id_usuario, Categoria, Opcion);
GO

CREATE TABLE dbo.Empresa (
    id_empresa      bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Empresa PRIMARY KEY,
    Razon_Comercial nvarchar(100) NULL,
    Razon_Social    nvarchar(100) NULL,
    RFC             nvarchar(16)  NULL,
    Calle           nvarchar(100) NULL,
    Exterior        nvarchar(10)  NULL,
    Interior        nvarchar(10)  NULL,
    Colonia         nvarchar(50)  NULL,
    Municipio       nvarchar(50)  NULL,
    Estado          nvarchar(50)  NULL,
    Pais            nvarchar(50)  NULL,
    CP              nvarchar(6)   NULL,
    Fax             nvarchar(50)  NULL,
    Telefonos       nvarchar(50)  NULL,
    Web             nvarchar(100) NULL,
    Logo            nvarchar(260) NULL
);

CREATE TABLE dbo.Bitacora (
    id_bitacora bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Bitacora PRIMARY KEY,
    id_usuario  int           NULL,
    Fecha       datetime      NULL,
    Origen      nvarchar(255) NULL,
    Accion      nvarchar(max) NULL,
    Error       bit           NULL
);
CREATE INDEX IX_Bitacora_id_usuario ON dbo.Bitacora (id_usuario);
GO

CREATE TABLE dbo.Monedas (
    id_moneda     bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Monedas PRIMARY KEY,
    identificador smallint     NULL,
    Moneda        nvarchar(50) NULL,
    Simbolo       nvarchar(2)  NULL
);
CREATE UNIQUE INDEX UX_Monedas_Moneda ON dbo.Monedas (Moneda) WHERE Moneda IS NOT NULL;

CREATE TABLE dbo.tipos_cancelacion (
    id_tipocancelacion bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_tipos_cancelacion PRIMARY KEY,
    Descripcion        nvarchar(100) NULL
);

CREATE TABLE dbo.Tipos_Seguimientos (
    id_tiposeguimiento bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Tipos_Seguimientos PRIMARY KEY,
    Descripcion        nvarchar(100) NULL
);

CREATE TABLE dbo.paqueterias (
    id_paqueteria bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_paqueterias PRIMARY KEY,
    Nombre        nvarchar(100) NULL
);

CREATE TABLE dbo.Personal (
    id_personal bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Personal PRIMARY KEY,
    Nombre      nvarchar(50)  NULL,
    Apellidos   nvarchar(100) NULL,
    Puesto      nvarchar(50)  NULL,
    Activo      bit           NULL
);

CREATE TABLE dbo.Clientes_Tipos (
    Tipo       smallint     NOT NULL CONSTRAINT PK_Clientes_Tipos PRIMARY KEY,
    Tipo_Texto nvarchar(50) NULL
);
GO

CREATE TABLE dbo.Clientes (
    id_cliente         bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Clientes PRIMARY KEY,
    Tipo               smallint      NOT NULL CONSTRAINT DF_Clientes_Tipo DEFAULT 1,
    Status             smallint      NOT NULL CONSTRAINT DF_Clientes_Status DEFAULT 1,
    Codigo             nvarchar(10)  NOT NULL CONSTRAINT DF_Clientes_Codigo DEFAULT '',
    Razon_Social       nvarchar(100) NULL,
    Razon_Comercial    nvarchar(100) NOT NULL CONSTRAINT DF_Clientes_Razon_Comercial DEFAULT '',
    RFC                nvarchar(16)  NULL,
    Telefonos          nvarchar(50)  NULL,
    Contacto           nvarchar(100) NOT NULL CONSTRAINT DF_Clientes_Contacto DEFAULT '',
    Celular            nvarchar(20)  NOT NULL CONSTRAINT DF_Clientes_Celular DEFAULT '',
    Mail               nvarchar(100) NOT NULL CONSTRAINT DF_Clientes_Mail DEFAULT '',
    Notas              nvarchar(max) NULL,
    Ultima_venta       datetime      NULL,
    Lista_Precios      nvarchar(2)   NULL,
    Calle              nvarchar(100) NULL,
    Exterior           nvarchar(10)  NULL,
    Interior           nvarchar(10)  NULL,
    Colonia            nvarchar(50)  NULL,
    Municipio          nvarchar(50)  NULL,
    Estado             nvarchar(50)  NULL,
    Pais               nvarchar(50)  NULL,
    CP                 nvarchar(6)   NULL,
    id_usuariovendedor bigint        NULL
);
CREATE INDEX IX_Clientes_Status_Razon_Social ON dbo.Clientes (Status, Razon_Social);
CREATE INDEX IX_Clientes_id_usuariovendedor ON dbo.Clientes (id_usuariovendedor);

CREATE TABLE dbo.Clientes_Direcciones (
    id_clientedireccion bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Clientes_Direcciones PRIMARY KEY,
    id_cliente          bigint        NULL,
    Descripcion         nvarchar(50)  NULL,
    Calle               nvarchar(100) NULL,
    Exterior            nvarchar(10)  NULL,
    Interior            nvarchar(10)  NULL,
    Colonia             nvarchar(50)  NULL,
    Municipio           nvarchar(50)  NULL,
    Estado              nvarchar(50)  NULL,
    Pais                nvarchar(50)  NULL,
    CP                  nvarchar(6)   NULL
);
CREATE INDEX IX_Clientes_Direcciones_id_cliente ON dbo.Clientes_Direcciones (id_cliente, Descripcion);

CREATE TABLE dbo.Clientes_Contactos (
    id_clienteContacto bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Clientes_Contactos PRIMARY KEY,
    id_cliente         bigint        NULL,
    Cargo              nvarchar(50)  NULL,
    Contacto           nvarchar(100) NOT NULL CONSTRAINT DF_Clientes_Contactos_Contacto DEFAULT '',
    Celular            nvarchar(20)  NOT NULL CONSTRAINT DF_Clientes_Contactos_Celular DEFAULT '',
    Mail               nvarchar(100) NOT NULL CONSTRAINT DF_Clientes_Contactos_Mail DEFAULT ''
);
CREATE INDEX IX_Clientes_Contactos_id_cliente ON dbo.Clientes_Contactos (id_cliente);
GO

-- Product ids stay below raw-material ids, so one catalogue id names exactly one item.
CREATE TABLE dbo.Productos (
    id_producto      bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Productos PRIMARY KEY,
    CODIGO           nvarchar(50)  NULL,
    Descripcion      nvarchar(255) NULL,
    Tipo             nvarchar(10)  NULL,
    Numero_Parte     nvarchar(50)  NULL,
    Modelo           nvarchar(50)  NULL,
    Costo            money         NULL,
    Precio           money         NULL,
    Precio_USD       money         NULL,
    Especificaciones nvarchar(max) NULL,
    Notas            nvarchar(max) NULL,
    Precio1          money         NULL,
    Precio2          money         NULL,
    Precio3          money         NULL,
    Precio4          money         NULL,
    Precio5          money         NULL,
    Precio6          money         NULL,
    Precio7          money         NULL,
    Precio8          money         NULL,
    Precio9          money         NULL,
    Precio10         money         NULL
);
CREATE INDEX IX_Productos_Descripcion ON dbo.Productos (Descripcion);

CREATE TABLE dbo.Productos_Partidas (
    id_productoPartida bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Productos_Partidas PRIMARY KEY,
    id_producto        bigint           NULL,
    UID                uniqueidentifier NULL,
    Descripcion        nvarchar(100)    NULL,
    Descripcion_Larga  nvarchar(max)    NULL,
    Costo              money            NULL,
    Precio_Venta       money            NULL,
    Notas              nvarchar(max)    NULL,
    ORDEN              int              NULL
);
CREATE INDEX IX_Productos_Partidas_id_producto ON dbo.Productos_Partidas (id_producto, ORDEN);

CREATE TABLE dbo.Productos_SubPartidas (
    id_productoSubPartida bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Productos_SubPartidas PRIMARY KEY,
    id_productoPartida    bigint           NULL,
    id_producto           bigint           NULL,
    UID                   uniqueidentifier NULL,
    Notas                 nvarchar(max)    NULL,
    Descripcion           nvarchar(max)    NULL
);
CREATE INDEX IX_Productos_SubPartidas_id_productoPartida ON dbo.Productos_SubPartidas (id_productoPartida);
CREATE INDEX IX_Productos_SubPartidas_id_producto ON dbo.Productos_SubPartidas (id_producto);

-- Raw-material ids start above 1,000,000, apart from product ids: the sales catalogue lists both under one id.
CREATE TABLE dbo.Materia_Prima (
    id_materiaprima  bigint IDENTITY(1000001,1) NOT NULL CONSTRAINT PK_Materia_Prima PRIMARY KEY,
    UID              uniqueidentifier NULL,
    Numero_Parte     nvarchar(50)     NULL,
    Descripcion      nvarchar(150)    NULL,
    Marca            nvarchar(50)     NULL,
    Modelo           nvarchar(50)     NULL,
    Notas            nvarchar(max)    NULL,
    Costo            money            NULL,
    Precio_Venta     money            NULL,
    Saldo            decimal(18,2)    NULL,
    Minimo           decimal(18,2)    NULL,
    Maximo           decimal(18,2)    NULL,
    Punto_Reorden    decimal(18,2)    NULL,
    Precio_USD       money            NULL,
    Comercializacion bit              NULL,
    Costo_USD        money            NULL,
    Especificaciones nvarchar(max)    NULL,
    Es_TapaPlastica  bit              NULL,
    Tipo             nvarchar(20)     NULL
);
GO

CREATE TABLE dbo.Pedidos (
    id_pedido                    bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Pedidos PRIMARY KEY,
    id_usuario                   bigint           NULL,
    id_usuariovendedor           bigint           NULL,
    id_cliente                   bigint           NULL,
    UID                          uniqueidentifier NULL,
    Status                       smallint         NULL CONSTRAINT DF_Pedidos_Status DEFAULT 0,
    Fecha                        datetime         NULL,
    Folio                        bigint           NULL,
    Razon_Social                 nvarchar(100)    NULL,
    RFC                          nvarchar(16)     NULL,
    Calle                        nvarchar(100)    NULL,
    Exterior                     nvarchar(10)     NULL,
    Interior                     nvarchar(10)     NULL,
    Colonia                      nvarchar(50)     NULL,
    Municipio                    nvarchar(50)     NULL,
    Estado                       nvarchar(50)     NULL,
    Pais                         nvarchar(50)     NULL,
    CP                           nvarchar(6)      NULL,
    Telefonos                    nvarchar(50)     NULL,
    Contacto                     nvarchar(100)    NULL,
    Celular                      nvarchar(20)     NULL,
    Mail                         nvarchar(100)    NULL,
    Subtotal                     money            NULL,
    IVA                          money            NULL,
    Total                        money            NULL,
    Saldo                        money            NULL,
    Observaciones                nvarchar(max)    NULL,
    Inicio                       nvarchar(max)    NULL,
    Fin                          nvarchar(max)    NULL,
    Tiempo_Entrega               nvarchar(512)    NULL,
    Garantia                     nvarchar(max)    NULL,
    Por_Cuenta_Comprador         nvarchar(max)    NULL,
    Forma_Pago                   nvarchar(255)    NULL,
    Es_Comercializacion          bit              NULL,
    Vigencia                     nvarchar(50)     NULL,
    Fecha_Entrega                datetime         NULL,
    Moneda                       nvarchar(20)     NULL,
    id_tipocancelacion           bigint           NULL,
    Porcentaje_Comision          decimal(8,2)     NULL,
    Comision                     money            NULL,
    Comision_Pagada              bit              NULL,
    Pagado                       money            NULL,
    DESCUENTO                    money            NULL,
    Numero_Salida                nvarchar(20)     NULL,
    Fecha_Salida                 datetime         NULL,
    id_paqueteria                bigint           NULL,
    Paqueteria_Modo              nvarchar(50)     NULL,
    Paqueteria_Pago              nvarchar(50)     NULL,
    Tipo                         smallint         NULL,
    SOLICITAR_FACTURA_PAQUETERIA bit              NULL,
    Condiciones_Pago             nvarchar(20)     NULL,
    Credito_Plazo_Dias           int              NULL,
    Fecha_Promesa_Pago           datetime         NULL,
    Anticipo                     bit              NULL,
    Costo_Paqueteria             money            NULL,
    Cobranza                     nvarchar(50)     NULL,
    Porcentaje_IVA               decimal(8,2)     NULL,
    Modo_Entrega                 nvarchar(50)     NULL,
    Fecha_Promesa_Pago_2         datetime         NULL,
    Fecha_Promesa_Pago_3         datetime         NULL,
    Fecha_Promesa_Pago_4         datetime         NULL,
    Fecha_Promesa_Pago_5         datetime         NULL,
    Total_Pagos                  int              NULL,
    Sufijo                       nvarchar(2)      NULL,
    Pago_1                       bit              NULL,
    Pago_2                       bit              NULL,
    Pago_3                       bit              NULL,
    Pago_4                       bit              NULL,
    Pago_5                       bit              NULL,
    Promesa_Pago_2               money            NULL,
    Promesa_Pago_3               money            NULL,
    Promesa_Pago_4               money            NULL,
    Promesa_Pago_5               money            NULL,
    Fecha_Autorizacion           datetime         NULL,
    Facturas                     nvarchar(256)    NULL,
    Fecha_Cerrar                 datetime         NULL,
    Incidencias                  nvarchar(max)    NULL,
    Numero_Incidencias           int              NULL,
    Resoluciones                 nvarchar(max)    NULL
);
CREATE INDEX IX_Pedidos_Folio ON dbo.Pedidos (Folio);
CREATE INDEX IX_Pedidos_Status ON dbo.Pedidos (Status, Folio);
CREATE INDEX IX_Pedidos_id_usuario ON dbo.Pedidos (id_usuario);
CREATE INDEX IX_Pedidos_id_usuariovendedor ON dbo.Pedidos (id_usuariovendedor);
CREATE INDEX IX_Pedidos_id_cliente ON dbo.Pedidos (id_cliente);
CREATE INDEX IX_Pedidos_id_tipocancelacion ON dbo.Pedidos (id_tipocancelacion);
CREATE INDEX IX_Pedidos_id_paqueteria ON dbo.Pedidos (id_paqueteria);
GO

CREATE TABLE dbo.Pedidos_Elementos (
    id_pedidoelemento     bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Pedidos_Elementos PRIMARY KEY,
    id_pedido             bigint           NULL
        CONSTRAINT FK_Pedidos_Elementos_Pedidos REFERENCES dbo.Pedidos (id_pedido) ON DELETE CASCADE,
    id_producto           bigint           NULL,
    UID                   uniqueidentifier NULL,
    Descripcion           nvarchar(255)    NULL,
    id_produccionelemento bigint           NULL,
    id_produccion         bigint           NULL
);
CREATE INDEX IX_Pedidos_Elementos_id_pedido ON dbo.Pedidos_Elementos (id_pedido);
CREATE INDEX IX_Pedidos_Elementos_id_producto ON dbo.Pedidos_Elementos (id_producto);
CREATE INDEX IX_Pedidos_Elementos_id_produccionelemento ON dbo.Pedidos_Elementos (id_produccionelemento);
CREATE INDEX IX_Pedidos_Elementos_id_produccion ON dbo.Pedidos_Elementos (id_produccion);

CREATE TABLE dbo.Pedidos_Detalle (
    id_pedidodetalle      bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Pedidos_Detalle PRIMARY KEY,
    id_produccion         bigint           NULL,
    id_pedido             bigint           NULL
        CONSTRAINT FK_Pedidos_Detalle_Pedidos REFERENCES dbo.Pedidos (id_pedido) ON DELETE CASCADE,
    id_producto           bigint           NULL,
    UID                   uniqueidentifier NULL,
    Cantidad              decimal(18,4)    NULL,
    Descripcion           nvarchar(255)    NULL,
    Especificaciones      nvarchar(max)    NULL,
    Precio_Unitario       money            NULL,
    Importe               money            NULL,
    IVA                   money            NULL,
    Notas                 nvarchar(512)    NULL,
    id_pedidoelemento     bigint           NULL,
    Tipo_Comercializacion nvarchar(20)     NULL,
    Moneda                nvarchar(20)     NULL,
    Porcentaje_Descuento  decimal(8,2)     NULL,
    Descuento             money            NULL
);
CREATE INDEX IX_Pedidos_Detalle_id_pedido ON dbo.Pedidos_Detalle (id_pedido);
CREATE INDEX IX_Pedidos_Detalle_id_pedidoelemento ON dbo.Pedidos_Detalle (id_pedidoelemento);
CREATE INDEX IX_Pedidos_Detalle_id_producto ON dbo.Pedidos_Detalle (id_producto);
CREATE INDEX IX_Pedidos_Detalle_id_produccion ON dbo.Pedidos_Detalle (id_produccion);

CREATE TABLE dbo.Pedidos_Subpartidas (
    id_PedidoSubpartida bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Pedidos_Subpartidas PRIMARY KEY,
    id_pedidodetalle    bigint           NULL
        CONSTRAINT FK_Pedidos_Subpartidas_Pedidos_Detalle
        REFERENCES dbo.Pedidos_Detalle (id_pedidodetalle) ON DELETE CASCADE,
    UID                 uniqueidentifier NULL,
    Descripcion         nvarchar(max)    NULL
);
CREATE INDEX IX_Pedidos_Subpartidas_id_pedidodetalle ON dbo.Pedidos_Subpartidas (id_pedidodetalle);
GO

-- id_pedido and id_cliente hold 0 for a delivery without an order.
CREATE TABLE dbo.Pedidos_Embarques (
    id_pedido_embarque bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Pedidos_Embarques PRIMARY KEY,
    id_pedido          bigint        NULL,
    Folio              int           NULL,
    Fecha              datetime      NULL,
    Transporte         nvarchar(50)  NULL,
    Placas             nvarchar(10)  NULL,
    Conductor          nvarchar(100) NULL,
    Observaciones      nvarchar(max) NULL,
    Destinatario       nvarchar(max) NULL,
    Factura            nvarchar(20)  NULL,
    Tipo               nvarchar(20)  NULL,
    Fecha_Autorizacion datetime      NULL,
    Status             smallint      NULL CONSTRAINT DF_Pedidos_Embarques_Status DEFAULT 0,
    id_cliente         bigint        NULL,
    Notas              nvarchar(255) NULL
);
CREATE INDEX IX_Pedidos_Embarques_id_pedido ON dbo.Pedidos_Embarques (id_pedido);
CREATE INDEX IX_Pedidos_Embarques_id_cliente ON dbo.Pedidos_Embarques (id_cliente);
CREATE INDEX IX_Pedidos_Embarques_Folio ON dbo.Pedidos_Embarques (Folio);
CREATE INDEX IX_Pedidos_Embarques_Fecha ON dbo.Pedidos_Embarques (Fecha);

CREATE TABLE dbo.Pedidos_EmbarquesDetalle (
    id_pedido_embarquedetalle bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Pedidos_EmbarquesDetalle PRIMARY KEY,
    id_pedido_embarque        bigint        NULL
        CONSTRAINT FK_Pedidos_EmbarquesDetalle_Pedidos_Embarques
        REFERENCES dbo.Pedidos_Embarques (id_pedido_embarque) ON DELETE CASCADE,
    id_pedido                 bigint        NULL,
    Partida                   int           NULL,
    Cantidad                  int           NULL,
    Descripcion               nvarchar(max) NULL
);
CREATE INDEX IX_Pedidos_EmbarquesDetalle_id_pedido_embarque
    ON dbo.Pedidos_EmbarquesDetalle (id_pedido_embarque);
CREATE INDEX IX_Pedidos_EmbarquesDetalle_id_pedido ON dbo.Pedidos_EmbarquesDetalle (id_pedido);
GO

-- Internal outputs (Es_Entrada 0 or NULL) and inputs (1); one folio counter for both.
CREATE TABLE dbo.Salidas_Internas (
    id_salidainterna   bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Salidas_Internas PRIMARY KEY,
    UID                uniqueidentifier NULL,
    Folio              int              NULL,
    Fecha              datetime         NULL,
    Fecha_Retorno      datetime         NULL,
    Transporte         nvarchar(50)     NULL,
    Placas             nvarchar(10)     NULL,
    Conductor          nvarchar(100)    NULL,
    Observaciones      nvarchar(max)    NULL,
    Destinatario       nvarchar(max)    NULL,
    Factura            nvarchar(20)     NULL,
    Tipo               nvarchar(20)     NULL,
    Status             smallint         NULL CONSTRAINT DF_Salidas_Internas_Status DEFAULT 0,
    Fecha_Autorizacion datetime         NULL,
    Notas              nvarchar(255)    NULL,
    Es_Entrada         bit              NULL
);
CREATE INDEX IX_Salidas_Internas_Es_Entrada ON dbo.Salidas_Internas (Es_Entrada);
CREATE INDEX IX_Salidas_Internas_Folio ON dbo.Salidas_Internas (Folio);

CREATE TABLE dbo.Salidas_InternasDetalle (
    id_salidainternadetalle bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Salidas_InternasDetalle PRIMARY KEY,
    id_salidainterna        bigint           NULL
        CONSTRAINT FK_Salidas_InternasDetalle_Salidas_Internas
        REFERENCES dbo.Salidas_Internas (id_salidainterna) ON DELETE CASCADE,
    UID                     uniqueidentifier NULL,
    Partida                 int              NULL,
    Cantidad                int              NULL,
    Descripcion             nvarchar(max)    NULL
);
CREATE INDEX IX_Salidas_InternasDetalle_id_salidainterna ON dbo.Salidas_InternasDetalle (id_salidainterna);
GO

CREATE TABLE dbo.calendario_servicios (
    id_calendarioservicio bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_calendario_servicios PRIMARY KEY,
    id_usuario            bigint        NULL,
    ID                    bigint        NULL,
    Fecha_Inicio          datetime      NULL,
    Fecha_Fin             datetime      NULL,
    EventType             int           NULL,
    Options               int           NULL,
    Titulo                nvarchar(150) NULL,
    Notas                 nvarchar(max) NULL,
    Color                 int           NULL,
    Location              nvarchar(255) NULL,
    State                 int           NULL CONSTRAINT DF_calendario_servicios_State DEFAULT 0
);
CREATE INDEX IX_calendario_servicios_id_usuario ON dbo.calendario_servicios (id_usuario);
CREATE INDEX IX_calendario_servicios_Fecha_Inicio ON dbo.calendario_servicios (Fecha_Inicio);

CREATE TABLE dbo.Calendario_Servicios_Personal (
    id_calendariopersonal bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Calendario_Servicios_Personal PRIMARY KEY,
    id_calendarioservicio bigint        NULL
        CONSTRAINT FK_Calendario_Servicios_Personal_calendario_servicios
        REFERENCES dbo.calendario_servicios (id_calendarioservicio) ON DELETE CASCADE,
    id_personal           bigint        NULL,
    id_usuario            bigint        NULL,
    Notas                 nvarchar(255) NULL
);
CREATE INDEX IX_Calendario_Servicios_Personal_id_calendarioservicio
    ON dbo.Calendario_Servicios_Personal (id_calendarioservicio);
CREATE INDEX IX_Calendario_Servicios_Personal_id_personal ON dbo.Calendario_Servicios_Personal (id_personal);
CREATE INDEX IX_Calendario_Servicios_Personal_id_usuario ON dbo.Calendario_Servicios_Personal (id_usuario);
GO

-- Production orders (written by the production module; read-only here).
CREATE TABLE dbo.Produccion (
    id_produccion    bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Produccion PRIMARY KEY,
    id_pedido        bigint   NULL,
    Status           smallint NULL CONSTRAINT DF_Produccion_Status DEFAULT 0,
    Folio            bigint   NULL,
    Fecha            datetime NULL,
    Fecha_Produccion datetime NULL,
    Fecha_Promesa    datetime NULL,
    Fecha_Cierre     datetime NULL,
    Avance           int      NULL
);
CREATE INDEX IX_Produccion_id_pedido ON dbo.Produccion (id_pedido);

CREATE TABLE dbo.CxC_Pagos (
    id_cxcpago bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_CxC_Pagos PRIMARY KEY,
    id_pedido  bigint        NULL,
    Fecha      datetime      NULL,
    Monto      money         NULL,
    Referencia nvarchar(50)  NULL
);
CREATE INDEX IX_CxC_Pagos_id_pedido ON dbo.CxC_Pagos (id_pedido);

-- Standard notes of the sibling library's note search.
CREATE TABLE dbo.Notas (
    id_nota bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Notas PRIMARY KEY,
    Titulo  nvarchar(100) NULL,
    Texto   nvarchar(max) NULL
);
GO
