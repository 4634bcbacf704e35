-- Every statement the sales module sends to SQL Server, one per batch, as the server receives it
-- from the ODBC driver (parameters as @P1, @P2, ...). Written by SentenciasSqlServerTest; do not edit by hand.

-- 1. db/sqlserver/tables.sql, batch 1
CREATE TABLE dbo.config (
    id_config bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_config PRIMARY KEY,
    Categoria nvarchar(50)  NULL,
    Clave     nvarchar(100) NULL,
    Valor     nvarchar(max) NULL
);
CREATE UNIQUE INDEX UX_config_Categoria_Clave ON dbo.config (Categoria, Clave);
GO

-- 2. db/sqlserver/tables.sql, batch 2
CREATE TABLE dbo.Oficinas (
    id_oficina int IDENTITY(1,1) NOT NULL CONSTRAINT PK_Oficinas PRIMARY KEY,
    Oficina    nvarchar(50) NULL
);
GO

-- 3. db/sqlserver/tables.sql, batch 3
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

-- 4. db/sqlserver/tables.sql, batch 4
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

-- 5. db/sqlserver/tables.sql, batch 5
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

-- 6. db/sqlserver/tables.sql, batch 6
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

-- 7. db/sqlserver/tables.sql, batch 7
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

-- 8. db/sqlserver/tables.sql, batch 8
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

-- 9. db/sqlserver/tables.sql, batch 9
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

-- 10. db/sqlserver/tables.sql, batch 10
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

-- 11. db/sqlserver/tables.sql, batch 11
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

-- 12. db/sqlserver/tables.sql, batch 12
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

-- 13. db/sqlserver/tables.sql, batch 13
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

-- 14. db/sqlserver/tables.sql, batch 14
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
CREATE TABLE dbo.Notas (
    id_nota bigint IDENTITY(1,1) NOT NULL CONSTRAINT PK_Notas PRIMARY KEY,
    Titulo  nvarchar(100) NULL,
    Texto   nvarchar(max) NULL
);
GO

-- 15. db/sqlserver/views.sql, batch 1
CREATE VIEW dbo.vw_status_clientes AS
SELECT CAST(0 AS smallint) AS Status, CAST('Inactivo' AS nvarchar(50)) AS Status_Texto
UNION ALL SELECT 1, 'Activo'
UNION ALL SELECT 2, 'Suspendido';
GO

-- 16. db/sqlserver/views.sql, batch 2
CREATE VIEW dbo.vw_listaPedidos AS
SELECT p.id_pedido, p.id_cliente, p.UID, p.Status, p.Fecha, p.Folio,
       c.Razon_Social, p.Total, p.Saldo, p.Observaciones, c.Contacto,
       CAST(CASE p.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Entregado'
                          WHEN 3 THEN 'Cerrado' WHEN 9 THEN 'Cancelado' ELSE '' END AS nvarchar(50)) AS StatusTexto,
       p.Es_Comercializacion, uc.Nombre AS Nombre, p.Fecha_Entrega, p.Moneda, uv.Nombre AS Vendedor,
       p.Pagado, p.id_usuariovendedor, p.Porcentaje_Comision, p.Comision, p.Comision_Pagada,
       p.Fecha_Promesa_Pago, p.Cobranza, p.Anticipo,
       p.Fecha_Promesa_Pago_2, p.Fecha_Promesa_Pago_3, p.Fecha_Promesa_Pago_4, p.Fecha_Promesa_Pago_5,
       p.Total_Pagos, p.Sufijo, p.Pago_1, p.Pago_2, p.Pago_3, p.Pago_4, p.Pago_5,
       CAST(COALESCE(CAST(p.Folio AS nvarchar(30)), '')
            + CASE WHEN LTRIM(RTRIM(COALESCE(p.Sufijo, ''))) <> '' THEN '-' + LTRIM(RTRIM(p.Sufijo)) ELSE '' END
            AS nvarchar(33)) AS FolioSufijo
FROM dbo.Pedidos p
LEFT JOIN dbo.Clientes c  ON c.id_cliente  = p.id_cliente
LEFT JOIN dbo.Usuarios uc ON uc.id_usuario = p.id_usuario
LEFT JOIN dbo.Usuarios uv ON uv.id_usuario = p.id_usuariovendedor;
GO

-- 17. db/sqlserver/views.sql, batch 3
CREATE VIEW dbo.vw_lista_pedidosembarque AS
SELECT e.id_pedido_embarque, e.id_pedido, e.Folio, e.Fecha, e.Transporte, e.Placas, e.Conductor,
       e.Observaciones, e.Destinatario, e.Factura, e.Tipo, e.Fecha_Autorizacion, e.Status, e.id_cliente, e.Notas,
       CAST(CASE e.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Impreso'
                          WHEN 9 THEN 'Cancelado' ELSE '' END AS nvarchar(50)) AS StatusTexto,
       p.Folio AS FolioPedido,
       COALESCE(p.Razon_Social, c.Razon_Social) AS Razon_Social
FROM dbo.Pedidos_Embarques e
LEFT JOIN dbo.Pedidos  p ON p.id_pedido  = e.id_pedido
LEFT JOIN dbo.Clientes c ON c.id_cliente = e.id_cliente;
GO

-- 18. db/sqlserver/views.sql, batch 4
CREATE VIEW dbo.vw_salidas_internas AS
SELECT s.id_salidainterna, s.UID, s.Folio, s.Fecha, s.Fecha_Retorno, s.Transporte, s.Placas, s.Conductor,
       s.Observaciones, s.Destinatario, s.Factura, s.Tipo, s.Status, s.Fecha_Autorizacion, s.Notas, s.Es_Entrada,
       CAST(CASE s.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Impreso'
                          WHEN 9 THEN 'Cancelado' ELSE '' END AS nvarchar(50)) AS StatusTexto
FROM dbo.Salidas_Internas s
WHERE COALESCE(s.Es_Entrada, 0) = 0;
GO

-- 19. db/sqlserver/views.sql, batch 5
CREATE VIEW dbo.vw_entradas_internas AS
SELECT s.id_salidainterna, s.UID, s.Folio, s.Fecha, s.Fecha_Retorno, s.Transporte, s.Placas, s.Conductor,
       s.Observaciones, s.Destinatario, s.Factura, s.Tipo, s.Status, s.Fecha_Autorizacion, s.Notas, s.Es_Entrada,
       CAST(CASE s.Status WHEN 0 THEN 'Nuevo' WHEN 1 THEN 'Autorizado' WHEN 2 THEN 'Impreso'
                          WHEN 9 THEN 'Cancelado' ELSE '' END AS nvarchar(50)) AS StatusTexto
FROM dbo.Salidas_Internas s
WHERE s.Es_Entrada = 1;
GO

-- 20. db/sqlserver/views.sql, batch 6
CREATE VIEW dbo.vw_clientes_lista AS
SELECT c.id_cliente, c.Tipo, c.Status, c.Codigo, c.Razon_Social, c.Razon_Comercial, c.RFC, c.Telefonos,
       c.Contacto, c.Celular, c.Mail, c.Notas,
       t.Tipo_Texto, s.Status_Texto, u.Iniciales, u.Nombre AS nombre,
       c.Ultima_venta AS Ultima_Venta, c.Lista_Precios, c.id_usuariovendedor
FROM dbo.Clientes c
LEFT JOIN dbo.Clientes_Tipos t     ON t.Tipo = c.Tipo
LEFT JOIN dbo.vw_status_clientes s ON s.Status = c.Status
LEFT JOIN dbo.Usuarios u           ON u.id_usuario = c.id_usuariovendedor;
GO

-- 21. db/sqlserver/views.sql, batch 7
CREATE VIEW dbo.vw_clientes_domicilios AS
SELECT d.id_cliente, d.Descripcion, d.Calle, d.Exterior, d.Interior, d.Colonia, d.CP,
       d.Municipio, d.Estado, d.Pais, d.id_clientedireccion
FROM dbo.Clientes_Direcciones d;
GO

-- 22. db/sqlserver/views.sql, batch 8
CREATE VIEW dbo.vw_cliente_domiciliofiscal AS
SELECT c.id_cliente, c.Razon_Social, c.Razon_Comercial, c.RFC, c.Calle, c.Exterior, c.Interior,
       c.Colonia, c.Municipio, c.Estado, c.Pais, c.CP
FROM dbo.Clientes c;
GO

-- 23. db/sqlserver/views.sql, batch 9
CREATE VIEW dbo.vw_clientes_direcciones AS
SELECT d.id_cliente, d.id_clientedireccion, c.Razon_Comercial, c.Razon_Social, d.Descripcion,
       CAST(LTRIM(RTRIM(COALESCE(d.Calle, '') + ' ' + COALESCE(d.Exterior, '') + ' ' + COALESCE(d.Interior, '') + ' '
            + COALESCE(d.Colonia, '') + ' ' + COALESCE(d.Municipio, '') + ' ' + COALESCE(d.Estado, '') + ' '
            + COALESCE(d.Pais, '') + ' ' + COALESCE(d.CP, ''))) AS nvarchar(333)) AS Domicilio,
       c.Contacto, c.Telefonos, c.Celular, c.Mail, c.Status
FROM dbo.Clientes_Direcciones d
JOIN dbo.Clientes c ON c.id_cliente = d.id_cliente;
GO

-- 24. db/sqlserver/views.sql, batch 10
CREATE VIEW dbo.vw_comercializacion AS
SELECT p.id_producto AS id_comercializacion, p.id_producto AS ID, CAST(p.Descripcion AS nvarchar(255)) AS Descripcion,
       p.Precio, p.Precio_USD, CAST(p.Tipo AS nvarchar(14)) AS Tipo,
       p.Especificaciones, p.CODIGO, p.Numero_Parte, p.Modelo,
       p.Precio1, p.Precio2, p.Precio3, p.Precio4, p.Precio5, p.Precio6, p.Precio7, p.Precio8, p.Precio9, p.Precio10
FROM dbo.Productos p
UNION ALL
SELECT m.id_materiaprima, m.id_materiaprima, CAST(m.Descripcion AS nvarchar(255)), m.Precio_Venta, m.Precio_USD,
       CAST(CASE WHEN COALESCE(m.Comercializacion, 0) <> 0 THEN 'Comercializaci' ELSE 'MP' END AS nvarchar(14)),
       m.Especificaciones, m.Numero_Parte, m.Numero_Parte, m.Modelo,
       m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta,
       m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta, m.Precio_Venta
FROM dbo.Materia_Prima m;
GO

-- 25. db/sqlserver/views.sql, batch 11
CREATE VIEW dbo.vw_listaSoloProductos AS
SELECT p.id_producto, p.Descripcion, p.Tipo, p.Costo, p.Precio, p.Especificaciones, p.Notas,
       p.Precio1, p.Precio2, p.Precio3, p.Precio4, p.Precio5, p.Precio6, p.Precio7, p.Precio8, p.Precio9, p.Precio10
FROM dbo.Productos p;
GO

-- 26. db/sqlserver/views.sql, batch 12
CREATE VIEW dbo.vw_listaVendedores AS
SELECT u.id_usuario, u.Nombre, u.Iniciales
FROM dbo.Usuarios u
WHERE u.Vendedor = 1;
GO

-- 27. db/sqlserver/views.sql, batch 13
CREATE VIEW dbo.vw_personal AS
SELECT pe.id_personal,
       CAST(LTRIM(RTRIM(COALESCE(pe.Nombre, '') + ' ' + COALESCE(pe.Apellidos, ''))) AS nvarchar(151)) AS NombreCompleto,
       pe.Puesto
FROM dbo.Personal pe;
GO

-- 28. db/sqlserver/seed.sql, batch 1
DECLARE @Datos nvarchar(200) = N'C:/Zarvek/Datos';

INSERT INTO dbo.config (Categoria, Clave, Valor) VALUES
    (N'General', N'Porcentaje IVA', N'16'),
    (N'General', N'Ruta Server', @Datos),
    (N'General', N'Mostrar Stock u Outlet', N'No'),
    (N'General', N'Ruta CRM', @Datos + N'/CRM'),
    (N'Pedidos', N'Elemento Default', N'False'),
    (N'Pedidos', N'Folio', N'0'),
    (N'Pedidos', N'Folio Entregas', N'0'),
    (N'Pedidos', N'Ruta Incidencias', @Datos + N'/Incidencias'),
    (N'Salidas Internas', N'Folio', N'0'),
    (N'Reportes', N'Ruta de Reportes', @Datos + N'/Reportes'),
    (N'Stock', N'Ruta imagenes', @Datos + N'/Imagenes/Stock'),
    (N'Clientes', N'Ruta de Documentos', @Datos + N'/Documentos/Clientes'),
    (N'Clientes', N'Status Default', N'1'),
    (N'Clientes', N'Tipo Cliente id', N'1'),
    (N'Clientes', N'Codigo', N'0'),
    (N'Proveedores', N'Status Default', N'1'),
    (N'Proveedores', N'Codigo', N'0'),
    (N'Compras', N'Autorizar Req a OC', N'0'),
    (N'Compras', N'Identificador Cancelada', N'9'),
    (N'Compras', N'Identificador Orden Cerrada', N'3'),
    (N'Compras', N'Identificador Orden Compra', N'2'),
    (N'Compras', N'Identificador Requisicion', N'0'),
    (N'Compras', N'Identificador Requisicion Autorizada', N'1'),
    (N'Compras', N'Unidad de medida default', N'1'),
    (N'Compras', N'Modificar O. C. Existentes', N'0'),
    (N'Compras', N'Modificar Requisiciones Existentes', N'0'),
    (N'Compras', N'Folio OC', N'0'),
    (N'Compras', N'Folio Req', N'0'),
    (N'Produccion', N'Ganancia Partida Default', N'0'),
    (N'Produccion', N'Ruta de Documentos', @Datos + N'/Documentos/Produccion'),
    (N'Produccion', N'Folio', N'0'),
    (N'Plantillas', N'Ruta de Plantillas Documentos', @Datos + N'/Plantillas'),
    (N'Materia Prima', N'Ruta de Documentos', @Datos + N'/Documentos/Materia Prima'),
    (N'Almacen MP', N'Movimiento Almacen Entradas', N'1'),
    (N'Almacen MP', N'Movimiento Almacen Salidas', N'2'),
    (N'Almacen MP', N'Permitir Salidas Negativo', N'0'),
    (N'Almacen PT', N'Movimiento Almacen Entradas', N'1'),
    (N'Almacen PT', N'Movimiento Almacen Salidas', N'2'),
    (N'Almacen PT', N'Permitir Salidas Negativo', N'0'),
    (N'Cuentas bancarias', N'Movimiento Deposito Viatico', N'1'),
    (N'Cuentas bancarias', N'Movimiento Abono', N'2'),
    (N'Cuentas bancarias', N'Movimiento Cargo', N'3'),
    (N'Cuentas bancarias', N'Pago de cliente por proyecto', N'4'),
    (N'Cuentas bancarias', N'Pago a orden de compra a proveedor', N'5'),
    (N'Cuentas bancarias', N'Permitir Saldo Negativo', N'0'),
    (N'Viaticos', N'Folio', N'0'),
    (N'Servicios', N'Ruta Imagenes', @Datos + N'/Imagenes/Servicios'),
    (N'Servicios', N'Folio', N'0'),
    (N'Servicios', N'Version Movil 32', N'0'),
    (N'Servicios', N'Version Movil 64', N'0'),
    (N'CxC', N'Ruta Facturas', @Datos + N'/Facturas');

INSERT INTO dbo.Oficinas (Oficina) VALUES (N'Matriz');
INSERT INTO dbo.Usuarios (Usuario, Clave, Acceso, Nombre, Administrador, Iniciales, EMail, Celular,
                          id_oficina, Vendedor, MostrarNotificaciones, Ver_TodosMensajes, Editar_Pedidos_Autorizados)
VALUES (N'admin', NULL, 1, N'Administrador', 1, N'ADM', N'', N'', 1, 0, 1, 1, 1);

INSERT INTO dbo.Usuarios_Categorias (Categoria) VALUES (N'Pedidos'), (N'Salidas'), (N'Salidas Internas');

INSERT INTO dbo.Usuarios_TiposPermisos (Categoria, Permiso) VALUES
    (N'Pedidos', N'Incidencias_Editar'),
    (N'Salidas', N'Nuevo'),
    (N'Salidas', N'Imprimir'),
    (N'Salidas', N'Autorizar'),
    (N'Salidas', N'Cancelar'),
    (N'Salidas Internas', N'Nuevo'),
    (N'Salidas Internas', N'Editar'),
    (N'Salidas Internas', N'Imprimir'),
    (N'Salidas Internas', N'Autorizar'),
    (N'Salidas Internas', N'Cancelar');

INSERT INTO dbo.Empresa (Razon_Comercial, Razon_Social, RFC, Calle, Exterior, Interior, Colonia, Municipio, Estado,
                         Pais, CP, Fax, Telefonos, Web, Logo)
VALUES (N'Mi Empresa', N'Mi Empresa S.A. de C.V.', N'XAXX010101000', N'', N'', N'', N'', N'', N'', N'México', N'',
        N'', N'', N'', N'');

INSERT INTO dbo.Monedas (identificador, Moneda, Simbolo) VALUES (1, N'MXN', N'$'), (2, N'USD', N'U$');

INSERT INTO dbo.tipos_cancelacion (Descripcion) VALUES
    (N'El cliente canceló el pedido'),
    (N'Precio no aceptado por el cliente'),
    (N'Tiempo de entrega no aceptado'),
    (N'Error de captura'),
    (N'Pedido duplicado'),
    (N'Otro motivo');

INSERT INTO dbo.Clientes_Tipos (Tipo, Tipo_Texto) VALUES (1, N'Cliente'), (2, N'Prospecto'), (3, N'Distribuidor');
GO

-- 29. connection: schema check on open
SELECT TOP 1 id_config FROM config
GO

-- 30. TdmZarvek.fdqBitacora: open
select * from Bitacora WITH (NOLOCK)
GO

-- 31. TdmZarvek.fdqCalendario: open
select * from calendario_servicios where id_calendarioservicio = @P1
GO

-- 32. TdmZarvek.fdqCalendarioPersonal: open
select * from Calendario_Servicios_Personal where id_calendarioservicio = @P1
GO

-- 33. TdmZarvek.fdqClientePedido: open
select id_cliente from Pedidos with (nolock) where id_pedido = @P1
GO

-- 34. TdmZarvek.fdqClientes: open
select * from vw_clientes_lista WITH (NOLOCK) where Status = 1 order by Razon_Social
GO

-- 35. TdmZarvek.fdqClientesDirecciones: open
select * from vw_clientes_direcciones with (NoLock) where ( (not (Domicilio is null)) and (LTrim(RTrim(Domicilio)) <> '') ) and (id_cliente = @P1) and Status = 1 order by Descripcion
GO

-- 36. TdmZarvek.fdqComercializacion: open
select * from vw_comercializacion WITH (NOLOCK)
GO

-- 37. TdmZarvek.fdqContactos: open
select * from Clientes_Contactos where id_cliente = @P1 order by contacto
GO

-- 38. TdmZarvek.fdqDetalle: open
select * from Pedidos_Detalle where id_pedido = @P1
GO

-- 39. TdmZarvek.fdqDirecciones: open
select * from Clientes_Direcciones where id_cliente = @P1 order by Descripcion
GO

-- 40. TdmZarvek.fdqDomicilios: open
select * from vw_clientes_domicilios where id_cliente = @P1
GO

-- 41. TdmZarvek.fdqElementos: open
select * from Pedidos_Elementos WITH (NOLOCK) where id_pedido = @P1
GO

-- 42. TdmZarvek.fdqEntregas: open
select * from Pedidos_Embarques where id_pedido_embarque = @P1
GO

-- 43. TdmZarvek.fdqEntregasDetalle: open
select * from Pedidos_EmbarquesDetalle where id_pedido_embarque = @P1
GO

-- 44. TdmZarvek.fdqFiscal: open
select * from vw_cliente_domiciliofiscal where id_cliente = @P1
GO

-- 45. TdmZarvek.fdqListaPedidos: open
select * from vw_listaPedidos WITH (NOLOCK) where id_pedido = @P1
GO

-- 46. TdmZarvek.fdqMateriaPrima: open
select * from Materia_Prima WITH (NOLOCK) where id_materiaprima = @P1
GO

-- 47. TdmZarvek.fdqMonedas: open
select * from Monedas WITH (NOLOCK)
GO

-- 48. TdmZarvek.fdqPaqueteria: open
select id_paqueteria, Nombre from paqueterias order by Nombre
GO

-- 49. TdmZarvek.fdqPedidoPagos: open
select sum(Monto) as Pagado from CxC_Pagos where id_pedido = @P1
GO

-- 50. TdmZarvek.fdqPedidoSubdetalle: open
select * from Pedidos_Subpartidas where id_pedidodetalle = @P1
GO

-- 51. TdmZarvek.fdqPedidos: open
select * from Pedidos WITH (NOLOCK) where id_pedido = @P1
GO

-- 52. TdmZarvek.fdqPersonal: open
select * from vw_personal order by NombreCompleto
GO

-- 53. TdmZarvek.fdqProduccion: open
select id_produccion, Status, Folio, Fecha, Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Avance
from Produccion
where id_pedido = @P1
order by Fecha
GO

-- 54. TdmZarvek.fdqProductos: open
select * from vw_listaSoloProductos WITH (NOLOCK) order by Descripcion
GO

-- 55. TdmZarvek.fdqProductosPartidas: open
select * from Productos_Partidas WITH (NOLOCK) where id_producto = @P1 order by Orden
GO

-- 56. TdmZarvek.fdqProductosSubpartidas: open
Select * from Productos_SubPartidas WITH (NOLOCK) where id_productoPartida = @P1
GO

-- 57. TdmZarvek.fdqSalidasInternas: open
select * from Salidas_Internas where id_salidainterna = @P1
GO

-- 58. TdmZarvek.fdqSalidasInternasDetalle: open
select * from Salidas_InternasDetalle where id_salidainterna = @P1
GO

-- 59. TdmZarvek.fdqSubpartidas: open
select * from Pedidos_Subpartidas WITH (NOLOCK) where id_pedidodetalle = @P1
GO

-- 60. TdmZarvek.fdqTiposCancelacion: open
select * from tipos_cancelacion
GO

-- 61. TdmZarvek.fdqTotalPedidos: open
select count(*) as Total from Pedidos where Folio = @P1
GO

-- 62. TdmZarvek.fdqUsuarios: open
select * from vw_listaVendedores WITH (nolock) order by Nombre
GO

-- 63. TdmZarvek.AbrirPedidos(0)
SELECT id_config, Categoria, Clave, Valor FROM config WHERE Categoria = @P1 AND Clave = @P2 ORDER BY id_config
GO

-- 64. TdmZarvek.AbrirPedidos(activos)
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t
) AS zv_cuenta
GO

-- 65. TdmZarvek.AbrirPedidos(todos)
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_listaPedidos WITH (NOLOCK)
) AS zv_t
) AS zv_cuenta
GO

-- 66. TdmZarvek.AbrirPedidoLista(activos)
select * from vw_listaPedidos WITH (NOLOCK) where id_pedido = @P1
 and Status = 1
GO

-- 67. TdmZarvek.smqListaPedidos by folio: page and typed start
SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [Folio], [id_pedido] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 68. TdmZarvek.smqListaPedidos by folio: page and typed start
SELECT TOP 1 [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [Folio] LIKE @P1 ESCAPE '\' ORDER BY [Folio], [id_pedido]
GO

-- 69. TdmZarvek.smqListaPedidos by folio: page and typed start
SELECT [Folio] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [id_pedido] = @P1
GO

-- 70. TdmZarvek.smqListaPedidos by folio: page and typed start
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE ([Folio] IS NULL OR [Folio] < @P1 OR ([Folio] = @P2 AND [id_pedido] < @P3))
) AS zv_cuenta
GO

-- 71. TdmZarvek.smqListaPedidos by folio: page and typed start
SELECT [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [Folio], [id_pedido]
GO

-- 72. TdmZarvek.AbrirEntregas
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t
) AS zv_cuenta
GO

-- 73. TdmZarvek.AbrirComisiones(seller)
select p.id_pedido, p.id_usuariovendedor, p.Fecha, p.Folio, p.Razon_Social, p.Moneda, p.Total, p.Saldo, p.Es_Comercializacion, p.Porcentaje_Comision, p.Comision, p.Comision_Pagada, u.Nombre
from Pedidos p
  left join Usuarios u on p.id_usuariovendedor = u.id_usuario
where (p.Status < 3) and ( (p.Comision_Pagada is null) or (p.Comision_Pagada = 0) )  
  and (p.id_usuariovendedor = @P1)
order by p.Folio
GO

-- 74. TdmZarvek.AbrirSalidasInternas
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t
) AS zv_cuenta
GO

-- 75. TdmZarvek.AbrirEntradasInternas
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t
) AS zv_cuenta
GO

-- 76. smqEntradasInternas: count and first page
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 77. smqEntradasInternas: locate by key
SELECT [id_salidainterna] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] = @P1
GO

-- 78. smqEntradasInternas: locate by key
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] < @P1
) AS zv_cuenta
GO

-- 79. smqEntradasInternas: locate by key
SELECT [id_salidainterna] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t ORDER BY [id_salidainterna]
GO

-- 80. smqEntradasInternas: sorted by StatusTexto, page and locate
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t ORDER BY [StatusTexto] DESC, [id_salidainterna] DESC OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 81. smqEntradasInternas: sorted by StatusTexto, page and locate
SELECT [StatusTexto] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] = @P1
GO

-- 82. smqEntradasInternas: sorted by StatusTexto, page and locate
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE ([StatusTexto] > @P1 OR ([StatusTexto] = @P2 AND [id_salidainterna] > @P3))
) AS zv_cuenta
GO

-- 83. smqEntradasInternas: sorted by StatusTexto, page and locate
SELECT [id_salidainterna] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t ORDER BY [StatusTexto] DESC, [id_salidainterna] DESC
GO

-- 84. smqEntradasInternas: find
SELECT TOP 1001 [id_salidainterna] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE ([StatusTexto] LIKE @P1 ESCAPE '\' OR [Tipo] LIKE @P2 ESCAPE '\' OR [Folio] LIKE @P3 ESCAPE '\' OR [Transporte] LIKE @P4 ESCAPE '\' OR [Placas] LIKE @P5 ESCAPE '\' OR [Conductor] LIKE @P6 ESCAPE '\' OR [Destinatario] LIKE @P7 ESCAPE '\') AND ([StatusTexto] LIKE @P8 ESCAPE '\' OR [Tipo] LIKE @P9 ESCAPE '\' OR [Folio] LIKE @P10 ESCAPE '\' OR [Transporte] LIKE @P11 ESCAPE '\' OR [Placas] LIKE @P12 ESCAPE '\' OR [Conductor] LIKE @P13 ESCAPE '\' OR [Destinatario] LIKE @P14 ESCAPE '\')
GO

-- 85. smqEntradasInternas: find
SELECT * FROM (SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] IN (7,8)
) AS zv_pocas ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 86. smqEntradasInternas: find within a range of Fecha
SELECT TOP 1001 [id_salidainterna] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND ([StatusTexto] LIKE @P3 ESCAPE '\' OR [Tipo] LIKE @P4 ESCAPE '\' OR [Folio] LIKE @P5 ESCAPE '\' OR [Transporte] LIKE @P6 ESCAPE '\' OR [Placas] LIKE @P7 ESCAPE '\' OR [Conductor] LIKE @P8 ESCAPE '\' OR [Destinatario] LIKE @P9 ESCAPE '\') AND ([StatusTexto] LIKE @P10 ESCAPE '\' OR [Tipo] LIKE @P11 ESCAPE '\' OR [Folio] LIKE @P12 ESCAPE '\' OR [Transporte] LIKE @P13 ESCAPE '\' OR [Placas] LIKE @P14 ESCAPE '\' OR [Conductor] LIKE @P15 ESCAPE '\' OR [Destinatario] LIKE @P16 ESCAPE '\')
GO

-- 87. smqEntradasInternas: find within a range of Fecha
SELECT * FROM (SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_salidainterna] IN (7,8)
) AS zv_pocas ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 88. smqEntradasInternas: every row (exports)
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_entradas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_salidainterna] IN (7,8) ORDER BY [id_salidainterna]
GO

-- 89. smqEntregas: count and first page
SELECT [id_pedido_embarque], [id_pedido], [Status], [StatusTexto], [Tipo], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [id_cliente], [FolioPedido], [Razon_Social], [Fecha_Autorizacion], [Notas] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t ORDER BY [id_pedido_embarque] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 90. smqEntregas: locate by key
SELECT [id_pedido_embarque] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [id_pedido_embarque] = @P2
GO

-- 91. smqEntregas: locate by key
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [id_pedido_embarque] < @P2
) AS zv_cuenta
GO

-- 92. smqEntregas: locate by key
SELECT [id_pedido_embarque] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t ORDER BY [id_pedido_embarque]
GO

-- 93. smqEntregas: sorted by id_pedido, page and locate
SELECT [id_pedido_embarque], [id_pedido], [Status], [StatusTexto], [Tipo], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [id_cliente], [FolioPedido], [Razon_Social], [Fecha_Autorizacion], [Notas] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t ORDER BY [id_pedido] DESC, [id_pedido_embarque] DESC OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 94. smqEntregas: sorted by id_pedido, page and locate
SELECT [id_pedido] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [id_pedido_embarque] = @P2
GO

-- 95. smqEntregas: sorted by id_pedido, page and locate
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE ([id_pedido] > @P2 OR ([id_pedido] = @P3 AND [id_pedido_embarque] > @P4))
) AS zv_cuenta
GO

-- 96. smqEntregas: sorted by id_pedido, page and locate
SELECT [id_pedido_embarque] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t ORDER BY [id_pedido] DESC, [id_pedido_embarque] DESC
GO

-- 97. smqEntregas: find
SELECT TOP 1001 [id_pedido_embarque] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE ([StatusTexto] LIKE @P2 ESCAPE '\' OR [Tipo] LIKE @P3 ESCAPE '\' OR [Folio] LIKE @P4 ESCAPE '\' OR [Transporte] LIKE @P5 ESCAPE '\' OR [Placas] LIKE @P6 ESCAPE '\' OR [Conductor] LIKE @P7 ESCAPE '\' OR [Destinatario] LIKE @P8 ESCAPE '\' OR [FolioPedido] LIKE @P9 ESCAPE '\' OR [Razon_Social] LIKE @P10 ESCAPE '\') AND ([StatusTexto] LIKE @P11 ESCAPE '\' OR [Tipo] LIKE @P12 ESCAPE '\' OR [Folio] LIKE @P13 ESCAPE '\' OR [Transporte] LIKE @P14 ESCAPE '\' OR [Placas] LIKE @P15 ESCAPE '\' OR [Conductor] LIKE @P16 ESCAPE '\' OR [Destinatario] LIKE @P17 ESCAPE '\' OR [FolioPedido] LIKE @P18 ESCAPE '\' OR [Razon_Social] LIKE @P19 ESCAPE '\')
GO

-- 98. smqEntregas: find
SELECT * FROM (SELECT [id_pedido_embarque], [id_pedido], [Status], [StatusTexto], [Tipo], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [id_cliente], [FolioPedido], [Razon_Social], [Fecha_Autorizacion], [Notas] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [id_pedido_embarque] IN (7,8)
) AS zv_pocas ORDER BY [id_pedido_embarque] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 99. smqEntregas: find within a range of Fecha
SELECT TOP 1001 [id_pedido_embarque] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [Fecha] >= @P2 AND [Fecha] <= @P3 AND ([StatusTexto] LIKE @P4 ESCAPE '\' OR [Tipo] LIKE @P5 ESCAPE '\' OR [Folio] LIKE @P6 ESCAPE '\' OR [Transporte] LIKE @P7 ESCAPE '\' OR [Placas] LIKE @P8 ESCAPE '\' OR [Conductor] LIKE @P9 ESCAPE '\' OR [Destinatario] LIKE @P10 ESCAPE '\' OR [FolioPedido] LIKE @P11 ESCAPE '\' OR [Razon_Social] LIKE @P12 ESCAPE '\') AND ([StatusTexto] LIKE @P13 ESCAPE '\' OR [Tipo] LIKE @P14 ESCAPE '\' OR [Folio] LIKE @P15 ESCAPE '\' OR [Transporte] LIKE @P16 ESCAPE '\' OR [Placas] LIKE @P17 ESCAPE '\' OR [Conductor] LIKE @P18 ESCAPE '\' OR [Destinatario] LIKE @P19 ESCAPE '\' OR [FolioPedido] LIKE @P20 ESCAPE '\' OR [Razon_Social] LIKE @P21 ESCAPE '\')
GO

-- 100. smqEntregas: find within a range of Fecha
SELECT * FROM (SELECT [id_pedido_embarque], [id_pedido], [Status], [StatusTexto], [Tipo], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [id_cliente], [FolioPedido], [Razon_Social], [Fecha_Autorizacion], [Notas] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [Fecha] >= @P2 AND [Fecha] <= @P3 AND [id_pedido_embarque] IN (7,8)
) AS zv_pocas ORDER BY [id_pedido_embarque] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 101. smqEntregas: every row (exports)
SELECT [id_pedido_embarque], [id_pedido], [Status], [StatusTexto], [Tipo], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [id_cliente], [FolioPedido], [Razon_Social], [Fecha_Autorizacion], [Notas] FROM (select * from vw_lista_pedidosembarque with (nolock) where ( not(folio is null) ) 
 and (id_pedido = @P1)
) AS zv_t WHERE [Fecha] >= @P2 AND [Fecha] <= @P3 AND [id_pedido_embarque] IN (7,8) ORDER BY [id_pedido_embarque]
GO

-- 102. smqListaPedidos: count and first page
SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [id_pedido] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 103. smqListaPedidos: locate by key
SELECT [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [id_pedido] = @P1
GO

-- 104. smqListaPedidos: locate by key
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [id_pedido] < @P1
) AS zv_cuenta
GO

-- 105. smqListaPedidos: locate by key
SELECT [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [id_pedido]
GO

-- 106. smqListaPedidos: sorted by id_cliente, page and locate
SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [id_cliente] DESC, [id_pedido] DESC OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 107. smqListaPedidos: sorted by id_cliente, page and locate
SELECT [id_cliente] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [id_pedido] = @P1
GO

-- 108. smqListaPedidos: sorted by id_cliente, page and locate
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE ([id_cliente] > @P1 OR ([id_cliente] = @P2 AND [id_pedido] > @P3))
) AS zv_cuenta
GO

-- 109. smqListaPedidos: sorted by id_cliente, page and locate
SELECT [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t ORDER BY [id_cliente] DESC, [id_pedido] DESC
GO

-- 110. smqListaPedidos: find
SELECT TOP 1001 [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE ([StatusTexto] LIKE @P1 ESCAPE '\' OR [Folio] LIKE @P2 ESCAPE '\' OR [FolioSufijo] LIKE @P3 ESCAPE '\' OR [Razon_Social] LIKE @P4 ESCAPE '\' OR [Contacto] LIKE @P5 ESCAPE '\' OR [Observaciones] LIKE @P6 ESCAPE '\' OR [Vendedor] LIKE @P7 ESCAPE '\') AND ([StatusTexto] LIKE @P8 ESCAPE '\' OR [Folio] LIKE @P9 ESCAPE '\' OR [FolioSufijo] LIKE @P10 ESCAPE '\' OR [Razon_Social] LIKE @P11 ESCAPE '\' OR [Contacto] LIKE @P12 ESCAPE '\' OR [Observaciones] LIKE @P13 ESCAPE '\' OR [Vendedor] LIKE @P14 ESCAPE '\')
GO

-- 111. smqListaPedidos: find
SELECT * FROM (SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [id_pedido] IN (7,8)
) AS zv_pocas ORDER BY [id_pedido] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 112. smqListaPedidos: find within a range of Fecha
SELECT TOP 1001 [id_pedido] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND ([StatusTexto] LIKE @P3 ESCAPE '\' OR [Folio] LIKE @P4 ESCAPE '\' OR [FolioSufijo] LIKE @P5 ESCAPE '\' OR [Razon_Social] LIKE @P6 ESCAPE '\' OR [Contacto] LIKE @P7 ESCAPE '\' OR [Observaciones] LIKE @P8 ESCAPE '\' OR [Vendedor] LIKE @P9 ESCAPE '\') AND ([StatusTexto] LIKE @P10 ESCAPE '\' OR [Folio] LIKE @P11 ESCAPE '\' OR [FolioSufijo] LIKE @P12 ESCAPE '\' OR [Razon_Social] LIKE @P13 ESCAPE '\' OR [Contacto] LIKE @P14 ESCAPE '\' OR [Observaciones] LIKE @P15 ESCAPE '\' OR [Vendedor] LIKE @P16 ESCAPE '\')
GO

-- 113. smqListaPedidos: find within a range of Fecha
SELECT * FROM (SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_pedido] IN (7,8)
) AS zv_pocas ORDER BY [id_pedido] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 114. smqListaPedidos: every row (exports)
SELECT [id_pedido], [id_cliente], [Status], [StatusTexto], [Fecha], [Folio], [FolioSufijo], [Razon_Social], [Contacto], [Total], [Saldo], [Observaciones], [Es_Comercializacion], [Vendedor] FROM (select * from vw_listaPedidos WITH (NOLOCK)
where Status = 1
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_pedido] IN (7,8) ORDER BY [id_pedido]
GO

-- 115. smqSalidasInternas: count and first page
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 116. smqSalidasInternas: locate by key
SELECT [id_salidainterna] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] = @P1
GO

-- 117. smqSalidasInternas: locate by key
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] < @P1
) AS zv_cuenta
GO

-- 118. smqSalidasInternas: locate by key
SELECT [id_salidainterna] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t ORDER BY [id_salidainterna]
GO

-- 119. smqSalidasInternas: sorted by StatusTexto, page and locate
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t ORDER BY [StatusTexto] DESC, [id_salidainterna] DESC OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 120. smqSalidasInternas: sorted by StatusTexto, page and locate
SELECT [StatusTexto] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] = @P1
GO

-- 121. smqSalidasInternas: sorted by StatusTexto, page and locate
SELECT COUNT(*) FROM (SELECT 1 AS zv_uno FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE ([StatusTexto] > @P1 OR ([StatusTexto] = @P2 AND [id_salidainterna] > @P3))
) AS zv_cuenta
GO

-- 122. smqSalidasInternas: sorted by StatusTexto, page and locate
SELECT [id_salidainterna] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t ORDER BY [StatusTexto] DESC, [id_salidainterna] DESC
GO

-- 123. smqSalidasInternas: find
SELECT TOP 1001 [id_salidainterna] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE ([StatusTexto] LIKE @P1 ESCAPE '\' OR [Tipo] LIKE @P2 ESCAPE '\' OR [Folio] LIKE @P3 ESCAPE '\' OR [Transporte] LIKE @P4 ESCAPE '\' OR [Placas] LIKE @P5 ESCAPE '\' OR [Conductor] LIKE @P6 ESCAPE '\' OR [Destinatario] LIKE @P7 ESCAPE '\') AND ([StatusTexto] LIKE @P8 ESCAPE '\' OR [Tipo] LIKE @P9 ESCAPE '\' OR [Folio] LIKE @P10 ESCAPE '\' OR [Transporte] LIKE @P11 ESCAPE '\' OR [Placas] LIKE @P12 ESCAPE '\' OR [Conductor] LIKE @P13 ESCAPE '\' OR [Destinatario] LIKE @P14 ESCAPE '\')
GO

-- 124. smqSalidasInternas: find
SELECT * FROM (SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [id_salidainterna] IN (7,8)
) AS zv_pocas ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 125. smqSalidasInternas: find within a range of Fecha
SELECT TOP 1001 [id_salidainterna] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND ([StatusTexto] LIKE @P3 ESCAPE '\' OR [Tipo] LIKE @P4 ESCAPE '\' OR [Folio] LIKE @P5 ESCAPE '\' OR [Transporte] LIKE @P6 ESCAPE '\' OR [Placas] LIKE @P7 ESCAPE '\' OR [Conductor] LIKE @P8 ESCAPE '\' OR [Destinatario] LIKE @P9 ESCAPE '\') AND ([StatusTexto] LIKE @P10 ESCAPE '\' OR [Tipo] LIKE @P11 ESCAPE '\' OR [Folio] LIKE @P12 ESCAPE '\' OR [Transporte] LIKE @P13 ESCAPE '\' OR [Placas] LIKE @P14 ESCAPE '\' OR [Conductor] LIKE @P15 ESCAPE '\' OR [Destinatario] LIKE @P16 ESCAPE '\')
GO

-- 126. smqSalidasInternas: find within a range of Fecha
SELECT * FROM (SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_salidainterna] IN (7,8)
) AS zv_pocas ORDER BY [id_salidainterna] OFFSET 0 ROWS FETCH NEXT 200 ROWS ONLY
GO

-- 127. smqSalidasInternas: every row (exports)
SELECT [id_salidainterna], [StatusTexto], [Tipo], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Destinatario], [Observaciones], [Factura], [Fecha_Autorizacion], [Notas], [UID], [Status], [Es_Entrada] FROM (select * from vw_salidas_internas with (nolock)
) AS zv_t WHERE [Fecha] >= @P1 AND [Fecha] <= @P2 AND [id_salidainterna] IN (7,8) ORDER BY [id_salidainterna]
GO

-- 128. TdmZarvek.CambiarNota: note of a delivery
update Pedidos_Embarques set Notas = @P1 where id_pedido_embarque = @P2 and coalesce(Notas, '') = coalesce(@P3, '')
GO

-- 129. TdmZarvek.ClienteUltimaVenta: last sale of a client
update Clientes set Ultima_venta = @P1 where id_cliente = @P2
GO

-- 130. TConfig.SiguienteNumero: counter read and compare-and-set
UPDATE config SET Valor = @P1 WHERE id_config = @P2 AND Valor = @P3
GO

-- 131. TConfig.Escribir: setting read and written
UPDATE config SET Valor = @P1 WHERE id_config = @P2
GO

-- 132. TConfig.Escribir: new setting
INSERT INTO config (Categoria, Clave, Valor) VALUES (@P1, @P2, @P3)
GO

-- 133. TFDUsuario.Login: sign-in
select id_usuario, Acceso from Usuarios WITH (NOLOCK) where Usuario = @P1 and Clave = @P2
GO

-- 134. TFDUsuario.Login: sign-in
select Nombre, Administrador, Acceso from Usuarios WITH (NOLOCK) where id_usuario = @P1
GO

-- 135. TFDUsuario.Login: sign-in
select id_oficina, Vendedor, EMail, MostrarNotificaciones, Ver_TodosMensajes, Editar_Pedidos_Autorizados from Usuarios where (id_usuario = @P1)
GO

-- 136. TFDUsuario.Login: sign-in
select Oficina from Oficinas where (id_oficina = @P1)
GO

-- 137. TFDUsuario.CambiarClave: password
update Usuarios set Clave = @P1 where id_usuario = @P2
GO

-- 138. TERPUsuario: preferences
update Usuarios set MostrarNotificaciones = @P1 where (id_usuario = @P2)
GO

-- 139. TERPUsuario: preferences
update Usuarios set Editar_Pedidos_Autorizados = @P1 where (id_usuario = @P2)
GO

-- 140. TPermisos.Permiso: permissions
select top 1 Permiso from Usuarios_Permisos WITH (NOLOCK) where id_usuario = @P1 and Categoria = @P2 and Opcion = @P3
GO

-- 141. TPermisos.Permiso: permissions
select top 1 [Autorizar_Pedidos] from Usuarios WITH (NOLOCK) where id_usuario = @P1
GO

-- 142. TdmZarvek.AbrirComisiones(administrator)
select p.id_pedido, p.id_usuariovendedor, p.Fecha, p.Folio, p.Razon_Social, p.Moneda, p.Total, p.Saldo, p.Es_Comercializacion, p.Porcentaje_Comision, p.Comision, p.Comision_Pagada, u.Nombre
from Pedidos p
  left join Usuarios u on p.id_usuariovendedor = u.id_usuario
where (p.Status < 3) and ( (p.Comision_Pagada is null) or (p.Comision_Pagada = 0) )  
order by p.Folio
GO

-- 143. TdmZarvek.fdqCalendario: update of calendario_servicios
UPDATE calendario_servicios SET [id_usuario] = @P1, [ID] = @P2, [Fecha_Inicio] = @P3, [Fecha_Fin] = @P4, [EventType] = @P5, [Options] = @P6, [Titulo] = @P7, [Notas] = @P8, [Color] = @P9, [Location] = @P10, [State] = @P11 WHERE [id_calendarioservicio] = @P12 AND [id_usuario] = @P13 AND [ID] = @P14 AND CAST([Fecha_Inicio] AS datetime2(3)) = CAST(@P15 AS datetime2(3)) AND CAST([Fecha_Fin] AS datetime2(3)) = CAST(@P16 AS datetime2(3)) AND [EventType] = @P17 AND [Options] = @P18 AND LEFT([Titulo], 150) = @P19 AND CAST([Notas] AS nvarchar(max)) = @P20 AND [Color] = @P21 AND LEFT([Location], 255) = @P22 AND [State] = @P23
GO

-- 144. TdmZarvek.fdqCalendario: delete of calendario_servicios
DELETE FROM calendario_servicios WHERE [id_calendarioservicio] = @P1 AND [id_usuario] = @P2 AND [ID] = @P3 AND CAST([Fecha_Inicio] AS datetime2(3)) = CAST(@P4 AS datetime2(3)) AND CAST([Fecha_Fin] AS datetime2(3)) = CAST(@P5 AS datetime2(3)) AND [EventType] = @P6 AND [Options] = @P7 AND LEFT([Titulo], 150) = @P8 AND CAST([Notas] AS nvarchar(max)) = @P9 AND [Color] = @P10 AND LEFT([Location], 255) = @P11 AND [State] = @P12
GO

-- 145. TdmZarvek.fdqCalendario: insert of calendario_servicios
SET NOCOUNT ON; INSERT INTO calendario_servicios ([id_usuario], [ID], [Fecha_Inicio], [Fecha_Fin], [EventType], [Options], [Titulo], [Notas], [Color], [Location], [State]) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 146. TdmZarvek.fdqCalendarioPersonal: update of Calendario_Servicios_Personal
UPDATE Calendario_Servicios_Personal SET [id_calendarioservicio] = @P1, [id_personal] = @P2, [id_usuario] = @P3, [Notas] = @P4 WHERE [id_calendariopersonal] = @P5 AND [id_calendarioservicio] = @P6 AND [id_personal] = @P7 AND [id_usuario] = @P8 AND LEFT([Notas], 255) = @P9
GO

-- 147. TdmZarvek.fdqCalendarioPersonal: delete of Calendario_Servicios_Personal
DELETE FROM Calendario_Servicios_Personal WHERE [id_calendariopersonal] = @P1 AND [id_calendarioservicio] = @P2 AND [id_personal] = @P3 AND [id_usuario] = @P4 AND LEFT([Notas], 255) = @P5
GO

-- 148. TdmZarvek.fdqCalendarioPersonal: insert of Calendario_Servicios_Personal
SET NOCOUNT ON; INSERT INTO Calendario_Servicios_Personal ([id_calendarioservicio], [id_personal], [id_usuario], [Notas]) VALUES (@P1, @P2, @P3, @P4); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 149. TdmZarvek.fdqComisiones: update of Pedidos
UPDATE Pedidos SET [Folio] = @P1, [Fecha] = @P2, [Razon_Social] = @P3, [Moneda] = @P4, [Total] = @P5, [Saldo] = @P6, [Porcentaje_Comision] = @P7, [Comision] = @P8 WHERE [id_pedido] = @P9 AND [Folio] = @P10 AND CAST([Fecha] AS datetime2(3)) = CAST(@P11 AS datetime2(3)) AND LEFT([Razon_Social], 100) = @P12 AND LEFT([Moneda], 20) = @P13 AND ABS([Total] - @P14) < 0.00005 AND ABS([Saldo] - @P15) < 0.00005 AND [Es_Comercializacion] = @P16 AND ABS([Porcentaje_Comision] - @P17) < 0.005 AND ABS([Comision] - @P18) < 0.00005 AND [Comision_Pagada] = @P19
GO

-- 150. TdmZarvek.fdqDetalle: update of Pedidos_Detalle
UPDATE Pedidos_Detalle SET [id_produccion] = @P1, [id_pedido] = @P2, [id_producto] = @P3, [UID] = @P4, [Cantidad] = @P5, [Descripcion] = @P6, [Especificaciones] = @P7, [Precio_Unitario] = @P8, [Importe] = @P9, [IVA] = @P10, [Notas] = @P11, [id_pedidoelemento] = @P12, [Tipo_Comercializacion] = @P13, [Moneda] = @P14, [Porcentaje_Descuento] = @P15, [Descuento] = @P16 WHERE [id_pedidodetalle] = @P17 AND [id_produccion] = @P18 AND [id_pedido] = @P19 AND [id_producto] = @P20 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P21 AS nvarchar(38)), '{', ''), '}', '')) AND ABS([Cantidad] - @P22) < 0.00005 AND LEFT([Descripcion], 255) = @P23 AND CAST([Especificaciones] AS nvarchar(max)) = @P24 AND ABS([Precio_Unitario] - @P25) < 0.00005 AND ABS([Importe] - @P26) < 0.00005 AND ABS([IVA] - @P27) < 0.00005 AND LEFT([Notas], 512) = @P28 AND [id_pedidoelemento] = @P29 AND LEFT([Tipo_Comercializacion], 20) = @P30 AND LEFT([Moneda], 20) = @P31 AND ABS([Porcentaje_Descuento] - @P32) < 0.005 AND ABS([Descuento] - @P33) < 0.00005
GO

-- 151. TdmZarvek.fdqDetalle: delete of Pedidos_Detalle
DELETE FROM Pedidos_Detalle WHERE [id_pedidodetalle] = @P1 AND [id_produccion] = @P2 AND [id_pedido] = @P3 AND [id_producto] = @P4 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P5 AS nvarchar(38)), '{', ''), '}', '')) AND ABS([Cantidad] - @P6) < 0.00005 AND LEFT([Descripcion], 255) = @P7 AND CAST([Especificaciones] AS nvarchar(max)) = @P8 AND ABS([Precio_Unitario] - @P9) < 0.00005 AND ABS([Importe] - @P10) < 0.00005 AND ABS([IVA] - @P11) < 0.00005 AND LEFT([Notas], 512) = @P12 AND [id_pedidoelemento] = @P13 AND LEFT([Tipo_Comercializacion], 20) = @P14 AND LEFT([Moneda], 20) = @P15 AND ABS([Porcentaje_Descuento] - @P16) < 0.005 AND ABS([Descuento] - @P17) < 0.00005
GO

-- 152. TdmZarvek.fdqDetalle: insert of Pedidos_Detalle
SET NOCOUNT ON; INSERT INTO Pedidos_Detalle ([id_produccion], [id_pedido], [id_producto], [UID], [Cantidad], [Descripcion], [Especificaciones], [Precio_Unitario], [Importe], [IVA], [Notas], [id_pedidoelemento], [Tipo_Comercializacion], [Moneda], [Porcentaje_Descuento], [Descuento]) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11, @P12, @P13, @P14, @P15, @P16); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 153. TdmZarvek.fdqElementos: update of Pedidos_Elementos
UPDATE Pedidos_Elementos SET [id_pedido] = @P1, [id_producto] = @P2, [UID] = @P3, [Descripcion] = @P4 WHERE [id_pedidoelemento] = @P5 AND [id_pedido] = @P6 AND [id_producto] = @P7 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P8 AS nvarchar(38)), '{', ''), '}', '')) AND LEFT([Descripcion], 255) = @P9
GO

-- 154. TdmZarvek.fdqElementos: delete of Pedidos_Elementos
DELETE FROM Pedidos_Elementos WHERE [id_pedidoelemento] = @P1 AND [id_pedido] = @P2 AND [id_producto] = @P3 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P4 AS nvarchar(38)), '{', ''), '}', '')) AND LEFT([Descripcion], 255) = @P5
GO

-- 155. TdmZarvek.fdqElementos: insert of Pedidos_Elementos
SET NOCOUNT ON; INSERT INTO Pedidos_Elementos ([id_pedido], [id_producto], [UID], [Descripcion]) VALUES (@P1, @P2, @P3, @P4); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 156. TdmZarvek.fdqEntregas: update of Pedidos_Embarques
UPDATE Pedidos_Embarques SET [id_pedido] = @P1, [Folio] = @P2, [Fecha] = @P3, [Transporte] = @P4, [Placas] = @P5, [Conductor] = @P6, [Observaciones] = @P7, [Destinatario] = @P8, [Factura] = @P9, [Tipo] = @P10, [Fecha_Autorizacion] = @P11, [Status] = @P12, [id_cliente] = @P13, [Notas] = @P14 WHERE [id_pedido_embarque] = @P15 AND [id_pedido] = @P16 AND [Folio] = @P17 AND CAST([Fecha] AS datetime2(3)) = CAST(@P18 AS datetime2(3)) AND LEFT([Transporte], 50) = @P19 AND LEFT([Placas], 10) = @P20 AND LEFT([Conductor], 100) = @P21 AND CAST([Observaciones] AS nvarchar(max)) = @P22 AND CAST([Destinatario] AS nvarchar(max)) = @P23 AND LEFT([Factura], 20) = @P24 AND LEFT([Tipo], 20) = @P25 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P26 AS datetime2(3)) AND [Status] = @P27 AND [id_cliente] = @P28 AND LEFT([Notas], 255) = @P29
GO

-- 157. TdmZarvek.fdqEntregas: delete of Pedidos_Embarques
DELETE FROM Pedidos_Embarques WHERE [id_pedido_embarque] = @P1 AND [id_pedido] = @P2 AND [Folio] = @P3 AND CAST([Fecha] AS datetime2(3)) = CAST(@P4 AS datetime2(3)) AND LEFT([Transporte], 50) = @P5 AND LEFT([Placas], 10) = @P6 AND LEFT([Conductor], 100) = @P7 AND CAST([Observaciones] AS nvarchar(max)) = @P8 AND CAST([Destinatario] AS nvarchar(max)) = @P9 AND LEFT([Factura], 20) = @P10 AND LEFT([Tipo], 20) = @P11 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P12 AS datetime2(3)) AND [Status] = @P13 AND [id_cliente] = @P14 AND LEFT([Notas], 255) = @P15
GO

-- 158. TdmZarvek.fdqEntregas: insert of Pedidos_Embarques
SET NOCOUNT ON; INSERT INTO Pedidos_Embarques ([id_pedido], [Folio], [Fecha], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [Tipo], [Fecha_Autorizacion], [Status], [id_cliente], [Notas]) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11, @P12, @P13, @P14); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 159. TdmZarvek.fdqEntregasDetalle: update of Pedidos_EmbarquesDetalle
UPDATE Pedidos_EmbarquesDetalle SET [id_pedido_embarque] = @P1, [id_pedido] = @P2, [Partida] = @P3, [Cantidad] = @P4, [Descripcion] = @P5 WHERE [id_pedido_embarquedetalle] = @P6 AND [id_pedido_embarque] = @P7 AND [id_pedido] = @P8 AND [Partida] = @P9 AND [Cantidad] = @P10 AND CAST([Descripcion] AS nvarchar(max)) = @P11
GO

-- 160. TdmZarvek.fdqEntregasDetalle: delete of Pedidos_EmbarquesDetalle
DELETE FROM Pedidos_EmbarquesDetalle WHERE [id_pedido_embarquedetalle] = @P1 AND [id_pedido_embarque] = @P2 AND [id_pedido] = @P3 AND [Partida] = @P4 AND [Cantidad] = @P5 AND CAST([Descripcion] AS nvarchar(max)) = @P6
GO

-- 161. TdmZarvek.fdqEntregasDetalle: insert of Pedidos_EmbarquesDetalle
SET NOCOUNT ON; INSERT INTO Pedidos_EmbarquesDetalle ([id_pedido_embarque], [id_pedido], [Partida], [Cantidad], [Descripcion]) VALUES (@P1, @P2, @P3, @P4, @P5); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 162. TdmZarvek.fdqPedidoDetalle: insert of Pedidos_Detalle
INSERT INTO Pedidos_Detalle DEFAULT VALUES
GO

-- 163. TdmZarvek.fdqPedidos: update of Pedidos
UPDATE Pedidos SET [id_usuario] = @P1, [id_usuariovendedor] = @P2, [id_cliente] = @P3, [UID] = @P4, [Status] = @P5, [Fecha] = @P6, [Folio] = @P7, [Razon_Social] = @P8, [RFC] = @P9, [Calle] = @P10, [Exterior] = @P11, [Interior] = @P12, [Colonia] = @P13, [Municipio] = @P14, [Estado] = @P15, [Pais] = @P16, [CP] = @P17, [Telefonos] = @P18, [Contacto] = @P19, [Celular] = @P20, [Mail] = @P21, [Subtotal] = @P22, [IVA] = @P23, [Total] = @P24, [Saldo] = @P25, [Observaciones] = @P26, [Inicio] = @P27, [Fin] = @P28, [Tiempo_Entrega] = @P29, [Garantia] = @P30, [Por_Cuenta_Comprador] = @P31, [Forma_Pago] = @P32, [Vigencia] = @P33, [Fecha_Entrega] = @P34, [Moneda] = @P35, [id_tipocancelacion] = @P36, [Porcentaje_Comision] = @P37, [Comision] = @P38, [Pagado] = @P39, [DESCUENTO] = @P40, [Numero_Salida] = @P41, [Fecha_Salida] = @P42, [id_paqueteria] = @P43, [Paqueteria_Modo] = @P44, [Paqueteria_Pago] = @P45, [Tipo] = @P46, [Condiciones_Pago] = @P47, [Credito_Plazo_Dias] = @P48, [Fecha_Promesa_Pago] = @P49, [Costo_Paqueteria] = @P50, [Cobranza] = @P51, [Porcentaje_IVA] = @P52, [Modo_Entrega] = @P53, [Fecha_Promesa_Pago_2] = @P54, [Fecha_Promesa_Pago_3] = @P55, [Fecha_Promesa_Pago_4] = @P56, [Fecha_Promesa_Pago_5] = @P57, [Total_Pagos] = @P58, [Sufijo] = @P59, [Promesa_Pago_2] = @P60, [Promesa_Pago_3] = @P61, [Promesa_Pago_4] = @P62, [Promesa_Pago_5] = @P63, [Fecha_Autorizacion] = @P64, [Facturas] = @P65, [Fecha_Cerrar] = @P66, [Incidencias] = @P67, [Numero_Incidencias] = @P68, [Resoluciones] = @P69 WHERE [id_pedido] = @P70 AND [id_usuario] = @P71 AND [id_usuariovendedor] = @P72 AND [id_cliente] = @P73 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P74 AS nvarchar(38)), '{', ''), '}', '')) AND [Status] = @P75 AND CAST([Fecha] AS datetime2(3)) = CAST(@P76 AS datetime2(3)) AND [Folio] = @P77 AND LEFT([Razon_Social], 100) = @P78 AND LEFT([RFC], 16) = @P79 AND LEFT([Calle], 100) = @P80 AND LEFT([Exterior], 10) = @P81 AND LEFT([Interior], 10) = @P82 AND LEFT([Colonia], 50) = @P83 AND LEFT([Municipio], 50) = @P84 AND LEFT([Estado], 50) = @P85 AND LEFT([Pais], 50) = @P86 AND LEFT([CP], 6) = @P87 AND LEFT([Telefonos], 50) = @P88 AND LEFT([Contacto], 100) = @P89 AND LEFT([Celular], 20) = @P90 AND LEFT([Mail], 100) = @P91 AND ABS([Subtotal] - @P92) < 0.00005 AND ABS([IVA] - @P93) < 0.00005 AND ABS([Total] - @P94) < 0.00005 AND ABS([Saldo] - @P95) < 0.00005 AND CAST([Observaciones] AS nvarchar(max)) = @P96 AND CAST([Inicio] AS nvarchar(max)) = @P97 AND CAST([Fin] AS nvarchar(max)) = @P98 AND LEFT([Tiempo_Entrega], 512) = @P99 AND CAST([Garantia] AS nvarchar(max)) = @P100 AND CAST([Por_Cuenta_Comprador] AS nvarchar(max)) = @P101 AND LEFT([Forma_Pago], 255) = @P102 AND [Es_Comercializacion] = @P103 AND LEFT([Vigencia], 50) = @P104 AND CAST([Fecha_Entrega] AS datetime2(3)) = CAST(@P105 AS datetime2(3)) AND LEFT([Moneda], 20) = @P106 AND [id_tipocancelacion] = @P107 AND ABS([Porcentaje_Comision] - @P108) < 0.005 AND ABS([Comision] - @P109) < 0.00005 AND [Comision_Pagada] = @P110 AND ABS([Pagado] - @P111) < 0.00005 AND ABS([DESCUENTO] - @P112) < 0.00005 AND LEFT([Numero_Salida], 20) = @P113 AND CAST([Fecha_Salida] AS datetime2(3)) = CAST(@P114 AS datetime2(3)) AND [id_paqueteria] = @P115 AND LEFT([Paqueteria_Modo], 50) = @P116 AND LEFT([Paqueteria_Pago], 50) = @P117 AND [Tipo] = @P118 AND [SOLICITAR_FACTURA_PAQUETERIA] = @P119 AND LEFT([Condiciones_Pago], 20) = @P120 AND [Credito_Plazo_Dias] = @P121 AND CAST([Fecha_Promesa_Pago] AS datetime2(3)) = CAST(@P122 AS datetime2(3)) AND [Anticipo] = @P123 AND ABS([Costo_Paqueteria] - @P124) < 0.00005 AND LEFT([Cobranza], 50) = @P125 AND ABS([Porcentaje_IVA] - @P126) < 0.005 AND LEFT([Modo_Entrega], 50) = @P127 AND CAST([Fecha_Promesa_Pago_2] AS datetime2(3)) = CAST(@P128 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_3] AS datetime2(3)) = CAST(@P129 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_4] AS datetime2(3)) = CAST(@P130 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_5] AS datetime2(3)) = CAST(@P131 AS datetime2(3)) AND [Total_Pagos] = @P132 AND LEFT([Sufijo], 2) = @P133 AND [Pago_1] = @P134 AND [Pago_2] = @P135 AND [Pago_3] = @P136 AND [Pago_4] = @P137 AND [Pago_5] = @P138 AND ABS([Promesa_Pago_2] - @P139) < 0.00005 AND ABS([Promesa_Pago_3] - @P140) < 0.00005 AND ABS([Promesa_Pago_4] - @P141) < 0.00005 AND ABS([Promesa_Pago_5] - @P142) < 0.00005 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P143 AS datetime2(3)) AND LEFT([Facturas], 256) = @P144 AND CAST([Fecha_Cerrar] AS datetime2(3)) = CAST(@P145 AS datetime2(3)) AND CAST([Incidencias] AS nvarchar(max)) = @P146 AND [Numero_Incidencias] = @P147 AND CAST([Resoluciones] AS nvarchar(max)) = @P148
GO

-- 164. TdmZarvek.fdqPedidos: delete of Pedidos
DELETE FROM Pedidos WHERE [id_pedido] = @P1 AND [id_usuario] = @P2 AND [id_usuariovendedor] = @P3 AND [id_cliente] = @P4 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P5 AS nvarchar(38)), '{', ''), '}', '')) AND [Status] = @P6 AND CAST([Fecha] AS datetime2(3)) = CAST(@P7 AS datetime2(3)) AND [Folio] = @P8 AND LEFT([Razon_Social], 100) = @P9 AND LEFT([RFC], 16) = @P10 AND LEFT([Calle], 100) = @P11 AND LEFT([Exterior], 10) = @P12 AND LEFT([Interior], 10) = @P13 AND LEFT([Colonia], 50) = @P14 AND LEFT([Municipio], 50) = @P15 AND LEFT([Estado], 50) = @P16 AND LEFT([Pais], 50) = @P17 AND LEFT([CP], 6) = @P18 AND LEFT([Telefonos], 50) = @P19 AND LEFT([Contacto], 100) = @P20 AND LEFT([Celular], 20) = @P21 AND LEFT([Mail], 100) = @P22 AND ABS([Subtotal] - @P23) < 0.00005 AND ABS([IVA] - @P24) < 0.00005 AND ABS([Total] - @P25) < 0.00005 AND ABS([Saldo] - @P26) < 0.00005 AND CAST([Observaciones] AS nvarchar(max)) = @P27 AND CAST([Inicio] AS nvarchar(max)) = @P28 AND CAST([Fin] AS nvarchar(max)) = @P29 AND LEFT([Tiempo_Entrega], 512) = @P30 AND CAST([Garantia] AS nvarchar(max)) = @P31 AND CAST([Por_Cuenta_Comprador] AS nvarchar(max)) = @P32 AND LEFT([Forma_Pago], 255) = @P33 AND [Es_Comercializacion] = @P34 AND LEFT([Vigencia], 50) = @P35 AND CAST([Fecha_Entrega] AS datetime2(3)) = CAST(@P36 AS datetime2(3)) AND LEFT([Moneda], 20) = @P37 AND [id_tipocancelacion] = @P38 AND ABS([Porcentaje_Comision] - @P39) < 0.005 AND ABS([Comision] - @P40) < 0.00005 AND [Comision_Pagada] = @P41 AND ABS([Pagado] - @P42) < 0.00005 AND ABS([DESCUENTO] - @P43) < 0.00005 AND LEFT([Numero_Salida], 20) = @P44 AND CAST([Fecha_Salida] AS datetime2(3)) = CAST(@P45 AS datetime2(3)) AND [id_paqueteria] = @P46 AND LEFT([Paqueteria_Modo], 50) = @P47 AND LEFT([Paqueteria_Pago], 50) = @P48 AND [Tipo] = @P49 AND [SOLICITAR_FACTURA_PAQUETERIA] = @P50 AND LEFT([Condiciones_Pago], 20) = @P51 AND [Credito_Plazo_Dias] = @P52 AND CAST([Fecha_Promesa_Pago] AS datetime2(3)) = CAST(@P53 AS datetime2(3)) AND [Anticipo] = @P54 AND ABS([Costo_Paqueteria] - @P55) < 0.00005 AND LEFT([Cobranza], 50) = @P56 AND ABS([Porcentaje_IVA] - @P57) < 0.005 AND LEFT([Modo_Entrega], 50) = @P58 AND CAST([Fecha_Promesa_Pago_2] AS datetime2(3)) = CAST(@P59 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_3] AS datetime2(3)) = CAST(@P60 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_4] AS datetime2(3)) = CAST(@P61 AS datetime2(3)) AND CAST([Fecha_Promesa_Pago_5] AS datetime2(3)) = CAST(@P62 AS datetime2(3)) AND [Total_Pagos] = @P63 AND LEFT([Sufijo], 2) = @P64 AND [Pago_1] = @P65 AND [Pago_2] = @P66 AND [Pago_3] = @P67 AND [Pago_4] = @P68 AND [Pago_5] = @P69 AND ABS([Promesa_Pago_2] - @P70) < 0.00005 AND ABS([Promesa_Pago_3] - @P71) < 0.00005 AND ABS([Promesa_Pago_4] - @P72) < 0.00005 AND ABS([Promesa_Pago_5] - @P73) < 0.00005 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P74 AS datetime2(3)) AND LEFT([Facturas], 256) = @P75 AND CAST([Fecha_Cerrar] AS datetime2(3)) = CAST(@P76 AS datetime2(3)) AND CAST([Incidencias] AS nvarchar(max)) = @P77 AND [Numero_Incidencias] = @P78 AND CAST([Resoluciones] AS nvarchar(max)) = @P79
GO

-- 165. TdmZarvek.fdqPedidos: insert of Pedidos
SET NOCOUNT ON; INSERT INTO Pedidos ([id_usuario], [id_usuariovendedor], [id_cliente], [UID], [Status], [Fecha], [Folio], [Razon_Social], [RFC], [Calle], [Exterior], [Interior], [Colonia], [Municipio], [Estado], [Pais], [CP], [Telefonos], [Contacto], [Celular], [Mail], [Subtotal], [IVA], [Total], [Saldo], [Observaciones], [Inicio], [Fin], [Tiempo_Entrega], [Garantia], [Por_Cuenta_Comprador], [Forma_Pago], [Es_Comercializacion], [Vigencia], [Fecha_Entrega], [Moneda], [id_tipocancelacion], [Porcentaje_Comision], [Comision], [Comision_Pagada], [Pagado], [DESCUENTO], [Numero_Salida], [Fecha_Salida], [id_paqueteria], [Paqueteria_Modo], [Paqueteria_Pago], [Tipo], [SOLICITAR_FACTURA_PAQUETERIA], [Condiciones_Pago], [Credito_Plazo_Dias], [Fecha_Promesa_Pago], [Anticipo], [Costo_Paqueteria], [Cobranza], [Porcentaje_IVA], [Modo_Entrega], [Fecha_Promesa_Pago_2], [Fecha_Promesa_Pago_3], [Fecha_Promesa_Pago_4], [Fecha_Promesa_Pago_5], [Total_Pagos], [Sufijo], [Pago_1], [Pago_2], [Pago_3], [Pago_4], [Pago_5], [Promesa_Pago_2], [Promesa_Pago_3], [Promesa_Pago_4], [Promesa_Pago_5], [Fecha_Autorizacion], [Facturas], [Fecha_Cerrar], [Incidencias], [Numero_Incidencias], [Resoluciones]) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11, @P12, @P13, @P14, @P15, @P16, @P17, @P18, @P19, @P20, @P21, @P22, @P23, @P24, @P25, @P26, @P27, @P28, @P29, @P30, @P31, @P32, @P33, @P34, @P35, @P36, @P37, @P38, @P39, @P40, @P41, @P42, @P43, @P44, @P45, @P46, @P47, @P48, @P49, @P50, @P51, @P52, @P53, @P54, @P55, @P56, @P57, @P58, @P59, @P60, @P61, @P62, @P63, @P64, @P65, @P66, @P67, @P68, @P69, @P70, @P71, @P72, @P73, @P74, @P75, @P76, @P77, @P78); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 166. TdmZarvek.fdqSalidasInternas: update of Salidas_Internas
UPDATE Salidas_Internas SET [UID] = @P1, [Folio] = @P2, [Fecha] = @P3, [Fecha_Retorno] = @P4, [Transporte] = @P5, [Placas] = @P6, [Conductor] = @P7, [Observaciones] = @P8, [Destinatario] = @P9, [Factura] = @P10, [Tipo] = @P11, [Status] = @P12, [Fecha_Autorizacion] = @P13, [Notas] = @P14 WHERE [id_salidainterna] = @P15 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P16 AS nvarchar(38)), '{', ''), '}', '')) AND [Folio] = @P17 AND CAST([Fecha] AS datetime2(3)) = CAST(@P18 AS datetime2(3)) AND CAST([Fecha_Retorno] AS datetime2(3)) = CAST(@P19 AS datetime2(3)) AND LEFT([Transporte], 50) = @P20 AND LEFT([Placas], 10) = @P21 AND LEFT([Conductor], 100) = @P22 AND CAST([Observaciones] AS nvarchar(max)) = @P23 AND CAST([Destinatario] AS nvarchar(max)) = @P24 AND LEFT([Factura], 20) = @P25 AND LEFT([Tipo], 20) = @P26 AND [Status] = @P27 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P28 AS datetime2(3)) AND LEFT([Notas], 255) = @P29 AND [Es_Entrada] = @P30
GO

-- 167. TdmZarvek.fdqSalidasInternas: delete of Salidas_Internas
DELETE FROM Salidas_Internas WHERE [id_salidainterna] = @P1 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P2 AS nvarchar(38)), '{', ''), '}', '')) AND [Folio] = @P3 AND CAST([Fecha] AS datetime2(3)) = CAST(@P4 AS datetime2(3)) AND CAST([Fecha_Retorno] AS datetime2(3)) = CAST(@P5 AS datetime2(3)) AND LEFT([Transporte], 50) = @P6 AND LEFT([Placas], 10) = @P7 AND LEFT([Conductor], 100) = @P8 AND CAST([Observaciones] AS nvarchar(max)) = @P9 AND CAST([Destinatario] AS nvarchar(max)) = @P10 AND LEFT([Factura], 20) = @P11 AND LEFT([Tipo], 20) = @P12 AND [Status] = @P13 AND CAST([Fecha_Autorizacion] AS datetime2(3)) = CAST(@P14 AS datetime2(3)) AND LEFT([Notas], 255) = @P15 AND [Es_Entrada] = @P16
GO

-- 168. TdmZarvek.fdqSalidasInternas: insert of Salidas_Internas
SET NOCOUNT ON; INSERT INTO Salidas_Internas ([UID], [Folio], [Fecha], [Fecha_Retorno], [Transporte], [Placas], [Conductor], [Observaciones], [Destinatario], [Factura], [Tipo], [Status], [Fecha_Autorizacion], [Notas], [Es_Entrada]) VALUES (@P1, @P2, @P3, @P4, @P5, @P6, @P7, @P8, @P9, @P10, @P11, @P12, @P13, @P14, @P15); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 169. TdmZarvek.fdqSalidasInternasDetalle: update of Salidas_InternasDetalle
UPDATE Salidas_InternasDetalle SET [id_salidainterna] = @P1, [UID] = @P2, [Partida] = @P3, [Cantidad] = @P4, [Descripcion] = @P5 WHERE [id_salidainternadetalle] = @P6 AND [id_salidainterna] = @P7 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P8 AS nvarchar(38)), '{', ''), '}', '')) AND [Partida] = @P9 AND [Cantidad] = @P10 AND CAST([Descripcion] AS nvarchar(max)) = @P11
GO

-- 170. TdmZarvek.fdqSalidasInternasDetalle: delete of Salidas_InternasDetalle
DELETE FROM Salidas_InternasDetalle WHERE [id_salidainternadetalle] = @P1 AND [id_salidainterna] = @P2 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P3 AS nvarchar(38)), '{', ''), '}', '')) AND [Partida] = @P4 AND [Cantidad] = @P5 AND CAST([Descripcion] AS nvarchar(max)) = @P6
GO

-- 171. TdmZarvek.fdqSalidasInternasDetalle: insert of Salidas_InternasDetalle
SET NOCOUNT ON; INSERT INTO Salidas_InternasDetalle ([id_salidainterna], [UID], [Partida], [Cantidad], [Descripcion]) VALUES (@P1, @P2, @P3, @P4, @P5); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 172. TdmZarvek.fdqSubpartidas: update of Pedidos_Subpartidas
UPDATE Pedidos_Subpartidas SET [id_pedidodetalle] = @P1, [UID] = @P2, [Descripcion] = @P3 WHERE [id_PedidoSubpartida] = @P4 AND [id_pedidodetalle] = @P5 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P6 AS nvarchar(38)), '{', ''), '}', '')) AND CAST([Descripcion] AS nvarchar(max)) = @P7
GO

-- 173. TdmZarvek.fdqSubpartidas: delete of Pedidos_Subpartidas
DELETE FROM Pedidos_Subpartidas WHERE [id_PedidoSubpartida] = @P1 AND [id_pedidodetalle] = @P2 AND UPPER(REPLACE(REPLACE(CAST([UID] AS nvarchar(38)), '{', ''), '}', '')) = UPPER(REPLACE(REPLACE(CAST(@P3 AS nvarchar(38)), '{', ''), '}', '')) AND CAST([Descripcion] AS nvarchar(max)) = @P4
GO

-- 174. TdmZarvek.fdqSubpartidas: insert of Pedidos_Subpartidas
SET NOCOUNT ON; INSERT INTO Pedidos_Subpartidas ([id_pedidodetalle], [UID], [Descripcion]) VALUES (@P1, @P2, @P3); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- 175. TdmUsuariosPermisos.fdqListaUsuarios: open
select u.id_usuario, u.Nombre, u.Usuario, u.Administrador from Usuarios u with (nolock) order by Nombre
GO

-- 176. TdmUsuariosPermisos.fdqPermisosCategorias: open
select c.id_usuariocategoria, c.Categoria,
( select count(*) from Usuarios_Permisos p with (nolock) where p.Categoria = c.Categoria and id_usuario = @P1) as Total
from Usuarios_Categorias c with (nolock)
order by c.Categoria
GO

-- 177. TdmUsuariosPermisos.fdqPermisos: open
select * from Usuarios_Permisos where id_usuario = @P1 and Categoria = @P2
GO

-- 178. TdmUsuariosPermisos.fdqListaPermisos: open
select * from Usuarios_TiposPermisos with (nolock) where ( (Categoria is null) or (Categoria = '') ) or (Categoria = @P1) order by Categoria
GO

-- 179. TdmUsuariosPermisos.fdqDuplicar: open
select * from Usuarios_Permisos where id_usuario = @P1
GO

-- 180. TdmUsuariosPermisos.fdqPerfil: open
select id_usuario, Nombre, Iniciales, Usuario, EMail, Celular from Usuarios where id_usuario = @P1
GO

-- 181. TdmUsuariosPermisos.fdqUsuarioEnUso: open
select count(*) as Total from Usuarios with (nolock) where Usuario = @P1 and id_usuario <> @P2
GO

-- 182. TdmUsuariosPermisos.fdqPermisos: update of Usuarios_Permisos
UPDATE Usuarios_Permisos SET [id_usuario] = @P1, [Categoria] = @P2, [Opcion] = @P3 WHERE [id_usuariopermiso] = @P4 AND [id_usuario] = @P5 AND LEFT([Categoria], 50) = @P6 AND LEFT([Opcion], 50) = @P7 AND [Permiso] = @P8
GO

-- 183. TdmUsuariosPermisos.fdqPermisos: delete of Usuarios_Permisos
DELETE FROM Usuarios_Permisos WHERE [id_usuariopermiso] = @P1 AND [id_usuario] = @P2 AND LEFT([Categoria], 50) = @P3 AND LEFT([Opcion], 50) = @P4 AND [Permiso] = @P5
GO

-- 184. TdmUsuariosPermisos.fdqPermisos: insert of Usuarios_Permisos
SET NOCOUNT ON; INSERT INTO Usuarios_Permisos ([id_usuario], [Categoria], [Opcion], [Permiso]) VALUES (@P1, @P2, @P3, @P4); SELECT CAST(SCOPE_IDENTITY() AS bigint)
GO

-- Changes the datasets refuse, so never sent:
--   TdmZarvek.fdqComisiones: no delete (fdqComisiones no admite eliminar registros)
--   TdmZarvek.fdqComisiones: no insert (fdqComisiones no admite registros nuevos)
--   TdmZarvek.fdqPaqueteria: no update (fdqPaqueteria no admite modificaciones)
--   TdmZarvek.fdqPaqueteria: no delete (fdqPaqueteria no admite eliminar registros)
--   TdmZarvek.fdqPaqueteria: no insert (fdqPaqueteria no admite registros nuevos)
--   TdmZarvek.fdqPedidoDetalle: no delete (fdqPedidoDetalle no tiene campo clave para eliminar)
